/*
 * Describes the tab pane to the gallery, and builds the live samples that stand beside the
 * description. Examples, states and knobs each start from one VornTabContent::Props value, which
 * goes both to the view builder and to the printed code or the state table, so what is drawn and
 * what is written come from the same numbers. State tables are read off the resolved
 * VornTabContentStyle and not off the props. tabContent() gathers all the lists into one entry,
 * and asking for it builds whichever of them do not exist yet.
 */
#include "VornDocKit/Blocks/TabContent/VornTabContentCatalog.h"

#include "VornDocKit/Blocks/Callout/VornCallout.h"
#include "VornDocKit/Blocks/Divider/VornDivider.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Renderer/SizeClass.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// The printed call: the props aggregate with the arguments that differ from a plain pane, then the
// children.
QString tabContentCode(const VornTabContent::Props& props, bool hasChildren = true)
{
    // The tab is printed in every call, the others only when they differ from the default. For
    // {"inbox", 880, true, true, {}} the list is tab, maxWidth and isCentered.
    QList<CodeArgument> arguments{{QStringLiteral("tab"), codeString(props.tab)}};
    // Tests whether a cap is present, not its value, so a cap of 0 is still printed and stays
    // distinct from no cap at all.
    if (props.maxWidth) arguments << CodeArgument{QStringLiteral("maxWidth"), codeNumber(*props.maxWidth)};
    if (props.isCentered) arguments << CodeArgument{QStringLiteral("isCentered"), codeFlag(true)};
    if (!props.showsHeader) arguments << CodeArgument{QStringLiteral("showsHeader"), codeFlag(false)};
    if (!props.gate.isEmpty()) arguments << CodeArgument{QStringLiteral("gate"), codeString(props.gate)};
    const QString children = hasChildren ? codeMember(QStringLiteral("tabContentChildren")) : QStringLiteral("{}");
    // The children are a second constructor argument and not a prop. The last character of the
    // finished call, its closing parenthesis, is therefore cut off, the children are appended, and
    // the parenthesis is put back. This holds only while codeCall() ends its text with that one
    // character.
    return codeCall(QStringLiteral("VornTabContent"), arguments).chopped(1) + QStringLiteral(", ") + children + u')';
}

VornBlockViewBuilder tabContentView(VornTabContent::Props props, bool hasChildren = true)
{
    // Props and flag are captured by value because the catalog keeps the builder long after this
    // function has returned. Each call makes a new pane with new sample children, so one builder
    // can serve several parents.
    return [props, hasChildren](QWidget* parent) -> QWidget* {
        return new VornTabContent(props, hasChildren ? tabContentChildren() : std::vector<std::function<QWidget*(QWidget*)>>{}, parent);
    };
}

VornBlockState tabContentState(QString name, VornTabContent::Props props, bool hasChildren = true)
{
    // The style is worked out without building a widget, so the 2 stands in for the size of
    // tabContentChildren() and has to change with it. Otherwise the table and the drawn pane would
    // resolve from different child counts.
    const VornTabContentStyle style =
        VornTabContentStyle::resolve(props.tab, props.maxWidth, props.isCentered, hasChildren ? 2 : 0, props.gate);
    // props is given away here, which is why the style had to be resolved in the statement before.
    return {std::move(name), tabContentStateValues(style), tabContentView(std::move(props), hasChildren)};
}

} // namespace

std::vector<std::function<QWidget*(QWidget*)>> tabContentChildren()
{
    // Returns builders and not widgets, because a widget can have only one parent while these
    // samples appear in many panes.
    return {[](QWidget* parent) -> QWidget* {
                return new VornCallout({VornCalloutStyle::Kind::note, QStringLiteral("In this pane"),
                                        QStringLiteral("The children are already drawn — the adapter dispatched them.")},
                                       parent);
            },
            [](QWidget* parent) -> QWidget* { return new VornDivider({}, parent); }};
}

// Written by the decision's own descriptor(), so the sample keeps the format of a real verdict
// when that format changes.
QString tabContentDeniedGate() { return VornDocGateDecision{false, {QStringLiteral("desktop")}, QStringLiteral("tablet")}.descriptor(); }

