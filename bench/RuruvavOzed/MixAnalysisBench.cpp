// The mix ear against libebur128 on the same buffer, one reference song of 12 stems x 4 min, and
// the reference-set run over four such songs at width 1 and width 4.
#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/MixReference/MixReferenceAnalysis.h"
#include "RuruvavOzed/MixReference/MixReferenceDocument.h"
#include "RuruvavOzed/MixReference/MixReferenceNames.h"
#include "RuruvavOzed/MixReference/ReferenceManifest.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

std::vector<float> signal(uint32_t seed, size_t frames, double rate, double tremoloHz)
{
    std::vector<float> v(frames);
    uint32_t x = seed;
    float lp = 0;
    for (size_t i = 0; i < frames; ++i) {
        x = x * 1664525u + 1013904223u;
        const float white = float(int32_t(x >> 8) - (1 << 23)) / float(1 << 23);
        lp = 0.9f * lp + 0.1f * white;
        v[i] = lp * float(0.5 + 0.4 * std::sin(2 * M_PI * tremoloHz * double(i) / rate));
    }
    return v;
}

void BM_HearFiveMinuteStereoMixWithBars(benchmark::State& state)
{
    const int rate = 48000;
    const auto left = signal(1, size_t(rate) * 300, rate, 0.3), right = signal(2, size_t(rate) * 300, rate, 0.4);
    for (auto _ : state) benchmark::DoNotOptimize(MixAnalysis::hear(left, &right, rate, TempoGrid{120, 4, 4, double(rate)}));
}
BENCHMARK(BM_HearFiveMinuteStereoMixWithBars)->Unit(benchmark::kMillisecond);

void BM_Libebur128FiveMinuteStereoMix(benchmark::State& state)
{
    const int rate = 48000;
    const auto left = signal(1, size_t(rate) * 300, rate, 0.3), right = signal(2, size_t(rate) * 300, rate, 0.4);
    std::vector<float> interleaved(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    for (auto _ : state) {
        ebur128_state* st = ebur128_init(2, rate, EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
        ebur128_add_frames_float(st, interleaved.data(), left.size());
        double integrated = 0, range = 0, peak = 0;
        ebur128_loudness_global(st, &integrated);
        ebur128_loudness_range(st, &range);
        ebur128_true_peak(st, 0, &peak);
        ebur128_true_peak(st, 1, &peak);
        benchmark::DoNotOptimize(integrated + range + peak);
        ebur128_destroy(&st);
    }
}
BENCHMARK(BM_Libebur128FiveMinuteStereoMix)->Unit(benchmark::kMillisecond);

// One folder of 12 mono stems of 4 minutes at 44.1 kHz, made once; four songs share it through
// links so the disk holds one copy.
struct ReferenceSet {
    fs::path root;
    ReferenceManifest manifest;

    ReferenceSet()
    {
        const char* tmp = std::getenv("TMPDIR");
        root = fs::path(tmp ? tmp : "/tmp") / ("oxb-mix-reference-bench-" + std::to_string(::getpid()));
        const fs::path stems = root / "stems-data";
        fs::create_directories(stems);
        const char* names[] = {"Kick", "Snare", "OH", "Room", "Bass", "Gtr 1", "Gtr 2", "Gtr Solo", "Lead Vox", "BV",
                               "Piano", "Organ"};
        const int rate = 44100;
        for (int i = 0; i < 12; ++i)
            WAVFile::write(stems / (std::string(names[i]) + ".wav"), {signal(uint32_t(i + 3), size_t(rate) * 240, rate, 0.1 + 0.07 * i)},
                           rate);
        std::vector<ReferenceSongKey> keys;
        for (int s = 0; s < 4; ++s) {
            const std::string title = "Bench Song " + std::string(1, char('A' + s));
            keys.push_back({"bench-song-" + std::string(1, char('a' + s)), title, {MixReferenceNames::normalize(title)}});
            fs::create_directories(root / "stems");
            fs::create_directory_symlink(stems, root / "stems" / title);
        }
        MixReferenceNames::setSongs(keys);
        manifest = ReferenceManifest::scan(root / "stems", root / "mixes", root / "masters", 2);
    }
    ~ReferenceSet() { fs::remove_all(root); }
};

ReferenceSet& referenceSet()
{
    static ReferenceSet set;
    return set;
}

void BM_AnalyzeSongOf12StemsOf4Minutes(benchmark::State& state)
{
    ReferenceSet& set = referenceSet();
    for (auto _ : state)
        benchmark::DoNotOptimize(MixReferenceAnalysis::analyzeSong(set.manifest.songs[0], set.manifest, [](const std::string&) {}));
    state.counters["realtime"] = benchmark::Counter(240.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnalyzeSongOf12StemsOf4Minutes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ReferenceRunOfFourSongs(benchmark::State& state)
{
    ReferenceSet& set = referenceSet();
    for (auto _ : state)
        benchmark::DoNotOptimize(MixReferenceAnalysis::analyze(set.manifest, std::nullopt, int(state.range(0)), [](const std::string&) {}));
}
BENCHMARK(BM_ReferenceRunOfFourSongs)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
