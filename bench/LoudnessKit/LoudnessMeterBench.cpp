// The meter against libebur128 on the same five-minute stereo mix, in the same run.
#include "LoudnessKit/LoudnessMeter.h"
#include "BenchMix.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using BenchMix::frames;

const LoudnessKit::AudioBuffer& mix() {
    // Built on the first call and shared by both benchmarks, which fetch it before their timed
    // loops, so making the mix is not measured.
    static const LoudnessKit::AudioBuffer buffer = BenchMix::make();
    return buffer;
}

void LoudnessMeterFiveMinuteStereo(benchmark::State& state) {
    const auto& b = mix();
    for (auto _ : state) {
        auto m = LoudnessKit::LoudnessMeter::measure(b);
        benchmark::DoNotOptimize(m);
    }
    // An item is one stereo frame, 48000 * 300 = 14,400,000 per iteration, counted the same way in
    // both benchmarks so their rates compare directly.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * frames));
}
BENCHMARK(LoudnessMeterFiveMinuteStereo)->Unit(benchmark::kMillisecond);

void Libebur128FiveMinuteStereo(benchmark::State& state) {
    const auto& b = mix();
    // libebur128 takes interleaved samples, so frame 1 goes to indexes 2 and 3. The conversion
    // stays outside the timed loop.
    std::vector<double> interleaved(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        interleaved[2 * i] = b.channels[0][i];
        interleaved[2 * i + 1] = b.channels[1][i];
    }
    for (auto _ : state) {
        // A state accumulates what it is fed, so each iteration needs a new one; a reused one
        // would measure a longer programme every time.
        ebur128_state* st = ebur128_init(2, 48000, EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
        ebur128_add_frames_double(st, interleaved.data(), frames);
        double integrated = 0, range = 0, p0 = 0, p1 = 0, momentary = 0;
        ebur128_loudness_global(st, &integrated);
        ebur128_loudness_range(st, &range);
        ebur128_true_peak(st, 0, &p0);
        ebur128_true_peak(st, 1, &p1);
        ebur128_loudness_momentary(st, &momentary);
        // Summing the results makes each of them used, so the compiler cannot drop a query.
        benchmark::DoNotOptimize(integrated + range + p0 + p1 + momentary);
        ebur128_destroy(&st);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * frames));
}
BENCHMARK(Libebur128FiveMinuteStereo)->Unit(benchmark::kMillisecond);

} // namespace
