// The tuner runs an analysis 30 times a second on the main thread; the latency analysis runs once
// per measurement in the background.
#include "RuruvavOzed/Engine/Latency.h"
#include "RuruvavOzed/Engine/PitchDetector.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

using namespace RuruvavOzed;

static void PitchAnalyzeChromatic48k(benchmark::State& state)
{
    // 8,192 samples last about 171 ms at 48 kHz and hold some 14 cycles of the 82.4 Hz tone.
    std::vector<float> x(8192);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 0.4f * float(std::sin(2 * std::numbers::pi * 82.4 * double(i) / 48000));
    for (auto _ : state)
        benchmark::DoNotOptimize(PitchDetector::analyze(x, 48000, 27.5, 1600, 0.9, 0.8, 0.0018f));
}
BENCHMARK(PitchAnalyzeChromatic48k)->Unit(benchmark::kMillisecond);

static void LatencyAnalyze48k(benchmark::State& state)
{
    std::vector<float> recorded(48000 * 28 / 10, 0.0f);
    std::vector<float> click(size_t(Latency::clickLength(48000)));
    Latency::clickTable(click.data(), int32_t(click.size()), false, 48000);
    // Half-level clicks are laid half a second apart, each 400 frames (8.3 ms) late: they start at
    // 24,400, 48,400 and 72,400. The buffer has 134,400 frames, so a click must not exceed 62,000
    // or the last one would run past its end.
    for (int beat = 1; beat <= 3; ++beat)
        for (size_t k = 0; k < click.size(); ++k)
            recorded[size_t(beat * 24000 + 400) + k] = 0.5f * click[k];
    TempoGrid grid;
    for (auto _ : state)
        benchmark::DoNotOptimize(Latency::analyze(recorded, grid, 16384));
}
BENCHMARK(LatencyAnalyze48k)->Unit(benchmark::kMillisecond);
