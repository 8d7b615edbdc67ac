/*
 * Describes the app shell block for a catalog: worked examples, states with their resolved values,
 * tables of props and metrics, and knobs that rebuild a live shell. A ShellSample is the common
 * source for most of it: from one set of fields it produces the real widget (props and view) and
 * the matching call as text (code), so the two have to be changed together. Knob values are first
 * turned into style inputs and then into such a sample. The lists are function-local statics,
 * built on the first call and handed out by reference, while shells are created only when a view
 * builder is run.
 */
#include "VornDocKit/Blocks/AppShell/VornAppShellCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Chrome/VornDocChromeMetrics.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace VornDocKit::VornBlockCatalog {

namespace {

using Inputs = VornAppShellStyle::Inputs;
const QString tabsWord = QStringLiteral("tabs");

// The stand-in of one column: its colour at 0.12 and its name.
class SlotView final : public QLabel {
public:
    SlotView(const QString& label, const QColor& colour) : QLabel(label), colour_(colour)
    {
        // The label becomes part of the object name, so the sidebar's slot, for example, is found
        // as appShell.slot.sidebar.
        setObjectName(QStringLiteral("appShell.slot.") + label);
        setAlignment(Qt::AlignCenter);
        QFont font = VornDocTypography::meta();
        font.setWeight(QFont::DemiBold);
        setFont(font);
        setInk(this, Ink::secondary);
        setMinimumSize(40, 40);
        followScheme(this);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        // The alpha goes on a copy, so colour_ keeps the value it was given and repeated paints
        // start from the same colour.
        QColor fill = colour_;
        fill.setAlphaF(0.12);
        painter.fillRect(rect(), fill);
        // QLabel::paintEvent opens its own painter on this widget, and Qt allows one active
        // painter on a device at a time, so this one has to end first. Calling the base last also
        // puts the text over the tint.
        painter.end();
        QLabel::paintEvent(event);
    }

private:
    QColor colour_;
};

// A shell at the example height, clipped to a rounded rectangle of 8 when asked.
class FramedShell final : public QWidget {
public:
    FramedShell(VornAppShell::Props props, bool clipped, QWidget* parent) : QWidget(parent), clipped_(clipped)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new VornAppShell(std::move(props), this));
        // Only the height is fixed; the width is left to the host, and with no margins the shell
        // fills the frame in both directions.
        setFixedHeight(int(appShellExampleHeight));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (!clipped_) return;
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        // A mask does not follow the widget's size, so it is built anew on each resize. It clips
        // the child shell too, which painting rounded corners in the frame itself would not do.
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

private:
    bool clipped_;
};

QString layoutCode(const QString& layout)
{
    // Prints the constant's name for the sidebar-main-panel word, and any other word as codeString
    // renders it.
    return layout == VornAppShellStyle::sidebarMainPanel ? QStringLiteral("VornAppShellStyle::sidebarMainPanel") : codeString(layout);
}

// The resolve call with the arguments that differ from its defaults, in its order.
QString styleCode(const Inputs& inputs)
{
    // The layout is printed in every case, the rest only under a condition that has to match the
    // default in Inputs: if a default changes there, its test here must change too. A railed band
    // from bandSample prints layout, hasSidebar, hasPanel, usesMacSpecShell and isRailed, and
    // leaves out isRegularWidth and panelPresented because both are true.
    QList<CodeArgument> arguments{{QStringLiteral("layout"), layoutCode(inputs.layout)}};
    if (inputs.resolvedLayout) arguments << CodeArgument{QStringLiteral("resolvedLayout"), codeString(*inputs.resolvedLayout)};
    if (inputs.hasSidebar) arguments << CodeArgument{QStringLiteral("hasSidebar"), codeFlag(true)};
    if (inputs.hasPanel) arguments << CodeArgument{QStringLiteral("hasPanel"), codeFlag(true)};
    if (!inputs.isRegularWidth) arguments << CodeArgument{QStringLiteral("isRegularWidth"), codeFlag(false)};
    if (inputs.usesMacSpecShell) arguments << CodeArgument{QStringLiteral("usesMacSpecShell"), codeFlag(true)};
    if (inputs.isRailed) arguments << CodeArgument{QStringLiteral("isRailed"), codeFlag(true)};
    if (!inputs.panelPresented) arguments << CodeArgument{QStringLiteral("panelPresented"), codeFlag(false)};
    // codeCall gets no function name here. The first and last characters of its text are cut off,
    // and the written-out prefix with its opening bracket and the final bracket take their place.
    return QStringLiteral("VornAppShellStyle::resolve(") + codeCall(QString(), arguments).mid(1).chopped(1) + u')';
}

