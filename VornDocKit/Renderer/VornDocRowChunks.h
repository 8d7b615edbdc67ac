#pragma once
// The renderer's rows in chunks: every 64 rows a column widget of their own, the chunks standing in the
// document's top column. In one flat column of N rows each layout pass walked all N items, and each row
// it moved was clipped against all N siblings, once per slice of a long document: the first layout grew
// with the square of its blocks. A slice now lays out the chunks it touched, and the top column holds
// one item per 64 rows.
//
// A chunk parked (VornDocChunkParking.h) rests outside the document's widgets, in a hidden widget of the
// same window that stands for the document's content (same palette, font, locale, environment), its
// place in the column kept by its berth, which still gives it its geometry. Qt walks every widget below
// one that leaves its parent, and the document's teardown had to move every chunk out of the widgets it
// deletes: some 37,000 widgets for a long document, in the destructor's own turn. Each chunk now pays
// that walk when it parks, and the teardown moves only the chunks near the viewport.
#include "VornDocKit/Renderer/BlockChildList.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QBoxLayout;
class QLayoutItem;
class QObject;
class QRect;
class QWidget;

namespace VornDocKit {

class VornDocLayoutBatch;

class VornDocRowChunks final : public BlockChildPlacement {
public:
    static constexpr int rowsPerChunk = 64;

    // The chunks go into `column` from `firstIndex` on; each stacks its rows as far apart as the column
    // stacks the chunks.
    VornDocRowChunks(QBoxLayout* column, int firstIndex);
    ~VornDocRowChunks() override;
    VornDocRowChunks(const VornDocRowChunks&) = delete;
    VornDocRowChunks& operator=(const VornDocRowChunks&) = delete;

    // While an edit stands the top column and every chunk it touched are suspended. The outermost edit
    // grows the content to the column's height, lays the top column out, then each chunk touched in
    // the place the column gave it: a chunk laid out before would place its rows at a width it is never
    // shown at.
    class Edit {
    public:
        explicit Edit(VornDocRowChunks& chunks) : chunks_(chunks) { chunks_.begin(); }
        ~Edit() { chunks_.end(); }
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;

    private:
        VornDocRowChunks& chunks_;
    };

    void begin() override;
    void end() override;
    bool isEditing() const { return depth_ > 0; }
    QWidget* parentFor(std::size_t position) override;
    void place(std::size_t position, QWidget* view, QWidget* replaced) override;
    void remove(std::size_t position, QWidget* view) override;

    // The chunk of row `position` and its layout, suspended until the edit ends (one must stand); the
    // chunk is made when `position` is the first row after the last chunk. A parked chunk is shown for
    // the edit (VornDocChunkParking.h), so that its rows come and go as in any shown chunk.
    QWidget* chunkFor(std::size_t position);
    QBoxLayout* layoutFor(std::size_t position);
    // Which chunk `widget` is, -1 for none.
    int chunkIndexOf(const QObject* widget) const { return index_.value(widget, -1); }
    // Whether `widget` is a chunk of some document's rows.
    static bool isChunk(const QWidget* widget);
    // The part of `view` its ancestors do not clip, in its own coordinates; empty when it is not shown.
    static QRect shownPart(const QWidget* view);
    // Whether `chunk` rests hidden, parked (VornDocChunkParking.h).
    static bool isParked(const QWidget* chunk);
    // The content of the document whose chunk `chunk` is, wherever the chunk stands.
    static const QWidget* homeOf(const QWidget* chunk);
    // Parks `chunk`: hidden, it leaves for the resting place. `unpark` brings it back and shows it.
    void park(QWidget* chunk);
    void unpark(QWidget* chunk);
    // Whether `widget` is in the document: under its content or resting aside.
    bool holds(const QWidget* widget) const;
    // Whether `widget` is one of the document's chunks' parents: the content, or the resting place.
    bool holdsChunks(const QWidget* widget) const { return widget && (widget == content_ || widget == rest_); }
    // For the document's teardown, hands over the resting place, with every chunk in it (the chunks
    // standing in the content moved there first); what rests there is no longer this document's. Null
    // when there is no chunk and no resting place.
    QWidget* letGoOfChunks();
    // Hands over the resting place as it is, null if there is none.
    QWidget* letGoOfRest();
    // Takes every chunk's berth out of the column, for a teardown that deletes the chunks after the
    // column's own turn: a layout pass meanwhile read the chunks gone through their berths.
    void letGoOfBerths();
    int chunkCount() const { return static_cast<int>(chunks_.size()); }
    // From now on every chunk holds a palette of its own, the content's, and hears of the environment's
    // changes made above the content through its owner (Environment::deferChanges): when either changes
    // the chunks fall behind, `behind` is called, and the owner brings each in line (catchUp) before it
    // is painted. Qt hands a new palette to every widget below the one it is set on, and the
    // environment's change is told to each: a scheme's change reached every row of a long document in
    // its own turn, some 400 ms for half a megabyte of blocks.
    void followLazily(std::function<void()> behind);
    bool anyBehind() const { return behindCount_ > 0; }
    bool isBehind(int index) const { return chunks_.at(static_cast<std::size_t>(index)).behind; }
    // Brings chunk `index`'s palette in line; true when a change of the environment was kept from it,
    // which its owner now tells its views (those its rows' new environment did not reach already).
    bool catchUp(int index);

