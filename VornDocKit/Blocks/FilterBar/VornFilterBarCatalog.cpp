/*
 * Turns one sample of filter bar settings into what the gallery shows for it: a printed call, a
 * builder for the live widget, and a named state with resolved values. Examples, states and knobs
 * all start from a FilterBarKnobProps and share the same small helpers, so what is printed and
 * what is drawn have one input. filterBar() gathers the lists into a single entry. The lists are
 * function-local statics, so they can use one another while being built without relying on static
 * initialisation order.
 */
#include "VornDocKit/Blocks/FilterBar/VornFilterBarCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// Prints only the arguments that are set, in the order fields, targetSelector, onSelect. The first
// depends on `fieldsConstant`, not on `fields`, so a sample whose call is printed needs the
// constant whenever it has fields. With no constant, a target and no callback, the call carries
// `targetSelector` alone.
QString filterBarCode(const FilterBarKnobProps& props)
{
    QList<CodeArgument> arguments;
    if (props.fieldsConstant) arguments << CodeArgument{QStringLiteral("fields"), *props.fieldsConstant};
    if (props.targetSelector) arguments << CodeArgument{QStringLiteral("targetSelector"), codeString(*props.targetSelector)};
    if (props.onSelect) arguments << CodeArgument{QStringLiteral("onSelect"), codeIgnoringCallback()};
    return codeCall(QStringLiteral("VornFilterBar"), arguments);
}

FilterBarKnobProps filterBarSample(const std::vector<VornFilterField>& fields, std::optional<QString> constant, bool target, bool wired)
{
    // Left empty unless wired: an empty std::function converts to false, which is how
    // filterBarCode and the style tell the two cases apart. The wired callback ignores its
    // selection but still counts as a host.
    std::function<void(const VornFilterSelection&)> onSelect;
    if (wired) onSelect = [](const VornFilterSelection&) {};
    return {fields, std::move(constant), target ? std::optional(QStringLiteral("tasks")) : std::nullopt, std::move(onSelect)};
}

FilterBarKnobProps corpusSample(bool target = true, bool wired = false)
{
    return filterBarSample(corpusFilterFields(), codeMember(QStringLiteral("corpusFilterFields")), target, wired);
}

// The props are captured by value because the builder is kept in static lists and can run after
// the caller's temporary is gone. Each call makes a new widget under the given parent.
VornBlockViewBuilder filterBarView(const FilterBarKnobProps& props)
{
    return [props](QWidget* parent) -> QWidget* {
        return new VornFilterBar({props.fields, props.targetSelector, props.onSelect}, parent);
    };
}

// The values are resolved with an empty choice map, so they describe a freshly built bar: nothing
// chosen, captions still the plain labels. Choosing an option in the live view does not change
// them.
VornBlockState filterBarState(QString name, const FilterBarKnobProps& props)
{
    return {std::move(name),
            filterBarStateValues(VornFilterBarStyle::resolve(props.fields, props.targetSelector, {}, bool(props.onSelect))),
            filterBarView(props)};
}

} // namespace

// The markup sample in filterBar() spells out these same two fields in the same order; change both
// together or the entry's code and markup will disagree. The names are what
// VornFilterField::derivedName gives, such as "status" for "Status".
const std::vector<VornFilterField>& corpusFilterFields()
{
    static const std::vector<VornFilterField> fields{
        {QStringLiteral("Status"), QStringLiteral("status"), {QStringLiteral("All"), QStringLiteral("To Do"), QStringLiteral("Done")}},
        {QStringLiteral("Assignee"), QStringLiteral("assignee"), {QStringLiteral("Me"), QStringLiteral("Anyone")}},
    };
    return fields;
}

const std::vector<VornFilterField>& wrappingFilterFields()
{
    // Starts from a copy of the two corpus fields and appends three, so the shared corpus list
    // itself stays at two. The lambda runs once, when the static is initialised.
    static const std::vector<VornFilterField> fields = [] {
        std::vector<VornFilterField> all = corpusFilterFields();
        all.push_back({QStringLiteral("Priority"), QStringLiteral("priority"),
                       {QStringLiteral("High"), QStringLiteral("Normal"), QStringLiteral("Low")}});
        all.push_back({QStringLiteral("Milestone"), QStringLiteral("milestone"), {QStringLiteral("0.21.0"), QStringLiteral("0.22.0")}});
        all.push_back({QStringLiteral("Updated"), QStringLiteral("updated"),
                       {QStringLiteral("Today"), QStringLiteral("This week"), QStringLiteral("Any time")}});
        return all;
    }();
    return fields;
}

