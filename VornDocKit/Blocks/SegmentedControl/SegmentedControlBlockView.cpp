/*
 * Hosts a segmented control in a left-aligned row and connects it to the host's callback. Parsed
 * blocks reach it through the two registered functions, one that builds a view and one that
 * updates it; both reduce the block to Inputs, and props() turns Inputs into what the control
 * takes. A selection travels the other way: the control's callback looks up the host at that
 * moment and passes on the action and the chosen id.
 */
#include "VornDocKit/Blocks/SegmentedControl/SegmentedControlBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QHBoxLayout>
#include <QPointer>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

SegmentedControlBlockView::SegmentedControlBlockView(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    control_ = new VornSegmentedControl(props(), this);
    layout->addWidget(control_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SegmentedControlBlockView::setInputs(Inputs inputs)
{
    if (inputs == inputs_) return;
    inputs_ = std::move(inputs);
    control_->setProps(props());
}

VornSegmentedControl::Props SegmentedControlBlockView::props() const
{
    const std::optional<QString> action = actionRaw(inputs_.action);
    std::function<void(const QString&)> onSelect;
    if (action)
        onSelect = [view = QPointer<const QWidget>(this), action = *action](const QString& id) {
            if (!view) return;
            const auto host = VornDocEnvironment::of(view).host.controlSelect;
            if (host) host(VornDocControlSelection{action, id});
        };
    return {segments(inputs_.segments), inputs_.active, VornSegmentedControlSizes::from(inputs_.size), action,
            std::move(onSelect)};
}

std::vector<VornSegment> SegmentedControlBlockView::segments(const std::vector<VorndocRender::NativeSegmentItem>& items)
{
    std::vector<VornSegment> segments;
    segments.reserve(items.size());
    for (const auto& item : items) segments.push_back({item.id, item.label, item.icon, item.tint});
    return segments;
}

std::optional<QString> SegmentedControlBlockView::actionRaw(const std::optional<VorndocRender::NativeAction>& action)
{
    return action ? VornSegmentedControlStyle::named(action->raw) : std::nullopt;
}

void SegmentedControlBlockView::registerIn(BlockRegistry& registry)
{
    // Shared by build and update so both read the same fields. The block must be of the case
    // registered below, as its content is read directly.
    const auto inputsOf = [](const NativeBlock& parsed) {
        const auto* control = parsed.get_if<block::SegmentedControl>();
        return Inputs{control->active, control->size, control->action, control->segments};
    };
    registry.add(NativeBlock::Case::segmentedControl,
                 {[inputsOf](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new SegmentedControlBlockView(inputsOf(parsed), parent);
                  },
                  [inputsOf](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      // The cast relies on the view having been made by the function above.
                      static_cast<SegmentedControlBlockView*>(view)->setInputs(inputsOf(parsed));
                  }});
}

} // namespace VornDocKit
