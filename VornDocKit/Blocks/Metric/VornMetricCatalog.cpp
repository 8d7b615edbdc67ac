/*
 * Builds the gallery page of the metric tile: sample tiles, the code that makes them, tables of
 * parameters and sizes, and knobs that redraw one tile. Control starts at metric(), which gathers
 * the other lists into one entry. Sample Props take two paths: metricView turns them into a widget
 * builder, while metricCode or VornMetricStyle::resolve turns them into text, so the words match
 * the drawing. The lists are function-local statics returned by reference, so callers may keep
 * those references.
 */
#include "VornDocKit/Blocks/Metric/VornMetricCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

VornBlockViewBuilder metricView(VornMetric::Props props)
{
    // Props are captured by value because the builder may run long after this call, and more than
    // once; a run makes a new tile.
    return [props](QWidget* parent) -> QWidget* { return new VornMetric(props, parent); };
}

VornBlockExample metricExample(QString title, VornMetric::Props props)
{
    return {std::move(title), metricExampleWidth, metricCode(props), metricView(props)};
}

// The listed values come from the style and the drawing from the builder; the overload below keeps
// them in step by deriving both from one Props.
VornBlockState metricState(QString name, const VornMetricStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), metricStateValues(style), std::move(view)};
}

VornBlockState metricState(QString name, VornMetric::Props props)
{
    // resolve takes trend and unit ahead of value, unlike the field order of Props, and a swapped
    // pair would still compile. It must run before the return moves props away.
    const VornMetricStyle style =
        VornMetricStyle::resolve(props.trend, props.unit, props.value, props.minimum, props.maximum);
    return metricState(std::move(name), style, metricView(std::move(props)));
}

// Has no bounds and so no gauge. The unit knob and the entry's markup sample repeat these values
// by hand, so change them together.
const VornMetric::Props metricCorpus{QStringLiteral("Tests"), QStringLiteral("694"), QStringLiteral("up"),
                                     QStringLiteral("tests"), std::nullopt, std::nullopt};

} // namespace

QString metricCode(const VornMetric::Props& props)
{
    QList<CodeArgument> arguments{{QStringLiteral("label"), codeString(props.label)},
                                  {QStringLiteral("value"), codeString(props.value)}};
    // The order of this table is the order of the arguments in the snippet. For metricCorpus it
    // adds trend and unit, as both bounds are absent.
    const std::pair<const char*, const std::optional<QString>*> optional[] = {
        {"trend", &props.trend}, {"unit", &props.unit}, {"minimum", &props.minimum}, {"maximum", &props.maximum}};
    // The first star reaches the optional and tests it, so a present but empty string is still
    // written out.
    for (const auto& [label, value] : optional)
        if (*value) arguments << CodeArgument{QString::fromLatin1(label), codeString(**value)};
    return codeCall(QStringLiteral("VornMetric"), arguments);
}

const QList<VornBlockExample>& metricExamples()
{
    // Inputs left off the end of a braced list stay absent. The last example has a maximum: 412
    // between 0 and 1000 gives a gaugeFraction of 0.412.
    static const QList<VornBlockExample> examples{
        metricExample(QStringLiteral("Up (the corpus)"), metricCorpus),
        metricExample(QStringLiteral("Down (a plan's churn row)"),
                      {QStringLiteral("Churn"), QStringLiteral("3.1"), QStringLiteral("-0.4pt"), QStringLiteral("%"), std::nullopt, std::nullopt}),
        metricExample(QStringLiteral("No trend (a repo census row)"), {QStringLiteral("Total Lines"), QStringLiteral("47,832")}),
        metricExample(QStringLiteral("A gauge (max= — schema v6)"),
                      {QStringLiteral("Disk used"), QStringLiteral("412"), std::nullopt, QStringLiteral("GB"), QStringLiteral("0"),
                       QStringLiteral("1000")}),
    };
    return examples;
}

