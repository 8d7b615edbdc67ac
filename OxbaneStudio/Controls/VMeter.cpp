#include "OxbaneStudio/Controls/VMeter.h"

#include "OxbaneStudio/Controls/MeterScale.h"
#include "OxbaneStudio/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Shapes.h"

#include <QPainter>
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

void LevelDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const StudioPalette p = studioPalette(this);
    const QRectF box = rect();
    Shape::capsule().fill(painter, box, p.border);
    const MeterReading reading = MeterReading::of(level_);
    if (reading.fraction <= 0) return;
    const QRectF lit = orientation_ == Qt::Vertical
                           ? QRectF(0, box.height() * (1 - reading.fraction), box.width(), box.height() * reading.fraction)
                           : QRectF(0, 0, box.width() * reading.fraction, box.height());
    Shape::capsule().fill(painter, lit, reading.colour(p));
}

VMeter::VMeter(QWidget* parent) : LevelDisplay(Qt::Vertical, parent) {
    setFixedWidth(6);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

LevelBar::LevelBar(QWidget* parent) : LevelDisplay(Qt::Horizontal, parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

}  // namespace OxbaneStudio
