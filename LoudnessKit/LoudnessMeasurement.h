#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace LoudnessKit {

/// What the meter found in a buffer. Values that cannot be measured (too short, silent) are absent.
struct LoudnessMeasurement {
    double sampleRate = 0;
    int channelCount = 0;
    double durationSeconds = 0;
    std::optional<double> integratedLUFS;
    std::optional<double> maxMomentaryLUFS;
    std::optional<double> maxShortTermLUFS;
    std::optional<double> loudnessRangeLU;
    std::optional<double> truePeakDBTP;
    std::optional<double> samplePeakDBFS;
    long long overCount = 0;
    double leadingSilenceMs = 0;
    double trailingSilenceMs = 0;

    bool operator==(const LoudnessMeasurement&) const = default;

    /// One JSON object, keys in field order, absent values left out.
    std::string toJSON() const;
    /// The six plain keys are required, the optional ones may be missing; throws JSONTextError.
    static LoudnessMeasurement fromJSON(std::string_view text);
};

} // namespace LoudnessKit
