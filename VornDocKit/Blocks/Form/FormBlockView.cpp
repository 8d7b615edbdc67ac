/*
 * Adapts parsed form records to VornForm, which does the drawing and holds the typed values.
 * Construction and setInputs both go through props(), which maps the fields and wraps the host
 * callback, so a first draw and an update follow the same rules. The static helpers apply the same
 * field mapping and then defer to VornForm, so a host's own checks match the drawn form.
 */
#include "VornDocKit/Blocks/Form/FormBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

FormBlockView::FormBlockView(NativeFields fields, QString submitLabel, HostSubmit onSubmit, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    form_ = new VornForm(props(std::move(fields), std::move(submitLabel), std::move(onSubmit)), this);
    layout->addWidget(form_);
}

void FormBlockView::setInputs(NativeFields fields, QString submitLabel, HostSubmit onSubmit)
{
    form_->setProps(props(std::move(fields), std::move(submitLabel), std::move(onSubmit)));
}

VornForm::Props FormBlockView::props(NativeFields fields, QString submitLabel, HostSubmit onSubmit) const
{
    // The class name is needed because the parameter hides the static function of the same name.
    VornForm::Props props{FormBlockView::fields(fields), submitLabel, {}};
    // An absent callback must stay empty: wrapping it would produce a callable that exists, and
    // the form would turn from preview to editable.
    if (onSubmit)
        props.onSubmit = [onSubmit, submitLabel](const VornForm::Values& payload) {
            // The captured label is the authored one, so an empty label is submitted as empty even
            // though the button then reads "Submit".
            onSubmit(VornDocFormSubmission{submitLabel, payload});
        };
    return props;
}

QList<VornFormField> FormBlockView::fields(const NativeFields& fields)
{
    QList<VornFormField> mapped;
    mapped.reserve(static_cast<qsizetype>(fields.size()));
    for (const VorndocRender::NativeFormField& field : fields) {
        // Constraints play no part in the form.
        mapped << VornFormField{field.label,       field.name,
                                VornFormField::kindFrom(field.fieldType), field.required,
                                field.placeholder, QStringList(field.options.begin(), field.options.end()),
                                field.group};
    }
    return mapped;
}

VornForm::Values FormBlockView::initialValues(const NativeFields& fields)
{
    return VornForm::initialValues(FormBlockView::fields(fields));
}

bool FormBlockView::isSubmittable(const VornForm::Values& values, const NativeFields& fields)
{
    return VornForm::isSubmittable(values, FormBlockView::fields(fields));
}

VornDocFormSubmission FormBlockView::submission(const VornForm::Values& values, const NativeFields& fields,
                                                const QString& submitLabel)
{
    // Only builds the submission; it does not check required fields, so isSubmittable has to be
    // asked separately.
    return {submitLabel, VornForm::payload(values, FormBlockView::fields(fields))};
}

void FormBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::form,
                 {[](const NativeBlock& block, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      // The result is dereferenced unchecked here and in the update below, which
                      // relies on the registry passing only blocks of the case registered here.
                      const auto* form = block.get_if<block::Form>();
                      return new FormBlockView(form->fields, form->submitLabel, environment.host.formSubmit, parent);
                  },
                  [](QWidget* view, const NativeBlock& block, const VornDocEnvironment& environment) {
                      const auto* form = block.get_if<block::Form>();
                      // The cast relies on the view having been made by the creating function
                      // above.
                      static_cast<FormBlockView*>(view)->setInputs(form->fields, form->submitLabel,
                                                                   environment.host.formSubmit);
                  }});
}

} // namespace VornDocKit
