#pragma once
// Windows fit the screen they open on: a window opens on the screen the user works on (the active
// window's, else the one under the pointer), at the size it asks for cut to that screen's available
// area and never below its minimum size, with its frame inside that area. A window system gives a
// window its frame only once it is mapped: until then the frame the last window got stands in for
// it, and a window is fitted again whenever its frame changes.

#include <QSize>

#include <functional>

class QScreen;
class QScrollArea;
class QWidget;

namespace OxbaneStudio::WindowFit {

// The screen a new window opens on: the active window's, else the one under the pointer, else the
// primary screen.
QScreen* openingScreen();

// The size a window may take on the screen it stands on: the screen's available area less its frame.
QSize room(const QWidget* window);

// Moves the window's frame inside its screen's available area, its top-left corner first where the
// frame is larger than the area.
void moveInside(QWidget* window);

// Cuts the window to `room`, never below its minimum size, and moves it inside.
void fit(QWidget* window);

// Puts `window` on the opening screen at `wanted`, then fits it with `fitter` (`fit` unless given),
// now, a turn after it shows, and when the window system gives it its first frame, each time only
// while the window has the size the studio gave it (another is the window manager's or the user's).
void open(QWidget* window, QSize wanted, std::function<void(QWidget*)> fitter = {});

// Opens a window around a column in `scroll`: as wide as the column and as tall as it, or as the
// screen lets it be with the rest of the column scrolling; its size follows the column's.
void openColumn(QWidget* window, QScrollArea* scroll);

// The window's size is kept under `key` in the user's defaults while it is neither maximised nor
// full screen, and read back by `remembered`; only a size the user chose, never one that fills the
// screen's room (a window cut to a small screen, or one being maximised).
void remember(QWidget* window, const char* key);
// The size kept under `key`, or `fallback` when none is.
QSize remembered(const char* key, QSize fallback);

} // namespace OxbaneStudio::WindowFit
