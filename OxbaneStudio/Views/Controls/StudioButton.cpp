/*
 * Paints, measures and animates three kinds of push control that share one flag for the pointer
 * being over them. For each, a pure style function turns the palette and the current state into a
 * set of colours, and paintEvent draws ground, label and outline from that result. Setters store
 * the new state, then ask for a repaint, and for a new layout where the size depends on it. The
 * chip also reports its state to accessibility clients. The transport button runs a repaint timer
 * only while it is visible and has a fill.
 */
#include "OxbaneStudio/Views/Controls/StudioButton.h"

#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Symbols.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/Shapes.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QTimerEvent>
#include <cmath>

namespace OxbaneStudio {

using Platform::ViewKit::AnimationClock;
using Platform::ViewKit::Shape;

namespace {
// Scales the alpha the colour already has instead of replacing it, so a translucent colour stays
// translucent in proportion: alpha 0.8 at 0.75 becomes 0.6.
QColor at(QColor c, double opacity) {
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

// Used both when measuring and when drawing, so a label always fits the size computed for it.
constexpr double buttonSymbolGap = 5;

// Draws an optional symbol and a text centred in `box`.
void drawLabel(QPainter& painter, const QRectF& box, const QString& symbol, const QString& text, const QFont& font,
               const QColor& colour) {
    painter.setFont(font);
    const QFontMetricsF fm(font);
    // labelSize repeats this 0.85 factor; the two must change together, or the drawn label no
    // longer fits the hinted size.
    const double symbolSize = symbol.isEmpty() ? 0 : fm.height() * 0.85;
    const double textWidth = fm.horizontalAdvance(text);
    // The gap counts only when symbol and text are both present. A 12-wide symbol with a 40-wide
    // text gives 12 + 5 + 40 = 57, so drawing starts 28.5 left of the centre.
    const double total = symbolSize + (symbol.isEmpty() || text.isEmpty() ? 0 : buttonSymbolGap) + textWidth;
    double x = box.center().x() - total / 2;
    if (!symbol.isEmpty()) {
        Symbols::draw(painter, QRectF(x, box.center().y() - symbolSize / 2, symbolSize, symbolSize), symbol, colour);
        x += symbolSize + (text.isEmpty() ? 0 : buttonSymbolGap);
    }
    if (!text.isEmpty()) {
        painter.setPen(colour);
        // The extra unit of width keeps rounding in the text layout from clipping the last glyph.
        painter.drawText(QRectF(x, box.top(), textWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
}

QSize labelSize(const QFont& font, const QString& symbol, const QString& text, double insetX, double insetY) {
    const QFontMetricsF fm(font);
    double w = fm.horizontalAdvance(text);
    if (!symbol.isEmpty()) w += fm.height() * 0.85 + (text.isEmpty() ? 0 : buttonSymbolGap);
    // Rounds up so that fractional font metrics never cost the label space: width 40.3 and height
    // 14.6 with insets 11 and 5 give 62.3 by 24.6, returned as 63 by 25.
    return QSize(int(std::ceil(w + 2 * insetX)), int(std::ceil(fm.height() + 2 * insetY)));
}
}  // namespace

// Hover counts only while the button is enabled, and a press outranks hover in each weight. The
// quiet weight differs from the bordered one in having a clear ground at rest and no visible
// outline.
ButtonLook StudioButtonStyle::look(const StudioPalette& p, bool enabled, bool pressed, bool hovered) const {
    ButtonLook look;
    // The fade comes on top of the muted label colour and is applied by paintEvent to everything
    // it draws.
    look.opacity = enabled ? 1 : 0.55;
    look.label = !enabled ? p.muted : weight == Weight::filled ? p.onAccent : p.text;
    switch (weight) {
    case Weight::filled:
        look.ground = !enabled ? p.surface : pressed ? at(p.accent, 0.75) : hovered ? at(p.accent, 0.9) : p.accent;
        look.border = enabled ? StudioPalette::clear() : p.border;
        break;
    case Weight::bordered:
        look.ground = pressed ? p.border : (hovered && enabled) ? p.hover : p.surface;
        look.border = p.border;
        break;
    case Weight::quiet:
        look.ground = pressed ? p.border : (hovered && enabled) ? p.hover : StudioPalette::clear();
        look.border = StudioPalette::clear();
        break;
    }
    return look;
}

// While on, the chip shows the caller's colour and only a press changes it; hover matters only
// while off.
ButtonLook ToggleChipStyle::look(const StudioPalette& p, bool on, const QColor& color, bool pressed, bool hovered) {
    if (on) return {pressed ? at(color, 0.75) : color, p.onAccent, StudioPalette::clear(), 1};
    return {pressed ? p.border : hovered ? p.hover : p.surface, p.muted, p.border, 1};
}

// A fill overrides everything else: pressed, hovered and the glyph colour are then ignored, and
// the symbol takes the on-accent colour.
ButtonLook TransportButtonStyle::look(const StudioPalette& p, bool pressed, bool hovered) const {
    if (fill) return {*fill, p.onAccent, StudioPalette::clear(), 1};
    return {pressed ? p.border : hovered ? p.hover : p.surface, glyph.value_or(p.text), p.border, 1};
}

double pulsingOpacity(double seconds) {
    // Written as a negation so that NaN, as well as zero and negative times, gives full opacity.
    if (!(seconds > 0)) return 1;
    const double half = 0.7;
    // Folds any time into one 1.4 s cycle. For 2.45 s the remainder is 1.05, past the half of 0.7,
    // so t = 2 - 1.5 = 0.5 on the way back to full opacity.
    const double cycle = std::fmod(seconds, 2 * half);
    const double t = cycle < half ? cycle / half : 2 - cycle / half;  // 0 → 1 → 0, reversing
    return 1 - 0.45 * Platform::ViewKit::easeInOut(t);
}

// --- HoverButton

HoverButton::HoverButton(QWidget* parent) : QAbstractButton(parent) { setAttribute(Qt::WA_Hover); }

// Keeps the flag that currentLook reads through hovered(), and repaints because the ground depends
// on it.
void HoverButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// --- StudioButton

StudioButton::StudioButton(const QString& text, StudioButtonStyle::Weight weight, QWidget* parent)
    : HoverButton(parent), style_{weight} {
    setText(text);
    // With a fixed policy a layout gives the button exactly its sizeHint, so every setter that
    // alters the hint has to call updateGeometry.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StudioButton::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    updateGeometry();
    update();
}

void StudioButton::setLarge(bool large) {
    if (large == large_) return;
    large_ = large;
    updateGeometry();
    update();
}

// sizeHint and paintEvent both take the font from here, which keeps the measured and the drawn
// label alike.
QFont StudioButton::labelFont() const { return Fonts::system(large_ ? 14 : 12, QFont::Medium); }

// Padding on each side: a normal bordered button gets 11 by 5, a large quiet one 6 + 3 = 9 by 7.
QSizeF StudioButton::insets() const {
    const double x = style_.weight == StudioButtonStyle::Weight::quiet ? 6 : 11;
    return large_ ? QSizeF(x + 3, 7) : QSizeF(x, 5);
}

// Switching to or from quiet changes the horizontal inset, so a new weight needs a new layout as
// well as a repaint.
void StudioButton::setWeight(StudioButtonStyle::Weight weight) {
    if (weight == style_.weight) return;
    style_.weight = weight;
    updateGeometry();
    update();
}

QSize StudioButton::sizeHint() const {
    return labelSize(labelFont(), symbol_, text(), insets().width(), insets().height());
}

ButtonLook StudioButton::currentLook() const {
    return style_.look(studioPalette(this), isEnabled(), isDown(), hovered());
}

void StudioButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ButtonLook look = currentLook();
    // Set before the first shape, so a disabled button fades its ground, label and outline
    // together.
    painter.setOpacity(look.opacity);
    const QRectF box = rect();
    Shape::rounded(6).fill(painter, box, look.ground);
    const QSizeF inset = insets();
    drawLabel(painter, box.adjusted(inset.width(), inset.height(), -inset.width(), -inset.height()), symbol_, text(),
              labelFont(), look.label);
    Shape::rounded(6).strokeInside(painter, box, look.border, 1);
}

// --- ToggleChip

namespace {
// Gives a chip one of two roles, choosing by pressOpens() on every query, so the mode may be
// changed after the interface exists.
class ToggleChipAccessible : public Platform::ViewKit::AccessibleToggle {
public:
    explicit ToggleChipAccessible(ToggleChip* chip) : AccessibleToggle(chip), chip_(chip) {}
    QAccessible::Role role() const override {
        return chip_->pressOpens() ? QAccessible::Button : AccessibleToggle::role();
    }
    QAccessible::State state() const override {
        if (!chip_->pressOpens()) return AccessibleToggle::state();
        // Goes past AccessibleToggle to the plain widget state, so a chip that opens something
        // reports selected without the toggle's checked state.
        QAccessible::State s = QAccessibleWidget::state();
        s.selected = chip_->isOn();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        // A name set explicitly on the widget wins; the visible label serves only when there is
        // none.
        if (t == QAccessible::Name && chip_->accessibleName().isEmpty()) return chip_->text();
        return QAccessibleWidget::text(t);
    }

protected:
    bool isOn() const override { return chip_->isOn(); }

private:
    ToggleChip* chip_;
};

// The class name passed in is ignored because ToggleChip has no Q_OBJECT and would be announced
// under a base class's name; the cast finds it instead. Returning null lets Qt go on to other
// factories.
QAccessibleInterface* toggleChipFactory(const QString&, QObject* object) {
    if (auto* chip = dynamic_cast<ToggleChip*>(object)) return new ToggleChipAccessible(chip);
    return nullptr;
}
}  // namespace

ToggleChip::ToggleChip(const QString& text, const QColor& color, QWidget* parent)
    : HoverButton(parent), color_(color) {
    // The static's initialiser runs once, with the first chip, so the factory is in place before a
    // reader can ask about one.
    static const bool installed = [] {
        QAccessible::installFactory(toggleChipFactory);
        return true;
    }();
    (void)installed;
    setText(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToggleChip::setSymbol(const QString& symbol) {
    if (symbol == symbol_) return;
    symbol_ = symbol;
    updateGeometry();
    update();
}

void ToggleChip::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

// Clicking does not call this by itself: the owner reacts to the click and sets the state. The
// early return keeps a repeated value from notifying readers again.
void ToggleChip::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    update();
    // In a change event the flags name what changed, not the new value. Readers then query the
    // state, so on_ must already be updated here.
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    // A chip out of sight (the EQ's In chip while a bell is shown) changes unheard: a reader told of it
    // would say a control it cannot reach.
    if (isVisible() && !pressOpens_) Platform::ViewKit::AccessibleControl::toggled(this);
}

void ToggleChip::setCompactLabel(const QFont& font, QSizeF frame) {
    compactFont_ = font;
    compactFrame_ = frame;
    updateGeometry();
    update();
}

QFont ToggleChip::labelFont() const { return compactFont_ ? *compactFont_ : Fonts::system(12, QFont::Medium); }

QSize ToggleChip::sizeHint() const {
    // In compact mode the text and symbol no longer affect the size: a 20 by 12 frame gives 34 by
    // 22. The added 14 and 10 are twice the 7 and 5 that paintEvent takes off each side.
    if (compactFont_) return QSizeF(compactFrame_.width() + 14, compactFrame_.height() + 10).toSize();
    return labelSize(labelFont(), symbol_, text(), 7, 5);
}

ButtonLook ToggleChip::currentLook() const {
    return ToggleChipStyle::look(studioPalette(this), on_, color_, isDown(), hovered());
}

void ToggleChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ButtonLook look = currentLook();
    const QRectF box = rect();
    Shape::rounded(6).fill(painter, box, look.ground);
    drawLabel(painter, box.adjusted(7, 5, -7, -5), symbol_, text(), labelFont(), look.label);
    Shape::rounded(6).strokeInside(painter, box, look.border, 1);
}

// --- TransportButton

TransportButton::TransportButton(const QString& symbol, QWidget* parent) : HoverButton(parent), symbol_(symbol) {
    // The sizeHint and the coordinates in paintEvent repeat this size, and the radius of 18 is
    // half of it, which makes the focus mark round.
    setFixedSize(36, 36);
    Platform::ViewKit::FocusMark::setCornerRadius(this, 18);
}

void TransportButton::setSymbol(const QString& symbol) {
    if (symbol == symbol_) return;
    symbol_ = symbol;
    update();
}

void TransportButton::setStyle(TransportButtonStyle style) {
    if (style.glyph == style_.glyph && style.fill == style_.fill) return;
    // Read before the style is replaced. Changing one fill for another is no new appearance, so
    // the pulse keeps its phase; a hidden button leaves the start to showEvent.
    const bool wasActive = style_.fill.has_value();
    style_ = style;
    // A disc that appears starts undimmed; one that goes away stops its timer.
    if (style_.fill && !wasActive && isVisible()) startPulse();
    if (!style_.fill && timer_) {
        killTimer(timer_);
        timer_ = 0;
    }
    update();
}

ButtonLook TransportButton::currentLook() const { return style_.look(studioPalette(this), isDown(), hovered()); }

double TransportButton::discOpacity() const {
    if (!style_.fill) return 1;
    return pulsingOpacity(AnimationClock::current().now() - pulseStart_);
}

// Restarts the phase at full opacity but reuses a timer that is already running, so there is never
// more than one. It ticks about thirty times a second.
void TransportButton::startPulse() {
    pulseStart_ = AnimationClock::current().now();
    // Under a manual clock the test moves time and grabs; no timer is needed.
    if (!timer_ && !AnimationClock::isManual()) timer_ = startTimer(33);
}

void TransportButton::showEvent(QShowEvent* event) {
    if (style_.fill) startPulse();
    HoverButton::showEvent(event);
}

// A hidden disc needs no repaints. The phase is not saved, since showEvent starts the pulse
// afresh.
void TransportButton::hideEvent(QHideEvent* event) {
    if (timer_) {
        killTimer(timer_);
        timer_ = 0;
    }
    HoverButton::hideEvent(event);
}

void TransportButton::timerEvent(QTimerEvent* event) {
    // The button's own timers (a shortcut's animated click) are the button's to handle.
    if (event->timerId() == timer_)
        update();
    else
        HoverButton::timerEvent(event);
}

void TransportButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ButtonLook look = currentLook();
    const QRectF box(0, 0, 36, 36);
    if (style_.fill) {
        // Only the disc pulses; opacity goes back to 1 before the symbol and outline are drawn.
        painter.setOpacity(discOpacity());
        Shape::circle().fill(painter, box, look.ground);
        painter.setOpacity(1);
    } else {
        Shape::circle().fill(painter, box, look.ground);
    }
    const double glyph = 15;
    Symbols::draw(painter, QRectF(18 - glyph / 2, 18 - glyph / 2, glyph, glyph), symbol_, look.label);
    Shape::circle().strokeInside(painter, box, look.border, 1);
}

}  // namespace OxbaneStudio
