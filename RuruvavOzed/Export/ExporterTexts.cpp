/*
 * Formats tempos, pans, sends and knob values as short texts, with number versions for pan and
 * send. The number functions round exactly as their text partners do, so a number and its text
 * agree.
 */
#include "RuruvavOzed/Export/Exporter.h"

#include "RuruvavOzed/Export/DecimalText.h"

#include <cmath>

namespace RuruvavOzed::Exporter {

// Zeros are stripped before the point, and the point stops the loop: "120.00" becomes "120." and
// then "120", keeping the zero that belongs to the number. "92.50" becomes "92.5".
std::string bpmString(double bpm) {
    std::string text = DecimalText::fixed(bpm, 2);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// Rounding comes before the choice of side, so −0.004 reads "centre" and not "L 0".
std::string panText(double pan) {
    const long long p = std::llround(std::fabs(pan) * 100);
    if (p == 0)
        return "centre";
    return (pan < 0 ? "L " : "R ") + std::to_string(p);
}

double panNumber(double pan) {
    const double p = double(std::llround(std::fabs(pan) * 100));
    // The check for 0 keeps a tiny left pan from returning negative zero.
    return pan < 0 && p != 0 ? -p : p;
}

double sendNumber(double level) { return double(std::llround(level * 100)); }

// Any level that rounds to 0 percent reads "none": 0.004 does, while 0.005 already gives "1%".
std::string sendText(double level) {
    const long long s = std::llround(level * 100);
    if (s == 0)
        return "none";
    return std::to_string(s) + "%";
}

std::string knobText(double value) {
    // llround has no defined result for NaN, infinity or values beyond long long, so these skip
    // the rounding. Below the limit, value * 10 still fits.
    if (!std::isfinite(value) || std::fabs(value) > 1e15)
        return DecimalText::shortest(value);
    // The whole-number test runs on the rounded value: 6.96 becomes 7.0 and prints "7", while 6.54
    // becomes 6.5.
    const double v = static_cast<double>(std::llround(value * 10)) / 10;
    if (v == std::trunc(v))
        return std::to_string(static_cast<long long>(v));
    return DecimalText::shortest(v);
}

} // namespace RuruvavOzed::Exporter