const QList<VornBlockExample>& tabContentExamples()
{
    // The printed code and the view take the same props, so an example cannot show one pane and
    // print another.
    const auto example = [](QString title, const VornTabContent::Props& props) -> VornBlockExample {
        return {std::move(title), tabContentExampleWidth, tabContentCode(props), tabContentView(props)};
    };
    static const QList<VornBlockExample> examples{
        example(QStringLiteral("width=880 align=center (LAYOUT-CONTRACT F-5.1)"), {QStringLiteral("inbox"), 880, true, true, {}}),
        example(QStringLiteral("Capped, not centered"), {QStringLiteral("sent"), 360, false, true, {}}),
        example(QStringLiteral("Released — the F-5.2 exemption, authored"), {QStringLiteral("board"), std::nullopt, false, true, {}}),
        example(QStringLiteral("Inside a tab view — the tab item names the pane, no header repeats it"),
                {QStringLiteral("inbox"), 360, false, false, {}}),
    };
    return examples;
}

QList<VornBlockState::Value> tabContentStateValues(const VornTabContentStyle& style)
{
    // These are settled values. A pane given a cap of 0 and isCentered = true lists maxWidth as
    // "released", isCentered as off and isReleased as on. An empty tab is listed as a dash so that
    // its row does not look unfilled.
    return {{QStringLiteral("maxWidth"), style.maxWidth ? numberWord(*style.maxWidth) : QStringLiteral("released")},
            {QStringLiteral("isCentered"), flagWord(style.isCentered)},
            {QStringLiteral("isReleased"), flagWord(style.isReleased)},
            {QStringLiteral("tab"), style.tab.isEmpty() ? QStringLiteral("—") : style.tab},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("gate"), style.gate}};
}

const QList<VornBlockState>& tabContentStates()
{
    // Two states end in the same released column by different ways, one with no cap and one with a
    // cap of 0. The empty pane is the only one that passes false for its children, and the gated
    // one differs from the first state in its tab and its gate.
    static const QList<VornBlockState> states{
        tabContentState(QStringLiteral("capped and centered"), {QStringLiteral("inbox"), 880, true, true, {}}),
        tabContentState(QStringLiteral("capped, leading"), {QStringLiteral("sent"), 360, false, true, {}}),
        tabContentState(QStringLiteral("released (no width)"), {QStringLiteral("board"), std::nullopt, false, true, {}}),
        tabContentState(QStringLiteral("released by a ZERO slot"), {QStringLiteral("board"), 0, true, true, {}}),
        tabContentState(QStringLiteral("empty pane"), {QStringLiteral("drafts"), 360, false, true, {}}, false),
        tabContentState(QStringLiteral("gated to desktop — decoded, and still drawn"),
                        {QStringLiteral("board"), 880, true, true, tabContentDeniedGate()}),
    };
    return states;
}

const QList<VornBlockProp>& tabContentProps()
{
    using P = VornBlockProp::Provenance;
    // The provenance tells where a value comes from: an attribute the author writes, the body of
    // the block, or wiring for showsHeader, which no attribute sets. The prop and attribute names
    // differ in places, as maxWidth is written width and gate is written classes.
    static const QList<VornBlockProp> props{
        {QStringLiteral("tab"), QStringLiteral("QString"), P::attribute(QStringLiteral("tab")),
         QStringLiteral("the tab this pane belongs to; a `::tab-bar` item of the same name pages to it")},
        {QStringLiteral("maxWidth"), QStringLiteral("std::optional<double>"), P::attribute(QStringLiteral("width")),
         QStringLiteral("the RESOLVED cap: `width=` is a per-size-class triple and the adapter picks this class's slot through "
                        "VornDocLayoutPlan::contentColumn. A zero slot releases the column — that is how a surface authors "
                        "full-bleed on phones")},
        {QStringLiteral("isCentered"), QStringLiteral("bool"), P::attribute(QStringLiteral("align")),
         QStringLiteral("`align=center`, resolved. Centring without a cap is meaningless, so the table drops it when the "
                        "column is released")},
        {QStringLiteral("showsHeader"), QStringLiteral("bool"), P::wiring(),
         QStringLiteral("a standalone pane names its tab; a pane inside a tab view repeats nothing the tab item already says")},
        {QStringLiteral("gate"), QStringLiteral("QString"), P::attribute(QStringLiteral("classes")),
         QStringLiteral("the `classes=` / `min-class=` verdict at the resolved size class, decided by the adapter "
                        "(`NativeClassGate::decide`) and written as `VornDocGateDecision::descriptor`. DECODE-ONLY: the pane "
                        "records what the gate said and draws anyway — R-1, the class-conditional shell, is a later phase")},
        {QStringLiteral("children"), QStringLiteral("std::vector<std::function<QWidget*(QWidget*)>>"),
         P::body(QStringLiteral("the pane's blocks")),
         QStringLiteral("already drawn: dispatching a child block is the adapter's job, which keeps this component free of the "
                        "document model and dependent on Qt Widgets alone")},
    };
    return props;
}

