#include "VornDocKit/Blocks/Metric/VornMetric.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocFittingText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace MetricM = VornMetricMetrics;
using Platform::ViewKit::Shape;

namespace {

QFont metricValueFont() { return VornDocFonts::systemFont(MetricM::valueSize, QFont::Bold); }
QFont metricUnitFont() { return textStyleFont(TextStyle::headline); }
QFont metricChipFont() { return textStyleFont(TextStyle::caption, QFont::DemiBold); }

// The figure and its unit on one baseline: the figure shrinks (to 0.6 of its size) and then loses its
// end before the unit gives up any room.
class MetricValueLine final : public QWidget {
public:
    MetricValueLine()
    {
        setObjectName(QStringLiteral("metric.value"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(static_cast<int>(std::ceil(QFontMetricsF(metricValueFont()).height())));
        repaintOnSchemeChange(this);
    }
    void set(QString value, std::optional<QString> unit)
    {
        value_ = std::move(value);
        unit_ = std::move(unit);
        updateGeometry();
        update();
    }
    QString unit() const { return unit_.value_or(QString()); }
    double unitWidth() const
    {
        return unit_ ? QFontMetricsF(metricUnitFont()).horizontalAdvance(*unit_) + MetricM::valueUnitSpacing : 0;
    }
    QFont valueFont() const
    {
        return VornDocFittingText::fitted(value_, metricValueFont(), MetricM::valueMinimumScale, width() - unitWidth());
    }
    QSize sizeHint() const override
    {
        return {static_cast<int>(std::ceil(QFontMetricsF(metricValueFont()).horizontalAdvance(value_) + unitWidth())), height()};
    }
    QSize minimumSizeHint() const override { return {static_cast<int>(std::ceil(unitWidth())), height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        const double baseline = QFontMetricsF(metricValueFont()).ascent();
        const QFont font = valueFont();
        const QFontMetricsF metrics(font);
        const QString shown = metrics.elidedText(value_, Qt::ElideRight, std::max(0.0, width() - unitWidth()));
        painter.setFont(font);
        painter.setPen(inkColor(Ink::primary, environment));
        painter.drawText(QPointF(0, baseline), shown);
        if (!unit_) return;
        painter.setFont(metricUnitFont());
        painter.setPen(inkColor(Ink::secondary, environment));
        painter.drawText(QPointF(metrics.horizontalAdvance(shown) + MetricM::valueUnitSpacing, baseline), *unit_);
    }

private:
    QString value_;
    std::optional<QString> unit_;
};

// The trend's symbol and the authored trend text on a capsule of the trend's tint.
class MetricTrendChip final : public QWidget {
public:
    MetricTrendChip()
    {
        setObjectName(QStringLiteral("metric.trend"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        repaintOnSchemeChange(this);
    }
    void set(VornMetricStyle::Trend trend, QString text)
    {
        trend_ = trend;
        text_ = std::move(text);
        updateGeometry();
        update();
    }
    QColor tint() const { return VornMetricStyle::tint(trend_, VornDocEnvironment::of(this).scheme()); }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(metricChipFont());
        const double symbol = metrics.height();
        return {static_cast<int>(std::ceil(symbol + MetricM::chipSpacing + metrics.horizontalAdvance(text_) +
                                           2 * MetricM::chipPaddingHorizontal)),
                static_cast<int>(std::ceil(metrics.height() + 2 * MetricM::chipPaddingVertical))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = tint();
        QColor fill = ink;
        fill.setAlphaF(static_cast<float>(MetricM::chipFillAlpha));
        Shape::capsule().fill(painter, QRectF(rect()), fill);
        const QFontMetricsF metrics(metricChipFont());
        const double side = metrics.height();
        const QRectF symbol(MetricM::chipPaddingHorizontal, (height() - side) / 2, side, side);
        Platform::ViewKit::Symbols::draw(painter, symbol.adjusted(2, 2, -2, -2), VornMetricStyle::symbol(trend_), ink);
        painter.setFont(metricChipFont());
        painter.setPen(ink);
        painter.drawText(QPointF(symbol.right() + MetricM::chipSpacing, (height() - metrics.height()) / 2 + metrics.ascent()),
                         text_);
    }

private:
    VornMetricStyle::Trend trend_ = VornMetricStyle::Trend::neutral;
    QString text_;
};

// The thin gauge: a track of the primary ink, filled from the leading edge in the platform's accent.
class MetricGauge final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    MetricGauge()
    {
        setObjectName(QStringLiteral("metric.gauge"));
        setFixedHeight(static_cast<int>(MetricM::gaugeHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        install();
        repaintOnSchemeChange(this);
    }
    void set(double fraction)
    {
        fraction_ = fraction;
        update();
    }
    double fillWidth() const { return fraction_ * width(); }
    QAccessible::Role accessibleRole() const override { return QAccessible::ProgressBar; }
    QString accessibleLabel() const override { return VornMetricStyle::gaugeAccessibilityLabel(fraction_); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        QColor track = inkColor(Ink::primary, environment);
        track.setAlphaF(static_cast<float>(MetricM::gaugeTrackAlpha));
        Shape::capsule().fill(painter, QRectF(rect()), track);
        if (fillWidth() > 0)
            Shape::capsule().fill(painter, QRectF(0, 0, fillWidth(), height()), SystemChrome::accent(environment.scheme()));
    }

private:
    double fraction_ = 0;
};

} // namespace

VornMetric::VornMetric(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("metric"));
    install();
    auto* outer = new QVBoxLayout(this);
    const int padding = static_cast<int>(MetricM::padding);
    outer->setContentsMargins(padding, padding, padding, padding);
    outer->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setSpacing(static_cast<int>(MetricM::spacing));
    auto* column = new QVBoxLayout;
    column->setSpacing(static_cast<int>(MetricM::textSpacing));
    caption_ = new QLabel;
    caption_->setObjectName(QStringLiteral("metric.caption"));
    caption_->setTextFormat(Qt::PlainText);
    caption_->setFont(textStyleFont(TextStyle::caption, QFont::Medium));
    setInk(caption_, Ink::secondary);
    column->addWidget(caption_);
    valueLine_ = new MetricValueLine;
    column->addWidget(valueLine_);
    row->addLayout(column, 1);
    chip_ = new MetricTrendChip;
    row->addWidget(chip_, 0, Qt::AlignVCenter);
    outer->addLayout(row);

    gauge_ = new MetricGauge;
    outer->addSpacing(static_cast<int>(MetricM::gaugeTopPadding));
    outer->addWidget(gauge_);
    refresh();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornMetric::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

VornMetricStyle VornMetric::style() const
{
    return VornMetricStyle::resolve(props_.trend, props_.unit, props_.value, props_.minimum, props_.maximum);
}

double VornMetric::gaugeFillWidth() const { return static_cast<MetricGauge*>(gauge_)->fillWidth(); }

void VornMetric::refresh()
{
    const VornMetricStyle resolved = style();
    caption_->setText(props_.label.toUpper());
    static_cast<MetricValueLine*>(valueLine_)->set(props_.value, resolved.showsUnit ? props_.unit : std::nullopt);
    if (resolved.trend) static_cast<MetricTrendChip*>(chip_)->set(*resolved.trend, *props_.trend);
    chip_->setVisible(resolved.showsTrend());
    static_cast<MetricGauge*>(gauge_)->set(resolved.gaugeFraction.value_or(0));
    gauge_->setVisible(resolved.showsGauge());
    // The gap above the gauge goes with it.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    if (auto* gap = outer->itemAt(1)->spacerItem())
        gap->changeSize(0, resolved.showsGauge() ? static_cast<int>(MetricM::gaugeTopPadding) : 0);
    outer->invalidate();
    update();
}

QString VornMetric::accessibleLabel() const
{
    const VornMetricStyle resolved = style();
    QStringList parts{props_.label.toUpper(), props_.value};
    if (resolved.showsUnit) parts << *props_.unit;
    if (resolved.trend) parts << *props_.trend;
    if (resolved.gaugeFraction) parts << VornMetricStyle::gaugeAccessibilityLabel(*resolved.gaugeFraction);
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

void VornMetric::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Shape::rounded(MetricM::cornerRadius)
        .fill(painter, QRectF(rect()), VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(this));
}

} // namespace VornDocKit
