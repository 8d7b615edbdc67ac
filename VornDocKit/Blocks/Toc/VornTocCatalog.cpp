/*
 * Builds the table of contents' gallery page from one set of sample headings. A depth and a
 * selectable flag drive it: the same pair goes into the code text, the live view and the resolved
 * style, so the three agree for a given state or example. Knob values come in as text and are
 * turned into props first, and both the knob view and the knob code go through that one
 * conversion. The top-level entry collects the lists, so building it builds them too.
 */
#include "VornDocKit/Blocks/Toc/VornTocCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Catalog/VornBlockPage.h"

#include <algorithm>

namespace VornDocKit::VornBlockCatalog {

namespace {

// One call of the view over the sample headings, in its parameters' order.
QString tocCode(qint64 depth, bool selectable)
{
    // The headings appear as a member's name, not spelled out. The depth is written even when it
    // equals the default, so tocCode(2, false) still shows both arguments.
    QList<CodeArgument> arguments{{QStringLiteral("entries"), codeMember(QStringLiteral("corpusTocEntries"))},
                                  {QStringLiteral("depth"), QString::number(depth)}};
    // Appended last to keep the view's parameter order; a view that is not selectable shows no
    // callback at all.
    if (selectable) arguments << CodeArgument{QStringLiteral("onSelect"), codeIgnoringCallback()};
    return codeCall(QStringLiteral("VornToc"), arguments);
}

VornToc::Props tocSample(qint64 depth, bool selectable)
{
    // An empty function is what "not selectable" means here. The callback set below does nothing:
    // its presence alone makes the sample selectable.
    std::function<void(const VornTocEntry&)> onSelect;
    if (selectable) onSelect = [](const VornTocEntry&) {};
    return {corpusTocEntries(), depth, std::move(onSelect)};
}

VornBlockViewBuilder tocView(qint64 depth, bool selectable)
{
    // Captures two plain values, so the builder can outlive this call and run repeatedly, making a
    // new view for the given parent each time.
    return [depth, selectable](QWidget* parent) -> QWidget* { return new VornToc(tocSample(depth, selectable), parent); };
}

VornBlockState tocState(QString name, qint64 depth, bool selectable)
{
    // The values are resolved right away, while the view waits until its builder is called. Both
    // get the same depth and flag, which keeps the printed values true of the view.
    return {std::move(name), tocStateValues(VornTocStyle::resolve(corpusTocEntries(), depth, selectable)), tocView(depth, selectable)};
}

} // namespace

const std::vector<VornTocEntry>& corpusTocEntries()
{
    // The levels run 1, 2, 3, 3, 1, so depths 1, 2 and 3 reach two, three and five headings, and
    // depth 4 adds none. Changing a level here changes the examples, states and knobs together.
    static const std::vector<VornTocEntry> entries{
        {QStringLiteral("Overview"), QStringLiteral("overview"), 1},
        {QStringLiteral("Getting started"), QStringLiteral("getting-started"), 2},
        {QStringLiteral("Install"), QStringLiteral("install"), 3},
        {QStringLiteral("Configure"), QStringLiteral("configure"), 3},
        {QStringLiteral("Reference"), QStringLiteral("reference"), 1},
    };
    return entries;
}

const QList<VornBlockExample>& tocExamples()
{
    static const QList<VornBlockExample> examples{
        {QStringLiteral("depth=2 (the corpus)"), tocExampleWidth, tocCode(2, false), tocView(2, false)},
        {QStringLiteral("depth=3 — the third level indents again"), tocExampleWidth, tocCode(3, false), tocView(3, false)},
        {QStringLiteral("A host that can scroll takes the rows"), tocExampleWidth, tocCode(3, true), tocView(3, true)},
    };
    return examples;
}

QList<VornBlockState::Value> tocStateValues(const VornTocStyle& style)
{
    // Starting at 0 gives an empty list an indent of 0. The maximum is needed because the last
    // heading need not be the deepest: the sample ends on level 1.
    qreal deepest = 0;
    for (const VornTocEntry& entry : style.visible) deepest = std::max(deepest, VornTocStyle::indent(entry.level));
    return {{QStringLiteral("visible"), QString::number(style.visible.size())},
            {QStringLiteral("deepest indent"), VornBlockPage::format(deepest)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("isSelectable"), flagWord(style.isSelectable)}};
}

const QList<VornBlockState>& tocStates()
{
    // The selectable state repeats depth 2, so it differs from the first state by the flag alone.
    static const QList<VornBlockState> states{
        tocState(QStringLiteral("depth=2"), 2, false),
        tocState(QStringLiteral("depth=3"), 3, false),
        tocState(QStringLiteral("depth=1 — only the tops"), 1, false),
        tocState(QStringLiteral("selectable"), 2, true),
    };
    return states;
}

const QList<VornBlockProp>& tocProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("entries"), QStringLiteral("std::vector<VornTocEntry>"), P::body(QStringLiteral("the document's own headings")),
         QStringLiteral("collected by the parser, not authored: each entry is a heading's text, its anchor `id` and its "
                        "`level`. The block's body is empty")},
        {QStringLiteral("depth"), QStringLiteral("qint64"), P::attribute(QStringLiteral("depth")),
         QStringLiteral("headings deeper than it are dropped; every remaining level indents one step, capped at indentMax")},
        {QStringLiteral("onSelect"), QStringLiteral("std::function<void(const VornTocEntry&)>"), P::wiring(),
         QStringLiteral("the anchor seam: a host that can scroll to a view by its identifier turns an entry's `id` into a "
                        "scroll; a document renderer passes none and the rows stay text")},
    };
    return props;
}

