/*
 * Builds the gallery's data for the features grid around one value, `VornFeatures::Props`.
 * `featuresCode` writes it out as source text and `featuresView` captures it in a builder, so an
 * example's snippet and its live view come from the same cards and columns, and the knobs follow
 * the same pattern. States pair a builder with resolved style values in place of code. The
 * accessors that return references build their statics on the first call, and `features()` draws
 * on the others, so none of those may call back into it.
 */
#include "VornDocKit/Blocks/Features/VornFeaturesCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Renderer/MeasuredSizeClass.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace FeaturesM = VornFeaturesMetrics;

// The icon is written only when one is set, so a card without an icon differs from one whose icon
// is an empty string, which would still be spelled out.
QString featureCardCode(const VornFeatureCard& card)
{
    QList<CodeArgument> arguments;
    if (card.icon) arguments << CodeArgument{QStringLiteral("icon"), codeString(*card.icon)};
    arguments << CodeArgument{QStringLiteral("title"), codeString(card.title)} << CodeArgument{QStringLiteral("text"), codeString(card.text)};
    return codeCall(QStringLiteral("VornFeatureCard"), arguments);
}

QString featureCardsCode(const QList<VornFeatureCard>& cards)
{
    // Compared by content, not by identity, so a copy of the four site cards is also written by
    // name. Other lists, the two corpus cards included, are spelled out card by card.
    if (cards == siteFeatureCards()) return codeMember(QStringLiteral("siteFeatureCards"));
    QStringList written;
    for (const VornFeatureCard& card : cards) written << featureCardCode(card);
    return codeList(written);
}

QString featuresCode(const VornFeatures::Props& props)
{
    QList<CodeArgument> arguments{{QStringLiteral("cards"), featureCardsCode(props.cards)}};
    // Left out when unset, which is how a caller asks for the adaptive flow.
    if (props.columns) arguments << CodeArgument{QStringLiteral("columns"), perClassColumnsCode(*props.columns)};
    return codeCall(QStringLiteral("VornFeatures"), arguments);
}

// The lambda captures copies, so one builder can make several views. Without a size class the view
// takes its class from where it is placed.
VornBlockViewBuilder featuresView(VornFeatures::Props props, std::optional<VornDocSizeClass> sizeClass = std::nullopt)
{
    return [props, sizeClass](QWidget* parent) -> QWidget* {
        auto* view = new VornFeatures(props, parent);
        // Set on the view itself and therefore after its construction, so this one view can show a
        // class its page does not have.
        if (sizeClass) setVornDocSizeClass(view, *sizeClass);
        return view;
    };
}

VornBlockExample featuresExample(QString title, VornFeatures::Props props)
{
    // `props` is copied, not moved, because both the code and the view are made from it.
    return {std::move(title), featuresExampleWidth, featuresCode(props), featuresView(props)};
}

VornBlockState featuresState(QString name, VornFeatures::Props props, std::optional<VornDocSizeClass> sizeClass = std::nullopt)
{
    // The listed values are the mobile class's, as a page first shows them; the view follows its own class.
    const VornFeaturesStyle style = VornFeaturesStyle::resolve(props.columns, VornDocSizeClass::mobile, static_cast<int>(props.cards.size()));
    // `style` is resolved above, before `props` is moved away here.
    return {std::move(name), featuresStateValues(style), featuresView(std::move(props), sizeClass)};
}

} // namespace

// Three equal counts use the short form: 2, 2, 2 is written `VornPerClassColumns(2)`, while 1, 2,
// 3 and also 1, 1, 2 are written with all three.
QString perClassColumnsCode(const VornPerClassColumns& columns)
{
    if (columns.mobile == columns.tablet && columns.tablet == columns.desktop)
        return QStringLiteral("VornPerClassColumns(%1)").arg(columns.mobile);
    return QStringLiteral("VornPerClassColumns(%1, %2, %3)").arg(columns.mobile).arg(columns.tablet).arg(columns.desktop);
}

