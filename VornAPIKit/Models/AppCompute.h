#pragma once

#include "VornAPIKit/Core/JSONValue.h"

#include <QString>

namespace VornAPIKit::AppCompute {

// The longest expression read, in UTF-8 bytes, and the deepest nesting of parentheses and signs.
inline constexpr qsizetype maxExpressionBytes = 4096;
inline constexpr int maxDepth = 64;

// Works out an app site's arithmetic expression: every name is replaced, in one pass, by the
// number `fields` gives it (an inserted number is never searched for names again); the text left
// may hold only digits, blanks, "+ - * / ( ) ."; then ordinary arithmetic on the decimals as
// written, exactly (division fractional, 0.1 + 0.2 is 0.3), rounded once to the nearest double.
// Every failure is the one refusal 400 "compute_failed": a missing or non-numeric field, another
// character, a malformed expression, division by zero, a result past the double range, a text
// too long or too deep, a numerator or denominator past 16,384 bits.
JSONValue evaluate(const QString &expr, const JSONValue &fields);

// A double's shortest digits that read back as the same double, written out without an exponent
// and always with a fraction: "4.5", "9.0", "-117.253", "10000000000000000.0", "0.00001".
QString numberText(double value);

} // namespace VornAPIKit::AppCompute