// One shell configuration, used both to build the widget and to print its call. Samples below are
// filled by position, so the order of these fields matters: sidebar, panel, compact, inputs,
// panelPresented, drawerWidth, namedWidth. Inserting a field in the middle would shift the values
// in those lists.
struct ShellSample {
    bool sidebar = true;
    bool panel = true;
    bool compact = false;
    Inputs inputs;
    // The view's own flag, apart from the style's.
    bool panelPresented = true;
    double drawerWidth = VornAppShellMetrics::inspectorWidth;
    // Printed as the chrome's open panel width rather than its number.
    bool namedWidth = false;

    // Makes new slot widgets on each call, because the shell takes over the ones it is given; a
    // Props value therefore serves one shell only.
    VornAppShell::Props props() const
    {
        VornAppShell::Props props;
        if (sidebar) props.sidebar = appShellSidebar();
        // Set for compact samples as well, although that arm hides the main piece and draws
        // compactChildren instead.
        props.main = appShellMain();
        if (panel) props.panel = appShellPanel();
        if (compact) props.compactChildren = appShellCompactChildren();
        props.style = VornAppShellStyle::resolve(inputs);
        props.panelPresented = panelPresented;
        props.drawerWidth = drawerWidth;
        return props;
    }
    // Follows props() field by field, leaving out what equals the shell's default. Someone pasting
    // the text should get the same arrangement as the one drawn, so a field added to props() needs
    // its line here.
    QString code() const
    {
        QList<CodeArgument> arguments;
        if (sidebar) arguments << CodeArgument{QStringLiteral("sidebar"), codeMember(QStringLiteral("appShellSidebar"))};
        arguments << CodeArgument{QStringLiteral("main"), codeMember(QStringLiteral("appShellMain"))};
        if (panel) arguments << CodeArgument{QStringLiteral("panel"), codeMember(QStringLiteral("appShellPanel"))};
        if (compact) arguments << CodeArgument{QStringLiteral("compactChildren"), codeMember(QStringLiteral("appShellCompactChildren"))};
        arguments << CodeArgument{QStringLiteral("style"), styleCode(inputs)};
        if (!panelPresented) arguments << CodeArgument{QStringLiteral("panelPresented"), codeFlag(false)};
        // The named form is tested first, so the constant and a number are never printed together.
        // Without it, a width equal to inspectorWidth is left out, while the 200 of the railed
        // sample is printed as a number.
        if (namedWidth) arguments << CodeArgument{QStringLiteral("drawerWidth"), QStringLiteral("VornDocChromeMetrics::Mac::panelWidthOpen")};
        else if (drawerWidth != VornAppShellMetrics::inspectorWidth)
            arguments << CodeArgument{QStringLiteral("drawerWidth"), codeNumber(drawerWidth)};
        return codeCall(QStringLiteral("VornAppShell"), arguments);
    }
    VornBlockViewBuilder view(bool clipped) const
    {
        // The builder may run long after this sample is gone, often a temporary in a list below,
        // so it captures a copy instead of this. Each run calls props() again and gets its own
        // widgets.
        const ShellSample sample = *this;
        return [sample, clipped](QWidget* parent) -> QWidget* { return new FramedShell(sample.props(), clipped, parent); };
    }
};

const QString smp = VornAppShellStyle::sidebarMainPanel;

ShellSample bandSample(bool railed, double width)
{
    // The inner braces are the style's inputs by position: layout, resolvedLayout (left unset),
    // hasSidebar, hasPanel, isRegularWidth, usesMacSpecShell, isRailed, panelPresented. Only the
    // railed flag and the drawer's width vary between band samples made here.
    return {true, true, false, {smp, {}, true, true, true, true, railed, true}, true, width, false};
}

