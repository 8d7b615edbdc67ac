/*
 * Lays widgets out in one column on a tinted card and derives the card's sizing from its props and
 * from what the column holds. Nothing resolved is stored: style() works it out again at each call,
 * and apply() turns it into size constraints. A change to the props or the host surface therefore
 * has to end in apply().
 */
#include "VornDocKit/Blocks/Panel/VornPanel.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace PanelM = VornPanelMetrics;
using Platform::ViewKit::Shape;

VornPanel::VornPanel(Props props, const std::vector<std::function<QWidget*(QWidget*)>>& children, QWidget* parent)
    : QWidget(parent), props_(std::move(props))
{
    Platform::ViewKit::AccessibleControl::install();
    layout_ = new QVBoxLayout(this);
    const int padding = int(PanelM::padding);
    layout_->setContentsMargins(padding, padding, padding, padding);
    layout_->setSpacing(int(PanelM::spacing));
    for (const auto& build : children) layout_->addWidget(build(this));
    repaintOnSchemeChange(this);
    // Needs layout_ and the children in place, since style() counts them.
    apply();
}

VornPanel::VornPanel(Props props, const std::vector<std::function<QWidget*(QWidget*)>>& children, const HostViewFactory& hostBody,
                     QWidget* parent)
    : VornPanel(std::move(props), children, parent)
{
    if (hostBody) setHostBody(hostBody.make(this));
}

void VornPanel::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    apply();
}

void VornPanel::setHostBody(QWidget* body)
{
    // Without this return the same widget would be deleted and then added again.
    if (body == hostBody_) return;
    // Deleting the widget also takes it out of the layout, which keeps childCount() right.
    delete hostBody_;
    hostBody_ = body;
    if (hostBody_) {
        hostBody_->setParent(this);
        hostBody_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout_->addWidget(hostBody_, 1);
        hostBody_->show();
    }
    apply();
}

int VornPanel::childCount() const
{
    // The host surface sits in the same layout but is no authored child: two blocks and a surface
    // give 3 - 1 = 2.
    return layout_->count() - (hostBody_ ? 1 : 0);
}

VornPanelStyle VornPanel::style() const
{
    return VornPanelStyle::resolve(props_.position, props_.resizable, props_.height, hostBody_ != nullptr, childCount(),
                                   props_.gate);
}

void VornPanel::apply()
{
    const VornPanelStyle resolved = style();
    // A fixed height wins over filling the column.
    if (resolved.height) {
        setFixedHeight(widgetLength(*resolved.height));
    } else {
        // setFixedHeight pins both bounds, so both are released; otherwise a card once fixed at
        // 140 would stay there after its height goes away.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Preferred, resolved.fillsColumn ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    }
    updateGeometry();
}

QColor VornPanel::fill() const
{
    QColor color = VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(this);
    // Scales the role's own alpha instead of replacing it: 1.0 gives 0.6, 0.5 gives 0.3.
    color.setAlphaF(float(color.alphaF() * PanelM::backgroundOpacity));
    return color;
}

void VornPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shape::rounded(PanelM::cornerRadius).fill(painter, rect(), fill());
}

} // namespace VornDocKit
