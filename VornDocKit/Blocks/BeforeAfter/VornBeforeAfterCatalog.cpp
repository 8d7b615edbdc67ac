/*
 * Builds the gallery page by pairing live views of the pair with the call text printed for them.
 * The sample lists feed both halves: beforeAfterCode prints a list by its name while
 * beforeAfterView captures its contents for a widget made later. States add the values
 * VornBeforeAfterStyle::resolve gives for the same props, and the knobs turn toggle values into
 * props that both the view and the printed call are made from. beforeAfter() gathers it all into
 * one entry. The lists are function-local statics, built at the first call and handed out by
 * reference from then on.
 */
#include "VornDocKit/Blocks/BeforeAfter/VornBeforeAfterCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/VornDocEnvironment.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace BeforeAfterM = VornBeforeAfterMetrics;

const QString afterRewrite = QStringLiteral("after rewrite");

// The two sides arrive as finished code and go in unchanged, while the transition is raw text and
// is turned into a literal here. Without a transition the argument is left out altogether; a blank
// one is still printed.
QString beforeAfterCode(const QString& before, const QString& after, const std::optional<QString>& transition)
{
    QList<CodeArgument> arguments{{QStringLiteral("before"), before}, {QStringLiteral("after"), after}};
    if (transition) arguments << CodeArgument{QStringLiteral("transition"), codeString(*transition)};
    return codeCall(QStringLiteral("VornBeforeAfter"), arguments);
}

// The builder owns its props and copies them into the view at each call, so one builder can make
// several independent widgets.
VornBlockViewBuilder beforeAfterView(VornBeforeAfter::Props props, std::optional<VornDocSizeClass> sizeClass = std::nullopt)
{
    return [props = std::move(props), sizeClass](QWidget* parent) -> QWidget* {
        auto* view = new VornBeforeAfter(props, parent);
        if (sizeClass) {
            // The environment is read, changed in one field and set back whole, so its other
            // values survive. Without a size class the view keeps the one already in force around
            // it.
            VornDocEnvironment environment = VornDocEnvironment::of(view);
            environment.sizeClass = *sizeClass;
            VornDocEnvironment::set(view, environment);
        }
        return view;
    };
}

// regularWidth decides only the listed values and sizeClass only the drawn view, so a caller has
// to pass two that agree: false goes with mobile.
VornBlockState beforeAfterState(QString name, VornBeforeAfter::Props props, bool regularWidth, std::optional<VornDocSizeClass> sizeClass = std::nullopt)
{
    // Resolved before the return, because props is moved into the view builder there.
    const VornBeforeAfterStyle style = VornBeforeAfterStyle::resolve(props.before, props.after, props.transition, regularWidth);
    return {std::move(name), beforeAfterStateValues(style), beforeAfterView(std::move(props), sizeClass)};
}

} // namespace

const QList<VornBeforeAfterItem>& corpusBeforeItems()
{
    // An empty detail means the item has none, so this pair shows labels alone.
    static const QList<VornBeforeAfterItem> items{{QStringLiteral("Hand-synced enums"), QString()}};
    return items;
}

const QList<VornBeforeAfterItem>& corpusAfterItems()
{
    static const QList<VornBeforeAfterItem> items{{QStringLiteral("One enum, compiler-enforced"), QString()}};
    return items;
}

const QList<VornBeforeAfterItem>& detailedBeforeItems()
{
    static const QList<VornBeforeAfterItem> items{{QStringLiteral("WebView"), QStringLiteral("JS **round-trip** per block.")},
                                                  {QStringLiteral("Slow boot"), QStringLiteral("~600 ms cold.")}};
    return items;
}

const QList<VornBeforeAfterItem>& detailedAfterItems()
{
    static const QList<VornBeforeAfterItem> items{{QStringLiteral("Native"), QStringLiteral("The platform's own view framework draws the content directly.")},
                                                  {QStringLiteral("Snappy"), QStringLiteral("~40 ms cold.")}};
    return items;
}

// These names are spelled by hand, so renaming a list function means changing its string here too.
QString corpusBeforeItemsCode() { return codeMember(QStringLiteral("corpusBeforeItems")); }
QString corpusAfterItemsCode() { return codeMember(QStringLiteral("corpusAfterItems")); }
QString detailedBeforeItemsCode() { return codeMember(QStringLiteral("detailedBeforeItems")); }
QString detailedAfterItemsCode() { return codeMember(QStringLiteral("detailedAfterItems")); }

