/*
 * Sizes and paints one brand picture, asking `Brand::image` again at each size request and each
 * paint instead of holding the picture. `setHeight` fixes the widget's size, `paintEvent` chooses
 * between painting straight and through a layer, and `draw` fits the picture or writes the
 * fallback word. Widget sizes are in logical units, the off-screen images in device pixels.
 */
#include "OxbaneStudio/Views/Shell/BrandMark.h"

#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace OxbaneStudio {

namespace {
const QString fallbackText = QStringLiteral("OXBANE");

QFont fallbackFont() { return Fonts::system(30, QFont::Black); }

// The picture's box inside `bounds`: as large as fits, proportions kept, centred.
QRectF fitted(const QSizeF& picture, const QRectF& bounds) {
    if (picture.isEmpty()) return bounds;
    // A 200 by 100 picture in 84 by 84 bounds becomes 84 by 42, with its top at 42 - 21 = 21.
    const QSizeF size = picture.scaled(bounds.size(), Qt::KeepAspectRatio);
    return QRectF(bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2, size.width(),
                  size.height());
}
}  // namespace

BrandMark::BrandMark(Brand::Mark mark, bool small, QWidget* parent) : QWidget(parent), mark_(mark), small_(small) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The name is settled here, once; an emblem without a picture gets none, as it draws nothing.
    if (Brand::image(mark_, small_)) setAccessibleName(QStringLiteral("Oxbane"));
    else if (mark_ == Brand::Mark::wordmark) setAccessibleName(fallbackText);
}

bool BrandMark::showsFallback() const { return mark_ == Brand::Mark::wordmark && !Brand::image(mark_, small_); }

void BrandMark::setHeight(double height) {
    // Stored first, since `sizeHint` reads it.
    height_ = height;
    const QSize size = sizeHint();
    setFixedSize(size);
}

QSize BrandMark::sizeHint() const {
    const double height = height_ > 0 ? height_ : 30;
    if (const auto picture = Brand::image(mark_, small_)) {
        const QSizeF own = picture->size();
        // A 300 by 100 picture at height 30 is 90 wide; rounding up keeps a fractional width from
        // being cut.
        const double width = own.height() > 0 ? height * own.width() / own.height() : height;
        return {int(std::ceil(width)), int(std::ceil(height))};
    }
    if (mark_ == Brand::Mark::wordmark)
        return {int(std::ceil(QFontMetricsF(fallbackFont()).horizontalAdvance(fallbackText))), int(std::ceil(height))};
    return {int(std::ceil(height)), int(std::ceil(height))};
}

void BrandMark::setOpacity(double opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

void BrandMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (opacity_ >= 1) {
        draw(painter);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // Rounded up so that a fractional device size is still covered: 41 units at ratio 1.5 give 62
    // pixels.
    QImage layer(QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio))), QImage::Format_ARGB32_Premultiplied);
    // Lets the painting on the layer use the widget's own coordinates.
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        // The block ends this painter before the layer is drawn from.
        QPainter layerPainter(&layer);
        draw(layerPainter);
    }
    painter.setOpacity(opacity_);
    painter.drawImage(QPointF(0, 0), layer);
}

void BrandMark::draw(QPainter& painter) const {
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const StudioPalette palette = studioPalette(this);
    const auto picture = Brand::image(mark_, small_);
    if (!picture) {
        if (mark_ != Brand::Mark::wordmark) return;
        painter.setFont(fallbackFont());
        painter.setPen(palette.text);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, fallbackText);
        return;
    }
    const QRectF box = fitted(picture->size(), rect());
    if (mark_ == Brand::Mark::emblem) {
        picture->draw(painter, box);
        return;
    }
    // The wordmark is one colour: its shape, filled with the appearance's text colour.
    const qreal ratio = devicePixelRatioF();
    QImage shape(QSize(int(std::ceil(box.width() * ratio)), int(std::ceil(box.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(ratio);
    shape.fill(Qt::transparent);
    {
        QPainter shapePainter(&shape);
        shapePainter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        picture->draw(shapePainter, QRectF(QPointF(0, 0), box.size()));
        // SourceIn keeps the alpha already in the image and replaces its colour, so the fill lands
        // only where the picture drew, soft edges included.
        shapePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shapePainter.fillRect(QRectF(QPointF(0, 0), box.size()), palette.text);
    }
    painter.drawImage(box.topLeft(), shape);
}

}  // namespace OxbaneStudio
