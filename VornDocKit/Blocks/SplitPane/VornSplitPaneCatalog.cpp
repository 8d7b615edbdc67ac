/*
 * Supplies the catalog's page for the split pane: examples, states, prop and metric tables, knobs
 * and the entry that gathers them. A SplitSample is the common source: splitPaneView makes a
 * widget from it, splitPaneCode prints the matching call, and splitPaneState resolves the style
 * whose values are listed, so what is shown and what is printed agree. Knob values pass through
 * SplitPaneKnobProps into a SplitSample and then take the same path. The lists are function
 * statics, built on first use and handed out by reference.
 */
#include "VornDocKit/Blocks/SplitPane/VornSplitPaneCatalog.h"

#include "VornDocKit/Blocks/Callout/VornCallout.h"
#include "VornDocKit/Blocks/Divider/VornDivider.h"
#include "VornDocKit/Blocks/Row/VornRow.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// The functions below read these strings, and SplitSample copies the ratio as its default, so
// nothing here should be called before this unit's globals are initialised.
const QString splitCanonicalRatio = QStringLiteral("280:1fr");
const QString splitBackLabel = QStringLiteral("Chats");
const QString splitBackAction = QStringLiteral("/messages");

// What one sample draws; the view, its style and its printed call are all made from it.
struct SplitSample {
    QString ratio = splitCanonicalRatio;
    // Left unset, the label and the action are missing from the printed call as well as from the
    // view.
    std::optional<QString> backLabel;
    std::optional<QString> backAction;
    bool showsBackControl = false;
    VornSplitPaneArm arm = VornSplitPaneArm::flowing;
    // Stands for a wired onBack. Without it a mounted pill is drawn disabled, whatever the action
    // says.
    bool pressableBack = false;
    // When false, the view gets two empty planes and the printed call ends in {} instead of naming
    // splitPanePlanes.
    bool hasPlanes = true;
};

// Prints the ratio in each case and the other arguments just where they differ from the defaults,
// so the default sample gives the shortest call. A new field in SplitSample needs a line here as
// well as in splitPropsOf, or the printed call stops matching the view.
QString splitPaneCode(const SplitSample& sample)
{
    QList<CodeArgument> arguments{{QStringLiteral("ratio"), codeString(sample.ratio)}};
    if (sample.backLabel) arguments << CodeArgument{QStringLiteral("backLabel"), codeString(*sample.backLabel)};
    if (sample.backAction) arguments << CodeArgument{QStringLiteral("backAction"), codeString(*sample.backAction)};
    if (sample.showsBackControl) arguments << CodeArgument{QStringLiteral("showsBackControl"), codeFlag(true)};
    if (sample.arm == VornSplitPaneArm::filling)
        arguments << CodeArgument{QStringLiteral("arm"), codeCase(QStringLiteral("VornSplitPaneArm"), QStringLiteral("filling"))};
    if (sample.pressableBack) arguments << CodeArgument{QStringLiteral("onBack"), QStringLiteral("HostCallback<>([] {})")};
    const QString planes = sample.hasPlanes ? codeMember(QStringLiteral("splitPanePlanes")) : QStringLiteral("{}");
    // The planes are the constructor's second argument, outside the props. chopped(1) takes off
    // the closing bracket of the finished call so that the planes can follow, and the bracket is
    // then put back. The ratio is always present, so the added comma has something before it.
    return codeCall(QStringLiteral("VornSplitPane"), arguments).chopped(1) + QStringLiteral(", ") + planes + u')';
}

VornSplitPane::Props splitPropsOf(const SplitSample& sample)
{
    // Filled by position, so the order must follow the fields of VornSplitPane::Props; the two
    // empty values are rightHeader and onBack.
    VornSplitPane::Props props{sample.ratio, sample.backLabel, sample.backAction, sample.showsBackControl, sample.arm, {}, {}};
    // A callback that does nothing still counts as set, which is what makes the pill enabled. Each
    // call creates a new one, so two props made from the same pressable sample do not compare
    // equal.
    if (sample.pressableBack) props.onBack = HostCallback<>([] {});
    return props;
}

