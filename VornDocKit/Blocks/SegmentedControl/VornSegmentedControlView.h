#pragma once
// A segmented control drawn from a control spec (a toolbar's segmented item): compact always, lit by the
// control's selection, disabled when the control is. With an action, a choice hands the host's control callback
// the action exactly as the item wrote it and the chosen id.
#include "VornDocKit/Blocks/SegmentedControl/VornDocControlSpec.h"
#include "VornDocKit/Blocks/SegmentedControl/VornSegmentedControl.h"

namespace VornDocKit {

class VornSegmentedControlView : public QWidget {
    Q_OBJECT
public:
    explicit VornSegmentedControlView(VornDocControlSpec spec, QWidget* parent = nullptr);
    void setSpec(VornDocControlSpec spec);
    const VornDocControlSpec& spec() const { return spec_; }
    VornSegmentedControl* control() const { return control_; }
    QSize sizeHint() const override { return control_->sizeHint(); }

private:
    VornSegmentedControl::Props props() const;
    VornDocControlSpec spec_;
    VornSegmentedControl* control_;
};

} // namespace VornDocKit