VornBlockExample shellExample(QString title, const ShellSample& sample)
{
    // Examples are drawn clipped to the rounded frame and carry their printed call; states, below,
    // are drawn unclipped and carry resolved values instead.
    return {std::move(title), appShellExampleWidth, sample.code(), sample.view(true)};
}

VornBlockState shellState(QString name, const ShellSample& sample)
{
    // The values come from resolving the same inputs the view will use, so the table and the
    // picture agree on the arrangement.
    return {std::move(name), appShellStateValues(VornAppShellStyle::resolve(sample.inputs)), sample.view(false)};
}

} // namespace

// Returned without a parent: whoever receives the slot has to put it in a layout or give it one,
// as the shell does with its pieces.
QWidget* appShellSlot(const QString& label, const QColor& colour) { return new SlotView(label, colour); }
QWidget* appShellSidebar() { return appShellSlot(QStringLiteral("sidebar"), QColor(0x00, 0x7A, 0xFF)); }
QWidget* appShellMain() { return appShellSlot(QStringLiteral("main column"), QColor(0x8E, 0x8E, 0x93)); }
// Fills the shell's panel prop, but is labelled after the drawer the band shows it in.
QWidget* appShellPanel() { return appShellSlot(QStringLiteral("drawer"), QColor(0xAF, 0x52, 0xDE)); }

std::vector<VornOverlayChild> appShellCompactChildren()
{
    // The id serves twice, as the child's key and as the text of its slot. Both captures are by
    // value because the builder is run after this function has returned.
    auto child = [](QString id, QColor colour) {
        return VornOverlayChild{id,
                                [id, colour](QWidget* parent) -> QWidget* {
                                    QWidget* view = appShellSlot(id, colour);
                                    view->setParent(parent);
                                    return view;
                                },
                                {}};
    };
    // The order here is the order passed to the stack, with the toolbar ahead of the content.
    return {child(QStringLiteral("toolbar"), QColor(0xFF, 0x95, 0x00)), child(QStringLiteral("content"), QColor(0x8E, 0x8E, 0x93))};
}

const QList<VornBlockExample>& appShellExamples()
{
    // The samples run through the band, the railed band, the split view and the compact stack. The
    // split one sets only hasSidebar after the layout word and leaves the other inputs at their
    // defaults; the compact one turns isRegularWidth off.
    static const QList<VornBlockExample> examples{
        shellExample(QStringLiteral("The mac band — sidebar · main · drawer"), bandSample(false, VornAppShellMetrics::inspectorWidth)),
        shellExample(QStringLiteral("The band at the medium breakpoint — the drawer overlays"), bandSample(true, 200)),
        shellExample(QStringLiteral("The system split view (iOS, iPad, prod macOS docs)"),
                     {true, false, false, {tabsWord, {}, true}, true, VornAppShellMetrics::inspectorWidth, false}),
        shellExample(QStringLiteral("Compact — one column, chrome first"),
                     {false, false, true, {tabsWord, {}, false, false, false}, true, VornAppShellMetrics::inspectorWidth, false}),
    };
    return examples;
}

QList<VornBlockState::Value> appShellStateValues(const VornAppShellStyle& style)
{
    using Case = VornAppShellStyle::Arrangement::Case;
    QString arrangement;
    // Each arm adds only the detail that applies to it: the band tells whether it is railed, the
    // split view whether it has an inspector.
    switch (style.arrangement.kind) {
    case Case::macBand: arrangement = style.arrangement.railed ? QStringLiteral("macBand (railed)") : QStringLiteral("macBand"); break;
    case Case::splitView:
        arrangement = style.arrangement.hasInspector ? QStringLiteral("splitView + inspector") : QStringLiteral("splitView");
        break;
    case Case::compactStack: arrangement = QStringLiteral("compactStack"); break;
    }
    // Comes from the style alone, so a sample's own drawerWidth does not reach this row: the
    // railed state hands 200 to its shell, but that number is not passed in here.
    const VornAppShellStyle::DrawerFrame drawer = style.resolvedDrawerFrame();
    QList<VornBlockState::Value> values{
        {QStringLiteral("arrangement"), arrangement},
        {QStringLiteral("resolvedLayout"), style.resolvedLayout},
        {QStringLiteral("isSidebarMainPanel"), flagWord(style.isSidebarMainPanel)},
        {QStringLiteral("hasSidebar · hasPanel"), flagWord(style.hasSidebar) + QStringLiteral(" · ") + flagWord(style.hasPanel)},
        {QStringLiteral("drawer"), numberWord(drawer.width) + QStringLiteral(" · hit-testable ") + flagWord(drawer.hitTestable)}};
    // An extra row for the compact stack only, where the main column is kept hidden.
    if (style.arrangement.kind == Case::compactStack) values << VornBlockState::Value{QStringLiteral("draws main"), flagWord(false)};
    return values;
}

