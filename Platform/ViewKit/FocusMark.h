#pragma once
// The keyboard's focus mark on hand-drawn buttons: a button that Tab or Backtab gives the keyboard wears
// a ring in its palette's highlight colour, 1.5 points wide just outside its edge, for as long as it
// keeps the focus (and again when its window or a menu it opened gives the focus back). A button the
// pointer gave the focus to wears none: the pointer already shows where it is. Qt's styled controls
// (check boxes, push buttons) and text fields draw their own focus, and a button that draws a ring of
// its own says so with drawsOwnFocusRing. One watcher of the application's focus serves every window.
class QWidget;

namespace Platform::ViewKit::FocusMark {

// Starts the watcher (once; later calls do nothing).
void install();

// The corner radius of `button`'s shape, which the ring follows outside it (6 when none is set; half the
// side for a round button).
void setCornerRadius(QWidget* button, double radius);

// `button` draws its own focus ring; the watcher leaves it alone.
void drawsOwnFocusRing(QWidget* button);

// The ring on show: the widget it surrounds, none when no button wears it.
QWidget* markedWidget();

}  // namespace Platform::ViewKit::FocusMark
