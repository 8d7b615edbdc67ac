#pragma once
// The `::recipient-picker` block as a document draws it: the authored registry and mode on the picker
// card; when the on-submit action is a route, the submit button asks the host to go there.
#include "VornDocKit/Blocks/RecipientPicker/VornRecipientPicker.h"

namespace VornDocKit {

class BlockRegistry;

class RecipientPickerBlockView : public QWidget {
    Q_OBJECT
public:
    RecipientPickerBlockView(QString source, QString mode, std::optional<QString> onSubmit, QWidget* parent = nullptr);

    // Keeps what the reader typed into the chip field.
    void setInputs(QString source, QString mode, std::optional<QString> onSubmit);
    VornRecipientPicker* picker() const { return picker_; }

    static bool isMultiMode(const std::optional<QString>& mode) { return VornRecipientModes::from(mode) == VornRecipientMode::multi; }
    // Posts the trimmed route of an on-submit action at each press; nothing for any other action.
    static std::function<void()> activation(const std::optional<QString>& onSubmit);
    static void registerIn(BlockRegistry& registry);

private:
    VornRecipientPicker* picker_;
};

} // namespace VornDocKit
