#pragma once

#include <cstddef>
#include <vector>

namespace LoudnessKit {

/// Audio as the meter sees it: 64-bit channels at one rate, nominal full scale ±1.0.
struct AudioBuffer {
    double sampleRate = 0;
    std::vector<std::vector<double>> channels;

    /// Samples in the first channel; the meter and the writer take it as every channel's length.
    std::size_t frameCount() const { return channels.empty() ? 0 : channels.front().size(); }
    std::size_t channelCount() const { return channels.size(); }
    double duration() const {
        return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0;
    }

    bool operator==(const AudioBuffer&) const = default;
};

} // namespace LoudnessKit
