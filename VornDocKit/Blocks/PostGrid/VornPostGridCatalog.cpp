/*
 * Builds the gallery data for the post grid from two sample posts and one untitled draft. Each
 * example pairs a widget builder with code text for the same grid, and each state pairs a builder
 * with the values VornPostGridStyle::resolve gives for the same inputs. The knobs use
 * postGridKnobProps for both the live widget and the title and subtitle in its code. postGrid
 * gathers the lists into one entry.
 */
#include "VornDocKit/Blocks/PostGrid/VornPostGridCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace PostM = VornPostGridMetrics;

// An absent title or subtitle leaves its argument out, while a present but blank one is still
// written. `items` must already be code, since it goes in without passing through codeString.
QString postGridCode(const std::optional<QString>& title, const std::optional<QString>& subtitle, const QString& items)
{
    QList<CodeArgument> arguments;
    if (title) arguments << CodeArgument{QStringLiteral("title"), codeString(*title)};
    if (subtitle) arguments << CodeArgument{QStringLiteral("subtitle"), codeString(*subtitle)};
    arguments << CodeArgument{QStringLiteral("items"), items};
    return codeCall(QStringLiteral("VornPostGrid"), arguments);
}

VornBlockViewBuilder postGridView(VornPostGrid::Props props)
{
    // Captures the props by value, so the builder can outlive its caller and run again, each run
    // making a new grid under the parent it is given.
    return [props](QWidget* parent) -> QWidget* { return new VornPostGrid(props, parent); };
}

// With only a title set, isLink stays false and the optional parts stay absent, so the card is
// plain and has no cover, kicker or excerpt.
VornPostItem postDraft()
{
    VornPostItem item;
    item.title = QStringLiteral("Untitled draft");
    return item;
}

// Has to name the same title as postDraft: this is plain text and nothing ties the two together.
const QString postDraftCode = QStringLiteral("{VornPostItem({.title = \"Untitled draft\"})}");

VornBlockState postGridState(QString name, const std::optional<QString>& title, const std::optional<QString>& subtitle,
                             std::vector<VornPostItem> items)
{
    // Resolved first, because the count is needed before the items are moved into the builder.
    const VornPostGridStyle style = VornPostGridStyle::resolve(title, subtitle, static_cast<int>(items.size()));
    return {std::move(name), postGridStateValues(style), postGridView({title, subtitle, std::move(items)})};
}

} // namespace

const std::vector<VornPostItem>& corpusPostItems()
{
    // Both posts are links but only the first is external, so one card has the arrow and the other
    // does not. Their action stays the empty default. postGridStates picks the second post by
    // index, so the order matters.
    static const std::vector<VornPostItem> items{
        {QStringLiteral("Vorn ships natively on iPhone"), QStringLiteral("Product · July 2026"), QStringLiteral("The native client arrives."),
         std::nullopt, true, true, QStringLiteral("Navigates to /news/ios")},
        {QStringLiteral("VornDoc v0.11"), QStringLiteral("Format · July 2026"), QStringLiteral("Chrome nesting is real nesting."), std::nullopt,
         false, true, QStringLiteral("Navigates to /news/v011")},
    };
    return items;
}

const QString& corpusPostItemsCode()
{
    static const QString code = QStringLiteral("VornBlockCatalog::corpusPostItems()");
    return code;
}

const QList<VornBlockExample>& postGridExamples()
{
    // The words of each example stand twice, once for the code text and once for the view, and
    // must be changed in both. The first example also supplies the entry's own code sample, so its
    // place in the list counts.
    static const QList<VornBlockExample> examples{
        {QStringLiteral("The corpus's index"), postGridExampleWidth,
         postGridCode(QStringLiteral("News"), QStringLiteral("What shipped"), corpusPostItemsCode()),
         postGridView({QStringLiteral("News"), QStringLiteral("What shipped"), corpusPostItems()})},
        {QStringLiteral("No head — the cards alone"), postGridExampleWidth, postGridCode(std::nullopt, std::nullopt, corpusPostItemsCode()),
         postGridView({std::nullopt, std::nullopt, corpusPostItems()})},
        {QStringLiteral("A bare card: a title and nothing else"), postGridExampleWidth, postGridCode(QStringLiteral("News"), std::nullopt, postDraftCode),
         postGridView({QStringLiteral("News"), std::nullopt, {postDraft()}})},
    };
    return examples;
}

