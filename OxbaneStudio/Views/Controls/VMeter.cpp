#include "OxbaneStudio/Views/Controls/VMeter.h"

#include "OxbaneStudio/Views/Controls/MeterScale.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Shapes.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <cstring>

namespace OxbaneStudio {

using Platform::ViewKit::Shape;

LevelDisplay::LevelDisplay(Qt::Orientation orientation, QWidget* parent) : GroundedWidget(parent), orientation_(orientation) {
    AccessibleControl::install();
}

void LevelDisplay::setLevel(float level) {
    if (std::memcmp(&level, &level_, sizeof level) == 0) return;  // NaN included
    level_ = level;
    update();
}

namespace {

// The antialiased disc a meter's round ends are cut from, drawn once per colour, width and pixel
// ratio: a meter repaints at every tick, and filling two curved paths each time costs more than the
// rest of it.
const QImage& disc(const QColor& colour, int width, qreal ratio) {
    static auto* cache = new std::map<std::tuple<QRgb, int, int>, QImage>;
    if (cache->size() > 64) cache->clear();   // meters use a few palette colours; this only bounds it
    QImage& image = (*cache)[{colour.rgba(), width, int(std::lround(ratio * 100))}];
    if (image.isNull()) {
        const int side = int(std::ceil(width * ratio));
        image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        Shape::circle().fill(painter, QRectF(0, 0, width, width), colour);
    }
    return image;
}

}  // namespace

// A vertical capsule: its round ends cut from a cached disc, its straight middle as whole-pixel rows
// in rectangle fills. Qt's raster engine hands an antialiased fill of a tall meter to its thread pool
// (three spans a line, from 96 spans on); waking the pool at every tick costs more than the fill.
void fillUprightCapsule(QPainter& painter, const QRectF& box, const QColor& colour) {
    const qreal radius = box.width() / 2;
    const int firstRow = int(std::ceil(box.top() + radius));
    const int endRow = int(std::floor(box.bottom() - radius));
    if (endRow - firstRow < 8 || box.left() != std::floor(box.left()) || box.width() != std::floor(box.width())) {
        Shape::capsule().fill(painter, box, colour);
        return;
    }
    // Each end is the part of a disc as wide as the meter that lies outside the middle rows.
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QImage& cap = disc(colour, int(box.width()), ratio);
    const qreal side = box.width();
    const QRectF topRows(box.left(), box.top(), side, firstRow - box.top());
    const QRectF bottomRows(box.left(), endRow, side, box.bottom() - endRow);
    painter.drawImage(topRows, cap, QRectF(0, 0, side * ratio, topRows.height() * ratio));
    painter.drawImage(bottomRows, cap,
                      QRectF(0, (side - bottomRows.height()) * ratio, side * ratio, bottomRows.height() * ratio));
    // The middle in bands of 64 rows: a translucent or clipped rectangle fill goes by spans too.
    for (int row = firstRow; row < endRow; row += 64)
        painter.fillRect(QRect(int(box.left()), row, int(box.width()), std::min(64, endRow - row)), colour);
}

void LevelDisplay::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintGround(painter, event->rect());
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
