/*
 * Assembles the search well's gallery page from sample props. Each sample feeds both a live view
 * and either its code text or its list of resolved values, so what is shown and what is written
 * come from the same input. The knobs follow the same path, with toggles turned into props first.
 * The page's lists, knobs and entry are function-local statics, so search() can call the other
 * functions in any order and each builds its part on first use.
 */
#include "VornDocKit/Blocks/Search/VornSearchCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Catalog/VornBlockPage.h"
#include "VornDocKit/VornDocEnvironment.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// One call of the view, in its parameters' order: a source that is not empty, a placeholder, a callback.
QString searchCode(const VornSearch::Props& props)
{
    QList<CodeArgument> arguments;
    // An empty source is left out of the call, whereas a placeholder is written whenever it is
    // set, even if blank.
    if (!props.source.isEmpty()) arguments << CodeArgument{QStringLiteral("source"), codeString(props.source)};
    if (props.placeholder) arguments << CodeArgument{QStringLiteral("placeholder"), codeString(*props.placeholder)};
    // A std::function can't be turned back into source text, so any callback is written as one
    // that ignores its argument.
    if (props.onSubmit) arguments << CodeArgument{QStringLiteral("onSubmit"), codeIgnoringCallback()};
    return codeCall(QStringLiteral("VornSearch"), arguments);
}

// The callback does nothing when called; its mere presence makes the sample interactive.
VornSearch::Props searchSample(QString source, std::optional<QString> placeholder, bool listening)
{
    std::function<void(const QString&)> onSubmit;
    if (listening) onSubmit = [](const QString&) {};
    return {std::move(source), std::move(placeholder), std::move(onSubmit)};
}

// The builder holds its own copy of the props and makes a new view on each call, so it stays
// usable long after the sample that made it is gone.
VornBlockViewBuilder searchView(VornSearch::Props props, bool squared = false)
{
    return [props, squared](QWidget* parent) -> QWidget* {
        auto* view = new VornSearch(props, parent);
        if (squared) {
            // The view's environment is copied, given the squared theme and set back on that view,
            // so its other values stay as they were.
            VornDocEnvironment environment = VornDocEnvironment::of(view);
            environment.vornTheme = searchSquaredTheme();
            VornDocEnvironment::set(view, environment);
        }
        return view;
    };
}

// The listed values use the radius passed in, while the view reads its radius from its
// environment. Any radius other than 999 therefore has to be the squared theme's own, because
// searchView applies that theme whatever the number is.
VornBlockState searchState(QString name, const VornSearch::Props& props, qreal radiusChip)
{
    return {std::move(name),
            searchStateValues(VornSearchStyle::resolve(props.source, props.placeholder, bool(props.onSubmit), radiusChip)),
            searchView(props, radiusChip != VornSearchMetrics::capsuleRadius)};
}

} // namespace

VornTheme searchSquaredTheme()
{
    VornTheme theme = VornTheme::vornSimple();
    // Any value but the capsule's 999 would do to bypass the fallback in resolve; with 8 the
    // corner radius stays 8.
    theme.radiusChip = 8;
    return theme;
}

const QList<VornBlockExample>& searchExamples()
{
    // Code and view are made from the same props, so an example can't show one call and draw
    // another. The squared theme is not applied here.
    const auto example = [](QString title, const VornSearch::Props& props) {
        return VornBlockExample{std::move(title), searchExampleWidth, searchCode(props), searchView(props)};
    };
    static const QList<VornBlockExample> examples{
        example(QStringLiteral("Bound to a source — the read-only well"), searchSample(QStringLiteral("docs"), QStringLiteral("Search docs"), false)),
        example(QStringLiteral("No source, no placeholder — the fallback words"), searchSample({}, std::nullopt, false)),
        example(QStringLiteral("A host is listening — a real field"),
                searchSample(QStringLiteral("workspace"), QStringLiteral("Search this workspace…"), true)),
    };
    return examples;
}

// Written out by hand, one row for each field of VornSearchStyle; a field added there appears in
// the gallery only once it gets a row here. The optional source label goes through textWord, which
// also has to word the unset case.
QList<VornBlockState::Value> searchStateValues(const VornSearchStyle& style)
{
    return {{QStringLiteral("placeholder"), style.placeholder},
            {QStringLiteral("usesFallbackPlaceholder"), flagWord(style.usesFallbackPlaceholder)},
            {QStringLiteral("sourceLabel"), textWord(style.sourceLabel)},
            {QStringLiteral("isBound"), flagWord(style.isBound)},
            {QStringLiteral("isInteractive"), flagWord(style.isInteractive)},
            {QStringLiteral("cornerRadius"), VornBlockPage::format(style.cornerRadius)},
            {QStringLiteral("accessibilityLabel"), style.accessibilityLabel},
            {QStringLiteral("hidesChildren"), flagWord(style.hidesChildren)}};
}