VornBlockViewBuilder splitPaneView(const SplitSample& sample)
{
    // The sample is captured by value because the builder is kept in static lists long after the
    // caller's sample is gone. Each run makes a new view with its own planes.
    return [sample](QWidget* parent) -> QWidget* {
        auto* view = new VornSplitPane(splitPropsOf(sample), sample.hasPlanes ? splitPanePlanes() : VornSplitPlanes{});
        return splitPaneFramed(view, parent);
    };
}

// Resolves the style from the same inputs VornSplitPane::style uses, so the listed values describe
// the view beside them. The planes are built here for their counts alone: 2 on the left and 1 + 2
// + 1 = 4 on the right, or 0 and 0 without planes.
VornBlockState splitPaneState(QString name, const SplitSample& sample)
{
    const VornSplitPlanes planes = sample.hasPlanes ? splitPanePlanes() : VornSplitPlanes{};
    const VornSplitPaneStyle style =
        VornSplitPaneStyle::resolve(sample.ratio, sample.backLabel, sample.backAction, sample.showsBackControl, sample.arm,
                                    static_cast<int>(planes.left.size()), static_cast<int>(planes.right.count()));
    return {std::move(name), splitPaneStateValues(style), splitPaneView(sample)};
}

// Glyph and title are captured by value, as the row is not made until a column asks for it. The
// empty action gives the row something to call without any effect.
VornOverlayChild splitRow(QString id, QString glyph, QString title)
{
    return {std::move(id),
            [glyph, title](QWidget* parent) -> QWidget* {
                return new VornRow({.leading = VornRowLeading::glyph(glyph), .title = title, .action = [] {}}, parent);
            },
            {}};
}

// Uses a callout as a chat message, with the kind telling the two speakers apart. The nullopt in
// the middle leaves out the optional part before the text.
VornOverlayChild splitMessage(QString id, VornCalloutStyle::Kind kind, QString text)
{
    return {std::move(id),
            [kind, text](QWidget* parent) -> QWidget* { return new VornCallout({kind, std::nullopt, text}, parent); }, {}};
}

// Shared by the first roster row and the thread's divider, so the selected chat and its heading
// show the same words.
const QString splitFirstPerson = QStringLiteral("Maya Lindqvist");

} // namespace

// Examples, states and the knob view all go through this frame, so they share one height. The
// filling arm has no height of its own to show, since its planes scroll inside whatever they are
// given.
QWidget* splitPaneFramed(QWidget* view, QWidget* parent) { return framedAtTop(view, splitPaneExampleHeight, parent); }

std::vector<VornOverlayChild> splitPaneRoster()
{
    return {splitRow(QStringLiteral("maya"), QStringLiteral("messages"), splitFirstPerson),
            splitRow(QStringLiteral("jonas"), QStringLiteral("messages"), QStringLiteral("Jonas Berg"))};
}

// One divider as head, two messages as transcript and one row as footer, so the filling arm has
// something in each region and the flowing arm draws the four in this order.
VornSplitRightPlane splitPaneThread()
{
    VornOverlayChild head{QStringLiteral("head"),
                          [](QWidget* parent) -> QWidget* { return new VornDivider({splitFirstPerson}, parent); }, {}};
    // Three braced lists pick the three-part constructor. A single flat list would count as
    // transcript altogether and leave the head and footer empty.
    return {{std::move(head)},
            {splitMessage(QStringLiteral("them"), VornCalloutStyle::Kind::note, QStringLiteral("Are we still on for Thursday?")),
             splitMessage(QStringLiteral("me"), VornCalloutStyle::Kind::tip, QStringLiteral("We are — I'll send the doc tonight."))},
            {splitRow(QStringLiteral("composer"), QStringLiteral("send"), QStringLiteral("Message…"))}};
}

