#pragma once
// A widget repainted at every meter tick (a meter, a readout) repaints alone when it covers itself
// with the colour under it: Qt then paints neither the window nor the widgets between under it
// again. That colour is known when every widget under it paints nothing or one flat colour over all
// of itself, down to a window or a filled background.
#include <QColor>
#include <QWidget>

#include <optional>

class QEvent;
class QPainter;
class QRect;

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

// A widget that can stand on the ground: it is then opaque while the ground under it is known (looked
// at again when it is shown or moves to another parent) and covers itself with that ground first in
// its paint, so a new reading repaints it alone. Off the ground, Qt paints under it as under any widget.
class GroundedWidget : public QWidget {
public:
    // Covers itself with the flat colour under it, so a new reading repaints the widget alone.
    void setOnGround(bool on);

protected:
    using QWidget::QWidget;
    // Covers `area` with the ground when the widget stands on it; first in its paint.
    void paintGround(QPainter& painter, const QRect& area) const;
    bool event(QEvent* event) override;

private:
    void stand();

    bool onGround_ = false;
};

// Repaints what stands on `ground`: its colour changed, and opaque widgets are not repainted with it.
void updateStanding(QWidget* ground);

}  // namespace OxbaneStudio
