/*
 * Paints a shape with brushes worked out at paint time: the widget stores functions, and
 * paintEvent calls them with the environment it has just looked up. The static makers build such
 * functions and capture their argument by value, so a paint can outlive the call that made it. No
 * stroke is drawn until setStroke gives one with a width above zero.
 */
#include "VornDocKit/Primitives/VornDocGround.h"

#include "VornDocKit/VornDocEnvironment.h"

#include <QPainter>

namespace VornDocKit {

VornDocGround::VornDocGround(Platform::ViewKit::Shape shape, Paint fill, QWidget* parent)
    : QWidget(parent), shape_(shape), fill_(std::move(fill))
{
    repaintOnSchemeChange(this);
}

void VornDocGround::setShape(Platform::ViewKit::Shape shape)
{
    shape_ = shape;
    update();
}

void VornDocGround::setFill(Paint fill)
{
    fill_ = std::move(fill);
    update();
}

void VornDocGround::setStroke(Paint stroke, double width)
{
    stroke_ = std::move(stroke);
    strokeWidth_ = width;
    update();
}

VornDocGround::Paint VornDocGround::role(VornChromeRole role)
{
    return [role](const VornDocEnvironment& environment) {
        return QBrush(VornChromeColorStyle{VornChromeColorStyle::Source::of(role)}.resolve(environment));
    };
}

VornDocGround::Paint VornDocGround::style(VornChromeStyle style)
{
    return [style](const VornDocEnvironment& environment) { return style.resolve(environment); };
}

VornDocGround::Paint VornDocGround::color(VornChromeColorStyle style)
{
    return [style](const VornDocEnvironment& environment) { return QBrush(style.resolve(environment)); };
}

void VornDocGround::paintEvent(QPaintEvent*)
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    if (fill_) painter.fillPath(shape_.path(area), fill_(environment));
    // Comes after the fill, which would otherwise cover it. Only the brush's colour is used, not a
    // gradient or pattern.
    if (stroke_ && strokeWidth_ > 0) shape_.strokeInside(painter, area, stroke_(environment).color(), strokeWidth_);
}

} // namespace VornDocKit
