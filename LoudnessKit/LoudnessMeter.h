#pragma once

#include "LoudnessKit/AudioBuffer.h"
#include "LoudnessKit/LoudnessMeasurement.h"
#include "LoudnessKit/WAVFormat.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace LoudnessKit {

/// Offline BS.1770-4 / EBU R 128 measurement of a whole buffer in 64-bit floating point: gated
/// integrated loudness, loudest momentary and short-term loudness, loudness range, true and
/// sample peak, overs and silences. Keeps no state; any thread, several at once.
struct LoudnessMeter {
    static constexpr double absoluteGateLUFS = -70;
    static constexpr double relativeGateLU = -10;

    /// Never fails: what cannot be measured comes back absent. A buffer whose rate is not a
    /// finite positive number has no loudness and no true peak (only sample peaks, overs and
    /// silence counts in samples are meaningful there).
    static LoudnessMeasurement measure(const AudioBuffer& buffer);

    /// Reads the file with WAVFile::read and measures it; reading failures reach the caller.
    static std::pair<LoudnessMeasurement, WAVFormat> measure(const std::filesystem::path& file);

    /// BS.1770 channel weights: 5.0 and 5.1 surround orders weigh the rear pair 1.41 and the LFE 0.
    static std::vector<double> channelWeights(int channelCount);
};

} // namespace LoudnessKit
