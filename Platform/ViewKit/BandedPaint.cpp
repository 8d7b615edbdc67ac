/*
 * Splits a tall paint into horizontal strips of device rows by running the same callback once per
 * strip under a narrower clip. The painted area is first cut down to what is visible, so hidden
 * rows cost no pass.
 */
#include "Platform/ViewKit/BandedPaint.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

namespace Platform::ViewKit {

namespace {

// A band of this many lines or fewer is painted whole.
constexpr int wholeDeviceLines(int lines) { return lines * 5 / 4; }

}  // namespace

QRect paintedDeviceRect(QPainter& painter, const QRectF& area) {
    // The region being painted is in the device's coordinates, which may lie off the painter's own (a
    // widget drawn into a bigger picture).
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale) return {};
    // Rounds outward, so a partly covered edge pixel still counts as painted.
    QRect visible = transform.mapRect(area).toAlignedRect();
    if (const QPaintEngine* engine = painter.paintEngine(); engine && !engine->systemClip().isEmpty())
        visible &= engine->systemClip().boundingRect();
    if (painter.hasClipping()) visible &= transform.mapRect(painter.clipBoundingRect()).toAlignedRect();
    return visible;
}

void paintDeviceRows(QPainter& painter, const QRect& columns, int top, int bottom, const std::function<void()>& paint, int lines) {
    if (bottom <= top || columns.isEmpty()) return;
    const QTransform back = painter.deviceTransform().inverted();
    // With 24 lines the limit is 30: 30 rows go in one pass, 31 in passes of 24 and 7.
    const int step = bottom - top <= wholeDeviceLines(lines) ? bottom - top : lines;
    for (int line = top; line < bottom; line += step) {
        // Without the save and restore, each band's clip would intersect the last one's and leave
        // nothing to paint.
        painter.save();
        painter.setClipRect(back.mapRect(QRectF(columns.left(), line, columns.width(), std::min(step, bottom - line))), Qt::IntersectClip);
        paint();
        painter.restore();
    }
}

void paintInBands(QPainter& painter, const QRectF& area, const std::function<void()>& paint, int lines) {
    if (painter.deviceTransform().type() > QTransform::TxScale) return paint();
    if (painter.deviceTransform().mapRect(area).height() <= wholeDeviceLines(lines)) return paint();
    const QRect visible = paintedDeviceRect(painter, area);
    if (visible.isEmpty()) return;
    if (visible.height() <= wholeDeviceLines(lines)) return paint();
    // QRect's bottom() is the last row inside, hence the 1 for an exclusive end.
    paintDeviceRows(painter, visible, visible.top(), visible.bottom() + 1, paint, lines);
}

}  // namespace Platform::ViewKit
