#pragma once
// The five-minute stereo mix the loudness benchmarks measure: a few detuned tones under a
// pulsing envelope, with noise, different per side.
#include "LoudnessKit/AudioBuffer.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace BenchMix {

constexpr double rate = 48000;
constexpr std::size_t frames = static_cast<std::size_t>(rate * 300);

inline LoudnessKit::AudioBuffer make() {
    LoudnessKit::AudioBuffer b;
    b.sampleRate = rate;
    b.channels.assign(2, std::vector<double>(frames));
    std::uint32_t seed = 1;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double env = 0.3 + 0.2 * std::sin(2 * std::numbers::pi * 0.5 * t);
        seed = seed * 1664525u + 1013904223u;
        const double noise = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.1;
        const double tones = std::sin(2 * std::numbers::pi * 110 * t) + 0.5 * std::sin(2 * std::numbers::pi * 440.7 * t) +
                             0.25 * std::sin(2 * std::numbers::pi * 2630 * t);
        b.channels[0][i] = env * tones * 0.5 + noise;
        b.channels[1][i] = env * tones * 0.45 - noise;
    }
    return b;
}

} // namespace BenchMix
