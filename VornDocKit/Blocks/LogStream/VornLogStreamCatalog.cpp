/*
 * Builds the gallery entry for the log stream card. logStream gathers the examples, states,
 * parameters, metrics and knobs, each held in a function-local static that is filled on the first
 * call and returned by reference. Since filling the entry calls those functions, none of them may
 * call logStream back. On the knob side, the live widget and the code text both go through
 * logStreamKnobProps, so they show the same values.
 */
#include "VornDocKit/Blocks/LogStream/VornLogStreamCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using LogStreamViewProps = VornLogStream::Props;

// Writes only the arguments that are present, source before tail. With neither, the call has an
// empty argument list; a tail of 0 is present and is written.
QString logStreamCode(const LogStreamViewProps& props)
{
    QList<CodeArgument> arguments;
    if (props.source) arguments << CodeArgument{QStringLiteral("source"), codeString(*props.source)};
    if (props.tail) arguments << CodeArgument{QStringLiteral("tail"), QString::number(*props.tail)};
    return codeCall(QStringLiteral("VornLogStream"), arguments);
}

VornBlockExample logStreamExample(QString title, LogStreamViewProps props)
{
    return cardExample<VornLogStream>(std::move(title), logStreamExampleWidth, logStreamCode, std::move(props));
}

VornBlockState logStreamState(QString name, LogStreamViewProps props)
{
    // The values are computed with VornLogStreamStyle::resolve, the function the card's own
    // style() uses, so a listed state cannot drift from what the card shows.
    return cardState<VornLogStream>(
        std::move(name), [](const LogStreamViewProps& p) { return logStreamStateValues(VornLogStreamStyle::resolve(p.source, p.tail)); },
        std::move(props));
}

} // namespace

const QStringList& logStreamStreams()
{
    static const QStringList streams{QStringLiteral("build"), QStringLiteral("app.logs")};
    return streams;
}

const QList<std::uint32_t>& logStreamTails()
{
    static const QList<std::uint32_t> tails{100, 500};
    return tails;
}

const QList<VornBlockExample>& logStreamExamples()
{
    // Order matters: logStream takes its sample code from the first example. Designated
    // initializers leave the other field absent, so {.tail = 500} has no source.
    static const QList<VornBlockExample> examples{
        logStreamExample(QStringLiteral("Bound to a build, windowed to the last 100 lines"), {sampleText("build"), 100}),
        logStreamExample(QStringLiteral("Bound, no window — the whole stream"), {.source = sampleText("app.logs")}),
        logStreamExample(QStringLiteral("A window with no source — the footnote alone"), {.tail = 500}),
        logStreamExample(QStringLiteral("Neither — the block's affordance and nothing else"), LogStreamViewProps{}),
    };
    return examples;
}

QList<VornBlockState::Value> logStreamStateValues(const VornLogStreamStyle& style)
{
    // The label is a plain string that resolve fills in every case, so it is passed as it is; the
    // optional texts go through textWord and the flag through flagWord.
    return {{QStringLiteral("isBound"), flagWord(style.isBound)},
            {QStringLiteral("sourceLine"), textWord(style.sourceLine)},
            {QStringLiteral("tailNote"), textWord(style.tailNote)},
            {QStringLiteral("detail"), textWord(style.detail)},
            {QStringLiteral("label"), style.label}};
}

const QList<VornBlockState>& logStreamStates()
{
    // The last state's source is present but holds three spaces, which is a different input from
    // the absent source in the state before it.
    static const QList<VornBlockState> states{
        logStreamState(QStringLiteral("bound, windowed"), {sampleText("build"), 100}),
        logStreamState(QStringLiteral("bound, no window"), {.source = sampleText("app.logs")}),
        logStreamState(QStringLiteral("window only — the field that drew nothing before"), {.tail = 500}),
        logStreamState(QStringLiteral("unbound"), LogStreamViewProps{}),
        logStreamState(QStringLiteral("blank source — unbound"), {sampleText("   "), 100}),
    };
    return states;
}

