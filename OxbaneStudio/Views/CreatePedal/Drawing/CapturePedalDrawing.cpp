/*
 * Paints a pedal enclosure from one stored Inputs value and puts the same value into words for the
 * screen reader. set() replaces the inputs, rewrites the accessible texts and asks for a repaint.
 * paintEvent() then turns the inputs into dials through dials(), places them with dialOrigin() and
 * lets each one paint itself; the footswitch, LED, caption and name are stacked upwards from the
 * bottom edge. Widget size, enclosure and shadow share the constants below, so a change to one of
 * these has to fit the others.
 */
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePedalDrawing.h"

#include "OxbaneStudio/Views/CreatePedal/Drawing/CaptureDrawingKit.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/StudioPalette.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Shapes.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

using Platform::ViewKit::Shape;
using PedalKit::PedalPaint;

namespace OxbaneStudio {

namespace {

// Room around the enclosure for its shadow.
constexpr double margin = 8;
constexpr double shadowBelow = 12;
constexpr double padSide = 14, padTop = 22, padBottom = 18;
constexpr double columnGap = 4, rowGap = 8, stackGap = 10;
constexpr double capArea = 44, capSize = 38;

QFont dialNameFont() { return Fonts::system(8, QFont::Bold); }
QFont dialValueFont() { return Fonts::tabular(11, QFont::ExtraBold); }
QFont nameFont() { return Fonts::system(20, QFont::Black); }
QFont pedalCaptionFont() { return Fonts::system(8, QFont::Medium); }

// A soft shadow: the shape repeated a little larger each time, ever fainter.
void paintShadow(QPainter& painter, const QRectF& rect, qreal radius, QColor colour, qreal blur, QPointF offset)
{
    // The layers overlap, so the shade deepens towards the shape. With alpha 0.5 and blur 6, as
    // paintEvent() asks, each layer has about 0.083, the layers grow by 6, 5, 4, 3, 2 and 1, and
    // where all six overlap the shade comes to about 0.41.
    const int steps = 6;
    colour.setAlphaF(colour.alphaF() / steps);
    for (int i = steps; i >= 1; --i) {
        const qreal grow = blur * i / steps;
        Shape::rounded(radius + grow).fill(painter, rect.translated(offset).adjusted(-grow, -grow, grow, grow), colour);
    }
}

void paintGlow(QPainter& painter, const QRectF& circle, QColor colour, qreal blur)
{
    // The alpha is halved before it is shared out, which keeps the halo weaker than the lamp: an
    // opaque colour gives five layers of 0.1 each.
    const int steps = 5;
    colour.setAlphaF(colour.alphaF() * 0.5 / steps);
    for (int i = steps; i >= 1; --i) {
        const qreal grow = blur * i / steps;
        Shape::circle().fill(painter, circle.adjusted(-grow, -grow, grow, grow), colour);
    }
}

} // namespace

// --- CaptureDial

double CaptureDial::pointerAngle(double value)
{
    if (value < 0)
        return -135;
    // The scale turns 27 degrees per unit: 5 points straight up, 7.5 gives 7.5 × 27 − 135 = 67.5,
    // and 12 is held at 10 and gives 135.
    return std::min(value, 10.0) * 27 - 135;
}

QString CaptureDial::valueText() const
{
    if (sweeping)
        return QString::fromUtf8("0 → 10");
    return QString::number(qint64(std::round(value)));
}

double CaptureDial::height() const
{
    // Depends on fonts and constants, not on the dial's name or value, so dialOrigin() can take
    // the row height from an empty dial. The two gaps of 2 are the ones paint() leaves above the
    // name and above the value; they must change together.
    return capArea + 2 + QFontMetricsF(dialNameFont()).height() + 2 + QFontMetricsF(dialValueFont()).height();
}

QRectF CaptureDial::capRect(QPointF origin)
{
    // (58 − 38) / 2 = 10 across and (44 − 38) / 2 = 3 down, which centres the cap in the 44-point
    // square that paint() rings.
    return QRectF(origin.x() + (width - capSize) / 2, origin.y() + (capArea - capSize) / 2, capSize, capSize);
}

void CaptureDial::paint(QPainter& painter, QPointF origin, const PedalPaint& paint) const
{
    const QRectF area(origin.x() + (width - capArea) / 2, origin.y(), capArea, capArea);
    const QRectF cap = capRect(origin);
    Shape::circle().fill(painter, cap, paint.knob);
    Shape::circle().strokeInside(painter, cap, paint.bodyDeep, 1.5);
    painter.save();
    // The origin moves to the cap's centre first, so the rotation turns the pointer about that
    // centre. Unrotated, the pointer runs from 15.5 to 2.5 above it, inside the cap's radius of
    // 19. The restore below is needed, or the ring and the texts would turn too.
    painter.translate(cap.center());
    painter.rotate(pointerAngle(value));
    Shape::capsule().fill(painter, QRectF(-1.5, -9 - 6.5, 3, 13), paint.knobMark);
    painter.restore();
    Shape::circle().strokeInside(painter, area, marked ? paint.ink : StudioPalette::clear(), 2);

    const FittedText label = fitText(name, dialNameFont(), width, 1, 0.6);
    painter.setPen(paint.ink);
    // The name gets a full line of the unshrunk font whatever height the fitted text has, and is
    // centred in it, so the values of one row stay level when a long name is shrunk.
    const qreal nameTop = origin.y() + capArea + 2;
    const qreal nameHeight = QFontMetricsF(dialNameFont()).height();
    drawFittedText(painter, QRectF(origin.x(), nameTop + (nameHeight - label.height) / 2, width, label.height), label,
                   Qt::AlignHCenter);
    painter.setFont(dialValueFont());
    painter.drawText(QRectF(origin.x(), nameTop + nameHeight + 2, width, QFontMetricsF(dialValueFont()).height()),
                     Qt::AlignCenter, valueText());
}

// --- CapturePedalDrawing

CapturePedalDrawing::CapturePedalDrawing(QWidget* parent) : QWidget(parent)
{
    setObjectName("pedalDrawing");
    // Calling set() with the default inputs gives the widget its accessible texts from the start.
    setFixedSize(sizeHint());
    set(inputs_);
}

QSize CapturePedalDrawing::sizeHint() const
{
    // 216 + 16 = 232 wide and 350 + 8 + 12 = 370 high; the extra room below is for the shadow,
    // which is shifted down.
    return {int(enclosureWidth + 2 * margin), int(enclosureHeight + margin + shadowBelow)};
}

void CapturePedalDrawing::set(const Inputs& inputs)
{
    inputs_ = inputs;
    setAccessibleName(spokenLabel(inputs_));
    setAccessibleDescription(spokenValue(inputs_));
    update();
}

QString CapturePedalDrawing::spokenLabel(const Inputs& inputs)
{
    return inputs.name + " pedal, " + (inputs.on ? "on" : "switched off");
}

QString CapturePedalDrawing::spokenValue(const Inputs& inputs)
{
    QStringList pairs;
    // A knob without a position, or a position without a knob, is not read out, though dials()
    // still draws a knob without a position, at 5.
    const int count = std::min<int>(inputs.knobs.size(), int(inputs.positions.size()));
    for (int i = 0; i < count; ++i)
        pairs << inputs.knobs[i] + " at " + QString::number(inputs.positions[size_t(i)]);
    return pairs.join(", ");
}

std::vector<CaptureDial> CapturePedalDrawing::dials() const
{
    std::vector<CaptureDial> out;
    for (int i = 0; i < int(inputs_.knobs.size()); ++i) {
        CaptureDial dial;
        dial.name = inputs_.knobs[i];
        // A sweep takes precedence over the stored position: progress 0.35 puts the pointer at
        // 3.5. A sweep whose knob is outside the list matches no dial.
        dial.sweeping = inputs_.sweep && inputs_.sweep->knob == i;
        if (dial.sweeping)
            dial.value = inputs_.sweep->progress * 10;
        else
            dial.value = i < int(inputs_.positions.size()) ? inputs_.positions[size_t(i)] : 5;
        dial.marked = dial.sweeping || inputs_.moved.count(i) > 0;
        out.push_back(dial);
    }
    return out;
}

QRectF CapturePedalDrawing::enclosure() const { return QRectF(margin, margin, enclosureWidth, enclosureHeight); }

QPointF CapturePedalDrawing::dialOrigin(int index) const
{
    const QRectF box = enclosure();
    // The grid is 3 × 58 + 2 × 4 = 182 wide in an inner width of 188, so it starts 3 points in, at
    // x = 8 + 14 + 3 = 25. Index 4 is column 1 of row 1: x = 25 + 62 = 87, one row height plus 8
    // below the first row.
    const double gridWidth = 3 * CaptureDial::width + 2 * columnGap;
    const double left = box.left() + padSide + (enclosureWidth - 2 * padSide - gridWidth) / 2;
    const double rowHeight = CaptureDial{}.height();
    return {left + (index % 3) * (CaptureDial::width + columnGap), box.top() + padTop + (index / 3) * (rowHeight + rowGap)};
}

void CapturePedalDrawing::paintEvent(QPaintEvent*)
{
    const PedalPaint paint = PedalPaint::named(inputs_.paint);
    const QRectF box = enclosure();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The shadow goes down before the body, which covers its middle. It reaches 6 + 4 = 10 below
    // the enclosure and 6 to each side, within the 12 and 8 points the widget leaves there.
    QColor shadow = paint.bodyDeep;
    shadow.setAlphaF(0.5);
    paintShadow(painter, box, 18, shadow, 6, {0, 4});
    fillPedalBody(painter, box, 18, paint.body, paint.bodyDeep, 2);
    // On a dark ground a dark enclosure (the default paint is near black) would melt into it: an
    // outline in the palette's faint grey keeps its edge.
    const StudioPalette ground = studioPalette(this);
    if (ground.background.lightnessF() < 0.5)
        Shape::rounded(18).strokeInside(painter, box, ground.faint, 1.5);

    const std::vector<CaptureDial> knobs = dials();
    for (int i = 0; i < int(knobs.size()); ++i)
        knobs[size_t(i)].paint(painter, dialOrigin(i), paint);

    // From the bottom up: footswitch, LED, caption, name; the flexible space takes what is left.
    const QRectF content = box.adjusted(padSide, padTop, -padSide, -padBottom);
    // The content ends at y = 340 and is centred on x = 116, so the footswitch covers x 92 to 140
    // and y 292 to 340, and the LED above it starts at 292 − 10 − 9 = 273.
    const QRectF footswitch(content.center().x() - 24, content.bottom() - 48, 48, 48);
    QLinearGradient metal(footswitch.topLeft(), footswitch.bottomLeft());
    metal.setColorAt(0, paint.metal);
    metal.setColorAt(1, paint.metalDeep);
    // Without this the ellipse would be outlined with whatever pen the dials left behind.
    painter.setPen(Qt::NoPen);
    painter.setBrush(metal);
    painter.drawEllipse(footswitch);
    Shape::circle().strokeInside(painter, footswitch.adjusted(7, 7, -7, -7), paint.metalDeep, 2);

    const QRectF led(content.center().x() - 4.5, footswitch.top() - stackGap - 9, 9, 9);
    if (inputs_.on)
        paintGlow(painter, led, paint.ledOn, 5);
    Shape::circle().fill(painter, led, inputs_.on ? paint.ledOn : paint.ledOff);
    Shape::circle().strokeInside(painter, led, paint.bodyDeep, 1);

    const qreal captionHeight = QFontMetricsF(pedalCaptionFont()).height();
    const QRectF caption(content.left(), led.top() - stackGap - captionHeight, content.width(), captionHeight);
    QColor captionInk = paint.ink;
    captionInk.setAlphaF(0.7);
    painter.setPen(captionInk);
    painter.setFont(pedalCaptionFont());
    painter.drawText(caption, Qt::AlignCenter, "Captured pedal");

    // The fallback is for the drawing alone: spokenLabel() uses the name as it was given, empty or
    // not.
    const QString shown = inputs_.name.isEmpty() ? QString("MY PEDAL") : inputs_.name.toUpper();
    // The name's bottom edge is fixed 10 points above the caption, so a taller fitted name grows
    // upwards, towards the dials.
    const FittedText name = fitText(shown, nameFont(), content.width(), 2, 0.5);
    painter.setPen(paint.ink);
    drawFittedText(painter, QRectF(content.left(), caption.top() - stackGap - name.height, content.width(), name.height), name,
                   Qt::AlignHCenter);
}

} // namespace OxbaneStudio
