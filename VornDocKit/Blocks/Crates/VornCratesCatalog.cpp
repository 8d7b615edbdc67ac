/*
 * Builds the gallery page for the crates card from a handful of sample lists. The lists feed the
 * examples, the named states and the knobs, and the code printer knows them by accessor name, so
 * they are public functions and not local data. Examples and states pass through the shared card
 * helpers, which are given this card's printer or its table of state values. The knobs choose
 * between two of the lists and send the result to both the preview and the snippet. crates()
 * collects everything into one entry.
 */
#include "VornDocKit/Blocks/Crates/VornCratesCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using CratesViewProps = VornCrates::Props;

// Prints the constructor call for a set of props. An empty list is handled first and gives a call
// with no arguments.
QString cratesCode(const CratesViewProps& props)
{
    if (props.entries.isEmpty()) return codeCall(QStringLiteral("VornCrates"), {});
    // Each string must spell the accessor beside it, since it is text for the snippet and the
    // compiler does not check it. A new sample list needs a row here to be known by name.
    const QString entries = sampleListCode(props.entries,
                                           {{QStringLiteral("cratesWorkspaceEntries"), &cratesWorkspaceEntries()},
                                            {QStringLiteral("cratesBareEntries"), &cratesBareEntries()},
                                            {QStringLiteral("cratesOneEntry"), &cratesOneEntry()},
                                            {QStringLiteral("cratesRaggedEntries"), &cratesRaggedEntries()},
                                            {QStringLiteral("cratesSpacedFeatures"), &cratesSpacedFeatures()}},
                                           [](const VornCrateEntry& entry) {
                                               // Writes one entry as a braced list in the field
                                               // order of VornCrateEntry: name, source, features.
                                               return codeList({codeString(entry.name), codeOptional(entry.source), codeOptional(entry.features)});
                                           });
    return codeCall(QStringLiteral("VornCrates"), {{QStringLiteral("entries"), entries}});
}

VornBlockExample cratesExample(QString title, CratesViewProps props)
{
    return cardExample<VornCrates>(std::move(title), cratesExampleWidth, cratesCode, std::move(props));
}

// The state's values come from resolving the entries directly, the same call the card's style()
// makes, so they describe what the card would draw.
VornBlockState cratesState(QString name, CratesViewProps props)
{
    return cardState<VornCrates>(
        std::move(name), [](const CratesViewProps& p) { return cratesStateValues(VornCratesStyle::resolve(p.entries)); },
        std::move(props));
}

// entries outranks details: with it off the result is empty whatever details says.
CratesViewProps cratesKnobView(const CratesKnobProps& knobs)
{
    if (!knobs.hasEntries) return {};
    // Both lists hold the same three names in the same order, so switching details changes the
    // source lines and pills but not the rows.
    return {knobs.hasDetails ? cratesWorkspaceEntries() : cratesBareEntries()};
}

} // namespace

const QList<VornCrateEntry>& cratesWorkspaceEntries()
{
    // One entry for each kind of row: source and features, features alone, and a bare name.
    // Resolved, this gives a count of 3, one source and three pills, two from "pdf native" and one
    // from "derive".
    static const QList<VornCrateEntry> entries{
        {QStringLiteral("vorn-parse"), QStringLiteral("harbex/vorn-parse"), QStringLiteral("pdf native")},
        {QStringLiteral("serde"), std::nullopt, QStringLiteral("derive")},
        {QStringLiteral("tokio"), std::nullopt, std::nullopt}};
    return entries;
}

const QList<VornCrateEntry>& cratesBareEntries()
{
    static const QList<VornCrateEntry> entries{{QStringLiteral("vorn-parse"), std::nullopt, std::nullopt},
                                               {QStringLiteral("serde"), std::nullopt, std::nullopt},
                                               {QStringLiteral("tokio"), std::nullopt, std::nullopt}};
    return entries;
}

const QList<VornCrateEntry>& cratesOneEntry()
{
    // The branch is part of the source string, as the card has no field for it; it is shown as one
    // text.
    static const QList<VornCrateEntry> entries{
        {QStringLiteral("vorn-parse"), QStringLiteral("harbex/vorn-parse, branch: main"), std::nullopt}};
    return entries;
}

const QList<VornCrateEntry>& cratesRaggedEntries()
{
    // The first name is blank, so the whole entry is dropped although its source and features have
    // text. The second keeps its row, and its three spaces of features yield no pill.
    static const QList<VornCrateEntry> entries{{QStringLiteral("   "), QStringLiteral("dropped/crate"), QStringLiteral("dropped")},
                                               {QStringLiteral("anyhow"), QStringLiteral("  "), QStringLiteral("   ")}};
    return entries;
}

const QList<VornCrateEntry>& cratesSpacedFeatures()
{
    // The leading, doubled and trailing spaces are the point of this sample: the split gives json
    // and rustls, two pills and no empty one.
    static const QList<VornCrateEntry> entries{{QStringLiteral("reqwest"), std::nullopt, QStringLiteral("  json   rustls  ")}};
    return entries;
}