const QList<VornBlockState>& appShellStates()
{
    const double w = VornAppShellMetrics::inspectorWidth;
    static const QList<VornBlockState> states{
        shellState(QStringLiteral("mac band, wide"), bandSample(false, w)),
        shellState(QStringLiteral("mac band, railed"), bandSample(true, 200)),
        shellState(QStringLiteral("mac band, drawer closed"), {true, true, false, {smp, {}, true, true, true, true, false, false}, false, w, false}),
        shellState(QStringLiteral("split view with an inspector"), {true, true, false, {smp, {}, true, true, true, false, false, true}, true, w, false}),
        shellState(QStringLiteral("split view, no panel"), {true, false, false, {tabsWord, tabsWord, true, false}, true, w, false}),
        shellState(QStringLiteral("compact stack"), {false, false, true, {tabsWord, {}, false, false, false}, true, w, false}),
        shellState(QStringLiteral("layout=adaptive at .tablet"),
                   {true, false, false, {QStringLiteral("adaptive"), QStringLiteral("rail"), true, false}, true, w, false}),
    };
    return states;
}

const QList<VornBlockProp>& appShellProps()
{
    using P = VornBlockProp::Provenance;
    // One row for each field of VornAppShell::Props, in the same order: name, type, where the
    // value comes from, and a note. The rows are written by hand, so a field added, renamed or
    // retyped there has to be changed here as well.
    static const QList<VornBlockProp> props{
        {QStringLiteral("sidebar"), QStringLiteral("QWidget*"), P::body(QStringLiteral("the `::sidebar` child")),
         QStringLiteral("already drawn: the adapter partitions the children by variant and builds the column at this breakpoint (wide "
                        "240 / 68 icon rail)")},
        {QStringLiteral("main"), QStringLiteral("QWidget*"), P::body(QStringLiteral("the content children")),
         QStringLiteral("already drawn. The mac arm's main column is the top bar over the 880 centered column — or the kanban lanes, or "
                        "the two-plane split, or the reading card — and every one of those is a block dispatch, so it is the adapter's. "
                        "The COMPACT arm never draws it: that arm is compactChildren end to end, and the main column's blocks are already "
                        "among them")},
        {QStringLiteral("panel"), QStringLiteral("QWidget*"), P::body(QStringLiteral("the `::panel` child")),
         QStringLiteral("the trailing drawer. Binding cap (vorn-parse v0.15.0): `NativeBlock.panel` carries "
                        "position/resizable/height/desktopOnly but NOT the authored `width=`, so the inspector column bakes the shell "
                        "source's 360")},
        {QStringLiteral("compactChildren"), QStringLiteral("std::vector<VornOverlayChild>"), P::body(QStringLiteral("every child, reordered")),
         QStringLiteral("the compact arm's stack, already in the order VornAppShellStyle::compactOrder gives: toolbar → the tab pairing → "
                        "the sidebar's contents → the rest — and already CONTENT-keyed (the modal's VornOverlayChild), so a notice "
                        "inserted at the top does not re-identify every child below it")},
        {QStringLiteral("style"), QStringLiteral("VornAppShellStyle"), P::attribute(QStringLiteral("layout")),
         QStringLiteral("the arm, resolved from `layout=` — the closed set {sidebar-main-panel, tabs, adaptive} with unknown values "
                        "degrading to sidebar-main-panel (lint L041) — plus the host's size class and whether it opted into the mac "
                        "spec shell. `layout=adaptive` arrives RESOLVED: the axis picks this size class's word out of the "
                        "mobile/tablet/desktop triple, the shell publishes it as the environment's shellLayout, and nothing consumes "
                        "it yet (Phase 3). `[blocks.app-shell]`'s other attribute, `height=`, is DROPPED by the binding (vorn-parse "
                        "v0.15.0) — the shell fills its host")},
        {QStringLiteral("panelPresented"), QStringLiteral("bool"), P::wiring(),
         QStringLiteral("a drawer host collapses the column; the band animates on it and the split view drops the inspector")},
        {QStringLiteral("drawerWidth"), QStringLiteral("double"), P::wiring(),
         QStringLiteral("the open drawer's width, resolved by the adapter: the 360 constant, the user's drag when the panel authors "
                        "`resizable=true` (bounded 300–520), or the medium overlay's min(400, window)")},
        {QStringLiteral("titleBarInset"), QStringLiteral("double"), P::wiring(),
         QStringLiteral("the hidden title bar's height, reported as the top safe area. The band draws UNDER it and only the sidebar's "
                        "content shifts down, so the wordmark and rail rows clear the window's buttons")},
    };
    return props;
}

