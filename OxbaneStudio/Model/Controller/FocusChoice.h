#pragma once
// Which widget the user put the keyboard focus in, one per window: by clicking, tabbing, a shortcut
// or an action of the studio's own. A field that the window system gave the focus to (a window
// coming back after a sheet or dialog, a popup closing) was not chosen, so keys that the studio
// uses, Space first, still work there.

#include <QObject>
#include <QPointer>

#include <vector>

namespace OxbaneStudio {

class FocusChoice : public QObject {
public:
    explicit FocusChoice(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    // True when `focus` is the widget the user chose in its window.
    bool chose(const QObject* focus) const;

private:
    std::vector<QPointer<QObject>> chosen_;
};

} // namespace OxbaneStudio
