#pragma once
// A segmented control drawn from a control spec (a toolbar's segmented item): compact always, lit by the
// control's selection, disabled when the control is. With an action, a choice hands the host's control callback
// the action exactly as the item wrote it and the chosen id. It is the control itself, not a frame around one.
#include "VornDocKit/Blocks/SegmentedControl/VornDocControlSpec.h"
#include "VornDocKit/Blocks/SegmentedControl/VornSegmentedControl.h"

namespace VornDocKit {

class VornSegmentedControlView : public VornSegmentedControl {
    Q_OBJECT
public:
    explicit VornSegmentedControlView(VornDocControlSpec spec, QWidget* parent = nullptr);
    void setSpec(VornDocControlSpec spec);
    const VornDocControlSpec& spec() const { return spec_; }

private:
    // Unwired without a view to read the host from.
    static Props props(const VornDocControlSpec& spec, const QWidget* view);
    VornDocControlSpec spec_;
};

} // namespace VornDocKit
