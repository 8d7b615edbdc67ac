/*
 * Holds one level and lets the pointer, the keys and accessibility clients change it. Edits end in
 * write, which stores the value, repaints, tells readers and emits valueEdited; setValue is the
 * owner's way in and emits nothing. The stored value may lie outside the range and is clamped
 * where it is read for text, drags and keys. metrics turns value and range into the rectangles
 * paintEvent draws. During a ride the values go to the owner's callback and the stored level stays
 * put.
 */
#include "OxbaneStudio/Views/Controls/StudioFader.h"

#include "OxbaneStudio/Views/Controls/ControlMath.h"
#include "OxbaneStudio/Views/Shell/ControlKeys.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/Shapes.h"
#include "RuruvavOzed/Song/Master.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>
#include <limits>

namespace OxbaneStudio {

using namespace ControlMath;
using Platform::ViewKit::Shape;

namespace {
constexpr double thumbHeight = 14;
constexpr double thumbWidth = 18;
}  // namespace

StudioFader::StudioFader(QWidget* parent) : QWidget(parent) {
    AccessibleControl::install();
    setFixedWidth(24);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setMouseTracking(false);
    // Tab reaches the fader; a drag leaves the keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
    Platform::ViewKit::FocusMark::wears(this);
    ControlKeys::takesArrows(this);
}

// No valueEdited here, so an owner may pass an edited value straight back without starting a loop.
void StudioFader::setValue(double value) {
    if (value == value_) return;
    value_ = value;
    update();
    AccessibleControl::valueChanged(this);
}

void StudioFader::setRange(double lower, double upper) {
    lower_ = lower;
    upper_ = upper;
    update();
}

void StudioFader::setRest(double rest) {
    rest_ = rest;
    update();
}

void StudioFader::setText(std::function<QString(double)> text) { text_ = std::move(text); }

void StudioFader::setShadow(std::optional<double> shadow) {
    if (shadow == shadow_) return;
    shadow_ = shadow;
    update();
}

void StudioFader::setOnRide(std::function<void(double)> onRide) { onRide_ = std::move(onRide); }
void StudioFader::setOnRideEnd(std::function<void()> onRideEnd) { onRideEnd_ = std::move(onRideEnd); }

QString StudioFader::gainText(double value) {
    // Zero has no logarithm, so silence is shown as minus infinity; the negated test sends NaN the
    // same way.
    if (!(value > 0)) return QStringLiteral("\u2212\u221E");
    return QString::fromStdString(RuruvavOzed::Master::dbText(20.0 * std::log10(value)));
}

double StudioFader::gainNumber(double value) {
    if (!(value > 0)) return -std::numeric_limits<double>::infinity();
    // Rounds to a tenth of a decibel: 0.5 is -6.0206 dB, scaled to -60.206, rounded to -60 and
    // returned as -6.
    return std::round(20.0 * std::log10(value) * 10) / 10;
}

double StudioFader::accessibleNumberAt(double position) const { return gainNumber(clampInto(position, lower_, upper_)); }

// value_ itself is kept as given, so a range that narrows and widens again brings the old level
// back.
double StudioFader::clamped() const { return clampInto(value_, lower_, upper_); }

QString StudioFader::accessibleValueText() const { return text_ ? text_(clamped()) : gainText(clamped()); }

QString StudioFader::toolTipText() const {
    QString tip = QStringLiteral("Level: ") + accessibleValueText() +
                  QStringLiteral(". Drag up or down, double-click for unity.");
    if (onRide_) tip += QStringLiteral(" Hold Alt and drag while the song plays to write a ride.");
    return tip;
}

StudioFader::Metrics StudioFader::metrics() const {
    const double h = height();
    const double w = width();
    // dragTo divides by the same travel, so a fader shorter than its thumb still needs a positive
    // number here.
    const double travel = std::max(h - thumbHeight, 1.0);
    const double f = fraction(value_, lower_, upper_);
    const double r = validRange(lower_, upper_) ? (rest_ - lower_) / (upper_ - lower_) : 0;
    const double cx = w / 2;
    Metrics m{};
    m.travel = travel;
    m.groove = QRectF(cx - 1.5, 0, 3, h);
    // The 7 is half the thumb's height, so the fill ends at the thumb's centre. At height 114 the
    // travel is 100; a fraction of 0.5 gives a fill 57 high and a thumb from 50 to 64, centred on
    // 57.
    const double fillHeight = 7 + travel * f;
    m.fill = QRectF(cx - 1.5, h - fillHeight, 3, fillHeight);
    m.restTick = QRectF(cx - 4.5, h - (7 + travel * r) - 1, 9, 1);
    m.thumb = QRectF(cx - thumbWidth / 2, h - travel * f - thumbHeight, thumbWidth, thumbHeight);
    if (shadow_) {
        const double s = fraction(*shadow_, lower_, upper_);
        m.shadow = QRectF(cx - thumbWidth / 2, h - travel * s - thumbHeight, thumbWidth, thumbHeight);
    }
    return m;
}

void StudioFader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const StudioPalette p = studioPalette(this);
    const Metrics m = metrics();
    Shape::capsule().fill(painter, m.groove, p.border);
    Shape::capsule().fill(painter, m.fill, p.accent);
    painter.fillRect(m.restTick, p.muted);
    Shape::rounded(3).fill(painter, m.thumb, p.text);
    painter.fillRect(QRectF(m.thumb.left(), m.thumb.center().y() - 0.5, thumbWidth, 1), p.background);
    if (m.shadow) Shape::rounded(3).strokeInside(painter, *m.shadow, p.accent, 1.5);
}

