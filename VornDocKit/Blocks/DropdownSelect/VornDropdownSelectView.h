#pragma once
// A dropdown drawn from a control spec (a toolbar's dropdown item or an app shell's head): fixed at its
// ideal width, disabled when the control is. One action serves every option: with one, a choice hands the
// host's control callback that action as stored and the chosen option's value. It is the dropdown itself,
// not a frame around one: a toolbar holds many.
#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelect.h"
#include "VornDocKit/Blocks/SegmentedControl/VornDocControlSpec.h"

namespace VornDocKit {

class VornDropdownSelectView : public VornDropdownSelect {
    Q_OBJECT
public:
    explicit VornDropdownSelectView(VornDocControlSpec spec, QWidget* parent = nullptr);
    void setSpec(VornDocControlSpec spec);
    const VornDocControlSpec& spec() const { return spec_; }

    // None without an action.
    static std::function<void(const VornDropdownOption&)> selection(const VornDocControlSpec& spec, const QWidget* view);

private:
    VornDocControlSpec spec_;
};

} // namespace VornDocKit
