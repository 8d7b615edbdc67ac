/*
 * Supplies a component gallery with data about the related card: live previews, matching code
 * text, resolved state values and documentation strings. Sample lists feed the examples and states
 * through small builders, and related() gathers everything into one entry. The lists, the knobs
 * and the entry live in function-local statics, so the returned references stay valid for the rest
 * of the run. A sample's function name also appears as text in the code shown, so renaming one
 * means changing both.
 */
#include "VornDocKit/Blocks/Related/VornRelatedCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// The card built from one of the catalogue's sample lists, or bare without one.
QString relatedCode(const QString& sample)
{
    // An empty name stands for a card without items and yields a call with no arguments.
    if (sample.isEmpty()) return codeCall(QStringLiteral("VornRelated"), {});
    return codeCall(QStringLiteral("VornRelated"), {{QStringLiteral("items"), codeMember(sample)}});
}

VornBlockViewBuilder relatedView(QList<VornRelatedItem> items)
{
    // The list is captured by value, so each call can build a fresh card after the caller's list
    // is gone. onOpen is left empty: choosing a line in a sample card does nothing.
    return [items](QWidget* parent) -> QWidget* { return new VornRelated({items}, parent); };
}

// The sample name and the list are passed separately and nothing checks that they agree; the name
// must be that of the function returning the list, or the code shown would build another card.
VornBlockExample relatedExample(QString title, const QString& sample, QList<VornRelatedItem> items)
{
    return {std::move(title), relatedExampleWidth, relatedCode(sample), relatedView(std::move(items))};
}

VornBlockState relatedState(QString name, QList<VornRelatedItem> items)
{
    // The values come from resolving the same list the preview is built from, so the two agree.
    // The list serves both and is therefore not moved.
    return {std::move(name), relatedStateValues(VornRelatedStyle::resolve(items)), relatedView(items)};
}

} // namespace

const QList<VornRelatedItem>& relatedPlanItems()
{
    // This list also backs the knob preview and the entry's main sample, and the block source in
    // related() spells the same three references; change them together.
    static const QList<VornRelatedItem> items{
        {QStringLiteral("Architecture Plan"), QStringLiteral("plans/product/plan.md"), QStringLiteral("produces")},
        {std::nullopt, QStringLiteral("research/FINDINGS.md"), QStringLiteral("consumes")},
        {std::nullopt, QStringLiteral("plans/ideas/wiki.md"), std::nullopt},
    };
    return items;
}

const QList<VornRelatedItem>& relatedOneItem()
{
    static const QList<VornRelatedItem> items{
        {QStringLiteral("Oxbane Studio"), QStringLiteral("https://oxbane.example/studio"), QStringLiteral("published at")},
    };
    return items;
}

const QList<VornRelatedItem>& relatedRefusedItems()
{
    static const QList<VornRelatedItem> items{
        {QStringLiteral("Pricing"), QStringLiteral("/pricing"), QStringLiteral("see")},
        {QStringLiteral("Refused"), QStringLiteral("#"), QStringLiteral("script scheme")},
        {std::nullopt, QStringLiteral("https://oxbane.example/changelog"), std::nullopt},
    };
    return items;
}

const QList<VornRelatedItem>& relatedRaggedItems()
{
    // The blanks include spaces and a null string, not just the nullopt the other lists use for an
    // absent value, so they exercise text that is present but empty.
    static const QList<VornRelatedItem> items{
        {QStringLiteral("  "), QStringLiteral("docs/guide.md"), QStringLiteral("  ")},
        {QStringLiteral(" "), QStringLiteral("  "), std::nullopt},
        {QStringLiteral("Roadmap"), QString(), QStringLiteral("next")},
    };
    return items;
}

const QList<VornBlockExample>& relatedExamples()
{
    static const QList<VornBlockExample> examples{
        relatedExample(QStringLiteral("The three authored forms"), QStringLiteral("relatedPlanItems"), relatedPlanItems()),
        relatedExample(QStringLiteral("One reference — the count reads singular"), QStringLiteral("relatedOneItem"), relatedOneItem()),
        relatedExample(QStringLiteral("A refused target draws inert"), QStringLiteral("relatedRefusedItems"), relatedRefusedItems()),
        relatedExample(QStringLiteral("Nothing authored — the placard"), QString(), {}),
    };
    return examples;
}

QList<VornBlockState::Value> relatedStateValues(const VornRelatedStyle& style)
{
    QString firstRow = QStringLiteral("—");
    QString firstHint = QStringLiteral("—");
    // first() needs a non-empty list. With no rows both values keep the dash, which differs from
    // "inert", the word for a row that exists but has no hint.
    if (!style.rows.isEmpty()) {
        const VornRelatedRow& first = style.rows.first();
        // A row labelled "Pricing" with the relation "see" becomes "Pricing — see".
        firstRow = first.relation ? first.label + QStringLiteral(" — ") + *first.relation : first.label;
        firstHint = first.hint.isEmpty() ? QStringLiteral("inert") : first.hint;
    }
    return {{QStringLiteral("references"), QString::number(style.referenceCount)},
            {QStringLiteral("live"), QString::number(style.liveCount)},
            {QStringLiteral("count"), style.countSentence},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("first row"), firstRow},
            {QStringLiteral("first hint"), firstHint}};
}

