#include "VornDocKit/Renderer/VornDocSlicedDeletion.h"

#include <QElapsedTimer>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace VornDocKit {

namespace {

constexpr qint64 sliceNs = 30'000'000;

// The object whose last child goes next: a child holding many children of its own (a chunk of rows)
// is emptied first, so that no single deletion outlasts a slice. Its layout goes before it is emptied,
// as nothing it holds is laid out again.
QObject* nextToEmpty(QObject* object)
{
    constexpr qsizetype many = 8;
    while (!object->children().isEmpty() && object->children().last()->children().size() > many) {
        object = object->children().last();
        if (auto* widget = qobject_cast<QWidget*>(object)) delete widget->layout();
    }
    return object;
}

// Deletes the last children of `widget`, deepest first, until a slice's time is spent; true when none is
// left.
bool deleteSlice(QWidget* widget)
{
    QElapsedTimer clock;
    clock.start();
    while (!widget->children().isEmpty()) {
        delete nextToEmpty(widget)->children().last();
        if (clock.nsecsElapsed() > sliceNs) return widget->children().isEmpty();
    }
    return true;
}

void deleteRest(QPointer<QWidget> widget)
{
    if (!widget) return;
    // A turn of the loop that runs here is the widget's own event: it goes once that returns.
    if (deleteSlice(widget)) widget->deleteLater();
    else QTimer::singleShot(0, widget, [widget] { deleteRest(widget); });
}

} // namespace

void deleteInSlices(QWidget* detached)
{
    if (!detached) return;
    delete detached->layout();
    if (deleteSlice(detached)) {
        delete detached;
        return;
    }
    QPointer<QWidget> rest(detached);
    QTimer::singleShot(0, detached, [rest] { deleteRest(rest); });
}

} // namespace VornDocKit
