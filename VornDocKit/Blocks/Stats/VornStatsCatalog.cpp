/*
 * Supplies the gallery's data for the stat row: sample lists, examples, states, parameters,
 * metrics and knobs, gathered into one entry by `stats`. The sample lists are the common source:
 * builders draw them, and the code snippets refer to them by their function names. Shared lists
 * are function-local statics, built on the first call and returned by reference, so they stay
 * valid for later callers and do not depend on the start-up order of other globals. Views are made
 * anew whenever a builder runs.
 */
#include "VornDocKit/Blocks/Stats/VornStatsCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// The closure holds its own copy of the list, so it can be called later and repeatedly; each call
// makes a new view under the given parent.
VornBlockViewBuilder statsView(QList<VornStatItem> items)
{
    return [items](QWidget* parent) -> QWidget* { return new VornStats({items}, parent); };
}

// The call that draws the list named `member` (none: no items).
QString statsCode(const QString& member)
{
    // An empty name stands for no items and prints the call without arguments, which matches the
    // constructor's default props.
    if (member.isEmpty()) return codeCall(QStringLiteral("VornStats"), {});
    return codeCall(QStringLiteral("VornStats"), {{QStringLiteral("items"), codeMember(member)}});
}

VornBlockState statsState(QString name, const VornStatsStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), statsStateValues(style), std::move(view)};
}

VornBlockState statsState(QString name, QList<VornStatItem> items)
{
    // The list is copied into `statsView`, not moved: the evaluation order of arguments is
    // unspecified, so a move could empty it before `size()` is read.
    return statsState(std::move(name), VornStatsStyle::resolve(static_cast<int>(items.size())), statsView(items));
}

// The knob's pick and the list it draws, by member name.
QString statsKnobMember(const VornBlockKnobValues& values)
{
    // The single place where a pick becomes a list. The snippet and the live view both go through
    // it, so they cannot name different lists. The empty string returned for "0" means no list,
    // and "2" or an unrecognised pick ends at the corpus list.
    const QString pick = values.pick(QStringLiteral("items"));
    if (pick == u"3") return QStringLiteral("siteStatItems");
    if (pick == u"6") return QStringLiteral("wordedStatItems");
    if (pick == u"0") return QString();
    return QStringLiteral("corpusStatItems");
}

} // namespace

const QList<VornStatItem>& corpusStatItems()
{
    // No colour is given here, so these figures are drawn in the accent.
    static const QList<VornStatItem> items{{QStringLiteral("95"), QStringLiteral("Block types")},
                                           {QStringLiteral("3"), QStringLiteral("Render targets")}};
    return items;
}

const QList<VornStatItem>& siteStatItems()
{
    static const QList<VornStatItem> items{{QStringLiteral("4.4"), QStringLiteral("Average rating")},
                                           {QStringLiteral("167"), QStringLiteral("Customer reviews")},
                                           {QStringLiteral("15+"), QStringLiteral("Years in Las Vegas")}};
    return items;
}

const QList<VornStatItem>& wordedStatItems()
{
    // One tile per colour word, except the last: "chartreuse" is not a known word and shows the
    // fallback to the accent.
    static const QList<VornStatItem> items{
        {QStringLiteral("0"), QStringLiteral("Failures"), QStringLiteral("green")},
        {QStringLiteral("3"), QStringLiteral("Warnings"), QStringLiteral("warn")},
        {QStringLiteral("1"), QStringLiteral("Blocked"), QStringLiteral("danger")},
        {QStringLiteral("12"), QStringLiteral("Open"), QStringLiteral("info")},
        {QStringLiteral("8"), QStringLiteral("Parked"), QStringLiteral("muted")},
        {QStringLiteral("5"), QStringLiteral("Unnamed"), QStringLiteral("chartreuse")},
    };
    return items;
}

const QList<VornBlockExample>& statsExamples()
{
    // Each row names a list twice, once as text for the snippet and once as the call that feeds
    // the view. Change both together, or the gallery shows code that does not draw what stands
    // beside it.
    static const QList<VornBlockExample> examples{
        {QStringLiteral("Two tiles (the corpus)"), statsExampleWidth, statsCode(QStringLiteral("corpusStatItems")), statsView(corpusStatItems())},
        {QStringLiteral("Three tiles from a company site page"), statsExampleWidth, statsCode(QStringLiteral("siteStatItems")),
         statsView(siteStatItems())},
        {QStringLiteral("The colour words (an unnamed one is the accent)"), statsExampleWidth, statsCode(QStringLiteral("wordedStatItems")),
         statsView(wordedStatItems())},
    };
    return examples;
}

