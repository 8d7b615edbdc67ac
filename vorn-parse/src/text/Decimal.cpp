/*
 * Reads decimal text into a double and writes a double back as plain decimal text. The reader
 * checks the full grammar by hand before from_chars computes the value, so a text is accepted
 * whole or not at all. The writer takes the shortest round-trip digits from to_chars and moves the
 * decimal point itself, so its output has no exponent. Neither direction depends on the locale.
 */
#include "vorn-parse/src/text/Decimal.h"

#include "vorn-parse/src/text/Unicode.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vorn_parse::text {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether `s` is `lower_word` in any mix of ASCII case.
bool is_word(std::string_view s, std::string_view lower_word)
{
    if (s.size() != lower_word.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((s[i] >= 'A' && s[i] <= 'Z' ? static_cast<char>(s[i] - 'A' + 'a') : s[i]) != lower_word[i]) return false;
    return true;
}

} // namespace

std::optional<double> read_decimal(std::string_view s)
{
    bool negative = false;
    // The sign is handled here because from_chars refuses a leading plus. A second sign, as in
    // "--5", is not a digit and fails below, and white space is not skipped.
    std::string_view body = s;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (is_word(body, "inf") || is_word(body, "infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // The sign of a NaN is dropped.
    if (is_word(body, "nan")) return std::numeric_limits<double>::quiet_NaN();

    // Check the whole grammar first: from_chars alone would stop early or accept more.
    std::size_t i = 0;
    std::size_t digits = 0;
    long significant_before_point = 0; // digits before the point, leading zeros left out
    bool seen_nonzero = false;
    while (i < body.size() && is_digit(body[i])) {
        if (body[i] != '0') seen_nonzero = true;
        if (seen_nonzero) ++significant_before_point;
        ++i;
        ++digits;
    }
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && is_digit(body[i])) {
            ++i;
            ++digits;
        }
    }
    // One digit on either side of the point is enough: "1." and ".5" pass, "." does not.
    if (digits == 0) return std::nullopt;
    long exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        bool exp_negative = false;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
            exp_negative = body[i] == '-';
            ++i;
        }
        std::size_t exp_digits = 0;
        while (i < body.size() && is_digit(body[i])) {
            // Stops growing once it reaches 1,000,000, so it never exceeds 9,999,999 and cannot
            // overflow however long the exponent is. The remaining digits are still consumed and
            // checked.
            if (exponent < 1'000'000) exponent = exponent * 10 + (body[i] - '0');
            ++i;
            ++exp_digits;
        }
        // "1e" is refused as a whole, where from_chars would read 1 and stop before the "e".
        if (exp_digits == 0) return std::nullopt;
        if (exp_negative) exponent = -exponent;
    }
    if (i != body.size()) return std::nullopt;

    double value = 0;
    const auto result = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range either way: a large magnitude overflows to infinity, a tiny one is zero.
        const bool huge = significant_before_point + exponent > 0;
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc() || result.ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    // Applied last, so "-0" gives negative zero.
    return negative ? -value : value;
}

// Infinities and NaN must leave first, because their texts have no exponent part to take apart.
// Negative zero keeps its sign and is written as "-0".
std::string write_decimal(double value)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Shortest round-trip digits in scientific form, then laid out without an exponent.
    char buf[64];
    // The buffer is ample: the longest form has a sign, 17 digits, a point and an exponent such as
    // "e+308", 24 characters in all.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    std::string out;
    if (!sci.empty() && sci[0] == '-') {
        out.push_back('-');
        sci.remove_prefix(1);
    }
    const std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    // to_chars writes a sign on a positive exponent, as in "1e+03", and from_chars would refuse
    // the plus, so it is stepped over.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
    // value = 0.d1d2d3… × 10^(exponent+1)
    const int point = exponent + 1; // digits before the decimal point
    // 0.005 arrives as "5e-03": point is -2, so two zeros go between "0." and the 5.
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        // 1000 arrives as "1e+03": one digit and point 4, so three zeros follow it.
        out += digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        out += digits;
        out.append(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        // 2.5 arrives as "2.5e+00": digits "25" and point 1, which splits them into "2" and "5".
        out += digits.substr(0, static_cast<std::size_t>(point));
        out.push_back('.');
        out += digits.substr(static_cast<std::size_t>(point));
    }
    return out;
}

} // namespace vorn_parse::text
