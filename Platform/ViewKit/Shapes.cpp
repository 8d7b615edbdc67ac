#include "Platform/ViewKit/Shapes.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>

namespace Platform::ViewKit {

namespace {

// Two or three spans a line stay under the raster engine's threshold at this height.
constexpr int bandDeviceLines = 24;

// Runs `paint` once for each band of device lines the painted part of `rect` crosses, clipped to it, or
// once unclipped when the part is short, opaque or the painter is turned.
template <typename Paint>
void inBands(QPainter& painter, const QRectF& rect, const QColor& color, Paint paint) {
    // The region being painted is in the device's coordinates, which may lie off the painter's own (a
    // widget drawn into a bigger picture).
    const QTransform transform = painter.deviceTransform();
    if (color.alpha() == 255 || transform.type() > QTransform::TxScale) return paint();
    QRect visible = transform.mapRect(rect).toAlignedRect();
    if (visible.height() <= bandDeviceLines * 5 / 4) return paint();
    if (const QPaintEngine* engine = painter.paintEngine(); engine && !engine->systemClip().isEmpty())
        visible &= engine->systemClip().boundingRect();
    if (painter.hasClipping()) visible &= transform.mapRect(painter.clipBoundingRect()).toAlignedRect();
    if (visible.isEmpty()) return;
    if (visible.height() <= bandDeviceLines * 5 / 4) return paint();
    const QTransform back = transform.inverted();
    for (int top = visible.top(); top <= visible.bottom(); top += bandDeviceLines) {
        const QRect band(visible.left(), top, visible.width(), std::min(bandDeviceLines, visible.bottom() + 1 - top));
        painter.save();
        painter.setClipRect(back.mapRect(QRectF(band)), Qt::IntersectClip);
        paint();
        painter.restore();
    }
}

}  // namespace

QPainterPath Shape::path(const QRectF& rect) const {
    QPainterPath p;
    switch (kind) {
    case Kind::rectangle: p.addRect(rect); break;
    case Kind::rounded: {
        const qreal r = std::min({radius, rect.width() / 2, rect.height() / 2});
        p.addRoundedRect(rect, r, r);
        break;
    }
    case Kind::capsule: {
        const qreal r = std::min(rect.width(), rect.height()) / 2;
        p.addRoundedRect(rect, r, r);
        break;
    }
    case Kind::circle: {
        const qreal d = std::min(rect.width(), rect.height());
        p.addEllipse(QRectF(rect.center().x() - d / 2, rect.center().y() - d / 2, d, d));
        break;
    }
    }
    return p;
}

void Shape::fill(QPainter& painter, const QRectF& rect, const QColor& color) const {
    if (color.alpha() == 0 || rect.isEmpty()) return;
    const QPainterPath shape = path(rect);
    inBands(painter, rect, color, [&] { painter.fillPath(shape, color); });
}

void Shape::strokeInside(QPainter& painter, const QRectF& rect, const QColor& color, qreal lineWidth) const {
    if (color.alpha() == 0 || lineWidth <= 0 || rect.isEmpty()) return;
    const qreal half = lineWidth / 2;
    Shape inner = *this;
    if (kind == Kind::rounded) inner.radius = std::max<qreal>(0, radius - half);
    painter.save();
    painter.setPen(QPen(color, lineWidth));
    painter.setBrush(Qt::NoBrush);
    const QPainterPath outline = inner.path(rect.adjusted(half, half, -half, -half));
    inBands(painter, rect, color, [&] { painter.drawPath(outline); });
    painter.restore();
}

void Shape::fill(QPainter& painter, const QRectF& rect, const QBrush& brush) const {
    if (brush.style() == Qt::SolidPattern) return fill(painter, rect, brush.color());
    if (brush.style() == Qt::NoBrush || rect.isEmpty()) return;
    const QPainterPath shape = path(rect);
    if (brush.isOpaque()) return painter.fillPath(shape, brush);
    // Banding reads only whether the colour it is given is opaque.
    inBands(painter, rect, QColor(Qt::transparent), [&] { painter.fillPath(shape, brush); });
}

}  // namespace Platform::ViewKit
