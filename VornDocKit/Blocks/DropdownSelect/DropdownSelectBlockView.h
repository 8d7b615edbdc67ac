#pragma once
// The `::dropdown-select` block as a document draws it. Document options carry no value of their own,
// so an option's label is its value; an option's own action is what a choice hands the host's control
// callback, with that label. As soon as one option carries an action the menu counts as wired, also
// when no host listens.
#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelect.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class DropdownSelectBlockView : public VornDropdownSelect {
    Q_OBJECT
public:
    struct Inputs {
        std::optional<QString> label;
        std::optional<QString> icon;
        std::optional<QString> selected;
        QString align;
        std::vector<VorndocRender::NativeDropdownOption> options;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    explicit DropdownSelectBlockView(Inputs inputs, QWidget* parent = nullptr);
    void setInputs(Inputs inputs);

    static std::vector<VornDropdownOption> options(const std::vector<VorndocRender::NativeDropdownOption>& options);
    // None when no option has an action; else a choice hands the host's callback (read from `view`'s
    // environment when chosen) the option's trimmed action and its value, or nothing without one.
    static std::function<void(const VornDropdownOption&)> selection(
        const std::vector<VorndocRender::NativeDropdownOption>& options, const QWidget* view);

    static void registerIn(BlockRegistry& registry);

private:
    // Unwired without a view to read the host from.
    static Props props(const Inputs& inputs, const QWidget* view);
    Inputs inputs_;
};

} // namespace VornDocKit
