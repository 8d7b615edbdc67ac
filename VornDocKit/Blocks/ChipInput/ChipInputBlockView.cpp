/*
 * Connects a parsed chip-input block to a live VornChipInput. The constructor and setInputs both
 * build their Props through one helper, so a new view and an updated one read the same attributes
 * alike. The on-change action travels in two forms: its raw text, and a callback that posts a
 * route. The child input holds the reader's chips and draft; this view keeps only a pointer to it.
 */
#include "VornDocKit/Blocks/ChipInput/ChipInputBlockView.h"

#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

VornChipInput::Props chipInputProps(std::optional<QString> label, std::optional<QString> placeholder, std::optional<QString> source,
                                    std::optional<QString> onChange, const std::vector<QString>& chips)
{
    VornChipInput::Props props;
    props.label = std::move(label);
    props.placeholder = std::move(placeholder);
    props.source = std::move(source);
    props.chips = QStringList(chips.begin(), chips.end());
    // The callback has to be made before the next line moves onChange away; swapped, activation
    // would read a moved-from string.
    props.onChange = ChipInputBlockView::activation(onChange);
    props.onChangeAction = std::move(onChange);
    return props;
}

std::optional<QString> chipInputAction(const block::ChipInput& chipInput)
{
    if (!chipInput.onChange) return std::nullopt;
    return chipInput.onChange->raw;
}

} // namespace

ChipInputBlockView::ChipInputBlockView(std::optional<QString> label, std::optional<QString> placeholder, std::optional<QString> source,
                                       std::optional<QString> onChange, const std::vector<QString>& chips, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    input_ = new VornChipInput(chipInputProps(std::move(label), std::move(placeholder), std::move(source), std::move(onChange), chips), this);
    layout->addWidget(input_);
    // Maximum makes the height hint an upper limit, so spare vertical room does not stretch the
    // block.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void ChipInputBlockView::setInputs(std::optional<QString> label, std::optional<QString> placeholder, std::optional<QString> source,
                                   std::optional<QString> onChange, const std::vector<QString>& chips)
{
    // No initial draft is ever set here, so setProps sees the same one each time and leaves typed
    // text alone, even when new chips replace the list.
    input_->setProps(chipInputProps(std::move(label), std::move(placeholder), std::move(source), std::move(onChange), chips));
}

VornChipInput::OnChange ChipInputBlockView::activation(const std::optional<QString>& onChange)
{
    const std::optional<QString> route = VornDocNavigator::route(onChange);
    // Without a route the returned function is empty, which VornChipInput tests for before
    // calling.
    if (!route) return {};
    // The route is captured by value because the handler runs long after the onChange argument is
    // gone. The chip list it receives is ignored: the host learns where to go, not what changed.
    return [route = *route](const QStringList&) { VornDocNavigator::post(route); };
}

void ChipInputBlockView::registerIn(BlockRegistry& registry)
{
    // The first callback builds the view and the second refreshes one in place. The second casts
    // without a check, so it must be given a view the first one made, and both expect a block of
    // the chipInput case.
    registry.add(NativeBlock::Case::chipInput,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* chipInput = parsed.get_if<block::ChipInput>();
                      return new ChipInputBlockView(chipInput->label, chipInput->placeholder, chipInput->source, chipInputAction(*chipInput),
                                                    chipInput->chips, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* chipInput = parsed.get_if<block::ChipInput>();
                      static_cast<ChipInputBlockView*>(view)->setInputs(chipInput->label, chipInput->placeholder, chipInput->source,
                                                                        chipInputAction(*chipInput), chipInput->chips);
                  }});
}

} // namespace VornDocKit
