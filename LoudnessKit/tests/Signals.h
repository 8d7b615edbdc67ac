/*
 * Builds the test signals: tones, silence, joined pieces, and a buffer holding one vector per
 * channel.
 */
#pragma once

#include "LoudnessKit/AudioBuffer.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace LoudnessKit::testing {

/// A sine of the given peak level (dBFS), frequency, phase and length.
inline std::vector<double> sine(double rate, double seconds, double levelDB, double hz = 1000, double phase = 0) {
    // Rounded rather than cut, so a product a hair under a whole number keeps its last sample.
    const std::size_t n = static_cast<std::size_t>(std::llround(rate * seconds));
    // −6 dBFS gives a peak of about 0.501.
    const double amp = std::pow(10.0, levelDB / 20);
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = amp * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate + phase);
    return x;
}

inline std::vector<double> silence(double rate, double seconds) {
    // Rounds as sine does, so equal times give equal lengths.
    return std::vector<double>(static_cast<std::size_t>(std::llround(rate * seconds)), 0.0);
}

inline std::vector<double> concat(std::initializer_list<std::vector<double>> parts) {
    std::vector<double> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Channels are stored as given, unequal lengths or none at all included.
inline AudioBuffer buffer(double rate, std::vector<std::vector<double>> channels) {
    AudioBuffer b;
    b.sampleRate = rate;
    b.channels = std::move(channels);
    return b;
}

} // namespace LoudnessKit::testing
