#pragma once
// The `::form` block as a document draws it: the parser's fields mapped onto the form's own, and the
// host's submit callback (the environment's host value) turned into the form's: absent, the form is the
// read-only preview; present, each press of the enabled button hands the host one submission with the
// label as written and the trimmed values. The typed values live in the form, which the renderer keeps
// across re-parses.
#include "VornDocKit/Blocks/Form/VornForm.h"
#include "VornDocKit/Renderer/HostValues.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QWidget>

#include <vector>

namespace VornDocKit {

class BlockRegistry;

class FormBlockView : public QWidget {
    Q_OBJECT
public:
    using NativeFields = std::vector<VorndocRender::NativeFormField>;
    using HostSubmit = HostCallback<const VornDocFormSubmission&>;

    FormBlockView(NativeFields fields, QString submitLabel, HostSubmit onSubmit, QWidget* parent = nullptr);

    // A new payload or a new host callback; the form keeps its values unless its field names changed.
    void setInputs(NativeFields fields, QString submitLabel, HostSubmit onSubmit);
    VornForm* form() const { return form_; }

    // The form's rules on the parser's records, for a host that prepares or checks a form undrawn.
    static QList<VornFormField> fields(const NativeFields& fields);
    static VornForm::Values initialValues(const NativeFields& fields);
    static bool isSubmittable(const VornForm::Values& values, const NativeFields& fields);
    static VornDocFormSubmission submission(const VornForm::Values& values, const NativeFields& fields,
                                            const QString& submitLabel);

    // Draws `form` blocks of `registry` with this view.
    static void registerIn(BlockRegistry& registry);

private:
    VornForm::Props props(NativeFields fields, QString submitLabel, HostSubmit onSubmit) const;
    VornForm* form_;
};

} // namespace VornDocKit
