// The meter against libebur128 on the same five-minute stereo mix, in the same run.
#include "LoudnessKit/LoudnessMeter.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double rate = 48000;
constexpr std::size_t frames = static_cast<std::size_t>(rate * 300);

/// A mix-like signal: a few detuned tones under a pulsing envelope, with noise, different per side.
const LoudnessKit::AudioBuffer& mix() {
    static const LoudnessKit::AudioBuffer buffer = [] {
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
    }();
    return buffer;
}

void LoudnessMeterFiveMinuteStereo(benchmark::State& state) {
    const auto& b = mix();
    for (auto _ : state) {
        auto m = LoudnessKit::LoudnessMeter::measure(b);
        benchmark::DoNotOptimize(m);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * frames));
}
BENCHMARK(LoudnessMeterFiveMinuteStereo)->Unit(benchmark::kMillisecond);

void Libebur128FiveMinuteStereo(benchmark::State& state) {
    const auto& b = mix();
    std::vector<double> interleaved(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        interleaved[2 * i] = b.channels[0][i];
        interleaved[2 * i + 1] = b.channels[1][i];
    }
    for (auto _ : state) {
        ebur128_state* st = ebur128_init(2, 48000, EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
        ebur128_add_frames_double(st, interleaved.data(), frames);
        double integrated = 0, range = 0, p0 = 0, p1 = 0, momentary = 0;
        ebur128_loudness_global(st, &integrated);
        ebur128_loudness_range(st, &range);
        ebur128_true_peak(st, 0, &p0);
        ebur128_true_peak(st, 1, &p1);
        ebur128_loudness_momentary(st, &momentary);
        benchmark::DoNotOptimize(integrated + range + p0 + p1 + momentary);
        ebur128_destroy(&st);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * frames));
}
BENCHMARK(Libebur128FiveMinuteStereo)->Unit(benchmark::kMillisecond);

} // namespace
