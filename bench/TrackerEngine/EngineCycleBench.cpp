// One full engine cycle at 48 kHz — sixteen tracks with level and pan rides and sends, both
// returns, the drum bus, the master, the loudness meter and the click — at 64, 128 and 256
// frames, as a share of the real-time budget of one core. Plus the ear meter alone.
#include "TrackerEngine/ear_kernel/ek_kernel.h"
#include "TrackerEngine/engine/te_engine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kRate = 48000;

void report(benchmark::State& state, int64_t frames)
{
    const double total = double(state.iterations()) * double(frames);
    const auto inverseRate = benchmark::Counter::kIsRate | benchmark::Counter::kInvert;
    state.counters["ns_per_frame"] = benchmark::Counter(total / 1e9, inverseRate);
    state.counters["rt_share_pct"] = benchmark::Counter(total / (kRate * 100.0), inverseRate);
}

} // namespace

static void BM_te_cycle_full_session(benchmark::State& state)
{
    const auto frames = uint32_t(state.range(0));
    // 0: the sixteen ridden tracks, meter and click only (no sends, drum bus or master), which
    // separates the engine's own mixing from the bus and reverb kernels it runs.
    const bool full = state.range(1) != 0;
    te_engine* e = te_create();
    te_prepare(e, kRate);
    // Long enough that no track ends while the benchmark runs; shared by all tracks.
    std::vector<float> audio(size_t(kRate) * 120);
    for (size_t i = 0; i < audio.size(); ++i)
        audio[i] = 0.2f * float(std::sin(0.013 * double(i)) + 0.3 * std::sin(0.29 * double(i)));
    const te_ride_point level[] = {{0, -3}, {480000, 0}, {2400000, -6}, {5000000, 0}};
    const te_ride_point pan[] = {{0, -0.5f}, {5000000, 0.5f}};
    for (int t = 0; t < TE_TRACKS; ++t) {
        te_set_track_buffer(e, t, audio.data(), int64_t(audio.size()));
        te_set_track_pan(e, t, float(t - 8) / 8.0f);
        te_set_send(e, t, 0, full ? 0.3f : 0.0f);
        te_set_send(e, t, 1, full ? 0.2f : 0.0f);
        te_set_track_bus(e, t, t < 4 ? 1 : 0);
        te_set_track_rides(e, t, TE_RIDE_LEVEL, level, 4);
        te_set_track_rides(e, t, TE_RIDE_PAN, pan, 2);
    }
    te_set_drums_on(e, full ? 1 : 0);
    te_set_master_on(e, full ? 1 : 0);
    te_set_master(e, 0, 5);
    te_set_click(e, 1, 0, 0.5f);
    te_set_click_sound(e, 1);
    te_play(e, 0, 0, 0);
    std::vector<float> input(size_t(frames) * 2, 0.01f), output(size_t(frames) * 2);
    for (auto _ : state) {
        te_test_cycle(e, input.data(), 2, output.data(), 2, frames);
        benchmark::DoNotOptimize(output.data());
        if (te_position(e) > int64_t(audio.size()) - 2 * int64_t(kRate)) {
            state.PauseTiming();
            te_seek(e, 0);
            state.ResumeTiming();
        }
    }
    report(state, frames);
    te_destroy(e);
}
BENCHMARK(BM_te_cycle_full_session)->ArgsProduct({{64, 128, 256}, {1, 0}})->ArgNames({"frames", "full"});

static void BM_ek_feed_stereo(benchmark::State& state)
{
    const auto frames = int32_t(state.range(0));
    ek_state* m = ek_create(0, kRate);
    std::vector<float> l(static_cast<size_t>(frames)), r(static_cast<size_t>(frames));
    for (size_t i = 0; i < l.size(); ++i) {
        l[i] = 0.3f * float(std::sin(0.01 * double(i)));
        r[i] = 0.3f * float(std::sin(0.011 * double(i)));
    }
    for (auto _ : state) {
        ek_feed(m, l.data(), r.data(), frames);
        benchmark::DoNotOptimize(m);
    }
    report(state, frames);
    ek_destroy(m);
}
BENCHMARK(BM_ek_feed_stereo)->Arg(256);
