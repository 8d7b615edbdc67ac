// What knob-window patches cost when they land all over a long track rather than one after another:
// 6-s windows (the forward window's kept part) at places drawn with a fixed seed, laid with
// BoardSwap::patch over the track's scratch file, no whole print landing in between. Two tracks: two
// hours whose print is silence (400 patches), and an hour of audio (65 patches). The second argument
// runs that many writers beside them, each writing a file of its own 4 MB at a time and syncing it
// every 64 MB (a take recording, an export, another program).
// Counters: first_ms, median_ms, worst_ms (a patch's wall time), first_mb and worst_mb (bytes a
// patch read and wrote, /proc/thread-self/io), over_10ms (patches that took longer), scratch_mb (the most
// the track's file held on the disk after any patch: its layers' files, each once), most_stretches.
// The scratch files go to OXB_PATCH_BENCH_DIR, else a folder of the working directory (a disk, not
// /tmp).
#include "bench/BenchDiskWriters.h"
#include "RuruvavOzed/Boards/BoardSwap.h"
#include "RuruvavOzed/Song/SampleFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t spreadRate = 48000;

// Bytes this thread has read and written through read(2), write(2) and their kin so far (the
// writers' own are theirs).
std::int64_t bytesMoved()
{
    std::ifstream io("/proc/thread-self/io");
    std::int64_t moved = 0;
    for (std::string key; io >> key;) {
        std::int64_t value = 0;
        io >> value;
        if (key == "rchar:" || key == "wchar:")
            moved += value;
    }
    return moved;
}

void spread(benchmark::State& state, std::int64_t minutes, int patches, bool audio)
{
    const std::int64_t total = minutes * 60 * spreadRate, length = 6 * spreadRate;
    const char* dir = std::getenv("OXB_PATCH_BENCH_DIR");
    const fs::path folder = (dir ? fs::path(dir) : fs::current_path()) / "patch-spread-bench";
    std::vector<float> segment(static_cast<std::size_t>(length));
    for (std::size_t n = 0; n < segment.size(); ++n)
        segment[n] = 0.25f * std::sin(0.031f * float(n));
    const int fade = BoardSwap::fadeFrames(double(spreadRate));
    for (auto _ : state) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The track's last whole print: silence (holes of the file), or audio all the way.
        std::shared_ptr<const SampleFile> file;
        {
            SampleFile::Writer writer(folder, total);
            if (audio) {
                std::vector<float> block(std::size_t(1) << 16);
                for (std::int64_t at = 0; at < total; at += std::int64_t(block.size())) {
                    for (std::size_t n = 0; n < block.size(); ++n)
                        block[n] = 0.3f * std::sin(0.0123f * float(at + std::int64_t(n)));
                    writer.write(at, block.data(), block.size());
                }
            }
            file = writer.finish();
        }
        const OxbaneBench::DiskWriters writers(folder, int(state.range(0)));
        std::mt19937_64 places(182);
        std::uniform_int_distribution<std::int64_t> place(0, total - length);
        std::vector<double> seconds(std::size_t(patches), 0.0);
        std::vector<double> moved(std::size_t(patches), 0.0);
        std::int64_t scratch = 0;
        std::size_t most = 0;
        for (int k = 0; k < patches; ++k) {
            const std::int64_t at = place(places);
            const std::int64_t bytes = bytesMoved();
            const auto start = std::chrono::steady_clock::now();
            file = BoardSwap::patch(file, segment, at, total, fade, folder);
            seconds[std::size_t(k)] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            moved[std::size_t(k)] = double(bytesMoved() - bytes);
            scratch = std::max(scratch, file->allocatedBytes());
            most = std::max(most, file->layers());
        }
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        state.counters["first_ms"] = seconds.front() * 1000;
        state.counters["median_ms"] = sorted[sorted.size() / 2] * 1000;
        state.counters["worst_ms"] = sorted.back() * 1000;
        state.counters["over_10ms"] = double(std::count_if(seconds.begin(), seconds.end(), [](double s) { return s > 0.01; }));
        state.counters["first_mb"] = moved.front() / 1e6;
        state.counters["worst_mb"] = *std::max_element(moved.begin(), moved.end()) / 1e6;
        state.counters["scratch_mb"] = double(scratch) / 1e6;
        state.counters["most_stretches"] = double(most);
        file.reset();
        SampleFile::waitForReleases();
        fs::remove_all(folder);
    }
}

void BM_PatchesSpreadOverATwoHourTrack(benchmark::State& state) { spread(state, 120, 400, false); }
void BM_PatchesSpreadOverAnHourOfAudio(benchmark::State& state) { spread(state, 60, 65, true); }

BENCHMARK(BM_PatchesSpreadOverATwoHourTrack)->Arg(0)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PatchesSpreadOverAnHourOfAudio)->Arg(0)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
