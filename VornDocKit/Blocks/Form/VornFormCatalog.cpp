/*
 * Builds the form's gallery page around three static sample field sets, from which the examples,
 * the named states and the knobs take their fields. A live view and its code text are produced
 * separately, by a builder that makes a new VornForm on each call and by functions that write the
 * matching host code, so a label or flag given to one has to be given to the other. The public
 * lists are function-local statics that call one another: form() asks for the examples, states,
 * props, metrics and knobs, and those ask for the field sets, so each is ready before it is read.
 */
#include "VornDocKit/Blocks/Form/VornFormCatalog.h"

#include "VornDocKit/Blocks/Form/VornForm.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using Kind = VornFormField::Kind;
using Control = VornFormStyle::Control;

// The samples go through this helper so that options and group can be left off: without them a
// field has an empty option list and no group.
VornFormField formField(QString label, QString name, Kind kind, bool required, std::optional<QString> placeholder,
                        QStringList options = {}, std::optional<QString> group = std::nullopt)
{
    // The braces fill VornFormField by position, in the order it declares its members. Label and
    // name are both strings, so swapping them would still compile.
    return {std::move(label), std::move(name), kind, required, std::move(placeholder), std::move(options), std::move(group)};
}

// A field written out as host code: label, name, kind, the required flag where set, then the optional
// members that are present.
QString formFieldCode(const VornFormField& field)
{
    // These three are written for every field, even when the kind is the default `text`.
    QList<CodeArgument> arguments{{QStringLiteral("label"), codeString(field.label)},
                                  {QStringLiteral("name"), codeString(field.name)},
                                  {QStringLiteral("kind"), codeCase(QStringLiteral("VornFormField::Kind"), rawValue(field.kind))}};
    // From here on a member at its default is left out, in the order the struct declares them. The
    // corpus field `email` is optional and has neither options nor a group, so its call carries
    // label, name, kind and placeholder.
    if (field.isRequired) arguments << CodeArgument{QStringLiteral("isRequired"), codeFlag(true)};
    // Presence decides here, not content: a placeholder set to an empty string is still written.
    // Options are a plain list, so for them emptiness stands for absence.
    if (field.placeholder) arguments << CodeArgument{QStringLiteral("placeholder"), codeString(*field.placeholder)};
    if (!field.options.isEmpty()) arguments << CodeArgument{QStringLiteral("options"), codeStrings(field.options)};
    if (field.group) arguments << CodeArgument{QStringLiteral("group"), codeString(*field.group)};
    return codeCall(QStringLiteral("VornFormField"), arguments);
}

// The form's call naming a sample set, with the ignoring callback when editable.
QString formCode(const QString& fieldsName, const QString& submitLabel, bool editable)
{
    // The set is named by the text passed in, and nothing ties that text to a real list. The
    // caller has to pass the name of the function whose fields the view beside it shows.
    QList<CodeArgument> arguments{{QStringLiteral("fields"), codeMember(fieldsName)},
                                  {QStringLiteral("submitLabel"), codeString(submitLabel)}};
    // The argument appears only for an editable form, because the mere presence of a callback is
    // what makes VornForm editable.
    if (editable) arguments << CodeArgument{QStringLiteral("onSubmit"), codeIgnoringCallback()};
    return codeCall(QStringLiteral("VornForm"), arguments);
}

// Unlike formCode, this spells each field out in full instead of naming the sample set, so the
// text can be read without knowing corpusFormFields.
QString corpusCode()
{
    QStringList fields;
    for (const VornFormField& field : corpusFormFields()) fields << formFieldCode(field);
    return codeCall(QStringLiteral("VornForm"), {{QStringLiteral("fields"), codeList(fields)},
                                                 {QStringLiteral("submitLabel"), codeString(u"Send")}});
}

VornForm::SubmitCallback ignoring(bool editable)
{
    // An empty std::function converts to false, which VornForm::isEditable reports as a read-only
    // preview.
    if (!editable) return {};
    // A callback that does nothing still counts as present, so the form becomes editable while a
    // submitted payload is dropped.
    return [](const VornForm::Values&) {};
}

VornBlockViewBuilder formView(QList<VornFormField> fields, QString submitLabel, bool editable)
{
    // The captures are copies because the builder is kept in static lists long after this call's
    // arguments are gone. Each run makes a separate form, so two views of one example share no
    // typed values.
    return [fields, submitLabel, editable](QWidget* parent) -> QWidget* {
        return new VornForm({fields, submitLabel, ignoring(editable)}, parent);
    };
}

// The result refers into the given list, so that list must outlive it; the static sample sets do.
// If a name occurs twice the first field wins.
const VornFormField& fieldNamed(const QList<VornFormField>& fields, const QString& name)
{
    for (const VornFormField& field : fields)
        if (field.name == name) return field;
    // The name must be in the list, since reaching this point is undefined behaviour. Renaming a
    // sample field therefore means changing its lookup in formStates too.
    Q_UNREACHABLE();
}

