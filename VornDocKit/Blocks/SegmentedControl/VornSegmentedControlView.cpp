#include "VornDocKit/Blocks/SegmentedControl/VornSegmentedControlView.h"

#include "VornDocKit/VornDocEnvironment.h"

#include <QPointer>

namespace VornDocKit {

// The control starts unwired, lit from its toolbar item; the callback, which reads this view's environment,
// joins once the view exists. Joining it changes no `active`, so nothing is reported.
VornSegmentedControlView::VornSegmentedControlView(VornDocControlSpec spec, QWidget* parent)
    : VornSegmentedControl(props(spec, nullptr), parent), spec_(std::move(spec))
{
    setSpec(spec_);
}

void VornSegmentedControlView::setSpec(VornDocControlSpec spec)
{
    spec_ = std::move(spec);
    setProps(props(spec_, this));
    setEnabled(!spec_.disabled);
    setAccessibilityLabel(spec_.label.value_or(VornSegmentedControlStyle::defaultAccessibilityLabel));
    updateGeometry();
}

VornSegmentedControl::Props VornSegmentedControlView::props(const VornDocControlSpec& spec, const QWidget* view)
{
    std::function<void(const QString&)> onSelect;
    if (spec.action && view)
        onSelect = [view = QPointer<const QWidget>(view), action = *spec.action](const QString& id) {
            if (!view) return;
            const auto host = VornDocEnvironment::of(view).host.controlSelect;
            if (host) host(VornDocControlSelection{action, id});
        };
    return {spec.segments(), spec.selected, VornSegmentedControlSize::compact, spec.action, std::move(onSelect)};
}

} // namespace VornDocKit
