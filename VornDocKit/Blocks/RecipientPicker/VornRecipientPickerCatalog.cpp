/*
 * Describes the recipient picker to the component gallery and drives its live knobs. One small
 * sample struct is the common source: from it come the picker's props, the code text and the
 * resolved style, so what a page shows and what it prints agree. The fixed examples and states use
 * hand-written samples, while the knobs turn the reader's choices into a sample and take the same
 * path. The entry gathers all the lists, so asking for it first builds them too.
 */
#include "VornDocKit/Blocks/RecipientPicker/VornRecipientPickerCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

const QString recipientPickerSource = QStringLiteral("contacts");
const QString recipientPickerRoute = QStringLiteral("/messages/new");

VornRecipientPicker::Props pickerPropsOf(const RecipientPickerKnobProps& sample)
{
    // onSubmit() gives a callback that does nothing when the sample is wired, so the gallery's
    // button can be enabled and pressed with no effect outside the page.
    return {sample.source, sample.mode, sample.onSubmitAction, sample.onSubmit()};
}

// The view's call with the arguments that differ from its defaults; the single mode is the default.
QString pickerCode(const RecipientPickerKnobProps& sample)
{
    // Arguments are added in the order in which Props declares its members. The gallery's first
    // example yields just source; its wired example yields source, mode, onSubmitAction and
    // onSubmit.
    QList<CodeArgument> arguments;
    // Tests whether a value is present, not whether it has text, so a source that is set but empty
    // would still be printed.
    if (sample.source) arguments << CodeArgument{QStringLiteral("source"), codeString(*sample.source)};
    // Compares with multi by name, so a further mode would be left out of the printed code until
    // it is handled here.
    if (sample.mode == VornRecipientMode::multi)
        arguments << CodeArgument{QStringLiteral("mode"), codeCase(QStringLiteral("VornRecipientMode"), VornRecipientModes::rawValue(sample.mode))};
    if (sample.onSubmitAction) arguments << CodeArgument{QStringLiteral("onSubmitAction"), codeString(*sample.onSubmitAction)};
    if (sample.isWired) arguments << CodeArgument{QStringLiteral("onSubmit"), QStringLiteral("[] {}")};
    return codeCall(QStringLiteral("VornRecipientPicker"), arguments);
}

VornBlockViewBuilder pickerView(const RecipientPickerKnobProps& sample)
{
    // The sample is captured by value because the builder is stored in lists that live as long as
    // the program, long after the reference passed in is gone. Each call makes a new picker owned
    // by the given parent.
    return [sample](QWidget* parent) -> QWidget* { return new VornRecipientPicker(pickerPropsOf(sample), parent); };
}

VornBlockExample pickerExample(QString title, const RecipientPickerKnobProps& sample)
{
    // Code and view are made from the same sample, so an example cannot print arguments other than
    // those it was built with.
    return {std::move(title), recipientPickerExampleWidth, pickerCode(sample), pickerView(sample)};
}

VornBlockState recipientPickerState(QString name, const VornRecipientPickerStyle& style, VornBlockViewBuilder view)
{
    // Takes a style that is already resolved, so the listed values come from the resolver and are
    // not worked out a second time here.
    return {std::move(name), recipientPickerStateValues(style), std::move(view)};
}

VornBlockState pickerState(QString name, const RecipientPickerKnobProps& sample)
{
    // Passes isWired where the picker itself passes bool(onSubmit). The two agree because
    // onSubmit() returns a non-empty function exactly when isWired is true; changing one without
    // the other would make the listed values differ from the view beside them.
    return recipientPickerState(std::move(name),
                                VornRecipientPickerStyle::resolve(sample.mode, sample.source, sample.onSubmitAction, sample.isWired),
                                pickerView(sample));
}

} // namespace

std::function<void()> RecipientPickerKnobProps::onSubmit() const { return isWired ? std::function<void()>([] {}) : std::function<void()>(); }

const QStringList& recipientPickerModes()
{
    // Filled from the list of modes by a lambda that runs on the first call, so a mode added to
    // that list shows up in the knob without an edit here.
    static const QStringList modes = [] {
        QStringList words;
        for (VornRecipientMode mode : VornRecipientModes::all()) words << VornRecipientModes::rawValue(mode);
        return words;
    }();
    return modes;
}