// The style is only turned into the listed values. The form itself is built from the field and the
// editable flag, so changing the style passed here changes the words beside the picture and not
// the picture.
VornBlockState formState(QString name, const VornFormField& field, bool editable, VornFormStyle style)
{
    return {std::move(name), formStateValues(style), formView({field}, QStringLiteral("Send"), editable)};
}

} // namespace

const QList<VornFormField>& corpusFormFields()
{
    // The same two fields stand as markup in form(), where `- name (text, "Your name") *` is the
    // first entry and its star is the `true` here. Labels equal names in this set. Neither text is
    // derived from the other, so they change together.
    static const QList<VornFormField> fields{
        formField(QStringLiteral("name"), QStringLiteral("name"), Kind::text, true, QStringLiteral("Your name")),
        formField(QStringLiteral("email"), QStringLiteral("email"), Kind::email, false, QStringLiteral("Email")),
    };
    return fields;
}

const QList<VornFormField>& kindFormFields()
{
    // The names serve as keys: formStates finds bio, role, subscribe, headcount, starts,
    // passphrase, notify, attachment and source in this list through fieldNamed. Role is the one
    // field with options, and it has no placeholder.
    static const QList<VornFormField> fields{
        formField(QStringLiteral("Email"), QStringLiteral("email"), Kind::email, true, QStringLiteral("you@example.com")),
        formField(QStringLiteral("Bio"), QStringLiteral("bio"), Kind::textarea, false, QStringLiteral("A short bio…")),
        formField(QStringLiteral("Role"), QStringLiteral("role"), Kind::select, true, std::nullopt,
                  {QStringLiteral("Founder"), QStringLiteral("Engineer"), QStringLiteral("Designer")}),
        formField(QStringLiteral("Subscribe"), QStringLiteral("subscribe"), Kind::checkbox, false, QStringLiteral("Send me updates")),
        formField(QStringLiteral("Headcount"), QStringLiteral("headcount"), Kind::number, false, QStringLiteral("42")),
        formField(QStringLiteral("Starts"), QStringLiteral("starts"), Kind::date, false, QStringLiteral("2026-09-21")),
        formField(QStringLiteral("Passphrase"), QStringLiteral("passphrase"), Kind::password, false, QStringLiteral("••••••••")),
        formField(QStringLiteral("Notify me"), QStringLiteral("notify"), Kind::toggle, false, QStringLiteral("Send release notes")),
        formField(QStringLiteral("Attachment"), QStringLiteral("attachment"), Kind::file, false, QStringLiteral("Choose a file…")),
        formField(QStringLiteral("Source"), QStringLiteral("source"), Kind::hidden, false, std::nullopt),
    };
    return fields;
}

const QList<VornFormField>& groupedFormFields()
{
    // Street and City carry the same group word and stand next to each other, so they belong to
    // one Shipping fieldset. The empty braces fill the options parameter, which comes before the
    // group.
    static const QList<VornFormField> fields{
        formField(QStringLiteral("Name"), QStringLiteral("name"), Kind::text, true, QStringLiteral("Ada")),
        formField(QStringLiteral("Street"), QStringLiteral("street"), Kind::text, false, QStringLiteral("1 Ocean Ave"), {},
                  QStringLiteral("Shipping")),
        formField(QStringLiteral("City"), QStringLiteral("city"), Kind::text, false, QStringLiteral("Las Vegas"), {},
                  QStringLiteral("Shipping")),
        formField(QStringLiteral("Card"), QStringLiteral("card"), Kind::number, false, QStringLiteral("•••• 4242"), {},
                  QStringLiteral("Payment")),
    };
    return fields;
}

const QList<VornBlockExample>& formExamples()
{
    // Each entry gives its submit label and editable flag twice, once for the code and once for
    // the view. The third is the only one with a callback; its fields are those of the first,
    // which shows the two modes side by side.
    static const QList<VornBlockExample> examples{
        {QStringLiteral("The corpus fixture (preview)"), formExampleWidth, corpusCode(),
         formView(corpusFormFields(), QStringLiteral("Send"), false)},
        {QStringLiteral("Every kind (preview)"), formExampleWidth,
         formCode(QStringLiteral("kindFormFields"), QStringLiteral("Request invite"), false),
         formView(kindFormFields(), QStringLiteral("Request invite"), false)},
        {QStringLiteral("Editable (a host owns the submission)"), formExampleWidth,
         formCode(QStringLiteral("corpusFormFields"), QStringLiteral("Send"), true),
         formView(corpusFormFields(), QStringLiteral("Send"), true)},
        {QStringLiteral("Fieldsets (group: Label)"), formExampleWidth,
         formCode(QStringLiteral("groupedFormFields"), QStringLiteral("Place order"), false),
         formView(groupedFormFields(), QStringLiteral("Place order"), false)},
    };
    return examples;
}

