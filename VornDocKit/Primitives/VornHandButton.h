#pragma once
// A hand-drawn button that shows the pointing hand while the pointer is over it and it is enabled, so a
// disabled control never promises a click. Subclasses paint.
#include <QAbstractButton>

namespace VornDocKit {

class VornPointingHand;

class VornHandButton : public QAbstractButton {
public:
    explicit VornHandButton(QWidget* parent);

    bool hovering() const { return hovering_; }
    bool handPushed() const;

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refreshHand();

    VornPointingHand* hand_;
    bool hovering_ = false;
};

} // namespace VornDocKit
