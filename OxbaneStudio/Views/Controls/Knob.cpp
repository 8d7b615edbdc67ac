/*
 * Turns drags, keys, double-clicks and screen reader changes into new values. Each of these ends
 * in write, which also emits valueEdited; setValue is the owner's way in and stays silent, so a
 * value handed back does not echo. value_ keeps what it was given, even out of range, while shown
 * gives the clamped value for drawing and for starting a turn. A drag lives in pressAt_ and
 * dragStart_ from press to release, and the subclasses supply the scale through turned.
 */
#include "OxbaneStudio/Views/Controls/Knob.h"

#include "OxbaneStudio/Views/Controls/ControlMath.h"
#include "OxbaneStudio/Views/Shell/ControlKeys.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/Shapes.h"
#include "RuruvavOzed/Export/Exporter.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace OxbaneStudio {

using namespace ControlMath;
using Platform::ViewKit::Shape;

// Tab reaches a knob (a click leaves the keyboard where it was, as a drag needs no keys); there it wears
// the ring and the arrows turn it.
Knob::Knob(QWidget* parent) : QWidget(parent) {
    AccessibleControl::install();
    setFocusPolicy(Qt::TabFocus);
    Platform::ViewKit::FocusMark::wears(this);
    ControlKeys::takesArrows(this);
}

// One press of an arrow turns the knob as a drag of a tenth of its 80 points does, PageUp and PageDown
// as two presses (every knob's press is a twentieth of its range or more); Home and End go to its ends.
void Knob::keyPressEvent(QKeyEvent* event) {
    // From a pan of 0, an arrow gives 8 / 80 = 0.1 and PageUp 0.2.
    constexpr double pressPoints = 8;
    double next = value_;
    switch (ControlMath::sliderKey(event->key())) {
    case ControlMath::SliderKey::more: next = turned(shown(), pressPoints); break;
    case ControlMath::SliderKey::less: next = turned(shown(), -pressPoints); break;
    case ControlMath::SliderKey::pageMore: next = turned(shown(), 2 * pressPoints); break;
    case ControlMath::SliderKey::pageLess: next = turned(shown(), -2 * pressPoints); break;
    // A drag of zero points sends the end through the subclass's own rounding and limits.
    case ControlMath::SliderKey::lowest: next = turned(accessibleMinimum(), 0); break;
    case ControlMath::SliderKey::highest: next = turned(accessibleMaximum(), 0); break;
    case ControlMath::SliderKey::none: return QWidget::keyPressEvent(event);
    }
    // Compared with the raw value, so a press at the end of the range emits nothing, yet a send
    // bound to 1.5 is written as 1 on Up.
    if (next != value_) write(next);
}

void Knob::setValue(double value) {
    if (value == value_) return;
    value_ = value;
    update();
    AccessibleControl::valueChanged(this);
}

// Stores before emitting, so a slot that reads value() sees the new one. There is no equality
// test: a drag or reset emits even when the value stays the same.
void Knob::write(double value) {
    value_ = value;
    update();
    AccessibleControl::valueChanged(this);
    emit valueEdited(value);
}

QColor Knob::pointerColour() const {
    const StudioPalette p = studioPalette(this);
    return atNeutral() ? p.text : p.accent;
}

void Knob::paintKnob(QPainter& painter) const {
    const StudioPalette p = studioPalette(this);
    const QRectF box = knobRect();
    Shape::circle().fill(painter, box, p.surface);
    Shape::circle().strokeInside(painter, box, p.border, 1);
    // The rotation applies to the pointer only; without the restore, the name Dial draws
    // afterwards would be turned as well.
    painter.save();
    painter.translate(box.center());
    painter.rotate(pointerAngle());
    const double length = pointerLength();
    // With the origin at the disc's centre, up is negative y. A lift of 3.5 and length of 6 put
    // the pointer from −6.5 to −0.5.
    Shape::capsule().fill(painter, QRectF(-1, -pointerLift() - length / 2, 2, length), pointerColour());
    painter.restore();
}

void Knob::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintKnob(painter);
}