QList<VornBlockState::Value> formStateValues(const VornFormStyle& style)
{
    // The keys repeat the member names of VornFormStyle. A member added to the style shows up in
    // the states only once it has a row here.
    return {{QStringLiteral("control"), rawValue(style.control)},
            {QStringLiteral("minHeight"), numberWord(style.minHeight)},
            {QStringLiteral("showsRequiredMark"), flagWord(style.showsRequiredMark)},
            {QStringLiteral("isEditable"), flagWord(style.isEditable)}};
}

const QList<VornBlockState>& formStates()
{
    // The lambda is called on the spot, so the lookups can use short local names while the list is
    // still built only once.
    static const QList<VornBlockState> states = [] {
        const QList<VornFormField>& corpus = corpusFormFields();
        const QList<VornFormField>& kinds = kindFormFields();
        // Shorthand for a preview state, with the required mark and the editable flag both off.
        // The two editable states write their style out in full instead.
        const auto still = [](Control control, double minHeight) { return VornFormStyle{control, minHeight, false, false}; };
        // The heights are literals: 36 and 80 repeat textMinHeight and textareaMinHeight, and 0 is
        // what resolve gives a hidden field. A change to those metrics does not reach this list by
        // itself.
        return QList<VornBlockState>{
            formState(QStringLiteral("text (preview)"), fieldNamed(corpus, QStringLiteral("email")), false, still(Control::text, 36)),
            formState(QStringLiteral("text required (editable)"), fieldNamed(corpus, QStringLiteral("name")), true,
                      {Control::text, 36, true, true}),
            formState(QStringLiteral("textarea"), fieldNamed(kinds, QStringLiteral("bio")), false, still(Control::textarea, 80)),
            formState(QStringLiteral("select"), fieldNamed(kinds, QStringLiteral("role")), false, still(Control::options, 36)),
            formState(QStringLiteral("checkbox"), fieldNamed(kinds, QStringLiteral("subscribe")), false, still(Control::checkbox, 36)),
            formState(QStringLiteral("number"), fieldNamed(kinds, QStringLiteral("headcount")), false, still(Control::number, 36)),
            formState(QStringLiteral("date (a text well)"), fieldNamed(kinds, QStringLiteral("starts")), false, still(Control::text, 36)),
            formState(QStringLiteral("password (editable: a masked field)"), fieldNamed(kinds, QStringLiteral("passphrase")), true,
                      {Control::secure, 36, false, true}),
            formState(QStringLiteral("toggle (the checkbox control)"), fieldNamed(kinds, QStringLiteral("notify")), false,
                      still(Control::checkbox, 36)),
            formState(QStringLiteral("file (a text well)"), fieldNamed(kinds, QStringLiteral("attachment")), false, still(Control::text, 36)),
            formState(QStringLiteral("hidden (draws nothing)"), fieldNamed(kinds, QStringLiteral("source")), false, still(Control::hidden, 0)),
        };
    }();
    return states;
}

const QList<VornBlockProp>& formProps()
{
    using P = VornBlockProp::Provenance;
    // One row for each member of VornForm::Props, in the same order. Names, types and notes are
    // plain text, so a changed member needs its row changed by hand.
    static const QList<VornBlockProp> props{
        {QStringLiteral("fields"), QStringLiteral("QList<VornFormField>"), P::body(QStringLiteral("- Label (type, \"hint\") *")),
         QStringLiteral("the thirteen types [blocks.form]'s purpose names, plus url; a `group: Label` line opens a fieldset "
                        "(the block's purpose line), which the adapter now passes through")},
        {QStringLiteral("submitLabel"), QStringLiteral("QString"), P::attribute(QStringLiteral("submit")),
         QStringLiteral("blank draws \"Submit\"")},
        {QStringLiteral("onSubmit"), QStringLiteral("std::function<void(const QMap<QString, QString>&)>"), P::wiring(),
         QStringLiteral("the adapter reads the host's vornDocFormSubmit and wraps the payload in a VornDocFormSubmission; "
                        "unset, the form is the read-only preview")},
    };
    return props;
}