const QList<VornBlockState>& relatedStates()
{
    // The empty list in the last state takes the no-rows path of relatedStateValues, so its first
    // row and first hint are dashes.
    static const QList<VornBlockState> states{
        relatedState(QStringLiteral("three forms — a title hides its href"), relatedPlanItems()),
        relatedState(QStringLiteral("one reference — the count reads singular"), relatedOneItem()),
        relatedState(QStringLiteral("a # href is inert — no button, no hint"), relatedRefusedItems()),
        relatedState(QStringLiteral("blank title and relation are absent; neither has no row"), relatedRaggedItems()),
        relatedState(QStringLiteral("nothing authored — the placard arm"), {}),
    };
    return states;
}

const QList<VornBlockProp>& relatedProps()
{
    using Provenance = VornBlockProp::Provenance;
    // One entry for each member of VornRelated::Props; the names and types are plain strings, so a
    // change to that struct has to be repeated here.
    static const QList<VornBlockProp> props{
        {QStringLiteral("items"), QStringLiteral("QList<VornRelatedItem>"),
         Provenance::body(QStringLiteral("- [Title](href) — relation · - relation: href · - href — note")),
         QStringLiteral("the references in authored order, one body line each in any of the three forms; they cross the "
                        "parser boundary as NativeRelatedItem and the adapter maps each onto the view's own VornRelatedItem; a "
                        "blank title or relation is absent, and a \"#\" target (the parser's refusal of a script scheme) draws "
                        "inert")},
        {QStringLiteral("onOpen"), QStringLiteral("std::function<void(const QString&)>"), Provenance::wiring(),
         QStringLiteral("what a tapped reference does — the adapter wires the kit's one link rule (VornDocHrefActivation: a "
                        "/route posts vornDocNavigate, an http, https or mailto address opens through the link service, "
                        "anything else is inert); none draws the links inert")},
    };
    return props;
}

const QList<VornBlockMetric>& relatedMetrics()
{
    namespace M = VornRelatedMetrics;
    const QString pt = QStringLiteral("pt");
    // The figures are read from the constants the card itself lays out with; only the names are
    // typed by hand.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("rowGlyphSize"), M::rowGlyphSize, pt},
        {QStringLiteral("rowGlyphSpacing"), M::rowGlyphSpacing, pt},
        {QStringLiteral("rowTextSpacing"), M::rowTextSpacing, pt},
        {QStringLiteral("relationSpacing"), M::relationSpacing, pt},
    };
    return metrics;
}

// The key has to match the toggle's name in relatedKnobs().
RelatedKnobProps relatedKnobProps(const VornBlockKnobValues& values) { return {values.isOn(QStringLiteral("items"))}; }

QString relatedKnobCode(const VornBlockKnobValues& values)
{
    return relatedCode(relatedKnobProps(values).hasItems ? QStringLiteral("relatedPlanItems") : QString());
}

const VornBlockKnobs& relatedKnobs()
{
    // Preview and code text both decide through relatedKnobProps, so they switch together: on
    // gives the three plan references, off an empty card and a bare call.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("items"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornRelated({relatedKnobProps(values).hasItems ? relatedPlanItems() : QList<VornRelatedItem>{}}, parent);
        },
        relatedKnobCode,
    };
    return knobs;
}

const VornBlockEntry& related()
{
    // The fields are filled by position, so their order has to follow VornBlockEntry. The calls
    // inside build the examples, states and other lists if nothing has asked for them yet.
    static const VornBlockEntry entry{
        QStringLiteral("related"),
        QStringLiteral("VornRelated"),
        QStringLiteral("RelatedBlockView"),
        QStringLiteral("VornRelatedStyle"),
        QStringLiteral("Blocks/Related"),
        VornBlockTier::content,
        QStringLiteral("The cross-reference card — Related and the count over a list of links, each the title or the bare "
                       "target with its relation muted beside it; it records what a document points at and fetches nothing."),
        QStringLiteral("link"),
        relatedExamples(),
        relatedStates(),
        relatedProps(),
        relatedMetrics(),
        relatedCode(QStringLiteral("relatedPlanItems")),
        QStringLiteral("::related\n- [Architecture Plan](plans/product/plan.md) — produces\n- consumes: research/FINDINGS.md\n"
                       "- plans/ideas/wiki.md\n::"),
        relatedKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
