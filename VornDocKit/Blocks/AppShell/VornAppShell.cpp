/*
 * Lays out an app's sidebar, main column and panel in one of three arrangements, chosen once in
 * the constructor, and moves the panel's drawer in and out. The drawer holds a target (presented_
 * and openWidth_) plus the start time of a running animation, and its setters end in applyWidth,
 * which works the drawn width out from the clock and emits widthChanged. A railed drawer stands
 * outside the band's layout, so the shell places it by hand on that signal and on resize. The
 * split view shows or hides an inspector instead. Changes of panel state go through
 * setPanelPresented, which keeps panelPresented_, style_ and the widgets in step.
 */
#include "VornDocKit/Blocks/AppShell/VornAppShell.h"

#include "Platform/ViewKit/AnimationClock.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace ShellM = VornAppShellMetrics;
using Platform::ViewKit::AnimationClock;

namespace {

// Over a drawer that is closing: its content is still drawn while the width eases to 0 but takes no
// pointer input.
class DrawerShield final : public QWidget {
public:
    explicit DrawerShield(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("vorndoc.appShell.drawer.shield")); }

protected:
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            // Accepting and returning true ends the event here; an ignored mouse or wheel event
            // would travel on to the parent widget.
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }
};

// The split view's sidebar column: ideally 240 wide, never under 180.
class SplitSidebarColumn final : public QWidget {
public:
    explicit SplitSidebarColumn(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("vorndoc.appShell.sidebarColumn"));
        setMinimumWidth(int(ShellM::splitSidebarMinWidth));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }
    QSize sizeHint() const override
    {
        return {int(ShellM::splitSidebarIdealWidth), QWidget::sizeHint().height()};
    }
};

QWidget* thinRule(QWidget* parent)
{
    auto* rule = new QFrame(parent);
    rule->setObjectName(QStringLiteral("vorndoc.appShell.divider"));
    rule->setFrameShape(QFrame::VLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setFixedWidth(1);
    return rule;
}

} // namespace

// MARK: the drawer

VornAppShellDrawer::VornAppShellDrawer(QWidget* content, bool shadowed, QWidget* parent)
    : QWidget(parent), content_(content), shadowed_(shadowed), tick_(new QTimer(this))
{
    setObjectName(QStringLiteral("vorndoc.appShell.drawer"));
    setAccessibleName(QString());
    if (content_) {
        // setParent hides a widget, so the content has to be shown again after it.
        content_->setParent(this);
        content_->show();
    }
    // Has to exist before applyWidth runs below, which uses it without a null check.
    shield_ = new DrawerShield(this);
    shield_->hide();
    // This sets only how often the width is refreshed. The width itself comes from the clock, so a
    // late tick skips steps without making the animation longer.
    tick_->setInterval(16);
    connect(tick_, &QTimer::timeout, this, &VornAppShellDrawer::advance);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    applyWidth();
}

// At rest (start_ below 0) this is the target: the open width or 0. In motion it runs from from_
// to the target. Closing from 360, 0.1 s into 0.2 s gives progress 0.5; an eased value of 0.5 then
// gives 360 + (0 - 360) * 0.5 = 180. The clamp holds the target when a tick comes late.
double VornAppShellDrawer::currentWidth() const
{
    const double target = presented_ ? openWidth_ : 0;
    if (start_ < 0) return target;
    const double progress = std::clamp((AnimationClock::current().now() - start_) / ShellM::drawerAnimationDuration, 0.0, 1.0);
    return from_ + (target - from_) * Platform::ViewKit::easeInOut(progress);
}

bool VornAppShellDrawer::isAnimating() const { return start_ >= 0; }

// Falls to 0 as soon as closing begins, not when the width gets there, because presented_ has
// already flipped.
double VornAppShellDrawer::shadowOpacity() const { return shadowed_ && presented_ ? ShellM::drawerShadowOpacity : 0; }

void VornAppShellDrawer::setPresented(bool presented, bool animated)
{
    if (presented == presented_) return;
    // Read before presented_ flips, because currentWidth takes its target from that flag. A drawer
    // reversed at 180 on its way shut starts opening from 180 and takes the full duration again.
    const double from = currentWidth();
    presented_ = presented;
    if (animated && isVisibleTo(window())) {
        from_ = from;
        start_ = AnimationClock::current().now();
        tick_->start();
    } else {
        start_ = -1;
    }
    applyWidth();
}

// A closed drawer stays 0 wide and only its content is laid out anew; one that is opening heads
// for the new width with the same from_ and start time.
void VornAppShellDrawer::setOpenWidth(double width)
{
    if (width == openWidth_) return;
    openWidth_ = width;
    applyWidth();
}

void VornAppShellDrawer::setShadowed(bool shadowed)
{
    if (shadowed == shadowed_) return;
    shadowed_ = shadowed;
    applyWidth();
}

void VornAppShellDrawer::advance()
{
    // Clearing start_ before applyWidth makes the last step land exactly on the target.
    if (start_ >= 0 && AnimationClock::current().now() - start_ >= ShellM::drawerAnimationDuration) {
        start_ = -1;
        tick_->stop();
    }
    applyWidth();
}

