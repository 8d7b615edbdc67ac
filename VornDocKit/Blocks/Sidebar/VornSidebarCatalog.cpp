/*
 * Supplies the sidebar's gallery page: sample children, examples, named states, parameter notes,
 * metrics and knobs, gathered into one entry by sidebar(). Examples, states and knobs all describe
 * a sidebar with VornSidebar::Props, from which sidebarView builds the widget; examples and knobs
 * also pass them to sidebarCode for the call text. States list values from the resolved style
 * instead. The lists are function-local statics, built on the first call and returned by reference
 * afterwards.
 */
#include "VornDocKit/Blocks/Sidebar/VornSidebarCatalog.h"

#include "VornDocKit/Blocks/Row/VornRow.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Renderer/SizeClass.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// Writes the constructor call for the given props. The position is written even when unset, as an
// empty string; the other arguments appear only when they differ from the defaults in Props.
QString sidebarCode(const VornSidebar::Props& props, bool hasChildren = true)
{
    QList<CodeArgument> arguments{{QStringLiteral("position"), codeString(props.position.value_or(QString()))}};
    if (props.collapsible) arguments << CodeArgument{QStringLiteral("collapsible"), codeFlag(true)};
    // Tests whether a cap is present, not its value, so a cap of 0 is still written out.
    if (props.maxWidth) arguments << CodeArgument{QStringLiteral("maxWidth"), codeNumber(*props.maxWidth)};
    if (props.isInitiallyCollapsed) arguments << CodeArgument{QStringLiteral("isInitiallyCollapsed"), codeFlag(true)};
    if (!props.gate.isEmpty()) arguments << CodeArgument{QStringLiteral("gate"), codeString(props.gate)};
    const QString children = hasChildren ? codeMember(QStringLiteral("sidebarChildren")) : QStringLiteral("{}");
    // The children are a second constructor argument, not a prop. The closing bracket is cut from
    // the finished call, the children are added after a comma, and the bracket is put back.
    return codeCall(QStringLiteral("VornSidebar"), arguments).chopped(1) + QStringLiteral(", ") + children + u')';
}

// The builder holds its own copy of the props, so it can run after the caller has returned and as
// often as needed. Each run makes a new sidebar with new rows.
VornBlockViewBuilder sidebarView(VornSidebar::Props props, bool hasChildren = true)
{
    return [props, hasChildren](QWidget* parent) -> QWidget* {
        auto* view = new VornSidebar(props, hasChildren ? sidebarChildren() : std::vector<std::function<QWidget*(QWidget*)>>{});
        return sidebarFramed(view, parent);
    };
}

VornBlockState sidebarState(QString name, VornSidebar::Props props, bool hasChildren = true)
{
    // Resolves the style without building a widget. The 3 stands for the rows sidebarChildren
    // returns and has to change with them. The collapsed seed serves as the current state, as it
    // does in a sidebar nobody has clicked yet.
    const VornSidebarStyle style = VornSidebarStyle::resolve(props.position, props.collapsible, props.maxWidth,
                                                             props.isInitiallyCollapsed, hasChildren ? 3 : 0, props.gate);
    // The style is worked out above because props is moved into the view builder here.
    return {std::move(name), sidebarStateValues(style), sidebarView(std::move(props), hasChildren)};
}

// Used both as the position knob's choices and in the comparison in sidebarKnobProps, so the two
// cannot drift apart.
const QString sidebarLeft = QStringLiteral("left");
const QString sidebarRight = QStringLiteral("right");

} // namespace

// Returns functions that make rows instead of the rows themselves, because a widget has one parent
// and every sample sidebar needs its own set. Docs is the one marked open, and each row carries an
// action that does nothing.
std::vector<std::function<QWidget*(QWidget*)>> sidebarChildren()
{
    const auto row = [](QString glyph, QString title, bool isOpen) {
        return [glyph, title, isOpen](QWidget* parent) -> QWidget* {
            return new VornRow({.leading = VornRowLeading::glyph(glyph), .title = title, .isOpen = isOpen, .action = [] {}}, parent);
        };
    };
    return {row(QStringLiteral("folder"), QStringLiteral("Docs"), true), row(QStringLiteral("check"), QStringLiteral("Tasks"), false),
            row(QStringLiteral("messages"), QStringLiteral("Messages"), false)};
}

// Goes through the real decision type, so the sample text has the same form as the descriptor
// SidebarBlockView passes to its card.
QString sidebarDeniedGate() { return VornDocGateDecision{false, {QStringLiteral("desktop")}, QStringLiteral("tablet")}.descriptor(); }

// Puts each sample in a frame of the same height; the examples, states and knobs all reach it
// through sidebarView.
QWidget* sidebarFramed(QWidget* view, QWidget* parent) { return framedAtTop(view, sidebarExampleHeight, parent); }

