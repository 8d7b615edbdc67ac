/*
 * Builds the product grid's catalogue entry: sample groups, examples, named states, tables of
 * props and metrics, and live knobs. The samples feed two separate paths, printers that turn a
 * group into source text and a builder that makes the live widget when it is called. An example's
 * code therefore matches its view only while both are given the same groups, mode and columns. The
 * functions that return a reference fill a static on their first call and hand back that same
 * object afterwards. productGrid() calls the other accessors and gathers their results into one
 * entry.
 */
#include "VornDocKit/Blocks/ProductGrid/VornProductGridCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Renderer/MeasuredSizeClass.h"

#include <QBoxLayout>

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace GridM = VornProductGridMetrics;

const QString gridVornspaceTagline = QStringLiteral("Your workspace, documents and agents in one place.");
const QString gridSitesTagline = QStringLiteral("Publish a site straight from your documents.");
// A background word is a kind, a colon and its value, followed by option words set apart by
// spaces. This one already carries `dark`, so it suits the fixed samples but not code that adds
// the option itself.
const QString gridColorWord = QStringLiteral("color:#2e8ad8 dark");
const QString gridGradientWord = QStringLiteral("gradient:linear-gradient(135deg, #f97316 0%, #ec4899 100%)");
const QString gridImageWord = QStringLiteral("image:/img/talvek.png");

// An empty route makes a static item: isLink is false and the hint stays empty. A route such as
// "/sites" gives a link whose hint reads "Navigates to /sites". The route itself is not kept on
// the item, since the grid takes plain values.
VornProductItem gridSampleItem(QString name, QString emblem, QString tagline, std::optional<QString> bg, QString route,
                           std::vector<VornProductCta> ctas = {})
{
    VornProductItem item;
    item.name = std::move(name);
    item.emblem = std::move(emblem);
    item.tagline = std::move(tagline);
    item.bg = std::move(bg);
    item.isLink = !route.isEmpty();
    item.hint = route.isEmpty() ? QString() : QStringLiteral("Navigates to ") + route;
    item.ctas = std::move(ctas);
    return item;
}

// One item in one column, with a call to action so that the tile mode has one to show. The group
// has no label, so no heading is drawn above it.
VornProductGroup gridKnobGroup(const std::optional<QString>& bg)
{
    VornProductGroup group;
    group.cols = 1;
    group.items.push_back(gridSampleItem(QStringLiteral("Vornspace"), QStringLiteral("icon:globe"), gridVornspaceTagline, bg,
                                     QStringLiteral("/vornspace"), {{QStringLiteral("Try it"), QStringLiteral("Navigates to /signup")}}));
    return group;
}

QString gridCtaCode(const VornProductCta& cta)
{
    return codeCall(QStringLiteral("VornProductCta"), {{QStringLiteral("label"), codeString(cta.label)}, {QStringLiteral("hint"), codeString(cta.hint)}});
}

// The argument order is fixed here by hand, and a new field of the item stays out of the printed
// code until it is added. Emblem, tagline and background may be absent, so they go through
// codeOptional.
QString gridItemCode(const VornProductItem& item)
{
    QList<CodeArgument> arguments{{QStringLiteral("name"), codeString(item.name)},
                                  {QStringLiteral("emblem"), codeOptional(item.emblem)},
                                  {QStringLiteral("tagline"), codeOptional(item.tagline)},
                                  {QStringLiteral("bg"), codeOptional(item.bg)},
                                  {QStringLiteral("isLink"), codeFlag(item.isLink)},
                                  {QStringLiteral("hint"), codeString(item.hint)}};
    // Left out when there are none, so a plain item prints without an empty list.
    if (!item.ctas.empty()) {
        QStringList ctas;
        for (const VornProductCta& cta : item.ctas) ctas << gridCtaCode(cta);
        arguments << CodeArgument{QStringLiteral("ctas"), codeList(ctas)};
    }
    return codeCall(QStringLiteral("VornProductItem"), arguments);
}