void Knob::mousePressEvent(QMouseEvent* event) {
    // A press beside the disc, such as on a dial's name, starts no drag.
    if (event->button() != Qt::LeftButton || !knobRect().contains(event->position()))
        return QWidget::mousePressEvent(event);
    pressAt_ = event->position();
}

void Knob::mouseMoveEvent(QMouseEvent* event) {
    if (!pressAt_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    // Measured from the press, not from the last move, so rounding does not build up: ten points
    // from 0 give 0.125, written as 0.13, where ten separate one-point turns would each round to
    // 0.01 and reach only 0.1.
    const QPointF moved = event->position() - *pressAt_;
    // Widget y grows downward, so subtracting it makes an upward drag raise the value.
    const double d = moved.x() - moved.y();
    if (d == 0) return;
    // Fixed at the first real movement; later moves reckon from it although write keeps changing
    // value_.
    if (!dragStart_) dragStart_ = shown();
    write(turned(*dragStart_, d));
}

void Knob::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    pressAt_.reset();
    dragStart_.reset();
}

void Knob::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !knobRect().contains(event->position()))
        return QWidget::mouseDoubleClickEvent(event);
    // Qt sends the double-click in place of the second press, so it has to record the press
    // itself. With dragStart_ cleared, a drag that goes on from here starts at the reset value.
    dragStart_.reset();
    pressAt_ = event->position();
    write(resetValue());
}

bool Knob::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The text is built on request, so it tells the current value.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), toolTipText(), this);
        return true;
    }
    return QWidget::event(event);
}

// Pan and send: 80 points per unit, below the low end the low end, else at most 1, in hundredths.
PanKnob::PanKnob(QWidget* parent) : Knob(parent) {
    setFixedSize(16, 16);
    // Half the 16-point side, which makes the ring's corners a circle.
    Platform::ViewKit::FocusMark::setCornerRadius(this, 8);
}

double PanKnob::shown() const { return clampInto(value_, -1, 1); }

double PanKnob::turned(double start, double d) const {
    // Centre to either end takes 80 points, the whole range 160; 30 points from the centre give
    // 0.375, rounded to 0.38.
    const double n = start + d / 80;
    return n < -1 ? -1 : roundToHundredths(std::min(n, 1.0));
}

// The centre points straight up, the ends to −135° and 135°.
double PanKnob::pointerAngle() const { return shown() * 135; }

QString PanKnob::accessibleValueText() const {
    return QStringLiteral("Pan: ") + QString::fromStdString(RuruvavOzed::Exporter::panText(shown()));
}

double PanKnob::accessibleNumberAt(double position) const {
    return RuruvavOzed::Exporter::panNumber(clampInto(position, -1, 1));
}

QString PanKnob::toolTipText() const {
    return accessibleValueText() + QStringLiteral(". Drag to pan, double-click to centre.");
}

SendKnob::SendKnob(const QString& name, QWidget* parent) : Knob(parent), name_(name) {
    setFixedSize(16, 16);
    Platform::ViewKit::FocusMark::setCornerRadius(this, 8);
}

double SendKnob::shown() const { return clampInto(value_, 0, 1); }

double SendKnob::turned(double start, double d) const {
    // The whole range takes 80 points here, half of what a pan needs.
    const double n = start + d / 80;
    return n < 0 ? 0 : roundToHundredths(std::min(n, 1.0));
}

// Unlike a pan, the resting value 0 points to the lower left, and 0.5 straight up.
double SendKnob::pointerAngle() const { return shown() * 270 - 135; }

QString SendKnob::accessibleValueText() const {
    return QString::fromStdString(RuruvavOzed::Exporter::sendText(shown()));
}

double SendKnob::accessibleNumberAt(double position) const {
    return RuruvavOzed::Exporter::sendNumber(clampInto(position, 0, 1));
}

QString SendKnob::toolTipText() const {
    return name_ + QStringLiteral(" send: ") + accessibleValueText() +
           QStringLiteral(". Drag to send more, double-click for none.");
}

}  // namespace OxbaneStudio
