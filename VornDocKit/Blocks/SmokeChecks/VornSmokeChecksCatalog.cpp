/*
 * Builds the gallery page for the smoke-check card out of sample check lists. Examples, states and
 * knobs all reduce to the card's own props; smokeCode turns such props back into a code snippet,
 * and smokeChecksStateValues turns a resolved style into readable values. The fixed lists and the
 * entry are function-local statics, so each is built on first call and one can use another without
 * depending on initialisation order between files. smokeChecks() gathers the pieces into the
 * single entry.
 */
#include "VornDocKit/Blocks/SmokeChecks/VornSmokeChecksCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using SmokeViewProps = VornSmokeChecks::Props;

// Writes the constructor call for the given props, leaving out whatever is absent. With a script
// and the usage checks it has both arguments, script first; with default props it has none.
QString smokeCode(const SmokeViewProps& props)
{
    QList<CodeArgument> arguments;
    if (props.script) arguments << CodeArgument{QStringLiteral("script"), codeString(*props.script)};
    // The pairs hold references, which is sound because each function returns a static list.
    // Nothing is copied for the comparison.
    const std::pair<const char*, const QList<VornSmokeCheck>&> named[] = {{"smokeChecksUsageChecks", smokeChecksUsageChecks()},
                                                                         {"smokeChecksEveryTone", smokeChecksEveryTone()},
                                                                         {"smokeChecksOneCheck", smokeChecksOneCheck()},
                                                                         {"smokeChecksRagged", smokeChecksRagged()}};
    // A list is recognised by value and shown by the name of its function. The four lists differ,
    // so at most one matches; a list that matches none adds no argument, so a new sample list
    // needs a row in the table above.
    if (!props.checks.isEmpty())
        for (const auto& [name, checks] : named)
            if (props.checks == checks) arguments << CodeArgument{QStringLiteral("checks"), codeMember(QString::fromLatin1(name))};
    return codeCall(QStringLiteral("VornSmokeChecks"), arguments);
}

// Passes smokeCode along with the props, so the snippet and the card come from the same input.
VornBlockExample smokeExample(QString title, SmokeViewProps props)
{
    return cardExample<VornSmokeChecks>(std::move(title), smokeChecksExampleWidth, smokeCode, std::move(props));
}

// The values come from the same resolve the card uses in style(), so a state reports the card's
// decisions and not a separate description of them.
VornBlockState smokeState(QString name, SmokeViewProps props)
{
    return cardState<VornSmokeChecks>(
        std::move(name), [](const SmokeViewProps& p) { return smokeChecksStateValues(VornSmokeChecksStyle::resolve(p.script, p.checks)); },
        std::move(props));
}

// Turns the two switches into card props. With both off the props stay at their defaults, which
// resolve to the placard.
SmokeViewProps smokeKnobView(const SmokeChecksKnobProps& knobs)
{
    SmokeViewProps props;
    if (knobs.hasScript) props.script = sampleText("/smoke.sh");
    if (knobs.hasChecks) props.checks = smokeChecksUsageChecks();
    return props;
}

} // namespace

const QList<VornSmokeCheck>& smokeChecksUsageChecks()
{
    static const QList<VornSmokeCheck> checks{{QStringLiteral("GET"), QStringLiteral("/healthz"), 200},
                                              {QStringLiteral("POST"), QStringLiteral("/api/orders"), 201}};
    return checks;
}

// Resolves to the method tones read, write, destructive, other, read. The last check is lower case
// to show that case does not affect the tone, and its 301 falls outside the success range, as does
// the 405 before it.
const QList<VornSmokeCheck>& smokeChecksEveryTone()
{
    static const QList<VornSmokeCheck> checks{{QStringLiteral("GET"), QStringLiteral("/"), 200},
                                              {QStringLiteral("PUT"), QStringLiteral("/api/orders/1"), 204},
                                              {QStringLiteral("DELETE"), QStringLiteral("/api/orders/1"), 204},
                                              {QStringLiteral("TRACE"), QStringLiteral("/debug"), 405},
                                              {QStringLiteral("get"), QStringLiteral("/old-home"), 301}};
    return checks;
}

