#include "VornDocKit/Blocks/SegmentedControl/VornSegmentedControlView.h"

#include "VornDocKit/VornDocEnvironment.h"

#include <QHBoxLayout>
#include <QPointer>

namespace VornDocKit {

VornSegmentedControlView::VornSegmentedControlView(VornDocControlSpec spec, QWidget* parent)
    : QWidget(parent), spec_(std::move(spec))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    control_ = new VornSegmentedControl(props(), this);
    layout->addWidget(control_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSpec(spec_);
}

void VornSegmentedControlView::setSpec(VornDocControlSpec spec)
{
    spec_ = std::move(spec);
    control_->setProps(props());
    setEnabled(!spec_.disabled);
    control_->setAccessibilityLabel(spec_.label.value_or(VornSegmentedControlStyle::defaultAccessibilityLabel));
    updateGeometry();
}

VornSegmentedControl::Props VornSegmentedControlView::props() const
{
    std::function<void(const QString&)> onSelect;
    if (spec_.action)
        onSelect = [view = QPointer<const QWidget>(this), action = *spec_.action](const QString& id) {
            if (!view) return;
            const auto host = VornDocEnvironment::of(view).host.controlSelect;
            if (host) host(VornDocControlSelection{action, id});
        };
    return {spec_.segments(), spec_.selected, VornSegmentedControlSize::compact, spec_.action, std::move(onSelect)};
}

} // namespace VornDocKit
