/*
 * Draws one line of text on a filled, rounded ground and sizes itself to fit. The widget keeps the
 * shaped line beside its look; a change to either shapes the line again with the current font,
 * then asks for new layout and a repaint. Size and drawing are static and use the same paddings,
 * so a view that paints chips itself gets the same result.
 */
#include "VornDocKit/Primitives/VornDocChip.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

// The line reads the font before look is moved from; this holds because text_ is declared ahead of
// look_.
VornDocChip::VornDocChip(QString text, Look look, QWidget* parent)
    : QWidget(parent), text_(std::move(text), look.font, true), look_(std::move(look))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    install();
    repaintOnSchemeChange(this);
}

void VornDocChip::setText(QString text)
{
    if (text == text_.text()) return;
    text_ = VornDocTextLine(std::move(text), look_.font, true);
    updateGeometry();
    update();
}

void VornDocChip::setLook(Look look)
{
    look_ = std::move(look);
    text_ = VornDocTextLine(text_.text(), look_.font, true);
    updateGeometry();
    update();
}

QColor VornDocChip::fillColor() const { return look_.fill(VornDocEnvironment::of(this)); }
QColor VornDocChip::inkColor() const { return look_.ink(VornDocEnvironment::of(this)); }

QSize VornDocChip::size(const VornDocTextLine& text, const Look& look)
{
    // Rounded up so a fractional advance is not cut: an advance of 30.2 with 7 of padding on each
    // side is 44.2 and gives 45.
    return {static_cast<int>(std::ceil(text.advance() + 2 * look.paddingHorizontal)),
            static_cast<int>(std::ceil(QFontMetricsF(look.font).height() + 2 * look.paddingVertical))};
}

void VornDocChip::paint(QPainter& painter, const QRectF& box, const VornDocTextLine& text, const Look& look,
                        const VornDocEnvironment& environment)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A radius of zero still counts as a radius and gives square corners; only an absent one gives
    // the capsule.
    const auto shape = look.cornerRadius ? Platform::ViewKit::Shape::rounded(*look.cornerRadius) : Platform::ViewKit::Shape::capsule();
    shape.fill(painter, box, look.fill(environment));
    painter.setPen(look.ink(environment));
    text.draw(painter, box.adjusted(look.paddingHorizontal, look.paddingVertical, -look.paddingHorizontal, -look.paddingVertical),
              Qt::AlignCenter);
    painter.restore();
}

QSize VornDocChip::sizeHint() const { return size(text_, look_); }

void VornDocChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), text_, look_, VornDocEnvironment::of(this));
}

} // namespace VornDocKit