// The markup in `features()` spells these same two cards, so an edit here has to be carried over
// to it.
const QList<VornFeatureCard>& corpusFeatureCards()
{
    static const QList<VornFeatureCard> cards{
        {QStringLiteral("bolt"), QStringLiteral("Fast"), QStringLiteral("Parses a page in well under a millisecond.")},
        {QStringLiteral("paintbrush"), QStringLiteral("Themed"), QStringLiteral("Style packs resolve once")},
    };
    return cards;
}

// The "4" pick counts on four cards here. The last body has bold markup, so the samples also show
// inline formatting.
const QList<VornFeatureCard>& siteFeatureCards()
{
    static const QList<VornFeatureCard> cards{
        {QStringLiteral("square.grid.2x2.fill"), QStringLiteral("Native render"),
         QStringLiteral("Every block is a native view, with no round trip through a web view.")},
        {QStringLiteral("airplane"), QStringLiteral("Offline first"), QStringLiteral("Parses locally.")},
        {QStringLiteral("wand.and.stars"), QStringLiteral("One-shot edits"), QStringLiteral("A rewrite refreshes the canvas.")},
        {QStringLiteral("doc.text.magnifyingglass"), QStringLiteral("Typed schema"), QStringLiteral("Every block a **validated** record.")},
    };
    return cards;
}

// Covers an unset column count, one count for all classes, one per class, and a card without an
// icon. Each snippet is generated, so only the props need editing.
const QList<VornBlockExample>& featuresExamples()
{
    static const QList<VornBlockExample> examples{
        featuresExample(QStringLiteral("Auto-flow (the corpus)"), {corpusFeatureCards(), std::nullopt}),
        featuresExample(QStringLiteral("cols=2 (the leaderboard plan)"), {siteFeatureCards(), VornPerClassColumns(2)}),
        featuresExample(QStringLiteral("cols=\"1 2 3\" per class"), {siteFeatureCards(), VornPerClassColumns(1, 2, 3)}),
        featuresExample(QStringLiteral("One card, no icon"),
                        {{{std::nullopt, QStringLiteral("No mark"), QStringLiteral("The resolver's neutral glyph stands in.")}},
                         VornPerClassColumns(1)}),
    };
    return examples;
}

// `count` is empty for an adaptive flow. A fixed flow of 2 lists "fixed(2)" and "2"; an adaptive
// one lists its minimum in brackets and "auto".
QList<VornBlockState::Value> featuresStateValues(const VornFeaturesStyle& style)
{
    const auto count = style.flow.count();
    const QString flow = count ? QStringLiteral("fixed(%1)").arg(*count)
                               : QStringLiteral("adaptive(") + numberWord(style.flow.minimum) + u')';
    return {{QStringLiteral("flow"), flow},
            {QStringLiteral("columns"), count ? QString::number(*count) : QStringLiteral("auto")},
            {QStringLiteral("gridItems"), QString::number(style.gridItems())},
            {QStringLiteral("cardCount"), QString::number(style.cardCount)}};
}

// The values come from the resolved style, so the state authored with 6 lists the count that
// `resolve` settles on. Only the last state pins its view to a class; the other views may show
// another class than the listed values.
const QList<VornBlockState>& featuresStates()
{
    static const QList<VornBlockState> states{
        featuresState(QStringLiteral("adaptive (no cols=)"), {corpusFeatureCards(), std::nullopt}),
        featuresState(QStringLiteral("1 column"), {corpusFeatureCards(), VornPerClassColumns(1)}),
        featuresState(QStringLiteral("2 columns"), {siteFeatureCards(), VornPerClassColumns(2)}),
        featuresState(QStringLiteral("3 columns"), {siteFeatureCards(), VornPerClassColumns(3)}),
        featuresState(QStringLiteral("clamped from 6"), {siteFeatureCards(), VornPerClassColumns(6)}),
        featuresState(QStringLiteral("mobile class of \"1 2 3\""), {corpusFeatureCards(), VornPerClassColumns(1, 2, 3)},
                      VornDocSizeClass::mobile),
    };
    return states;
}