const QList<VornBlockMetric>& tabContentMetrics()
{
    namespace M = VornTabContentMetrics;
    // The values are read from the constants the pane itself uses, so a changed spacing or
    // tracking shows up here without an edit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, QStringLiteral("pt")},
        {QStringLiteral("headerTracking"), M::headerTracking, QString()},
        {QStringLiteral("contractColumnWidth"), M::contractColumnWidth, QStringLiteral("pt")},
    };
    return metrics;
}

TabContentKnobProps tabContentKnobProps(const VornBlockKnobValues& values)
{
    TabContentKnobProps props;
    const QString width = values.pick(QStringLiteral("width"));
    // The texts have to match the options in tabContentKnobs() letter for letter. Anything else
    // falls through to 880, so a renamed option would quietly draw the default. "0 (released)"
    // becomes a cap that is present and zero, which the style then treats as released.
    props.maxWidth = width == u"360" ? 360 : width == u"0 (released)" ? 0 : 880;
    // "center" and "header" are the names of the two toggles in tabContentKnobs() and have to be
    // renamed together with them.
    props.isCentered = values.isOn(QStringLiteral("center"));
    props.showsHeader = values.isOn(QStringLiteral("header"));
    return props;
}

QString tabContentKnobCode(const VornBlockKnobValues& values)
{
    // Reads the knobs through the same function as the live view, so the printed call follows each
    // turn of a knob.
    const TabContentKnobProps props = tabContentKnobProps(values);
    return tabContentCode({QStringLiteral("inbox"), props.maxWidth, props.isCentered, props.showsHeader, {}});
}

const VornBlockKnobs& tabContentKnobs()
{
    // The tab stays "inbox" and the gate empty whatever the knobs say. Their starting values, 880
    // with both toggles on, equal the defaults of TabContentKnobProps.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("width"), {QStringLiteral("880"), QStringLiteral("360"), QStringLiteral("0 (released)")},
                             QStringLiteral("880")),
         VornBlockKnob::toggle(QStringLiteral("center"), true), VornBlockKnob::toggle(QStringLiteral("header"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const TabContentKnobProps props = tabContentKnobProps(values);
            // tabContentView() only returns a builder; the trailing call with parent is what makes
            // the widget.
            return tabContentView({QStringLiteral("inbox"), props.maxWidth, props.isCentered, props.showsHeader, {}})(parent);
        },
        tabContentKnobCode,
    };
    return knobs;
}

const VornBlockEntry& tabContent()
{
    // The fields are filled by position, so their order has to follow VornBlockEntry. The lists
    // come from function calls and not from globals, which means each one is complete before it is
    // copied in, whatever order the program's statics start in. The sample call and the sample
    // document source describe the same pane: inbox, 880, centred.
    static const VornBlockEntry entry{
        QStringLiteral("tab-content"),
        QStringLiteral("VornTabContent"),
        QStringLiteral("TabContentBlockView"),
        QStringLiteral("VornTabContentStyle"),
        QStringLiteral("Blocks/TabContent"),
        VornBlockTier::chrome,
        QStringLiteral("The tab pane — one tab's children inside the content column the author capped; a released column is "
                       "how a surface authors full-bleed."),
        QStringLiteral("layout"),
        tabContentExamples(),
        tabContentStates(),
        tabContentProps(),
        tabContentMetrics(),
        tabContentCode({QStringLiteral("inbox"), 880, true, true, {}}),
        QStringLiteral("::tab-content[tab=inbox width=880 align=center]\nThe pane's blocks.\n::"),
        tabContentKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
