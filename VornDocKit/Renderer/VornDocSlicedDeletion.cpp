#include "VornDocKit/Renderer/VornDocSlicedDeletion.h"

#include <QElapsedTimer>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace VornDocKit {

namespace {

constexpr qint64 sliceNs = 30'000'000;

// Deletes the last children of `widget` until a slice's time is spent; true when none is left.
bool deleteSlice(QWidget* widget)
{
    QElapsedTimer clock;
    clock.start();
    while (!widget->children().isEmpty()) {
        delete widget->children().last();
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
