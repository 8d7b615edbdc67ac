/*
 * Builds the gallery page of the domains card from four sample lists. The lists become props, and
 * the props drive both the printed code and the live widget, so an example and its snippet share
 * one source. States also report values read from the resolved style, and the knobs turn two
 * switches into the same props. The accessors hold function-local statics, so the first call to
 * domains() builds the examples, states, props, metrics and knobs in turn, and later calls return
 * the same objects.
 */
#include "VornDocKit/Blocks/Domains/VornDomainsCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using DomainsViewProps = VornDomains::Props;

// Prints the call that would build these props. It is shared by the examples and by the knob
// panel, which reaches it through domainsKnobCode.
QString domainsCode(const DomainsViewProps& props)
{
    // With no entries the call is printed without arguments, matching default-built props.
    if (props.entries.isEmpty()) return codeCall(QStringLiteral("VornDomains"), {});
    // Each shared list is offered under its accessor's name, by address. The addresses stay valid
    // because the accessors return statics. A new sample list has to be added here by hand to be
    // offered too.
    const QString entries = sampleListCode(props.entries,
                                           {{QStringLiteral("domainsProductEntries"), &domainsProductEntries()},
                                            {QStringLiteral("domainsBareEntries"), &domainsBareEntries()},
                                            {QStringLiteral("domainsOneEntry"), &domainsOneEntry()},
                                            {QStringLiteral("domainsRaggedEntries"), &domainsRaggedEntries()}},
                                           [](const VornDomainEntry& entry) {
                                               // Presence decides the form, not content:
                                               // docs.vorn.app has no description and prints as a
                                               // one-string list, while a description made of
                                               // blanks still prints as a second string.
                                               return entry.description ? codeList({codeString(entry.domain), codeString(*entry.description)})
                                                                        : codeList({codeString(entry.domain)});
                                           });
    return codeCall(QStringLiteral("VornDomains"), {{QStringLiteral("entries"), entries}});
}

VornBlockExample domainsExample(QString title, DomainsViewProps props)
{
    return cardExample<VornDomains>(std::move(title), domainsExampleWidth, domainsCode, std::move(props));
}

// The reported values pass through VornDomainsStyle::resolve rather than being read from the raw
// entries, so a dropped entry is missing from them as well.
VornBlockState domainsState(QString name, DomainsViewProps props)
{
    return cardState<VornDomains>(
        std::move(name), [](const DomainsViewProps& p) { return domainsStateValues(VornDomainsStyle::resolve(p.entries)); },
        std::move(props));
}

// Maps the switches to sample props. The entries switch wins: with it off, the descriptions switch
// has no effect and the props are empty.
DomainsViewProps domainsKnobView(const DomainsKnobProps& knobs)
{
    if (!knobs.hasEntries) return {};
    // Both lists hold the same three domains in the same order, so flipping the descriptions
    // switch changes descriptions and nothing else.
    return {knobs.hasDescriptions ? domainsProductEntries() : domainsBareEntries()};
}

} // namespace

// The main sample. Its last entry has no description, so one list covers both row forms.
const QList<VornDomainEntry>& domainsProductEntries()
{
    static const QList<VornDomainEntry> entries{{QStringLiteral("vorn.app"), QStringLiteral("the product")},
                                                {QStringLiteral("app.vorn.app"), QStringLiteral("the app")},
                                                {QStringLiteral("docs.vorn.app"), std::nullopt}};
    return entries;
}

// Must keep the domains and order of domainsProductEntries, since the descriptions knob swaps one
// list for the other.
const QList<VornDomainEntry>& domainsBareEntries()
{
    static const QList<VornDomainEntry> entries{
        {QStringLiteral("vorn.app"), std::nullopt}, {QStringLiteral("app.vorn.app"), std::nullopt}, {QStringLiteral("docs.vorn.app"), std::nullopt}};
    return entries;
}

const QList<VornDomainEntry>& domainsOneEntry()
{
    static const QList<VornDomainEntry> entries{{QStringLiteral("vorn.app"), QStringLiteral("the product")}};
    return entries;
}

// Input that needs tidying. The first domain trims to nothing, so resolve skips the entry together
// with its description; the second keeps its domain and gets index 0, while its description is two
// blanks.
const QList<VornDomainEntry>& domainsRaggedEntries()
{
    static const QList<VornDomainEntry> entries{{QStringLiteral("   "), QStringLiteral("dropped")},
                                                {QStringLiteral("status.vorn.app"), QStringLiteral("  ")}};
    return entries;
}

