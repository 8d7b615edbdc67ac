/*
 * Describes the chart card for the component gallery: examples, named states, parameters, metrics,
 * knobs and the entry that gathers them. Examples, states and knobs all reduce to a small sample
 * record, from which one helper writes the code snippet and another builds the live card, so the
 * text and the picture come from the same values. The lists are function-local statics, built on
 * first call and shared by reference afterwards. The entry pulls in the others while it is being
 * built, so none of them may call back into it.
 */
#include "VornDocKit/Blocks/Chart/VornChartCatalog.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace ChartM = VornChartMetrics;

// Fills the place of a laid-out scene with a dashed frame and a caption, at the sparkline's
// height, so switching between the two bodies does not change the height of the card.
class ChartCanvasStandIn final : public QWidget {
public:
    explicit ChartCanvasStandIn(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("chart.canvasStandIn"));
        setFixedHeight(static_cast<int>(ChartM::sparklineHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        repaintOnSchemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        QPen pen(vornSeparator.resolve(environment), 1);
        // Dash lengths count in pen widths; with a pen 1 wide that is 4 drawn and 3 skipped.
        pen.setDashPattern({4, 3});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on the path, so the rectangle is pulled in by half its width to keep
        // the whole stroke inside the widget: a widget 100 wide gets a frame from 0.5 to 99.5.
        painter.drawPath(Platform::ViewKit::Shape::rounded(6).path(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
        painter.setFont(textStyleFont(TextStyle::caption2));
        // Replaces the dashed pen, because text is drawn with the painter's current pen too.
        painter.setPen(inkColor(Ink::tertiary, environment));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("the host's canvas"));
    }
};

// The inputs of one card in plain values. The canvas is a flag and not a function, so the same
// record can be printed as code as well as drawn.
struct ChartSample {
    QString kind;
    QString source;
    std::optional<QString> period;
    // Being last with a default lets a sample without a canvas leave it out of its braces.
    bool hasCanvas = false;
};

// Writes the call that would build the sample. Kind and source are written even when empty, while
// period and canvas appear only when present: a bar sample with no period and no canvas yields
// just the first two arguments.
QString chartCode(const ChartSample& sample)
{
    QList<CodeArgument> arguments{{QStringLiteral("kind"), codeString(sample.kind)}, {QStringLiteral("source"), codeString(sample.source)}};
    if (sample.period) arguments << CodeArgument{QStringLiteral("period"), codeString(*sample.period)};
    if (sample.hasCanvas) arguments << CodeArgument{QStringLiteral("canvas"), codeMember(QStringLiteral("chartCanvasStandIn"))};
    return codeCall(QStringLiteral("VornChart"), arguments);
}

// The returned builder holds its own copy of the sample, so it can outlive the caller and be run
// repeatedly, with a new card for each call.
VornBlockViewBuilder chartView(ChartSample sample)
{
    return [sample](QWidget* parent) -> QWidget* {
        // A default DrawnCanvas is empty and tests false, which is what sends the card to its
        // sparkline.
        return new VornChart({sample.kind, sample.source, sample.period, sample.hasCanvas ? chartCanvasStandIn() : DrawnCanvas()}, parent);
    };
}

VornBlockExample chartExample(QString title, ChartSample sample)
{
    return {std::move(title), chartExampleWidth, chartCode(sample), chartView(sample)};
}

VornBlockState chartState(QString name, ChartSample sample)
{
    // Resolved with the same four inputs the card passes for itself, so the listed values match
    // the card beside them. The flag stands for the card's test of whether a canvas is set.
    const VornChartStyle style = VornChartStyle::resolve(sample.kind, sample.source, sample.period, sample.hasCanvas);
    // Moving the sample is fine here: the values are read from the style, which was resolved
    // above.
    return {std::move(name), chartStateValues(style), chartView(std::move(sample))};
}

} // namespace

DrawnCanvas chartCanvasStandIn()
{
    // Passes on the parent it is given. The card calls it with null and takes ownership through
    // its layout.
    return [](QWidget* parent) -> QWidget* { return new ChartCanvasStandIn(parent); };
}

const QList<VornBlockExample>& chartExamples()
{
    static const QList<VornBlockExample> examples{
        chartExample(QStringLiteral("A weekly line chart (the corpus)"), {"line", corpusChartSource, QStringLiteral("weekly")}),
        chartExample(QStringLiteral("A bar chart with no period (the corpus)"), {"bar", "/api/metrics/revenue", std::nullopt}),
        chartExample(QStringLiteral("Pie — a kind the preview draws as a line"), {"pie", "/api/metrics/mix", std::nullopt}),
        chartExample(QStringLiteral("A host's laid-out scene replaces the sparkline"), {"area", "/api/metrics/latency", std::nullopt, true}),
    };
    return examples;
}

// Flattens a resolved style into name and text pairs; the enum and the flags go through word
// helpers, since the gallery shows text.
QList<VornBlockState::Value> chartStateValues(const VornChartStyle& style)
{
    return {{QStringLiteral("label"), style.label},
            {QStringLiteral("symbol"), style.symbol},
            {QStringLiteral("preview"), rawValue(style.preview)},
            {QStringLiteral("showsSource"), flagWord(style.showsSource)},
            {QStringLiteral("showsPeriod"), flagWord(style.showsPeriod)},
            {QStringLiteral("drawsCanvas"), flagWord(style.drawsCanvas)},
            {QStringLiteral("accessibilityLabel"), style.accessibilityLabel}};
}

const QList<VornBlockState>& chartStates()
{
    static const QList<VornBlockState> states{
        chartState(QStringLiteral("line, sourced, with a period"), {"line", corpusChartSource, QStringLiteral("weekly")}),
        chartState(QStringLiteral("bar"), {"bar", "/api/metrics/revenue", std::nullopt}),
        chartState(QStringLiteral("no source, no period"), {"line", QString(), std::nullopt}),
        chartState(QStringLiteral("the host laid it out"), {"area", "/api/metrics/latency", std::nullopt, true}),
    };
    return states;
}

const QList<VornBlockProp>& chartProps()
{
    using P = VornBlockProp::Provenance;
    // Provenance tells where a value comes from in a document. The names can differ, as with kind,
    // which is read from the type attribute; canvas has no attribute and is marked as wiring.
    static const QList<VornBlockProp> props{
        {QStringLiteral("kind"), QStringLiteral("String"), P::attribute(QStringLiteral("type")),
         QStringLiteral("the eight chart kinds; the head's word and mark. `title=` is a spec attribute the FFI does not "
                        "carry (NativeBlock.chart has chartType, source, period and scene), so no prop can name it yet "
                        "(0.22.0 batch)")},
        {QStringLiteral("source"), QStringLiteral("String"), P::attribute(QStringLiteral("source")),
         QStringLiteral("monospaced and middle-truncated; blank draws no line")},
        {QStringLiteral("period"), QStringLiteral("String?"), P::attribute(QStringLiteral("period")),
         QStringLiteral("the caption under the body")},
        {QStringLiteral("canvas"), QStringLiteral("AnyView?"), P::wiring(),
         QStringLiteral("the laid-out scene as a drawn view: the parser's geometry handed over by the adapter through "
                        "DiagramCanvasView, so the component depends on the view kit alone; nil keeps the sparkline")},
    };
    return props;
}

const QList<VornBlockMetric>& chartMetrics()
{
    const QString pt = QStringLiteral("pt");
    // The numbers are the constants the card itself draws with, so changing one updates both the
    // drawing and this table.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), ChartM::padding, pt},
        {QStringLiteral("spacing"), ChartM::spacing, pt},
        {QStringLiteral("sparklineHeight"), ChartM::sparklineHeight, pt},
        {QStringLiteral("axisWidth"), ChartM::axisWidth, pt},
        {QStringLiteral("lineWidth"), ChartM::lineWidth, pt},
        {QStringLiteral("barWidthRatio"), ChartM::barWidthRatio, QStringLiteral("ratio")},
        {QStringLiteral("barMinimumHeight"), ChartM::barMinimumHeight, pt},
        {QStringLiteral("barCornerRadius"), ChartM::barCornerRadius, pt},
        {QStringLiteral("barFillOpacity"), ChartM::barFillOpacity, QStringLiteral("alpha")},
    };
    return metrics;
}