VornSplitPlanes splitPanePlanes() { return {splitPaneRoster(), splitPaneThread()}; }

// Serves both as the choices of the ratio knob and as the list splitPaneKnobProps checks against.
// The three cover the canonical rail, another pixel count (320) and a ratio with no pixel count,
// which falls back to 280.
const QStringList& splitPaneRatios()
{
    static const QStringList ratios{splitCanonicalRatio, QStringLiteral("320:2fr"), QStringLiteral("1fr:2fr")};
    return ratios;
}

const QList<VornBlockExample>& splitPaneExamples()
{
    // Makes the printed code and the view from one sample, so an example cannot show one thing and
    // print another.
    const auto example = [](QString title, const SplitSample& sample) -> VornBlockExample {
        return {std::move(title), splitPaneExampleWidth, splitPaneCode(sample), splitPaneView(sample)};
    };
    // The pill example stays in the flowing arm because VornSplitPane mounts no pill when filling.
    static const QList<VornBlockExample> examples{
        example(QStringLiteral("ratio=\"280:1fr\" — the canonical rail"), {}),
        example(QStringLiteral("A flex-only ratio falls back to the canonical 280"), {.ratio = QStringLiteral("1fr:2fr")}),
        example(QStringLiteral("≤767 pt — the back pill leads the thread"),
                {.backLabel = splitBackLabel, .backAction = splitBackAction, .showsBackControl = true, .pressableBack = true}),
        example(QStringLiteral("The filling arm — two independent scroll containers (the desktop shell)"),
                {.arm = VornSplitPaneArm::filling}),
    };
    return examples;
}

// Lists the resolved style, not the raw inputs, so fallbacks show up here: a 1fr:2fr ratio reports
// the rail that is really drawn. The label row shows a dash unless the style says a back control
// was authored.
QList<VornBlockState::Value> splitPaneStateValues(const VornSplitPaneStyle& style)
{
    return {{QStringLiteral("railWidth"), numberWord(style.railWidth)},
            {QStringLiteral("usesAuthoredRail"), flagWord(style.usesAuthoredRail)},
            {QStringLiteral("arm"), VornSplitPaneArms::word(style.arm)},
            {QStringLiteral("authorsBackControl"), flagWord(style.authorsBackControl)},
            {QStringLiteral("showsBackControl"), flagWord(style.showsBackControl)},
            {QStringLiteral("backLabel"), style.authorsBackControl ? style.backLabel : QStringLiteral("—")},
            {QStringLiteral("back-action"), style.backActionRow},
            {QStringLiteral("isBackActionRoute"), flagWord(style.isBackActionRoute)},
            {QStringLiteral("left · right"), QString::number(style.leftCount) + QStringLiteral(" · ") + QString::number(style.rightCount)}};
}

const QList<VornBlockState>& splitPaneStates()
{
    // Two states give a back pair but differ in showsBackControl, which separates what was
    // authored from what is drawn. The closeConversation state mounts a pill without onBack, so it
    // appears disabled. The first state and the one with no back pair share the default sample, so
    // a changed default moves both.
    static const QList<VornBlockState> states{
        splitPaneState(QStringLiteral("the authored 280 rail"), {}),
        splitPaneState(QStringLiteral("a flex-only ratio — the canonical rail"), {.ratio = QStringLiteral("1fr:2fr")}),
        splitPaneState(QStringLiteral("the parser's default ratio (\"50:50\") reads as a 50 pt rail"), {.ratio = QStringLiteral("50:50")}),
        splitPaneState(QStringLiteral("the back pair, drawn at a narrow width"),
                       {.backLabel = splitBackLabel, .backAction = splitBackAction, .showsBackControl = true, .pressableBack = true}),
        splitPaneState(QStringLiteral("the back pair, suppressed above 767 pt (every desktop window)"),
                       {.backLabel = splitBackLabel, .backAction = splitBackAction}),
        splitPaneState(QStringLiteral("an action with no label — the pill says Back"),
                       {.backAction = QStringLiteral("closeConversation"), .showsBackControl = true}),
        splitPaneState(QStringLiteral("no back pair"), {}),
        splitPaneState(QStringLiteral("the filling arm (the desktop shell)"), {.arm = VornSplitPaneArm::filling}),
        splitPaneState(QStringLiteral("two empty planes — what an empty body keeps"), {.hasPlanes = false}),
    };
    return states;
}

