#include "VornDocKit/Renderer/VornDocSlicedDeletion.h"

#include "VornDocKit/Renderer/VornDocRowChunks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>

#include <cstdlib>

namespace VornDocKit {

namespace {

using VorndocRender::NativeBlock;

constexpr qint64 sliceNs = 20'000'000;

// The clock of the innermost SliceAlreadySpent standing on this (the main) thread, if any.
const QElapsedTimer* spentClock = nullptr;

// glibc keeps the small blocks freed meanwhile aside (its fast bins) and merges them all at once in
// whichever later request for a larger block comes first: after a slice of a large document's widgets
// that one call, in some later turn, took 20 to 70 ms. Trimming the heap merged them too, but walked the
// whole heap and gave every free page back to the kernel, 25 to 60 ms a slice on a loaded machine. Each
// slice asks for such a block itself after every widget it deletes, so that it merges only what that
// widget freed, inside the slice's own time. The request goes to this thread's own heap and changes no
// setting of the allocator; another allocator takes it as any allocation.
void mergeWhatWasFreed()
{
    // Larger than any size glibc keeps apart per thread (1 KiB), and kept where the compiler cannot
    // drop the pair of calls.
    static void* volatile block = nullptr;
    block = std::malloc(4096);
    std::free(block);
}

struct Doomed {
    QPointer<QWidget> widget;
    QList<QPointer<QWidget>> containers;
    std::vector<std::vector<NativeBlock>> blocks;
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
        mergeWhatWasFreed();
    }
    delete doomed.widget;
    while (!doomed.blocks.empty()) {
        std::vector<NativeBlock>& last = doomed.blocks.back();
        // A few at a time between looks at the clock, the last first (no block moves).
        for (int i = 0; i < 64 && !last.empty(); ++i) last.pop_back();
        if (last.empty()) doomed.blocks.pop_back();
        mergeWhatWasFreed();
        if (!doomed.blocks.empty() && clock.nsecsElapsed() >= budgetNs) return false;
    }
    return true;
}

void deleteRest(const std::shared_ptr<Doomed>& doomed)
{
    // Gone with its own parent meanwhile: only the blocks are left.
    if (!doomed->widget) doomed->containers.clear();
    if (deleteSlice(*doomed, sliceNs)) return;
    QTimer::singleShot(0, QCoreApplication::instance(), [doomed] { deleteRest(doomed); });
}

} // namespace

void deleteInSlices(QWidget* doomed, const QList<QWidget*>& containers, qint64 spentNs,
                    std::vector<std::vector<NativeBlock>> blocks)
{
    if (spentClock) spentNs = std::max(spentNs, spentClock->nsecsElapsed());
    auto rest = std::make_shared<Doomed>();
    rest->widget = doomed;
    for (QWidget* container : containers) rest->containers.append(container);
    rest->blocks = std::move(blocks);
    if (deleteSlice(*rest, std::max<qint64>(0, sliceNs - spentNs))) return;
    QTimer::singleShot(0, QCoreApplication::instance(), [rest] { deleteRest(rest); });
}

SliceAlreadySpent::SliceAlreadySpent(const QElapsedTimer& clock) : outer_(spentClock) { spentClock = &clock; }

SliceAlreadySpent::~SliceAlreadySpent() { spentClock = outer_; }

// Whether the window `widget` stands in is going: it is deleting its children (a parent deleting its
// children has let go of the one it deletes), or `widget` is the window.
bool windowGoes(const QWidget* widget)
{
    const QWidget* window = widget->window();
    const QWidget* top = widget;
    while (top != window && top->parentWidget() != window) top = top->parentWidget();
    return top == window || !window->children().contains(top);
}

void deleteChunksInSlices(VornDocRowChunks& chunks, qint64 spentNs, std::vector<std::vector<NativeBlock>> blocks)
{
    QElapsedTimer clock;
    clock.start();
    // The chunks go with the widget, after its column has lost track of them: nothing can rest in a
    // window that is going, and its whole going is one turn anyway.
    if (windowGoes(chunks.content())) {
        chunks.letGoOfBerths();
        return;
    }
    QList<QWidget*> containers;
    for (int i = 0; i < chunks.chunkCount(); ++i) containers << chunks.chunkAt(i);
    // The column goes with the widget: a layout pass meanwhile would read the chunks through their
    // berths.
    chunks.letGoOfBerths();
    QWidget* rest = chunks.letGoOfChunks();
    if (!rest) return;
    deleteInSlices(rest, containers, spentNs + clock.nsecsElapsed(), std::move(blocks));
}

} // namespace VornDocKit