const QList<VornBlockExample>& sidebarExamples()
{
    // Code and view come from the same props, so the text shown for an example matches the widget
    // beside it.
    const auto example = [](QString title, const VornSidebar::Props& props) -> VornBlockExample {
        return {std::move(title), sidebarExampleWidth, sidebarCode(props), sidebarView(props)};
    };
    // The braces fill Props by position: position, collapsible, maxWidth, isInitiallyCollapsed,
    // gate. Reordering the struct's fields would change what these rows mean, here and in the
    // states below.
    static const QList<VornBlockExample> examples{
        example(QStringLiteral("position=left collapsible=true width=260"), {sidebarLeft, true, 260, false, {}}),
        example(QStringLiteral("position=right — the toggle points at the other edge"), {sidebarRight, true, 260, false, {}}),
        example(QStringLiteral("Collapsed on first paint"), {sidebarLeft, true, 260, true, {}}),
        example(QStringLiteral("Released — no cap at this size class, no toggle"), {sidebarLeft, false, std::nullopt, false, {}}),
    };
    return examples;
}

// Reads the resolved style, not the props, so a row shows what the sidebar works with. A missing
// cap reads "released", and the toggle's label is a dash when there is no toggle to carry it.
QList<VornBlockState::Value> sidebarStateValues(const VornSidebarStyle& style)
{
    return {{QStringLiteral("position"), VornSidebarPositions::authoredWord(style.position)},
            {QStringLiteral("maxWidth"), style.maxWidth ? numberWord(*style.maxWidth) : QStringLiteral("released")},
            {QStringLiteral("isReleased"), flagWord(style.isReleased)},
            {QStringLiteral("isCollapsible"), flagWord(style.isCollapsible)},
            {QStringLiteral("isCollapsed"), flagWord(style.isCollapsed)},
            {QStringLiteral("toggleLabel"), style.isCollapsible ? style.toggleLabel : QStringLiteral("—")},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("gate"), style.gate}};
}

const QList<VornBlockState>& sidebarStates()
{
    // The extra false in the empty column's row lies outside the props braces: it is hasChildren,
    // which gives a child count of 0 for the style and no rows in the view.
    static const QList<VornBlockState> states{
        sidebarState(QStringLiteral("left, capped"), {sidebarLeft, true, 260, false, {}}),
        sidebarState(QStringLiteral("right, capped"), {sidebarRight, true, 260, false, {}}),
        sidebarState(QStringLiteral("collapsed — the seed, before any click"), {sidebarLeft, true, 260, true, {}}),
        sidebarState(QStringLiteral("capped by the tablet slot (72 — the rail's number)"), {sidebarLeft, false, 72, false, {}}),
        sidebarState(QStringLiteral("released by a ZERO slot"), {sidebarLeft, false, 0, false, {}}),
        sidebarState(QStringLiteral("empty column"), {sidebarLeft, true, 260, false, {}}, false),
        sidebarState(QStringLiteral("gated to desktop — decoded, and still drawn"), {sidebarLeft, true, 260, false, sidebarDeniedGate()}),
    };
    return states;
}

const QList<VornBlockProp>& sidebarProps()
{
    using P = VornBlockProp::Provenance;
    // The first five rows follow the fields of Props in order; the last, children, is the
    // constructor's second argument. Names and types are plain text, so a change to the struct has
    // to be repeated here by hand.
    static const QList<VornBlockProp> props{
        {QStringLiteral("position"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("position")),
         QStringLiteral("`left` / `right`, the parser's own default being `left`. A standalone card is placed by the page, not "
                        "by itself, so what the word draws here is the collapse toggle's glyph — it points at the edge the "
                        "column sits on. Where the column is actually placed is the shell's band (`VornAppShell`)")},
        {QStringLiteral("collapsible"), QStringLiteral("bool"), P::attribute(QStringLiteral("collapsible")),
         QStringLiteral("whether the column offers its collapse toggle. A SEED, not a binding: once a reader has clicked, the "
                        "state is theirs — and a column that stops being collapsible re-seeds open, so a re-render never "
                        "strands a closed column with no way back")},
        {QStringLiteral("maxWidth"), QStringLiteral("std::optional<double>"), P::attribute(QStringLiteral("width")),
         QStringLiteral("the RESOLVED cap: `width=` is a per-size-class triple (`width=\"0 72 260\"`, mobile/tablet/desktop) "
                        "and the adapter picks this class's slot through `NativePerClassU32::value`. A zero slot RELEASES the "
                        "column — that is how a document authors a full-width column on phones")},
        {QStringLiteral("isInitiallyCollapsed"), QStringLiteral("bool"), P::wiring(),
         QStringLiteral("the FIRST paint's collapse state — a host that restores a reader's column starts it closed. No "
                        "attribute carries it: `collapsible=` says the toggle exists, never which way it points")},
        {QStringLiteral("gate"), QStringLiteral("QString"), P::attribute(QStringLiteral("classes")),
         QStringLiteral("the `classes=` / `min-class=` verdict at the resolved size class, decided by the adapter "
                        "(`NativeClassGate::decide`) and written as `VornDocGateDecision::descriptor`. DECODE-ONLY: the column "
                        "records what the gate said and draws anyway — R-1, the class-conditional shell, is a later phase")},
        {QStringLiteral("children"), QStringLiteral("std::vector<std::function<QWidget*(QWidget*)>>"),
         P::body(QStringLiteral("the column's blocks")),
         QStringLiteral("already drawn — dispatching a child block is the adapter's job (`SidebarBlockView::drawn`), which "
                        "keeps the view component within Qt Widgets alone")},
    };
    return props;
}

