/*
 * Turns small sample descriptions into everything the gallery page of the chip input shows. A
 * sample yields both the widget's arguments and the code text printed for it, so a drawn line and
 * its printed call come from one source. States go a step further: the sample's arguments also run
 * through VornChipInputStyle::resolve, and the result is spelled out as name and value rows. The
 * knobs join the same path by turning their switches into a sample first. The entry at the end
 * gathers the lists, each a function-local static built on first call and returned by reference
 * for the life of the program.
 */
#include "VornDocKit/Blocks/ChipInput/VornChipInputCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// ChipInputKnobProps in the header repeats this label and the prompt below as its defaults, and
// the document text in chipInput() spells them out again, so a change here has to be made there
// too.
const QString toLabel = QStringLiteral("To:");
const QString namePrompt = QStringLiteral("Type a name…");
const QString contacts = QStringLiteral("contacts");
const QString composeAction = QStringLiteral("invoke:messages.compose");

// One sample line: the view's arguments (the draft is its initial draft; a wired line gets a callback
// that ignores the list).
struct ChipSample {
    std::optional<QString> label;
    std::optional<QString> placeholder;
    std::optional<QString> source;
    // A flag rather than a list, because chipCode prints the name chipInputChips instead of the
    // entries; a sample can therefore show that list or nothing.
    bool chips = false;
    QString draft = {};
    std::optional<QString> action = {};
    bool isWired = false;
};

// The braces fill Props by position, so the order here must follow the declaration order in
// VornChipInput.h.
VornChipInput::Props chipPropsOf(const ChipSample& sample)
{
    VornChipInput::Props props{sample.label, sample.placeholder, sample.source, sample.chips ? chipInputChips() : QStringList(),
                               sample.draft, sample.action, {}};
    // An empty lambda still makes the std::function test as set, which is what separates a wired
    // sample from one whose onChange is left empty.
    if (sample.isWired) props.onChange = [](const QStringList&) {};
    return props;
}

// Prints just the arguments a sample sets, in the order Props declares them. A sample of label,
// prompt, no source and chips gives three: label, placeholder, chips. The draft is tested
// untrimmed, so one made of spaces would still be printed.
QString chipCode(const ChipSample& sample)
{
    QList<CodeArgument> arguments;
    if (sample.label) arguments << CodeArgument{QStringLiteral("label"), codeString(*sample.label)};
    if (sample.placeholder) arguments << CodeArgument{QStringLiteral("placeholder"), codeString(*sample.placeholder)};
    if (sample.source) arguments << CodeArgument{QStringLiteral("source"), codeString(*sample.source)};
    if (sample.chips) arguments << CodeArgument{QStringLiteral("chips"), codeMember(QStringLiteral("chipInputChips"))};
    if (!sample.draft.isEmpty()) arguments << CodeArgument{QStringLiteral("initialDraft"), codeString(sample.draft)};
    if (sample.action) arguments << CodeArgument{QStringLiteral("onChangeAction"), codeString(*sample.action)};
    if (sample.isWired) arguments << CodeArgument{QStringLiteral("onChange"), codeIgnoringCallback()};
    return codeCall(QStringLiteral("VornChipInput"), arguments);
}

// The sample is captured by copy because the builder outlives this call, and the callers pass
// temporaries; a captured reference would dangle by the time a widget is built.
VornBlockViewBuilder chipView(const ChipSample& sample)
{
    return [sample](QWidget* parent) -> QWidget* { return new VornChipInput(chipPropsOf(sample), parent); };
}

VornBlockExample chipExample(QString title, const ChipSample& sample)
{
    return {std::move(title), chipInputExampleWidth, chipCode(sample), chipView(sample)};
}

VornBlockState chipInputState(QString name, const VornChipInputStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), chipInputStateValues(style), std::move(view)};
}

// The style is resolved from the very arguments the widget gets, with the initial draft standing
// as the draft. The rows are thus a snapshot of the line as first drawn and do not follow what a
// reader then types or removes. Passing isWired directly agrees with the props, since chipPropsOf
// sets onChange exactly when that flag is on.
VornBlockState chipState(QString name, const ChipSample& sample)
{
    const VornChipInput::Props props = chipPropsOf(sample);
    return chipInputState(std::move(name),
                          VornChipInputStyle::resolve(props.label, props.placeholder, props.source, props.chips, props.initialDraft,
                                                      props.onChangeAction, sample.isWired),
                          chipView(sample));
}

// Only whether the chips are empty survives the conversion: a filled list is shown as
// chipInputChips(), whatever it holds. The action and the wiring keep their defaults, so a knob
// line is never wired.
ChipSample chipKnobSample(const ChipInputKnobProps& props)
{
    return {props.label, props.placeholder, props.source, !props.chips.isEmpty(), props.initialDraft};
}

} // namespace

