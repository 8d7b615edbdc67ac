/*
 * Keeps one reduction reading and paints it as a fill growing downwards: setDb() stores it and
 * asks for a repaint, and paintEvent() scales it through fraction().
 */
#include "OxbaneStudio/Views/Mix/ReductionMeter.h"

#include "OxbaneStudio/Views/Controls/VMeter.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Shapes.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace OxbaneStudio {

using Platform::ViewKit::Shape;

ReductionMeter::ReductionMeter(QWidget* parent) : GroundedWidget(parent) {
    setFixedWidth(6);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void ReductionMeter::setDb(float db) {
    // NaN never equals itself, so the second test stops a run of NaN readings from repainting each
    // time.
    if (db == db_ || (db != db && db_ != db_)) return;
    db_ = db;
    update();
}

double ReductionMeter::fraction(float db) {
    if (!(db > 0)) return 0;
    // 3 dB fills a quarter of the height; 15 dB is held at the full height.
    return std::clamp(double(db) / 12, 0.0, 1.0);
}

void ReductionMeter::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintGround(painter, event->rect());
    painter.setRenderHint(QPainter::Antialiasing);
    const StudioPalette palette = studioPalette(this);
    const QRectF box = rect();
    fillUprightCapsule(painter, box, palette.border);
    const double filled = fraction(db_) * box.height();
    if (filled > 0) fillUprightCapsule(painter, QRectF(box.left(), box.top(), box.width(), filled), palette.accent);
}

}  // namespace OxbaneStudio