const QList<VornBlockExample>& beforeAfterExamples()
{
    const double width = beforeAfterExampleWidth;
    // In each example the printed call and the view are written out separately and must be given
    // the same lists and transition. The last one passes a transition although its before side is
    // empty: the call prints it, but the style shows no caption for a lone side.
    static const QList<VornBlockExample> examples{
        {QStringLiteral("The corpus's pair"), width, beforeAfterCode(corpusBeforeItemsCode(), corpusAfterItemsCode(), afterRewrite),
         beforeAfterView({corpusBeforeItems(), corpusAfterItems(), afterRewrite})},
        {QStringLiteral("Two bullets a side, with details"), width, beforeAfterCode(detailedBeforeItemsCode(), detailedAfterItemsCode(), afterRewrite),
         beforeAfterView({detailedBeforeItems(), detailedAfterItems(), afterRewrite})},
        {QStringLiteral("No transition word"), width, beforeAfterCode(detailedBeforeItemsCode(), detailedAfterItemsCode(), std::nullopt),
         beforeAfterView({detailedBeforeItems(), detailedAfterItems(), std::nullopt})},
        {QStringLiteral("Only an after side"), width, beforeAfterCode(codeList({}), detailedAfterItemsCode(), afterRewrite),
         beforeAfterView({{}, detailedAfterItems(), afterRewrite})},
    };
    return examples;
}

// Turns a resolved style into the words listed beside a state. For an empty before side, two after
// items and a regular width, showsBefore and showsTransition are off, showsAfter is on and axis
// reads sideBySide.
QList<VornBlockState::Value> beforeAfterStateValues(const VornBeforeAfterStyle& style)
{
    return {{QStringLiteral("showsBefore"), flagWord(style.showsBefore)},
            {QStringLiteral("showsAfter"), flagWord(style.showsAfter)},
            {QStringLiteral("showsTransition"), flagWord(style.showsTransition)},
            {QStringLiteral("axis"), rawValue(style.axis)}};
}

const QList<VornBlockState>& beforeAfterStates()
{
    // Only the stacked state forces a size class, to match its false for regular width. The last
    // state has items on both sides, but its three spaces trim to nothing, so showsTransition
    // comes out off.
    static const QList<VornBlockState> states{
        beforeAfterState(QStringLiteral("both sides, side by side"), {detailedBeforeItems(), detailedAfterItems(), afterRewrite}, true),
        beforeAfterState(QStringLiteral("stacked (a compact width)"), {detailedBeforeItems(), detailedAfterItems(), afterRewrite}, false,
                         VornDocSizeClass::mobile),
        beforeAfterState(QStringLiteral("one side, so no caption"), {{}, detailedAfterItems(), afterRewrite}, true),
        beforeAfterState(QStringLiteral("a blank transition"), {corpusBeforeItems(), corpusAfterItems(), QStringLiteral("   ")}, true),
    };
    return states;
}

const QList<VornBlockProp>& beforeAfterProps()
{
    using P = VornBlockProp::Provenance;
    // The provenance follows the block's source form: both lists are read from the body under
    // their headings, the transition from an attribute on the opening line. The sample source in
    // beforeAfter() has the same shape.
    static const QList<VornBlockProp> props{
        {QStringLiteral("before"), QStringLiteral("[VornBeforeAfterItem]"), P::body(QStringLiteral("the lines under `### Before`")),
         QStringLiteral("each `- Label` line a bullet; text after ` | ` is the detail, inline markdown")},
        {QStringLiteral("after"), QStringLiteral("[VornBeforeAfterItem]"), P::body(QStringLiteral("the lines under `### After`")), QString()},
        {QStringLiteral("transition"), QStringLiteral("String?"), P::attribute(QStringLiteral("transition")),
         QStringLiteral("the italic caption between the cards; it draws only where BOTH sides have items, so a lone column never carries a "
                        "caption about nothing")},
    };
    return props;
}

