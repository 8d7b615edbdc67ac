/*
 * Runs the launcher pill and the panel it opens. A click calls present, which has the overlay
 * build a scroll area around a column of the current children; refresh then applies the resolved
 * style to the pill and, once it exists, to the panel.
 */
#include "VornDocKit/Blocks/Drawer/VornDrawer.h"

#include "VornDocKit/Blocks/Panel/VornPanelStyle.h"

#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace VornDocKit {

namespace DrawerM = VornDrawerMetrics;

VornDrawer::VornDrawer(Props props, std::vector<VornOverlayChild> children, QWidget* parent)
    : VornDocLauncherPill(parent), props_(std::move(props)), children_(std::move(children)),
      overlay_(new VornDocOverlaySheet(this))
{
    connect(this, &QAbstractButton::clicked, this, &VornDrawer::present);
    refresh();
}

void VornDrawer::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornDrawer::setChildren(std::vector<VornOverlayChild> children)
{
    children_ = std::move(children);
    // There is no column before the first presentation; the stored children are used when one is
    // built. No refresh is needed, as the child count affects only isEmpty, which refresh does not
    // read.
    if (column_) column_->setChildren(children_);
}

VornDrawerStyle VornDrawer::style() const
{
    return VornDrawerStyle::resolve(props_.name, props_.position, props_.width, props_.trigger, int(children_.size()));
}

int VornDrawer::panelMinimumWidth(double width, int available)
{
    // Negative room counts as 0, so the minimum never exceeds the space given.
    return std::min(widgetLength(width), std::max(0, available));
}

void VornDrawer::refresh()
{
    const VornDrawerStyle resolved = style();
    setLook(resolved.glyph, resolved.label, resolved.launcherLabel);
    if (panel_) {
        const QScreen* room = screen();
        // Without a screen, Qt's largest widget size stands in, which leaves the width in effect
        // uncapped.
        panel_->setMinimumWidth(panelMinimumWidth(resolved.width, room ? room->availableGeometry().width() : QWIDGETSIZE_MAX));
    }
}

void VornDrawer::present()
{
    overlay_->present([this](QWidget* parent) {
        panel_ = new QScrollArea(parent);
        panel_->setObjectName(QStringLiteral("vorndoc.drawer.panel"));
        panel_->setFrameShape(QFrame::NoFrame);
        panel_->setWidgetResizable(true);
        // The content is resized to the viewport's width, so scrolling is vertical only.
        panel_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        panel_->viewport()->setAutoFillBackground(false);
        panel_->setMinimumHeight(int(DrawerM::macMinHeight));
        auto* content = new QWidget;
        content->setAutoFillBackground(false);
        auto* layout = new QVBoxLayout(content);
        const int padding = int(DrawerM::padding);
        layout->setContentsMargins(padding, padding, padding, padding);
        column_ = new VornOverlayColumn(DrawerM::spacing, content);
        layout->addWidget(column_);
        // Takes up spare height, keeping a short column at the top.
        layout->addStretch(1);
        // The scroll area takes ownership of content, which was created without a parent.
        panel_->setWidget(content);
        column_->setChildren(children_);
        return panel_;
    });
    // The minimum width can be set only once panel_ exists, so this follows the build.
    refresh();
}

} // namespace VornDocKit
