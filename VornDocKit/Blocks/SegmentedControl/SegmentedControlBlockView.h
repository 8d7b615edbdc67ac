#pragma once
// The `::segmented-control` block as a document draws it. A blank action gives no callback and the
// control is a local switch; with an action, a choice hands the host's control callback (read when the
// choice is made) the trimmed action and the chosen id, and nothing when no host listens.
#include "VornDocKit/Blocks/SegmentedControl/VornSegmentedControl.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class SegmentedControlBlockView : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::optional<QString> active;
        QString size;
        std::optional<VorndocRender::NativeAction> action;
        std::vector<VorndocRender::NativeSegmentItem> segments;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    explicit SegmentedControlBlockView(Inputs inputs, QWidget* parent = nullptr);
    void setInputs(Inputs inputs);
    VornSegmentedControl* control() const { return control_; }

    static std::vector<VornSegment> segments(const std::vector<VorndocRender::NativeSegmentItem>& items);
    // The action's text trimmed of spaces and line breaks; none when absent or blank.
    static std::optional<QString> actionRaw(const std::optional<VorndocRender::NativeAction>& action);

    static void registerIn(BlockRegistry& registry);

private:
    VornSegmentedControl::Props props() const;
    Inputs inputs_;
    VornSegmentedControl* control_;
};

} // namespace VornDocKit