QList<VornBlockState::Value> postGridStateValues(const VornPostGridStyle& style)
{
    return {{QStringLiteral("showsHead"), flagWord(style.showsHead)},
            {QStringLiteral("showsTitle"), flagWord(style.showsTitle)},
            {QStringLiteral("showsSubtitle"), flagWord(style.showsSubtitle)},
            {QStringLiteral("count"), QString::number(style.count)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& postGridStates()
{
    // The fourth state passes three spaces as a subtitle: resolve trims them away, so
    // showsSubtitle is false while the title alone keeps showsHead true, with a count of 1.
    static const QList<VornBlockState> states{
        postGridState(QStringLiteral("head and cards"), QStringLiteral("News"), QStringLiteral("What shipped"), corpusPostItems()),
        postGridState(QStringLiteral("no head"), std::nullopt, std::nullopt, corpusPostItems()),
        postGridState(QStringLiteral("a title only"), QStringLiteral("News"), std::nullopt, {corpusPostItems()[1]}),
        postGridState(QStringLiteral("a blank subtitle is no subtitle"), QStringLiteral("News"), QStringLiteral("   "), {corpusPostItems()[1]}),
        postGridState(QStringLiteral("a card with no href — a plain card, not a button"), QStringLiteral("News"), std::nullopt, {postDraft()}),
    };
    return states;
}

const QList<VornBlockProp>& postGridProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("title"), QStringLiteral("String?"), P::attribute(QStringLiteral("title")), QStringLiteral("the head's heading, inline markdown")},
        {QStringLiteral("subtitle"), QStringLiteral("String?"), P::attribute(QStringLiteral("subtitle")), QString()},
        {QStringLiteral("items"), QStringLiteral("[VornPostItem]"),
         P::body(QStringLiteral("one `- [Title](href){external} | meta | excerpt | image` line a card")),
         QStringLiteral("`href=` is the adapter's wiring (VornDocHrefActivation) and reaches the card as an action, a spoken hint and its "
                        "`isLink` — an inert href draws a plain card rather than a button that does nothing; `{external}` is the author's "
                        "own mark and draws the arrow")},
    };
    return props;
}

const QList<VornBlockMetric>& postGridMetrics()
{
    const QString pt = QStringLiteral("pt");
    // The numbers come from the constants in the style header, so a changed constant shows up here
    // without an edit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), PostM::spacing, pt},
        {QStringLiteral("cardSpacing"), PostM::cardSpacing, pt},
        {QStringLiteral("headSpacing"), PostM::headSpacing, pt},
        {QStringLiteral("cardTextSpacing"), PostM::cardTextSpacing, pt},
        {QStringLiteral("cardPadding"), PostM::cardPadding, pt},
        {QStringLiteral("imageHeight"), PostM::imageHeight, pt},
        {QStringLiteral("imagePointSize"), PostM::imagePointSize, pt},
        {QStringLiteral("metaTracking"), PostM::metaTracking, pt},
        {QStringLiteral("excerptLineLimit"), PostM::excerptLineLimit, QStringLiteral("lines")},
        {QStringLiteral("titleSpacing"), PostM::titleSpacing, pt},
    };
    return metrics;
}

PostGridKnobProps postGridKnobProps(const VornBlockKnobValues& values)
{
    PostGridKnobProps props;
    const bool head = values.isOn(QStringLiteral("head"));
    if (head) props.title = QStringLiteral("News");
    // The subtitle knob counts only while the head is on: with head off and subtitle on, both
    // texts stay absent and the grid is cards alone.
    if (head && values.isOn(QStringLiteral("subtitle"))) props.subtitle = QStringLiteral("What shipped");
    props.items = values.isOn(QStringLiteral("excerpts")) ? corpusPostItems() : postItemsWithoutExcerpts(corpusPostItems());
    return props;
}

std::vector<VornPostItem> postItemsWithoutExcerpts(std::vector<VornPostItem> items)
{
    for (VornPostItem& item : items) item.excerpt.reset();
    return items;
}

// Makes the same choice as postGridKnobProps, in words: with excerpts off, the text is the sample
// accessor's name wrapped in a postItemsWithoutExcerpts call. A change to one needs the matching
// change in the other.
QString postGridKnobItemsCode(const VornBlockKnobValues& values)
{
    if (values.isOn(QStringLiteral("excerpts"))) return corpusPostItemsCode();
    return QStringLiteral("VornBlockCatalog::postItemsWithoutExcerpts(") + corpusPostItemsCode() + u')';
}

QString postGridKnobCode(const VornBlockKnobValues& values)
{
    const PostGridKnobProps props = postGridKnobProps(values);
    return postGridCode(props.title, props.subtitle, postGridKnobItemsCode(values));
}

const VornBlockKnobs& postGridKnobs()
{
    // The toggle names are the keys that postGridKnobProps and postGridKnobItemsCode look up, so a
    // knob renamed here must be renamed there too.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("head"), true), VornBlockKnob::toggle(QStringLiteral("subtitle"), true),
         VornBlockKnob::toggle(QStringLiteral("excerpts"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornPostGrid(postGridKnobProps(values), parent); },
        postGridKnobCode,
    };
    return knobs;
}

const VornBlockEntry& postGrid()
{
    // The source text repeats the sample posts by hand, with {external} on the first line only, as
    // in corpusPostItems.
    static const VornBlockEntry entry{
        QStringLiteral("post-grid"),
        QStringLiteral("VornPostGrid"),
        QStringLiteral("PostGridBlockView"),
        QStringLiteral("VornPostGridStyle"),
        QStringLiteral("Blocks/PostGrid"),
        VornBlockTier::site,
        QStringLiteral("The post grid — a head over post cards: a cover band, an uppercase kicker, the title with its external arrow, and "
                       "a three-line excerpt."),
        QStringLiteral("layout"),
        postGridExamples(),
        postGridStates(),
        postGridProps(),
        postGridMetrics(),
        postGridExamples().first().code,
        QStringLiteral("::post-grid[title=\"News\" subtitle=\"What shipped\"]\n"
                       "- [Vorn ships natively on iPhone](/news/ios){external} | Product · July 2026 | The native client arrives.\n"
                       "- [VornDoc v0.11](/news/v011) | Format · July 2026 | Chrome nesting is real nesting.\n::"),
        postGridKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
