/*
 * Builds the gallery entry for the panel card from small sample records. One PanelSample feeds the
 * view builder and also the printed call or the resolved state values, so what is shown and what
 * is written about it come from the same fields. panel() gathers the lists, which are
 * function-local statics built at the first call. The knobs take another way: the current choices
 * pass through panelKnobProps() into a new sample on each call. A sample carries only a flag for
 * the host surface, and panelView() swaps it for the shared factory.
 */
#include "VornDocKit/Blocks/Panel/VornPanelCatalog.h"

#include "VornDocKit/Blocks/Callout/VornCallout.h"
#include "VornDocKit/Blocks/Row/VornRow.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Renderer/SizeClass.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// What one sample draws; the view, its style and its printed call are all made from it.
struct PanelSample {
    // The field order matters: the samples below are positional lists, so {panelRight, false,
    // std::nullopt, true} sets the host flag. A field added in the middle would shift them.
    QString position;
    bool resizable = false;
    std::optional<double> height;
    bool hasHostBody = false;
    QString gate;
};

QString panelCode(const PanelSample& sample)
{
    // The position is printed in every call; the other arguments appear only when they differ from
    // the sample's defaults.
    QList<CodeArgument> arguments{{QStringLiteral("position"), codeString(sample.position)}};
    if (sample.resizable) arguments << CodeArgument{QStringLiteral("resizable"), codeFlag(true)};
    if (sample.height) {
        // Exact comparison works because the samples are given this very constant: 140 prints the
        // constant's name, another height its number.
        const bool authored = *sample.height == panelAuthoredHeight;
        arguments << CodeArgument{QStringLiteral("height"), authored ? QStringLiteral("VornBlockCatalog::panelAuthoredHeight")
                                                                     : codeNumber(*sample.height)};
    }
    if (!sample.gate.isEmpty()) arguments << CodeArgument{QStringLiteral("gate"), codeString(sample.gate)};
    // The last character, the closing bracket, is cut off so that the children and perhaps the
    // host body can follow as further arguments; the bracket is put back at the end.
    QString call = codeCall(QStringLiteral("VornPanel"), arguments).chopped(1) + QStringLiteral(", ") +
                   codeMember(QStringLiteral("panelChildren"));
    if (sample.hasHostBody) call += QStringLiteral(", ") + codeMember(QStringLiteral("panelHostBody"));
    return call + u')';
}

VornBlockViewBuilder panelView(const PanelSample& sample)
{
    // Captures the sample by value, because the builder is kept in the lists after the caller's
    // sample is gone. Each call makes a new card.
    return [sample](QWidget* parent) -> QWidget* {
        auto* view = new VornPanel({sample.position, sample.resizable, sample.height, sample.gate}, panelChildren(),
                                   sample.hasHostBody ? panelHostBody() : HostViewFactory());
        // The card was made without a parent; the frame takes it and is itself given the real
        // parent.
        return panelFramed(view, parent);
    };
}

VornBlockState panelState(QString name, const PanelSample& sample)
{
    // Resolves the style without making a widget: the child count is the number of builders, 2
    // here, which is also what the live card counts in its layout.
    const VornPanelStyle style = VornPanelStyle::resolve(sample.position, sample.resizable, sample.height, sample.hasHostBody,
                                                         static_cast<int>(panelChildren().size()), sample.gate);
    return {std::move(name), panelStateValues(style), panelView(sample)};
}

// The three words are shared by the samples, the choices of the position knob and the fallback in
// panelKnobProps(), which compares against them.
const QString panelBottom = QStringLiteral("bottom");
const QString panelRight = QStringLiteral("right");
const QString panelLeft = QStringLiteral("left");

} // namespace

// Returns builders and not widgets, since each card needs children of its own. VornPanel calls
// them with itself as the parent, and their order here is the order from top to bottom.
std::vector<std::function<QWidget*(QWidget*)>> panelChildren()
{
    return {[](QWidget* parent) -> QWidget* {
                return new VornCallout({VornCalloutStyle::Kind::note, QStringLiteral("Inspector"),
                                        QStringLiteral("The panel's authored chrome draws above the host's own surface.")},
                                       parent);
            },
            [](QWidget* parent) -> QWidget* {
                return new VornRow({.leading = VornRowLeading::glyph(QStringLiteral("tag")), .title = QStringLiteral("Labels"),
                                    .action = [] {}},
                                   parent);
            }};
}

const HostViewFactory& panelHostBody()
{
    // One factory serves all samples and is handed out by reference; the widget is made anew each
    // time the factory runs.
    static const HostViewFactory body([](QWidget* parent) -> QWidget* {
        return new VornDocChromeEmptyState(QStringLiteral("bubble.left.and.bubble.right"), QStringLiteral("Host surface"),
                                           QStringLiteral("mounted through vornDocPanelBody"), parent);
    });
    return body;
}