const QList<VornBlockExample>& cratesExamples()
{
    // The first example also supplies the main snippet of crates(), so putting another row on top
    // changes the code shown for the whole entry.
    static const QList<VornBlockExample> examples{
        cratesExample(QStringLiteral("Three crates — a source, features, a bare name"), {cratesWorkspaceEntries()}),
        cratesExample(QStringLiteral("One crate on a branch"), {cratesOneEntry()}),
        cratesExample(QStringLiteral("Bare names only"), {cratesBareEntries()}),
        cratesExample(QStringLiteral("No crates — the placard"), CratesViewProps{}),
    };
    return examples;
}

// Sums up the resolved rows, not the authored entries. For the ragged sample, two entries go in,
// but the count is one, the names hold just anyhow and the pills are 0.
QList<VornBlockState::Value> cratesStateValues(const VornCratesStyle& style)
{
    QStringList names;
    qsizetype sourced = 0, pills = 0;
    for (const VornCratesRow& row : style.rows) {
        names << row.name;
        if (row.source) ++sourced;
        pills += row.features.size();
    }
    return {{QStringLiteral("count"), style.countSentence},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("names"), listWord(names)},
            {QStringLiteral("sourced"), QString::number(sourced)},
            {QStringLiteral("pills"), QString::number(pills)}};
}

const QList<VornBlockState>& cratesStates()
{
    static const QList<VornBlockState> states{
        cratesState(QStringLiteral("three crates — a source, features, a bare name"), {cratesWorkspaceEntries()}),
        cratesState(QStringLiteral("one crate — the count reads singular"), {cratesOneEntry()}),
        cratesState(QStringLiteral("a nameless crate is dropped, a blank source or features is absent"), {cratesRaggedEntries()}),
        cratesState(QStringLiteral("features split on whitespace — one pill per word"), {cratesSpacedFeatures()}),
        cratesState(QStringLiteral("no crates — the placard arm"), CratesViewProps{}),
    };
    return states;
}

const QList<VornBlockProp>& cratesProps()
{
    // A single row, as Props has a single field. The type and the body syntax are hand-written
    // text, to be kept in step with Props and the block's grammar.
    static const QList<VornBlockProp> props{
        {QStringLiteral("entries"), QStringLiteral("QList<VornCrateEntry>"),
         VornBlockProp::Provenance::body(QStringLiteral("name (github: owner/repo, features: a b, branch: x)")),
         QStringLiteral("the declared crates in authored order, every one a body line (`[blocks.crates]` has no attributes); "
                        "`github:` or `source:` gives the source, with any `branch:` folded in; `features:` crosses verbatim and "
                        "draws one pill per word; the entries cross the binding as `NativeCrateEntry` (native schema v9) and the "
                        "adapter maps each onto the view-only `VornCrateEntry`")},
    };
    return props;
}

const QList<VornBlockMetric>& cratesMetrics()
{
    namespace M = VornCratesMetrics;
    const QString pt = QStringLiteral("pt");
    // Read from VornCratesMetrics, so the page follows a changed constant. The tint is the one
    // value that is not a length, hence its own unit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("headGlyph"), M::headGlyph, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("rowTextSpacing"), M::rowTextSpacing, pt},
        {QStringLiteral("pillSpacing"), M::pillSpacing, pt},
        {QStringLiteral("pillPaddingHorizontal"), M::pillPaddingHorizontal, pt},
        {QStringLiteral("pillPaddingVertical"), M::pillPaddingVertical, pt},
        {QStringLiteral("pillCornerRadius"), M::pillCornerRadius, pt},
        {QStringLiteral("pillTintAlpha"), M::pillTintAlpha, QStringLiteral("alpha")},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
    };
    return metrics;
}

// Reads the switches by name; the two strings must be spelled as in cratesKnobs().
CratesKnobProps cratesKnobProps(const VornBlockKnobValues& values)
{
    return {values.isOn(QStringLiteral("entries")), values.isOn(QStringLiteral("details"))};
}

// Takes the same two steps as the preview lambda below, switches to flags and flags to props, so
// the snippet matches the card beside it.
QString cratesKnobCode(const VornBlockKnobValues& values) { return cratesCode(cratesKnobView(cratesKnobProps(values))); }

const VornBlockKnobs& cratesKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("entries"), true), VornBlockKnob::toggle(QStringLiteral("details"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // A new card on each call, owned by parent when one is given.
            return new VornCrates(cratesKnobView(cratesKnobProps(values)), parent);
        },
        cratesKnobCode,
    };
    return knobs;
}

const VornBlockEntry& crates()
{
    // The fields go by position and must follow the order in VornBlockEntry. The markup sample is
    // the text form of cratesWorkspaceEntries(), the list of the first example; change one and the
    // other, like the snippet taken from that example, should still describe the same three
    // crates.
    static const VornBlockEntry entry{
        QStringLiteral("crates"),
        QStringLiteral("VornCrates"),
        QStringLiteral("CratesBlockView"),
        QStringLiteral("VornCratesStyle"),
        QStringLiteral("Blocks/Crates"),
        VornBlockTier::chrome,
        QStringLiteral("The crate list — one row per crate a project declares, the name monospaced, its source as a quiet line "
                       "under it and each feature a tinted pill; it records dependencies and fetches nothing."),
        VornCratesStyle::glyph(),
        cratesExamples(),
        cratesStates(),
        cratesProps(),
        cratesMetrics(),
        cratesExamples().first().code,
        QStringLiteral("::crates\nvorn-parse (github: harbex/vorn-parse, features: pdf native)\nserde (features: derive)\ntokio\n::"),
        cratesKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
