/*
 * Maps a Qt key event onto the studio's own key names and four modifier flags, so that callers
 * match keys without Qt's codes; a key outside the switch becomes Key::other with its modifiers
 * still set.
 */
#include "OxbaneStudio/Model/Controller/KeyPress.h"

#include <QKeyEvent>

namespace OxbaneStudio {

KeyPress KeyPress::from(const QKeyEvent& event)
{
    KeyPress press;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    press.shift = modifiers & Qt::ShiftModifier;
    press.control = modifiers & Qt::ControlModifier;
    press.option = modifiers & Qt::AltModifier;
    press.command = modifiers & Qt::MetaModifier;
    switch (event.key()) {
    case Qt::Key_Space: press.key = Key::space; break;
    case Qt::Key_R: press.key = Key::r; break;
    // Qt reports the main Return key and the keypad's Enter as different keys, and they stay apart
    // here.
    case Qt::Key_Return: press.key = Key::returnKey; break;
    case Qt::Key_Enter: press.key = Key::keypadEnter; break;
    case Qt::Key_Home: press.key = Key::home; break;
    case Qt::Key_Backspace: press.key = Key::backspace; break;
    case Qt::Key_Delete: press.key = Key::forwardDelete; break;
    case Qt::Key_Left: press.key = Key::left; break;
    case Qt::Key_Right: press.key = Key::right; break;
    default: press.key = Key::other; break;
    }
    return press;
}

} // namespace OxbaneStudio
