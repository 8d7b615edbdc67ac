#pragma once
// The launch options of the main window: 0.4 s after it is first shown no text field keeps the
// keyboard focus it was handed (one the user clicked, typed into or tabbed to by then keeps it, as does
// the field a screen hands it after the user clicked or typed into one), and
// OXBANE_STUDIO_FRAME ("900x600" or "900x600@40,120") sizes it and moves it.
// The position counts from the screen's bottom-left corner, as the studio's frames always have;
// X11 counts from the top-left, so the window's top is the screen height minus y minus the height.
// Where the window system refuses moves (Wayland), only the size applies.

#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <optional>

class QWidget;

namespace OxbaneStudio {

struct LaunchFrame {
    QSizeF size;
    std::optional<QPointF> origin; // bottom-left origin, points

    // None unless the size part reads as exactly two numbers.
    static std::optional<LaunchFrame> parse(const QString& value);
    // The window's top-left frame on a screen of `screen` (top-left coordinates); keeps `current`'s
    // position without an origin.
    QRect placed(const QRect& current, const QRect& screen) const;

    // Installs the focus release (a child of `window` named "launchFocusRelease", gone once it ran)
    // and, when the variable is set and valid, the frame on `window`.
    static void attach(QWidget* window);
};

} // namespace OxbaneStudio
