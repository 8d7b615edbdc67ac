/*
 * Builds the gallery entry for the logo strip from function-local statics that pull one another
 * in, so asking for the entry also builds its examples, states, props, metrics and knobs. One
 * Props value feeds both the code snippet and the view builder, which keeps the snippet and the
 * widget on the same configuration. State values come from resolving the style directly, and a
 * widget is made when a builder is called with a parent. The knobs go the same way, once their
 * toggles have been turned into sample Props.
 */
#include "VornDocKit/Blocks/LogoCloud/VornLogoCloudCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace CloudM = VornLogoCloudMetrics;

// Names a sample list by its accessor and spells any other list out item by item. The comparison
// is by value and order, so a separately built list with equal items is also written by name. A
// new sample list needs its own line here, or its snippets will be spelled out in full.
QString logoCloudItemsCode(const QList<VornLogoItem>& items)
{
    if (items == logoCloudTrustedItems()) return codeMember(QStringLiteral("logoCloudTrustedItems"));
    if (items == logoCloudManyItems()) return codeMember(QStringLiteral("logoCloudManyItems"));
    if (items == logoCloudRaggedItems()) return codeMember(QStringLiteral("logoCloudRaggedItems"));
    QStringList written;
    for (const VornLogoItem& item : items) {
        QList<CodeArgument> arguments{{QStringLiteral("src"), codeString(item.src)}};
        // Tests whether a name was given, not whether it is blank: a name of two spaces is still
        // written, as the snippet shows authored values before any trimming.
        if (item.name) arguments << CodeArgument{QStringLiteral("name"), codeString(*item.name)};
        written << codeCall(QStringLiteral("VornLogoItem"), arguments);
    }
    return codeList(written);
}

// An absent title and an empty list are left out, so default Props give a call with no arguments.
// A blank title is still written, since it is present until the style resolves it.
QString logoCloudCode(const VornLogoCloud::Props& props)
{
    QList<CodeArgument> arguments;
    if (props.title) arguments << CodeArgument{QStringLiteral("title"), codeString(*props.title)};
    if (!props.items.isEmpty()) arguments << CodeArgument{QStringLiteral("items"), logoCloudItemsCode(props.items)};
    return codeCall(QStringLiteral("VornLogoCloud"), arguments);
}

VornBlockViewBuilder logoCloudView(VornLogoCloud::Props props)
{
    // The lambda keeps its own copy of the props, so it can outlive the caller and be run
    // repeatedly. Each run makes a new widget owned by the parent; with a null parent, the caller
    // owns it.
    return [props](QWidget* parent) -> QWidget* { return new VornLogoCloud(props, parent); };
}

VornBlockState logoCloudState(QString name, VornLogoCloud::Props props)
{
    // The props are read twice, once for the values and once for the builder, so they are not
    // moved; the name is used once and is.
    return {std::move(name), logoCloudStateValues(VornLogoCloudStyle::resolve(props.title, props.items)), logoCloudView(props)};
}

} // namespace

const QList<VornLogoItem>& logoCloudTrustedItems()
{
    // One name of each kind: the first item has none and reads "halvory" from its file, while the
    // second shows "Pellor" rather than "mk".
    static const QList<VornLogoItem> items{{QStringLiteral("assets/logos/halvory.svg"), std::nullopt},
                                           {QStringLiteral("assets/logos/mk.svg"), QStringLiteral("Pellor")}};
    return items;
}

const QList<VornLogoItem>& logoCloudManyItems()
{
    // Five of the seven names come from the file, with both separators present: "north-wind.png"
    // reads "north wind" and "blue_harbour.svg" reads "blue harbour".
    static const QList<VornLogoItem> items{
        {QStringLiteral("logos/north-wind.png"), std::nullopt},   {QStringLiteral("logos/blue_harbour.svg"), std::nullopt},
        {QStringLiteral("logos/a.svg"), QStringLiteral("Mirae")}, {QStringLiteral("logos/b.svg"), QStringLiteral("Talvek")},
        {QStringLiteral("logos/red-cedar.svg"), std::nullopt},    {QStringLiteral("logos/iron_gate.webp"), std::nullopt},
        {QStringLiteral("logos/salt-flat.svg"), std::nullopt},
    };
    return items;
}