// Turns the state into what is drawn: width, content, shield, input and shadow. It emits
// widthChanged even when the width is the same as before.
void VornAppShellDrawer::applyWidth()
{
    const double width = currentWidth();
    setFixedWidth(int(std::lround(width)));
    // The content is laid out at the open width whatever is shown of it: it is revealed, not squeezed.
    if (content_) {
        content_->setGeometry(0, 0, int(std::lround(openWidth_)), height());
    }
    shield_->setGeometry(rect());
    shield_->setVisible(!presented_ && width > 0);
    shield_->raise();
    if (!presented_ && content_ && content_->isAncestorOf(QApplication::focusWidget())) content_->clearFocus();
    // Qt then passes over the drawer and its children when it looks for the widget under the
    // pointer.
    setAttribute(Qt::WA_TransparentForMouseEvents, !presented_);
    const double opacity = shadowOpacity();
    if (opacity > 0) {
        // One effect is reused while the drawer stays presented. An opacity of 0.25 becomes alpha
        // 64 (63.75 rounded).
        auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
        if (!shadow) {
            shadow = new QGraphicsDropShadowEffect(this);
            setGraphicsEffect(shadow);
        }
        shadow->setBlurRadius(ShellM::drawerShadowRadius);
        shadow->setOffset(0, ShellM::drawerShadowOffsetY);
        shadow->setColor(QColor(0, 0, 0, int(std::lround(opacity * 255))));
    } else if (graphicsEffect()) {
        // The widget owns its effect, so setting null deletes it and the next opening creates a
        // new one.
        setGraphicsEffect(nullptr);
    }
    emit widthChanged(width);
}

QSize VornAppShellDrawer::sizeHint() const
{
    return {int(std::lround(currentWidth())), content_ ? content_->sizeHint().height() : 0};
}

QSize VornAppShellDrawer::minimumSizeHint() const { return {int(std::lround(currentWidth())), 0}; }

void VornAppShellDrawer::resizeEvent(QResizeEvent* event)
{
    // Repeats only the geometry that follows the size. applyWidth would also emit widthChanged,
    // whose handler in the railed band sets this drawer's geometry again.
    QWidget::resizeEvent(event);
    if (content_) content_->setGeometry(0, 0, int(std::lround(openWidth_)), height());
    shield_->setGeometry(rect());
}

// MARK: the shell

VornAppShell::VornAppShell(Props props, QWidget* parent)
    : QWidget(parent),
      style_(props.style),
      panelPresented_(props.panelPresented),
      drawerWidth_(props.drawerWidth),
      titleBarInset_(props.titleBarInset),
      sidebar_(props.sidebar),
      main_(props.main),
      panel_(props.panel)
{
    setObjectName(QStringLiteral("vorndoc.appShell.shell"));
    publishLayout();
    switch (style_.arrangement.kind) {
    case VornAppShellStyle::Arrangement::Case::macBand: buildBand(); break;
    case VornAppShellStyle::Arrangement::Case::splitView: buildSplit(); break;
    case VornAppShellStyle::Arrangement::Case::compactStack: buildCompact(props.compactChildren); break;
    }
}

// The pieces and the widgets built here are Qt children below the shell, so QWidget's destructor
// deletes them.
VornAppShell::~VornAppShell() = default;

void VornAppShell::buildBand()
{
    repaintOnSchemeChange(this);
    // The band fills what its host offers; a document flowing in a column offers no height, so it keeps
    // the split view's minimum there rather than drawing nothing.
    setMinimumHeight(int(ShellM::splitMinHeight));
    band_ = new QWidget(this);
    band_->setObjectName(QStringLiteral("vorndoc.appShell.band"));
    auto* row = new QHBoxLayout(band_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (sidebar_) row->addWidget(sidebar_);
    // An empty widget takes the stretch when there is no main column, and gives placeOverlay a
    // rectangle to align to.
    if (!main_) main_ = new QWidget;
    row->addWidget(main_, 1);
    if (panel_) {
        const bool railed = style_.arrangement.railed;
        drawer_ = new VornAppShellDrawer(panel_, railed, band_);
        drawer_->setOpenWidth(drawerWidth_);
        // presented_ starts out true, so true changes nothing here and false closes the drawer
        // without motion. The railed signal is connected only afterwards; placeBand at the end
        // does the first placement.
        drawer_->setPresented(panelPresented_, false);
        if (railed) {
            // Over the main column's trailing edge, taking no width from it.
            connect(drawer_, &VornAppShellDrawer::widthChanged, this, &VornAppShell::placeOverlay);
            drawer_->raise();
        } else {
            row->addWidget(drawer_);
        }
    }
    placeBand();
}

void VornAppShell::buildSplit()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("vorndoc.appShell.split"));
    splitter_->setMinimumHeight(int(ShellM::splitMinHeight));
    splitter_->setHandleWidth(1);
    sidebarColumn_ = new SplitSidebarColumn(splitter_);
    if (sidebar_) sidebarColumn_->layout()->addWidget(sidebar_);
    auto* detail = new QWidget(splitter_);
    detail->setObjectName(QStringLiteral("vorndoc.appShell.detail"));
    auto* row = new QHBoxLayout(detail);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (!main_) main_ = new QWidget;
    row->addWidget(main_, 1);
    if (panel_) {
        inspectorRule_ = thinRule(detail);
        row->addWidget(inspectorRule_);
        inspector_ = new QWidget(detail);
        inspector_->setObjectName(QStringLiteral("vorndoc.appShell.inspector"));
        inspector_->setFixedWidth(int(ShellM::inspectorWidth));
        auto* holder = new QVBoxLayout(inspector_);
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(panel_);
        row->addWidget(inspector_);
    }
    // Both panes already have the splitter as parent. Adding them in this order settles the
    // indexes used below: 0 is the sidebar, 1 the detail.
    splitter_->addWidget(sidebarColumn_);
    splitter_->addWidget(detail);
    splitter_->setCollapsible(0, true);
    splitter_->setCollapsible(1, false);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    column->addWidget(splitter_);
    placeInspector();
}