const QList<VornBlockMetric>& beforeAfterMetrics()
{
    const QString pt = QStringLiteral("pt");
    const QString alpha = QStringLiteral("alpha");
    // The numbers come straight from the style's constants, so a changed value shows up here by
    // itself; a new constant needs its own row.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("columnSpacing"), BeforeAfterM::columnSpacing, pt},
        {QStringLiteral("stackSpacing"), BeforeAfterM::stackSpacing, pt},
        {QStringLiteral("cardPadding"), BeforeAfterM::cardPadding, pt},
        {QStringLiteral("cardCornerRadius"), BeforeAfterM::cardCornerRadius, pt},
        {QStringLiteral("cardSpacing"), BeforeAfterM::cardSpacing, pt},
        {QStringLiteral("itemSpacing"), BeforeAfterM::itemSpacing, pt},
        {QStringLiteral("bulletSize"), BeforeAfterM::bulletSize, pt},
        {QStringLiteral("bulletTopPadding"), BeforeAfterM::bulletTopPadding, pt},
        {QStringLiteral("labelDetailSpacing"), BeforeAfterM::labelDetailSpacing, pt},
        {QStringLiteral("transitionMaxWidth"), BeforeAfterM::transitionMaxWidth, pt},
        {QStringLiteral("transitionTopPadding"), BeforeAfterM::transitionTopPadding, pt},
        {QStringLiteral("fillAlpha"), BeforeAfterM::fillAlpha, alpha},
        {QStringLiteral("strokeAlpha"), BeforeAfterM::strokeAlpha, alpha},
        {QStringLiteral("strokeWidth"), BeforeAfterM::strokeWidth, pt},
    };
    return metrics;
}

// The knob names must match the toggles declared in beforeAfterKnobs() letter for letter. A toggle
// that is off leaves its list empty or its transition unset.
BeforeAfterKnobProps beforeAfterKnobProps(const VornBlockKnobValues& values)
{
    BeforeAfterKnobProps props;
    if (values.isOn(QStringLiteral("before side"))) props.before = detailedBeforeItems();
    if (values.isOn(QStringLiteral("after side"))) props.after = detailedAfterItems();
    if (values.isOn(QStringLiteral("transition"))) props.transition = afterRewrite;
    return props;
}

// Goes through the same props as the knob view, so the two cannot disagree about which sides are
// on. With only the after side switched off, the call prints the before list's name, an empty list
// and the transition, though the view then draws no caption.
QString beforeAfterKnobCode(const VornBlockKnobValues& values)
{
    const BeforeAfterKnobProps props = beforeAfterKnobProps(values);
    return beforeAfterCode(props.before.isEmpty() ? codeList({}) : detailedBeforeItemsCode(), props.after.isEmpty() ? codeList({}) : detailedAfterItemsCode(),
                           props.transition);
}

const VornBlockKnobs& beforeAfterKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("before side"), true), VornBlockKnob::toggle(QStringLiteral("after side"), true),
         VornBlockKnob::toggle(QStringLiteral("transition"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // The props are worked out afresh from the values at each call, then passed on field
            // by field because the view takes its own Props type.
            const BeforeAfterKnobProps props = beforeAfterKnobProps(values);
            return new VornBeforeAfter({props.before, props.after, props.transition}, parent);
        },
        beforeAfterKnobCode,
    };
    return knobs;
}

// The entry's sample call is the first example's code, so that list must not be empty and its
// order matters. The block source after it writes out the same corpus pair by hand and has to be
// changed along with corpusBeforeItems() and corpusAfterItems().
const VornBlockEntry& beforeAfter()
{
    static const VornBlockEntry entry{
        QStringLiteral("before-after"),
        QStringLiteral("VornBeforeAfter"),
        QStringLiteral("BeforeAfterBlockView"),
        QStringLiteral("VornBeforeAfterStyle"),
        QStringLiteral("Blocks/BeforeAfter"),
        VornBlockTier::site,
        QStringLiteral("The before/after pair — a red card of what was, a green card of what is, and the author's transition word between them."),
        QStringLiteral("repeat"),
        beforeAfterExamples(),
        beforeAfterStates(),
        beforeAfterProps(),
        beforeAfterMetrics(),
        beforeAfterExamples().first().code,
        QStringLiteral("::before-after[transition=\"after rewrite\"]\n### Before\n- Hand-synced enums\n### After\n- One enum, compiler-enforced\n::"),
        beforeAfterKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
