#include "OxbaneStudio/Views/Controls/MeterScale.h"

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

MeterReading MeterReading::of(float level) {
    const double db = level > 0 ? 20.0 * std::log10(double(level)) : -100.0;  // NaN fails level > 0
    double fraction = (db + 60.0) / 60.0;
    fraction = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    // The top colour follows the linear level (single precision), not the decibels.
    const Zone zone = level >= 0.99f ? Zone::high : db > -6.0 ? Zone::mid : Zone::low;
    return {db, fraction, zone};
}

QColor MeterReading::colour(const StudioPalette& palette) const {
    switch (zone) {
    case Zone::high: return palette.meterHigh;
    case Zone::mid: return palette.meterMid;
    case Zone::low: break;
    }
    return palette.meterLow;
}

}  // namespace OxbaneStudio
