/*
 * Builds the gallery data for the product card from one value type, ProductCardKnobProps. Such a
 * value can become the printed call, the live widget or the resolved style whose fields a state
 * lists. Examples and states fill it by hand, and the knobs fill it from their settings; all of
 * them then use the same helpers, so a preview and the call printed beside it agree. The lists are
 * built on first call, kept for the life of the program and returned by reference. The entry at
 * the end collects them.
 */
#include "VornDocKit/Blocks/ProductCard/VornProductCardCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace ProductM = VornProductCardMetrics;

const QString& productCardCorpusProse()
{
    // Shared by the first example and the knobs. The sample markup in productCard() spells the
    // sentence out again, so a change here has to be made there as well.
    static const QString prose = QStringLiteral("Everything in Free, plus unlimited workspaces and priority Dyra.");
    return prose;
}

// The card's call: the arguments it sets, in the order of its props; the corpus features by name.
QString productCardCode(const ProductCardKnobProps& props)
{
    // The title is always printed, even when it is empty; the other arguments appear only when
    // they are set.
    QList<CodeArgument> arguments{{QStringLiteral("title"), codeString(props.title)}};
    const auto optional = [&arguments](const char* label, const std::optional<QString>& value) {
        // An optional counts as set when it holds a value, even an empty string, whereas the prose
        // and features below are left out when empty.
        if (value) arguments << CodeArgument{QString::fromLatin1(label), codeString(*value)};
    };
    optional("subtitle", props.subtitle);
    optional("badge", props.badge);
    optional("badgeColor", props.badgeColor);
    optional("price", props.price);
    optional("currency", props.currency);
    if (!props.prose.isEmpty()) arguments << CodeArgument{QStringLiteral("prose"), codeString(props.prose)};
    // The comparison covers every line and its order. The full corpus list prints as its name,
    // while two of its three lines are spelled out as strings.
    if (!props.features.isEmpty())
        arguments << CodeArgument{QStringLiteral("features"), props.features == corpusProductCardFeatures()
                                                                  ? codeMember(QStringLiteral("corpusProductCardFeatures"))
                                                                  : codeStrings(props.features)};
    optional("ctaLabel", props.ctaLabel);
    return codeCall(QStringLiteral("VornProductCard"), arguments);
}

VornProductCard::Props productCardViewProps(const ProductCardKnobProps& props)
{
    // Positional, with neighbours of the same type, so a swapped badge and badgeColor would
    // compile. The action is left off and keeps its default, an empty function, so a press on a
    // gallery card does nothing.
    return {props.title, props.subtitle, props.badge, props.badgeColor, props.price, props.currency, props.prose, props.features,
            props.ctaLabel};
}

VornProductCardStyle productCardResolved(const ProductCardKnobProps& props)
{
    // The arguments mirror VornProductCard::style(), so a state lists the very decisions its
    // widget draws by. A parameter added to resolve has to be passed in both places.
    return VornProductCardStyle::resolve(props.subtitle, props.badge, props.badgeColor, props.price, props.currency, props.prose,
                                         static_cast<int>(props.features.size()), props.ctaLabel);
}

VornBlockViewBuilder productCardView(const ProductCardKnobProps& props)
{
    // Captures a copy of the props, since the builder is kept in a static list and runs after the
    // locals that filled them are gone.
    return [props](QWidget* parent) -> QWidget* { return new VornProductCard(productCardViewProps(props), parent); };
}

VornBlockExample productCardExample(QString title, const ProductCardKnobProps& props)
{
    return {std::move(title), productCardExampleWidth, productCardCode(props), productCardView(props)};
}

VornBlockState productCardState(QString name, const ProductCardKnobProps& props)
{
    // The values are worked out now, when the list is built; the widget is made only when the
    // builder runs.
    return {std::move(name), productCardStateValues(productCardResolved(props)), productCardView(props)};
}

// The starting point of every example, state and knob setting here: a title, with the other fields
// at their defaults, which alone is enough for a card.
ProductCardKnobProps productCardTitled(QString title)
{
    ProductCardKnobProps props;
    props.title = std::move(title);
    return props;
}

} // namespace

const QStringList& corpusProductCardFeatures()
{
    // productCardCode compares against this list to decide whether to print its name. The knobs
    // always use the whole list, so their printed call always names it.
    static const QStringList features{QStringLiteral("Unlimited workspaces"), QStringLiteral("Priority Dyra routing"),
                                      QStringLiteral("Shared conversation history")};
    return features;
}

