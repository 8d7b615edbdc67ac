#include "OxbaneStudio/Views/Controls/ControlMath.h"

#include <algorithm>
#include <cmath>

namespace OxbaneStudio::ControlMath {

bool validRange(double lower, double upper) {
    return std::isfinite(lower) && std::isfinite(upper) && lower < upper;
}

double clampInto(double value, double lower, double upper) {
    if (!validRange(lower, upper) || std::isnan(value)) return std::isfinite(lower) ? lower : 0.0;
    return std::clamp(value, lower, upper);
}

double fraction(double value, double lower, double upper) {
    if (!validRange(lower, upper)) return 0;
    return (clampInto(value, lower, upper) - lower) / (upper - lower);
}

double roundToHundredths(double value) { return std::round(value * 100) / 100; }

}  // namespace OxbaneStudio::ControlMath
