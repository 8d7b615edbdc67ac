#include "Platform/ViewKit/Shapes.h"

#include "Platform/ViewKit/BandedPaint.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Platform::ViewKit {

namespace {

// Paints an upright shape whose sides are straight between its ends (a rectangle or a rounded one) as
// its ends and its middle: `part(box)` (the shape rasterised as if it had `box`, the same shape cut
// short, so the rasteriser walks only the lines of one end) clipped to the device lines of each end,
// which reach `depth` (in the painter's units) in from the top and the bottom, and `middle(back, top,
// bottom, device)` the device lines between them with plain rectangles. The pieces share no line, so a
// faint colour is blended once everywhere; a short, turned or nearly all-corner shape is painted whole
// (in bands: an opaque fill of many lines goes to the thread pool as a faint one does). Only the lines
// being painted are painted.
template <typename Part, typename Middle>
void inPieces(QPainter& painter, const QRectF& rect, qreal depth, Part part, Middle middle) {
    const auto whole = [&] { part(rect); };
    const auto undivided = [&] { paintInBands(painter, rect, whole); };
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale) return whole();
    const QRectF device = transform.mapRect(rect);
    const qreal deviceDepth = depth * std::abs(transform.m22());
    const int top = static_cast<int>(std::ceil(device.top() + deviceDepth));
    const int bottom = static_cast<int>(std::floor(device.bottom() - deviceDepth));
    if (bottom - top < bandDeviceLines) return undivided();
    // A hairline's antialiasing reaches a pixel out of the shape.
    const qreal outX = 1 / std::abs(transform.m11()), outY = 1 / std::abs(transform.m22());
    const QRect visible = paintedDeviceRect(painter, rect.adjusted(-outX, -outY, outX, outY));
    if (visible.isEmpty()) return;
    const int first = visible.top();
    const int end = visible.bottom() + 1;
    const QTransform back = transform.inverted();
    // Each end's own corners, and the cut one's a line past the clip.
    const qreal headBottom = std::min(rect.bottom(), back.map(QPointF(0, top)).y() + depth + outY);
    const qreal footTop = std::max(rect.top(), back.map(QPointF(0, bottom)).y() - depth - outY);
    paintDeviceRows(painter, visible, first, std::min(top, end), [&] { part(QRectF(rect.left(), rect.top(), rect.width(), headBottom - rect.top())); });
    if (std::max(top, first) < std::min(bottom, end)) middle(back, std::max(top, first), std::min(bottom, end), device);
    paintDeviceRows(painter, visible, std::max(bottom, first), end, [&] { part(QRectF(rect.left(), footTop, rect.width(), rect.bottom() - footTop)); });
}

// Fills the device columns from `left` to `right` (fractions antialiased as the shape's own edge) over
// the device lines from `top` to `bottom`, a band at a time unless the fill is one opaque run a line.
void fillDeviceRows(QPainter& painter, const QTransform& back, qreal left, qreal right, int top, int bottom, const QColor& color) {
    const bool whole = left == std::floor(left) && right == std::floor(right) && color.alpha() == 255;
    const int step = whole ? bottom - top : bandDeviceLines;
    for (int line = top; line < bottom; line += step)
        painter.fillRect(back.mapRect(QRectF(left, line, right - left, std::min(step, bottom - line))), color);
}

// How far in from the top and the bottom a shape's corners reach, or -1 when its sides are not straight.
qreal cornerDepth(const Shape& shape, const QRectF& rect) {
    switch (shape.kind) {
    case Shape::Kind::rectangle: return 0;
    case Shape::Kind::rounded: return std::max<qreal>(0, std::min({shape.radius, rect.width() / 2, rect.height() / 2}));
    case Shape::Kind::capsule:
    case Shape::Kind::circle: break;
    }
    return -1;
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
    const qreal depth = cornerDepth(*this, rect);
    if (depth < 0) {
        const QPainterPath shape = path(rect);
        const auto whole = [&] { painter.fillPath(shape, color); };
        return paintInBands(painter, rect, whole, curvedBandDeviceLines);
    }
    inPieces(painter, rect, depth, [&](const QRectF& box) { painter.fillPath(path(box), color); }, [&](const QTransform& back, int top, int bottom, const QRectF& device) {
        fillDeviceRows(painter, back, device.left(), device.right(), top, bottom, color);
    });
}

void Shape::strokeInside(QPainter& painter, const QRectF& rect, const QColor& color, qreal lineWidth) const {
    if (color.alpha() == 0 || lineWidth <= 0 || rect.isEmpty()) return;
    const qreal half = lineWidth / 2;
    Shape inner = *this;
    if (kind == Kind::rounded) inner.radius = std::max<qreal>(0, radius - half);
    painter.save();
    painter.setPen(QPen(color, lineWidth));
    painter.setBrush(Qt::NoBrush);
    const auto outlineOf = [&](const QRectF& box) { painter.drawPath(inner.path(box.adjusted(half, half, -half, -half))); };
    const auto whole = [&] { outlineOf(rect); };
    // The outline's corners (or a square corner's join) reach a line's width past where the fill's do.
    const qreal depth = cornerDepth(*this, rect);
    const qreal sideWidth = lineWidth * std::abs(painter.deviceTransform().m11());
    if (depth < 0 || painter.deviceTransform().mapRect(rect).width() < 2 * sideWidth + 2) {
        paintInBands(painter, rect, whole, depth < 0 ? curvedBandDeviceLines : bandDeviceLines);
    } else {
        // Qt draws a line a device pixel wide or thinner a pixel wide, fainter by as much as it is thinner.
        const bool hairline = sideWidth <= 1;
        QColor side = color;
        if (hairline) side.setAlphaF(color.alphaF() * float(sideWidth));
        const qreal drawn = hairline ? 1 : sideWidth;
        inPieces(painter, rect, depth + lineWidth, outlineOf, [&](const QTransform& back, int top, int bottom, const QRectF& device) {
            const qreal left = device.left() + sideWidth / 2, right = device.right() - sideWidth / 2;
            fillDeviceRows(painter, back, left - drawn / 2, left + drawn / 2, top, bottom, side);
            fillDeviceRows(painter, back, right - drawn / 2, right + drawn / 2, top, bottom, side);
        });
    }
    painter.restore();
}

void Shape::fill(QPainter& painter, const QRectF& rect, const QBrush& brush) const {
    if (brush.style() == Qt::SolidPattern) return fill(painter, rect, brush.color());
    if (brush.style() == Qt::NoBrush || rect.isEmpty()) return;
    const QPainterPath shape = path(rect);
    paintInBands(painter, rect, [&] { painter.fillPath(shape, brush); });
}

}  // namespace Platform::ViewKit