QList<VornBlockState::Value> metricStateValues(const VornMetricStyle& style)
{
    // Lists the decision, not the authored text: "-0.4pt" appears as "down" with
    // "arrow.down.right". A missing gauge reads "nil", which keeps it apart from a fraction of 0.
    return {{QStringLiteral("trend"), style.trend ? VornMetricStyle::rawValue(*style.trend) : QStringLiteral("none")},
            {QStringLiteral("symbol"), style.trend ? VornMetricStyle::symbol(*style.trend) : QStringLiteral("—")},
            {QStringLiteral("showsUnit"), flagWord(style.showsUnit)},
            {QStringLiteral("gaugeFraction"), style.gaugeFraction ? numberWord(*style.gaugeFraction) : QStringLiteral("nil")}};
}

const QList<VornBlockState>& metricStates()
{
    const std::nullopt_t none = std::nullopt;
    // The tiles reach the four trend directions, a missing trend, a gauge and a clamped one.
    // "steady" matches no direction rule and so is neutral; 1200 against a ceiling of 1000 gives
    // 1.2, cut to 1.0.
    static const QList<VornBlockState> states{
        metricState(QStringLiteral("up"), {QStringLiteral("MRR"), QStringLiteral("$12.4"), QStringLiteral("+18%"), QStringLiteral("k"), none, none}),
        metricState(QStringLiteral("down"), {QStringLiteral("Churn"), QStringLiteral("3.1"), QStringLiteral("-0.4pt"), QStringLiteral("%"), none, none}),
        metricState(QStringLiteral("flat"), {QStringLiteral("Active users"), QStringLiteral("8,420"), QStringLiteral("flat"), none, none, none}),
        metricState(QStringLiteral("neutral"), {QStringLiteral("Latency"), QStringLiteral("42"), QStringLiteral("steady"), QStringLiteral("ms"), none, none}),
        metricState(QStringLiteral("no trend"), {QStringLiteral("Total Lines"), QStringLiteral("47,832")}),
        metricState(QStringLiteral("gauge"), {QStringLiteral("Disk used"), QStringLiteral("412"), none, QStringLiteral("GB"), QStringLiteral("0"),
                                              QStringLiteral("1000")}),
        metricState(QStringLiteral("gauge clamped"),
                    {QStringLiteral("Over budget"), QStringLiteral("1200"), none, none, QStringLiteral("0"), QStringLiteral("1000")}),
    };
    return states;
}

const QList<VornBlockProp>& metricProps()
{
    using P = VornBlockProp::Provenance;
    // The first column is the C++ field and the third the document attribute; they differ for the
    // bounds, minimum against min and maximum against max.
    static const QList<VornBlockProp> props{
        {QStringLiteral("label"), QStringLiteral("QString"), P::attribute(QStringLiteral("label")), QStringLiteral("drawn uppercased as the caption")},
        {QStringLiteral("value"), QStringLiteral("QString"), P::attribute(QStringLiteral("value")),
         QStringLiteral("printed as authored ($12.4, 8,420, <1ms); the gauge reads the first number in it")},
        {QStringLiteral("trend"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("trend")),
         QStringLiteral("printed VERBATIM; +x / up rise, -x / down fall, flat and == are level, anything else neutral")},
        {QStringLiteral("unit"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("unit")),
         QStringLiteral("the suffix on the value's baseline")},
        {QStringLiteral("minimum"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("min")),
         QStringLiteral("the gauge's floor; absent reads as zero")},
        {QStringLiteral("maximum"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("max")),
         QStringLiteral("the gauge's ceiling — absent draws no gauge, so a tile authored before schema v6 is untouched")},
    };
    return props;
}

