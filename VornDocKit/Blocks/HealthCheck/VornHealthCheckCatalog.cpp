/*
 * Builds the gallery's data for the health check card: sample cards, named states with their
 * resolved values, and the parameter, metric and knob tables. healthCheck() gathers them into one
 * entry, so its first call also constructs the other tables. Each table is a function-local static
 * handed out by reference, so callers share one copy. Examples, states and knobs all start from
 * the same kind of props value, and the printed call text comes from healthCheckCode(), which
 * keeps a drawn card and its code in step.
 */
#include "VornDocKit/Blocks/HealthCheck/VornHealthCheckCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using HealthCheckViewProps = VornHealthCheck::Props;

// Collects one argument for each value that is present, in the order of the add calls below. Props
// holding only a path give a single path argument, and empty props give an empty list. Only
// nullopt is skipped: a present but blank string is still printed, although the card treats it as
// absent.
QString healthCheckCode(const HealthCheckViewProps& props)
{
    QList<CodeArgument> arguments;
    const auto add = [&](const char* label, const std::optional<QString>& value) {
        if (value) arguments << CodeArgument{QString::fromLatin1(label), codeString(*value)};
    };
    add("path", props.path);
    add("method", props.method);
    add("grace", props.grace);
    add("interval", props.interval);
    add("timeout", props.timeout);
    return codeCall(QStringLiteral("VornHealthCheck"), arguments);
}

VornBlockExample healthCheckExample(QString title, HealthCheckViewProps props)
{
    return cardExample<VornHealthCheck>(std::move(title), healthCheckExampleWidth, healthCheckCode, std::move(props));
}

VornBlockState healthCheckState(QString name, HealthCheckViewProps props)
{
    // The state's values come from running the card's own resolver on the props, not from text
    // written by hand, so a change to the style's rules shows up here. The five arguments share
    // one type, so a swapped pair would still compile.
    return cardState<VornHealthCheck>(
        std::move(name),
        [](const HealthCheckViewProps& p) {
            return healthCheckStateValues(VornHealthCheckStyle::resolve(p.path, p.method, p.grace, p.interval, p.timeout));
        },
        std::move(props));
}

HealthCheckViewProps everyHealthFact()
{
    // Filled by position: path, method, grace, interval, timeout. A swap would go unnoticed by the
    // compiler.
    return {sampleText("/healthz"), sampleText("GET"), sampleText("10s"), sampleText("30s"), sampleText("5s")};
}

// Maps three switches onto five values: the timings switch sets or clears grace, interval and
// timeout together. With path and timings on and method off, the result is /healthz, nullopt, 10s,
// 30s, 5s. A switch that is off yields nullopt rather than an empty string, which is what makes
// healthCheckCode() leave the argument out.
HealthCheckViewProps healthCheckKnobView(const HealthCheckKnobProps& knobs)
{
    const HealthCheckViewProps every = everyHealthFact();
    return {knobs.hasPath ? every.path : std::nullopt, knobs.hasMethod ? every.method : std::nullopt,
            knobs.hasTimings ? every.grace : std::nullopt, knobs.hasTimings ? every.interval : std::nullopt,
            knobs.hasTimings ? every.timeout : std::nullopt};
}

} // namespace

const QList<VornBlockExample>& healthCheckExamples()
{
    // The first example has to stay the full one: healthCheck() takes the entry's code from
    // first(), which also needs the list to be non-empty.
    static const QList<VornBlockExample> examples{
        healthCheckExample(QStringLiteral("A path and all four facts"), everyHealthFact()),
        healthCheckExample(QStringLiteral("A bare path"), {.path = sampleText("/healthz")}),
        healthCheckExample(QStringLiteral("Timings with no path"), {.interval = sampleText("15s"), .timeout = sampleText("2s")}),
        healthCheckExample(QStringLiteral("Nothing authored — the placard"), HealthCheckViewProps{}),
    };
    return examples;
}

