/*
 * Numbers are formatted by DecimalText; the functions here then swap the sign character, add a
 * plus or put the dash in place of a missing value. plainSigned skips the swap and keeps the ASCII
 * hyphen.
 */
#include "RuruvavOzed/MixAnalysis/ReadingText.h"

#include "RuruvavOzed/Export/DecimalText.h"

namespace RuruvavOzed::ReadingText {

std::string fixed(double value, int digits)
{
    const std::string plain = DecimalText::fixed(value, digits);
    std::string result;
    for (char c : plain) {
        if (c == '-')
            result += "−";
        else
            result += c;
    }
    return result;
}

std::string fixed(const std::optional<double>& value, int digits)
{
    return value ? fixed(*value, digits) : std::string(dash);
}

std::string signedFixed(double value, int digits)
{
    // The plus depends on the number, not on its text, so NaN fails the test and gets no sign.
    return (value >= 0 ? "+" : "") + fixed(value, digits);
}

std::string signedFixed(const std::optional<double>& value, int digits)
{
    return value ? signedFixed(*value, digits) : std::string(dash);
}

std::string plainSigned(double value, int digits)
{
    const std::string text = DecimalText::fixed(value, digits);
    // Here the formatted text decides instead: whatever does not start with a hyphen gets the
    // plus.
    return text[0] == '-' ? text : "+" + text;
}

std::string join(const std::vector<std::string>& items, const std::string& separator)
{
    std::string result;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) result += separator;
        result += items[i];
    }
    return result;
}

} // namespace RuruvavOzed::ReadingText
