#pragma once
// Numbers in the one-line texts the ear and the reference set hand to the assistant: C-style fixed
// point with a full stop whatever the locale, every "-" written as the minus sign U+2212, a
// missing number as an em dash, and "+" before a signed value of zero or above.

#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed::ReadingText {

inline constexpr const char* dot = " · ";
inline constexpr const char* dash = "—";
inline constexpr const char* arrow = " → ";

std::string fixed(double value, int digits);
std::string fixed(const std::optional<double>& value, int digits);
std::string signedFixed(double value, int digits);
std::string signedFixed(const std::optional<double>& value, int digits);

// printf's "%+.Nf" without the locale, for log lines and notes: hyphen-minus, "+" before zero
// and positive values.
std::string plainSigned(double value, int digits);

std::string join(const std::vector<std::string>& items, const std::string& separator);

} // namespace RuruvavOzed::ReadingText