    // A document whose widget leaves the screen for good, to be deleted later, stops: from now on no
    // slice, sync or catch-up draws into its rows and no edit lays them out, whatever still arrives for it
    // (a streamed answer's next blocks, a new appearance). The widgets it leaves stand as they are until
    // its own teardown takes them, never laid out by anyone once gone: its block views are updated no
    // more, so none deletes a child under a layout that no longer hears it go.
    void stop() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // Stops every document under `root` (nested ones too) and gives the widgets of those whose rows stand
    // under `root` itself, not inside another document's chunk, for `setAsideOne`.
    static QList<QPointer<QWidget>> stopEveryUnder(const QWidget* root);
    // The document whose rows stand in `content`, null once it is gone.
    static VornDocRowChunks* of(const QWidget* content);
    // Of a stopped document: hides and parks the last chunk still standing in the content, so that a
    // leaving widget is small when it goes; false once none is left.
    bool setAsideOne();

    // The widget the chunks stand in.
    QWidget* content() const { return content_; }
    QWidget* chunkAt(int index) const { return chunks_.at(static_cast<std::size_t>(index)).widget; }

private:
    struct Chunk {
        QWidget* widget;
        // Its item in the column, which places it wherever it stands.
        QLayoutItem* berth;
        // Open while an edit stands and the chunk was touched.
        std::unique_ptr<VornDocLayoutBatch> batch;
        // Following lazily: its palette or its environment is not the content's yet.
        bool behind = false;
        bool paletteBehind = false;
        bool environmentBehind = false;
        // While it defers the environment's changes to its owner.
        QPointer<QWidget> deferring;
    };
    class Follower;

    Chunk& touch(std::size_t position);
    // Lazily following: the chunk made to follow, and chunk `index` fallen behind.
    void follow(Chunk& chunk, int index);
    void fallBehind(std::size_t index, bool palette, bool environment);
    void holdPalette(Chunk& chunk);
    void fitContent();
    // The resting place in the content's window, made at the first park.
    QWidget* rest();

    QBoxLayout* column_;
    QWidget* content_;
    int firstIndex_;
    int depth_ = 0;
    std::unique_ptr<VornDocLayoutBatch> columnBatch_;
    std::vector<Chunk> chunks_;
    QHash<const QObject*, int> index_;
    // The chunks whose batch is open, in the order they were touched.
    std::vector<std::size_t> touched_;
    QPointer<QWidget> rest_;
    std::unique_ptr<Follower> follower_;
    std::function<void()> behind_;
    int behindCount_ = 0;
    bool stopped_ = false;
};

} // namespace VornDocKit
