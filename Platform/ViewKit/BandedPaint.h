#pragma once
// Translucent grounds painted in bands. The raster engine hands a fill of more than about a hundred spans
// (a few dozen lines of a rounded card) to its thread pool and waits for it; for a card-sized faint ground
// the hand-off costs more than the fill, and on a busy machine many times more. Painting the same shapes
// once per band of a couple of dozen device lines, clipped to the band, keeps every fill under that.
#include <QRect>

#include <functional>

class QPainter;

namespace Platform::ViewKit {

// Runs `paint` once for each band across `area` (in the painter's coordinates), clipped to it.
void paintInBands(QPainter& painter, const QRect& area, const std::function<void()>& paint);

}  // namespace Platform::ViewKit