// An unset label or column count is left out of the call rather than printed as empty. The items
// are printed even when there are none, which gives an empty list.
QString gridGroupCode(const VornProductGroup& group)
{
    QList<CodeArgument> arguments;
    if (group.label) arguments << CodeArgument{QStringLiteral("label"), codeString(*group.label)};
    if (group.cols) arguments << CodeArgument{QStringLiteral("cols"), QString::number(*group.cols)};
    QStringList items;
    for (const VornProductItem& item : group.items) items << gridItemCode(item);
    arguments << CodeArgument{QStringLiteral("items"), codeList(items)};
    return codeCall(QStringLiteral("VornProductGroup"), arguments);
}

// The groups arrive as code already printed, so a caller can pass either the name of a shared
// group or one spelled out in full. Arguments at their default are dropped: a classic grid prints
// no `tiles`, and a missing triple prints no `columns`. A triple of 1, 2 and 2 prints as
// VornPerClassColumns(1, 2, 2), in the order mobile, tablet, desktop.
QString productGridCode(const QStringList& groups, bool tiles, const std::optional<VornPerClassColumns>& columns = std::nullopt)
{
    QList<CodeArgument> arguments{{QStringLiteral("groups"), codeList(groups)}};
    if (tiles) arguments << CodeArgument{QStringLiteral("tiles"), codeFlag(true)};
    if (columns)
        arguments << CodeArgument{QStringLiteral("columns"),
                                  QStringLiteral("VornPerClassColumns(%1, %2, %3)").arg(columns->mobile).arg(columns->tablet).arg(columns->desktop)};
    return codeCall(QStringLiteral("VornProductGrid"), arguments);
}

VornBlockViewBuilder productGridView(VornProductGrid::Props props, std::optional<VornDocSizeClass> sizeClass = std::nullopt)
{
    // The props are captured by value, so the builder outlives the caller's copy and can be called
    // again. Each call makes a fresh widget owned by the parent it is given.
    return [props, sizeClass](QWidget* parent) -> QWidget* {
        if (!sizeClass) return new VornProductGrid(props, parent);
        // The class is the frame's, as a measured column sets it, so the grid forms its columns from it.
        auto* frame = new QWidget(parent);
        // Set before the grid exists, so the grid is never the child of a frame without its class.
        setVornDocSizeClass(frame, *sizeClass);
        auto* grid = new VornProductGrid(props, frame);
        auto* layout = new QVBoxLayout(frame);
        // Without margins the grid gets the frame's full width, and the frame adds nothing to what
        // is seen.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        return frame;
    };
}

VornBlockState productGridState(QString name, VornProductGrid::Props props)
{
    // Resolved before the props are moved into the view builder below, because the groups may be
    // gone from them after that.
    const VornProductGridStyle style = VornProductGridStyle::resolve(props.tiles, props.groups);
    return {std::move(name), productGridStateValues(style), productGridView(std::move(props))};
}

// These name the two functions below as text, so the compiler will not notice if one is renamed;
// change the string along with the function.
const QString gridCorpusGroupCode = codeMember(QStringLiteral("corpusProductGroup"));
const QString gridTileGroupCode = codeMember(QStringLiteral("corpusTileGroup"));

} // namespace

// One link card and one static card, so both kinds show side by side. The group sets no column
// count of its own, which leaves the choice to the block's per-class columns or the mode's
// default; the per-class example relies on that.
const VornProductGroup& corpusProductGroup()
{
    static const VornProductGroup group = [] {
        VornProductGroup made;
        made.label = QStringLiteral("Platforms");
        made.items.push_back(gridSampleItem(QStringLiteral("Vornspace"), QStringLiteral("icon:globe"), gridVornspaceTagline, std::nullopt,
                                        QStringLiteral("/vornspace")));
        // The empty route is what makes this the static card.
        made.items.push_back(gridSampleItem(QStringLiteral("Vorn Sites"), QStringLiteral("icon:file-text"), gridSitesTagline, std::nullopt, QString()));
        return made;
    }();
    return group;
}