const QList<VornBlockProp>& featuresProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("cards"), QStringLiteral("[VornFeatureCard]"), P::body(QStringLiteral("the item lines")),
         QStringLiteral("`- icon=… title=\"…\" body=\"…\"`; the adapter maps the native cards onto the component's own type")},
        {QStringLiteral("columns"), QStringLiteral("VornPerClassColumns?"), P::attribute(QStringLiteral("cols")),
         QStringLiteral("a per-size-class triple (`cols=\"1 2 3\"`, mobile/tablet/desktop); one value broadcasts; clamped to 1…3; "
                        "nil auto-flows on 160 pt")},
    };
    return props;
}

// Read from the constants the grid itself draws with. The last column is the unit, and the alpha
// and the column limit are not in points.
const QList<VornBlockMetric>& featuresMetrics()
{
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("gridSpacing"), FeaturesM::gridSpacing, pt},
        {QStringLiteral("cardPadding"), FeaturesM::cardPadding, pt},
        {QStringLiteral("cardSpacing"), FeaturesM::cardSpacing, pt},
        {QStringLiteral("glyphCell"), FeaturesM::glyphCell, pt},
        {QStringLiteral("glyphSize"), FeaturesM::glyphSize, pt},
        {QStringLiteral("glyphAlpha"), FeaturesM::glyphAlpha, QStringLiteral("alpha")},
        {QStringLiteral("adaptiveMinimum"), FeaturesM::adaptiveMinimum, pt},
        {QStringLiteral("maxColumns"), static_cast<double>(FeaturesM::maxColumns), QStringLiteral("columns")},
    };
    return metrics;
}

// The one place where picks become props: the view builder and the code both call it. Any `cards`
// pick other than "4" gives the two corpus cards.
FeaturesKnobProps featuresKnobProps(const VornBlockKnobValues& values)
{
    FeaturesKnobProps props;
    props.cards = values.pick(QStringLiteral("cards")) == QStringLiteral("4") ? siteFeatureCards() : corpusFeatureCards();
    bool read = false;
    // A whole number with an optional sign; "auto", anything unreadable and no pick flow adaptively.
    const int count = values.pick(QStringLiteral("cols")).toInt(&read);
    // The flag decides, not the number, because a failed `toInt` returns 0: "auto" leaves
    // `columns` unset, while "3" sets 3 for every class.
    if (read) props.columns = VornPerClassColumns(count);
    return props;
}

// Goes through the same props as the live view, so the printed code can't name other cards or
// columns than those shown.
QString featuresKnobCode(const VornBlockKnobValues& values)
{
    const FeaturesKnobProps props = featuresKnobProps(values);
    return featuresCode({props.cards, props.columns});
}

// The knob names are the keys `featuresKnobProps` looks up, and "4" has to match its comparison,
// so a rename here must be made there too.
const VornBlockKnobs& featuresKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("cols"), {QStringLiteral("auto"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                             QStringLiteral("auto")),
         VornBlockKnob::pick(QStringLiteral("cards"), {QStringLiteral("2"), QStringLiteral("4")}, QStringLiteral("2"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const FeaturesKnobProps props = featuresKnobProps(values);
            return new VornFeatures({props.cards, props.columns}, parent);
        },
        featuresKnobCode,
    };
    return knobs;
}

// The values are matched by position, and many neighbours share a type, so a swap may still
// compile. The snippet is generated from the corpus cards directly and does not depend on the
// order of the examples.
const VornBlockEntry& features()
{
    static const VornBlockEntry entry{
        QStringLiteral("features"),
        QStringLiteral("VornFeatures"),
        QStringLiteral("FeaturesBlockView"),
        QStringLiteral("VornFeaturesStyle"),
        QStringLiteral("Blocks/Features"),
        VornBlockTier::site,
        QStringLiteral("The features grid — a responsive grid of feature cards (a glyph on an accent disc, a bold title, an "
                       "inline-markdown body); the body the ::features VornDoc block renders through."),
        QStringLiteral("grid"),
        featuresExamples(),
        featuresStates(),
        featuresProps(),
        featuresMetrics(),
        featuresCode({corpusFeatureCards(), std::nullopt}),
        QStringLiteral("::features\n### Fast {icon=bolt}\nParses a page in well under a millisecond.\n\n"
                       "### Themed {icon=paintbrush}\nStyle packs resolve once\n::"),
        featuresKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
