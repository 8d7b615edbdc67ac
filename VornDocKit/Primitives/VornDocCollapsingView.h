#pragma once
// A view that can draw nothing (a reference list without entries, a citation definition) and then takes
// no space: it stays hidden whoever asks to show it, so the layout around it leaves no gap either, and it
// shows again by itself once it has something to draw, unless a host hid it on purpose. `Base` is the
// widget class the view draws with (a plain widget, or a painted view).
#include <QWidget>

namespace VornDocKit {

template <class Base>
class VornDocCollapsing : public Base {
public:
    using Base::Base;

    void setVisible(bool visible) override
    {
        hiddenWhileEmpty_ = visible && drawsNothing();
        Base::setVisible(visible && !drawsNothing());
    }

protected:
    virtual bool drawsNothing() const = 0;
    // Call after the inputs changed.
    void followContent()
    {
        // A new widget is hidden until shown with its parent: only a host's own hide is left alone.
        const bool hostHid = this->isHidden() && this->testAttribute(Qt::WA_WState_ExplicitShowHide) && !hiddenWhileEmpty_;
        if (drawsNothing() && !hostHid) {
            hiddenWhileEmpty_ = true;
            Base::setVisible(false);
        } else if (!drawsNothing() && hiddenWhileEmpty_) {
            hiddenWhileEmpty_ = false;
            Base::setVisible(true);
        }
    }

private:
    bool hiddenWhileEmpty_ = false;
};

using VornDocCollapsingView = VornDocCollapsing<QWidget>;

} // namespace VornDocKit
