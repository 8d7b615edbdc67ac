/*
 * Describes the store block for a catalog: sample items, worked examples, named states, props,
 * metrics and live knobs, gathered by store() into one entry. Views and their code text are made
 * from the same VornStore::Props, so what is shown and what is written agree. The lists are
 * function-local statics, built on first call and handed out by reference, which lets one list use
 * another whatever the order of definition. The knobs take a longer path: their values become
 * StoreKnobProps, then Props, and from there a widget or code.
 */
#include "VornDocKit/Blocks/Store/VornStoreCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace StoreM = VornStoreMetrics;

// The sample lists by their member names; any other list written out item by item.
QString storeItemsCode(const QList<VornStoreItem>& items)
{
    // Compared by value, so a list equal to a sample is written by its member name wherever it
    // came from. A new sample list needs its own line here, or its items are spelled out in full.
    if (items == storeItems()) return codeMember(QStringLiteral("storeItems"));
    if (items == storeUnfiledItems()) return codeMember(QStringLiteral("storeUnfiledItems"));
    if (items == storeOneItem()) return codeMember(QStringLiteral("storeOneItem"));
    if (items == storeRaggedItems()) return codeMember(QStringLiteral("storeRaggedItems"));
    QStringList written;
    for (const VornStoreItem& item : items) {
        // Name and price are written for every item; the other three only when set. A set but
        // empty text still counts as set and is written.
        QList<CodeArgument> arguments{{QStringLiteral("name"), codeString(item.name)}, {QStringLiteral("price"), codeString(item.price)}};
        if (item.blurb) arguments << CodeArgument{QStringLiteral("blurb"), codeString(*item.blurb)};
        if (item.badge) arguments << CodeArgument{QStringLiteral("badge"), codeString(*item.badge)};
        if (item.category) arguments << CodeArgument{QStringLiteral("category"), codeString(*item.category)};
        written << codeCall(QStringLiteral("VornStoreItem"), arguments);
    }
    return codeList(written);
}

// Leaves out whatever the props leave unset, so the code reads as an author would write it; with
// no title, currency or items the call has no arguments.
QString storeCode(const VornStore::Props& props)
{
    QList<CodeArgument> arguments;
    if (props.title) arguments << CodeArgument{QStringLiteral("title"), codeString(*props.title)};
    if (props.currency) arguments << CodeArgument{QStringLiteral("currency"), codeString(*props.currency)};
    // An empty list is the default of Props, so writing it would say nothing.
    if (!props.items.isEmpty()) arguments << CodeArgument{QStringLiteral("items"), storeItemsCode(props.items)};
    return codeCall(QStringLiteral("VornStore"), arguments);
}

VornBlockViewBuilder storeView(VornStore::Props props)
{
    // The props are captured by value, so the builder can outlive its caller and make a fresh,
    // independent store on each call.
    return [props](QWidget* parent) -> QWidget* { return new VornStore(props, parent); };
}

VornBlockState storeState(QString name, VornStore::Props props)
{
    // The values come from the same resolve() that VornStore uses, so the table beside a state
    // cannot disagree with the view. The props serve both, so they are not moved.
    return {std::move(name), storeStateValues(VornStoreStyle::resolve(props.title, props.currency, props.items)), storeView(props)};
}

VornStoreItem storeSample(QString name, QString price, std::optional<QString> blurb, std::optional<QString> badge,
                          std::optional<QString> category)
{
    // Filled by position in the field order of VornStoreItem. Blurb, badge and category share a
    // type, so a swapped pair would compile and show up in the wrong place.
    return {std::move(name), std::move(price), std::move(blurb), std::move(badge), std::move(category)};
}

} // namespace

// The main sample: two items share a category and one stands in another, one has every field, and
// one has neither blurb nor badge. The entry's code and the items knob use it too, so a change
// here shows in many places.
const QList<VornStoreItem>& storeItems()
{
    static const QList<VornStoreItem> items{
        storeSample(QStringLiteral("Longboard"), QStringLiteral("480"), QStringLiteral("Nine feet of glide"), QStringLiteral("Bestseller"),
                    QStringLiteral("Boards")),
        storeSample(QStringLiteral("Fish"), QStringLiteral("390"), QStringLiteral("Short and fast"), std::nullopt, QStringLiteral("Boards")),
        storeSample(QStringLiteral("Cold water wax"), QStringLiteral("4"), std::nullopt, std::nullopt, QStringLiteral("Wax")),
    };
    return items;
}

const QList<VornStoreItem>& storeUnfiledItems()
{
    // No item has a category, which leaves no chip to filter by. The prices are text, so 12.50
    // keeps its last zero.
    static const QList<VornStoreItem> items{
        storeSample(QStringLiteral("Gift card"), QStringLiteral("25"), QStringLiteral("Any amount, any board"), std::nullopt, std::nullopt),
        storeSample(QStringLiteral("Leash"), QStringLiteral("12.50"), std::nullopt, QStringLiteral("New"), std::nullopt),
    };
    return items;
}

