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

using VorndocRender::NativeBlock;

constexpr qint64 sliceNs = 20'000'000;

// glibc keeps the small blocks freed meanwhile aside (its fast bins) and merges them all at once, in
// whichever later free or large allocation comes first: after some slices of a large document's widgets
// that one call took 20 to 70 ms. Trimming the heap after each slice merged them, but it walks the
// whole heap and gives every free page back to the kernel, which took 25 to 60 ms a slice late in a
// teardown on a loaded machine. While a document of more than one slice is torn down, the small blocks
// are merged as they are freed instead (no fast bins), so each slice pays for its own frees and no
// turn for all of them. The first slice's turn leaves them as they are: the next turn starts the
// merging, and merges what that slice freed.
class MergeAsFreed {
public:
    static void begin()
    {
#ifdef __GLIBC__
        if (teardowns()++ == 0) mallopt(M_MXFAST, 0);
#endif
    }
    static void end()
    {
#ifdef __GLIBC__
        // glibc's own default: 64 bytes for every 8 of a pointer.
        if (--teardowns() == 0) mallopt(M_MXFAST, 64 * int(sizeof(void*)) / 4);
#endif
    }

private:
    static int& teardowns()
    {
        static int count = 0;
        return count;
    }
};

struct Doomed {
    QPointer<QWidget> widget;
    QList<QPointer<QWidget>> containers;
    std::vector<std::vector<NativeBlock>> blocks;
    // More than one slice: the small blocks are merged as they are freed until the last slice.
    bool merging = false;
};

// Deletes children of the containers, the last container first, then the doomed widget once they are
// empty, then the blocks, until `budgetNs` is spent; true when all are gone.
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
        if (clock.nsecsElapsed() >= budgetNs) return false;
        delete container->layout();
        if (!container->children().isEmpty()) delete container->children().last();
    }
    delete doomed.widget;
    while (!doomed.blocks.empty()) {
        std::vector<NativeBlock>& last = doomed.blocks.back();
        // A few at a time between looks at the clock, the last first (no block moves).
        for (int i = 0; i < 64 && !last.empty(); ++i) last.pop_back();
        if (last.empty()) doomed.blocks.pop_back();
        if (!doomed.blocks.empty() && clock.nsecsElapsed() >= budgetNs) return false;
    }
    return true;
}

void deleteRest(const std::shared_ptr<Doomed>& doomed)
{
    if (!doomed->merging) {
        doomed->merging = true;
        MergeAsFreed::begin();
    }
    // Gone with its own parent meanwhile: only the blocks are left.
    if (!doomed->widget) doomed->containers.clear();
    if (deleteSlice(*doomed, sliceNs)) {
        MergeAsFreed::end();
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [doomed] { deleteRest(doomed); });
}

} // namespace

void deleteInSlices(QWidget* doomed, const QList<QWidget*>& containers, qint64 spentNs,
                    std::vector<std::vector<NativeBlock>> blocks)
{
    auto rest = std::make_shared<Doomed>();
    rest->widget = doomed;
    for (QWidget* container : containers) rest->containers.append(container);
    rest->blocks = std::move(blocks);
    // More than one container's worth (a document of more than one chunk of rows): the merging starts
    // with the first slice, in the destructor's turn, as the turn's own later frees would otherwise
    // merge what the slice freed there (some 7 ms after a slice of a long document's rows).
    if (rest->containers.size() > 1) {
        rest->merging = true;
        MergeAsFreed::begin();
    }
    if (deleteSlice(*rest, std::max<qint64>(0, sliceNs - spentNs))) {
        if (rest->merging) MergeAsFreed::end();
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [rest] { deleteRest(rest); });
}

} // namespace VornDocKit
