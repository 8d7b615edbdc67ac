/*
 * Builds the feed's gallery page from plain props values. Each example or state starts as one
 * VornFeed::Props, from which its view and its code or listed values are derived, so the parts
 * cannot disagree. Knob values take a similar path: feedKnobProps reads the toggles,
 * feedKnobInputs turns them into card props, and both the live widget and the shown code start
 * from that result. The entry gathers the lists by calling their functions, so its first use
 * builds them too.
 */
#include "VornDocKit/Blocks/Feed/VornFeedCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// The function-local lists read this when first called, so that call has to come after this file's
// globals are initialised.
const QString feedSource = QStringLiteral("/api/events");

// Arguments that equal the card's defaults are left out: {feedSource, false} yields only the
// source, and default props yield a call without arguments. The source is written as given, not
// trimmed.
QString feedCode(const VornFeed::Props& props)
{
    QList<CodeArgument> arguments;
    if (!props.source.isEmpty()) arguments << CodeArgument{QStringLiteral("source"), codeString(props.source)};
    if (props.stream) arguments << CodeArgument{QStringLiteral("stream"), codeFlag(true)};
    return codeCall(QStringLiteral("VornFeed"), arguments);
}

// The values go through the same resolve the card uses, so a listed state reports what its view
// draws.
VornBlockState feedState(QString name, const VornFeed::Props& props)
{
    return {std::move(name), feedStateValues(VornFeedStyle::resolve(props.source, props.stream)), cardView<VornFeed>(props)};
}

} // namespace

const QList<VornBlockExample>& feedExamples()
{
    const auto example = [](QString title, const VornFeed::Props& props) -> VornBlockExample {
        return {std::move(title), feedExampleWidth, feedCode(props), cardView<VornFeed>(props)};
    };
    // The last example passes default props, an empty source with stream off, which resolves to
    // the placard.
    static const QList<VornBlockExample> examples{
        example(QStringLiteral("A streaming feed (SSE)"), {feedSource, true}),
        example(QStringLiteral("No stream — the chip reads polling"), {feedSource, false}),
        example(QStringLiteral("A blank or external source — the placard"), {}),
    };
    return examples;
}

QList<VornBlockState::Value> feedStateValues(const VornFeedStyle& style)
{
    // Mode and chip differ only when streaming: "streaming" against "streaming (SSE)". Both read
    // "polling" otherwise.
    return {{QStringLiteral("source"), textWord(style.source)},
            {QStringLiteral("isStreaming"), flagWord(style.isStreaming)},
            {QStringLiteral("mode"), style.modeWord},
            {QStringLiteral("chip"), style.modeChip},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& feedStates()
{
    static const QList<VornBlockState> states{
        feedState(QStringLiteral("streaming"), {feedSource, true}),
        feedState(QStringLiteral("polling"), {feedSource, false}),
        feedState(QStringLiteral("the source is trimmed"), {QStringLiteral("  /api/events  "), true}),
        feedState(QStringLiteral("a blank source — the placard arm"), {QString(), true}),
        feedState(QStringLiteral("a whitespace source is blank"), {QStringLiteral("   "), false}),
    };
    return states;
}

const QList<VornBlockProp>& feedProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("source"), QStringLiteral("QString"), P::attribute(QStringLiteral("source")),
         QStringLiteral("the path the feed would read, drawn monospaced; trimmed, and a blank one is the placard — "
                        "`parse_feed`'s `validate_source_path` hands an external or unsafe target over as \"\"")},
        {QStringLiteral("stream"), QStringLiteral("bool"), P::attribute(QStringLiteral("stream")),
         QStringLiteral("true streams (SSE) and the chip reads \"streaming (SSE)\"; false polls and it reads \"polling\" — the "
                        "markdown degradation's own words")},
    };
    return props;
}

const QList<VornBlockMetric>& feedMetrics() { return mountMetrics(); }

// The two names must match the toggles declared in feedKnobs.
FeedKnobProps feedKnobProps(const VornBlockKnobValues& values)
{
    return {values.isOn(QStringLiteral("source")), values.isOn(QStringLiteral("stream"))};
}

namespace {
// Switching the source off gives an empty string, so the live card falls back to its placard
// whatever the stream toggle says.
VornFeed::Props feedKnobInputs(const FeedKnobProps& props) { return {props.hasSource ? feedSource : QString(), props.isStreaming}; }
} // namespace

QString feedKnobCode(const VornBlockKnobValues& values) { return feedCode(feedKnobInputs(feedKnobProps(values))); }

const VornBlockKnobs& feedKnobs()
{
    // Both toggles start on, which is the same configuration as the entry's own code sample.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("source"), true), VornBlockKnob::toggle(QStringLiteral("stream"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // The new card is handed to its parent, which deletes it under Qt's ownership rules.
            return new VornFeed(feedKnobInputs(feedKnobProps(values)), parent);
        },
        feedKnobCode,
    };
    return knobs;
}

const VornBlockEntry& feed()
{
    static const VornBlockEntry entry{
        QStringLiteral("feed"),
        QStringLiteral("VornFeed"),
        QStringLiteral("FeedBlockView"),
        QStringLiteral("VornFeedStyle"),
        QStringLiteral("Blocks/Feed"),
        VornBlockTier::chrome,
        QStringLiteral("The feed mount point — Feed and its mode (streaming or polling) as a chip over the source path, "
                       "monospaced; it records a source and streams nothing."),
        QStringLiteral("activity"),
        feedExamples(),
        feedStates(),
        feedProps(),
        feedMetrics(),
        feedCode({feedSource, true}),
        QStringLiteral("::feed[source=/api/events stream=true]\n::"),
        feedKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
