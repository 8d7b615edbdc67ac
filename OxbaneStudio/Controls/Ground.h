#pragma once
// A widget repainted at every meter tick (a meter, a readout) repaints alone when it covers itself
// with the colour under it: Qt then paints neither the window nor the widgets between under it
// again. That colour is known when every widget under it paints nothing or one flat colour over all
// of itself, down to a window or a filled background.
#include <QColor>

#include <optional>

class QPainter;
class QRect;
class QWidget;

namespace OxbaneStudio {

// A widget that lays one flat colour over all of itself (transparent for none) and paints nothing
// else under its children.
class FlatGround {
public:
    virtual QColor flatColour() const = 0;

protected:
    ~FlatGround() = default;
};

// The colour the ancestors of `widget` paint under it, when it is known.
std::optional<QColor> groundUnder(const QWidget* widget);

// For a widget that stands on the ground: marks it opaque when `on` and the ground under it is known
// (call again at show and reparenting), else paints under it as before.
void standOnGround(QWidget* widget, bool on);
// Covers `area` with the ground when the widget stands on it; first in its paint.
void paintGround(const QWidget* widget, QPainter& painter, const QRect& area);
// Repaints what stands on `ground`: its colour changed, and opaque widgets are not repainted with it.
void updateStanding(QWidget* ground);

}  // namespace OxbaneStudio