const QList<VornBlockMetric>& appShellMetrics()
{
    namespace M = VornAppShellMetrics;
    const QString pt = QStringLiteral("pt");
    // The values are read from the constants and follow them when they change; the names and units
    // are typed out and do not. Lengths are in points, the duration in seconds and the shadow's
    // strength as an alpha.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("splitSidebarMinWidth"), M::splitSidebarMinWidth, pt},
        {QStringLiteral("splitSidebarIdealWidth"), M::splitSidebarIdealWidth, pt},
        {QStringLiteral("splitMinHeight"), M::splitMinHeight, pt},
        {QStringLiteral("inspectorWidth"), M::inspectorWidth, pt},
        {QStringLiteral("columnSpacing"), M::columnSpacing, pt},
        {QStringLiteral("columnPadding"), M::columnPadding, pt},
        {QStringLiteral("drawerShadowRadius"), M::drawerShadowRadius, pt},
        {QStringLiteral("drawerAnimationDuration"), M::drawerAnimationDuration, QStringLiteral("s")},
        {QStringLiteral("drawerShadowOffsetY"), M::drawerShadowOffsetY, pt},
        {QStringLiteral("drawerShadowOpacity"), M::drawerShadowOpacity, QStringLiteral("alpha")},
    };
    return metrics;
}

namespace {

// The knobs as the inputs of the style: the band for "mac band…", the sidebar-main-panel word for the
// band and "split view", the compact width only for "compact".
Inputs knobInputs(const VornBlockKnobValues& values)
{
    // The arm is matched by its text, so these strings have to stay identical to the choices
    // offered in appShellKnobs. A choice that matches nothing here would fall through to the tabs
    // word at regular width.
    const QString arm = values.pick(QStringLiteral("arm"));
    // The prefix test takes in both the plain and the railed band; the exact comparison further
    // down then tells the two apart.
    const bool mac = arm.startsWith(QStringLiteral("mac band"));
    // Traced for two choices: "mac band (railed)" gives the sidebar-main-panel word, regular
    // width, usesMacSpecShell and isRailed all on; "compact" gives the tabs word with those three
    // off. The panel and drawer toggles are passed through whatever the arm.
    return {mac || arm == QStringLiteral("split view") ? smp : tabsWord,
            {},
            true,
            values.isOn(QStringLiteral("panel")),
            arm != QStringLiteral("compact"),
            mac,
            arm == QStringLiteral("mac band (railed)"),
            values.isOn(QStringLiteral("drawer open"))};
}

} // namespace

AppShellKnobProps appShellKnobProps(const VornBlockKnobValues& values)
{
    const Inputs inputs = knobInputs(values);
    // Hands out the resolved style together with the raw panel and drawer flags and the arm's
    // name, since knobSample needs the name to pick between the compact and the other samples.
    return {VornAppShellStyle::resolve(inputs), inputs.hasPanel, inputs.panelPresented, values.pick(QStringLiteral("arm"))};
}