// Order matters: domains() takes the code of the first example as the entry's own sample code.
const QList<VornBlockExample>& domainsExamples()
{
    static const QList<VornBlockExample> examples{
        domainsExample(QStringLiteral("Three domains, two described"), {domainsProductEntries()}),
        domainsExample(QStringLiteral("One domain"), {domainsOneEntry()}),
        domainsExample(QStringLiteral("Bare domains only"), {domainsBareEntries()}),
        domainsExample(QStringLiteral("No domains — the placard"), DomainsViewProps{}),
    };
    return examples;
}

// Reads the resolved style only, so names and counts cover kept rows. The ragged list has two
// entries but lists one name, status.vorn.app.
QList<VornBlockState::Value> domainsStateValues(const VornDomainsStyle& style)
{
    QStringList names;
    int described = 0;
    for (const VornDomainsRow& row : style.rows) {
        names << row.domain;
        // Counts rows whose description is present: the product list gives 2 out of 3 rows.
        if (row.description) ++described;
    }
    return {{QStringLiteral("count"), style.countSentence},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("domains"), listWord(names)},
            {QStringLiteral("described"), QString::number(described)}};
}

// Uses the ragged list, which the examples leave out, and has no state for the bare list.
const QList<VornBlockState>& domainsStates()
{
    static const QList<VornBlockState> states{
        domainsState(QStringLiteral("three domains — two described"), {domainsProductEntries()}),
        domainsState(QStringLiteral("one domain — the count reads singular"), {domainsOneEntry()}),
        domainsState(QStringLiteral("a blank domain is dropped, a blank description is absent"), {domainsRaggedEntries()}),
        domainsState(QStringLiteral("no domains — the placard arm"), DomainsViewProps{}),
    };
    return states;
}

// The type and description are display text and are not checked against VornDomains::Props, so a
// change there has to be repeated here.
const QList<VornBlockProp>& domainsProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("entries"), QStringLiteral("QList<VornDomainEntry>"), VornBlockProp::Provenance::body(QStringLiteral("domain (description)")),
         QStringLiteral("the declared domains in authored order, every one a body line (the block has no attributes); the adapter "
                        "maps each parsed entry onto a `VornDomainEntry`; a blank domain has no row and a blank description is absent")},
    };
    return props;
}

// Values come straight from VornDomainsMetrics and follow any change there, but the names are
// typed by hand and a new constant needs its own row.
const QList<VornBlockMetric>& domainsMetrics()
{
    namespace M = VornDomainsMetrics;
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},       {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt}, {QStringLiteral("headGlyph"), M::headGlyph, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt}, {QStringLiteral("rowTextSpacing"), M::rowTextSpacing, pt},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
    };
    return metrics;
}

// The values are matched to DomainsKnobProps by position. Both fields are bool, so swapping them
// would still compile. The two keys must equal the toggle names given in domainsKnobs.
DomainsKnobProps domainsKnobProps(const VornBlockKnobValues& values)
{
    return {values.isOn(QStringLiteral("entries")), values.isOn(QStringLiteral("descriptions"))};
}

// Goes through the same two mappings as the widget builder below, which keeps the printed code in
// step with the widget on show.
QString domainsKnobCode(const VornBlockKnobValues& values) { return domainsCode(domainsKnobView(domainsKnobProps(values))); }

// Both switches start on, as do the defaults of DomainsKnobProps, so the panel opens on the
// product list.
const VornBlockKnobs& domainsKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("entries"), true), VornBlockKnob::toggle(QStringLiteral("descriptions"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornDomains(domainsKnobView(domainsKnobProps(values)), parent);
        },
        domainsKnobCode,
    };
    return knobs;
}

// The fields are filled by position, so their order has to follow VornBlockEntry. The markup
// sample spells out the same domains and descriptions as domainsProductEntries and must be edited
// along with it.
const VornBlockEntry& domains()
{
    static const VornBlockEntry entry{
        QStringLiteral("domains"),
        QStringLiteral("VornDomains"),
        QStringLiteral("DomainsBlockView"),
        QStringLiteral("VornDomainsStyle"),
        QStringLiteral("Blocks/Domains"),
        VornBlockTier::chrome,
        QStringLiteral("The domain list — one row per domain a project serves, the domain monospaced and its description as a "
                       "quiet line under it; it records domains and resolves nothing."),
        VornDomainsStyle::glyph(),
        domainsExamples(),
        domainsStates(),
        domainsProps(),
        domainsMetrics(),
        domainsExamples().first().code,
        QStringLiteral("::domains\nvorn.app (the product)\napp.vorn.app (the app)\ndocs.vorn.app\n::"),
        domainsKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