// Covers a colour ground with a call to action and a gradient ground without one. Its own count of
// two columns wins over whatever the block asks for.
const VornProductGroup& corpusTileGroup()
{
    static const VornProductGroup group = [] {
        VornProductGroup made;
        made.cols = 2;
        made.items.push_back(gridSampleItem(QStringLiteral("Vornspace"), QStringLiteral("icon:globe"), gridVornspaceTagline, gridColorWord,
                                        QStringLiteral("/vornspace"), {{QStringLiteral("Try it"), QStringLiteral("Navigates to /signup")}}));
        made.items.push_back(
            gridSampleItem(QStringLiteral("Vorn Sites"), QStringLiteral("icon:zap"), gridSitesTagline, gridGradientWord, QStringLiteral("/sites")));
        return made;
    }();
    return group;
}

// Each example pairs its printed code with a view builder, and nothing checks one against the
// other, so edit both together. The order matters at the front: productGrid() shows the code of
// the first example as the entry's own, so the list must not be empty.
const QList<VornBlockExample>& productGridExamples()
{
    static const QList<VornBlockExample> examples = [] {
        // This group has no accessor to name, so its code is spelled out in full by gridGroupCode,
        // while the corpus groups are printed by name.
        VornProductGroup band;
        band.cols = 1;
        band.items.push_back(gridSampleItem(QStringLiteral("Talvek"), QStringLiteral("icon:zap"), QStringLiteral("A word game for two, played in turns."),
                                        gridImageWord, QStringLiteral("/games/talvek")));
        // The same triple goes to the code and to the view. The last example pins its view to the
        // mobile class, so it takes the first number and shows one column whatever the width of
        // the host.
        const VornPerClassColumns perClass(1, 2, 2);
        return QList<VornBlockExample>{
            {QStringLiteral("Classic cards (the corpus)"), productGridExampleWidth, productGridCode({gridCorpusGroupCode}, false),
             productGridView({{corpusProductGroup()}, false, std::nullopt})},
            {QStringLiteral("Promo tiles, two up — a colour and a gradient"), productGridExampleWidth, productGridCode({gridTileGroupCode}, true),
             productGridView({{corpusTileGroup()}, true, std::nullopt})},
            {QStringLiteral("A tile with a media band under its copy"), productGridExampleWidth, productGridCode({gridGroupCode(band)}, true),
             productGridView({{band}, true, std::nullopt})},
            {QStringLiteral("Two columns at desktop, one at mobile"), productGridExampleWidth, productGridCode({gridCorpusGroupCode}, false, perClass),
             productGridView({{corpusProductGroup()}, false, perClass}, VornDocSizeClass::mobile)},
        };
    }();
    return examples;
}

// The default column count is the mode's fallback, not what a given group ends up with. The "two
// groups" state reports the classic default although its second group asks for two columns itself.
// The cast makes the count print as a whole number.
QList<VornBlockState::Value> productGridStateValues(const VornProductGridStyle& style)
{
    return {{QStringLiteral("tiles"), flagWord(style.tiles)},
            {QStringLiteral("groups"), QString::number(style.groupCount)},
            {QStringLiteral("default columns"), QString::number(static_cast<int>(style.tiles ? GridM::defaultTileColumns : GridM::defaultColumns))}};
}

// "two groups" puts the tile samples in a classic grid, so their items are drawn as cards. "an
// empty group" has a label and no items, which covers a heading with nothing under it.
const QList<VornBlockState>& productGridStates()
{
    static const QList<VornBlockState> states = [] {
        VornProductGroup soon;
        soon.label = QStringLiteral("Soon");
        return QList<VornBlockState>{
            productGridState(QStringLiteral("classic"), {{corpusProductGroup()}, false, std::nullopt}),
            productGridState(QStringLiteral("tiles"), {{corpusTileGroup()}, true, std::nullopt}),
            productGridState(QStringLiteral("two groups"), {{corpusProductGroup(), corpusTileGroup()}, false, std::nullopt}),
            productGridState(QStringLiteral("an empty group"), {{soon}, false, std::nullopt}),
        };
    }();
    return states;
}

