/*
 * Stateless arithmetic on doubles. clampInto and fraction test the range with validRange before
 * using it, and keyed puts its results through clampInto, so a bad range ends at the lower bound
 * or 0. For keyboard input, sliderKey first turns a Qt key code into a SliderKey, which keyed then
 * applies to the current value.
 */
#include "OxbaneStudio/Views/Controls/ControlMath.h"

#include <Qt>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio::ControlMath {

bool validRange(double lower, double upper) {
    return std::isfinite(lower) && std::isfinite(upper) && lower < upper;
}

double clampInto(double value, double lower, double upper) {
    // std::clamp needs ordered bounds and lets NaN through, so both cases leave here first; 0
    // stands in when the lower bound itself is not finite.
    if (!validRange(lower, upper) || std::isnan(value)) return std::isfinite(lower) ? lower : 0.0;
    return std::clamp(value, lower, upper);
}

double fraction(double value, double lower, double upper) {
    if (!validRange(lower, upper)) return 0;
    return (clampInto(value, lower, upper) - lower) / (upper - lower);
}

double roundToHundredths(double value) { return std::round(value * 100) / 100; }

SliderKey sliderKey(int key) {
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Up: return SliderKey::more;
    case Qt::Key_Left:
    case Qt::Key_Down: return SliderKey::less;
    case Qt::Key_PageUp: return SliderKey::pageMore;
    case Qt::Key_PageDown: return SliderKey::pageLess;
    case Qt::Key_Home: return SliderKey::lowest;
    case Qt::Key_End: return SliderKey::highest;
    default: return SliderKey::none;
    }
}

double keyed(SliderKey key, double value, double step, double lower, double upper) {
    // For 0…1 a step of 0.01 gives a page of 0.1, and a step of 0.1 gives 0.2.
    const double page = std::max(2 * step, (upper - lower) / 10);
    const double from = clampInto(value, lower, upper);
    switch (key) {
    case SliderKey::more: return clampInto(from + step, lower, upper);
    case SliderKey::less: return clampInto(from - step, lower, upper);
    case SliderKey::pageMore: return clampInto(from + page, lower, upper);
    case SliderKey::pageLess: return clampInto(from - page, lower, upper);
    case SliderKey::lowest: return clampInto(lower, lower, upper);
    case SliderKey::highest: return clampInto(upper, lower, upper);
    case SliderKey::none: break;
    }
    return from;
}

}  // namespace OxbaneStudio::ControlMath
