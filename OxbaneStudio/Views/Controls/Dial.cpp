/*
 * Adapts the shared knob to a range, step and text given in a Setup. The base class handles input
 * and asks turned for the next value and shown for the one to start from; value_ itself may lie
 * outside the range, so drawing and spoken text clamp it first. Painting draws the base's knob,
 * then the name below it.
 */
#include "OxbaneStudio/Views/Controls/Dial.h"

#include "OxbaneStudio/Views/Controls/ControlMath.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace OxbaneStudio {

using namespace ControlMath;

namespace {
constexpr double labelGap = 3;
QFont labelFont() { return Fonts::system(9, QFont::Medium); }
}  // namespace

Dial::Dial(Setup setup, QWidget* parent) : Knob(parent), setup_(std::move(setup)) {
    // accessibleValueText calls this without a check, and calling an empty std::function throws.
    if (!setup_.text) setup_.text = [](double v) { return QString::number(v, 'g', 4); };
    value_ = setup_.rest;
    // sizeHint measures the name in setup_, so this has to follow the move into the member.
    setFixedSize(sizeHint());
}

QSize Dial::sizeHint() const {
    const QFontMetricsF fm(labelFont());
    const double width = std::max(setup_.size, fm.horizontalAdvance(setup_.name));
    return QSize(int(std::ceil(width)), int(std::ceil(setup_.size + labelGap + fm.height())));
}

QRectF Dial::knobRect() const { return QRectF((width() - setup_.size) / 2, 0, setup_.size, setup_.size); }

double Dial::shown() const { return clampInto(value_, setup_.lower, setup_.upper); }

double Dial::turned(double start, double d) const {
    const double lo = setup_.lower, hi = setup_.upper;
    // Written as !(step > 0) so that a NaN step is refused too; either way the dial stays at its
    // lower end instead of dividing by the step.
    if (!validRange(lo, hi) || !(setup_.step > 0)) return clampInto(lo, lo, hi);
    const double span = setup_.sweep.value_or(hi - lo);
    // On 0…1 without a sweep, 8 points from 0.5 give 0.6. On 0…0.5 with step 0.3, 0.5 rounds to
    // 0.6 and the last clamp returns it to 0.5.
    const double n = clampInto(start + d / 80 * span, lo, hi);
    // Snap to whole steps (halves away from zero), then keep the result inside the range: with a
    // range whose ends are not multiples of the step, the nearest step may lie just outside it.
    return std::clamp(setup_.step * std::round(n / setup_.step), lo, hi);
}

// Lower end at −135°, middle straight up, upper end at 135°.
double Dial::pointerAngle() const { return fraction(value_, setup_.lower, setup_.upper) * 270 - 135; }

QString Dial::accessibleValueText() const { return setup_.text(shown()); }

double Dial::accessibleNumberAt(double position) const {
    const double value = clampInto(position, setup_.lower, setup_.upper);
    return setup_.number ? setup_.number(value) : std::round(value * 10) / 10;
}

QString Dial::toolTipText() const {
    return setup_.name + QStringLiteral(": ") + accessibleValueText() +
           QStringLiteral(". Drag to turn, double-click to reset.");
}

void Dial::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintKnob(painter);
    painter.setFont(labelFont());
    painter.setPen(studioPalette(this).muted);
    const QRectF label(0, setup_.size + labelGap, width(), height() - setup_.size - labelGap);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, setup_.name);
}

}  // namespace OxbaneStudio