namespace {

ShellSample knobSample(const VornBlockKnobValues& values)
{
    const AppShellKnobProps props = appShellKnobProps(values);
    // The compact sample has no sidebar or panel widget and keeps the shell's own flag at true, so
    // the two toggles do not change those fields; they still reach its inputs.
    if (props.arm == QStringLiteral("compact"))
        return {false, false, true, knobInputs(values), true, VornAppShellMetrics::inspectorWidth, false};
    // The last value sets namedWidth, which affects printed text only. Switching the panel knob
    // off means no panel widget is made, so the band has no drawer and the split view no
    // inspector.
    return {true, props.hasPanel, false, knobInputs(values), props.panelPresented, VornAppShellMetrics::inspectorWidth, true};
}

} // namespace

QString appShellKnobCode(const VornBlockKnobValues& values)
{
    const ShellSample sample = knobSample(values);
    // The compact call has no drawer to describe, so it keeps the shorter form that leaves out
    // defaults.
    if (sample.compact) return sample.code();
    // The knob panel prints the drawer flag and width always, so toggling them shows in the call.
    QList<CodeArgument> arguments{{QStringLiteral("sidebar"), codeMember(QStringLiteral("appShellSidebar"))},
                                  {QStringLiteral("main"), codeMember(QStringLiteral("appShellMain"))}};
    // With the panel switched off this prints nullptr, where ShellSample::code() would drop the
    // argument.
    arguments << CodeArgument{QStringLiteral("panel"), sample.panel ? codeMember(QStringLiteral("appShellPanel")) : QStringLiteral("nullptr")};
    arguments << CodeArgument{QStringLiteral("style"), styleCode(sample.inputs)};
    arguments << CodeArgument{QStringLiteral("panelPresented"), codeFlag(sample.panelPresented)};
    arguments << CodeArgument{QStringLiteral("drawerWidth"), QStringLiteral("VornDocChromeMetrics::Mac::panelWidthOpen")};
    // The arguments are put together by hand here, so a change to ShellSample::code() does not
    // reach the band and split view calls of the knob panel.
    return codeCall(QStringLiteral("VornAppShell"), arguments);
}

const VornBlockKnobs& appShellKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("arm"),
                             {QStringLiteral("mac band"), QStringLiteral("mac band (railed)"), QStringLiteral("split view"),
                              QStringLiteral("compact")},
                             QStringLiteral("mac band")),
         VornBlockKnob::toggle(QStringLiteral("panel"), true), VornBlockKnob::toggle(QStringLiteral("drawer open"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Each call builds a complete new shell from the values instead of restyling the old
            // one, which suits a choice of arm: the shell settles its arrangement in the
            // constructor. The printed code goes through knobSample too, so picture and text start
            // from the same sample.
            return new FramedShell(knobSample(values).props(), false, parent);
        },
        appShellKnobCode,
    };
    return knobs;
}

const VornBlockEntry& appShell()
{
    // Used only for the text of the usage line, so no widget is created from it. With namedWidth
    // set, the call prints the width as the chrome's constant.
    ShellSample usage = bandSample(false, VornAppShellMetrics::inspectorWidth);
    usage.namedWidth = true;
    // Filled by position on the first call, which also builds the example, state, prop, metric and
    // knob lists if nothing has asked for them yet. Later calls return the same entry.
    static const VornBlockEntry entry{
        QStringLiteral("app-shell"),
        QStringLiteral("VornAppShell"),
        QStringLiteral("AppShellBlockView"),
        QStringLiteral("VornAppShellStyle"),
        QStringLiteral("Blocks/AppShell"),
        VornBlockTier::chrome,
        QStringLiteral("The app shell — the band a whole app is drawn in: a sidebar column, a main column and a trailing drawer, or the "
                       "system split view, or one compact stack."),
        QStringLiteral("app"),
        appShellExamples(),
        appShellStates(),
        appShellProps(),
        appShellMetrics(),
        usage.code(),
        QStringLiteral("::app-shell[layout=sidebar-main-panel]\nThe shell's children.\n::"),
        appShellKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
