/*
 * Formats doubles through std::to_chars, which ignores the locale, and gives NaN and infinities
 * fixed spellings.
 */
#include "RuruvavOzed/Export/DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace RuruvavOzed::DecimalText {

std::string fixed(double value, int digits) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    // The largest double has 309 digits before the point, so with sign and point there is still
    // room for 89 decimals.
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, std::max(0, digits));
    if (ec != std::errc())
        return "0";
    return std::string(buf, end);
}

std::string shortest(double value) {
    if (!std::isfinite(value))
        return fixed(value, 0);
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc())
        return "0";
    return std::string(buf, end);
}

bool readsAsZero(const std::string& text) {
    // Sign and point are ignored, so the "-0.0" that fixed(-0.04, 1) gives counts as zero, as does
    // empty text.
    return std::none_of(text.begin(), text.end(), [](char c) { return c >= '1' && c <= '9'; });
}

} // namespace RuruvavOzed::DecimalText
