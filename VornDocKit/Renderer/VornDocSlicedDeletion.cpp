#include "VornDocKit/Renderer/VornDocSlicedDeletion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace VornDocKit {

namespace {

constexpr qint64 sliceNs = 20'000'000;

// glibc keeps the small blocks freed meanwhile aside and merges them all at once, in whichever later
// free (or large allocation) comes first: after some slices of a large document's widgets that one
// free took 20 to 70 ms, a turn of the loop far past its slice. Each slice of a document that takes
// more than one merges what it freed, some 3 to 20 ms, and gives the pages back.
void mergeFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

struct Doomed {
    QPointer<QWidget> widget;
    QList<QPointer<QWidget>> containers;
    // More than one slice: a large document, whose freed memory is merged slice by slice.
    bool sliced = false;
};

// Deletes children of the containers, the last container first, until `budgetNs` is spent, then the
// doomed widget once they are empty; true when it is gone.
bool deleteSlice(Doomed& doomed, qint64 budgetNs)
{
    QElapsedTimer clock;
    clock.start();
    while (!doomed.containers.isEmpty()) {
        QWidget* container = doomed.containers.last();
        if (!container || container->children().isEmpty()) {
            doomed.containers.removeLast();
            continue;
        }
        if (clock.nsecsElapsed() >= budgetNs) {
            doomed.sliced = true;
            mergeFreedMemory();
            return false;
        }
        delete container->layout();
        if (!container->children().isEmpty()) delete container->children().last();
    }
    delete doomed.widget;
    if (doomed.sliced) mergeFreedMemory();
    return true;
}

void deleteRest(const std::shared_ptr<Doomed>& doomed)
{
    // Gone with its own parent meanwhile: nothing is left to do.
    if (!doomed->widget) return;
    if (deleteSlice(*doomed, sliceNs)) return;
    QTimer::singleShot(0, QCoreApplication::instance(), [doomed] { deleteRest(doomed); });
}

} // namespace

void deleteInSlices(QWidget* doomed, const QList<QWidget*>& containers, qint64 spentNs)
{
    if (!doomed) return;
    auto rest = std::make_shared<Doomed>();
    rest->widget = doomed;
    for (QWidget* container : containers) rest->containers.append(container);
    if (deleteSlice(*rest, std::max<qint64>(0, sliceNs - spentNs))) return;
    QTimer::singleShot(0, QCoreApplication::instance(), [rest] { deleteRest(rest); });
}

} // namespace VornDocKit
