#pragma once
// The context menu of a selectable text: Copy (while something is selected) and Select All (while there
// is text), each showing its key, so every selectable text of the kit offers the same two entries.
#include <QPoint>

#include <functional>

class QWidget;

namespace VornDocKit {

struct VornDocCopyMenu {
    bool canCopy = false;
    bool canSelectAll = false;
    std::function<void()> copy;
    std::function<void()> selectAll;

    // Shows the menu at `globalPos` over `owner` and runs the entry chosen. Opened from the keyboard (the
    // menu key, Shift+F10), the keyboard lands on its first entry that is on.
    void exec(QWidget* owner, const QPoint& globalPos, bool fromKeyboard) const;
};

} // namespace VornDocKit