QList<VornBlockState::Value> healthCheckStateValues(const VornHealthCheckStyle& style)
{
    // An empty chip list is written as a dash, so the value is not mistaken for a missing one.
    return {{QStringLiteral("path"), textWord(style.path)},
            {QStringLiteral("chips"), style.chips.isEmpty() ? QStringLiteral("—") : VornDocCardWords::chipTexts(style.chips, QStringLiteral(" "))},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& healthCheckStates()
{
    // The blank-value state sets path, method and grace by position and leaves interval and
    // timeout unset. Only the method survives trimming, so it has no path, one chip, and isEmpty
    // is false.
    static const QList<VornBlockState> states{
        healthCheckState(QStringLiteral("a path and all four facts"), everyHealthFact()),
        healthCheckState(QStringLiteral("a bare path — no chip row"), {.path = sampleText("/healthz")}),
        healthCheckState(QStringLiteral("method and timeout only — grace and interval draw no chip"),
                         {.method = sampleText("HEAD"), .timeout = sampleText("5s")}),
        healthCheckState(QStringLiteral("a blank value is absent"), {sampleText("   "), sampleText("GET"), sampleText("  ")}),
        healthCheckState(QStringLiteral("nothing authored — the placard arm"), HealthCheckViewProps{}),
    };
    return states;
}

const QList<VornBlockProp>& healthCheckProps()
{
    using P = VornBlockProp::Provenance;
    const QString text = QStringLiteral("std::optional<QString>");
    // Rows run in the order path, then chips. The descriptions number the chips first to fourth,
    // so they must change along with VornHealthCheckStyle::chipOrder().
    static const QList<VornBlockProp> props{
        {QStringLiteral("path"), text, P::attribute(QStringLiteral("path")),
         QStringLiteral("the probed route, drawn monospaced in the head; trimmed, blank is absent")},
        {QStringLiteral("method"), text, P::attribute(QStringLiteral("method")),
         QStringLiteral("the first chip (`method=GET`); only an authored value draws one")},
        {QStringLiteral("grace"), text, P::attribute(QStringLiteral("grace")),
         QStringLiteral("the second chip, verbatim (`grace=10s`) — the card parses no duration")},
        {QStringLiteral("interval"), text, P::attribute(QStringLiteral("interval")), QStringLiteral("the third chip, verbatim")},
        {QStringLiteral("timeout"), text, P::attribute(QStringLiteral("timeout")), QStringLiteral("the fourth chip, verbatim")},
    };
    return props;
}

const QList<VornBlockMetric>& healthCheckMetrics()
{
    namespace M = VornHealthCheckMetrics;
    const QString pt = QStringLiteral("pt");
    // Values are read from the constants in VornHealthCheckMetrics, so retuning one updates this
    // table. The tint is an opacity, hence its different unit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("chipSpacing"), M::chipSpacing, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipCornerRadius"), M::chipCornerRadius, pt},
        {QStringLiteral("chipTintAlpha"), M::chipTintAlpha, QStringLiteral("alpha")},
    };
    return metrics;
}

HealthCheckKnobProps healthCheckKnobProps(const VornBlockKnobValues& values)
{
    // These names must be spelled as in the toggles of healthCheckKnobs(), and their order must
    // follow the fields of HealthCheckKnobProps.
    return {values.isOn(QStringLiteral("path")), values.isOn(QStringLiteral("method")), values.isOn(QStringLiteral("timings"))};
}

// Uses the same chain of conversions as the widget builder in healthCheckKnobs(), so the code
// shown matches the card drawn for the same switches.
QString healthCheckKnobCode(const VornBlockKnobValues& values) { return healthCheckCode(healthCheckKnobView(healthCheckKnobProps(values))); }

const VornBlockKnobs& healthCheckKnobs()
{
    // All three switches start on, in agreement with the defaults in HealthCheckKnobProps, so the
    // first card shown is the full one.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("path"), true), VornBlockKnob::toggle(QStringLiteral("method"), true),
         VornBlockKnob::toggle(QStringLiteral("timings"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornHealthCheck(healthCheckKnobView(healthCheckKnobProps(values)), parent);
        },
        healthCheckKnobCode,
    };
    return knobs;
}

const VornBlockEntry& healthCheck()
{
    // Filled by position with many neighbouring strings, so keep the order. The directive text
    // repeats the values of everyHealthFact() by hand; change both together.
    static const VornBlockEntry entry{
        QStringLiteral("health"),
        QStringLiteral("VornHealthCheck"),
        QStringLiteral("HealthCheckBlockView"),
        QStringLiteral("VornHealthCheckStyle"),
        QStringLiteral("Blocks/HealthCheck"),
        VornBlockTier::chrome,
        QStringLiteral("The health-check card — Health Check and the path monospaced over the other authored facts as chips "
                       "(method, grace, interval, timeout); it records a check and probes nothing."),
        QStringLiteral("shield"),
        healthCheckExamples(),
        healthCheckStates(),
        healthCheckProps(),
        healthCheckMetrics(),
        healthCheckExamples().first().code,
        QStringLiteral("::health[path=/healthz method=GET grace=10s interval=30s timeout=5s]\n::"),
        healthCheckKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
