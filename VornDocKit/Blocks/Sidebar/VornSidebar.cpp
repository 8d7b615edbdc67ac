/*
 * Draws the sidebar card and runs its fold. Props, the reader's collapsed_ flag and the child
 * count are resolved into a style, and apply puts that style on the widgets. A click on the toggle
 * flips collapsed_ and starts a timer whose ticks move the children's maximum height; while it
 * runs, apply leaves their height and visibility to tick. When the fold ends, tick stops the timer
 * and calls apply to settle the final state.
 */
#include "VornDocKit/Blocks/Sidebar/VornSidebar.h"

#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace SidebarM = VornSidebarMetrics;
using Platform::ViewKit::AnimationClock;

namespace {

constexpr qreal toggleGlyphSpacing = 5;

// Shared by sizeHint and paintEvent, so the label is measured in the font it is drawn in.
QFont toggleFont()
{
    return textStyleFont(TextStyle::caption, QFont::Medium);
}

class SidebarCard final : public QWidget {
public:
    explicit SidebarCard(QWidget* parent) : QWidget(parent) { repaintOnSchemeChange(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(this);
        // Scales the colour's own alpha, so a fill that is already translucent stays
        // proportionally so.
        fill.setAlphaF(float(fill.alphaF() * SidebarM::backgroundOpacity));
        Platform::ViewKit::Shape::rounded(SidebarM::cornerRadius).fill(painter, rect(), fill);
    }
};

} // namespace

VornSidebarToggle::VornSidebarToggle(QWidget* parent) : QAbstractButton(parent), hand_(new VornPointingHand(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
}

void VornSidebarToggle::setLook(QString glyph, QString label, QString hint)
{
    glyph_ = std::move(glyph);
    setText(label);
    setAccessibleName(label);
    setAccessibleDescription(hint);
    // The width in sizeHint depends on the label, so the layout has to ask again when the words
    // change.
    updateGeometry();
    update();
}

QSize VornSidebarToggle::sizeHint() const
{
    const QFontMetrics metrics(toggleFont());
    const qreal side = textStyleSize(TextStyle::caption);
    return {int(std::ceil(side + toggleGlyphSpacing + metrics.horizontalAdvance(text()))),
            int(std::ceil(std::max<qreal>(side, metrics.height())))};
}

bool VornSidebarToggle::event(QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        hovering_ = event->type() == QEvent::Enter;
        hand_->setWanted(hovering_);
    }
    return QAbstractButton::event(event);
}

void VornSidebarToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = inkColor(Ink::secondary, VornDocEnvironment::of(this));
    const qreal side = textStyleSize(TextStyle::caption);
    Platform::ViewKit::Symbols::draw(painter, QRectF(0, (height() - side) / 2, side, side), glyph_, ink);
    painter.setFont(toggleFont());
    painter.setPen(ink);
    painter.drawText(QRectF(side + toggleGlyphSpacing, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// collapsed_ is seeded from props_, not from the moved-from parameter, which needs props_ to stay
// declared before it.
VornSidebar::VornSidebar(Props props, const std::vector<std::function<QWidget*(QWidget*)>>& children, QWidget* parent)
    : VornDocCappedColumn(parent), props_(std::move(props)), collapsed_(props_.isInitiallyCollapsed)
{
    card_ = new SidebarCard(nullptr);
    card_->setObjectName(QStringLiteral("vorndoc.sidebar.card"));
    card_->setAccessibleName(VornSidebarStyle::accessibilityLabel());
    auto* column = new QVBoxLayout(card_);
    const int padding = int(SidebarM::padding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(int(SidebarM::spacing));
    toggle_ = new VornSidebarToggle(card_);
    toggle_->setObjectName(QStringLiteral("vorndoc.sidebar.toggle"));
    connect(toggle_, &QAbstractButton::clicked, this, &VornSidebar::toggle);
    column->addWidget(toggle_, 0, Qt::AlignLeft);
    // The children sit in a widget of their own so that they can be clipped and hidden as one
    // while the toggle stays in view.
    children_ = new QWidget(card_);
    childrenLayout_ = new QVBoxLayout(children_);
    childrenLayout_->setContentsMargins(0, 0, 0, 0);
    childrenLayout_->setSpacing(int(SidebarM::spacing));
    for (const auto& build : children) childrenLayout_->addWidget(build(children_));
    column->addWidget(children_);
    setContent(card_);
    tick_ = new QTimer(this);
    // About nine ticks fit into a 0.15 s fold. Progress is read from the clock, so a late tick
    // skips ahead without lengthening the fold.
    tick_->setInterval(16);
    connect(tick_, &QTimer::timeout, this, &VornSidebar::tick);
    // Must come after the timer is created, since apply asks whether it is running.
    apply();
}

void VornSidebar::setProps(Props props)
{
    if (props == props_) return;
    // A new seed is the reader's state again; a column that loses its toggle opens, so it can never stay
    // folded with no way back.
    if (props.isInitiallyCollapsed != props_.isInitiallyCollapsed) collapsed_ = props.isInitiallyCollapsed;
    // Runs after the seed so that opening wins: props that bring a collapsed seed and drop the
    // toggle at once leave the column open.
    if (!props.collapsible && props_.collapsible) collapsed_ = false;
    props_ = std::move(props);
    // Ends a running fold first; with the timer active, apply would not touch the children's
    // height or visibility.
    tick_->stop();
    apply();
}

int VornSidebar::childCount() const
{
    return childrenLayout_->count();
}

VornSidebarStyle VornSidebar::style() const
{
    return VornSidebarStyle::resolve(props_.position, props_.collapsible, props_.maxWidth, collapsed_, childCount(),
                                     props_.gate);
}

void VornSidebar::childrenChanged()
{
    apply();
}

void VornSidebar::toggle()
{
    if (!props_.collapsible) return;
    // Read before anything changes, so a click during a fold turns back from the current height.
    // Clicked at 80 of 200 pixels while closing, the column opens from 80. Hidden children count
    // as 0.
    foldFrom_ = children_->isVisible() ? children_->height() : 0;
    collapsed_ = !collapsed_;
    const VornSidebarStyle resolved = style();
    toggle_->setLook(resolved.toggleGlyph, resolved.toggleLabel, resolved.toggleHint);
    foldStart_ = AnimationClock::current().now();
    // Shown in both directions, since a closing column must stay visible while it shrinks. A
    // column without children stays hidden.
    children_->setVisible(childCount() > 0);
    tick_->start();
    // The first step is taken at once, so a column just made visible is capped without waiting for
    // the timer.
    tick();
}

void VornSidebar::tick()
{
    const double progress =
        std::clamp((AnimationClock::current().now() - foldStart_) / SidebarM::collapseAnimationDuration, 0.0, 1.0);
    const double eased = Platform::ViewKit::easeInOut(progress);
    const int full = children_->layout()->totalHeightForWidth(std::max(1, children_->width()));
    const int target = collapsed_ ? 0 : std::max(full, 0);
    // Closing from 200 pixels, an eased value of 0.5 gives a height of 100.
    const int height = int(std::lround(foldFrom_ + (target - foldFrom_) * eased));
    children_->setMaximumHeight(height);
    if (progress >= 1) {
        // Stopped before apply, which then lifts the height cap and hides the children if the
        // column is collapsed.
        tick_->stop();
        apply();
    }
}

void VornSidebar::apply()
{
    const VornSidebarStyle resolved = style();
    toggle_->setVisible(resolved.isCollapsible);
    toggle_->setLook(resolved.toggleGlyph, resolved.toggleLabel, resolved.toggleHint);
    if (!tick_->isActive()) {
        children_->setMaximumHeight(QWIDGETSIZE_MAX);
        children_->setVisible(resolved.showsChildren && childCount() > 0);
    }
    setCap(resolved.maxWidth, false);
}

} // namespace VornDocKit
