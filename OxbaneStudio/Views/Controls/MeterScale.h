#pragma once
// The studio's one meter rule, shared by the vertical meter, the level bar and the track meter: a
// linear peak shown on a decibel scale from −60 dB (empty) to 0 dB (full), in three colours.
#include "OxbaneStudio/Views/Theme/StudioPalette.h"

namespace OxbaneStudio {

struct MeterReading {
    enum class Zone { low, mid, high };
    double decibels;  // 20·log10(level), −100 for 0, below or NaN
    double fraction;  // (dB + 60) / 60 within 0…1
    Zone zone;        // high from 0.99 linear, mid above −6 dB, else low

    static MeterReading of(float level);
    QColor colour(const StudioPalette& palette) const;
};

}  // namespace OxbaneStudio
