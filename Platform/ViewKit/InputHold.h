#pragma once
// The person's input to the studio's windows held back while a window of another program stands over
// them as a modal dialog of the studio's would (the desktop's file chooser): the mouse, the keys, the
// wheel, touch, drops, and the presses and values a screen reader or voice control sends through the
// accessibility bridge to the studio's own faces (its buttons, controls, knobs, pedals and popup
// rows, each of which asks active()); Qt's faces of text fields and combo boxes still take a text or
// a value set through the bridge. The windows are drawn as ever and keep their focus; the window
// manager's close still reaches them.
#include <QObject>

class QWidget;

namespace Platform::ViewKit {

class InputHold : public QObject {
public:
    InputHold();
    ~InputHold() override;
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    // Whether a hold stands.
    static bool active();

    // The accessible face of the application's buttons (tool buttons aside): Qt's own, whose press,
    // toggle and menu a hold refuses. Installed once the application is made and before any button
    // is: the factories of the studio's own controls, installed later, stand before it.
    static void installAccessibleButtons();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace Platform::ViewKit
