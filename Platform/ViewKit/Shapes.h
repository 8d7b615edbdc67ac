#pragma once
// The shapes hand-drawn views fill and stroke: rounded rectangles, capsules and circles. A stroke is laid
// inside the shape's edge, so a 1-point outline never grows the shape.
// A tall rectangle or rounded rectangle is painted as its straight middle, plain rectangles a couple of
// dozen device lines at a time, and its two ends, the shape rasterised and clipped to their lines: the
// raster engine hands a fill of more than about a hundred spans to its thread pool and waits for it, and
// for a card-sized ground the hand-off costs more than the fill (on a busy machine many times more), as
// rasterising the whole outline again for every band did. Other tall faint shapes are painted in bands.
// Only the lines inside the painter's clip and the region being painted are painted.
#include <QBrush>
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
    // A colour brush as the colour; a gradient or pattern fills the shape in one pass, banded as a faint
    // colour is when it is not opaque.
    void fill(QPainter& painter, const QRectF& rect, const QBrush& brush) const;
    void strokeInside(QPainter& painter, const QRectF& rect, const QColor& color, qreal lineWidth) const;
};

}  // namespace Platform::ViewKit
