/*
 * Supplies the catalog entry for the dropdown: sample options, examples, named states, a property
 * table, metrics and interactive knobs. Most samples are written as a DropdownCall, from which the
 * shown code, the resolved style and the live view are all derived, so the three describe the same
 * arguments. The knobs take a similar route through dropdownSelectKnobProps(), which feeds both
 * their view and their code. The tables are function-local statics, built on first use, and
 * dropdownSelect() gathers them into one entry.
 */
#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelectCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// These names serve twice: they are printed in the sample code, and DropdownCall::options() picks
// its list by them.
const QString corpusName = QStringLiteral("corpusDropdownOptions");
const QString gatedName = QStringLiteral("corpusDropdownOptionsGated");

// One call of the view: which sample options (by name) and which arguments, in the parameters' order.
struct DropdownCall {
    // The samples fill these fields by position, so their order matters. {corpusName, tier} sets
    // the options and label and leaves no icon, no selection, leading alignment and no wiring.
    QString optionsName;
    std::optional<QString> label;
    std::optional<QString> icon;
    std::optional<QString> selected;
    VornDropdownAlign align = VornDropdownAlign::leading;
    bool isWired = false;

    const std::vector<VornDropdownOption>& options() const
    {
        // Any name other than gatedName gives the ungated list. Both lists are statics, so the
        // returned reference stays valid.
        return optionsName == gatedName ? corpusDropdownOptionsGated() : corpusDropdownOptions();
    }
    // The callback ignores the choice; its presence alone is what makes the control resolve as
    // wired. Unwired calls must give an empty function, as a no-op would count as wiring.
    std::function<void(const VornDropdownOption&)> onSelect() const
    {
        if (!isWired) return {};
        return [](const VornDropdownOption&) {};
    }
    VornDropdownSelect::Props props() const { return {options(), label, icon, selected, align, onSelect()}; }
    VornDropdownSelectStyle style() const
    {
        // Takes isWired directly, which agrees with what the built view reports because onSelect()
        // is non-empty exactly when isWired is set.
        return VornDropdownSelectStyle::resolve(options(), label, icon, selected, align, isWired);
    }
    QString code() const
    {
        // Only arguments that differ from the defaults are written, in the order of the fields.
        // Leading alignment is left out, so a call with just options and a label prints those two.
        QList<CodeArgument> arguments{{QStringLiteral("options"), codeMember(optionsName)}};
        if (label) arguments << CodeArgument{QStringLiteral("label"), codeString(*label)};
        if (icon) arguments << CodeArgument{QStringLiteral("icon"), codeString(*icon)};
        if (selected) arguments << CodeArgument{QStringLiteral("selected"), codeString(*selected)};
        if (align == VornDropdownAlign::trailing)
            arguments << CodeArgument{QStringLiteral("align"), codeCase(QStringLiteral("VornDropdownAlign"), QStringLiteral("trailing"))};
        if (isWired) arguments << CodeArgument{QStringLiteral("onSelect"), codeIgnoringCallback()};
        return codeCall(QStringLiteral("VornDropdownSelect"), arguments);
    }
    VornBlockViewBuilder view() const
    {
        // The props are captured by value, so the builder can run after this call object is gone,
        // and more than once; each run makes a new widget.
        return [props = props()](QWidget* parent) -> QWidget* { return new VornDropdownSelect(props, parent); };
    }
};

const QString tier = QStringLiteral("Tier");
const QString filter = QStringLiteral("filter");
const QString standard = QStringLiteral("Standard");

// An example pairs the view with the code that makes it, where dropdownState() pairs it with the
// resolved values.
VornBlockExample dropdownExample(QString title, const DropdownCall& call)
{
    return {std::move(title), dropdownSelectExampleWidth, call.code(), call.view()};
}

VornBlockState dropdownState(QString name, const DropdownCall& call)
{
    // The values are computed now from the call's style, while the view is made only when its
    // builder runs.
    return {std::move(name), dropdownSelectStateValues(call.style()), call.view()};
}