const QList<VornLogoItem>& logoCloudRaggedItems()
{
    // Three items that resolve to two tiles: the blank name falls back to "quiet river", the blank
    // source without a name is dropped, and "brand/logo" has no extension to cut and reads "logo".
    static const QList<VornLogoItem> items{{QStringLiteral("brand/quiet-river.svg"), QStringLiteral("  ")},
                                           {QStringLiteral("  "), std::nullopt},
                                           {QStringLiteral("brand/logo"), std::nullopt}};
    return items;
}

const QList<VornBlockExample>& logoCloudExamples()
{
    static const QList<VornBlockExample> examples = [] {
        const auto example = [](QString title, VornLogoCloud::Props props) {
            return VornBlockExample{std::move(title), logoCloudExampleWidth, logoCloudCode(props), logoCloudView(props)};
        };
        return QList<VornBlockExample>{
            example(QStringLiteral("Trusted by — a derived and an authored name"), {QStringLiteral("Trusted by"), logoCloudTrustedItems()}),
            example(QStringLiteral("Seven logos — the tiles wrap"), {QStringLiteral("Customers"), logoCloudManyItems()}),
            example(QStringLiteral("No title — the tiles alone"), {std::nullopt, logoCloudTrustedItems()}),
            example(QStringLiteral("Nothing authored — the placard"), {std::nullopt, {}}),
        };
    }();
    return examples;
}

QList<VornBlockState::Value> logoCloudStateValues(const VornLogoCloudStyle& style)
{
    // Counts over the tiles, not the authored items, so dropped logos do not enter: the seven-logo
    // sample gives 5.
    qsizetype derived = 0;
    for (const VornLogoTile& tile : style.tiles) derived += tile.isDerived ? 1 : 0;
    // The last value pairs the first tile's name with its source, as in "halvory ←
    // assets/logos/halvory.svg". The empty check must come before first(), which needs a non-empty
    // list.
    return {{QStringLiteral("title"), textWord(style.title)},
            {QStringLiteral("count"), style.countSentence},
            {QStringLiteral("derived"), QString::number(derived)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("first tile"),
             style.tiles.isEmpty() ? textWord(std::nullopt) : style.tiles.first().name + QStringLiteral(" ← ") + style.tiles.first().src}};
}

const QList<VornBlockState>& logoCloudStates()
{
    static const QList<VornBlockState> states{
        logoCloudState(QStringLiteral("titled — a derived and an authored name"), {QStringLiteral("Trusted by"), logoCloudTrustedItems()}),
        logoCloudState(QStringLiteral("dashes and underscores read as spaces"), {QStringLiteral("Customers"), logoCloudManyItems()}),
        logoCloudState(QStringLiteral("a blank name is derived; no source and no name has no tile"), {std::nullopt, logoCloudRaggedItems()}),
        logoCloudState(QStringLiteral("a blank title is none"), {QStringLiteral("  "), logoCloudTrustedItems()}),
        logoCloudState(QStringLiteral("nothing authored — the placard arm"), {std::nullopt, {}}),
    };
    return states;
}

const QList<VornBlockProp>& logoCloudProps()
{
    using P = VornBlockProp::Provenance;
    // These rows are written by hand and not read from Props, so a field added there needs a row
    // here too.
    static const QList<VornBlockProp> props{
        {QStringLiteral("title"), QStringLiteral("String?"), P::attribute(QStringLiteral("title")),
         QStringLiteral("the strip's caption, uppercase, muted and centred; trimmed, and a blank one draws none")},
        {QStringLiteral("items"), QStringLiteral("[VornLogoItem]"), P::body(QStringLiteral("- src · - src | Name · - [Name](src)")),
         QStringLiteral("the logos in authored order, one body line each; they cross the parser boundary as `NativeLogoItem` records "
                        "the adapter maps onto `VornLogoItem`; the kit fetches no image — it records the source and draws the name, the "
                        "file's own (`derivedName(src:)`, the web's alt-text rule) where none was written")},
    };
    return props;
}

