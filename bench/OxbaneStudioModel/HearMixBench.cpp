// The assistant's hear_mix over a song of 16 tracks x 4 minutes against libebur128 measuring the
// same print in the same run. Goal: hear_mix at most 3 times libebur128, and the main thread never
// held for more than 50 ms while it hears (the "longest_stall_ms" counter).

#include "bench/BenchApplication.h"
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"
#include "OxbaneStudio/tests/Model/Zorlo/FakeStudioSurface.h"
#include "RuruvavOzed/Export/Mix.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <cmath>

using namespace OxbaneStudio;
using namespace RuruvavOzed;

namespace {

// Builds one synthetic song and times two ways of measuring it. Both benchmarks take the same
// shared studio, whose rendered tracks are filled once from fixed seeds, so every run hears
// identical samples. One drives the tool's coroutine through a local event loop while a timer
// watches that loop for gaps; the other sums the tracks to stereo before its clock starts and
// times the meter alone.
constexpr int rate = 48000;
constexpr int tracks = 16;
constexpr int seconds = 240;

std::shared_ptr<Test::FakeStudioSurface> studio()
{
    static std::shared_ptr<Test::FakeStudioSurface> surface = [] {
        auto fake = std::make_shared<Test::FakeStudioSurface>();
        std::vector<std::string> names;
        for (int i = 1; i <= tracks; ++i)
            names.push_back("Track " + std::to_string(i));
        fake->open = Test::FakeStudioSurface::song(names);
        ZorloMixAudio mix;
        mix.length = std::int64_t(rate) * seconds;
        ZorloTrackAudio rendered;
        for (int t = 1; t <= tracks; ++t) {
            std::vector<float> audio(size_t(mix.length));
            // The seed depends only on the track number, so tracks differ from each other but
            // repeat from run to run; the unsigned arithmetic wraps by definition.
            uint32_t x = uint32_t(t) * 7919u;
            float low = 0;
            for (size_t i = 0; i < audio.size(); ++i) {
                x = x * 1664525u + 1013904223u;
                // The top 24 bits, centred and scaled, give noise in [-1, 1), and the one-pole
                // low-pass keeps it within that range.
                low = 0.95f * low + 0.05f * (float(int32_t(x >> 8) - (1 << 23)) / float(1 << 23));
                // The gain swings between 0.1 and 0.7 at a quarter hertz per track number: track 1
                // takes 4 s a cycle, track 16 a quarter second.
                audio[i] = low * float(0.4 + 0.3 * std::sin(2 * M_PI * 0.25 * double(t) * double(i) / rate));
            }
            rendered[t] = RuruvavOzed::HeldSamples(std::make_shared<const std::vector<float>>(std::move(audio)));
            // Track numbers start at 1, the vector at 0. Pans cycle through -0.5, 0, 0.5, 1, -1
            // for tracks 1 to 5.
            fake->open->tracks[size_t(t - 1)].pan = double(t % 5 - 2) / 2.0;
        }
        mix.audio = std::make_shared<const ZorloTrackAudio>(std::move(rendered));
        fake->rendered = std::move(mix);
        return fake;
    }();
    return surface;
}

void BM_HearMixSixteenTracksFourMinutes(benchmark::State& state)
{
    OxbaneBench::application();
    ZorloStudioTools tools(studio());
    double longestStall = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer tick;
        // A held main thread delays the tick, so the gap between ticks shows the hold; an idle
        // loop already reads about 5 ms.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestStall = std::max(longestStall, double(sinceTick.restart()));
        });
        tick.start(5);
        bool done = false;
        // Everything comes in as parameters, which the coroutine frame keeps; captures would die
        // with this temporary lambda at the first suspension.
        auto hearing = [](ZorloStudioTools tools, bool* done, QEventLoop* loop) -> QCoro::Task<> {
            auto result = tools.hearMix();
            benchmark::DoNotOptimize((co_await result).ok);
            *done = true;
            loop->quit();
        }(tools, &done, &loop);
        // If the coroutine finished without suspending, its quit came before exec and would be
        // lost, leaving the loop running forever.
        if (!done)
            loop.exec();
    }
    state.counters["longest_stall_ms"] = longestStall;
}
BENCHMARK(BM_HearMixSixteenTracksFourMinutes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Libebur128SamePrint(benchmark::State& state)
{
    const auto surface = studio();
    const Exporter::StereoPair print = Exporter::sumMix(*surface->open, surface->rendered->length, *surface->rendered->audio);
    std::vector<float> interleaved(print.left.size() * 2);
    for (size_t i = 0; i < print.left.size(); ++i) {
        interleaved[2 * i] = print.left[i];
        interleaved[2 * i + 1] = print.right[i];
    }
    for (auto _ : state) {
        // The meter accumulates what it is fed, so each pass needs a fresh one.
        ebur128_state* meter = ebur128_init(2, rate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
        // The count is in frames, not floats: half the interleaved size.
        ebur128_add_frames_float(meter, interleaved.data(), print.left.size());
        double integrated = 0, peak = 0;
        ebur128_loudness_global(meter, &integrated);
        ebur128_true_peak(meter, 0, &peak);
        benchmark::DoNotOptimize(integrated + peak);
        ebur128_destroy(&meter);
    }
}
BENCHMARK(BM_Libebur128SamePrint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
