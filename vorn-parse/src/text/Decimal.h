#pragma once
// The one reader and the one writer of decimal numbers in markup: attribute values, size readers
// and the texts numbers are shown as.
#include <optional>
#include <string>
#include <string_view>

namespace vorn_parse::text {

// Optional sign, digits with an optional point (at least one digit), optional exponent; or
// "inf", "infinity", "nan" in any case with an optional sign. Too large reads as infinity.
std::optional<double> read_decimal(std::string_view s);

// Shortest text that reads back the same, never in exponent form: 3, 2.5, -0.5, 1000,
// "inf", "-inf", "NaN".
std::string write_decimal(double value);

} // namespace vorn_parse::text