QList<VornBlockState::Value> statsStateValues(const VornStatsStyle& style)
{
    // These values come from the resolved style, not from a built widget, so a state can be
    // described without creating its view.
    return {{QStringLiteral("count"), QString::number(style.count)},
            {QStringLiteral("showsGrid"), flagWord(style.showsGrid)},
            {QStringLiteral("columnMinimum"), numberWord(style.columnMinimum)}};
}

const QList<VornBlockState>& statsStates()
{
    // With columns of at least 120, six tiles need 720 plus five gaps to stand in one row, so the
    // second state wraps in any narrower place. The last state passes an empty list and covers the
    // row that draws nothing.
    static const QList<VornBlockState> states{
        statsState(QStringLiteral("two tiles"), corpusStatItems()),
        statsState(QStringLiteral("six tiles wrap"), wordedStatItems()),
        statsState(QStringLiteral("nothing authored"), {}),
    };
    return states;
}

const QList<VornBlockProp>& statsProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("items"), QStringLiteral("QList<VornStatItem>"), VornBlockProp::Provenance::body(QStringLiteral("- 95 | Block types")),
         QStringLiteral("one tile a line: `value | label`, or `value {label=\"…\" color=\"…\"}` when a tile names a colour WORD — read "
                        "through VornDocColorWord, the rule the badge and the product card share; the adapter maps the native items "
                        "onto the component's own tiles")},
    };
    return props;
}

const QList<VornBlockMetric>& statsMetrics()
{
    namespace M = VornStatsMetrics;
    const QString pt = QStringLiteral("pt");
    // The numbers are read from the constants the views use, so a changed constant shows up here
    // by itself. `valueMinimumScale` is a factor, not a length, and so has its own unit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("columnMinimum"), M::columnMinimum, pt},
        {QStringLiteral("gridSpacing"), M::gridSpacing, pt},
        {QStringLiteral("tileSpacing"), M::tileSpacing, pt},
        {QStringLiteral("tilePaddingVertical"), M::tilePaddingVertical, pt},
        {QStringLiteral("tilePaddingHorizontal"), M::tilePaddingHorizontal, pt},
        {QStringLiteral("valueMinimumScale"), M::valueMinimumScale, QStringLiteral("scale")},
        {QStringLiteral("statBandMinWidth"), M::statBandMinWidth, pt},
    };
    return metrics;
}

// Turns the member name back into its list. A list added to `statsKnobMember` needs a branch here
// as well, or it would draw the corpus tiles under a snippet naming another list. Picking "6"
// gives "wordedStatItems", hence six tiles.
QList<VornStatItem> statsKnobItems(const VornBlockKnobValues& values)
{
    const QString member = statsKnobMember(values);
    if (member == u"siteStatItems") return siteStatItems();
    if (member == u"wordedStatItems") return wordedStatItems();
    if (member.isEmpty()) return {};
    return corpusStatItems();
}

QString statsKnobCode(const VornBlockKnobValues& values) { return statsCode(statsKnobMember(values)); }

const VornBlockKnobs& statsKnobs()
{
    // The default "2" has no branch of its own in `statsKnobMember`; it reaches the corpus list
    // through the final return.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("items"), {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("0")},
                             QStringLiteral("2"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornStats({statsKnobItems(values)}, parent); },
        statsKnobCode,
    };
    return knobs;
}

const VornBlockEntry& stats()
{
    // Building the entry calls the other catalog functions, which fill their own statics first.
    // None of them may call `stats()` in turn, since re-entering a static's initialisation is
    // undefined behaviour.
    static const VornBlockEntry entry{
        QStringLiteral("stats"),
        QStringLiteral("VornStats"),
        QStringLiteral("StatsBlockView"),
        QStringLiteral("VornStatsStyle"),
        QStringLiteral("Blocks/Stats"),
        VornBlockTier::site,
        QStringLiteral("The stat row — big numbers with a caption beneath each, tinted by an authored colour word, wrapping to more "
                       "rows rather than overflowing a narrow column."),
        QStringLiteral("bar-chart"),
        statsExamples(),
        statsStates(),
        statsProps(),
        statsMetrics(),
        statsCode(QStringLiteral("corpusStatItems")),
        QStringLiteral("::stats\n- 95 | Block types\n- 3 | Render targets\n- 0 {label=\"Failures\" color=\"green\"}\n::"),
        statsKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