const QList<VornBlockExample>& filterBarExamples()
{
    const auto example = [](QString title, const FilterBarKnobProps& props) {
        return VornBlockExample{std::move(title), filterBarExampleWidth, filterBarCode(props), filterBarView(props)};
    };
    static const QList<VornBlockExample> examples{
        example(QStringLiteral("Two controls over tasks (the corpus)"), corpusSample()),
        example(QStringLiteral("Five controls — the strip wraps rather than scrolling"),
                filterBarSample(wrappingFilterFields(), codeMember(QStringLiteral("wrappingFilterFields")), true, false)),
        example(QStringLiteral("A host that owns the data view takes each choice"), corpusSample(true, true)),
        example(QStringLiteral("No fields — the empty strip still says what it is"), filterBarSample({}, std::nullopt, true, false)),
    };
    return examples;
}

// Flattens a resolved style into text values. The two corpus fields give names "status ·
// assignee", options "3 · 2" (counts, not the option texts) and withOptions 2. A lone field
// without options gives options "0" and withOptions 0, yet still counts as a pill.
QList<VornBlockState::Value> filterBarStateValues(const VornFilterBarStyle& style)
{
    QStringList names, options;
    int withOptions = 0;
    for (const auto& pill : style.pills) {
        names << pill.name;
        options << QString::number(pill.options.size());
        if (pill.hasOptions) ++withOptions;
    }
    // Without pills the joined lists would be empty strings, so a dash is shown instead, and
    // front() is reached only when there is a pill to read.
    return {{QStringLiteral("pills"), QString::number(style.pills.size())},
            {QStringLiteral("names"), names.isEmpty() ? QStringLiteral("—") : names.join(QStringLiteral(" · "))},
            {QStringLiteral("options"), options.isEmpty() ? QStringLiteral("—") : options.join(QStringLiteral(" · "))},
            {QStringLiteral("withOptions"), QString::number(withOptions)},
            {QStringLiteral("chosen"), QString::number(style.chosenCount)},
            {QStringLiteral("caption"), style.pills.empty() ? QStringLiteral("—") : style.pills.front().caption},
            {QStringLiteral("target"), textWord(style.target)},
            {QStringLiteral("targetDetail"), textWord(style.targetDetail)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("isWired"), flagWord(style.isWired)}};
}

const QList<VornBlockState>& filterBarStates()
{
    // The direct filterBarSample calls pass no constant, since a state is made of values and a
    // view and prints no call. "wired to a host" has the same values as "two fields" except for
    // isWired.
    static const QList<VornBlockState> states{
        filterBarState(QStringLiteral("two fields"), corpusSample()),
        filterBarState(QStringLiteral("one field"), filterBarSample({corpusFilterFields().front()}, std::nullopt, true, false)),
        filterBarState(QStringLiteral("five fields — wrapped"), filterBarSample(wrappingFilterFields(), std::nullopt, true, false)),
        filterBarState(QStringLiteral("no target — the footnote is gone"), corpusSample(false)),
        filterBarState(QStringLiteral("no fields — the placard"), filterBarSample({}, std::nullopt, true, false)),
        filterBarState(QStringLiteral("a field with no options — an inert pill"),
                       filterBarSample({{QStringLiteral("Status"), QStringLiteral("status"), {}}}, std::nullopt, true, false)),
        filterBarState(QStringLiteral("wired to a host"), corpusSample(true, true)),
    };
    return states;
}

const QList<VornBlockProp>& filterBarProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("fields"), QStringLiteral("std::vector<VornFilterField>"),
         P::body(QStringLiteral("- Label (select: A | B | C) per control")),
         QStringLiteral("one per field line; the parser derives each `name` from its label (lowercased, non-alphanumerics to "
                        "`_`) and a line with no `(select: …)` parses to no field at all")},
        {QStringLiteral("targetSelector"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("target")),
         QStringLiteral("the data view a host would filter. The spec names the field `target_selector`; the PARSER reads "
                        "the attribute `target=`, which is what the VornDoc usage writes")},
        {QStringLiteral("onSelect"), QStringLiteral("std::function<void(const VornFilterSelection&)>"), P::wiring(),
         QStringLiteral("the wiring seam: a host that owns the data view hears each choice. A document passes none and the "
                        "choice is a preview the pill records")},
    };
    return props;
}