const QList<VornBlockMetric>& tocMetrics()
{
    namespace M = VornTocMetrics;
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, QStringLiteral("pt")},
        {QStringLiteral("rowSpacing"), M::rowSpacing, QStringLiteral("pt")},
        {QStringLiteral("indentStep"), M::indentStep, QStringLiteral("pt")},
        {QStringLiteral("indentMax"), M::indentMax, QStringLiteral("pt")},
    };
    return metrics;
}

TocKnobProps tocKnobProps(const VornBlockKnobValues& values)
{
    TocKnobProps props;
    bool read = false;
    // Text that is not a number leaves `read` false and the returned 0 is dropped: "3" gives 3,
    // while an empty pick keeps the default of 2.
    const qint64 depth = values.pick(QStringLiteral("depth")).toLongLong(&read);
    if (read) props.depth = depth;
    if (values.isOn(QStringLiteral("selectable"))) props.onSelect = [](const VornTocEntry&) {};
    return props;
}

QString tocKnobCode(const VornBlockKnobValues& values)
{
    const TocKnobProps props = tocKnobProps(values);
    // The callback is reduced to a flag again, so depth 3 with the toggle on yields the same text
    // as the third example.
    return tocCode(props.depth, bool(props.onSelect));
}

const VornBlockKnobs& tocKnobs()
{
    // The picked depth starts at "2" and the toggle at off, matching the defaults of TocKnobProps;
    // change them together.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("depth"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                             QStringLiteral("2")),
         VornBlockKnob::toggle(QStringLiteral("selectable"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            TocKnobProps props = tocKnobProps(values);
            return new VornToc({corpusTocEntries(), props.depth, std::move(props.onSelect)}, parent);
        },
        tocKnobCode,
    };
    return knobs;
}

const VornBlockEntry& toc()
{
    // The initialiser calls the other list functions, and none of them may call back into toc(),
    // since re-entering a static's initialisation is undefined. The sample call and the markup
    // both use depth 2.
    static const VornBlockEntry entry{
        QStringLiteral("toc"),
        QStringLiteral("VornToc"),
        QStringLiteral("TocBlockView"),
        QStringLiteral("VornTocStyle"),
        QStringLiteral("Blocks/Toc"),
        VornBlockTier::content,
        QStringLiteral("The table of contents — \"On this page\" over the document's headings at or above the authored depth, "
                       "one indent step a level."),
        QStringLiteral("list"),
        tocExamples(),
        tocStates(),
        tocProps(),
        tocMetrics(),
        tocCode(2, false),
        QStringLiteral("::toc[depth=2]\n::"),
        tocKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
