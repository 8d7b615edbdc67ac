#pragma once
// The shapes hand-drawn views fill and stroke: rounded rectangles, capsules and circles. A stroke is laid
// inside the shape's edge, so a 1-point outline never grows the shape.
#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace Platform::ViewKit {

struct Shape {
    enum class Kind { rectangle, rounded, capsule, circle };
    Kind kind = Kind::rectangle;
    qreal radius = 0;

    static Shape rectangle() { return {Kind::rectangle, 0}; }
    static Shape rounded(qreal radius) { return {Kind::rounded, radius}; }
    static Shape capsule() { return {Kind::capsule, 0}; }
    static Shape circle() { return {Kind::circle, 0}; }

    QPainterPath path(const QRectF& rect) const;
    void fill(QPainter& painter, const QRectF& rect, const QColor& color) const;
    void strokeInside(QPainter& painter, const QRectF& rect, const QColor& color, qreal lineWidth) const;
};

}  // namespace Platform::ViewKit
