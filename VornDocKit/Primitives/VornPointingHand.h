#pragma once
// The pointing-hand cursor over an interactive part of a block. The cursor is the application's override
// cursor stack, shared by every view, so each view pops exactly what it pushed: one push while wanted,
// one pop when no longer wanted, when hidden, or when the view goes away.
#include <QObject>

class QWidget;

namespace VornDocKit {

class VornPointingHand final : public QObject {
public:
    // Attached to `view` (its child); starts unpushed.
    explicit VornPointingHand(QWidget* view);
    ~VornPointingHand() override;

    // Callers track hovering themselves and pass the conjunction.
    static bool wanted(bool hovering, bool interactive) { return hovering && interactive; }

    void setWanted(bool wanted);
    bool pushed() const { return pushed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pop();
    bool pushed_ = false;
};

}  // namespace VornDocKit
