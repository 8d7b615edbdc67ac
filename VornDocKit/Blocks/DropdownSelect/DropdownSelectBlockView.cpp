#include "VornDocKit/Blocks/DropdownSelect/DropdownSelectBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/Words.h"

#include <QPointer>
#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

DropdownSelectBlockView::DropdownSelectBlockView(Inputs inputs, QWidget* parent) : QWidget(parent), inputs_(std::move(inputs))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    dropdown_ = new VornDropdownSelect(props(), this);
    layout->addWidget(dropdown_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void DropdownSelectBlockView::setInputs(Inputs inputs)
{
    if (inputs == inputs_) return;
    inputs_ = std::move(inputs);
    dropdown_->setProps(props());
}

VornDropdownSelect::Props DropdownSelectBlockView::props() const
{
    return {options(inputs_.options), inputs_.label, inputs_.icon, inputs_.selected,
            VornDropdownAligns::from(inputs_.align), selection(inputs_.options, this)};
}

std::vector<VornDropdownOption> DropdownSelectBlockView::options(const std::vector<VorndocRender::NativeDropdownOption>& options)
{
    std::vector<VornDropdownOption> mapped;
    mapped.reserve(options.size());
    for (const auto& option : options)
        mapped.push_back({option.label, option.label, option.description, option.icon,
                          option.action ? std::optional(option.action->raw) : std::nullopt, false});
    return mapped;
}

std::function<void(const VornDropdownOption&)> DropdownSelectBlockView::selection(
    const std::vector<VorndocRender::NativeDropdownOption>& options, const QWidget* view)
{
    const bool anyAction = std::any_of(options.begin(), options.end(), [](const auto& option) {
        return option.action && !trimSpacesTabsAndNewlines(option.action->raw).isEmpty();
    });
    if (!anyAction) return {};
    return [view = QPointer<const QWidget>(view)](const VornDropdownOption& chosen) {
        if (!chosen.actionRaw) return;
        const QString action = trimSpacesTabsAndNewlines(*chosen.actionRaw).toString();
        if (action.isEmpty() || !view) return;
        const auto host = VornDocEnvironment::of(view).host.controlSelect;
        if (host) host(VornDocControlSelection{action, chosen.value});
    };
}

void DropdownSelectBlockView::registerIn(BlockRegistry& registry)
{
    const auto inputsOf = [](const NativeBlock& parsed) {
        const auto* dropdown = parsed.get_if<block::DropdownSelect>();
        return Inputs{dropdown->label, dropdown->icon, dropdown->selected, dropdown->align, dropdown->options};
    };
    registry.add(NativeBlock::Case::dropdownSelect,
                 {[inputsOf](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new DropdownSelectBlockView(inputsOf(parsed), parent);
                  },
                  [inputsOf](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<DropdownSelectBlockView*>(view)->setInputs(inputsOf(parsed));
                  }});
}

} // namespace VornDocKit
