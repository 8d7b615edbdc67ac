/*
 * Describes the output card for the gallery, with VornOutput::Props as the value that the helpers
 * share. outputCode() prints a set of props as a call, and the state values come from resolving
 * the same fields the card resolves. Toggles become knob props and then view props in
 * outputKnobView(), which serves both the live view and its code. output() gathers the lists and
 * takes its printed call from the first example.
 */
#include "VornDocKit/Blocks/Output/VornOutputCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using OutputViewProps = VornOutput::Props;

QString outputCode(const OutputViewProps& props)
{
    // Arguments go in the order of the struct's fields. A fact is left out only when absent, so a
    // blank one would still be printed, and content only when it is the empty string.
    QList<CodeArgument> arguments;
    if (props.forId) arguments << CodeArgument{QStringLiteral("forId"), codeString(*props.forId)};
    if (props.timestamp) arguments << CodeArgument{QStringLiteral("timestamp"), codeString(*props.timestamp)};
    // The exit code is printed as a number, without quotes. A recorded 0 is printed too, since the
    // test is for presence and not for the value.
    if (props.exit) arguments << CodeArgument{QStringLiteral("exit"), QString::number(*props.exit)};
    if (props.format) arguments << CodeArgument{QStringLiteral("format"), codeString(*props.format)};
    if (!props.content.isEmpty()) {
        // The two sample texts are shown by name instead of as literals. The comparison is by
        // value, so an equal text from elsewhere is shown by name too.
        QString content = codeString(props.content);
        if (props.content == outputExampleContent()) content = codeMember(QStringLiteral("outputExampleContent"));
        else if (props.content == outputFailedContent()) content = codeMember(QStringLiteral("outputFailedContent"));
        arguments << CodeArgument{QStringLiteral("content"), content};
    }
    return codeCall(QStringLiteral("VornOutput"), arguments);
}

VornBlockExample outputExample(QString title, OutputViewProps props)
{
    return cardExample<VornOutput>(std::move(title), outputExampleWidth, outputCode, std::move(props));
}

VornBlockState outputState(QString name, OutputViewProps props)
{
    // The lambda passes the five fields to resolve() just as VornOutput::style() does, so a state
    // lists what the card itself would decide.
    return cardState<VornOutput>(
        std::move(name),
        [](const OutputViewProps& p) { return outputStateValues(VornOutputStyle::resolve(p.forId, p.timestamp, p.exit, p.format, p.content)); },
        std::move(props));
}

OutputViewProps everyOutputFact()
{
    // The 0 is a recorded exit code, distinct from std::nullopt, which would mean no exit at all.
    return {sampleText("analysis"), sampleText("2026-02-10T12:00:00Z"), 0, sampleText("text"), outputExampleContent()};
}

OutputViewProps outputKnobView(const OutputKnobProps& knobs)
{
    OutputViewProps props;
    // The facts come first because everyOutputFact() replaces the whole value, content included;
    // the content is set after it. Failed has no effect without facts: facts off, failed on and
    // content on give the text alone, with no exit. With facts on, failed picks exit 1 over 0.
    if (knobs.hasFacts) {
        props = everyOutputFact();
        props.exit = knobs.isFailed ? 1 : 0;
    }
    props.content = knobs.hasContent ? outputExampleContent() : QString();
    return props;
}

} // namespace

const QString& outputExampleContent()
{
    // A function-local static is built on first call, so the string is ready whenever a list asks
    // for it, and the returned reference stays valid.
    static const QString content = QStringLiteral("Mean: $12,000\nMedian: $9,400\nn = 1,204");
    return content;
}

const QString& outputFailedContent()
{
    static const QString content = QStringLiteral("error: file not found: data.csv");
    return content;
}

const QList<VornBlockExample>& outputExamples()
{
    // The run with the full facts must stay first, because output() takes its printed call from
    // there. Designated fields follow the struct's declaration order, as C++ requires, and those
    // left out are absent or empty.
    static const QList<VornBlockExample> examples{
        outputExample(QStringLiteral("A run with every fact"), everyOutputFact()),
        outputExample(QStringLiteral("A failed run — the exit chip mutes"),
                      {.forId = sampleText("load"), .exit = 1, .content = outputFailedContent()}),
        outputExample(QStringLiteral("No facts — the head is omitted"), {.content = outputExampleContent()}),
        outputExample(QStringLiteral("Nothing authored — the placard"), OutputViewProps{}),
    };
    return examples;
}