const QList<VornBlockExample>& productCardExamples()
{
    // A lambda run on the spot fills the values field by field, and the list itself can still be
    // const.
    static const QList<VornBlockExample> examples = [] {
        ProductCardKnobProps corpus = productCardTitled(QStringLiteral("Vorn Pro"));
        corpus.subtitle = QStringLiteral("For growing teams");
        corpus.badge = QStringLiteral("Popular");
        corpus.badgeColor = QStringLiteral("green");
        corpus.prose = productCardCorpusProse();
        corpus.features = corpusProductCardFeatures();
        corpus.ctaLabel = QStringLiteral("Start free trial");

        // Has a price and currency but no badge, so the title column takes the full width of the
        // head.
        ProductCardKnobProps priced = productCardTitled(QStringLiteral("Vorn Pro"));
        priced.subtitle = QStringLiteral("For growing teams");
        priced.price = QStringLiteral("$12/seat");
        priced.currency = QStringLiteral("USD");
        priced.prose = QStringLiteral("Billed monthly, per active seat.");
        // Only two of the corpus lines, so the printed call spells them out instead of naming the
        // list.
        priced.features = {QStringLiteral("Unlimited workspaces"), QStringLiteral("Priority Dyra routing")};
        priced.ctaLabel = QStringLiteral("Start free trial");

        ProductCardKnobProps enterprise = productCardTitled(QStringLiteral("Enterprise"));
        enterprise.subtitle = QStringLiteral("SSO, audit log, a named engineer");
        enterprise.badge = QStringLiteral("Contact us");
        enterprise.badgeColor = QStringLiteral("purple");
        // A price in words and without a currency, which shows the price line with no code beside
        // it.
        enterprise.price = QStringLiteral("Custom");
        enterprise.prose = QStringLiteral("Everything in Pro, on your own terms.");
        enterprise.features = {QStringLiteral("SAML SSO"), QStringLiteral("Audit log export")};
        enterprise.ctaLabel = QStringLiteral("Talk to us");

        // The corpus card must stay first, because productCard() takes the code of the first
        // example as its own.
        return QList<VornBlockExample>{
            productCardExample(QStringLiteral("Vorn Pro (the corpus)"), corpus),
            productCardExample(QStringLiteral("With the price and its currency (schema v6)"), priced),
            productCardExample(QStringLiteral("The badge wears its word (badge-color=)"), enterprise),
            productCardExample(QStringLiteral("A title alone"), productCardTitled(QStringLiteral("Free"))),
        };
    }();
    return examples;
}

QList<VornBlockState::Value> productCardStateValues(const VornProductCardStyle& style)
{
    // The label is made once, as the row below both tests and shows it. An empty one is replaced
    // by the word for a missing value, so the row is not blank.
    const QString label = style.priceLabel();
    return {{QStringLiteral("showsSubtitle"), flagWord(style.showsSubtitle)},
            {QStringLiteral("showsBadge"), flagWord(style.showsBadge)},
            {QStringLiteral("badgeTint"), style.badgeTint.name()},
            {QStringLiteral("showsPrice"), flagWord(style.showsPrice)},
            {QStringLiteral("showsCurrency"), flagWord(style.showsCurrency)},
            {QStringLiteral("priceLabel"), label.isEmpty() ? textWord(std::nullopt) : label},
            {QStringLiteral("showsProse"), flagWord(style.showsProse)},
            {QStringLiteral("featureCount"), QString::number(style.featureCount)},
            {QStringLiteral("showsCta"), flagWord(style.showsCta)}};
}