// Written by hand, so it has to be kept in step with VornSplitPane::Props. The rows follow the
// order of its fields and end with the planes, which are a separate constructor argument. The
// provenance tells where a value comes from: an attribute in the markup, the host's wiring or the
// block's body.
const QList<VornBlockProp>& splitPaneProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("ratio"), QStringLiteral("QString"), P::attribute(QStringLiteral("ratio")),
         QStringLiteral("the divider's number: the LEADING term of `\"<px>:<flex>\"` where it is a plain pixel count "
                        "(`ratio=\"280:1fr\"` → a 280 rail), and the canonical 280 for every other shape — flex-only, garbage, "
                        "empty, zero, negative, `28px`. Drift worth knowing: the parser's own default when no ratio is "
                        "authored is `50:50`, whose leading term IS a pixel count, so an unauthored pane draws a 50 pt rail")},
        {QStringLiteral("backLabel"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("back-label")),
         QStringLiteral("the words on the back pill; an action written without a label reads \"Back\"")},
        {QStringLiteral("backAction"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("back-action")),
         QStringLiteral("what the pill does, carried as a DESCRIPTOR: a state row, never a link (rule 9 of the standard). The "
                        "raw string never reaches the link service — only a `/route` is wired, and that wiring is `onBack`")},
        {QStringLiteral("showsBackControl"), QStringLiteral("bool"), P::wiring(),
         QStringLiteral("whether THIS host's right plane can reach the canonical ≤767 pt thread-open state. The adapter answers "
                        "it from the platform: a desktop window never narrows below the rail (the 720 pt floor), so the pill "
                        "never mounts there — deliberately, not as a gap")},
        {QStringLiteral("arm"), QStringLiteral("VornSplitPaneArm"), P::wiring(),
         QStringLiteral("`flowing` (every host: the two planes ride the page's one scroll) or `filling` (the desktop spec shell, "
                        "`vornDocSplitPaneFills`: the pane fills the window, each plane is its own scroll container, the "
                        "transcript is bottom-anchored and the composer is pinned outside it)")},
        {QStringLiteral("rightHeader"), QStringLiteral("HostViewFactory"), P::wiring(),
         QStringLiteral("a host-supplied NATIVE header above the right plane's children (the compose To: line, wave 4b W4b-5). "
                        "It draws over its later siblings while its results dropdown is open, hence the raised z-order")},
        {QStringLiteral("onBack"), QStringLiteral("HostCallback<>"), P::wiring(),
         QStringLiteral("what the pill actually does. None leaves it inert — a label, not a button, which is what an action the "
                        "host did not wire draws")},
        {QStringLiteral("planes"), QStringLiteral("VornSplitPlanes"), P::body(QStringLiteral("the `::pane[side=left|right]` children")),
         QStringLiteral("already drawn AND content-keyed (block hash + duplicate ordinal). The right plane arrives in THREE "
                        "regions — head, transcript, footer — because which child is the thread header and which is the "
                        "composer run is a question about block kinds, so `SplitPaneBlockView::rightPaneParts` answers it in the "
                        "adapter. `head + transcript + footer` is the author's order, which is what the flowing arm draws")},
    };
    return props;
}

