// What a knob-window patch costs as patches pile up on a two-hour track: 4,000 patches of 0.2 s, each
// 9,000 samples after the last (a knob turned on and on as the song plays, no whole print landing in
// between), laid with BoardSwap::patch over the track's scratch file. Counters ms_at_<n>: the mean
// wall time of a patch over the 100 patches up to the n-th (100, 1,000, 2,000, 4,000), merges
// included; worst_ms: the longest patch (the largest merge); most_stretches: the most stretches the
// track read from after any patch. The scratch files go to OXB_PATCH_BENCH_DIR, else a folder of the
// working directory (a disk, not /tmp).
#include "RuruvavOzed/Boards/BoardSwap.h"
#include "RuruvavOzed/Song/SampleFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

void BM_KnobPatchesOnATwoHourTrack(benchmark::State& state)
{
    constexpr std::int64_t rate = 48000, total = 2 * 3600 * rate, step = 9000, length = rate / 5;
    constexpr int patches = 4000;
    const char* dir = std::getenv("OXB_PATCH_BENCH_DIR");
    const fs::path folder = (dir ? fs::path(dir) : fs::current_path()) / "patch-cost-bench";
    std::vector<float> segment(static_cast<std::size_t>(length));
    for (std::size_t n = 0; n < segment.size(); ++n)
        segment[n] = 0.25f * std::sin(0.031f * float(n));
    const int fade = BoardSwap::fadeFrames(double(rate));
    for (auto _ : state) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The track's last whole print: the length of two hours, its silence holes of the file.
        std::shared_ptr<const SampleFile> file = SampleFile::Writer(folder, total).finish();
        std::vector<double> seconds(patches);
        std::size_t most = 0;
        for (int k = 0; k < patches; ++k) {
            const auto start = std::chrono::steady_clock::now();
            file = BoardSwap::patch(file, segment, std::int64_t(k) * step, total, fade, folder);
            seconds[std::size_t(k)] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            most = std::max(most, file->layers());
        }
        for (const int at : {100, 1000, 2000, 4000}) {
            double sum = 0;
            for (int k = at - 100; k < at; ++k)
                sum += seconds[std::size_t(k)];
            state.counters["ms_at_" + std::to_string(at)] = sum / 100 * 1000;
        }
        state.counters["most_stretches"] = double(most);
        state.counters["worst_ms"] = *std::max_element(seconds.begin(), seconds.end()) * 1000;
        file.reset();
        SampleFile::waitForReleases();
        fs::remove_all(folder);
    }
}

BENCHMARK(BM_KnobPatchesOnATwoHourTrack)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