const QList<VornBlockState>& productCardStates()
{
    static const QList<VornBlockState> states = [] {
        // Sets each optional field, so its rows can be compared with those of the title alone at
        // the end of the list.
        ProductCardKnobProps everything = productCardTitled(QStringLiteral("Vorn Pro"));
        everything.subtitle = QStringLiteral("For growing teams");
        everything.badge = QStringLiteral("Popular");
        everything.badgeColor = QStringLiteral("green");
        everything.price = QStringLiteral("$12/seat");
        everything.currency = QStringLiteral("USD");
        everything.prose = QStringLiteral("Billed monthly.");
        everything.features = corpusProductCardFeatures();
        everything.ctaLabel = QStringLiteral("Start free trial");

        // The badge is shown while its colour word is not one the palette knows; badgeTint is the
        // row to look at here.
        ProductCardKnobProps unknownWord = productCardTitled(QStringLiteral("Vorn Pro"));
        unknownWord.badge = QStringLiteral("New");
        unknownWord.badgeColor = QStringLiteral("chartreuse");

        // layOut places the currency only inside the price's branch, so a code on its own has
        // nowhere to be drawn.
        ProductCardKnobProps codeAlone = productCardTitled(QStringLiteral("Vorn Pro"));
        codeAlone.currency = QStringLiteral("USD");

        return QList<VornBlockState>{
            productCardState(QStringLiteral("everything authored"), everything),
            productCardState(QStringLiteral("an unknown colour word is the accent"), unknownWord),
            productCardState(QStringLiteral("a currency with no price draws nothing"), codeAlone),
            productCardState(QStringLiteral("a title alone"), productCardTitled(QStringLiteral("Free"))),
        };
    }();
    return states;
}

const QList<VornBlockProp>& productCardProps()
{
    using P = VornBlockProp::Provenance;
    // The rows follow the order of VornProductCard::Props, and a field added there needs a row
    // here. The first column is the field's name and the third tells where a document writes it,
    // which may be spelled differently: badgeColor comes from badge-color. The action has no such
    // place, so it is marked as wiring.
    static const QList<VornBlockProp> props{
        {QStringLiteral("title"), QStringLiteral("String"), P::attribute(QStringLiteral("title")),
         QStringLiteral("the card's head; a `## Heading` in the body sets it too")},
        {QStringLiteral("subtitle"), QStringLiteral("String?"), P::attribute(QStringLiteral("subtitle")),
         QStringLiteral("the line under the title; nil or blank draws none")},
        {QStringLiteral("badge"), QStringLiteral("String?"), P::attribute(QStringLiteral("badge")),
         QStringLiteral("the capsule in the head's trailing corner")},
        {QStringLiteral("badgeColor"), QStringLiteral("String?"), P::attribute(QStringLiteral("badge-color")),
         QStringLiteral("the badge's colour WORD through VornDocColorWord — the flat view took this field and drew every badge in "
                        "the accent; an unknown word still reads accent")},
        {QStringLiteral("price"), QStringLiteral("String?"), P::attribute(QStringLiteral("price")),
         QStringLiteral("the money verbatim (schema v6) — the dispatch discarded it with `_`; never reformatted here, the way the "
                        "parser and the web renderer leave it")},
        {QStringLiteral("currency"), QStringLiteral("String?"), P::attribute(QStringLiteral("currency")),
         QStringLiteral("its currency code, uppercased, beside the money (schema v6) — also discarded before this session; a code "
                        "with no price draws nothing")},
        {QStringLiteral("prose"), QStringLiteral("String"), P::body(QStringLiteral("the card's paragraphs")),
         QStringLiteral("inline markdown")},
        {QStringLiteral("features"), QStringLiteral("[String]"), P::body(QStringLiteral("- feature")),
         QStringLiteral("one checked bullet each")},
        {QStringLiteral("ctaLabel"), QStringLiteral("String?"), P::attribute(QStringLiteral("cta-label")),
         QStringLiteral("the full-width action; the adapter passes it only when `cta_href=` is there to press, which is the flat "
                        "view's rule")},
        {QStringLiteral("ctaAction"), QStringLiteral("() -> Void"), P::wiring(),
         QStringLiteral("the adapter wires `cta_href=` through VornDocHrefActivation; the component only ever takes an action")},
    };
    return props;
}