void VornAppShell::buildCompact(const std::vector<VornOverlayChild>& children)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    compact_ = new VornOverlayColumn(ShellM::columnSpacing, this);
    compact_->setObjectName(QStringLiteral("vorndoc.appShell.compact"));
    compact_->setChildren(children);
    column->addWidget(compact_, 0, Qt::AlignTop);
    // The compact children hold every block, the main column's among them: the pieces are not drawn.
    for (QWidget* piece : {sidebar_.data(), main_.data(), panel_.data()})
        if (piece) {
            // An explicit hide outlasts the change of parent, so showing the shell does not bring
            // the piece up with it. As a child it is still deleted with the shell.
            piece->hide();
            piece->setParent(this);
        }
}

void VornAppShell::publishLayout()
{
    // The surroundings' value as it is now, with the layout: the shell's own last one kept every other
    // key as it first published it, a new scheme's among them.
    VornDocEnvironment environment = VornDocEnvironment::of(parentWidget() ? parentWidget() : this);
    environment.shellLayout = style_.resolvedLayout;
    VornDocEnvironment::set(this, environment);
}

void VornAppShell::restyle(const VornAppShellStyle& style)
{
    const bool presented = style.panelPresented;
    style_ = style;
    // Puts the current panel state back into style_, so that setPanelPresented makes the change
    // itself and animates the drawer.
    style_.panelPresented = panelPresented_;
    publishLayout();
    setPanelPresented(presented);
    // setPanelPresented returns early when the state is unchanged, yet hasPanel or
    // isSidebarMainPanel may differ in the new style.
    placeInspector();
}

void VornAppShell::setPanelPresented(bool presented)
{
    if (presented == panelPresented_) return;
    panelPresented_ = presented;
    style_.panelPresented = presented;
    if (drawer_) drawer_->setPresented(presented, true);
    placeInspector();
}

void VornAppShell::setDrawerWidth(double width)
{
    drawerWidth_ = width;
    if (drawer_) drawer_->setOpenWidth(width);
}

void VornAppShell::setTitleBarInset(double inset)
{
    if (inset == titleBarInset_) return;
    titleBarInset_ = inset;
    placeBand();
}

void VornAppShell::setCompactChildren(const std::vector<VornOverlayChild>& children)
{
    if (compact_) compact_->setChildren(children);
}

void VornAppShell::placeInspector()
{
    if (!inspector_) return;
    // The split view shows the panel only as the inspector, and only while the host has it open.
    const bool shows = style_.isSidebarMainPanel && style_.hasPanel && panelPresented_;
    inspector_->setVisible(shows);
    inspectorRule_->setVisible(shows);
}

void VornAppShell::placeBand()
{
    if (!band_) return;
    // The band draws under the hidden title bar; whoever builds the sidebar keeps its content clear of it.
    const int inset = int(std::lround(titleBarInset_));
    // Moves the top up by the inset and adds the same to the height, so the bottom edge stays put:
    // a height of 600 and an inset of 28 give y -28 and height 628.
    band_->setGeometry(0, -inset, width(), height() + inset);
    placeOverlay();
}

void VornAppShell::placeOverlay()
{
    if (!drawer_ || !style_.arrangement.railed || !main_) return;
    const QRect column = main_->geometry();
    const int width = drawer_->width();
    // QRect::right() is left + width - 1, hence the + 1. With the main column at x 240 and 760
    // wide, right() is 999, and a 360 wide drawer lands at x 640, flush with the column's edge.
    drawer_->setGeometry(column.right() + 1 - width, column.top(), width, column.height());
    drawer_->raise();
}

void VornAppShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeBand();
    // Carries out any pending layout of the row now, so the second placeOverlay reads the main
    // column's new geometry; the call inside placeBand may still have seen the old one.
    if (band_) band_->layout()->activate();
    placeOverlay();
}

void VornAppShell::paintEvent(QPaintEvent*)
{
    if (!band_) return;
    QPainter painter(this);
    painter.fillRect(rect(), VornTheme::MacChrome::background.resolve(this));
}

} // namespace VornDocKit
