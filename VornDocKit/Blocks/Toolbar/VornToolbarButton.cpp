/*
 * Draws a round toolbar button and runs its action. VornToolbarButton owns the state and the input
 * handling; VornToolbarGlyphDisc, its child, only paints the props it is given. Each change goes
 * through VornToolbarButtonStyle::resolve(), which reduces enabled, toggled, role and ground to a
 * tint and a fill, and the disc turns those into colours when it paints. Presses are queued, so an
 * action runs after the input event has been handled.
 */
#include "VornDocKit/Blocks/Toolbar/VornToolbarButton.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace BarM = VornToolbarMetrics;
using Style = VornToolbarButtonStyle;
using Platform::ViewKit::Shape;

// Disabled beats toggled, and toggled beats role and ground. An enabled, toggled, destructive
// button is onAccent on accent; the same button disabled is dimmed, and its fill falls back to
// what the ground says.
VornToolbarButtonStyle VornToolbarButtonStyle::resolve(bool isEnabled, bool isToggled, Role role, Ground ground)
{
    const bool on = isEnabled && isToggled;
    Style style;
    style.tint = !isEnabled ? Tint::dimmed : on ? Tint::onAccent : role == Role::destructive ? Tint::destructive : Tint::primary;
    style.fill = on ? Fill::accent : ground == Ground::plain ? Fill::clear : Fill::raised;
    style.hoverable = style.interactive = isEnabled;
    // Holds the effective state, so a disabled button reports false even when the caller passed
    // true.
    style.isToggled = on;
    return style;
}

QString rawValue(Style::Ground ground) { return ground == Style::Ground::plain ? QStringLiteral("plain") : QStringLiteral("strip"); }

QString rawValue(Style::Role role)
{
    return role == Style::Role::destructive ? QStringLiteral("destructive") : QStringLiteral("normal");
}

QString caseName(Style::Tint tint)
{
    // Without a default label, compilers that check enum switches can point out a case that was
    // added but not named here.
    switch (tint) {
    case Style::Tint::primary: return QStringLiteral("primary");
    case Style::Tint::dimmed: return QStringLiteral("dimmed");
    case Style::Tint::onAccent: return QStringLiteral("onAccent");
    case Style::Tint::destructive: return QStringLiteral("destructive");
    }
    return {};
}

QString caseName(Style::Fill fill)
{
    switch (fill) {
    case Style::Fill::raised: return QStringLiteral("raised");
    case Style::Fill::accent: return QStringLiteral("accent");
    case Style::Fill::clear: return QStringLiteral("clear");
    }
    return {};
}

// Inverse of rawValue(), found by comparing against each listed ground, so the two cannot drift
// apart. The match is exact, and an unknown word gives nothing.
std::optional<Style::Ground> toolbarGround(const QString& raw)
{
    for (const Style::Ground ground : allToolbarGrounds)
        if (rawValue(ground) == raw) return ground;
    return std::nullopt;
}

std::optional<Style::Role> toolbarRole(const QString& raw)
{
    for (const Style::Role role : allToolbarRoles)
        if (rawValue(role) == raw) return role;
    return std::nullopt;
}

VornToolbarGlyphDisc::VornToolbarGlyphDisc(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    // The size comes before rebuildCustom(), which centres the host's widget by width() and
    // height().
    setFixedSize(int(BarM::hitSize), int(BarM::hitSize));
    repaintOnSchemeChange(this);
    rebuildCustom();
}

void VornToolbarGlyphDisc::setProps(Props props)
{
    // Compared before props_ is overwritten. Hover changes also arrive through setProps(), and
    // this test keeps them from recreating the host's widget.
    const bool customChanged = props.glyph.kind != props_.glyph.kind || bool(props.glyph.view) != bool(props_.glyph.view);
    props_ = std::move(props);
    if (customChanged) rebuildCustom();
    update();
}

void VornToolbarGlyphDisc::rebuildCustom()
{
    delete custom_;
    // Cleared before the early return, so no pointer to the deleted widget is left when the glyph
    // is no longer custom.
    custom_ = nullptr;
    if (props_.glyph.kind != VornToolbarGlyph::Kind::custom || !props_.glyph.view) return;
    // The host's mark as it comes, unsized, centred in the disc.
    custom_ = props_.glyph.view(this);
    if (!custom_) return;
    // A widget without a valid size hint keeps its current size. A mark 16 wide in a disc 28 wide
    // would start at (28 - 16) / 2 = 6.
    const QSize size = custom_->sizeHint().isValid() ? custom_->sizeHint() : custom_->size();
    custom_->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    // Mouse events pass through to the button, which does the hit test.
    custom_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor VornToolbarGlyphDisc::tintColor() const
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    switch (props_.style.tint) {
    case Style::Tint::primary: return inkColor(Ink::primary, environment);
    case Style::Tint::dimmed: {
        QColor dimmed = inkColor(Ink::secondary, environment);
        // Scales the ink's own alpha, so the result is fainter than normal secondary ink whatever
        // alpha the theme gives it.
        dimmed.setAlphaF(float(dimmed.alphaF() * BarM::disabledGlyphAlpha));
        return dimmed;
    }
    case Style::Tint::onAccent: return Qt::white;
    case Style::Tint::destructive: return VornDocColorWords::color(VornDocColorWord::red, environment.scheme());
    }
    return {};
}