const QList<VornSmokeCheck>& smokeChecksOneCheck()
{
    static const QList<VornSmokeCheck> checks{{QStringLiteral("HEAD"), QStringLiteral("/healthz"), 200}};
    return checks;
}

// Only the third check becomes a row, numbered 0 because numbering counts the rows kept; the count
// then covers one check.
const QList<VornSmokeCheck>& smokeChecksRagged()
{
    static const QList<VornSmokeCheck> checks{{QStringLiteral("  "), QStringLiteral("/orphan"), 200},
                                              {QStringLiteral("GET"), QStringLiteral("   "), 200},
                                              {QStringLiteral("GET"), QStringLiteral("/healthz"), 200}};
    return checks;
}

// The order matters at the front: smokeChecks() takes the entry's code from the first example.
const QList<VornBlockExample>& smokeChecksExamples()
{
    static const QList<VornBlockExample> examples{
        smokeExample(QStringLiteral("A script and two checks"), {sampleText("/smoke.sh"), smokeChecksUsageChecks()}),
        smokeExample(QStringLiteral("Checks with no script"), {std::nullopt, smokeChecksUsageChecks()}),
        smokeExample(QStringLiteral("Every method tone, and a redirect"), {std::nullopt, smokeChecksEveryTone()}),
        smokeExample(QStringLiteral("A script and no checks"), {sampleText("/smoke.sh"), {}}),
        smokeExample(QString::fromUtf8("Nothing authored — the placard"), SmokeViewProps{}),
    };
    return examples;
}

// Both tone lists follow the row order, so the same position in each belongs to the same check. A
// POST expecting 201 gives write and success.
QList<VornBlockState::Value> smokeChecksStateValues(const VornSmokeChecksStyle& style)
{
    QStringList methods, statuses;
    for (const VornSmokeChecksRow& row : style.rows) {
        methods << rawValue(row.methodTone);
        statuses << rawValue(row.statusTone);
    }
    // Stands for an absent script and for tone lists without rows, so that these values do not
    // show as empty text.
    const QString none = QString::fromUtf8("—");
    return {{QStringLiteral("script"), style.script.value_or(none)},
            {QStringLiteral("count"), style.countSentence},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("method tones"), methods.isEmpty() ? none : methods.join(QStringLiteral(", "))},
            {QStringLiteral("status tones"), statuses.isEmpty() ? none : statuses.join(QStringLiteral(", "))}};
}

const QList<VornBlockState>& smokeChecksStates()
{
    // Together these reach both arms of resolve and its edge cases. The script of three spaces
    // shows blank input being dropped while the two checks remain.
    static const QList<VornBlockState> states{
        smokeState(QStringLiteral("a script and two checks"), {sampleText("/smoke.sh"), smokeChecksUsageChecks()}),
        smokeState(QString::fromUtf8("one check — the count reads singular"), {std::nullopt, smokeChecksOneCheck()}),
        smokeState(QStringLiteral("every method tone, and a status that is not 2xx"), {std::nullopt, smokeChecksEveryTone()}),
        smokeState(QStringLiteral("a blank method or path has no row"), {std::nullopt, smokeChecksRagged()}),
        smokeState(QStringLiteral("a blank script is absent"), {sampleText("   "), smokeChecksUsageChecks()}),
        smokeState(QStringLiteral("a script and no checks"), {sampleText("/smoke.sh"), {}}),
        smokeState(QString::fromUtf8("nothing authored — the placard arm"), SmokeViewProps{}),
    };
    return states;
}

