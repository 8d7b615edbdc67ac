#pragma once

#include <string>

namespace RuruvavOzed {

/// Numbers as the studio writes them, independent of the process locale (Qt sets the C locale
/// from the environment, where printf would write a decimal comma).
namespace DecimalText {

/// printf's "%.Nf": fixed point, `digits` decimals, rounded to nearest.
std::string fixed(double value, int digits);
/// The shortest decimal text that reads back as the same double ("6.5", "7", "0.1").
std::string shortest(double value);
/// True when the text holds no digit other than 0 ("0.0", "-0.00").
bool readsAsZero(const std::string& text);

} // namespace DecimalText
} // namespace RuruvavOzed