const QList<VornBlockMetric>& sidebarMetrics()
{
    namespace M = VornSidebarMetrics;
    const QString pt = QStringLiteral("pt");
    // The values are read from the constants the card itself uses, so a changed metric shows up
    // here without an edit. The units are typed by hand: points, an alpha factor and seconds.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
        {QStringLiteral("backgroundOpacity"), M::backgroundOpacity, QStringLiteral("alpha")},
        {QStringLiteral("collapseAnimationDuration"), M::collapseAnimationDuration, QStringLiteral("s")},
    };
    return metrics;
}

// Turns the knobs' words into typed props for both the live view and the code text. There is no
// gate knob, so both callers pass an empty gate.
SidebarKnobProps sidebarKnobProps(const VornBlockKnobValues& values)
{
    SidebarKnobProps props;
    // Anything other than "right" falls back to left.
    props.position = values.pick(QStringLiteral("position")) == sidebarRight ? sidebarRight : sidebarLeft;
    props.collapsible = values.isOn(QStringLiteral("collapsible"));
    const QString width = values.pick(QStringLiteral("width"));
    // The words must match the width knob's choices exactly, and any other word gives 260. "0
    // (released)" becomes a cap that is present with the value 0, not a missing one, so the code
    // text still shows the argument.
    props.maxWidth = width == u"72" ? 72 : width == u"0 (released)" ? 0 : 260;
    props.isInitiallyCollapsed = values.isOn(QStringLiteral("collapsed"));
    return props;
}

// Uses the same conversion as the knobs' view builder, so the code describes the sidebar on show.
QString sidebarKnobCode(const VornBlockKnobValues& values)
{
    const SidebarKnobProps props = sidebarKnobProps(values);
    return sidebarCode({props.position, props.collapsible, props.maxWidth, props.isInitiallyCollapsed, {}});
}

const VornBlockKnobs& sidebarKnobs()
{
    // The knob names are the keys sidebarKnobProps looks up. A name changed here alone would no
    // longer reach the props.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("position"), {sidebarLeft, sidebarRight}, sidebarLeft),
         VornBlockKnob::toggle(QStringLiteral("collapsible"), true),
         VornBlockKnob::pick(QStringLiteral("width"), {QStringLiteral("260"), QStringLiteral("72"), QStringLiteral("0 (released)")},
                             QStringLiteral("260")),
         VornBlockKnob::toggle(QStringLiteral("collapsed"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Each call builds a new sidebar, so the collapsed knob acts as its seed; a fold made
            // by clicking in an earlier one is not carried over.
            const SidebarKnobProps props = sidebarKnobProps(values);
            return sidebarView({props.position, props.collapsible, props.maxWidth, props.isInitiallyCollapsed, {}})(parent);
        },
        sidebarKnobCode,
    };
    return knobs;
}

const VornBlockEntry& sidebar()
{
    // The lists come from functions that build them on first use, so this entry can be asked for
    // before any of them. The call text has the first example's props, and its cap of 260 is the
    // desktop slot of the markup that follows.
    static const VornBlockEntry entry{
        QStringLiteral("sidebar"),
        QStringLiteral("VornSidebar"),
        QStringLiteral("SidebarBlockView"),
        QStringLiteral("VornSidebarStyle"),
        QStringLiteral("Blocks/Sidebar"),
        VornBlockTier::chrome,
        QStringLiteral("The sidebar — the edge column a document stands beside its content, capped per size class and "
                       "collapsible from its own toggle."),
        QStringLiteral("menu"),
        sidebarExamples(),
        sidebarStates(),
        sidebarProps(),
        sidebarMetrics(),
        sidebarCode({sidebarLeft, true, 260, false, {}}),
        QStringLiteral("::sidebar[position=left collapsible=true width=\"0 72 260\"]\n::row[icon=folder]\nDocs\n::\n::"),
        sidebarKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