// Written through the descriptor of a decision, as PanelBlockView does for its props, so the
// sample's gate text has the form a document's panel gets. This one is a refusal: the roster names
// desktop and the class is tablet.
QString panelDeniedGate() { return VornDocGateDecision{false, {QStringLiteral("desktop")}, QStringLiteral("tablet")}.descriptor(); }
QString panelDesktopOnlyGate() { return VornDocGateDecision{true, {QStringLiteral("desktop")}, std::nullopt}.descriptor(); }

// The samples share one frame height of 200, so a card fixed at 140 leaves 60 points below it,
// while one with a host body can grow into the whole.
QWidget* panelFramed(QWidget* view, QWidget* parent) { return framedAtTop(view, panelExampleHeight, parent); }

const QList<VornBlockExample>& panelExamples()
{
    // Makes the call text and the view from the same sample, so an example's code cannot drift
    // from its picture.
    const auto example = [](QString title, const PanelSample& sample) -> VornBlockExample {
        return {std::move(title), panelExampleWidth, panelCode(sample), panelView(sample)};
    };
    static const QList<VornBlockExample> examples{
        example(QStringLiteral("position=bottom — the band, intrinsic height"), {panelBottom}),
        example(QStringLiteral("position=right resizable=true height=140"), {panelRight, true, panelAuthoredHeight}),
        example(QStringLiteral("position=left"), {panelLeft}),
        example(QStringLiteral("With a host body — the panel fills its column"), {panelRight, false, std::nullopt, true}),
    };
    return examples;
}

QList<VornBlockState::Value> panelStateValues(const VornPanelStyle& style)
{
    // Reads the resolved style and not the sample, so the values show what the rules made of the
    // input: a height of 0 comes out as "intrinsic", and "right" as a side column.
    return {{QStringLiteral("position"), VornPanelPositions::authoredWord(style.position)},
            {QStringLiteral("isSideColumn"), flagWord(VornPanelPositions::isSideColumn(style.position))},
            {QStringLiteral("isResizable"), flagWord(style.isResizable)},
            {QStringLiteral("height"), style.height ? numberWord(*style.height) : QStringLiteral("intrinsic")},
            {QStringLiteral("fillsColumn"), flagWord(style.fillsColumn)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("gate"), style.gate}};
}

const QList<VornBlockState>& panelStates()
{
    // A height of 0.0 differs from std::nullopt in the sample but resolves to the same style. The
    // two gates change only the recorded gate value: neither the card's sizing nor its painting
    // reads it.
    static const QList<VornBlockState> states{
        panelState(QStringLiteral("bottom — the band"), {panelBottom}),
        panelState(QStringLiteral("right — a side column"), {panelRight}),
        panelState(QStringLiteral("left — a side column"), {panelLeft}),
        panelState(QStringLiteral("resizable, height=140"), {panelRight, true, panelAuthoredHeight}),
        panelState(QStringLiteral("height=0 — no number, the card stays intrinsic"), {panelBottom, false, 0.0}),
        panelState(QStringLiteral("with a host body — the panel fills its column"), {panelRight, false, std::nullopt, true}),
        panelState(QStringLiteral("gated to desktop — decoded, and still drawn"), {panelRight, false, std::nullopt, false, panelDeniedGate()}),
        panelState(QStringLiteral("desktop-only (deprecated alias) — decoded, and still drawn on a desktop"),
                   {panelBottom, false, std::nullopt, false, panelDesktopOnlyGate()}),
    };
    return states;
}

