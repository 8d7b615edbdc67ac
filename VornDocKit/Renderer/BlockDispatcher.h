#pragma once
// The one place where a block's kind is mapped to a view. Block views register their kind in a registry
// (a factory that builds the view and one that pushes a new payload of the same kind into it); a kind
// nobody registered yet draws a placeholder card naming it. Every drawn document passes through here:
// the renderers for their top-level blocks and every container for its children, through BlockChildList.
#include "VornDocKit/VornDocEnvironment.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace VornDocKit {

// Containers deeper than this are not drawn: the dispatcher draws a "nested too deep" card instead, so a
// tree of any depth (the parser limits nesting, a tree built in memory does not) never recurses unbounded.
constexpr int maxDispatchLevel = 64;

// The case name of a kind ("dataTable"), which names its widget "vorndoc.dataTable".
QString blockKindName(VorndocRender::NativeBlock::Case kind);
constexpr int blockKindCount = 132;
// "vorndoc.<kind>", built once per kind.
const QString& blockCellName(VorndocRender::NativeBlock::Case kind);

struct BlockViewKind {
    // Builds the view of `block`; `environment` is what the view sees (it is also set on the widget).
    std::function<QWidget*(const VorndocRender::NativeBlock& block, const VornDocEnvironment& environment,
                           QWidget* parent)>
        create;
    // Takes a new payload, or a new environment, of the same kind into a kept view; its view state (scroll,
    // expanded, typed text) stays. Without one, the view is built anew.
    std::function<void(QWidget* view, const VorndocRender::NativeBlock& block, const VornDocEnvironment& environment)>
        update;
};

class BlockRegistry {
public:
    // A registry of its own kinds over `base` (which it reads at each look-up, so later registrations
    // there still show through): how a host takes over one kind for one document.
    explicit BlockRegistry(const BlockRegistry* base = nullptr) : base_(base) {}
    BlockRegistry(const BlockRegistry&) = delete;
    BlockRegistry& operator=(const BlockRegistry&) = delete;

    // The kit's registry, which block views fill kind by kind.
    static BlockRegistry& shared();

    void add(VorndocRender::NativeBlock::Case kind, BlockViewKind view);
    void remove(VorndocRender::NativeBlock::Case kind);
    const BlockViewKind* find(VorndocRender::NativeBlock::Case kind) const;

    // The view of `block`, named "vorndoc.<kind>"; a placeholder "vorndoc.placeholder.<kind>" when the
    // kind has no view; the card "vorndoc.nestedTooDeep" at maxDispatchLevel.
    QWidget* create(const VorndocRender::NativeBlock& block, const VornDocEnvironment& environment,
                    QWidget* parent) const;
    // Pushes `block` into `view`, made by create for a block of the same kind. False when the view has to
    // be built anew (its kind has no update). `environmentChanged` false: the view already holds
    // `environment` (the caller set it last time), which is then not set again.
    bool update(QWidget* view, const VorndocRender::NativeBlock& block, const VornDocEnvironment& environment,
                bool environmentChanged = true) const;

private:
    const BlockRegistry* base_;
    std::array<std::optional<BlockViewKind>, blockKindCount + 1> kinds_;
};

} // namespace VornDocKit