// These notes are written by hand, including the clamp, the order in which columns are resolved
// and the fallback counts. They do not follow the constants, so a change to the grid's column
// rules has to be made here as well.
const QList<VornBlockProp>& productGridProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("groups"), QStringLiteral("[VornProductGroup]"),
         P::body(QStringLiteral("a `### Label {cols=N}` head and its `- name | emblem | href | tagline | bg | [cta](href)` lines")),
         QStringLiteral("a group's own `{cols=N}` still wins over the block's per-class count; `href=` is the adapter's wiring and an href "
                        "of `-` keeps the card static. A line's FIFTH field is the tile background — carried across the FFI since 0.11 "
                        "and drawn by nothing until session 4")},
        {QStringLiteral("tiles"), QStringLiteral("Bool"), P::attribute(QStringLiteral("tiles")),
         QStringLiteral("the promo-tile rendering: centred copy, a bigger emblem, the CTAs under it, and the background the `bg=` field "
                        "asks for")},
        {QStringLiteral("columns"), QStringLiteral("VornPerClassColumns?"), P::attribute(QStringLiteral("cols")),
         QStringLiteral("the block's per-class triple (schema v5), clamped 1…3; resolution order is the group's own, then this, then the "
                        "MODE's fallback — one for a classic grid, two for a tiles grid (the web renderer's own default is two)")},
    };
    return props;
}

// The values are read from the style's constants and follow them, but each name is typed out
// beside its value. A new constant does not appear until it is given a row, and a renamed one
// needs its string changed too.
const QList<VornBlockMetric>& productGridMetrics()
{
    const QString pt = QStringLiteral("pt");
    const QString cols = QStringLiteral("cols");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("groupSpacing"), GridM::groupSpacing, pt},
        {QStringLiteral("groupHeadSpacing"), GridM::groupHeadSpacing, pt},
        {QStringLiteral("cardSpacing"), GridM::cardSpacing, pt},
        {QStringLiteral("tileSpacing"), GridM::tileSpacing, pt},
        {QStringLiteral("cardPaddingVertical"), GridM::cardPaddingVertical, pt},
        {QStringLiteral("cardPaddingHorizontal"), GridM::cardPaddingHorizontal, pt},
        {QStringLiteral("cardRowSpacing"), GridM::cardRowSpacing, pt},
        {QStringLiteral("cardEmblemSide"), GridM::cardEmblemSide, pt},
        {QStringLiteral("tilePaddingVertical"), GridM::tilePaddingVertical, pt},
        {QStringLiteral("tilePaddingHorizontal"), GridM::tilePaddingHorizontal, pt},
        {QStringLiteral("tileStackSpacing"), GridM::tileStackSpacing, pt},
        {QStringLiteral("tileEmblemSide"), GridM::tileEmblemSide, pt},
        {QStringLiteral("tileImageHeight"), GridM::tileImageHeight, pt},
        {QStringLiteral("tileImagePointSize"), GridM::tileImagePointSize, pt},
        {QStringLiteral("emblemGlyphRatio"), GridM::emblemGlyphRatio, QStringLiteral("×")},
        {QStringLiteral("ctaSpacing"), GridM::ctaSpacing, pt},
        {QStringLiteral("ctaPaddingTop"), GridM::ctaPaddingTop, pt},
        {QStringLiteral("minColumns"), GridM::minColumns, cols},
        {QStringLiteral("maxColumns"), GridM::maxColumns, cols},
        {QStringLiteral("defaultColumns"), GridM::defaultColumns, cols},
        {QStringLiteral("defaultTileColumns"), GridM::defaultTileColumns, cols},
        {QStringLiteral("cardTextSpacing"), GridM::cardTextSpacing, pt},
        {QStringLiteral("cardTaglineLineLimit"), GridM::cardTaglineLineLimit, QStringLiteral("lines")},
        {QStringLiteral("taglineInkAlphaDark"), GridM::taglineInkAlphaDark, QStringLiteral("alpha")},
        {QStringLiteral("taglineInkAlphaLight"), GridM::taglineInkAlphaLight, QStringLiteral("alpha")},
    };
    return metrics;
}