const QList<VornBlockProp>& panelProps()
{
    using P = VornBlockProp::Provenance;
    // The first four rows follow the fields of VornPanel::Props, the last two its constructor
    // arguments. The provenance tells a block attribute from the block's body and from the host's
    // wiring. The texts are written by hand, so a changed rule in VornPanelStyle has to be carried
    // over here.
    static const QList<VornBlockProp> props{
        {QStringLiteral("position"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("position")),
         QStringLiteral("`bottom` / `right` / `left`, the parser's own default being `bottom`. DECODED: a standalone card is "
                        "placed by the page, not by itself — where the panel actually stands is the shell's band "
                        "(`VornAppShell`)")},
        {QStringLiteral("resizable"), QStringLiteral("bool"), P::attribute(QStringLiteral("resizable")),
         QStringLiteral("whether the author offered the resize affordance. DECODED: the splitter and the drag belong to the "
                        "shell, so the card records the fact (it reaches the screen reader as the panel's value) and draws no "
                        "handle of its own")},
        {QStringLiteral("height"), QStringLiteral("std::optional<double>"), P::attribute(QStringLiteral("height")),
         QStringLiteral("the card's fixed height in points. Absent — or ZERO, which is \"no number\" the way the sidebar's zero "
                        "width slot is — leaves the panel intrinsic, taking the height its children ask for")},
        {QStringLiteral("gate"), QStringLiteral("QString"), P::attribute(QStringLiteral("classes")),
         QStringLiteral("the `classes=` / `min-class=` verdict at the resolved size class, decided by the adapter "
                        "(`NativeClassGate::decide`) and written as `VornDocGateDecision::descriptor`. `desktop_only=true` is "
                        "a DEPRECATED alias the parser normalises into `classes=desktop` (lint L042), so it arrives here as an "
                        "ordinary roster. DECODE-ONLY: the card records what the gate said and draws anyway — R-1, the "
                        "class-conditional shell, is a later phase, and the one hide that survives (a `desktop-only` panel "
                        "off a desktop) stays in the adapter")},
        {QStringLiteral("children"), QStringLiteral("std::vector<std::function<QWidget*(QWidget*)>>"),
         P::body(QStringLiteral("the panel's blocks")),
         QStringLiteral("already drawn: dispatching a child block is the adapter's job (`PanelBlockView::drawn`), which keeps "
                        "the component dependent on Qt Widgets alone")},
        {QStringLiteral("hostBody"), QStringLiteral("HostViewFactory"), P::wiring(),
         QStringLiteral("the host's own surface, mounted through `vornDocPanelBody` and laid UNDER the authored children; a "
                        "panel with one grows to fill its column. No attribute carries it — a chrome shell sets the "
                        "environment value and the adapter passes it through")},
    };
    return props;
}

const QList<VornBlockMetric>& panelMetrics()
{
    namespace M = VornPanelMetrics;
    const QString pt = QStringLiteral("pt");
    // The numbers are read from the constants the card lays out and paints with, so a changed
    // constant shows up here by itself; names and units do not.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
        {QStringLiteral("backgroundOpacity"), M::backgroundOpacity, QStringLiteral("alpha")},
    };
    return metrics;
}

PanelKnobProps panelKnobProps(const VornBlockKnobValues& values)
{
    PanelKnobProps props;
    const QString position = values.pick(QStringLiteral("position"));
    // A choice other than right or left ends as bottom, so the sample carries one of the three
    // known words.
    props.position = position == panelRight || position == panelLeft ? position : panelBottom;
    props.resizable = values.isOn(QStringLiteral("resizable"));
    // The knob is a switch and not a number: on gives 140, off leaves the height unset. The names
    // asked for here have to match those declared in panelKnobs().
    if (values.isOn(QStringLiteral("height"))) props.height = panelAuthoredHeight;
    if (values.isOn(QStringLiteral("host body"))) props.hostBody = panelHostBody();
    return props;
}

QString panelKnobCode(const VornBlockKnobValues& values)
{
    const PanelKnobProps props = panelKnobProps(values);
    // The factory shrinks to a flag, as a sample holds none, and the gate stays empty and so
    // unprinted. With right and height switched on, the call names that position and
    // panelAuthoredHeight and leaves resizable out.
    return panelCode({props.position, props.resizable, props.height, static_cast<bool>(props.hostBody)});
}

const VornBlockKnobs& panelKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("position"), {panelBottom, panelRight, panelLeft}, panelBottom),
         VornBlockKnob::toggle(QStringLiteral("resizable"), false), VornBlockKnob::toggle(QStringLiteral("height"), false),
         VornBlockKnob::toggle(QStringLiteral("host body"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Takes the same road as panelKnobCode(), so card and printed call agree for a given
            // set of choices. With height and host body both on, the card stays at 140 and does
            // not fill the frame.
            const PanelKnobProps props = panelKnobProps(values);
            return panelView({props.position, props.resizable, props.height, static_cast<bool>(props.hostBody)})(parent);
        },
        panelKnobCode,
    };
    return knobs;
}

const VornBlockEntry& panel()
{
    // Building the entry calls the other list functions, which build their own statics in turn.
    // None of them may call panel() back, as that would re-enter this initialisation. The
    // "::panel" text is a sample of its own: its height of 240 is not tied to the 140 of the
    // examples.
    static const VornBlockEntry entry{
        QStringLiteral("panel"),
        QStringLiteral("VornPanel"),
        QStringLiteral("PanelBlockView"),
        QStringLiteral("VornPanelStyle"),
        QStringLiteral("Blocks/Panel"),
        VornBlockTier::chrome,
        QStringLiteral("The panel — the bottom band or side inspector a document stands beside its content, sized by "
                       "`height=` and able to fill its column around a host's own surface."),
        QStringLiteral("frame"),
        panelExamples(),
        panelStates(),
        panelProps(),
        panelMetrics(),
        panelCode({panelBottom}),
        QStringLiteral("::panel[position=right resizable=true height=240]\n::callout[type=note title=\"Inspector\"]\n"
                       "The panel's authored chrome draws above the host's own surface.\n::\n::"),
        panelKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