std::vector<VornDropdownOption> tiers(bool gated)
{
    // The name is used as both value and label, so a selection such as "Max" already finds its row
    // in the pass over values.
    const auto option = [](const char* name, const char* description, const char* icon, bool disabled) {
        return VornDropdownOption{QString::fromUtf8(name), QString::fromUtf8(name), QString::fromUtf8(description),
                                  QString::fromUtf8(icon), QStringLiteral("switchTier"), disabled};
    };
    // Gating disables Edge alone, and the two samples differ in nothing else. All three rows carry
    // an action, so the action count is 3 for both lists.
    return {option("Edge", "Lowest latency", "zap", gated), option("Standard", "The default tier", "layers", false),
            option("Max", "Every model", "star", false)};
}

} // namespace

std::function<void(const VornDropdownOption&)> DropdownSelectKnobProps::onSelect() const
{
    // Follows the same rule as DropdownCall::onSelect(): an empty function when not wired, a
    // callback that does nothing otherwise.
    if (!isWired) return {};
    return [](const VornDropdownOption&) {};
}

const std::vector<VornDropdownOption>& corpusDropdownOptions()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference.
    static const std::vector<VornDropdownOption> options = tiers(false);
    return options;
}

const std::vector<VornDropdownOption>& corpusDropdownOptionsGated()
{
    static const std::vector<VornDropdownOption> options = tiers(true);
    return options;
}

const QStringList& dropdownSelectSelectedPicks()
{
    // Gives Edge, Standard, Max and then "none". The last is no option: dropdownSelectKnobProps()
    // reads it as no selection, so a sample option must not use that label.
    static const QStringList picks = [] {
        QStringList labels;
        for (const VornDropdownOption& option : corpusDropdownOptions()) labels << option.label;
        return labels << QStringLiteral("none");
    }();
    return picks;
}

const QStringList& dropdownSelectAlignPicks()
{
    // These are words for VornDropdownAligns::from(), which turns "right" into trailing and "left"
    // into leading, not the stored names of the enum.
    static const QStringList picks{QStringLiteral("left"), QStringLiteral("right")};
    return picks;
}

const QList<VornBlockExample>& dropdownSelectExamples()
{
    // Each row is a title and a DropdownCall filled by position; the fields left off at the end
    // keep their defaults.
    static const QList<VornBlockExample> examples{
        dropdownExample(QStringLiteral("selected=Standard (the corpus)"), {corpusName, tier, filter, standard}),
        dropdownExample(QStringLiteral("Nothing selected — the head wears its authored label"),
                        {corpusName, tier, filter, std::nullopt}),
        dropdownExample(QStringLiteral("align=right — the head anchors trailing"),
                        {corpusName, tier, filter, standard, VornDropdownAlign::trailing}),
        dropdownExample(QStringLiteral("A gated option renders, and cannot be chosen"),
                        {gatedName, tier, std::nullopt, standard}),
        dropdownExample(QStringLiteral("Wired — a host owns the registry"),
                        {corpusName, tier, filter, standard, VornDropdownAlign::leading, true}),
    };
    return examples;
}

