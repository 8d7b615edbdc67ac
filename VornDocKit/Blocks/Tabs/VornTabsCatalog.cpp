/*
 * Supplies the gallery page for the tabbed block: sample panels, the code text for each view,
 * builders that make the view, and tables of resolved values, parameters and metrics. A sample is
 * a choice of panels plus a seed; the same pair goes to tabsCode for the text and to tabsView for
 * the widget, so the two agree. The knob functions follow a second path, from the gallery's
 * current picks to props and then to a widget or text. Seeds travel unclamped through both paths,
 * and VornTabsStyle brings them into range. tabs() gathers the lists into one entry on its first
 * call.
 */
#include "VornDocKit/Blocks/Tabs/VornTabsCatalog.h"

#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocInlineMarkdown.h"
#include "VornDocKit/VornDocTypography.h"


namespace VornDocKit::VornBlockCatalog {

namespace {

// These two stand in the printed code for the panel lists, which would be too long to spell out.
// Each names the function that really builds the panels, so renaming tabsPanels or tabsOnePanel
// means changing the string too.
const QString tabsThreeExpression = codeMember(QStringLiteral("tabsPanels"));
const QString tabsOneExpression = codeMember(QStringLiteral("tabsOnePanel"));

// One call of the view, in the parameters' order: the panels' expression, then a seed other than 0.
QString tabsCode(const QString& panels, int initialSelection)
{
    // A seed of 0 is left out because it is the default in VornTabs::Props. Seed 0 therefore
    // prints the panels alone, while seed 9 prints the panels and then initialSelection with 9,
    // exactly as given and not clamped.
    QList<CodeArgument> arguments{{QStringLiteral("panels"), panels}};
    if (initialSelection != 0) arguments << CodeArgument{QStringLiteral("initialSelection"), codeNumber(initialSelection)};
    return codeCall(QStringLiteral("VornTabs"), arguments);
}

VornBlockViewBuilder tabsView(bool one, int initialSelection)
{
    // The builder keeps only a flag and a number, both by value, so it can be stored in a static
    // list and run long after this call. Panels are made inside it, which gives every view its own
    // set of bodies.
    return [one, initialSelection](QWidget* parent) -> QWidget* {
        return tabsFramed(new VornTabs({one ? tabsOnePanel() : tabsPanels(), initialSelection}), parent);
    };
}

VornBlockExample tabsExample(QString title, bool one, int initialSelection)
{
    // Title aside, both the text and the builder come from the same flag and seed; passing
    // different values to the two would make the page print code for another view than the one it
    // shows.
    return {std::move(title), tabsExampleWidth, tabsCode(one ? tabsOneExpression : tabsThreeExpression, initialSelection), tabsView(one, initialSelection)};
}

VornBlockState tabsState(QString name, QStringList labels, int initialSelection)
{
    // Only the number of labels picks the view: none gives a VornTabs without panels, one gives
    // tabsOnePanel, and any other number gives the three sample panels. The table beside it is
    // resolved from the labels themselves, so a caller must pass labels that match the panels
    // chosen here.
    const bool one = labels.size() == 1;
    VornBlockViewBuilder view = labels.isEmpty() ? VornBlockViewBuilder([](QWidget* parent) -> QWidget* {
        return tabsFramed(new VornTabs(VornTabs::Props{}), parent);
    })
                                                 : tabsView(one, initialSelection);
    return {std::move(name), tabsStateValues(VornTabsStyle::resolve(labels, initialSelection)), std::move(view)};
}

} // namespace

VornTabPanel::Content tabsBody(const QString& text)
{
    // The text is captured by value because the builder runs later, when the tab is first shown,
    // and the caller's string may be gone by then. The Markdown is parsed at that moment too, and
    // the new widget belongs to the parent it is given.
    return [text](QWidget* parent) -> QWidget* {
        return new VornDocProseText(VornDocAttributedText::of(VornDocInlineMarkdown::runs(text), VornDocTypography::bodyCode()),
                                    {VornDocTypography::body(), VornDocProseText::Ink::primary, VornTabsMetrics::bodyLineSpacing,
                                     false},
                                    parent);
    };
}

QWidget* tabsFramed(QWidget* view, QWidget* parent) { return topFramed(view, tabsExampleHeight, parent); }

std::vector<VornTabPanel> tabsPanels()
{
    // Each ordinal is 0 because the three labels differ, giving ids such as "API#0". A second
    // panel labelled "API" would need ordinal 1, hence "API#1", or the two would share an id.
    // Labels and their order must match tabsLabels().
    return {VornTabPanel::make(QStringLiteral("Overview"), 0, tabsBody(QStringLiteral("The **overview** tab."))),
            VornTabPanel::make(QStringLiteral("API"), 0, tabsBody(QStringLiteral("`Request` / `Response` types."))),
            VornTabPanel::make(QStringLiteral("Changelog"), 0, tabsBody(QStringLiteral("Recent changes.")))};
}

std::vector<VornTabPanel> tabsOnePanel()
{
    // The label is repeated by hand in the one-tab state of tabsStates(), so change both together.
    return {VornTabPanel::make(QStringLiteral("Tab 1"), 0, tabsBody(QStringLiteral("A body with no headings parses to one tab.")))};
}

const QStringList& tabsLabels()
{
    // The states resolve their values from this list but draw tabsPanels(), so a label changed in
    // one place only would make the table disagree with the picture.
    static const QStringList labels{QStringLiteral("Overview"), QStringLiteral("API"), QStringLiteral("Changelog")};
    return labels;
}

const QList<VornBlockExample>& tabsExamples()
{
    // The list stores builders and not widgets, so it can live for the whole run while each use
    // makes a fresh view. The third seed, 9, is past the last index of 2 on purpose: it shows the
    // clamp to the last tab.
    static const QList<VornBlockExample> examples{
        tabsExample(QStringLiteral("Three tabs — the strip over the panel card"), false, 0),
        tabsExample(QStringLiteral("Seeded on the second tab"), false, 1),
        tabsExample(QStringLiteral("A seed past the end — clamped, never a crash"), false, 9),
        tabsExample(QStringLiteral("One tab — the strip is hidden"), true, 0),
    };
    return examples;
}

QList<VornBlockState::Value> tabsStateValues(const VornTabsStyle& style)
{
    // Empty text is written as a dash so that the row still shows a value. With the three sample
    // labels the last row reads "Overview · API · Changelog"; with no labels it is the dash.
    return {{QStringLiteral("count"), QString::number(style.count)},
            {QStringLiteral("selection"), QString::number(style.selection)},
            {QStringLiteral("selectedLabel"), style.selectedLabel.isEmpty() ? QStringLiteral("—") : style.selectedLabel},
            {QStringLiteral("showsStrip"), flagWord(style.showsStrip)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("labels"), style.labels.isEmpty() ? QStringLiteral("—") : style.labels.join(QStringLiteral(" · "))}};
}

const QList<VornBlockState>& tabsStates()
{
    // The last state passes an empty list, which is what sends tabsState down its branch without
    // panels; its seed goes only to the resolved values.
    static const QList<VornBlockState> states{
        tabsState(QStringLiteral("three tabs, the first lit"), tabsLabels(), 0),
        tabsState(QStringLiteral("seeded on the second"), tabsLabels(), 1),
        tabsState(QStringLiteral("seed past the end — clamped"), tabsLabels(), 9),
        tabsState(QStringLiteral("one tab — no strip"), {QStringLiteral("Tab 1")}, 0),
        tabsState(QStringLiteral("no tabs — the block draws nothing"), {}, 0),
    };
    return states;
}

const QList<VornBlockProp>& tabsProps()
{
    using P = VornBlockProp::Provenance;
    // Rows follow the order in which tabsCode writes its arguments.
    static const QList<VornBlockProp> props{
        {QStringLiteral("panels"), QStringLiteral("std::vector<VornTabPanel>"),
         P::body(QStringLiteral("one `## Label` heading per tab, then its lines")),
         QStringLiteral("the panels arrive already drawn — a panel's body is Markdown the adapter renders "
                        "(`TabsBlockView::panelBody`), which keeps `VornTabs` free of the parsed-block records. A body with "
                        "no headings parses to one panel labelled \"Tab 1\"; ids are content-keyed (the label and the "
                        "ordinal of its repeat), so two tabs of the same name keep separate identities")},
        {QStringLiteral("initialSelection"), QStringLiteral("int"), P::wiring(),
         QStringLiteral("the SEED, not a binding: it paints the first frame, re-seeds when a re-render hands the same strip "
                        "a new number, and between those the selection is the reader's. Clamped into the panels, so an "
                        "out-of-range seed reads the nearest real tab. `::tabs` has no attribute for it — the block takes "
                        "none at all")},
    };
    return props;
}

const QList<VornBlockMetric>& tabsMetrics()
{
    namespace M = VornTabsMetrics;
    // Values are read from the constants the view's header declares, so a changed constant shows
    // here without an edit, but a new one needs its own row. The duration is in seconds, unlike
    // the lengths above it.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, QStringLiteral("pt")},
        {QStringLiteral("stripSpacing"), M::stripSpacing, QStringLiteral("pt")},
        {QStringLiteral("stripPaddingVertical"), M::stripPaddingVertical, QStringLiteral("pt")},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, QStringLiteral("pt")},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, QStringLiteral("pt")},
        {QStringLiteral("underlineHeight"), M::underlineHeight, QStringLiteral("pt")},
        {QStringLiteral("underlinePaddingHorizontal"), M::underlinePaddingHorizontal, QStringLiteral("pt")},
        {QStringLiteral("panelPadding"), M::panelPadding, QStringLiteral("pt")},
        {QStringLiteral("panelCornerRadius"), M::panelCornerRadius, QStringLiteral("pt")},
        {QStringLiteral("animationDuration"), M::animationDuration, QStringLiteral("s")},
    };
    return metrics;
}