const QList<VornBlockMetric>& formMetrics()
{
    namespace M = VornFormMetrics;
    const QString pt = QStringLiteral("pt");
    // The numbers are read from the VornFormMetrics constants and follow them, but the names are
    // typed, so a new constant needs a new row. The last two are opacities, hence the unit `alpha`
    // instead of points.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
        {QStringLiteral("fieldSpacing"), M::fieldSpacing, pt},
        {QStringLiteral("labelSpacing"), M::labelSpacing, pt},
        {QStringLiteral("requiredSpacing"), M::requiredSpacing, pt},
        {QStringLiteral("controlRadius"), M::controlRadius, pt},
        {QStringLiteral("controlPaddingHorizontal"), M::controlPaddingHorizontal, pt},
        {QStringLiteral("controlPaddingVertical"), M::controlPaddingVertical, pt},
        {QStringLiteral("textMinHeight"), M::textMinHeight, pt},
        {QStringLiteral("textareaMinHeight"), M::textareaMinHeight, pt},
        {QStringLiteral("optionSpacing"), M::optionSpacing, pt},
        {QStringLiteral("optionPaddingHorizontal"), M::optionPaddingHorizontal, pt},
        {QStringLiteral("optionPaddingVertical"), M::optionPaddingVertical, pt},
        {QStringLiteral("optionStripPaddingVertical"), M::optionStripPaddingVertical, pt},
        {QStringLiteral("checkboxSpacing"), M::checkboxSpacing, pt},
        {QStringLiteral("textareaInset"), M::textareaInset, pt},
        {QStringLiteral("controlBorderWidth"), M::controlBorderWidth, pt},
        {QStringLiteral("textareaHintPaddingHorizontal"), M::textareaHintPaddingHorizontal, pt},
        {QStringLiteral("textareaHintPaddingVertical"), M::textareaHintPaddingVertical, pt},
        {QStringLiteral("groupTopPadding"), M::groupTopPadding, pt},
        {QStringLiteral("submitPaddingVertical"), M::submitPaddingVertical, pt},
        {QStringLiteral("submitRadius"), M::submitRadius, pt},
        {QStringLiteral("submitBlockedAlpha"), M::submitBlockedAlpha, QStringLiteral("alpha")},
        {QStringLiteral("submitPreviewAlpha"), M::submitPreviewAlpha, QStringLiteral("alpha")},
    };
    return metrics;
}

FormKnobProps formKnobProps(const VornBlockKnobValues& values)
{
    // The words compared below must match the choices offered in formKnobs letter for letter. A
    // pick that matches neither falls through to the corpus set.
    const QString pick = values.pick(QStringLiteral("fields"));
    const bool editable = values.isOn(QStringLiteral("editable"));
    // Fields, their name in code and the submit label are returned together, so the view and the
    // code built from one result agree. `every kind` with editable on gives the ten kind fields,
    // `kindFormFields`, `Request invite` and true.
    if (pick == QStringLiteral("every kind"))
        return {kindFormFields(), QStringLiteral("kindFormFields"), QStringLiteral("Request invite"), editable};
    if (pick == QStringLiteral("grouped"))
        return {groupedFormFields(), QStringLiteral("groupedFormFields"), QStringLiteral("Place order"), editable};
    return {corpusFormFields(), QStringLiteral("corpusFormFields"), QStringLiteral("Send"), editable};
}

QString formKnobCode(const VornBlockKnobValues& values)
{
    const FormKnobProps props = formKnobProps(values);
    // Fields are compared by value. With the knobs at their defaults this yields the same text as
    // the entry's own code; turning editable on switches to the short form that names
    // corpusFormFields and adds the callback.
    if (props.fields == corpusFormFields() && !props.isEditable) return corpusCode();
    return formCode(props.fieldsName, props.submitLabel, props.isEditable);
}

const VornBlockKnobs& formKnobs()
{
    // The defaults, editable off and the corpus set, make the knobs start on the form that the
    // entry's code describes. The view builder and formKnobCode both go through formKnobProps, so
    // a new choice is added there and in the pick list here.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("editable"), false),
         VornBlockKnob::pick(QStringLiteral("fields"),
                             {QStringLiteral("corpus"), QStringLiteral("every kind"), QStringLiteral("grouped")},
                             QStringLiteral("corpus"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const FormKnobProps props = formKnobProps(values);
            return new VornForm({props.fields, props.submitLabel, ignoring(props.isEditable)}, parent);
        },
        formKnobCode,
    };
    return knobs;
}

const VornBlockEntry& form()
{
    // The members are filled by position, and several neighbours are strings, so a swapped pair
    // would compile. Evaluating this initialiser is what first builds the lists it calls.
    static const VornBlockEntry entry{
        QStringLiteral("form"),
        QStringLiteral("VornForm"),
        QStringLiteral("FormBlockView"),
        QStringLiteral("VornFormStyle"),
        QStringLiteral("Blocks/Form"),
        VornBlockTier::site,
        QStringLiteral("The form — a stack of labelled fields on a card with a submit button, read-only by default and "
                       "editable the moment a host owns the submission."),
        QStringLiteral("clipboard"),
        formExamples(),
        formStates(),
        formProps(),
        formMetrics(),
        corpusCode(),
        QStringLiteral("::form[submit=\"Send\"]\n- name (text, \"Your name\") *\n- email (email, \"Email\")\n::"),
        formKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
