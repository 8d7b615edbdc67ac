#include "VornDocKit/Primitives/VornDocChip.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

VornDocChip::VornDocChip(QString text, Look look, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), look_(std::move(look))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    install();
    repaintOnSchemeChange(this);
}

void VornDocChip::setText(QString text)
{
    if (text == text_) return;
    text_ = std::move(text);
    updateGeometry();
    update();
}

void VornDocChip::setLook(Look look)
{
    look_ = std::move(look);
    updateGeometry();
    update();
}

QColor VornDocChip::fillColor() const { return look_.fill(VornDocEnvironment::of(this)); }
QColor VornDocChip::inkColor() const { return look_.ink(VornDocEnvironment::of(this)); }

QSize VornDocChip::sizeHint() const
{
    const QFontMetricsF metrics(look_.font);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_) + 2 * look_.paddingHorizontal)),
            static_cast<int>(std::ceil(metrics.height() + 2 * look_.paddingVertical))};
}

void VornDocChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const auto shape = look_.cornerRadius ? Platform::ViewKit::Shape::rounded(*look_.cornerRadius) : Platform::ViewKit::Shape::capsule();
    shape.fill(painter, QRectF(rect()), look_.fill(environment));
    painter.setFont(look_.font);
    painter.setPen(look_.ink(environment));
    painter.drawText(QRectF(rect()).adjusted(look_.paddingHorizontal, look_.paddingVertical, -look_.paddingHorizontal,
                                             -look_.paddingVertical),
                     Qt::AlignCenter | Qt::TextSingleLine, text_);
}

} // namespace VornDocKit