QColor VornToolbarGlyphDisc::fillColor() const
{
    switch (props_.style.fill) {
    case Style::Fill::raised: return vornRaised.resolve(this).color();
    case Style::Fill::accent: return VornDocEnvironment::of(this).vornTheme.accent;
    case Style::Fill::clear: return Qt::transparent;
    }
    return Qt::transparent;
}

QSize VornToolbarGlyphDisc::sizeHint() const { return {int(BarM::hitSize), int(BarM::hitSize)}; }

// Paints from back to front: fill, glyph, then the hover tint over both.
void VornToolbarGlyphDisc::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(0, 0, BarM::hitSize, BarM::hitSize);
    Shape::circle().fill(painter, disc, fillColor());
    const qreal side = props_.glyphSize.value_or(BarM::glyphSize);
    const QRectF mark((disc.width() - side) / 2, (disc.height() - side) / 2, side, side);
    const QColor tint = tintColor();
    switch (props_.glyph.kind) {
    case VornToolbarGlyph::Kind::icon: drawGlyph(painter, mark, ResolvedGlyph::asset(props_.glyph.icon), tint); break;
    case VornToolbarGlyph::Kind::glyph:
        drawGlyph(painter, mark, VornDocIconResolver::resolved(props_.glyph.word), tint);
        break;
    // Nothing to draw, since the custom mark is a child widget and paints itself on top of the
    // disc.
    case VornToolbarGlyph::Kind::custom: break;
    }
    if (props_.hovering && props_.style.hoverable) {
        QColor ring = inkColor(Ink::secondary, VornDocEnvironment::of(this));
        ring.setAlphaF(float(ring.alphaF() * BarM::hoverAlpha));
        Shape::circle().fill(painter, disc, ring);
    }
}

VornToolbarButton::VornToolbarButton(Props props, QWidget* parent)
    : QWidget(parent), props_(std::move(props)), hand_(new VornPointingHand(this))
{
    Platform::ViewKit::AccessibleControl::install();
    setFixedSize(int(BarM::hitSize), int(BarM::hitSize));
    setMouseTracking(true);
    // The disc must exist before refresh(), which passes it the current props.
    disc_ = new VornToolbarGlyphDisc({props_.glyph, style(), false, std::nullopt, std::nullopt}, this);
    disc_->setAttribute(Qt::WA_TransparentForMouseEvents);
    refresh();
}

void VornToolbarButton::setProps(Props props)
{
    props_ = std::move(props);
    refresh();
}

VornToolbarButtonStyle VornToolbarButton::style() const
{
    return Style::resolve(props_.isEnabled, props_.isToggled, props_.role, props_.ground);
}

// Brings the widget's state and the disc in line with props_. It runs after construction and after
// each setProps().
void VornToolbarButton::refresh()
{
    setEnabled(props_.isEnabled);
    setFocusPolicy(props_.isEnabled ? Qt::TabFocus : Qt::NoFocus);
    setToolTip(props_.help.value_or(props_.label));
    // Without an identifier the object name is left alone, so a name given by the owner survives
    // later updates.
    if (props_.identifier) setObjectName(*props_.identifier);
    // Ends a hover in progress when the button becomes disabled; hovering_ has to be settled
    // before it is passed to the disc below.
    if (!props_.isEnabled) setHovering(false);
    disc_->setProps({props_.glyph, style(), hovering_, std::nullopt, std::nullopt});
}

void VornToolbarButton::setHovering(bool hovering)
{
    // A disabled button never hovers.
    hovering_ = hovering && props_.isEnabled;
    hand_->setWanted(VornPointingHand::wanted(hovering_, props_.isEnabled));
    // Changes only the hover flag on a copy of the disc's props, leaving its glyph and style as
    // refresh() set them.
    VornToolbarGlyphDisc::Props disc = disc_->props();
    disc.hovering = hovering_;
    disc_->setProps(std::move(disc));
}

void VornToolbarButton::enterEvent(QEnterEvent*) { setHovering(true); }
void VornToolbarButton::leaveEvent(QEvent*) { setHovering(false); }

void VornToolbarButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The hit shape is the circle.
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QPointF offset = event->position() - centre;
    // Compares squared distances, which needs no root. With a hit size of 28 the limit is 196: an
    // offset of (14, 0) gives 196 and counts, while (10, 10) gives 200 and misses.
    if (event->button() == Qt::LeftButton && QPointF::dotProduct(offset, offset) <= BarM::hitSize * BarM::hitSize / 4) press();
}

void VornToolbarButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) press();
    else QWidget::keyPressEvent(event);
}

QSize VornToolbarButton::sizeHint() const { return {int(BarM::hitSize), int(BarM::hitSize)}; }

void VornToolbarButton::press()
{
    // A button without an action stays quiet, and calling an empty function is avoided.
    if (!props_.isEnabled || !props_.action) return;
    // From the event loop: the action may replace the document this button sits in.
    QMetaObject::invokeMethod(this, [action = props_.action] { action(); }, Qt::QueuedConnection);
}

} // namespace VornDocKit
