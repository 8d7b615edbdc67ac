#include "OxbaneStudio/Controls/VMeter.h"

#include "OxbaneStudio/Controls/MeterScale.h"
#include "OxbaneStudio/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Shapes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstring>

namespace OxbaneStudio {

using Platform::ViewKit::Shape;

LevelDisplay::LevelDisplay(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation) {
    AccessibleControl::install();
}

void LevelDisplay::setLevel(float level) {
    if (std::memcmp(&level, &level_, sizeof level) == 0) return;  // NaN included
    level_ = level;
    update();
}

// A vertical capsule: its round ends antialiased, its straight middle as whole-pixel rows in
// rectangle fills. Qt's raster engine hands an antialiased fill of a tall meter to its thread pool
// (three spans a line, from 96 spans on); waking the pool at every tick costs more than the fill.
void fillUprightCapsule(QPainter& painter, const QRectF& box, const QColor& colour) {
    const qreal radius = box.width() / 2;
    const int firstRow = int(std::ceil(box.top() + radius));
    const int endRow = int(std::floor(box.bottom() - radius));
    if (endRow - firstRow < 8 || box.left() != std::floor(box.left()) || box.width() != std::floor(box.width())) {
        Shape::capsule().fill(painter, box, colour);
        return;
    }
    // Each end is the half of a disc as wide as the meter that lies outside the middle rows.
    const QRectF top(box.left(), box.top(), box.width(), box.width());
    const QRectF bottom(box.left(), box.bottom() - box.width(), box.width(), box.width());
    for (const auto& [disc, rows] : {std::pair{top, QRectF(box.left(), box.top(), box.width(), firstRow - box.top())},
                                     std::pair{bottom, QRectF(box.left(), endRow, box.width(), box.bottom() - endRow)}}) {
        painter.save();
        painter.setClipRect(rows, Qt::IntersectClip);
        Shape::circle().fill(painter, disc, colour);
        painter.restore();
    }
    // The middle in bands of 64 rows: a translucent or clipped rectangle fill goes by spans too.
    for (int row = firstRow; row < endRow; row += 64)
        painter.fillRect(QRect(int(box.left()), row, int(box.width()), std::min(64, endRow - row)), colour);
}

void LevelDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const StudioPalette p = studioPalette(this);
    const QRectF box = rect();
    const bool upright = orientation_ == Qt::Vertical;
    const auto fill = [&](const QRectF& shape, const QColor& colour) {
        if (upright) fillUprightCapsule(painter, shape, colour);
        else Shape::capsule().fill(painter, shape, colour);
    };
    fill(box, p.border);
    const MeterReading reading = MeterReading::of(level_);
    if (reading.fraction <= 0) return;
    const QRectF lit = upright ? QRectF(0, box.height() * (1 - reading.fraction), box.width(), box.height() * reading.fraction)
                               : QRectF(0, 0, box.width() * reading.fraction, box.height());
    fill(lit, reading.colour(p));
}

VMeter::VMeter(QWidget* parent) : LevelDisplay(Qt::Vertical, parent) {
    setFixedWidth(6);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

LevelBar::LevelBar(QWidget* parent) : LevelDisplay(Qt::Horizontal, parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

}  // namespace OxbaneStudio
