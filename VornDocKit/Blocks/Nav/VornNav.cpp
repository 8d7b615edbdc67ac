/*
 * Builds a navigation bar from its props and throws the old widgets away whenever the props
 * change. Each link becomes a NavPill that measures and paints itself, and a pill with an action
 * also takes focus, clicks and keys. Pills report enter and leave to VornNav, which keeps the
 * single hovered index and tells each pill whether it wants the pointing hand. A tap is queued
 * rather than run on the spot, since the action may lead to this bar being rebuilt or removed.
 */
#include "VornDocKit/Blocks/Nav/VornNav.h"

#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"
#include "VornDocKit/Words.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace NavM = VornNavMetrics;

namespace {

QFont navLabelFont() { return textStyleFont(TextStyle::subheadline, QFont::Medium); }

// One pill: a capsule in the document card's colour holding an optional glyph and the label.
class NavPill final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    NavPill(VornNav* nav, int index, const VornNavLink& link, QWidget* parent)
        : QWidget(parent), nav_(nav), index_(index), link_(link)
    {
        Platform::ViewKit::AccessibleControl::install();
        setObjectName(QStringLiteral("nav.pill.%1").arg(index));
        setAccessibleDescription(link.hint);
        // Only a pill with an action gets a hand and keyboard focus, so hand_ stays null on the
        // others and the hand methods below must allow for that.
        if (link.action) {
            hand_ = new VornPointingHand(this);
            setFocusPolicy(Qt::StrongFocus);
            setMouseTracking(true);
        }
        repaintOnSchemeChange(this);
        if (link.icon && !link.icon->isEmpty()) glyph_ = VornDocIconResolver::resolved(*link.icon);
    }

    bool isButton() const { return bool(link_.action); }
    void setHandWanted(bool wanted)
    {
        if (hand_) hand_->setWanted(wanted);
    }
    bool handPushed() const { return hand_ && hand_->pushed(); }

    // Adds padding on both sides and, with a glyph, its size and gap. A label 40 wide with a glyph
    // gives 40 + 24 + 13 + 5 = 82, and a text height of 16 gives 16 + 12 = 28. The label is cut at
    // 1024 characters here and in paintEvent, so the two must change together. Rounding up keeps a
    // fractional width from clipping the text.
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(navLabelFont());
        qreal width = metrics.horizontalAdvance(link_.label.left(1024)) + 2 * NavM::pillPaddingHorizontal;
        if (glyph_) width += NavM::markSize + NavM::markSpacing;
        const qreal height = std::max<qreal>(metrics.height(), glyph_ ? NavM::markSize : 0) + 2 * NavM::pillPaddingVertical;
        return {int(std::ceil(width)), int(std::ceil(height))};
    }

    QAccessible::Role accessibleRole() const override { return isButton() ? QAccessible::Button : QAccessible::StaticText; }
    QString accessibleLabel() const override { return link_.label; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(this));
        // A radius of half the height makes the ends full semicircles at whatever height the
        // layout gives.
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const QColor ink = inkColor(Ink::primary, VornDocEnvironment::of(this));
        qreal x = NavM::pillPaddingHorizontal;
        if (glyph_) {
            drawGlyph(painter, QRectF(x, (height() - NavM::markSize) / 2, NavM::markSize, NavM::markSize), *glyph_, ink);
            x += NavM::markSize + NavM::markSpacing;
        }
        painter.setPen(ink);
        painter.setFont(navLabelFont());
        painter.drawText(QRectF(x, 0, width() - x - NavM::pillPaddingHorizontal, height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, link_.label.left(1024));
    }
    void enterEvent(QEnterEvent*) override
    {
        if (isButton()) nav_->pillHovered(index_, true);
    }
    void leaveEvent(QEvent*) override
    {
        if (isButton()) nav_->pillHovered(index_, false);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Acts on release, and only inside the pill, so dragging off before letting go cancels the
        // tap.
        if (isButton() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) activate();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Keys the pill does not use go on to QWidget, which leaves them to the parent.
        if (isButton() && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) activate();
        else QWidget::keyPressEvent(event);
    }

private:
    // The queued call holds its own copy of the action and has this pill as its context object, so
    // Qt drops the call if the pill is destroyed before it runs.
    void activate()
    {
        // From the event loop, after this pill's own event handling: the host may replace the document
        // (this pill with it) when it hears the route.
        QMetaObject::invokeMethod(this, [action = link_.action] { action(); }, Qt::QueuedConnection);
    }

    VornNav* nav_;
    int index_;
    VornNavLink link_;
    std::optional<ResolvedGlyph> glyph_;
    VornPointingHand* hand_ = nullptr;
};

} // namespace