const QList<VornBlockMetric>& metricMetrics()
{
    namespace M = VornMetricMetrics;
    const QString pt = QStringLiteral("pt");
    const QString alpha = QStringLiteral("alpha");
    // The numbers follow the constants by themselves, but the names are typed strings: a renamed
    // or added constant needs its row edited by hand.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("textSpacing"), M::textSpacing, pt},
        {QStringLiteral("valueUnitSpacing"), M::valueUnitSpacing, pt},
        {QStringLiteral("valueSize"), M::valueSize, pt},
        {QStringLiteral("valueMinimumScale"), M::valueMinimumScale, QStringLiteral("×")},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipSpacing"), M::chipSpacing, pt},
        {QStringLiteral("chipFillAlpha"), M::chipFillAlpha, alpha},
        {QStringLiteral("gaugeHeight"), M::gaugeHeight, pt},
        {QStringLiteral("gaugeTopPadding"), M::gaugeTopPadding, pt},
        {QStringLiteral("gaugeTrackAlpha"), M::gaugeTrackAlpha, alpha},
    };
    return metrics;
}

const QMap<QString, QString>& metricKnobTrends()
{
    // Each text must read back through VornMetricStyle::trendFrom as its key: "-0.4pt" opens with
    // a minus and gives down, "steady" falls through to neutral.
    static const QMap<QString, QString> trends{{QStringLiteral("up"), QStringLiteral("up")},
                                               {QStringLiteral("down"), QStringLiteral("-0.4pt")},
                                               {QStringLiteral("flat"), QStringLiteral("flat")},
                                               {QStringLiteral("neutral"), QStringLiteral("steady")}};
    return trends;
}

MetricKnobProps metricKnobProps(const VornBlockKnobValues& values)
{
    // The optional inputs start absent and the knobs fill them in. With trend up, unit on and
    // gauge off the result equals metricCorpus.
    MetricKnobProps props{metricCorpus.label, metricCorpus.value};
    // The choice "none" has no row in the map, so the search ends at constEnd and trend stays
    // absent.
    const auto trend = metricKnobTrends().constFind(values.pick(QStringLiteral("trend")));
    if (trend != metricKnobTrends().constEnd()) props.trend = *trend;
    if (values.isOn(QStringLiteral("unit"))) props.unit = QStringLiteral("tests");
    // A gauge needs a readable maximum; with these bounds the corpus value 694 gives a fraction of
    // 0.694.
    if (values.isOn(QStringLiteral("gauge"))) {
        props.minimum = QStringLiteral("0");
        props.maximum = QStringLiteral("1000");
    }
    return props;
}

// Uses the same metricKnobProps as the live tile, so the snippet follows the knobs as the drawing
// does.
QString metricKnobCode(const VornBlockKnobValues& values) { return metricCode(metricKnobProps(values)); }

const VornBlockKnobs& metricKnobs()
{
    // metricKnobProps looks these names up as plain strings, so rename them in both places. A new
    // trend choice without a row in metricKnobTrends draws no trend.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("trend"),
                             {QStringLiteral("up"), QStringLiteral("down"), QStringLiteral("flat"), QStringLiteral("neutral"),
                              QStringLiteral("none")},
                             QStringLiteral("up")),
         VornBlockKnob::toggle(QStringLiteral("unit"), true), VornBlockKnob::toggle(QStringLiteral("gauge"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornMetric(metricKnobProps(values), parent); },
        metricKnobCode,
    };
    return knobs;
}

const VornBlockEntry& metric()
{
    // Fields are filled by position and many neighbours are plain strings, so a swapped pair would
    // compile and show up in the wrong place. Building this entry also builds the lists it calls
    // for.
    static const VornBlockEntry entry{
        QStringLiteral("metric"),
        QStringLiteral("VornMetric"),
        QStringLiteral("MetricBlockView"),
        QStringLiteral("VornMetricStyle"),
        QStringLiteral("Blocks/Metric"),
        VornBlockTier::content,
        QStringLiteral("The metric tile — a KPI on a card: an uppercase caption, a big rounded number with its unit, a trend chip "
                       "that prints the authored string and tints itself by its direction, and a gauge when a ceiling was authored."),
        QStringLiteral("activity"),
        metricExamples(),
        metricStates(),
        metricProps(),
        metricMetrics(),
        metricCode(metricCorpus),
        QStringLiteral("::metric[label=\"Tests\" value=694 trend=up unit=tests]\n::"),
        metricKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