// Needs at least two entries: chipInput() reads the first and second for its document text, and
// the duplicate state in chipInputStates() lower-cases the second.
const QStringList& chipInputChips()
{
    static const QStringList chips{QStringLiteral("Pellor Vane"), QStringLiteral("Mirae")};
    return chips;
}

QString chipInputDraftName() { return QStringLiteral("Ansel"); }

// In the draft example "Ansel" matches neither committed chip, so the style has a pending chip and
// canCommit is true. The second example leaves the chips flag at its default of false, which the
// footnote needs.
const QList<VornBlockExample>& chipInputExamples()
{
    static const QList<VornBlockExample> examples{
        chipExample(QStringLiteral("Two recipients committed (the corpus)"), {toLabel, namePrompt, std::nullopt, true}),
        chipExample(QStringLiteral("Empty — the source footnote says what it would filter"), {toLabel, namePrompt, contacts}),
        chipExample(QStringLiteral("A draft typed — the add control lights"), {std::nullopt, namePrompt, std::nullopt, true, chipInputDraftName()}),
        chipExample(QStringLiteral("A host that owns the recipients takes every commit"),
                    {toLabel, std::nullopt, contacts, false, QString(), composeAction, true}),
    };
    return examples;
}

// The placeholder goes in without textWord because resolve always fills it, with the fallback if
// need be. The chips row holds the count, not the names.
QList<VornBlockState::Value> chipInputStateValues(const VornChipInputStyle& style)
{
    return {{QStringLiteral("label"), textWord(style.label)},
            {QStringLiteral("placeholder"), style.placeholder},
            {QStringLiteral("usesFallbackPlaceholder"), flagWord(style.usesFallbackPlaceholder)},
            {QStringLiteral("chips"), QString::number(style.chips.size())},
            {QStringLiteral("sourceDetail"), textWord(style.sourceDetail)},
            {QStringLiteral("showsSource"), flagWord(style.showsSource)},
            {QStringLiteral("canCommit"), flagWord(style.canCommit)},
            {QStringLiteral("pending"), textWord(style.pending)},
            {QStringLiteral("on-change"), textWord(style.action)},
            {QStringLiteral("isWired"), flagWord(style.isWired)}};
}

// The refusals can be traced through VornChipInputStyle::commit: "   " trims to nothing, and
// "mirae" equals the committed "Mirae" once case is ignored, so both leave pending absent and
// canCommit false. With chips and a source together, showsSource is false because it requires an
// empty list.
const QList<VornBlockState>& chipInputStates()
{
    static const QList<VornBlockState> states{
        chipState(QStringLiteral("empty"), {toLabel, namePrompt}),
        chipState(QStringLiteral("two chips committed"), {toLabel, namePrompt, std::nullopt, true}),
        chipState(QStringLiteral("source, empty — the footnote shows"), {toLabel, namePrompt, contacts}),
        chipState(QStringLiteral("source, with chips — the footnote is gone"), {toLabel, namePrompt, contacts, true}),
        chipState(QStringLiteral("no label, no placeholder — the fallback prompt"), {std::nullopt, std::nullopt, std::nullopt, true}),
        chipState(QStringLiteral("a blank draft — the add control is off"), {toLabel, namePrompt, std::nullopt, false, QStringLiteral("   ")}),
        chipState(QStringLiteral("a draft that commits"), {toLabel, namePrompt, std::nullopt, true, chipInputDraftName()}),
        chipState(QStringLiteral("a duplicate draft — nothing to add"), {toLabel, namePrompt, std::nullopt, true, chipInputChips()[1].toLower()}),
        chipState(QStringLiteral("on-change recorded, a host wired"), {toLabel, std::nullopt, contacts, false, QString(), composeAction, true}),
    };
    return states;
}

