/*
 * Builds the gallery entry for the pipeline from lists of sample steps. Examples and states take
 * their views and their printed code or values from those lists, and the metrics come from the
 * constants the row lays out with. Knob values run through pipelineKnobProps(), which feeds both
 * the live view and the printed call, so the two show the same steps. The lists and the entry are
 * function-local statics: they are made on the first call, and pipeline() pulls in the others as
 * it is built.
 */
#include "VornDocKit/Blocks/Pipeline/VornPipelineCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"

#include <algorithm>

namespace VornDocKit::VornBlockCatalog {

namespace {

using PipelineViewProps = VornPipeline::Props;

// Writes the steps out as a nested constructor call, one VornPipelineStep per step in list order.
// An absent or empty description leaves its argument out, so a bare step prints with its label
// alone.
QString pipelineStepsCode(const QList<VornPipelineStep>& steps)
{
    QStringList items;
    for (const VornPipelineStep& step : steps) {
        QList<CodeArgument> arguments{{QStringLiteral("label"), codeString(step.label)}};
        if (step.description && !step.description->isEmpty())
            arguments << CodeArgument{QStringLiteral("description"), codeString(*step.description)};
        items << codeCall(QStringLiteral("VornPipelineStep"), arguments);
    }
    return codeCall(QStringLiteral("VornPipeline"), {{QStringLiteral("steps"), codeList(items)}});
}

// Prints a reference to a named sample list instead of spelling out its steps. The member is plain
// text here, so renaming one of the sample functions means changing the string passed in as well.
QString pipelineSampleCode(const char* member)
{
    return codeCall(QStringLiteral("VornPipeline"), {{QStringLiteral("steps"), codeMember(QString::fromLatin1(member))}});
}

// Pairs a named view with a function that reads its values. That function resolves the style from
// the props it is given, so the listed values follow the same rules as the drawn row.
VornBlockState pipelineState(QString name, QList<VornPipelineStep> steps)
{
    return cardState<VornPipeline>(
        std::move(name), [](const PipelineViewProps& p) { return pipelineStateValues(VornPipelineStyle::resolve(p.steps)); },
        PipelineViewProps{std::move(steps)});
}

// The returned reference points to a static list and stays valid after the call.
const QList<VornPipelineStep>& shipOnly()
{
    static const QList<VornPipelineStep> steps{{QStringLiteral("Ship"), std::nullopt}};
    return steps;
}

// An optional sign, then decimal digits; anything else is no number.
std::optional<int> decimal(const QString& text)
{
    // Strips at most one sign before the digits are checked. A lone "+" leaves nothing and is
    // refused below, and "--3" fails on its second sign.
    const QStringView digits = text.startsWith(u'+') || text.startsWith(u'-') ? QStringView(text).mid(1) : QStringView(text);
    // Checked by hand because toInt() also accepts blanks around the number: " 3 " is refused
    // here. Just the ASCII digits pass, not those of other scripts.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    // The text is known to be a sign and digits by now, so a failed conversion can only mean
    // overflow: "99999999999" gives the largest int and "-99999999999" the smallest.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok) return value;
    // Past the range of an int: its sign says which end.
    return text.startsWith(u'-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

} // namespace

const QList<VornPipelineStep>& corpusPipelineSteps()
{
    static const QList<VornPipelineStep> steps{
        {QStringLiteral("Parse"), std::nullopt}, {QStringLiteral("Resolve"), std::nullopt}, {QStringLiteral("Render"), std::nullopt}};
    return steps;
}

const QList<VornPipelineStep>& describedPipelineSteps()
{
    static const QList<VornPipelineStep> steps{{QStringLiteral("Ingest"), QStringLiteral("Parse markdown")},
                                               {QStringLiteral("Normalize"), QStringLiteral("Typed blocks")},
                                               {QStringLiteral("Render"), std::nullopt},
                                               {QStringLiteral("Ship"), QStringLiteral("TestFlight")}};
    return steps;
}

// An example's printed code and its view are made from the same list. The first two name that list
// in the code; the single step is spelled out in full.
const QList<VornBlockExample>& pipelineExamples()
{
    static const QList<VornBlockExample> examples{
        {QStringLiteral("Three steps (the corpus)"), pipelineExampleWidth, pipelineSampleCode("corpusPipelineSteps"),
         cardView<VornPipeline>({corpusPipelineSteps()})},
        {QStringLiteral("With captions, one of them missing"), pipelineExampleWidth, pipelineSampleCode("describedPipelineSteps"),
         cardView<VornPipeline>({describedPipelineSteps()})},
        {QString::fromUtf8("One step — no arrow at all"), pipelineExampleWidth, pipelineStepsCode(shipOnly()),
         cardView<VornPipeline>({shipOnly()})},
    };
    return examples;
}

// Turns a resolved style into the name and value pairs shown beside a state. The arrow count stops
// at zero, so an empty flow reads 0 and not -1; four steps read 3. An empty sentence prints as a
// dash, so the value is never blank.
QList<VornBlockState::Value> pipelineStateValues(const VornPipelineStyle& style)
{
    return {{QStringLiteral("count"), QString::number(style.count)},
            {QStringLiteral("arrows"), QString::number(std::max<qsizetype>(0, style.count - 1))},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("spoken"), style.accessibilityLabel.isEmpty() ? QString::fromUtf8("—") : style.accessibilityLabel}};
}

const QList<VornBlockState>& pipelineStates()
{
    static const QList<VornBlockState> states{
        pipelineState(QStringLiteral("three steps"), corpusPipelineSteps()),
        pipelineState(QStringLiteral("four, with captions"), describedPipelineSteps()),
        pipelineState(QStringLiteral("one step"), shipOnly()),
    };
    return states;
}

const QList<VornBlockProp>& pipelineProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("steps"), QStringLiteral("QList<VornPipelineStep>"), VornBlockProp::Provenance::body(QStringLiteral("one `- Label` line a step")),
         QStringLiteral("text after the label is the chip's caption. `[blocks.pipeline]` has no attributes at all, so this is the whole block")},
    };
    return props;
}

