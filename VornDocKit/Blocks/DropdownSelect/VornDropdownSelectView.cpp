#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelectView.h"

#include "VornDocKit/VornDocEnvironment.h"

#include <QHBoxLayout>
#include <QPointer>

namespace VornDocKit {

VornDropdownSelectView::VornDropdownSelectView(VornDocControlSpec spec, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    dropdown_ = new VornDropdownSelect({}, this);
    layout->addWidget(dropdown_);
    setSpec(std::move(spec));
}

void VornDropdownSelectView::setSpec(VornDocControlSpec spec)
{
    spec_ = std::move(spec);
    dropdown_->setProps({spec_.dropdownOptions(), spec_.label, spec_.icon, spec_.selected, VornDropdownAlign::leading,
                         selection(spec_, this)});
    dropdown_->setAccessibilityLabel(spec_.label.value_or(VornDropdownSelectStyle::defaultAccessibilityLabel));
    setEnabled(!spec_.disabled);
    // Its own ideal width, whatever width the row offers.
    setFixedWidth(dropdown_->idealWidth());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

std::function<void(const VornDropdownOption&)> VornDropdownSelectView::selection(const VornDocControlSpec& spec,
                                                                                 const QWidget* view)
{
    if (!spec.action) return {};
    return [view = QPointer<const QWidget>(view), action = *spec.action](const VornDropdownOption& chosen) {
        if (!view) return;
        const auto host = VornDocEnvironment::of(view).host.controlSelect;
        if (host) host(VornDocControlSelection{action, chosen.value});
    };
}

} // namespace VornDocKit
