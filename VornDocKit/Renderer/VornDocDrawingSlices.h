#pragma once
// A long document's blocks drawn into their chunks of rows a slice at a time: the first screens at
// once, so its top is drawn in the turn that brought the document, the rest a slice a turn of the loop,
// each slice laid out once (VornDocRowChunks.h), so that the window keeps answering and the drawing
// grows with the blocks. The page renderer and the inline one draw through it, and a long prose block
// its segments. Every slicer of the thread draws within one budget of some 30 ms a turn, one after
// the other in the order they asked: an answer of K long prose blocks, each slicing on its own, drew
// K times that in one turn.
#include "VornDocKit/Renderer/BlockChildList.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QElapsedTimer;
class QObject;
class QRegion;
class QWidget;

namespace VornDocKit {

class VornDocRowChunks;

class VornDocDrawingSlices {
public:
    // What the owner draws into its chunks: how many rows there are, how many are drawn, and the
    // drawing of those before a count that are not drawn yet (inside an edit of the chunks).
    struct Rows {
        std::function<std::size_t()> count;
        std::function<std::size_t()> drawn;
        std::function<void(std::size_t)> drawUpTo;
    };

    // `blocks` is the owner's list, read at each slice; `drawn` runs after each slice of a later turn
    // (the owner places what follows its rows).
    VornDocDrawingSlices(QObject* owner, BlockChildList& children, VornDocRowChunks& chunks,
                         const std::vector<VorndocRender::NativeBlock>& blocks, std::function<void()> drawn = {});
    // Rows of the owner's own making.
    VornDocDrawingSlices(QObject* owner, VornDocRowChunks& chunks, Rows rows);
    ~VornDocDrawingSlices();
    VornDocDrawingSlices(const VornDocDrawingSlices&) = delete;
    VornDocDrawingSlices& operator=(const VornDocDrawingSlices&) = delete;

    // Brings the blocks drawn so far in line with `blocks` and draws the first screens' worth if they
    // are not drawn yet, in one layout pass; the rest waits for `drawLater`. Only for blocks.
    void sync(const VornDocEnvironment& environment);
    // From now on a sync brings the drawn blocks in line within one turn's budget, and those it did
    // not reach wait for the slices of the following turns, in turn with every slicer: a streamed
    // answer's every table of contents and list of references changes with each new heading, and one
    // sync of a megabyte's answer updated them all in one turn. Only for blocks.
    void letUpdatesWait() { updatesWait_ = true; }
    // The chunks follow the owner's palette and environment lazily (VornDocRowChunks::followLazily):
    // those that fall behind are brought in line in the slices, the nearest to the part of `view` on
    // screen first, and a sync leaves the rows of a new environment to them. The owner brings in line
    // what it is about to paint (catchUp). Only for blocks.
    void followLazily(QWidget* view);
    // Brings every chunk behind that meets `region` (in the view's coordinates) in line now. The window's
    // painting brings the part of the view on screen in line itself.
    void catchUp(const QRegion& region);
    // Draws the rows before `count` that are not drawn yet.
    void drawUpTo(std::size_t count);
    // Draws the next slice on the loop's next turn, and so on until every row is drawn, taking its
    // place after the slicers already waiting.
    void drawLater();
    bool done() const;
    // Whether rows of an owner's own making (a long prose block's) wait for their turn: a block that
    // comes after them draws its first rows in its turn too, not at once, or an answer of K long prose
    // blocks drew K first screens in the turn that brought it.
    static bool ownRowsWait();

    // Blocks drawn at once when a document arrives: more than the tallest screen shows, as no block is
    // shorter than a line and the spacing.
    static constexpr std::size_t firstDrawn = 100;

    // The budget of one turn of the loop, shared by every slicer and by the syncs whose updates wait.
    static constexpr qint64 turnBudgetNs = 30'000'000;

private:
    class Turns;
    class PaintWatch;
    // Draws until every row is drawn or the turn's clock reads `untilNs`; true once every row is drawn.
    bool drawSlice(const QElapsedTimer& clock, qint64 untilNs);
    // Chunk `index` and its rows in line with their surroundings.
    void catchUpChunk(int index);
    // The chunk behind nearest the part of the view on screen, -1 for none.
    int nearestBehind() const;

    QPointer<QObject> owner_;
    BlockChildList* children_ = nullptr;
    VornDocRowChunks& chunks_;
    const std::vector<VorndocRender::NativeBlock>* blocks_ = nullptr;
    Rows rows_;
    std::function<void()> drawn_;
    bool pending_ = false;
    bool updatesWait_ = false;
    QPointer<QWidget> lazyView_;
    std::unique_ptr<PaintWatch> paintWatch_;
};

} // namespace VornDocKit
