/*
 * Measures and paints a tile with a caption, a figure, an optional unit, a trend chip and a gauge.
 * The constructor and setProps() both end in refresh(), which resolves the style and shapes the
 * caption before asking for a new layout and repaint. layOut() then turns that kept state into
 * rectangles, and the size hints, the rectangle getters and paintEvent all take their geometry
 * from it. Because layOut() reads style_ and captionHeight_, props_ must not change without a
 * refresh().
 */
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
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace MetricM = VornMetricMetrics;
using Platform::ViewKit::Shape;

namespace {

QFont metricValueFont() { return VornDocFonts::systemFont(MetricM::valueSize, QFont::Bold); }
QFont metricUnitFont() { return textStyleFont(TextStyle::headline); }
QFont metricChipFont() { return textStyleFont(TextStyle::caption, QFont::DemiBold); }

QFont metricCaptionFont() { return textStyleFont(TextStyle::caption, QFont::Medium); }
// Taken from the full-size font even when the figure is drawn smaller, so shrinking a long value
// does not change the tile's height.
int valueLineHeight() { return static_cast<int>(std::ceil(QFontMetricsF(metricValueFont()).height())); }
// Includes the gap before the unit, so without a unit neither takes any room.
double unitWidth(const std::optional<QString>& unit)
{
    return unit ? QFontMetricsF(metricUnitFont()).horizontalAdvance(*unit) + MetricM::valueUnitSpacing : 0;
}

// The text height counts towards the width too, because the symbol sits in a square of that side.
// paintChip places its parts with the same metrics, so the two must change together.
QSize chipSize(const QString& text)
{
    const QFontMetricsF metrics(metricChipFont());
    return {static_cast<int>(std::ceil(metrics.height() + MetricM::chipSpacing + metrics.horizontalAdvance(text) +
                                       2 * MetricM::chipPaddingHorizontal)),
            static_cast<int>(std::ceil(metrics.height() + 2 * MetricM::chipPaddingVertical))};
}

// The figure and its unit on one baseline: the figure shrinks (to 0.6 of its size) and then loses its
// end before the unit gives up any room.
void paintValueLine(QPainter& painter, const QRect& line, const QString& value, const std::optional<QString>& unit,
                    const VornDocEnvironment& environment)
{
    // The baseline comes from the full-size font, which keeps a shrunken figure level with its
    // unit.
    const double baseline = line.top() + QFontMetricsF(metricValueFont()).ascent();
    const double room = std::max(0.0, line.width() - unitWidth(unit));
    const QFont font = VornDocFittingText::fitted(value, metricValueFont(), MetricM::valueMinimumScale, line.width() - unitWidth(unit));
    const QFontMetricsF metrics(font);
    // Takes effect when the figure is still too wide at its smallest scale; a figure that fits
    // comes back whole.
    const QString shown = metrics.elidedText(value, Qt::ElideRight, room);
    painter.setFont(font);
    painter.setPen(inkColor(Ink::primary, environment));
    painter.drawText(QPointF(line.left(), baseline), shown);
    if (!unit) return;
    painter.setFont(metricUnitFont());
    painter.setPen(inkColor(Ink::secondary, environment));
    // Placed after the text as actually shown, so the unit follows closely behind a shrunken or
    // elided figure.
    painter.drawText(QPointF(line.left() + metrics.horizontalAdvance(shown) + MetricM::valueUnitSpacing, baseline), *unit);
}

// The trend's symbol and the authored trend text on a capsule of the trend's tint.
void paintChip(QPainter& painter, const QRect& chip, VornMetricStyle::Trend trend, const QString& text, const VornDocEnvironment& environment)
{
    const QColor ink = VornMetricStyle::tint(trend, environment.scheme());
    QColor fill = ink;
    fill.setAlphaF(static_cast<float>(MetricM::chipFillAlpha));
    Shape::capsule().fill(painter, QRectF(chip), fill);
    const QFontMetricsF metrics(metricChipFont());
    const double side = metrics.height();
    const QRectF symbol(chip.left() + MetricM::chipPaddingHorizontal, chip.top() + (chip.height() - side) / 2, side, side);
    // Inset by 2 on each side: a 16 pixel square leaves 12 for the symbol.
    Platform::ViewKit::Symbols::draw(painter, symbol.adjusted(2, 2, -2, -2), VornMetricStyle::symbol(trend), ink);
    painter.setFont(metricChipFont());
    painter.setPen(ink);
    painter.drawText(QPointF(symbol.right() + MetricM::chipSpacing, chip.top() + (chip.height() - metrics.height()) / 2 + metrics.ascent()), text);
}

// The thin gauge: a track of the primary ink, filled from the leading edge in the platform's accent.
void paintGauge(QPainter& painter, const QRect& gauge, double fraction, const VornDocEnvironment& environment)
{
    QColor track = inkColor(Ink::primary, environment);
    track.setAlphaF(static_cast<float>(MetricM::gaugeTrackAlpha));
    Shape::capsule().fill(painter, QRectF(gauge), track);
    // A fraction of 0.25 on a gauge 200 wide fills 50; at zero the track is left bare.
    const double fill = fraction * gauge.width();
    if (fill > 0) Shape::capsule().fill(painter, QRectF(gauge.left(), gauge.top(), fill, gauge.height()), SystemChrome::accent(environment.scheme()));
}

} // namespace