// Reads the constants the row itself measures and paints with, so a changed metric shows up here
// without an edit. A new constant does need its own line.
const QList<VornBlockMetric>& pipelineMetrics()
{
    namespace M = VornPipelineMetrics;
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("chipPadding"), M::chipPadding, pt},
        {QStringLiteral("chipCornerRadius"), M::chipCornerRadius, pt},
        {QStringLiteral("chipSpacing"), M::chipSpacing, pt},
        {QStringLiteral("arrowPaddingHorizontal"), M::arrowPaddingHorizontal, pt},
        {QStringLiteral("rowPaddingVertical"), M::rowPaddingVertical, pt},
        {QStringLiteral("fillAlpha"), M::fillAlpha, QStringLiteral("alpha")},
        {QStringLiteral("strokeWidth"), M::strokeWidth, pt},
    };
    return metrics;
}

PipelineKnobProps pipelineKnobProps(const VornBlockKnobValues& values)
{
    // Text that is no number counts as 3, the knob's starting value. Numbers out of range are kept
    // for now and pulled in by the clamp below.
    const qsizetype wanted = decimal(values.pick(QStringLiteral("steps"))).value_or(3);
    // A copy, since the loop below clears captions and the shared sample list must keep them.
    QList<VornPipelineStep> source = describedPipelineSteps();
    if (!values.isOn(QStringLiteral("captions")))
        for (VornPipelineStep& step : source) step.description.reset();
    // Holds the count between 1 and the four sample steps: "0" gives one step, "9" gives four, and
    // 3 gives Ingest, Normalize and Render. The empty flow therefore can't be reached from the
    // knobs.
    return {source.first(std::clamp<qsizetype>(wanted, 1, source.size()))};
}

QString pipelineKnobCode(const VornBlockKnobValues& values) { return pipelineStepsCode(pipelineKnobProps(values).steps); }

// Starts at three steps without captions. The view maker and the code printer both get the raw
// knob values and both go through pipelineKnobProps(), so limits and defaults belong there and not
// in either of them.
const VornBlockKnobs& pipelineKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("steps"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                             QStringLiteral("3")),
         VornBlockKnob::toggle(QStringLiteral("captions"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornPipeline({pipelineKnobProps(values).steps}, parent);
        },
        pipelineKnobCode,
    };
    return knobs;
}

// The static is filled by calling the functions above, which must not call back into pipeline():
// entering a static's initializer again while it runs is undefined.
const VornBlockEntry& pipeline()
{
    static const VornBlockEntry entry{
        QStringLiteral("pipeline"),
        QStringLiteral("VornPipeline"),
        QStringLiteral("PipelineBlockView"),
        QStringLiteral("VornPipelineStyle"),
        QStringLiteral("Blocks/Pipeline"),
        VornBlockTier::site,
        QString::fromUtf8("The pipeline — accent-tinted chips joined by arrows, scrolling sideways when the flow is longer than the "
                          "column, and read to VoiceOver as one ordered sentence."),
        QStringLiteral("arrow-right"),
        pipelineExamples(),
        pipelineStates(),
        pipelineProps(),
        pipelineMetrics(),
        // What the knobs print as they start, so the page's call and the usage line agree.
        pipelineKnobCode(VornBlockKnobValues::defaults(pipelineKnobs().knobs)),
        QStringLiteral("::pipeline\n- Parse\n- Resolve\n- Render\n::"),
        pipelineKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