const QList<VornStoreItem>& storeOneItem()
{
    // Exactly one item, which the singular count in storeStates() depends on.
    static const QList<VornStoreItem> items{storeSample(QStringLiteral("Fins"), QStringLiteral("60"), std::nullopt, std::nullopt, QStringLiteral("Parts"))};
    return items;
}

// Untidy input on purpose: a name of blanks only, texts with blanks around them, a blank blurb and
// a badge that is set to a null string. That badge differs from std::nullopt, as the optional does
// hold a value.
const QList<VornStoreItem>& storeRaggedItems()
{
    static const QList<VornStoreItem> items{
        storeSample(QStringLiteral("  "), QStringLiteral("10"), std::nullopt, std::nullopt, QStringLiteral("Ghost")),
        storeSample(QStringLiteral(" Wetsuit "), QStringLiteral(" 199.00 "), QStringLiteral(" "), QString(), QStringLiteral(" Suits ")),
    };
    return items;
}

const QStringList& storeKnobCurrencies()
{
    // Both the knob's choices and the check in storeKnobProps() use this list, so a currency added
    // here is offered and accepted at once.
    static const QStringList currencies{QStringLiteral("$"), QStringLiteral("€"), QStringLiteral("£")};
    return currencies;
}

const QList<VornBlockExample>& storeExamples()
{
    // Built by a lambda that is called on the spot, so the small helper stays local and the list
    // is still made only once.
    static const QList<VornBlockExample> examples = [] {
        const auto example = [](QString title, VornStore::Props props) {
            // The code is written from the props before the view builder takes its copy of them,
            // so each example's text matches its drawing.
            return VornBlockExample{std::move(title), storeExampleWidth, storeCode(props), storeView(props)};
        };
        return QList<VornBlockExample>{
            example(QStringLiteral("Two categories, a badge, a bare item"), {QStringLiteral("Vorn Shop"), QStringLiteral("$"), storeItems()}),
            example(QStringLiteral("Another currency, prefixed verbatim"), {QStringLiteral("Vorn Shop"), QStringLiteral("€"), storeItems()}),
            example(QStringLiteral("No categories — no chip row, and $ by default"), {std::nullopt, std::nullopt, storeUnfiledItems()}),
            example(QStringLiteral("Nothing listed — the placard"), {QStringLiteral("Closed"), std::nullopt, {}}),
        };
    }();
    return examples;
}

// Reads the resolved style and not the authored props, so defaults and dropped items appear as the
// store really shows them.
QList<VornBlockState::Value> storeStateValues(const VornStoreStyle& style)
{
    return {{QStringLiteral("title"), style.title},
            {QStringLiteral("currency"), style.currency},
            {QStringLiteral("count"), style.countLabel},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("chips"), style.categories.join(QStringLiteral(" · "))},
            {QStringLiteral("first price"),
             style.items.isEmpty() ? textWord(std::nullopt) : VornStoreStyle::price(style.items.first().price, style.currency)}};
}

// Each state pairs one set of props with the values resolved from it. Together they cover the
// default currency, unfiled items, a single item, untidy input and the empty store.
const QList<VornBlockState>& storeStates()
{
    static const QList<VornBlockState> states{
        storeState(QStringLiteral("three items, two categories — the storefront"), {QStringLiteral("Vorn Shop"), QStringLiteral("$"), storeItems()}),
        storeState(QStringLiteral("currency unauthored — the renderer's $"), {QStringLiteral("Vorn Shop"), std::nullopt, storeItems()}),
        storeState(QStringLiteral("unfiled items — All is the only chip"), {std::nullopt, std::nullopt, storeUnfiledItems()}),
        storeState(QStringLiteral("one item — the count reads singular"), {QStringLiteral("Parts"), std::nullopt, storeOneItem()}),
        storeState(QStringLiteral("a nameless line dropped, the price kept as written"), {QStringLiteral("Ragged"), std::nullopt, storeRaggedItems()}),
        storeState(QStringLiteral("nothing listed — the placard arm"), {QStringLiteral("Closed"), std::nullopt, {}}),
    };
    return states;
}

// Describes each prop by name, type, where the document supplies it and what it means. The names
// are plain text, so they have to be kept in line with VornStore::Props by hand.
const QList<VornBlockProp>& storeProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("title"), QStringLiteral("String?"), P::attribute(QStringLiteral("title")),
         QStringLiteral("the storefront's heading; unauthored or blank reads as \"Store\"")},
        {QStringLiteral("currency"), QStringLiteral("String?"), P::attribute(QStringLiteral("currency")),
         QStringLiteral("the prefix every price wears, verbatim; `parse_store` hands it over nil when unauthored and the `$` fallback is "
                        "the renderer's")},
        {QStringLiteral("items"), QStringLiteral("[VornStoreItem]"), P::body(QStringLiteral("- item: Name | price | blurb | badge")),
         QStringLiteral("the products, in authored order, each filed under the `- category:` line above it (none groups under All only); "
                        "they cross the parser boundary as `NativeStoreItem` (native schema v8, library vorn-parse 0.23.0) and the "
                        "adapter maps each onto the view-only `VornStoreItem`")},
    };
    return props;
}