VornMetric::VornMetric(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("metric"));
    install();
    // The height is fixed because layOut() gives the same one at every width.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    refresh();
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

// Works from the kept style_, so dereferencing the trend relies on style_ having been resolved
// from the present props_. Widths are held at zero or more, since minimumSizeHint() asks for a
// layout at width 0.
VornMetric::Parts VornMetric::layOut(int width) const
{
    // The caption over the figure line on the left, the chip centred beside them, the gauge under both.
    const int padding = static_cast<int>(MetricM::padding);
    const int captionH = captionHeight_;
    const int columnH = captionH + static_cast<int>(MetricM::textSpacing) + valueLineHeight();
    const QSize chip = style_.showsTrend() ? chipSize(*props_.trend) : QSize();
    const int rowH = std::max(columnH, chip.height());
    const int rowW = std::max(0, width - 2 * padding);
    const int columnW = style_.showsTrend() ? std::max(0, rowW - static_cast<int>(MetricM::spacing) - chip.width()) : rowW;
    Parts parts;
    // When the chip is taller than the text column, the caption's rectangle takes the surplus and
    // the figure stays at the row's bottom. With a caption of 14, spacing of 4 and a figure line
    // of 34, the column is 52; a chip of 60 makes the caption's rectangle 60 - 52 + 14 = 22 high.
    parts.caption = QRect(padding, padding, columnW, rowH - columnH + captionH);
    // QRect::bottom() is the last row inside the rectangle, hence the added 1 here and after the
    // gauge.
    parts.value = QRect(padding, parts.caption.bottom() + 1 + static_cast<int>(MetricM::textSpacing), columnW, valueLineHeight());
    if (style_.showsTrend()) parts.chip = QRect(QPoint(padding + rowW - chip.width(), padding + (rowH - chip.height()) / 2), chip);
    int bottom = padding + rowH;
    if (style_.showsGauge()) {
        parts.gauge = QRect(padding, bottom + static_cast<int>(MetricM::gaugeTopPadding), rowW, static_cast<int>(MetricM::gaugeHeight));
        bottom = parts.gauge.bottom() + 1;
    }
    parts.height = bottom + padding;
    return parts;
}

// Finds the width at which the caption and the full-size figure both fit beside the chip, then
// lays the tile out at that width to get its height.
QSize VornMetric::sizeHint() const
{
    const int padding = static_cast<int>(MetricM::padding);
    const int figure = static_cast<int>(std::ceil(QFontMetricsF(metricValueFont()).horizontalAdvance(props_.value) +
                                                  unitWidth(style_.showsUnit ? props_.unit : std::nullopt)));
    int row = std::max(caption_.sizeHint().width(), figure);
    if (style_.showsTrend()) row += static_cast<int>(MetricM::spacing) + chipSize(*props_.trend).width();
    return {row + 2 * padding, layOut(row + 2 * padding).height};
}

// The width is the bare padding, as the figure can shrink and elide; the height is the full one,
// because it does not vary with width.
QSize VornMetric::minimumSizeHint() const { return {2 * static_cast<int>(MetricM::padding), layOut(0).height}; }

double VornMetric::gaugeFillWidth() const
{
    return style_.showsGauge() ? *style_.gaugeFraction * gaugeRect().width() : 0;
}

// The style and the caption height come first because the size hints depend on both.
// updateGeometry() is needed as well as update(), since a new value, chip or gauge can change the
// hints and not just the pixels.
void VornMetric::refresh()
{
    style_ = style();
    // Shaped once here: every measure and paint draws this same line.
    caption_ = VornDocKeptLabel({captionText(), metricCaptionFont()});
    captionHeight_ = caption_.sizeHint().height();
    updateGeometry();
    update();
}

QString VornMetric::accessibleLabel() const
{
    const VornMetricStyle resolved = style();
    QStringList parts{props_.label.toUpper(), props_.value};
    if (resolved.showsUnit) parts << *props_.unit;
    if (resolved.trend) parts << *props_.trend;
    if (resolved.gaugeFraction) parts << VornMetricStyle::gaugeAccessibilityLabel(*resolved.gaugeFraction);
    // Drops empty parts so the joined text has no stray commas: an empty label with the value "42"
    // and no extras reads "42".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

void VornMetric::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    Shape::rounded(MetricM::cornerRadius)
        .fill(painter, QRectF(rect()), VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment));
    // Laid out once per paint from the current width, so all the parts below share the same
    // geometry.
    const Parts parts = laidOut();
    caption_.paint(painter, parts.caption, inkColor(Ink::secondary, environment));
    paintValueLine(painter, parts.value, props_.value, style_.showsUnit ? props_.unit : std::nullopt, environment);
    if (style_.trend) paintChip(painter, parts.chip, *style_.trend, *props_.trend, environment);
    if (style_.gaugeFraction) paintGauge(painter, parts.gauge, *style_.gaugeFraction, environment);
}

} // namespace VornDocKit
