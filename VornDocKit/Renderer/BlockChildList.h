#pragma once
// The children of a renderer or a container, kept by position and kind across new payloads: at each
// position a child of the same kind takes the new payload (nothing at all when it is equal), a child of
// another kind is replaced, so the view state of every kept child survives a re-parse.
#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QList>

#include <vector>

class QBoxLayout;
class QElapsedTimer;
class QWidget;

namespace VornDocKit {

class VornDocLayoutBatch;

// Where a list's children stand when they are no single layout's items: a structure of widgets and
// layouts its owner keeps (the renderer's chunks of rows). The list tells it each child that comes and
// goes, between a `begin` and an `end`.
class BlockChildPlacement {
public:
    virtual ~BlockChildPlacement() = default;

    virtual void begin() = 0;
    virtual void end() = 0;
    // The widget the child at `position` is made in.
    virtual QWidget* parentFor(std::size_t position) = 0;
    // `view` stands at `position`: after the last child, or in place of `replaced`, which it deletes.
    virtual void place(std::size_t position, QWidget* view, QWidget* replaced) = 0;
    // The last child, `view` at `position`, goes; it deletes it.
    virtual void remove(std::size_t position, QWidget* view) = 0;
};

// When a sync or an update of a child list stops bringing drawn children in line: once `clock` reads
// `ns`. None (no clock) brings every child in line.
struct BlockChildUntil {
    const QElapsedTimer* clock = nullptr;
    qint64 ns = 0;
    bool passed() const;
};

class BlockChildList {
public:
    using Until = BlockChildUntil;

    // A renderer draws its top-level blocks at the level it is given; a container raises the dispatch
    // level by one for its children.
    enum class Level { kept, raised };

    // The children go into `layout` from `firstIndex` on (a header may stand before them).
    BlockChildList(QBoxLayout* layout, Level level, int firstIndex = 0,
                   const BlockRegistry& registry = BlockRegistry::shared());
    // The children are widgets of `parent` that its owner places itself after each sync (a page spreads
    // them over columns or a grid).
    BlockChildList(QWidget* parent, Level level, const BlockRegistry& registry = BlockRegistry::shared());
    // The children stand where `placement` puts them.
    BlockChildList(BlockChildPlacement& placement, Level level, const BlockRegistry& registry = BlockRegistry::shared());

    // Brings the children in line with `blocks`; `environment` is the container's value for its
    // children (with its own overrides, such as its depth).
    // Only the first `count` blocks are brought in line when a count is given (the rest are drawn later,
    // through `extend`). Past `until` the drawn children that differ wait for `update`; the last is
    // brought in line first, then the others from where the last pass stopped.
    void sync(const std::vector<VorndocRender::NativeBlock>& blocks, const VornDocEnvironment& environment,
              std::size_t count = std::size_t(-1), Until until = {});
    // Brings on the drawn children a sync left behind, until `until`; true when every one is in line.
    bool update(const std::vector<VorndocRender::NativeBlock>& blocks, Until until);
    // Brings the drawn child `position` in line with its block now, whatever a sync left waiting; true
    // when its views heard of the list's environment as it did (given it anew, or drawn anew).
    bool bringInLineNow(std::size_t position, const std::vector<VorndocRender::NativeBlock>& blocks);
    // Whether a sync left drawn children behind.
    bool isBehind() const { return behind_; }
    // Draws children for blocks [count(), `count`) after the last one, with the environment of the last
    // sync; nothing else is compared.
    void extend(const std::vector<VorndocRender::NativeBlock>& blocks, std::size_t count);

    int count() const { return static_cast<int>(children_.size()); }
    QWidget* widgetAt(int index) const { return children_.at(static_cast<std::size_t>(index)).view; }
    QList<QWidget*> widgets() const;
    // Lets go of every child, leaving the list empty and the views where they stand for their owner to
    // delete; the blocks they were drawn from are handed back, for the owner to free when it will.
    std::vector<VorndocRender::NativeBlock> letGo();

private:
    struct Child {
        VorndocRender::NativeBlock block;
        QWidget* view;
        // Drawn in another environment than the list's.
        bool environmentStale = false;
    };

    // Child `position` in line with `block`.
    void bringInLine(std::size_t position, const VorndocRender::NativeBlock& block, VornDocLayoutBatch* batch);
    // The first `common` children in line with their blocks, the last first, until `until`.
    bool updateWithin(const std::vector<VorndocRender::NativeBlock>& blocks, std::size_t common, Until until,
                      VornDocLayoutBatch* batch);

    // Where child `position` stands in the layout.
    int layoutIndex(std::size_t position) const;
    // Children for blocks [count(), `count`), shown through `batch` (null: children the owner places).
    void append(const std::vector<VorndocRender::NativeBlock>& blocks, std::size_t count, VornDocLayoutBatch* batch);

    // The parent of child `position`.
    QWidget* parentFor(std::size_t position) const;

    QBoxLayout* layout_;
    QWidget* parent_;
    BlockChildPlacement* placement_ = nullptr;
    Level level_;
    int firstIndex_;
    const BlockRegistry& registry_;
    std::vector<Child> children_;
    VornDocEnvironment environment_;
    // Where the next pass over the children before the last starts.
    std::size_t cursor_ = 0;
    bool behind_ = false;
};

} // namespace VornDocKit