// Turns the knob values into one background word and a group that wears it. The view and the
// printed code both come through here, so they agree for the same values. With "surface" picked
// and both toggles on, the word is "surface dark bottom"; with "gradient" and only `dark` on, it
// is the gradient word followed by " dark".
ProductGridKnobProps productGridKnobProps(const VornBlockKnobValues& values)
{
    ProductGridKnobProps props;
    props.tiles = values.isOn(QStringLiteral("tiles"));
    const QString pick = values.pick(QStringLiteral("background"));
    std::optional<QString> word;
    // Spelled without `dark`, unlike gridColorWord, because the toggle below adds it; the shared
    // word would carry it twice with the toggle on, and would keep it with the toggle off.
    if (pick == u"color") word = QStringLiteral("color:#2e8ad8");
    else if (pick == u"gradient") word = gridGradientWord;
    else if (pick == u"image") word = gridImageWord;
    else if (pick == u"surface") word = QStringLiteral("surface");
    // A pick that matches no case leaves the word unset. The toggles then have nothing to modify,
    // and the item gets no background at all.
    if (word) {
        if (values.isOn(QStringLiteral("dark"))) *word += QStringLiteral(" dark");
        if (values.isOn(QStringLiteral("bottom"))) *word += QStringLiteral(" bottom");
    }
    // The word is handed back on its own as well as inside the group's item, so both must be set
    // from the same value.
    props.bg = word;
    props.group = gridKnobGroup(word);
    return props;
}

// No per-class columns are passed here or in the live view, so both leave them at the default.
QString productGridKnobCode(const VornBlockKnobValues& values)
{
    const ProductGridKnobProps props = productGridKnobProps(values);
    return productGridCode({gridGroupCode(props.group)}, props.tiles);
}

// The knob names and the background choices are matched as strings in productGridKnobProps, so a
// change on one side needs the same change on the other. The starting values give a tile on
// "color:#2e8ad8 dark", the same word the corpus tile uses.
const VornBlockKnobs& productGridKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("tiles"), true),
         VornBlockKnob::pick(QStringLiteral("background"),
                             {QStringLiteral("color"), QStringLiteral("gradient"), QStringLiteral("image"), QStringLiteral("surface")},
                             QStringLiteral("color")),
         VornBlockKnob::toggle(QStringLiteral("dark"), true), VornBlockKnob::toggle(QStringLiteral("bottom"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Worked out afresh from the values on each call, so the function captures nothing and
            // keeps no state between views.
            const ProductGridKnobProps props = productGridKnobProps(values);
            return new VornProductGrid({{props.group}, props.tiles, std::nullopt}, parent);
        },
        productGridKnobCode,
    };
    return knobs;
}

const VornBlockEntry& productGrid()
{
    // The arguments go by position and the first five are all strings, so two swapped by mistake
    // would still compile. The first call also builds the examples, states, props, metrics and
    // knobs, since their accessors are called here. The Markdown sample is written by hand and is
    // not derived from the corpus groups.
    static const VornBlockEntry entry{
        QStringLiteral("product-grid"),
        QStringLiteral("VornProductGrid"),
        QStringLiteral("ProductGridBlockView"),
        QStringLiteral("VornProductGridStyle"),
        QStringLiteral("Blocks/ProductGrid"),
        VornBlockTier::site,
        QStringLiteral("The product grid — grouped link cards, or the promo tiles `tiles` selects, each wearing the background its `bg=` "
                       "asks for: a colour, a gradient's stops, or a media band."),
        QStringLiteral("grid"),
        productGridExamples(),
        productGridStates(),
        productGridProps(),
        productGridMetrics(),
        productGridExamples().first().code,
        QStringLiteral("::product-grid[tiles]\n### Platforms {cols=2}\n"
                       "- Vornspace | /img/vornspace.png | /vornspace | Your workspace in one place | color:#2e8ad8 dark | [Try it](/signup)\n"
                       "- Vorn Sites | /img/sites.png | /sites | Publish a site from your documents\n::"),
        productGridKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
