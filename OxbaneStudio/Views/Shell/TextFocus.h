#pragma once
// Whether a key is typing or a command of the studio's, and where the keyboard focus rests when no
// text field should hold it.
//
// A key is typing whenever the focus widget or one of its ancestors up to its window is an editable
// text field: a click into a text editor lands on its viewport and a combo box types through its
// own line edit, and both are the field. Every one-key command of the studio (Space, R, Return,
// Home, the arrows, Delete) asks this before it acts.
//
// A window that keeps no focus widget hands the focus, when it is active again (after a sheet,
// popover or dialog closes), to the first field of its tab order, the song's name: the next Space
// would type into it. So the focus rests on the window's home instead: a main window's content,
// any other window itself.

class QObject;
class QWidget;

namespace OxbaneStudio::TextFocus {

// An editable text field: a line edit, a plain or rich text editor, a spin box or a combo box one
// types into, none of them read-only.
bool isTextField(const QWidget* widget);
// True when a key pressed while `focus` holds the keyboard belongs to a text field.
bool takesText(const QWidget* focus);
// The application's focus widget takes text.
bool typing();
// Where the keyboard rests in `window` when no control holds it.
QWidget* home(QWidget* window);
// Moves the focus from the text field that holds it to that field's window's home: in `window` only,
// when given; else in whichever window holds the keyboard, if it keeps its home (keepHome).
void release(QWidget* window = nullptr);

// Keeps `window` from handing its focus to a field on its own: when the widget holding the focus
// (or one around it) is hidden or disabled, or the window comes back with its focus widget gone, the
// focus goes home. Where the focus was stays where it was otherwise; a popup or window that closes gives it
// back there.
void keepHome(QWidget* window);

} // namespace OxbaneStudio::TextFocus