const QList<VornBlockMetric>& logoCloudMetrics()
{
    const QString pt = QStringLiteral("pt");
    // Values are taken from the constants the style header declares, so a changed constant shows
    // up here by itself, while a new one needs its own row.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), CloudM::padding, pt},
        {QStringLiteral("spacing"), CloudM::spacing, pt},
        {QStringLiteral("tileSpacing"), CloudM::tileSpacing, pt},
        {QStringLiteral("tileRowSpacing"), CloudM::tileRowSpacing, pt},
        {QStringLiteral("tileRowHeight"), CloudM::tileRowHeight, pt},
        {QStringLiteral("tilePaddingHorizontal"), CloudM::tilePaddingHorizontal, pt},
        {QStringLiteral("tilePaddingVertical"), CloudM::tilePaddingVertical, pt},
        {QStringLiteral("tileCornerRadius"), CloudM::tileCornerRadius, pt},
    };
    return metrics;
}

LogoCloudKnobProps logoCloudKnobProps(const VornBlockKnobValues& values)
{
    // The two keys must match the toggle names in logoCloudKnobs; they are plain strings, so the
    // compiler will not catch a mismatch.
    return {values.isOn(QStringLiteral("title")), values.isOn(QStringLiteral("items"))};
}

namespace {

VornLogoCloud::Props logoCloudKnobView(const LogoCloudKnobProps& props)
{
    // A title switched off becomes an absent one, not an empty string, so the snippet drops the
    // argument. With items off the list is empty and the strip shows its placard.
    return {props.hasTitle ? std::optional<QString>(QStringLiteral("Trusted by")) : std::nullopt,
            props.hasItems ? logoCloudTrustedItems() : QList<VornLogoItem>()};
}

} // namespace

// Uses the same conversion as the view builder in logoCloudKnobs, so the snippet and the widget
// follow the toggles together.
QString logoCloudKnobCode(const VornBlockKnobValues& values) { return logoCloudCode(logoCloudKnobView(logoCloudKnobProps(values))); }

const VornBlockKnobs& logoCloudKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("title"), true), VornBlockKnob::toggle(QStringLiteral("items"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornLogoCloud(logoCloudKnobView(logoCloudKnobProps(values)), parent);
        },
        logoCloudKnobCode,
    };
    return knobs;
}

const VornBlockEntry& logoCloud()
{
    // The fields are filled by position, so their order must follow VornBlockEntry. None of the
    // functions called here may call logoCloud() back, as re-entering a static's initialisation is
    // undefined. The page source repeats the trusted sample by hand and has to be changed along
    // with it.
    static const VornBlockEntry entry{
        QStringLiteral("logo-cloud"),
        QStringLiteral("VornLogoCloud"),
        QStringLiteral("LogoCloudBlockView"),
        QStringLiteral("VornLogoCloudStyle"),
        QStringLiteral("Blocks/LogoCloud"),
        VornBlockTier::site,
        QStringLiteral("The logo strip — the title as a centred muted caption over a wrapping row of name tiles, each the authored name "
                       "or the one the file gives; it records every source and fetches nothing."),
        VornLogoCloudStyle::glyph,
        logoCloudExamples(),
        logoCloudStates(),
        logoCloudProps(),
        logoCloudMetrics(),
        logoCloudCode({QStringLiteral("Trusted by"), logoCloudTrustedItems()}),
        QStringLiteral("::logo-cloud[title=\"Trusted by\"]\n- assets/logos/halvory.svg\n- assets/logos/mk.svg | Pellor\n::"),
        logoCloudKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
