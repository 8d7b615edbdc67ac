#pragma once
// Which keys belong to the control the keyboard is on rather than to the studio's one-key commands.
//
// Tab and Shift+Tab walk every control of a screen. Once Tab has put the keyboard on a control (it wears
// the focus ring), the keys that act on such a control are its own: Space and Return press a button,
// open a menu or a list's row (a chat in the chat list), the arrows turn a knob or move a fader. A control a click left the keyboard on keeps no
// key from the transport: the pointer, not the keyboard, was being used, and Space still plays.

#include "OxbaneStudio/Model/Controller/KeyPress.h"

class QWidget;

namespace OxbaneStudio::ControlKeys {

// `control` acts on the arrow keys, and on Home and End, PageUp and PageDown (a knob, a fader, a slider).
void takesArrows(QWidget* control);
// A key pressed while `focus` holds the keyboard is that control's own.
bool takes(const QWidget* focus, KeyPress::Key key);
// The application's focus widget takes the key.
bool focusTakes(KeyPress::Key key);
// Return and Enter press the keyboard's button as Space does (Qt's own buttons other than push buttons
// take Space only). Installed once for the application.
void install();

} // namespace OxbaneStudio::ControlKeys