const QList<VornBlockProp>& smokeChecksProps()
{
    using P = VornBlockProp::Provenance;
    // The two props come from different places in the block: the script from an attribute, the
    // checks from the body lines.
    static const QList<VornBlockProp> props{
        {QStringLiteral("script"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("script")),
         QString::fromUtf8("the smoke script's path, drawn as a tinted chip in the head; trimmed, blank is absent — the card runs nothing")},
        {QStringLiteral("checks"), QStringLiteral("QList<VornSmokeCheck>"), P::body(QStringLiteral("METHOD /path -> STATUS")),
         QStringLiteral("the checks in authored order, every one a body line; parse_smoke drops a line without a numeric status; they "
                        "cross as NativeSmokeCheck (native schema version 10) and the adapter maps each onto the view-side "
                        "VornSmokeCheck; a blank method or path has no row")},
    };
    return props;
}

// Values are read from the card's constants, not retyped, so a changed constant shows up here by
// itself. A new constant needs its own row.
const QList<VornBlockMetric>& smokeChecksMetrics()
{
    namespace M = VornSmokeChecksMetrics;
    // Tint strengths are fractions, such as 0.14 for the pill, and carry a different unit from the
    // lengths.
    const QString pt = QStringLiteral("pt"), alpha = QStringLiteral("alpha");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipCornerRadius"), M::chipCornerRadius, pt},
        {QStringLiteral("chipTintAlpha"), M::chipTintAlpha, alpha},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("columnSpacing"), M::columnSpacing, pt},
        {QStringLiteral("methodWidth"), M::methodWidth, pt},
        {QStringLiteral("pillPaddingHorizontal"), M::pillPaddingHorizontal, pt},
        {QStringLiteral("pillPaddingVertical"), M::pillPaddingVertical, pt},
        {QStringLiteral("pillCornerRadius"), M::pillCornerRadius, pt},
        {QStringLiteral("pillTintAlpha"), M::pillTintAlpha, alpha},
    };
    return metrics;
}

// The strings must match the toggle names in smokeChecksKnobs, and the order must match the
// struct: both fields are bool, so a swap would still compile.
SmokeChecksKnobProps smokeChecksKnobProps(const VornBlockKnobValues& values)
{
    return {values.isOn(QStringLiteral("script")), values.isOn(QStringLiteral("checks"))};
}

// Goes through the same smokeKnobView as the live preview, so the code shown describes the card
// shown.
QString smokeChecksKnobCode(const VornBlockKnobValues& values) { return smokeCode(smokeKnobView(smokeChecksKnobProps(values))); }

const VornBlockKnobs& smokeChecksKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("script"), true), VornBlockKnob::toggle(QStringLiteral("checks"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // The new card belongs to the given parent; with a null parent the caller has to
            // delete it.
            return new VornSmokeChecks(smokeKnobView(smokeChecksKnobProps(values)), parent);
        },
        smokeChecksKnobCode,
    };
    return knobs;
}

const VornBlockEntry& smokeChecks()
{
    // The fields are filled by position and several neighbours are strings, so a swapped pair
    // would compile unnoticed. The markup sample spells out the same script and checks as the
    // first example, whose code stands just above it, and the two should change together.
    static const VornBlockEntry entry{
        QStringLiteral("smoke"),
        QStringLiteral("VornSmokeChecks"),
        QStringLiteral("SmokeChecksBlockView"),
        QStringLiteral("VornSmokeChecksStyle"),
        QStringLiteral("Blocks/SmokeChecks"),
        VornBlockTier::chrome,
        QString::fromUtf8("The smoke-check list — Smoke Checks, the script as a chip and the count over one row per check: a method pill "
                          "tinted by the kind of request, the path monospaced, the expected status right-aligned; it records checks and "
                          "sends nothing."),
        QStringLiteral("check-circle"),
        smokeChecksExamples(),
        smokeChecksStates(),
        smokeChecksProps(),
        smokeChecksMetrics(),
        smokeChecksExamples().first().code,
        QStringLiteral("::smoke[script=/smoke.sh]\nGET /healthz -> 200\nPOST /api/orders -> 201\n::"),
        smokeChecksKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