const QList<VornBlockMetric>& splitPaneMetrics()
{
    namespace M = VornSplitPaneMetrics;
    const QString pt = QStringLiteral("pt");
    // The values are read from VornSplitPaneMetrics and not retyped, so a changed constant shows
    // here by itself. The z-index is the one row that is not a length, hence no pt.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("railWidth"), M::railWidth, pt},
        {QStringLiteral("paneGutter"), M::paneGutter, pt},
        {QStringLiteral("backControlMaxWidth"), M::backControlMaxWidth, pt},
        {QStringLiteral("paneRowSpacing"), M::paneRowSpacing, pt},
        {QStringLiteral("backChevronSize"), M::backChevronSize, pt},
        {QStringLiteral("backSpacing"), M::backSpacing, pt},
        {QStringLiteral("backPaddingVertical"), M::backPaddingVertical, pt},
        {QStringLiteral("headerZIndex"), M::headerZIndex, QString()},
    };
    return metrics;
}

// The names looked up here must match those given in splitPaneKnobs letter for letter.
SplitPaneKnobProps splitPaneKnobProps(const VornBlockKnobValues& values)
{
    SplitPaneKnobProps props;
    const QString ratio = values.pick(QStringLiteral("ratio"));
    // A ratio outside the offered list is ignored and the default of SplitPaneKnobProps stays.
    if (splitPaneRatios().contains(ratio)) props.ratio = ratio;
    props.showsBackControl = values.isOn(QStringLiteral("back control"));
    props.arm = VornSplitPaneArms::from(values.isOn(QStringLiteral("filling arm")));
    return props;
}

namespace {

// Switching the back control on brings the label and action with it, so the pill has words to
// show. pressableBack stays false, so the pill is inert and the printed call has no onBack. With
// the filling arm on as well, no pill is drawn though the call still carries the back arguments.
SplitSample splitKnobSample(const SplitPaneKnobProps& props)
{
    SplitSample sample{.ratio = props.ratio, .showsBackControl = props.showsBackControl, .arm = props.arm};
    if (props.showsBackControl) {
        sample.backLabel = splitBackLabel;
        sample.backAction = splitBackAction;
    }
    return sample;
}

} // namespace

// Takes the same steps from knob values to sample as the view builder in splitPaneKnobs, so the
// code shown follows the toggles just as the view does.
QString splitPaneKnobCode(const VornBlockKnobValues& values) { return splitPaneCode(splitKnobSample(splitPaneKnobProps(values))); }

const VornBlockKnobs& splitPaneKnobs()
{
    // The starting values, canonical ratio and both toggles off, lead to the same sample as a
    // default SplitSample.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("ratio"), splitPaneRatios(), splitCanonicalRatio),
         VornBlockKnob::toggle(QStringLiteral("back control"), false), VornBlockKnob::toggle(QStringLiteral("filling arm"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // The first call only returns a builder; the second runs it with the parent and gives
            // the framed widget.
            return splitPaneView(splitKnobSample(splitPaneKnobProps(values)))(parent);
        },
        splitPaneKnobCode,
    };
    return knobs;
}

const VornBlockEntry& splitPane()
{
    // The first call builds the examples, states, props, metrics and knobs in turn, as each is a
    // static in its own function. Fields are filled by position, so the order must follow
    // VornBlockEntry. The short call is printed from the default sample, while the markup below it
    // also shows a back pair and both panes.
    static const VornBlockEntry entry{
        QStringLiteral("split-pane"),
        QStringLiteral("VornSplitPane"),
        QStringLiteral("SplitPaneBlockView"),
        QStringLiteral("VornSplitPaneStyle"),
        QStringLiteral("Blocks/SplitPane"),
        VornBlockTier::content,
        QStringLiteral("The split pane — a fixed-width rail beside a flexible plane, the ratio's leading term as the divider's "
                       "number, with the ≤767 pt back pill and the filling arm's two independent scroll containers."),
        QStringLiteral("proportions"),
        splitPaneExamples(),
        splitPaneStates(),
        splitPaneProps(),
        splitPaneMetrics(),
        splitPaneCode({}),
        QStringLiteral("::split-pane[ratio=\"280:1fr\" back-label=Chats back-action=\"/messages\"]\n::pane[side=left]\nThe roster.\n::\n"
                       "::pane[side=right]\nThe thread.\n::\n::"),
        splitPaneKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