// Translates knob settings into card inputs. A switched-off source or period keeps the default of
// the props: with bar picked, source on and the other two off, the result is a bar chart with the
// corpus source and no canvas. The knob names are matched as strings, so renaming one means
// changing it here and in chartKnobs together.
ChartKnobProps chartKnobProps(const VornBlockKnobValues& values)
{
    ChartKnobProps props;
    props.kind = values.pick(QStringLiteral("kind"));
    if (values.isOn(QStringLiteral("source"))) props.source = corpusChartSource;
    if (values.isOn(QStringLiteral("period"))) props.period = QStringLiteral("weekly");
    props.hasCanvas = values.isOn(QStringLiteral("canvas"));
    return props;
}

QString chartKnobCode(const VornBlockKnobValues& values)
{
    // Goes through the same translation as the live preview, so the snippet shows the settings the
    // card is drawn with.
    const ChartKnobProps props = chartKnobProps(values);
    return chartCode({props.kind, props.source, props.period, props.hasCanvas});
}

const VornBlockKnobs& chartKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("kind"), {"line", "bar", "pie", "area"}, QStringLiteral("line")),
         VornBlockKnob::toggle(QStringLiteral("source"), true), VornBlockKnob::toggle(QStringLiteral("period"), true),
         VornBlockKnob::toggle(QStringLiteral("canvas"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const ChartKnobProps props = chartKnobProps(values);
            // The builder is made and run in one step, so each change of the knobs that calls this
            // gets a new card and not an updated one.
            return chartView({props.kind, props.source, props.period, props.hasCanvas})(parent);
        },
        chartKnobCode,
    };
    return knobs;
}

const VornBlockEntry& chart()
{
    // Building the entry calls the list functions, which build their own statics first if they
    // have not been used yet, so the order in which the gallery asks for them does not matter.
    static const VornBlockEntry entry{
        QStringLiteral("chart"),
        QStringLiteral("VornChart"),
        QStringLiteral("ChartBlockView"),
        QStringLiteral("VornChartStyle"),
        QStringLiteral("Blocks/Chart"),
        VornBlockTier::content,
        QStringLiteral("The chart card — the kind, the data source and either the scene vorn-parse laid out or a "
                       "deterministic sparkline: a preview, never a live binding."),
        QStringLiteral("bar-chart"),
        chartExamples(),
        chartStates(),
        chartProps(),
        chartMetrics(),
        chartCode({"line", corpusChartSource, QStringLiteral("weekly")}),
        QStringLiteral("::chart[type=line source=\"/api/metrics/wau\" period=weekly]\n::"),
        chartKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
