/*
 * Draws a slot's blocks in an inner column widget held by a margin-free outer layout. The
 * constructor builds both layouts and the child list, then runs the same setInputs that later
 * updates use, so list_ has to exist by then. The gate's verdict is stored and handed to the
 * children, and nothing here branches on it.
 */
#include "VornDocKit/Blocks/PanelSlot/PanelSlotBlockView.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

QVBoxLayout* slotColumn(QWidget* owner)
{
    // Given an owner, the layout installs itself there and belongs to it. The zeros replace the
    // style's default margins and spacing, so nesting adds no gaps.
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

PanelSlotBlockView::PanelSlotBlockView(const block::PanelSlot& slot, const VornDocEnvironment& environment, const BlockRegistry& registry, QWidget* parent)
    : QWidget(parent)
{
    slotColumn(this);
    column_ = new QWidget(this);
    layout()->addWidget(column_);
    // Fills the inner column's layout, not the outer one. The list is destroyed before that
    // column, as members go before the QWidget base deletes its children.
    list_ = std::make_unique<BlockChildList>(slotColumn(column_), BlockChildList::Level::raised, 0, registry);
    setInputs(slot, environment);
}

void PanelSlotBlockView::setInputs(const block::PanelSlot& slot, const VornDocEnvironment& environment)
{
    decision_ = decide(slot.gate, environment.sizeClass);
    VornDocEnvironment inside = environment;
    inside.depth = environment.depth + 1;
    inside.classGate = decision_;
    list_->sync(slot.children, inside);
    // The name goes on the inner column and is set at each update, because role and kind can
    // change.
    column_->setObjectName(identifier(slot.role, slot.kind));
}

QString PanelSlotBlockView::identifier(const QString& role, const QString& kind)
{
    // Joined as they come: role "side" and kind "chat" give "vorndoc.panel-slot.side.chat".
    return QStringLiteral("vorndoc.panel-slot.") + role + u'.' + kind;
}

void PanelSlotBlockView::registerIn(BlockRegistry& registry)
{
    // The registry is captured by reference, so it has to outlive the callbacks; the update
    // callback casts unchecked and expects a view made by the first one.
    registry.add(NativeBlock::Case::panelSlot,
                 {[&registry](const NativeBlock& parsed, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      return new PanelSlotBlockView(*parsed.get_if<block::PanelSlot>(), environment, registry, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment& environment) {
                      static_cast<PanelSlotBlockView*>(view)->setInputs(*parsed.get_if<block::PanelSlot>(), environment);
                  }});
}

} // namespace VornDocKit
