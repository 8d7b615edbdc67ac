#pragma once
// The studio's level displays: the thin vertical meter (6 points wide, as tall as it is given) and the
// horizontal level bar (filling the frame its caller gives it). Both follow the one meter rule of
// MeterScale.h, draw exactly the level they are given, and are hidden from screen readers.
#include "OxbaneStudio/Views/Controls/Ground.h"
#include "Platform/ViewKit/AccessibleControl.h"

class QPainter;

namespace OxbaneStudio {

// Fills a tall capsule as the shape's fill would, without Qt's raster thread pool: meters repaint
// at every tick, and waking the pool costs more than their few pixels.
void fillUprightCapsule(QPainter& painter, const QRectF& box, const QColor& colour);

class LevelDisplay : public GroundedWidget, public Platform::ViewKit::AccessibleControl {
public:
    float level() const { return level_; }
    // Repaints only when the level changes.
    void setLevel(float level);

    QString accessibleLabel() const override { return QStringLiteral("Level"); }
    bool accessibleHidden() const override { return true; }
    QAccessible::Role accessibleRole() const override { return QAccessible::Indicator; }

protected:
    LevelDisplay(Qt::Orientation orientation, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation orientation_;
    float level_ = 0;
};

class VMeter : public LevelDisplay {
public:
    explicit VMeter(QWidget* parent = nullptr);
};

class LevelBar : public LevelDisplay {
public:
    explicit LevelBar(QWidget* parent = nullptr);
};

}  // namespace OxbaneStudio
