#pragma once
// The `::action` block as a document draws it: the parser's fields mapped onto the form's own, and the
// host's submit callback turned into the form's. Absent, the block is the read-only preview; present, each
// press of the enabled button hands the host one submission: the resolved button words and the trimmed
// values, nothing of the verb, the target or the prompt. The typed values live in the form, which the
// renderer keeps across re-parses.
#include "VornDocKit/Blocks/Action/VornAction.h"
#include "VornDocKit/Renderer/HostValues.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QWidget>

#include <vector>

namespace VornDocKit {

class BlockRegistry;

class ActionBlockView : public QWidget {
    Q_OBJECT
public:
    using NativeFields = std::vector<VorndocRender::NativeFormField>;
    using HostSubmit = HostCallback<const VornDocFormSubmission&>;

    struct Inputs {
        QString method;
        QString target;
        QString label;
        NativeFields fields;
        std::optional<QString> confirm;
    };

    ActionBlockView(Inputs inputs, HostSubmit onSubmit, QWidget* parent = nullptr);

    // A new payload or a new host callback.
    void setInputs(Inputs inputs, HostSubmit onSubmit);
    const Inputs& inputs() const { return inputs_; }
    VornAction* action() const { return action_; }

    // The button's words: the label trimmed, or "Submit".
    QString submitLabel() const;
    // None without a host callback; else forwards the form's values to the host once per call.
    VornForm::SubmitCallback bridge() const;

    // Draws `action` blocks of `registry` with this view.
    static void registerIn(BlockRegistry& registry);

private:
    VornAction::Props props() const;

    Inputs inputs_;
    HostSubmit onSubmit_;
    VornAction* action_;
};

} // namespace VornDocKit
