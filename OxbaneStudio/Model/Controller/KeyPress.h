#pragma once
// One key-down of the application as the controller's key monitor reads it: which of the studio's
// keys it is and the modifiers held. Ctrl, Alt and Meta are the Control, Option and Command keys
// of the key table; Shift is allowed with every key.

#include <optional>

class QKeyEvent;

namespace OxbaneStudio {

struct KeyPress {
    enum class Key { space, r, returnKey, keypadEnter, home, backspace, forwardDelete, left, right, other };

    Key key = Key::other;
    bool shift = false;
    bool control = false;
    bool option = false;
    bool command = false;

    static KeyPress from(const QKeyEvent& event);
};

} // namespace OxbaneStudio