QList<VornBlockState::Value> dropdownSelectStateValues(const VornDropdownSelectStyle& style)
{
    // Counted from the resolved style, where blank descriptions are already none. The gated sample
    // gives 3 options, 1 gated, 3 with a description and 3 actions.
    int gated = 0, withDescription = 0;
    for (const auto& option : style.options) {
        gated += option.isDisabled ? 1 : 0;
        withDescription += option.description ? 1 : 0;
    }
    // The index shows a dash when nothing is selected, which keeps that case apart from index 0,
    // the first option.
    return {{QStringLiteral("options"), QString::number(style.options.size())},
            {QStringLiteral("label"), textWord(style.label)},
            {QStringLiteral("icon"), textWord(style.icon)},
            {QStringLiteral("align"), rawValue(style.align)},
            {QStringLiteral("selectedLabel"), textWord(style.selectedLabel)},
            {QStringLiteral("selectedIndex"), style.selectedIndex ? QString::number(*style.selectedIndex) : QStringLiteral("—")},
            {QStringLiteral("headText"), style.headText},
            {QStringLiteral("headIsPlaceholder"), flagWord(style.headIsPlaceholder)},
            {QStringLiteral("gated"), QString::number(gated)},
            {QStringLiteral("withDescription"), QString::number(withDescription)},
            {QStringLiteral("actions"), QString::number(style.actionCount)},
            {QStringLiteral("isWired"), flagWord(style.isWired)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& dropdownSelectStates()
{
    // Built in a lambda because the last state can't be written as a DropdownCall and is appended
    // by hand. "Ultra" matches no value and no label, so that state has no index and its head
    // reads "Tier".
    static const QList<VornBlockState> states = [] {
        QList<VornBlockState> list{
            dropdownState(QStringLiteral("selected=Standard — the head shows its label"), {corpusName, tier, filter, standard}),
            dropdownState(QStringLiteral("selected by LABEL — the FFI carries no value"),
                          {corpusName, tier, std::nullopt, QStringLiteral("Max")}),
            dropdownState(QStringLiteral("selected names no option — the head keeps the authored label"),
                          {corpusName, tier, std::nullopt, QStringLiteral("Ultra")}),
            dropdownState(QStringLiteral("no selected — the authored label"), {corpusName, tier}),
            dropdownState(QStringLiteral("no label and no selection — the head says Options"), {corpusName}),
            dropdownState(QStringLiteral("align=right — the head anchors trailing"),
                          {corpusName, tier, std::nullopt, standard, VornDropdownAlign::trailing}),
            dropdownState(QStringLiteral("a gated option renders, and cannot be chosen"), {gatedName, tier, std::nullopt, standard}),
            dropdownState(QStringLiteral("wired — a host owns the registry"),
                          {corpusName, tier, filter, standard, VornDropdownAlign::leading, true}),
        };
        // No options at all: a state of its own inputs, outside the two samples.
        const VornDropdownSelect::Props empty{{}, tier, filter, std::nullopt, VornDropdownAlign::leading, {}};
        // The values and the view come from separate arguments here, so a change to `empty` has to
        // be repeated in the resolve() call. With no options the head still reads "Tier" and
        // isEmpty is set.
        list << VornBlockState{QStringLiteral("no options authored — the head still draws"),
                               dropdownSelectStateValues(VornDropdownSelectStyle::resolve({}, tier, filter, std::nullopt,
                                                                                          VornDropdownAlign::leading, false)),
                               [empty](QWidget* parent) -> QWidget* { return new VornDropdownSelect(empty, parent); }};
        return list;
    }();
    return states;
}

const QList<VornBlockProp>& dropdownSelectProps()
{
    using P = VornBlockProp::Provenance;
    const QString optionalText = QStringLiteral("std::optional<QString>");
    // One row per field of VornDropdownSelect::Props, kept by hand: a field added there needs a
    // row here. The provenance tells whether it comes from a block attribute, a body item or the
    // host's wiring.
    static const QList<VornBlockProp> props{
        {QStringLiteral("options"), QStringLiteral("std::vector<VornDropdownOption>"), P::itemField(QStringLiteral("label")),
         QStringLiteral("one per `- \"Label\" …` body line; the option also carries `description=` (the row's help text — its "
                        "first drawing), `icon=` and its own `action=`. The FFI carries no value, so the label IS the value")},
        {QStringLiteral("label"), optionalText, P::attribute(QStringLiteral("label")),
         QStringLiteral("the head's words when nothing is selected; with neither a selection nor a label the head says Options")},
        {QStringLiteral("icon"), optionalText, P::attribute(QStringLiteral("icon")),
         QStringLiteral("the head's leading glyph, through the kit's icon resolver")},
        {QStringLiteral("selected"), optionalText, P::attribute(QStringLiteral("selected")),
         QStringLiteral("matched by VALUE first, then by LABEL — the mac runtime's own rule "
                        "(MacControlSynthesizer.resolveSelected), which is what lets one table serve the toolbar carrier "
                        "(values) and the FFI (labels). A miss keeps the authored label")},
        {QStringLiteral("align"), QStringLiteral("VornDropdownAlign"), P::attribute(QStringLiteral("align")),
         QStringLiteral("where the head anchors in the width it is given; `right`/`end`/`trailing` anchor trailing, anything "
                        "else leading (the parser defaults it to `left`). It had reached no drawing before session 8")},
        {QStringLiteral("onSelect"), QStringLiteral("std::function<void(const VornDropdownOption&)>"), P::wiring(),
         QStringLiteral("the wiring seam: the host that owns the registry runs the chosen option's action. A document passes "
                        "none and the rows are inert — the carrier's own behaviour")},
    };
    return props;
}

const QList<VornBlockMetric>& dropdownSelectMetrics()
{
    // The numbers are read from the constants that the head is measured and painted with, so the
    // table follows any change to them.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("headSpacing"), VornDropdownSelectMetrics::headSpacing, QStringLiteral("pt")},
        {QStringLiteral("iconSize"), VornDropdownSelectMetrics::iconSize, QStringLiteral("pt")},
    };
    return metrics;
}

DropdownSelectKnobProps dropdownSelectKnobProps(const VornBlockKnobValues& values)
{
    const bool gated = values.isOn(QStringLiteral("gated"));
    // One flag picks both the list and the name printed for it, which keeps the view and the code
    // on the same sample.
    DropdownSelectKnobProps props{gated ? corpusDropdownOptionsGated() : corpusDropdownOptions(),
                                  codeMember(gated ? gatedName : corpusName)};
    if (values.isOn(QStringLiteral("icon"))) props.icon = dropdownSelectKnobIcon;
    const QString selected = values.pick(QStringLiteral("selected"));
    // Both an empty pick and "none" leave the selection unset, and the head then falls back to its
    // label.
    if (!selected.isEmpty() && selected != u"none") props.selected = selected;
    props.align = VornDropdownAligns::from(values.pick(QStringLiteral("align")));
    props.isWired = values.isOn(QStringLiteral("selectable"));
    return props;
}

QString dropdownSelectKnobCode(const VornBlockKnobValues& values)
{
    const DropdownSelectKnobProps props = dropdownSelectKnobProps(values);
    // Works out which sample the props hold. The two lists compare unequal through Edge's disabled
    // flag, and the constant's name has to agree as well.
    const bool gated = props.options == corpusDropdownOptionsGated() && props.optionsConstant == codeMember(gatedName);
    return DropdownCall{gated ? gatedName : corpusName, dropdownSelectKnobLabel, props.icon, props.selected, props.align,
                        props.isWired}
        .code();
}

const VornBlockKnobs& dropdownSelectKnobs()
{
    // The names here must match the strings that dropdownSelectKnobProps() looks up. The starting
    // values select Standard, anchor left and show the icon, with gating and wiring off.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("selected"), dropdownSelectSelectedPicks(), standard),
         VornBlockKnob::pick(QStringLiteral("align"), dropdownSelectAlignPicks(), QStringLiteral("left")),
         VornBlockKnob::toggle(QStringLiteral("icon"), true), VornBlockKnob::toggle(QStringLiteral("gated"), false),
         VornBlockKnob::toggle(QStringLiteral("selectable"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Goes through the same translation as dropdownSelectKnobCode(), so a set of knob
            // values gives a view and code that agree.
            const DropdownSelectKnobProps props = dropdownSelectKnobProps(values);
            return new VornDropdownSelect(
                {props.options, dropdownSelectKnobLabel, props.icon, props.selected, props.align, props.onSelect()}, parent);
        },
        dropdownSelectKnobCode,
    };
    return knobs;
}

const VornBlockEntry& dropdownSelect()
{
    // The first call also builds the examples, states, props, metrics and knobs, since each is
    // fetched inside this initialiser. The document source repeats the ungated rows of tiers() by
    // hand, with the same label, icon and selection as the code sample above it, so a change to
    // the sample options has to be made in both places.
    static const VornBlockEntry entry{
        QStringLiteral("dropdown-select"),
        QStringLiteral("VornDropdownSelect"),
        QStringLiteral("DropdownSelectBlockView"),
        QStringLiteral("VornDropdownSelectStyle"),
        QStringLiteral("Blocks/DropdownSelect"),
        VornBlockTier::chrome,
        QStringLiteral("The anchored menu — a head carrying the chosen option's label, its glyph and a chevron, over rows that "
                       "mark the selection and carry each option's description and action."),
        QStringLiteral("list"),
        dropdownSelectExamples(),
        dropdownSelectStates(),
        dropdownSelectProps(),
        dropdownSelectMetrics(),
        DropdownCall{corpusName, tier, filter, standard}.code(),
        QStringLiteral("::dropdown-select[label=Tier icon=filter selected=Standard align=left]\n"
                       "- \"Edge\" description=\"Lowest latency\" action=switchTier icon=zap\n"
                       "- \"Standard\" description=\"The default tier\" action=switchTier icon=layers\n"
                       "- \"Max\" description=\"Every model\" action=switchTier icon=star\n"
                       "::"),
        dropdownSelectKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
