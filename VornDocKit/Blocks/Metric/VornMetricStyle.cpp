/*
 * Turns the authored strings of a metric tile into display decisions. resolve is the way in: it
 * reads the trend text through trendFrom and the gauge through fraction, which calls number for
 * the ceiling, the figure and the floor. The functions keep no state, and input that cannot be
 * read gives an empty optional, or neutral for a trend, not an error.
 */
#include "VornDocKit/Blocks/Metric/VornMetricStyle.h"

#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/SystemChrome.h"

#include <charconv>
#include <cmath>
#include <string>

namespace VornDocKit {

QString VornMetricStyle::rawValue(Trend trend)
{
    switch (trend) {
    case Trend::up: return QStringLiteral("up");
    case Trend::down: return QStringLiteral("down");
    case Trend::flat: return QStringLiteral("flat");
    case Trend::neutral: return QStringLiteral("neutral");
    }
    return {};
}

std::optional<VornMetricStyle::Trend> VornMetricStyle::trendFromRaw(const QString& raw)
{
    // Searching through rawValue keeps the two directions of the mapping equal. A new Trend must
    // also join allTrends, or its word is not found here.
    for (Trend trend : allTrends)
        if (rawValue(trend) == raw) return trend;
    return std::nullopt;
}

VornMetricStyle::Trend VornMetricStyle::trendFrom(const QString& text)
{
    const QString word = text.trimmed().toLower();
    // The space in "up " demands a whole word: "up 3%" rises, while "upward" ends as neutral.
    if (word.startsWith(QLatin1Char('+')) || word == u"up" || word.startsWith(u"up ")) return Trend::up;
    if (word.startsWith(QLatin1Char('-')) || word == u"down" || word.startsWith(u"down ")) return Trend::down;
    if (word == u"flat" || word == u"==") return Trend::flat;
    return Trend::neutral;
}

QString VornMetricStyle::symbol(Trend trend)
{
    // Flat and neutral share an arrow, so tint is what tells them apart.
    switch (trend) {
    case Trend::up: return QStringLiteral("arrow.up.right");
    case Trend::down: return QStringLiteral("arrow.down.right");
    case Trend::flat:
    case Trend::neutral: return QStringLiteral("arrow.right");
    }
    return {};
}

QColor VornMetricStyle::tint(Trend trend, Platform::ViewKit::Scheme scheme)
{
    switch (trend) {
    case Trend::up: return VornDocColorWords::color(VornDocColorWord::green, scheme);
    case Trend::down: return VornDocColorWords::color(VornDocColorWord::red, scheme);
    case Trend::flat: return SystemChrome::gray(scheme);
    case Trend::neutral: return SystemChrome::accent(scheme);
    }
    return {};
}

std::optional<double> VornMetricStyle::number(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    QString walked = *text;
    walked.remove(QLatin1Char(','));
    QString buffer;
    for (const QChar c : walked) {
        // Digits are tested first, so a minus counts only while the buffer is empty: "$12.4" gives
        // 12.4, "10-20" gives 10, "8,420" gives 8420.
        if (c.isNumber() || c == QLatin1Char('.')) buffer += c;
        else if (!buffer.isEmpty()) break;
        else if (c == QLatin1Char('-')) buffer += c;
    }
    // Numerals outside ASCII (a superscript, an Arabic-Indic digit) do not read as a decimal number.
    std::string ascii;
    ascii.reserve(buffer.size());
    for (const QChar c : buffer) {
        if (c.unicode() > 0x7f) return std::nullopt;
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    if (ascii.empty()) return std::nullopt;
    double read = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), read);
    // The whole buffer must be consumed, otherwise "1.2.3" would pass as 1.2. A number too large
    // for a double is refused too.
    if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    return read;
}

std::optional<double> VornMetricStyle::fraction(const QString& value, const std::optional<QString>& minimum,
                                                const std::optional<QString>& maximum)
{
    const auto ceiling = number(maximum);
    if (!ceiling) return std::nullopt;
    const auto figure = number(value);
    if (!figure) return std::nullopt;
    double floor = 0;
    // An unreadable minimum counts as absent. Refusing equal bounds keeps the divisor above zero;
    // 400 between 200 and 1000 gives 0.25.
    if (const auto authored = number(minimum)) {
        if (!(*ceiling > *authored)) return std::nullopt;
        floor = *authored;
    } else if (!(*ceiling > 0)) {
        return std::nullopt;
    }
    const double read = (*figure - floor) / (*ceiling - floor);
    // Differences of huge numbers can overflow to infinity, and infinity over infinity is NaN,
    // which neither comparison would catch.
    if (std::isnan(read) || read < 0) return 0.0;
    return std::min(read, 1.0);
}

QString VornMetricStyle::gaugeAccessibilityLabel(double fraction)
{
    return QString::number(static_cast<long long>(std::round(fraction * 100))) +
           QStringLiteral(" percent of the authored maximum");
}

VornMetricStyle VornMetricStyle::resolve(const std::optional<QString>& trend, const std::optional<QString>& unit,
                                         const QString& value, const std::optional<QString>& minimum,
                                         const std::optional<QString>& maximum)
{
    VornMetricStyle style;
    // A blank trend means no chip; trendFrom would read it as neutral.
    if (trend && !trend->trimmed().isEmpty()) style.trend = trendFrom(*trend);
    style.showsUnit = unit && !unit->isEmpty();
    style.gaugeFraction = fraction(value, minimum, maximum);
    return style;
}

} // namespace VornDocKit