TabsKnobProps tabsKnobProps(const VornBlockKnobValues& values)
{
    TabsKnobProps props;
    // Any pick other than "one" means three panels, and the panels and their printed expression
    // must switch on the same flag.
    const bool one = values.pick(QStringLiteral("panels")) == u"one";
    props.panels = one ? tabsOnePanel() : tabsPanels();
    props.panelsExpression = one ? tabsOneExpression : tabsThreeExpression;
    bool read = false;
    const int seed = values.pick(QStringLiteral("selected")).toInt(&read);
    // A pick that is not a number falls back to seed 0. No range check is made against the panels:
    // "one" with "2" keeps seed 2 in both the widget and the printed code.
    props.initialSelection = read ? seed : 0;
    return props;
}

QString tabsKnobCode(const VornBlockKnobValues& values)
{
    // Only the expression and the seed are used here; the panels built along with them are
    // dropped.
    const TabsKnobProps props = tabsKnobProps(values);
    return tabsCode(props.panelsExpression, props.initialSelection);
}

const VornBlockKnobs& tabsKnobs()
{
    // The option words are matched as text in tabsKnobProps, so "one" and the two knob names must
    // be spelled alike in both places. The props are a non-const local because the panels are
    // moved out of them into the view.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("panels"), {QStringLiteral("three"), QStringLiteral("one")}, QStringLiteral("three")),
         VornBlockKnob::pick(QStringLiteral("selected"), {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")},
                             QStringLiteral("0"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            TabsKnobProps props = tabsKnobProps(values);
            return tabsFramed(new VornTabs({std::move(props.panels), props.initialSelection}), parent);
        },
        tabsKnobCode,
    };
    return knobs;
}

const VornBlockEntry& tabs()
{
    // Building the entry calls the list functions, and none of those may call tabs() while it is
    // being built, since that would re-enter the initialization of this static.
    static const VornBlockEntry entry{
        QStringLiteral("tabs"),
        QStringLiteral("VornTabs"),
        QStringLiteral("TabsBlockView"),
        QStringLiteral("VornTabsStyle"),
        QStringLiteral("Blocks/Tabs"),
        VornBlockTier::content,
        QStringLiteral("The tabbed section — a strip of pill chips over the selected panel's card; the panels arrive already "
                       "drawn and the selection is a seed the reader owns."),
        QStringLiteral("layers"),
        tabsExamples(),
        tabsStates(),
        tabsProps(),
        tabsMetrics(),
        tabsCode(tabsThreeExpression, 0),
        QStringLiteral("::tabs\n## Overview\nThe **overview** tab.\n## API\n`Request` / `Response` types.\n::"),
        tabsKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
