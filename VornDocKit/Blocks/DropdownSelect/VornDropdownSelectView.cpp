/*
 * Turns a control spec into the props, enabled state and fixed width of the dropdown it inherits
 * from. Construction and later updates both go through setSpec, so a view given a new spec matches
 * one built from it.
 */
#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelectView.h"

#include "VornDocKit/VornDocEnvironment.h"

#include <QPointer>

namespace VornDocKit {

VornDropdownSelectView::VornDropdownSelectView(VornDocControlSpec spec, QWidget* parent) : VornDropdownSelect({}, parent)
{
    setSpec(std::move(spec));
}

void VornDropdownSelectView::setSpec(VornDocControlSpec spec)
{
    spec_ = std::move(spec);
    setAccessibilityLabel(spec_.label.value_or(VornDropdownSelectStyle::defaultAccessibilityLabel));
    setProps({spec_.dropdownOptions(), spec_.label, spec_.icon, spec_.selected, VornDropdownAlign::leading,
              selection(spec_, this)});
    setEnabled(!spec_.disabled);
    // Its own ideal width, whatever width the row offers.
    setFixedWidth(idealWidth());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

std::function<void(const VornDropdownOption&)> VornDropdownSelectView::selection(const VornDocControlSpec& spec,
                                                                                 const QWidget* view)
{
    if (!spec.action) return {};
    // The callback keeps a guarded pointer and its own copy of the action, so it needs neither the
    // spec nor a living view. The host is looked up at each choice, so a handler replaced later is
    // the one called.
    return [view = QPointer<const QWidget>(view), action = *spec.action](const VornDropdownOption& chosen) {
        if (!view) return;
        const auto host = VornDocEnvironment::of(view).host.controlSelect;
        if (host) host(VornDocControlSelection{action, chosen.value});
    };
}

} // namespace VornDocKit
