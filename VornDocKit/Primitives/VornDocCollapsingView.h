#pragma once
// A view that can draw nothing (a reference list without entries, a citation definition) and then takes
// no space: it stays hidden whoever asks to show it, so the layout around it leaves no gap either, and it
// shows again by itself once it has something to draw, unless a host hid it on purpose.
#include <QWidget>

namespace VornDocKit {

class VornDocCollapsingView : public QWidget {
public:
    using QWidget::QWidget;

    void setVisible(bool visible) override;

protected:
    virtual bool drawsNothing() const = 0;
    // Call after the inputs changed.
    void followContent();

private:
    bool hiddenWhileEmpty_ = false;
};

} // namespace VornDocKit
