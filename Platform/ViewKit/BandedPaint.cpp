#include "Platform/ViewKit/BandedPaint.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace Platform::ViewKit {

void paintInBands(QPainter& painter, const QRect& area, const std::function<void()>& paint) {
    // Two or three spans a line stay under the pool's threshold at this height.
    constexpr qreal bandDeviceLines = 24;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const int band = std::max(1, static_cast<int>(bandDeviceLines / std::max<qreal>(ratio, 1)));
    for (int top = area.top(); top <= area.bottom(); top += band) {
        painter.save();
        painter.setClipRect(QRect(area.left(), top, area.width(), std::min(band, area.bottom() + 1 - top)), Qt::IntersectClip);
        paint();
        painter.restore();
    }
}

}  // namespace Platform::ViewKit
