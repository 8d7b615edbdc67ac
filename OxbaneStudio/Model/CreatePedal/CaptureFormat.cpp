/*
 * Rounds durations and sample rates into short texts with units.
 */
#include "CaptureFormat.h"

#include <cmath>
#include <cstdio>

namespace OxbaneStudio::CaptureFormat {

std::string time(double seconds)
{
    // NaN, infinity and negative values become "0 s".
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    if (seconds < 90)
        return std::to_string(int64_t(std::round(seconds))) + " s";
    const int64_t minutes = int64_t(std::round(seconds / 60));
    // Tested after rounding: 3570 s is 59.5 min, rounds to 60 and reads "1 h 0 min", not "60 min".
    if (minutes > 59)
        return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
    return std::to_string(minutes) + " min";
}

std::string hz(int sampleRate)
{
    if (sampleRate % 1000 == 0)
        return std::to_string(sampleRate / 1000) + " kHz";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f kHz", sampleRate / 1000.0);
    return text;
}

} // namespace OxbaneStudio::CaptureFormat