const QList<VornBlockExample>& recipientPickerExamples()
{
    // Samples are aggregates, and members left out keep their defaults: a lone source means single
    // mode, no action and no callback, while empty braces drop the source too. The order of the
    // values is the order in which the struct declares its members.
    static const QList<VornBlockExample> examples{
        pickerExample(QStringLiteral("One recipient — the reply-to seam"), {recipientPickerSource}),
        pickerExample(QStringLiteral("Many — the group-compose seam"), {recipientPickerSource, VornRecipientMode::multi}),
        pickerExample(QStringLiteral("Wired — the submit control lights"),
                      {recipientPickerSource, VornRecipientMode::multi, recipientPickerRoute, true}),
        pickerExample(QStringLiteral("No source — the head carries the block alone"), {}),
    };
    return examples;
}

QList<VornBlockState::Value> recipientPickerStateValues(const VornRecipientPickerStyle& style)
{
    // The action and the wiring are separate rows because either can be present without the other.
    // Optional values go through textWord() and flags through flagWord(), as each row holds text.
    return {{QStringLiteral("mode"), style.modeWord},
            {QStringLiteral("isMulti"), flagWord(style.isMulti)},
            {QStringLiteral("heading"), style.heading},
            {QStringLiteral("placeholder"), style.placeholder},
            {QStringLiteral("submitLabel"), style.submitLabel},
            {QStringLiteral("source"), textWord(style.source)},
            {QStringLiteral("showsSource"), flagWord(style.showsSource)},
            {QStringLiteral("on-submit"), textWord(style.action)},
            {QStringLiteral("isWired"), flagWord(style.isWired)},
            {QStringLiteral("canSubmit"), flagWord(style.canSubmit())}};
}

const QList<VornBlockState>& recipientPickerStates()
{
    // The third and fourth states differ in the last flag alone, which shows that the callback,
    // not the recorded action, makes the control live. The unknown mode is passed through
    // VornRecipientModes::from and not written as single, so that state shows what the fallback
    // really yields.
    static const QList<VornBlockState> states{
        pickerState(QStringLiteral("single"), {recipientPickerSource}),
        pickerState(QStringLiteral("multi"), {recipientPickerSource, VornRecipientMode::multi}),
        pickerState(QStringLiteral("on-submit recorded, no host — the control is off"),
                    {recipientPickerSource, VornRecipientMode::multi, recipientPickerRoute}),
        pickerState(QStringLiteral("a host wired — the control is live"),
                    {recipientPickerSource, VornRecipientMode::multi, recipientPickerRoute, true}),
        pickerState(QStringLiteral("an unknown mode reads as single"),
                    {recipientPickerSource, VornRecipientModes::from(QStringLiteral("everything"))}),
        pickerState(QStringLiteral("no source — the parser's rejected registry lands here"), {std::nullopt, VornRecipientMode::multi}),
    };
    return states;
}

const QList<VornBlockProp>& recipientPickerProps()
{
    using Provenance = VornBlockProp::Provenance;
    // The first three parameters are tied to attributes an author can write. onSubmit is marked as
    // wiring because a callback has no written form in a document and must come from the host.
    static const QList<VornBlockProp> props{
        {QStringLiteral("source"), QStringLiteral("std::optional<QString>"), Provenance::attribute(QStringLiteral("source")),
         QStringLiteral("the registry a host resolves the entries from, drawn monospaced at the head's trailing edge; the parser "
                        "hands an EMPTY string for a source it rejected, which lands here as no source")},
        {QStringLiteral("mode"), QStringLiteral("VornRecipientMode"), Provenance::attribute(QStringLiteral("mode")),
         QStringLiteral("single takes one entry, multi many; anything else is single — the parser's own fallback, repeated in "
                        "VornRecipientModes::from. One word decides the head, the chip, the field's prompt and the submit label")},
        {QStringLiteral("onSubmitAction"), QStringLiteral("std::optional<QString>"), Provenance::attribute(QStringLiteral("on-submit")),
         QStringLiteral("the authored action, verbatim — a state row a reader can see. A raw action never reaches the link service "
                        "from the component (the callback law); the adapter posts the /route")},
        {QStringLiteral("onSubmit"), QStringLiteral("std::function<void()>"), Provenance::wiring(),
         QStringLiteral("the wiring seam: a host that owns the compose hears the submit. The control is live only where one is "
                        "listening — recording an action is not the same as having somewhere to send it")},
    };
    return props;
}