const QList<VornBlockMetric>& filterBarMetrics()
{
    namespace M = VornFilterBarMetrics;
    // Read from the constants themselves, so a changed value shows here without an edit; a newly
    // added constant needs its own row.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, QStringLiteral("pt")},
        {QStringLiteral("rowSpacing"), M::rowSpacing, QStringLiteral("pt")},
        {QStringLiteral("paddingVertical"), M::paddingVertical, QStringLiteral("pt")},
        {QStringLiteral("pillPaddingHorizontal"), M::pillPaddingHorizontal, QStringLiteral("pt")},
        {QStringLiteral("pillPaddingVertical"), M::pillPaddingVertical, QStringLiteral("pt")},
        {QStringLiteral("pillLabelSpacing"), M::pillLabelSpacing, QStringLiteral("pt")},
        {QStringLiteral("chevronGlyphSize"), M::chevronGlyphSize, QStringLiteral("pt")},
        {QStringLiteral("rowHeight"), M::rowHeight, QStringLiteral("pt")},
        {QStringLiteral("footnoteSpacing"), M::footnoteSpacing, QStringLiteral("pt")},
        {QStringLiteral("chosenFillAlpha"), M::chosenFillAlpha, QStringLiteral("alpha")},
    };
    return metrics;
}

FilterBarKnobProps filterBarKnobProps(const VornBlockKnobValues& values)
{
    const QString pick = values.pick(QStringLiteral("fields"));
    const bool target = values.isOn(QStringLiteral("target"));
    const bool wired = values.isOn(QStringLiteral("selectable"));
    // Any pick other than "five" and "none" falls through to the two corpus fields, so "two" needs
    // no test of its own.
    if (pick == u"five") return filterBarSample(wrappingFilterFields(), codeMember(QStringLiteral("wrappingFilterFields")), target, wired);
    if (pick == u"none") return filterBarSample({}, std::nullopt, target, wired);
    return corpusSample(target, wired);
}

QString filterBarKnobCode(const VornBlockKnobValues& values) { return filterBarCode(filterBarKnobProps(values)); }

const VornBlockKnobs& filterBarKnobs()
{
    // The knob names must match the strings filterBarKnobProps reads. The defaults, two fields
    // with the target on and selectable off, equal corpusSample(), so they give the same call as
    // the entry's own code. View and code both go through filterBarKnobProps and so follow the
    // same knob values.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("fields"), {QStringLiteral("two"), QStringLiteral("five"), QStringLiteral("none")},
                             QStringLiteral("two")),
         VornBlockKnob::toggle(QStringLiteral("target"), true), VornBlockKnob::toggle(QStringLiteral("selectable"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return filterBarView(filterBarKnobProps(values))(parent); },
        filterBarKnobCode,
    };
    return knobs;
}

const VornBlockEntry& filterBar()
{
    // The first call builds the examples, states, props, metrics and knobs while filling this
    // entry. None of them may call filterBar() back, as that would re-enter a static still being
    // initialised.
    static const VornBlockEntry entry{
        QStringLiteral("filter-bar"),
        QStringLiteral("VornFilterBar"),
        QStringLiteral("FilterBarBlockView"),
        QStringLiteral("VornFilterBarStyle"),
        QStringLiteral("Blocks/FilterBar"),
        VornBlockTier::chrome,
        QStringLiteral("The filter controls of a data view — one menu pill per field, wrapped rather than scrolled, over the "
                       "`target=` a host would filter."),
        QStringLiteral("filter"),
        filterBarExamples(),
        filterBarStates(),
        filterBarProps(),
        filterBarMetrics(),
        filterBarCode(corpusSample()),
        QStringLiteral("::filter-bar[target=tasks]\n- Status (select: All | To Do | Done)\n- Assignee (select: Me | Anyone)\n::"),
        filterBarKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
