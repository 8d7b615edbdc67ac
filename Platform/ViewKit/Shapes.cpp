#include "Platform/ViewKit/Shapes.h"

#include <QPainter>
#include <algorithm>

namespace Platform::ViewKit {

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
    painter.fillPath(path(rect), color);
}

void Shape::strokeInside(QPainter& painter, const QRectF& rect, const QColor& color, qreal lineWidth) const {
    if (color.alpha() == 0 || lineWidth <= 0 || rect.isEmpty()) return;
    const qreal half = lineWidth / 2;
    Shape inner = *this;
    if (kind == Kind::rounded) inner.radius = std::max<qreal>(0, radius - half);
    painter.save();
    painter.setPen(QPen(color, lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(inner.path(rect.adjusted(half, half, -half, -half)));
    painter.restore();
}

}  // namespace Platform::ViewKit
