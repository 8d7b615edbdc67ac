/*
 * Draws the chart card as a head row, a replaceable body and a period line. The constructor builds
 * the lasting widgets empty, then refresh fills them from the props; setProps goes through the
 * same refresh, so both routes end in the same state. Each refresh makes a new body, either the
 * widget the canvas function returns or a sparkline. The sparkline takes its shapes from two
 * static functions over a fixed sample, so no chart data reaches it.
 */
#include "VornDocKit/Blocks/Chart/VornChart.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace VornDocKit {

namespace ChartM = VornChartMetrics;
using Platform::ViewKit::Shape;

VornChartSparkline::VornChartSparkline(VornChartStyle::Preview preview, QWidget* parent) : QWidget(parent), preview_(preview)
{
    setObjectName(QStringLiteral("chart.sparkline"));
    setFixedHeight(static_cast<int>(ChartM::sparklineHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
}

QSize VornChartSparkline::sizeHint() const { return {200, static_cast<int>(ChartM::sparklineHeight)}; }

// Splits the width into equal slots, one per sample value, and centres a narrower bar in each.
// Eight values across 80 give slots of 10, and each bar is 10 times the width ratio wide.
std::vector<QRectF> VornChartSparkline::bars(double width, double height)
{
    const auto& values = VornChartStyle::sample();
    const int count = static_cast<int>(values.size());
    std::vector<QRectF> rects;
    for (int i = 0; i < count; ++i) {
        const double v = values[static_cast<size_t>(i)];
        const double w = width / count * ChartM::barWidthRatio;
        const double h = std::max(v * height, ChartM::barMinimumHeight);
        // Measured from the top, since y grows downwards. A bar above the minimum height stands
        // exactly on the base line: value 0.5 in a height of 40 gives centre 30 and height 20, so
        // it spans 20 to 40.
        const QPointF centre(VornChartStyle::barCentre(i, count, width), height - v * height / 2);
        rects.emplace_back(centre.x() - w / 2, centre.y() - h / 2, w, h);
    }
    return rects;
}

QPolygonF VornChartSparkline::line(double width, double height)
{
    const auto& values = VornChartStyle::sample();
    const auto count = static_cast<int>(values.size());
    QPolygonF points;
    for (int i = 0; i < count; ++i) {
        // The points run from edge to edge, so n values leave n - 1 gaps: eight values across 70
        // sit 10 apart. A single value has no gap to divide by and lands at x 0.
        const double x = count < 2 ? i * width : i * (width / (count - 1));
        points << QPointF(x, height - height * values[static_cast<size_t>(i)]);
    }
    return points;
}

void VornChartSparkline::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    painter.setPen(QPen(vornSeparator.resolve(environment), ChartM::axisWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawLine(QPointF(0, h), QPointF(w, h));
    QColor accent = environment.vornTheme.accent;
    if (preview_ == VornChartStyle::Preview::bar) {
        // Scales the alpha the accent already has instead of replacing it, so a translucent theme
        // accent stays translucent in the bars.
        accent.setAlphaF(static_cast<float>(accent.alphaF() * ChartM::barFillOpacity));
        for (const QRectF& bar : bars(w, h)) Shape::rounded(ChartM::barCornerRadius).fill(painter, bar, accent);
    } else {
        painter.setPen(QPen(accent, ChartM::lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        painter.drawPolyline(line(w, h));
    }
}

VornChart::VornChart(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("chart"));
    auto* column = new QVBoxLayout(this);
    const int pad = static_cast<int>(ChartM::padding);
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(static_cast<int>(ChartM::spacing));
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(static_cast<int>(ChartM::headSpacing));
    const QFont labelFont = textStyleFont(TextStyle::caption, QFont::DemiBold);
    symbol_ = new VornDocSymbolMark(QString(), textStyleSize(TextStyle::caption),
                                    [](const QWidget* mark) { return inkColor(Ink::secondary, VornDocEnvironment::of(mark)); });
    label_ = new VornDocLineLimitedText(QString(), labelFont, 1, Ink::secondary);
    label_->setObjectName(QStringLiteral("chart.label"));
    source_ = new VornDocLineLimitedText(QString(), textStyleMonoFont(TextStyle::caption), 1, Ink::secondary, Qt::ElideMiddle);
    source_->setObjectName(QStringLiteral("chart.source"));
    source_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* labelRow = new QHBoxLayout;
    labelRow->setSpacing(4);
    labelRow->addWidget(symbol_, 0, Qt::AlignVCenter);
    labelRow->addWidget(label_, 0, Qt::AlignVCenter);
    head->addLayout(labelRow);
    head->addStretch(1);
    head->addWidget(source_, 0, Qt::AlignVCenter);
    column->addLayout(head);
    period_ = new VornDocLineLimitedText(QString(), textStyleFont(TextStyle::caption2), 4, Ink::tertiary);
    period_->setObjectName(QStringLiteral("chart.period"));
    column->addWidget(period_);
    install();
    // Must come after the head and the period are in the column, because refresh writes to those
    // widgets and inserts the body between them.
    refresh();
    repaintOnSchemeChange(this);
}

void VornChart::setProps(Props props)
{
    props_ = std::move(props);
    refresh();
}

VornChartStyle VornChart::style() const
{
    // The style learns only whether a canvas function is set, not what it will return when called.
    return VornChartStyle::resolve(props_.kind, props_.source, props_.period, static_cast<bool>(props_.canvas));
}

// Null while the body is a canvas widget of another type, so callers have to check the result.
VornChartSparkline* VornChart::sparkline() const { return dynamic_cast<VornChartSparkline*>(body_); }

void VornChart::refresh()
{
    const VornChartStyle resolved = style();
    symbol_->setSymbol(resolved.symbol);
    label_->setText(resolved.label);
    // Follows setText because the hint depends on the new text. Holding the label at its full
    // width leaves the source, which elides in the middle, to give way in a narrow card.
    label_->setMinimumWidth(label_->sizeHint().width());
    source_->setText(props_.source);
    source_->setVisible(resolved.showsSource);
    // Destroys the old body at once, which also takes it out of the layout; a pointer obtained
    // earlier from body() is invalid after this. On the first call the body is null and nothing
    // happens.
    delete body_;
    // Created without a parent; inserting it in the layout below makes the card its parent and
    // owner.
    body_ = props_.canvas ? props_.canvas(nullptr) : new VornChartSparkline(resolved.preview);
    // A canvas function may return null, and the card then still gets a sparkline, so body_ is set
    // after each refresh.
    if (!body_) body_ = new VornChartSparkline(resolved.preview);
    // With the old body gone the column holds the head at 0 and the period at 1, so inserting at 1
    // puts the new body between them.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, body_);
    period_->setText(props_.period.value_or(QString()));
    period_->setVisible(resolved.showsPeriod);
    updateGeometry();
    update();
}

void VornChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    Shape::rounded(environment.vornTheme.radiusCard).fill(painter, QRectF(rect()), vornSecondaryBackground.resolve(environment));
}

} // namespace VornDocKit