// Provenance tells where a value comes from: an attribute of the directive, its body lines, or
// wiring in code. The attribute name can differ from the parameter, as with onChangeAction,
// written on-change in a document.
const QList<VornBlockProp>& chipInputProps()
{
    using Provenance = VornBlockProp::Provenance;
    const QString optionalText = QStringLiteral("std::optional<QString>");
    static const QList<VornBlockProp> props{
        {QStringLiteral("label"), optionalText, Provenance::attribute(QStringLiteral("label")),
         QStringLiteral("the row above the well (\"To:\"); a blank one draws no row at all")},
        {QStringLiteral("placeholder"), optionalText, Provenance::attribute(QStringLiteral("placeholder")),
         QStringLiteral("the field's prompt; a blank one draws the fallback \"Add…\", so the well always says what it wants")},
        {QStringLiteral("source"), optionalText, Provenance::attribute(QStringLiteral("source")),
         QStringLiteral("the registry a host would filter the suggestions from — drawn as the monospaced footnote, and ONLY while "
                        "nothing is committed")},
        {QStringLiteral("chips"), QStringLiteral("QStringList"), Provenance::body(QStringLiteral("- Chip per committed chip")),
         QStringLiteral("the SEED of the committed list, not a binding: once a reader has added or removed one the list is theirs, "
                        "and a new seed re-seeds it")},
        {QStringLiteral("initialDraft"), QStringLiteral("QString"), Provenance::wiring(),
         QStringLiteral("the field's own seed, so the page can draw a line with a draft typed; the reader owns the field after that")},
        {QStringLiteral("onChangeAction"), optionalText, Provenance::attribute(QStringLiteral("on-change")),
         QStringLiteral("the authored action, verbatim — a state row a reader can see. A raw action never reaches the link service "
                        "from the component (the callback law); the adapter posts the /route")},
        {QStringLiteral("onChange"), QStringLiteral("std::function<void(const QStringList&)>"), Provenance::wiring(),
         QStringLiteral("the wiring seam: a host that owns the recipients hears every commit and removal with the whole list")},
    };
    return props;
}

// The values are read from VornChipInputMetrics rather than retyped, so the page follows a change
// to a constant; a newly added constant still needs its own row.
const QList<VornBlockMetric>& chipInputMetrics()
{
    namespace M = VornChipInputMetrics;
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("fieldPaddingHorizontal"), M::fieldPaddingHorizontal, pt},
        {QStringLiteral("fieldPaddingVertical"), M::fieldPaddingVertical, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipFillAlpha"), M::chipFillAlpha, QStringLiteral("alpha")},
        {QStringLiteral("closeGlyphSize"), M::closeGlyphSize, pt},
        {QStringLiteral("addGlyphSize"), M::addGlyphSize, pt},
        {QStringLiteral("chipSpacing"), M::chipSpacing, pt},
        {QStringLiteral("chipLabelSpacing"), M::chipLabelSpacing, pt},
    };
    return metrics;
}

// The label starts out set, so its switch can only clear it, while source, chips and draft start
// empty and are filled when on. The key strings must match the toggles declared in
// chipInputKnobs(). The prompt has no switch and stays at its default.
ChipInputKnobProps chipInputKnobProps(const VornBlockKnobValues& values)
{
    ChipInputKnobProps props;
    if (!values.isOn(QStringLiteral("label"))) props.label.reset();
    if (values.isOn(QStringLiteral("source"))) props.source = contacts;
    if (values.isOn(QStringLiteral("chips"))) props.chips = chipInputChips();
    if (values.isOn(QStringLiteral("draft"))) props.initialDraft = chipInputDraftName();
    return props;
}

QString chipInputKnobCode(const VornBlockKnobValues& values) { return chipCode(chipKnobSample(chipInputKnobProps(values))); }

// The view builder and the code writer both pass through chipInputKnobProps and chipKnobSample,
// which keeps the printed call in step with the drawn widget. At the default switches (label and
// chips on) the code equals that of the first example.
const VornBlockKnobs& chipInputKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("label"), true), VornBlockKnob::toggle(QStringLiteral("chips"), true),
         VornBlockKnob::toggle(QStringLiteral("source"), false), VornBlockKnob::toggle(QStringLiteral("draft"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return chipView(chipKnobSample(chipInputKnobProps(values)))(parent); },
        chipInputKnobCode,
    };
    return knobs;
}

// Building the entry calls the other accessors, so their lists are finished first. None of them
// may call back into chipInput(): re-entering the initialisation of a local static is undefined
// behaviour.
const VornBlockEntry& chipInput()
{
    static const VornBlockEntry entry{
        QStringLiteral("chip-input"),
        QStringLiteral("VornChipInput"),
        QStringLiteral("ChipInputBlockView"),
        QStringLiteral("VornChipInputStyle"),
        QStringLiteral("Blocks/ChipInput"),
        VornBlockTier::chrome,
        QStringLiteral("The compose \"To:\" line — a label, the committed chips with their close glyph, and an inline filter well that "
                       "commits on return; blank and duplicate drafts are refused."),
        QStringLiteral("tag"),
        chipInputExamples(),
        chipInputStates(),
        chipInputProps(),
        chipInputMetrics(),
        chipCode({toLabel, namePrompt, std::nullopt, true}),
        QStringLiteral("::chip-input[label=\"To:\" placeholder=\"Type a name…\" source=contacts on-change=\"invoke:messages.compose\"]\n- ") +
            chipInputChips()[0] + QStringLiteral("\n- ") + chipInputChips()[1] + QStringLiteral("\n::"),
        chipInputKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