// The value is stored before anyone is told, so listeners that read it back see the new one. There
// is no check for equality: an unchanged value is emitted too.
void StudioFader::write(double value) {
    value_ = value;
    update();
    AccessibleControl::valueChanged(this);
    emit valueEdited(value);
}

void StudioFader::dragTo(double dy, bool altHeld) {
    // The first call of a gesture fixes its starting level and decides whether it is a ride.
    // Pressing Alt later in the drag does not begin one.
    if (!dragStart_) {
        dragStart_ = clamped();
        riding_ = onRide_ && altHeld;
    }
    const double travel = std::max(height() - thumbHeight, 1.0);
    const double span = validRange(lower_, upper_) ? upper_ - lower_ : 0;
    // Works from the starting level and the whole distance, so rounding does not add up over many
    // moves. Downward is positive, hence the minus: with travel 100, range 0 to 1.5 and start 1,
    // moving up 20 gives 1 + 0.2 * 1.5 = 1.3.
    const double next = roundToHundredths(clampInto(*dragStart_ - dy / travel * span, lower_, upper_));
    if (riding_ && altHeld) {
        onRide_(next);
        return;
    }
    if (riding_) {
        // Alt was let go: the ride ends here and the rest of the drag edits the level.
        riding_ = false;
        if (onRideEnd_) onRideEnd_();
    }
    write(next);
}

// Also runs when no drag is open, as on the release after a double-click, and then does nothing.
// Clearing riding_ before the callback means one ride reports one end.
void StudioFader::endDrag() {
    dragStart_.reset();
    if (riding_) {
        riding_ = false;
        if (onRideEnd_) onRideEnd_();
    }
}

void StudioFader::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressY_ = event->position().y();
    // A press alone is already an edit: it writes the current level rounded to hundredths, so
    // 0.876 becomes 0.88, or hands it to the ride callback when Alt is held.
    dragTo(0, event->modifiers() & Qt::AltModifier);
}

void StudioFader::mouseMoveEvent(QMouseEvent* event) {
    // After a double-click dragStart_ is empty, so moving with the button still down leaves the
    // rest value alone.
    if (!(event->buttons() & Qt::LeftButton) || !dragStart_) return QWidget::mouseMoveEvent(event);
    dragTo(event->position().y() - pressY_, event->modifiers() & Qt::AltModifier);
}

void StudioFader::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    endDrag();
}

void StudioFader::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    // The first press of the pair went through dragTo, so any gesture still open is closed before
    // the rest value is written.
    endDrag();
    write(rest_);
    // The second press of a double-click is a press too: the release that follows ends nothing.
    pressY_ = event->position().y();
}

// Up and Right raise the level by a thirtieth of the range, Down and Left lower it.
void StudioFader::keyPressEvent(QKeyEvent* event) {
    const SliderKey key = sliderKey(event->key());
    if (key == SliderKey::none || !validRange(lower_, upper_)) return QWidget::keyPressEvent(event);
    // For a range of 0 to 1.5 one step is 0.05, taking 1 to 1.05. At either end the result equals
    // the current value and nothing is emitted.
    const double next = roundToHundredths(keyed(key, clamped(), (upper_ - lower_) / 30, lower_, upper_));
    if (next != value_) write(next);
}

bool StudioFader::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The text is built when the tip appears, so it shows the level of that moment.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), toolTipText(), this);
        return true;
    }
    return QWidget::event(event);
}

}  // namespace OxbaneStudio
