#pragma once
// Grounds painted in bands. The raster engine hands a blend of more than about a hundred spans (a few
// dozen lines of a rounded card, faint or opaque: its antialiased edges blend) to its thread pool and
// waits for it; for a card-sized ground the hand-off costs more than the fill, and on a busy machine many
// times more. Painting the same shapes once per band of a couple of dozen device lines, clipped to the
// band, keeps every fill under that.
// Only the bands inside the painter's clip and the region the device is painting are painted.
#include <QRect>
#include <QRectF>

#include <functional>

class QPainter;

namespace Platform::ViewKit {

// The device lines one band holds: two or three spans a line stay under the pool's threshold.
inline constexpr int bandDeviceLines = 24;
// The same for a curved shape (a capsule, a circle, an arc): its flat top and bottom lines break into a
// span a pixel along their antialiased run, so a band holds fewer lines.
inline constexpr int curvedBandDeviceLines = 8;

// The part of `area` (in the painter's coordinates) being painted, in whole device pixels: inside the
// painter's clip and the region the device paints. Empty when none is, or when the painter is turned
// (the answer would not be a rectangle).
QRect paintedDeviceRect(QPainter& painter, const QRectF& area);

// Runs `paint` clipped to the device lines from `top` to `bottom` (exclusive) and the device columns of
// `columns`: once when they are a band's `lines` or a little more, else once per band.
void paintDeviceRows(QPainter& painter, const QRect& columns, int top, int bottom, const std::function<void()>& paint,
                     int lines = bandDeviceLines);

// Runs `paint` once for each band across the painted part of `area`, clipped to it; once unclipped when
// that part is short or the painter is turned.
void paintInBands(QPainter& painter, const QRectF& area, const std::function<void()>& paint, int lines = bandDeviceLines);

}  // namespace Platform::ViewKit
