#pragma once
// The `::chip-input` block as a document draws it: the authored label, prompt, source and chips on a
// live line; when the on-change action is a route, every commit and removal asks the host to go there.
#include "VornDocKit/Blocks/ChipInput/VornChipInput.h"

#include <vector>

namespace VornDocKit {

class BlockRegistry;

class ChipInputBlockView : public QWidget {
    Q_OBJECT
public:
    ChipInputBlockView(std::optional<QString> label, std::optional<QString> placeholder, std::optional<QString> source,
                       std::optional<QString> onChange, const std::vector<QString>& chips, QWidget* parent = nullptr);

    // The same chips as last time keep the reader's list and draft.
    void setInputs(std::optional<QString> label, std::optional<QString> placeholder, std::optional<QString> source,
                   std::optional<QString> onChange, const std::vector<QString>& chips);
    VornChipInput* input() const { return input_; }

    // Posts the trimmed route of an on-change action after each change; nothing for any other action.
    static VornChipInput::OnChange activation(const std::optional<QString>& onChange);
    static std::optional<QString> commit(const QStringList& existing, const QString& raw) { return VornChipInputStyle::commit(existing, raw); }
    static void registerIn(BlockRegistry& registry);

private:
    VornChipInput* input_;
};

} // namespace VornDocKit