const QList<VornBlockMetric>& storeMetrics()
{
    const QString pt = QStringLiteral("pt");
    // The numbers are read from the constants the views use, so they follow any change; only the
    // names are typed by hand and need care when a constant is renamed.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), StoreM::padding, pt},
        {QStringLiteral("spacing"), StoreM::spacing, pt},
        {QStringLiteral("headSpacing"), StoreM::headSpacing, pt},
        {QStringLiteral("glyphSize"), StoreM::glyphSize, pt},
        {QStringLiteral("chipSpacing"), StoreM::chipSpacing, pt},
        {QStringLiteral("chipPaddingHorizontal"), StoreM::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), StoreM::chipPaddingVertical, pt},
        {QStringLiteral("chipTintAlpha"), StoreM::chipTintAlpha, QStringLiteral("alpha")},
        {QStringLiteral("columns"), static_cast<double>(StoreM::columns), QString()},
        {QStringLiteral("tileSpacing"), StoreM::tileSpacing, pt},
        {QStringLiteral("tilePadding"), StoreM::tilePadding, pt},
        {QStringLiteral("tileStackSpacing"), StoreM::tileStackSpacing, pt},
        {QStringLiteral("badgePaddingHorizontal"), StoreM::badgePaddingHorizontal, pt},
        {QStringLiteral("badgePaddingVertical"), StoreM::badgePaddingVertical, pt},
        {QStringLiteral("badgeInset"), StoreM::badgeInset, pt},
        {QStringLiteral("badgeReserve"), StoreM::badgeReserve, pt},
    };
    return metrics;
}

StoreKnobProps storeKnobProps(const VornBlockKnobValues& values)
{
    const QString picked = values.pick(QStringLiteral("currency"));
    // A currency outside the offered list falls back to the dollar sign; a yen sign, for instance,
    // would give $. The knob's own default is the same.
    return {values.isOn(QStringLiteral("title")), storeKnobCurrencies().contains(picked) ? picked : QStringLiteral("$"),
            values.isOn(QStringLiteral("items"))};
}

namespace {

VornStore::Props storeKnobView(const StoreKnobProps& props)
{
    // A title switched off becomes an unset one, so the store's default heading shows, and items
    // switched off give an empty list and so the placard. The currency is set in every case.
    return {props.hasTitle ? std::optional<QString>(QStringLiteral("Vorn Shop")) : std::nullopt, props.currency,
            props.hasItems ? storeItems() : QList<VornStoreItem>()};
}

} // namespace

// Takes the same steps from values to props as the widget builder in storeKnobs(), so the code
// shown follows the live view.
QString storeKnobCode(const VornBlockKnobValues& values) { return storeCode(storeKnobView(storeKnobProps(values))); }

const VornBlockKnobs& storeKnobs()
{
    // The three knob names are the keys storeKnobProps() looks up; a name changed in one place
    // only would cut that knob off from the view.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("title"), true), VornBlockKnob::pick(QStringLiteral("currency"), storeKnobCurrencies(), QStringLiteral("$")),
         VornBlockKnob::toggle(QStringLiteral("items"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornStore(storeKnobView(storeKnobProps(values)), parent);
        },
        storeKnobCode,
    };
    return knobs;
}

// Gathers the parts above into the single entry for this block. The fields are filled by position,
// and several neighbours are plain strings, so their order matters.
const VornBlockEntry& store()
{
    static const VornBlockEntry entry{
        QStringLiteral("store"),
        QStringLiteral("VornStore"),
        QStringLiteral("StoreBlockView"),
        QStringLiteral("VornStoreStyle"),
        QStringLiteral("Blocks/Store"),
        VornBlockTier::site,
        QStringLiteral("The storefront — a title and a row of category chips over two-column product tiles, each the name, the price "
                       "behind its currency, the blurb and a corner badge; the chip filter is the card's own."),
        QStringLiteral("shopping-bag"),
        storeExamples(),
        storeStates(),
        storeProps(),
        storeMetrics(),
        storeCode({QStringLiteral("Vorn Shop"), QStringLiteral("$"), storeItems()}),
        QStringLiteral("::store[title=\"Vorn Shop\" currency=$]\n- category: Boards\n- item: Longboard | 480 | Nine feet of glide | Bestseller\n"
                       "- item: Fish | 390 | Short and fast\n- category: Wax\n- item: Cold water wax | 4\n::"),
        storeKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