const QList<VornBlockProp>& logStreamProps()
{
    using P = VornBlockProp::Provenance;
    // Names and types are written as text here, so a change to VornLogStream::Props has to be
    // repeated by hand.
    static const QList<VornBlockProp> props{
        {QStringLiteral("source"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("source")),
         QStringLiteral("the stream the host resolves the lines from; a blank one is no source, and the placard drops the source line")},
        {QStringLiteral("tail"), QStringLiteral("std::optional<std::uint32_t>"), P::attribute(QStringLiteral("tail")),
         QStringLiteral("how many lines from the end stay in view — a footnote on the placard's detail line (\"tail 100\"), joined "
                        "to the source line by \" · \". Before this cut a `tail=` authored WITHOUT a `source=` was thrown away "
                        "with the line it rode on; it draws on its own now")},
    };
    return props;
}

const QList<VornBlockMetric>& logStreamMetrics()
{
    namespace M = VornLogStreamMetrics;
    const QString pt = QStringLiteral("pt");
    // Values are read from VornLogStreamMetrics, so a changed constant shows here without an edit;
    // a new one needs its own row.
    static const QList<VornBlockMetric> metrics{{QStringLiteral("spacing"), M::spacing, pt},
                                                {QStringLiteral("textSpacing"), M::textSpacing, pt},
                                                {QStringLiteral("padding"), M::padding, pt},
                                                {QStringLiteral("cornerRadius"), M::cornerRadius, pt}};
    return metrics;
}

// Turns the four knobs into two optional fields. Each toggle decides whether its field exists, and
// the matching pick only supplies the value: with "source" off, a picked stream is ignored.
LogStreamKnobProps logStreamKnobProps(const VornBlockKnobValues& values)
{
    LogStreamKnobProps props;
    if (values.isOn(QStringLiteral("source"))) {
        const QString stream = values.pick(QStringLiteral("stream"));
        // An empty pick falls back to "build", so a source that is switched on is never empty.
        props.source = stream.isEmpty() ? QStringLiteral("build") : stream;
    }
    if (values.isOn(QStringLiteral("tail"))) {
        bool ok = false;
        // The pick arrives as text: "500" becomes 500, while text that is no unsigned decimal
        // number, such as "" or "-5", clears ok and gives 100. A "0" parses, so it stays 0.
        const uint lines = values.pick(QStringLiteral("lines")).toUInt(&ok, 10);
        props.tail = ok ? std::uint32_t(lines) : std::uint32_t(100);
    }
    return props;
}

QString logStreamKnobCode(const VornBlockKnobValues& values)
{
    // LogStreamKnobProps and the card's Props are separate types with the same two fields, so the
    // values are passed across by position.
    const LogStreamKnobProps knobs = logStreamKnobProps(values);
    return logStreamCode({knobs.source, knobs.tail});
}

const VornBlockKnobs& logStreamKnobs()
{
    // The knob names must match the strings logStreamKnobProps looks up. The "lines" choices are
    // listed here as text and do not come from logStreamTails, so editing that list leaves them
    // unchanged.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("source"), true),
         VornBlockKnob::pick(QStringLiteral("stream"), logStreamStreams(), QStringLiteral("build")),
         VornBlockKnob::toggle(QStringLiteral("tail"), true),
         VornBlockKnob::pick(QStringLiteral("lines"), {QStringLiteral("100"), QStringLiteral("500")}, QStringLiteral("100"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const LogStreamKnobProps knobs = logStreamKnobProps(values);
            // Every call makes a new widget. A parent deletes it by Qt's ownership rule; with a
            // null parent, the caller has to.
            return new VornLogStream({knobs.source, knobs.tail}, parent);
        },
        logStreamKnobCode,
    };
    return knobs;
}

const VornBlockEntry& logStream()
{
    // The fields are given by position, so their order must follow VornBlockEntry. The first
    // example and the markup sample describe the same card: source build, tail 100.
    static const VornBlockEntry entry{
        QStringLiteral("log-stream"),
        QStringLiteral("VornLogStream"),
        QStringLiteral("LogStreamBlockView"),
        QStringLiteral("VornLogStreamStyle"),
        QStringLiteral("Blocks/LogStream"),
        VornBlockTier::chrome,
        QStringLiteral("The console roll — its lines are a host's, bound through `source=` and windowed by `tail=`, so a "
                       "document draws the block's affordance and the binding it would have taken."),
        QStringLiteral("scroll"),
        logStreamExamples(),
        logStreamStates(),
        logStreamProps(),
        logStreamMetrics(),
        logStreamExamples().first().code,
        QStringLiteral("::log-stream[source=build tail=100]\n::"),
        logStreamKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