bool VornNavStyle::showsLogoFor(const std::optional<QString>& logo) { return logo && !trimBlanks(*logo).isEmpty(); }

VornNav::VornNav(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, int(NavM::rowPaddingVertical), 0, int(NavM::rowPaddingVertical));
    layout->setSpacing(int(NavM::spacing));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    rebuild();
}

// Always rebuilds, because the links hold std::function values, which cannot be compared with each
// other. A caller that wants to keep the hover and pan position has to compare its own inputs
// first.
void VornNav::setProps(Props props)
{
    props_ = std::move(props);
    rebuild();
}

VornNavStyle VornNav::style() const
{
    return VornNavStyle::resolve(VornNavStyle::showsLogoFor(props_.logo), int(props_.links.size()));
}

// Gives null for an index out of range. A returned pill is scheduled for deletion at the next
// rebuild, so do not hold on to it.
QWidget* VornNav::pill(int index) const
{
    return index >= 0 && size_t(index) < pillViews_.size() ? pillViews_[size_t(index)] : nullptr;
}

void VornNav::pillHovered(int index, bool inside)
{
    // A leave clears the hover only if it comes from the pill still recorded. Moving from pill 0
    // to pill 1, the enter of 1 may arrive first; the late leave of 0 then no longer matches and 1
    // stays hovered.
    if (inside) hoveredLink_ = index;
    else if (hoveredLink_ == index) hoveredLink_.reset();
    // Every pill is told, so at most one wants the hand, and an empty hoveredLink_ matches no
    // position.
    for (size_t position = 0; position < pillViews_.size(); ++position)
        static_cast<NavPill*>(pillViews_[position])->setHandWanted(hoveredLink_ == int(position));
}

void VornNav::rebuild()
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // Old pills go later: one of them may be the widget whose tap led here.
    for (QWidget* view : {static_cast<QWidget*>(wordmark_), static_cast<QWidget*>(strip_)})
        if (view) {
            // Hidden at once, so the old row does not show beside the new one until the event loop
            // deletes it.
            view->hide();
            view->deleteLater();
        }
    wordmark_ = nullptr;
    strip_ = nullptr;
    // The pill row needs no deletion of its own: the scroll area owns it and takes it and the
    // pills along.
    pills_ = nullptr;
    pillViews_.clear();
    // The index refers to the old list and could point at a different link in the new one.
    hoveredLink_.reset();
    const VornNavStyle resolved = style();
    if (resolved.showsLogo) {
        wordmark_ = new QLabel(*props_.logo, this);
        wordmark_->setObjectName(QStringLiteral("nav.wordmark"));
        wordmark_->setTextFormat(Qt::PlainText);
        wordmark_->setFont(textStyleFont(TextStyle::title3, QFont::DemiBold));
        setInk(wordmark_, Ink::primary);
        layout->addWidget(wordmark_);
    }
    if (resolved.scrolls()) {
        strip_ = new QScrollArea(this);
        strip_->setObjectName(QStringLiteral("nav.strip"));
        strip_->setFrameShape(QFrame::NoFrame);
        strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip_->viewport()->setAutoFillBackground(false);
        pills_ = new QWidget;
        pills_->setAutoFillBackground(false);
        auto* row = new QHBoxLayout(pills_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(NavM::linkSpacing));
        // Pills are stored in link order, which lets a pill's index serve both for pill() and for
        // the hover check.
        for (size_t index = 0; index < props_.links.size(); ++index) {
            auto* pill = new NavPill(this, int(index), props_.links[index], pills_);
            row->addWidget(pill, 0, Qt::AlignVCenter);
            pillViews_.push_back(pill);
        }
        // Takes up the spare width, so the pills stay at the left in a wide column.
        row->addStretch(1);
        pills_->adjustSize();
        strip_->setWidget(pills_);
        // The row grows with the viewport, but the minimum width set below stops it shrinking
        // under its natural width. A row of 420 in a column of 300 therefore leaves 120 to pan,
        // while in a column of 600 it simply fills the width.
        strip_->setWidgetResizable(true);
        strip_->setMinimumWidth(0);
        // With both scroll bars off, the height of the row is all the strip needs.
        strip_->setFixedHeight(pills_->sizeHint().height());
        pills_->setMinimumWidth(pills_->sizeHint().width());
        layout->addWidget(strip_);
    }
    // Runs after the new children exist, and then the parent layout is told that the size hint may
    // have changed.
    applyScheme(this);
    updateGeometry();
}

} // namespace VornDocKit
