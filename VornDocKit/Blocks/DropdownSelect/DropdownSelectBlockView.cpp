/*
 * Turns a parsed dropdown block into the props of the select control it derives from. The
 * registered builder copies the block's fields into Inputs and makes a view; the registered
 * updater copies them again and calls setInputs, which rebuilds the props only when something
 * changed. Label, icon, selection and alignment pass straight through, while the options are
 * mapped and their actions bound to a callback that looks up the host at the time of a choice.
 */
#include "VornDocKit/Blocks/DropdownSelect/DropdownSelectBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/Words.h"

#include <QPointer>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

// The callback reads this view's environment, so it joins once the view exists.
DropdownSelectBlockView::DropdownSelectBlockView(Inputs inputs, QWidget* parent)
    : VornDropdownSelect(props(inputs, nullptr), parent), inputs_(std::move(inputs))
{
    setProps(props(inputs_, this));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void DropdownSelectBlockView::setInputs(Inputs inputs)
{
    // Inputs compare by value, so drawing the document again with an unchanged block costs no new
    // measuring or repaint.
    if (inputs == inputs_) return;
    inputs_ = std::move(inputs);
    setProps(props(inputs_, this));
}

VornDropdownSelect::Props DropdownSelectBlockView::props(const Inputs& inputs, const QWidget* view)
{
    return {options(inputs.options), inputs.label, inputs.icon, inputs.selected, VornDropdownAligns::from(inputs.align),
            view ? selection(inputs.options, view) : nullptr};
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
    // A blank action counts as none: if the only action is "  ", the result is an empty function
    // and the control resolves as unwired.
    const bool anyAction = std::any_of(options.begin(), options.end(), [](const auto& option) {
        return option.action && !trimSpacesTabsAndNewlines(option.action->raw).isEmpty();
    });
    if (!anyAction) return {};
    // The callback is stored in the view's own props and may also be copied out of them, so it
    // holds the view weakly and does nothing once it is gone.
    return [view = QPointer<const QWidget>(view)](const VornDropdownOption& chosen) {
        if (!chosen.actionRaw) return;
        const QString action = trimSpacesTabsAndNewlines(*chosen.actionRaw).toString();
        if (action.isEmpty() || !view) return;
        // Taken by value, so the callable outlives the call even if the host replaces the
        // document, and this view, while it runs.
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
                      // The cast relies on the view being one that the builder registered beside
                      // it made.
                      static_cast<DropdownSelectBlockView*>(view)->setInputs(inputsOf(parsed));
                  }});
}

} // namespace VornDocKit