const QList<VornBlockState>& searchStates()
{
    // With this radius a state lists a corner radius of 10, the fallback. The last state passes 8
    // instead and lists 8, which shows the other side of that choice.
    const qreal capsule = VornSearchMetrics::capsuleRadius;
    static const QList<VornBlockState> states{
        searchState(QStringLiteral("read-only, bound"), searchSample(QStringLiteral("docs"), QStringLiteral("Search docs"), false), capsule),
        searchState(QStringLiteral("read-only, unbound"), searchSample({}, std::nullopt, false), capsule),
        searchState(QStringLiteral("interactive — a host took the submit"),
                    searchSample(QStringLiteral("workspace"), QStringLiteral("Search this workspace…"), true), capsule),
        searchState(QStringLiteral("custom placeholder, no source"), searchSample({}, QStringLiteral("Find a person"), false), capsule),
        searchState(QStringLiteral("a theme whose chip radius is not the capsule"),
                    searchSample(QStringLiteral("docs"), QStringLiteral("Search docs"), false), searchSquaredTheme().radiusChip),
    };
    return states;
}

// The names and types are plain strings that nothing checks against VornSearch::Props, so a change
// to that struct has to be repeated here. The first two parameters come from attributes of the
// block, the third from the host's wiring.
const QList<VornBlockProp>& searchProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("source"), QStringLiteral("QString"), P::attribute(QStringLiteral("source")),
         QStringLiteral("the registry binding a host searches; the parser validates it as a registry name or a /-rooted "
                        "path, so the read-only well shows it verbatim at its trailing edge")},
        {QStringLiteral("placeholder"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("placeholder")),
         QStringLiteral("the well's words; a blank one draws \"Search\", so an unplaceholdered well still says what it is")},
        {QStringLiteral("onSubmit"), QStringLiteral("std::function<void(const QString&)>"), P::wiring(),
         QStringLiteral("the host's submit, handed down from `VornDocHostValues::searchSubmit` by the adapter. Unset = the "
                        "read-only look-alike a document draws; set = a real field. A blank or whitespace-only submit never "
                        "fires it (VornSearchStyle::shouldSubmit) — the routes it feeds reject a blank query")},
    };
    return props;
}

// The numbers are read from the constants the view uses and follow them by themselves; only the
// names are repeated by hand. The capsule radius is listed although it is a value to compare with,
// not one that resolve passes through.
const QList<VornBlockMetric>& searchMetrics()
{
    namespace M = VornSearchMetrics;
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, QStringLiteral("pt")},
        {QStringLiteral("paddingHorizontal"), M::paddingHorizontal, QStringLiteral("pt")},
        {QStringLiteral("paddingVertical"), M::paddingVertical, QStringLiteral("pt")},
        {QStringLiteral("sourceSpacing"), M::sourceSpacing, QStringLiteral("pt")},
        {QStringLiteral("fallbackCornerRadius"), M::fallbackCornerRadius, QStringLiteral("pt")},
        {QStringLiteral("capsuleRadius"), M::capsuleRadius, QStringLiteral("pt")},
    };
    return metrics;
}

// The names have to match the toggles declared in searchKnobs. Source off gives an empty string,
// which drops the argument from the code; placeholder off gives no value, so the well shows
// "Search". Interactive on adds the empty callback and with it a real field.
SearchKnobProps searchKnobProps(const VornBlockKnobValues& values)
{
    return searchSample(values.isOn(QStringLiteral("source")) ? QStringLiteral("docs") : QString(),
                        values.isOn(QStringLiteral("placeholder")) ? std::optional(QStringLiteral("Search docs")) : std::nullopt,
                        values.isOn(QStringLiteral("interactive")));
}

// Goes through the same props as the knob view, so the code shown matches the well for any setting
// of the toggles.
QString searchKnobCode(const VornBlockKnobValues& values) { return searchCode(searchKnobProps(values)); }

const VornBlockKnobs& searchKnobs()
{
    // The starting values, source and placeholder on and interactive off, give the same props as
    // the code sample in search().
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("source"), true), VornBlockKnob::toggle(QStringLiteral("placeholder"), true),
         VornBlockKnob::toggle(QStringLiteral("interactive"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornSearch(searchKnobProps(values), parent); },
        searchKnobCode,
    };
    return knobs;
}

const VornBlockEntry& search()
{
    // Initialised by position, so the order of the values has to follow the members of
    // VornBlockEntry. Several neighbours are plain strings, and swapping two of those would still
    // compile.
    static const VornBlockEntry entry{
        QStringLiteral("search"),
        QStringLiteral("VornSearch"),
        QStringLiteral("SearchBlockView"),
        QStringLiteral("VornSearchStyle"),
        QStringLiteral("Blocks/Search"),
        VornBlockTier::chrome,
        QStringLiteral("The search well — a magnifier, a placeholder and the binding it would search; a host callback turns it "
                       "into a real field whose submit hands the query up."),
        QStringLiteral("search"),
        searchExamples(),
        searchStates(),
        searchProps(),
        searchMetrics(),
        searchCode(searchSample(QStringLiteral("docs"), QStringLiteral("Search docs"), false)),
        QStringLiteral("::search[source=docs placeholder=\"Search docs\"]\n::"),
        searchKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
