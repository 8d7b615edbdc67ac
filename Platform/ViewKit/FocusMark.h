#pragma once
// The keyboard's focus mark on hand-drawn buttons: a button that Tab or Backtab gives the keyboard wears
// a ring in its palette's highlight colour, 1.5 points wide just outside its edge, for as long as it
// keeps the focus (and again when its window or a menu it opened gives the focus back). A button the
// pointer gave the focus to wears none: the pointer already shows where it is. Qt's styled controls
// (check boxes, push buttons) and text fields draw their own focus, and a button that draws a ring of
// its own says so with drawsOwnFocusRing; a hand-drawn control that is no button (a knob, a fader) asks
// for the ring with wears. One watcher of the application's focus serves every window.
class QWidget;

namespace Platform::ViewKit::FocusMark {

// Starts the watcher (once; later calls do nothing).
void install();

// The corner radius of `button`'s shape, which the ring follows outside it (6 when none is set; half the
// side for a round button).
void setCornerRadius(QWidget* button, double radius);

// `button` draws its own focus ring; the watcher leaves it alone.
void drawsOwnFocusRing(QWidget* button);

// `control`, though no button, wears the ring when the keyboard reaches it.
void wears(QWidget* control);

// The ring on show: the widget it surrounds, none when no button wears it.
QWidget* markedWidget();

// The widget holding the focus when Tab or Backtab put it there (or a window or menu gave it back to
// such a widget), whether or not it wears the ring; none when the pointer or the program placed the
// focus. The keys a control acts on go to it only then: a control a click left the focus on leaves
// them to the window's own commands.
QWidget* keyboardFocused();

// Gives `widget` the focus as Tab does (a menu that opened from the keyboard hands it to its first
// row): it wears the ring and counts as reached by the keyboard, also when its window (a popup just
// shown) delivers the focus later, for another reason.
void giveKeyboard(QWidget* widget);

}  // namespace Platform::ViewKit::FocusMark
