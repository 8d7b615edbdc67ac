/*
 * Picks the first non-empty line from a tool's output, and turns JSON and numbers into text or
 * JSON values without throwing on unwritable or non-finite input.
 */
#include "OxbaneStudio/Model/Zorlo/VornDeviceToolResult.h"

#include <cmath>

namespace OxbaneStudio {

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029);
}

} // namespace

QString VornDeviceToolResult::firstLine() const
{
    qsizetype start = 0;
    while (start < output.size()) {
        // An empty stretch is skipped, so "\r\n" needs no case of its own: the gap between its two
        // characters counts as one more empty line. "\r\nabc\ndef" gives "abc".
        qsizetype end = start;
        while (end < output.size() && !isLineBreak(output.at(end)))
            ++end;
        if (end > start)
            return output.mid(start, end - start);
        start = end + 1;
    }
    return output;
}

QString ZorloFormat::compact(const VornAPIKit::JSONValue &value)
{
    try {
        return QString::fromUtf8(value.data());
    } catch (const std::exception &) {
        return QStringLiteral("{}");
    }
}

QString ZorloFormat::trimmed(float value)
{
    if (std::isfinite(value) && std::trunc(value) == value)
        return QString::number(qint64(value));
    return QString::asprintf("%.2f", double(value));
}

VornAPIKit::JSONValue ZorloFormat::rounded(std::optional<double> value, int places)
{
    // JSON has no NaN or infinity, so both become null here, before any arithmetic.
    if (!value || !std::isfinite(*value))
        return nullptr;
    const double scale = std::pow(10.0, places);
    // A number this large has no decimals left to round; scaling it would overflow to infinity,
    // which no JSON can carry.
    if (!std::isfinite(*value * scale))
        return *value;
    // With one decimal, 2.25 becomes 22.5, rounds to 23 and comes back as 2.3.
    return std::round(*value * scale) / scale;
}

} // namespace OxbaneStudio