const QList<VornBlockMetric>& productCardMetrics()
{
    const QString pt = QStringLiteral("pt");
    // The numbers are read from the constants themselves, so a changed measure shows up here
    // without an edit, but a new one needs its own row. The badge's fill opacity is a share and
    // not a length, hence its different unit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), ProductM::padding, pt},
        {QStringLiteral("contentSpacing"), ProductM::contentSpacing, pt},
        {QStringLiteral("titleSpacing"), ProductM::titleSpacing, pt},
        {QStringLiteral("headSpacing"), ProductM::headSpacing, pt},
        {QStringLiteral("badgePaddingHorizontal"), ProductM::badgePaddingHorizontal, pt},
        {QStringLiteral("badgePaddingVertical"), ProductM::badgePaddingVertical, pt},
        {QStringLiteral("badgeFillOpacity"), ProductM::badgeFillOpacity, QStringLiteral("alpha")},
        {QStringLiteral("priceSpacing"), ProductM::priceSpacing, pt},
        {QStringLiteral("featureSpacing"), ProductM::featureSpacing, pt},
        {QStringLiteral("featureMarkSpacing"), ProductM::featureMarkSpacing, pt},
        {QStringLiteral("ctaPaddingHorizontal"), ProductM::ctaPaddingHorizontal, pt},
        {QStringLiteral("ctaPaddingVertical"), ProductM::ctaPaddingVertical, pt},
    };
    return metrics;
}

ProductCardKnobProps productCardKnobProps(const VornBlockKnobValues& values)
{
    // The title, prose and features are the same for every setting; the knobs only add to them.
    ProductCardKnobProps props = productCardTitled(QStringLiteral("Vorn Pro"));
    props.prose = productCardCorpusProse();
    props.features = corpusProductCardFeatures();
    if (values.isOn(QStringLiteral("subtitle"))) props.subtitle = QStringLiteral("For growing teams");
    // The colour is read only while the badge is on. Badge on with "purple" gives a purple badge,
    // and badge off leaves both fields unset whatever the pick says.
    if (values.isOn(QStringLiteral("badge"))) {
        props.badge = QStringLiteral("Popular");
        // With no badge the word goes too; "none" leaves the badge in the accent.
        const QString word = values.pick(QStringLiteral("badgeColor"));
        if (word != u"none") props.badgeColor = word;
    }
    // One toggle sets the price and its code together, so the knobs cannot reach a currency
    // without a price; the states cover that case.
    if (values.isOn(QStringLiteral("price"))) {
        props.price = QStringLiteral("$12/seat");
        props.currency = QStringLiteral("USD");
    }
    if (values.isOn(QStringLiteral("cta"))) props.ctaLabel = QStringLiteral("Start free trial");
    return props;
}

// Takes the same path through productCardKnobProps as the preview below, so the printed call
// matches the card on show.
QString productCardKnobCode(const VornBlockKnobValues& values) { return productCardCode(productCardKnobProps(values)); }

const VornBlockKnobs& productCardKnobs()
{
    // The names here are the keys productCardKnobProps looks up, so a rename must be made in both.
    // The defaults (subtitle, badge and cta on, green, price off) give the same card as the first
    // example.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("subtitle"), true), VornBlockKnob::toggle(QStringLiteral("badge"), true),
         VornBlockKnob::pick(QStringLiteral("badgeColor"), {QStringLiteral("green"), QStringLiteral("purple"), QStringLiteral("none")},
                             QStringLiteral("green")),
         VornBlockKnob::toggle(QStringLiteral("price"), false), VornBlockKnob::toggle(QStringLiteral("cta"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornProductCard(productCardViewProps(productCardKnobProps(values)), parent);
        },
        productCardKnobCode,
    };
    return knobs;
}

const VornBlockEntry& productCard()
{
    // The values are positional and many are plain strings, so a swapped pair would compile. The
    // printed code comes from the first example, but the markup is a sample of its own: it has a
    // price and only two features, and changes to the example do not reach it.
    static const VornBlockEntry entry{
        QStringLiteral("product-card"),
        QStringLiteral("VornProductCard"),
        QStringLiteral("ProductCardBlockView"),
        QStringLiteral("VornProductCardStyle"),
        QStringLiteral("Blocks/ProductCard"),
        VornBlockTier::site,
        QStringLiteral("The product card — a titled tier card: head, a badge tinted by its own word, the price with its currency, "
                       "prose, checked features and one full-width action."),
        QStringLiteral("package"),
        productCardExamples(),
        productCardStates(),
        productCardProps(),
        productCardMetrics(),
        productCardExamples().first().code,
        QStringLiteral("::product-card[badge=\"Popular\" badge-color=green price=\"$12/seat\" currency=USD]\n## Vorn Pro\n"
                       "For growing teams\n\nEverything in Free, plus unlimited workspaces and priority Dyra.\n\n"
                       "- Unlimited workspaces\n- Priority Dyra routing\n\n[Start free trial](/pricing/pro)\n::"),
        productCardKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
