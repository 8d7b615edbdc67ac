#include "VornDocKit/Renderer/VornDocSlicedDeletion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace VornDocKit {

namespace {

constexpr qint64 sliceNs = 20'000'000;
// A slice deletes at least this much, however long the merge that ends it takes.
constexpr qint64 leastDeletionNs = 5'000'000;

// glibc keeps the small blocks freed meanwhile aside and merges them all at once, in whichever later
// free (or large allocation) comes first: after some slices of a large document's widgets that one
// free took 20 to 70 ms, a turn of the loop far past its slice. Each slice of a document that takes
// more than one merges what it freed and gives the pages back: the kernel is asked for each free run
// of pages in the heap, every slice, which late in a large document's teardown takes 10 to 30 ms.
// (Once, at the end, it took 80 ms; left to the allocator, the pages stayed with the process.)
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
    // What the last merge took: the next slice deletes that much less, so that a turn keeps to its
    // slice as the merges grow.
    qint64 mergeNs = 0;
};

// Deletes children of the containers, the last container first, until `budgetNs` (less what the last
// merge took) is spent, then the doomed widget once they are empty; true when it is gone.
bool deleteSlice(Doomed& doomed, qint64 budgetNs)
{
    const qint64 deletionNs = std::max(budgetNs - doomed.mergeNs, std::min(budgetNs, leastDeletionNs));
    QElapsedTimer clock;
    clock.start();
    while (!doomed.containers.isEmpty()) {
        QWidget* container = doomed.containers.last();
        if (!container || container->children().isEmpty()) {
            doomed.containers.removeLast();
            continue;
        }
        if (clock.nsecsElapsed() >= deletionNs) {
            doomed.sliced = true;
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
    QElapsedTimer clock;
    clock.start();
    mergeFreedMemory();
    doomed->mergeNs = clock.nsecsElapsed();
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
    // The turn that handed the widget over merges nothing: the slices after it do, a merge a slice.
    QTimer::singleShot(0, QCoreApplication::instance(), [rest] { deleteRest(rest); });
}

} // namespace VornDocKit
