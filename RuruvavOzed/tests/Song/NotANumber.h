#pragma once
// The value the song tests put where a number must be finite.

#include <limits>

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
