/*
 * Turns a chart's raw kind, source and period into ready display values. resolve trims its inputs,
 * passes the trimmed kind to headWord and symbolFor and fills the remaining flags itself. Nothing
 * is kept between calls: equal inputs give equal styles.
 */
#include "VornDocKit/Blocks/Chart/VornChartStyle.h"

#include "VornDocKit/Words.h"

#include <QTextBoundaryFinder>

namespace VornDocKit {

namespace {
// Spaces and tabs only, not line breaks.
QString chartTrimmed(const QString& text) { return trimSpacesAndTabs(text).toString(); }
}  // namespace

QString VornChartStyle::headWord(const QString& word)
{
    if (word.isEmpty()) return word;
    // The first character as a whole grapheme, so a letter with its accent stays one.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = graphemes.toNextBoundary();
    // toNextBoundary gives -1 when it finds no boundary; taking one code unit then keeps left and
    // mid splitting the word without loss.
    const qsizetype first = end > 0 ? end : 1;
    return word.left(first).toUpper() + word.mid(first);
}

QString VornChartStyle::symbolFor(const QString& kind)
{
    const QString word = kind.toLower();
    if (word == u"bar" || word == u"stacked-bar") return QStringLiteral("chart.bar.fill");
    if (word == u"pie" || word == u"donut") return QStringLiteral("chart.pie.fill");
    if (word == u"area") return QStringLiteral("chart.xyaxis.line");
    return QStringLiteral("chart.line.uptrend.xyaxis");
}

double VornChartStyle::barCentre(int index, int count, double width)
{
    if (count <= 0) return 0;
    // The middle of the bar's equal slot: index 1 of 4 across 200 is 1.5 * 50 = 75.
    return (index + 0.5) * (width / count);
}

const std::array<double, 8>& VornChartStyle::sample()
{
    static const std::array<double, 8> values{0.25, 0.5, 0.38, 0.72, 0.55, 0.85, 0.62, 0.95};
    return values;
}

VornChartStyle VornChartStyle::resolve(const QString& kind, const QString& source, const std::optional<QString>& period,
                                       bool hasCanvas)
{
    VornChartStyle style;
    style.kind = chartTrimmed(kind);
    const QString trimmedSource = chartTrimmed(source);
    style.label = headWord(style.kind) + QStringLiteral(" chart");
    style.symbol = symbolFor(style.kind);
    // A substring test, unlike the exact words in symbolFor, so "stacked-bar" previews as bars;
    // "pie" and "donut" fall to the line.
    style.preview = style.kind.toLower().contains(u"bar") ? Preview::bar : Preview::line;
    style.showsSource = !trimmedSource.isEmpty();
    style.showsPeriod = period && !chartTrimmed(*period).isEmpty();
    style.drawsCanvas = hasCanvas;
    // Uses the kind as authored, not the upper-cased label: "bar" without a source reads "bar
    // chart of sample data".
    style.accessibilityLabel =
        style.kind + QStringLiteral(" chart of ") + (style.showsSource ? trimmedSource : QStringLiteral("sample data"));
    return style;
}

QString rawValue(VornChartStyle::Preview preview)
{
    return preview == VornChartStyle::Preview::bar ? QStringLiteral("bar") : QStringLiteral("line");
}

std::optional<VornChartStyle::Preview> chartPreviewFromRaw(QStringView raw)
{
    if (raw == u"line") return VornChartStyle::Preview::line;
    if (raw == u"bar") return VornChartStyle::Preview::bar;
    return std::nullopt;
}

} // namespace VornDocKit
