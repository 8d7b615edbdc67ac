#include "VornDocKit/Catalog/VornBlockPage.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace VornDocKit {

namespace {

QString shortest(double value, std::chars_format form)
{
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, form);
    return QString::fromLatin1(text, written.ptr - text);
}

} // namespace

QString VornBlockPage::format(double value)
{
    if (std::isnan(value)) return QStringLiteral("nan");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // 2^63 itself is a double but no 64-bit signed integer.
    constexpr double integerLimit = 9223372036854775808.0;
    const double magnitude = std::fabs(value);
    if (value == std::trunc(value)) {
        if (value >= -integerLimit && value < integerLimit) return QString::number(static_cast<std::int64_t>(value));
        return shortest(value, std::chars_format::scientific);
    }
    // to_chars without a precision writes the shortest text that reads back the same double, the one
    // nearest to it among equally short ones; its exponent form has at least two exponent digits.
    return shortest(value, magnitude >= 0.0001 ? std::chars_format::fixed : std::chars_format::scientific);
}

} // namespace VornDocKit