QList<VornBlockState::Value> outputStateValues(const VornOutputStyle& style)
{
    return {{QStringLiteral("for"), textWord(style.forLabel)},
            {QStringLiteral("exit"), textWord(style.exitLabel)},
            {QStringLiteral("tone"), style.exitTone ? VornOutputStyle::toneWord(*style.exitTone) : QStringLiteral("—")},
            {QStringLiteral("isOk"), flagWord(style.isOk)},
            {QStringLiteral("timestamp"), textWord(style.timestamp)},
            {QStringLiteral("format"), textWord(style.formatLabel)},
            {QStringLiteral("hasHead"), flagWord(style.hasHead)},
            {QStringLiteral("hasBody"), flagWord(style.hasBody)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& outputStates()
{
    // The blank samples are values that were given, unlike the missing ones of the last state, so
    // they show blank facts and a blank body being treated as absent.
    static const QList<VornBlockState> states{
        outputState(QStringLiteral("exit 0 — the chip is tinted"), everyOutputFact()),
        outputState(QStringLiteral("exit 1 — the chip is muted"), {.forId = sampleText("load"), .exit = 1, .content = outputFailedContent()}),
        outputState(QStringLiteral("no exit — no chip"),
                    {.forId = sampleText("analysis"), .format = sampleText("json"), .content = outputExampleContent()}),
        outputState(QStringLiteral("blank facts are absent — the head is omitted"),
                    {sampleText("  "), sampleText(" "), std::nullopt, sampleText(""), outputExampleContent()}),
        outputState(QStringLiteral("facts and a blank body — the head alone"),
                    {.forId = sampleText("analysis"), .exit = 0, .content = QStringLiteral("  \n")}),
        outputState(QStringLiteral("nothing authored — the placard arm"), OutputViewProps{}),
    };
    return states;
}

const QList<VornBlockProp>& outputProps()
{
    using P = VornBlockProp::Provenance;
    const QString text = QStringLiteral("std::optional<QString>");
    static const QList<VornBlockProp> props{
        {QStringLiteral("forId"), text, P::attribute(QStringLiteral("for")),
         QStringLiteral("the ::code block this is the output of, written `for=` in the source; `for` is a reserved word of the "
                        "host language, so the parser and the binding call it `for_id` / `forId`; drawn monospaced as "
                        "\"for analysis\"; blank is absent")},
        {QStringLiteral("timestamp"), text, P::attribute(QStringLiteral("timestamp")),
         QStringLiteral("when the run happened, as written; the kit shows it muted and tabular and parses nothing")},
        {QStringLiteral("exit"), QStringLiteral("std::optional<std::int64_t>"), P::attribute(QStringLiteral("exit")),
         QStringLiteral("the chip reads \"exit 0\", tinted the theme's accent at 0 and muted otherwise; the code crosses the "
                        "binding as an optional 32-bit integer that the adapter widens, sign kept")},
        {QStringLiteral("format"), text, P::attribute(QStringLiteral("format")),
         QStringLiteral("the output's format (`text`, `json`, …), drawn upper-cased as a caption; blank is absent")},
        {QStringLiteral("content"), QStringLiteral("QString"), P::body(QStringLiteral("the output, verbatim")),
         QStringLiteral("set monospaced and selectable, never reflowed; a body that is only whitespace is no output")},
    };
    return props;
}

const QList<VornBlockMetric>& outputMetrics()
{
    namespace M = VornOutputMetrics;
    const QString pt = QStringLiteral("pt");
    // The tint is an opacity, not a length, so its row has its own unit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipCornerRadius"), M::chipCornerRadius, pt},
        {QStringLiteral("chipTintAlpha"), M::chipTintAlpha, QStringLiteral("alpha")},
    };
    return metrics;
}

OutputKnobProps outputKnobProps(const VornBlockKnobValues& values)
{
    // The bools are filled by position, so a swap would still compile and only show up as the
    // wrong toggle acting.
    return {values.isOn(QStringLiteral("facts")), values.isOn(QStringLiteral("failed")), values.isOn(QStringLiteral("content"))};
}

QString outputKnobCode(const VornBlockKnobValues& values) { return outputCode(outputKnobView(outputKnobProps(values))); }

const VornBlockKnobs& outputKnobs()
{
    // The defaults, facts and content on and failed off, give the same props as everyOutputFact().
    // The names are the keys outputKnobProps() looks up, so both places change together.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("facts"), true), VornBlockKnob::toggle(QStringLiteral("failed"), false),
         VornBlockKnob::toggle(QStringLiteral("content"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornOutput(outputKnobView(outputKnobProps(values)), parent);
        },
        outputKnobCode,
    };
    return knobs;
}

const VornBlockEntry& output()
{
    // The printed call comes from the first example, while the markup is written by hand: its
    // facts match that example, and its body holds just the first of the three lines.
    static const VornBlockEntry entry{
        QStringLiteral("output"),
        QStringLiteral("VornOutput"),
        QStringLiteral("OutputBlockView"),
        QStringLiteral("VornOutputStyle"),
        QStringLiteral("Blocks/Output"),
        VornBlockTier::content,
        QStringLiteral("The output card — the verbatim stdout of a ::code block, monospaced on a code-like card under a head of "
                       "facts (the block it is for, the exit chip, the timestamp, the format); it records a run and executes nothing."),
        VornOutputStyle::glyph(),
        outputExamples(),
        outputStates(),
        outputProps(),
        outputMetrics(),
        outputExamples().first().code,
        QStringLiteral("::output[for=analysis timestamp=\"2026-02-10T12:00:00Z\" exit=0 format=text]\nMean: $12,000\n::"),
        outputKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
