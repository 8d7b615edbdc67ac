#pragma once
// A change to a screen's controls held back while a mouse button is down. A click is a press and a
// release on one control: a rebuild between them takes the pressed control away, and the click with
// it. A change asked for while a button is held runs once it is let go, after the click it ends.

#include <QObject>

#include <functional>

namespace Platform::ViewKit {

class AfterRelease : public QObject {
public:
    // `change` runs on the owner's thread; it goes with `owner`.
    AfterRelease(QObject* owner, std::function<void()> change);

    // Runs the change now when no button is down, else once, after the release.
    void request();
    bool waits() const { return waits_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> change_;
    bool waits_ = false;
};

} // namespace Platform::ViewKit