const QList<VornBlockMetric>& recipientPickerMetrics()
{
    namespace M = VornRecipientPickerMetrics;
    const QString pt = QStringLiteral("pt");
    // Values are read from the constants the picker draws with, so a changed metric shows here by
    // itself; a new one has to be added by hand.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("headGlyphSize"), M::headGlyphSize, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("rowAvatarSize"), M::rowAvatarSize, pt},
        {QStringLiteral("rowBarHeight"), M::rowBarHeight, pt},
        {QStringLiteral("rowBarCornerRadius"), M::rowBarCornerRadius, pt},
        {QStringLiteral("rowPaddingHorizontal"), M::rowPaddingHorizontal, pt},
        {QStringLiteral("rowPaddingVertical"), M::rowPaddingVertical, pt},
        {QStringLiteral("rowCornerRadius"), M::rowCornerRadius, pt},
        {QStringLiteral("rowFillAlpha"), M::rowFillAlpha, QStringLiteral("alpha")},
        {QStringLiteral("rowWidthFraction"), M::rowWidthFraction, QString()},
        {QStringLiteral("rowWidthStep"), M::rowWidthStep, QString()},
        {QStringLiteral("submitPaddingHorizontal"), M::submitPaddingHorizontal, pt},
        {QStringLiteral("submitPaddingVertical"), M::submitPaddingVertical, pt},
        {QStringLiteral("placeholderRows"), double(M::placeholderRows), QStringLiteral("rows")},
    };
    return metrics;
}

RecipientPickerKnobProps recipientPickerKnobProps(const VornBlockKnobValues& values)
{
    // Starts from the defaults, so a toggle that is off leaves its optional unset, not set to
    // empty text.
    RecipientPickerKnobProps props;
    if (values.isOn(QStringLiteral("source"))) props.source = recipientPickerSource;
    // The knob hands back a word, which goes through the same conversion as the block's mode
    // attribute.
    props.mode = VornRecipientModes::from(values.pick(QStringLiteral("mode")));
    if (values.isOn(QStringLiteral("on-submit"))) props.onSubmitAction = recipientPickerRoute;
    // Independent of the on-submit toggle. With multi picked, source and on-submit on and wired
    // off, the sample is contacts, multi, /messages/new and false, the same as the state in which
    // the action is recorded but no host listens.
    props.isWired = values.isOn(QStringLiteral("wired"));
    return props;
}

// Uses the same conversion as the live view below, so the printed code follows the knobs together
// with the picker.
QString recipientPickerKnobCode(const VornBlockKnobValues& values) { return pickerCode(recipientPickerKnobProps(values)); }

const VornBlockKnobs& recipientPickerKnobs()
{
    // The knob names must match the strings recipientPickerKnobProps() looks up, since nothing but
    // the text ties them together. The starting values, single with a source and the other two
    // off, make the same sample as the one whose code the entry shows.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("mode"), recipientPickerModes(), QStringLiteral("single")),
         VornBlockKnob::toggle(QStringLiteral("source"), true), VornBlockKnob::toggle(QStringLiteral("on-submit"), false),
         VornBlockKnob::toggle(QStringLiteral("wired"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return pickerView(recipientPickerKnobProps(values))(parent); },
        recipientPickerKnobCode,
    };
    return knobs;
}

const VornBlockEntry& recipientPicker()
{
    // The fields are filled by position and several neighbours are plain strings, so two swapped
    // lines would still compile. The list functions called here each build their own static on the
    // way; none of them may call recipientPicker() in turn, because re-entering a static while it
    // is being initialized is undefined behaviour.
    static const VornBlockEntry entry{
        QStringLiteral("recipient-picker"),
        QStringLiteral("VornRecipientPicker"),
        QStringLiteral("RecipientPickerBlockView"),
        QStringLiteral("VornRecipientPickerStyle"),
        QStringLiteral("Blocks/RecipientPicker"),
        VornBlockTier::chrome,
        QStringLiteral("The group-compose picker — a head that names its registry, the mode as its own chip, the token field over "
                       "placeholder rows the host would resolve, and a submit control that is live only where a host is listening."),
        QStringLiteral("users"),
        recipientPickerExamples(),
        recipientPickerStates(),
        recipientPickerProps(),
        recipientPickerMetrics(),
        pickerCode({recipientPickerSource}),
        QStringLiteral("::recipient-picker[source=contacts mode=multi on-submit=/messages/new]\n::"),
        recipientPickerKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
