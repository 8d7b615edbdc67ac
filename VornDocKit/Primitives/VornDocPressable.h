#pragma once
// What makes a hand-drawn part a button: the pointing hand while the pointer is over it, and its press
// on a left click released inside it or on Space or Return while it has focus. It watches its view's
// events, so the view keeps only its drawing.
#include <QObject>

#include <functional>

class QWidget;

namespace VornDocKit {

class VornPointingHand;

class VornDocPressable final : public QObject {
public:
    // Attached to `view` (its child); gives the view tab focus. A view whose hand its group drives (one
    // hovered part among several) passes `withHand` false.
    VornDocPressable(QWidget* view, std::function<void()> press, bool withHand = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* view_;
    std::function<void()> press_;
    VornPointingHand* hand_;
};

} // namespace VornDocKit
