// What the audio thread waits for inside its cycles while a song plays from its scratch files, as
// the studio hands them to the engine: OXB_CYCLE_BENCH_TRACKS (16) tracks of OXB_CYCLE_BENCH_SECONDS
// (60) of noise at 48 kHz, their pages out of the page cache when the play starts, played from 0 to
// the end in cycles of 256 frames at the device's pace on a thread of the benchmark's own, each
// cycle timed and its thread's rusage read before and after it. Counters: major_faults and
// voluntary_switches inside cycles, longest_cycle_ms (a cycle lasts 5.3 ms), late_cycles (longer
// than that) and dropouts (the engine's own count).
// The files go to OXB_CYCLE_BENCH_FOLDER (the system's temporary folder when unset). Run it inside a
// memory limit beside a neighbour that holds memory to see what memory pressure does to the cycle:
// bench/RuruvavOzed/cycle-pressure.sh does that for the table.
//
// BM_SwapFade: a track of a minute plays on a virtual interface in real time while, in 13 rounds,
// a new print of it (a file of a minute, so it finishes out of the page cache) is swapped in under
// the studio's 40 ms crossfade, levels 0.5 and 0.25 in turns: dropout_cycles (the engine's count)
// and fade_floor, the lowest output heard from the first swap on as a share of level 0.25's
// (1 when no fade falls below the quieter side; 0 when one falls silent).

#include "bench/BenchApplication.h"
#include "Platform/Audio/VirtualDevice.h"
#include "RuruvavOzed/Boards/BoardSwap.h"
#include "RuruvavOzed/Engine/AudioEngine.h"
#include "RuruvavOzed/Song/SampleFile.h"
#include "TrackerEngine/engine/te_engine.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <pthread.h>
#include <random>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

constexpr double cycleRate = 48000;
constexpr uint32_t cycleFrames = 256;

int envInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

// Every descriptor of this process open on a file of `folder` (the scratch files have no name, but
// their descriptors still say where they live) is written out and dropped from the page cache.
void dropPages(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (error || target.string().rfind(folder.string(), 0) != 0)
            continue;
        const int fd = std::atoi(entry.path().filename().c_str());
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    }
}

struct Usage {
    long majorFaults = 0, voluntary = 0;
};

Usage usage()
{
    rusage r{};
    ::getrusage(RUSAGE_THREAD, &r);
    return {r.ru_majflt, r.ru_nvcsw};
}

void BM_CycleWait(benchmark::State& state)
{
    OxbaneBench::application();
    const int tracks = std::clamp(envInt("OXB_CYCLE_BENCH_TRACKS", 16), 1, AudioEngine::tracks);
    const int seconds = std::max(1, envInt("OXB_CYCLE_BENCH_SECONDS", 60));
    const char* at = std::getenv("OXB_CYCLE_BENCH_FOLDER");
    const fs::path folder = fs::path(at ? at : QDir::tempPath().toStdString()) / "oxbane-cycle-bench";
    fs::create_directories(folder);
    SampleFile::setScratchFolder(folder);
    const auto frames = std::int64_t(seconds * cycleRate);

    for (auto _ : state) {
        std::vector<std::shared_ptr<const SampleFile>> files;
        std::mt19937 noise(7);
        std::uniform_real_distribution<float> sample(-0.1f, 0.1f);
        std::vector<float> block(std::size_t(1) << 16);
        for (int t = 0; t < tracks; ++t) {
            SampleFile::Writer writer(folder, frames);
            for (std::int64_t from = 0; from < frames; from += std::int64_t(block.size())) {
                for (float& s : block)
                    s = sample(noise);
                writer.write(from, block.data(), block.size());
            }
            files.push_back(writer.finish());
        }
        dropPages(folder);

        AudioEngine engine;
        engine.prepareHeadless(cycleRate);
        for (int t = 0; t < tracks; ++t) {
            engine.setTrackGain(t, 1.0 / tracks);
            engine.setTrackFile(t, files[std::size_t(t)]);
        }
        te_engine* kernel = engine.kernel();
        const std::uint64_t dropoutsBefore = te_dropouts(kernel);

        Usage inside;
        double longest = 0;
        long late = 0;
        std::thread cycles([&] {
            sched_param param{};
            param.sched_priority = 70;
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
            std::vector<float> out(cycleFrames * 2);
            const auto period = std::chrono::duration<double>(cycleFrames / cycleRate);
            te_play(kernel, 0, 0, 0);
            auto deadline = std::chrono::steady_clock::now();
            while (te_position(kernel) < frames) {
                const Usage before = usage();
                const auto start = std::chrono::steady_clock::now();
                te_test_cycle(kernel, nullptr, 0, out.data(), 2, cycleFrames);
                const auto end = std::chrono::steady_clock::now();
                const Usage after = usage();
                inside.majorFaults += after.majorFaults - before.majorFaults;
                inside.voluntary += after.voluntary - before.voluntary;
                const double ms = std::chrono::duration<double, std::milli>(end - start).count();
                longest = std::max(longest, ms);
                late += ms > 1000.0 * cycleFrames / cycleRate ? 1 : 0;
                deadline += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
                std::this_thread::sleep_until(deadline);
            }
            te_stop(kernel);
        });
        cycles.join();
        state.counters["major_faults"] = double(inside.majorFaults);
        state.counters["voluntary_switches"] = double(inside.voluntary);
        state.counters["longest_cycle_ms"] = longest;
        state.counters["late_cycles"] = double(late);
        state.counters["dropouts"] = double(te_dropouts(kernel) - dropoutsBefore);
        for (int t = 0; t < tracks; ++t)
            engine.setTrackFile(t, nullptr);
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_CycleWait)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

std::shared_ptr<const SampleFile> level(const fs::path& folder, std::int64_t frames, float value)
{
    SampleFile::Writer writer(folder, frames);
    std::vector<float> block(std::size_t(1) << 16, value);
    for (std::int64_t from = 0; from < frames; from += std::int64_t(block.size()))
        writer.write(from, block.data(), block.size());
    return writer.finish();
}

void BM_SwapFade(benchmark::State& state)
{
    OxbaneBench::application();
    const char* at = std::getenv("OXB_CYCLE_BENCH_FOLDER");
    const fs::path folder = fs::path(at ? at : QDir::tempPath().toStdString()) / "oxbane-swap-bench";
    fs::create_directories(folder);
    SampleFile::setScratchFolder(folder);
    const auto frames = std::int64_t(60 * cycleRate);
    constexpr int rounds = 13;

    Platform::Audio::VirtualDeviceConfig config;
    config.name = "Swap Bench Interface";
    config.uid = "oxbane.bench.swap";
    config.clock = Platform::Audio::VirtualDeviceConfig::Clock::realTime;
    config.sampleRate = cycleRate;
    config.sampleRates = {cycleRate};
    config.bufferFrames = cycleFrames;
    auto device = Platform::Audio::VirtualDevice::plug(config);
    std::atomic<bool> listening{false};
    std::atomic<float> seen{0}, floor{1e9f};
    device->setOutputSink([&](const oxb_audio_buffer_list& output, int64_t) {
        const oxb_audio_buffer& b = output.buffers[0];
        seen = std::fabs(b.data[0]);
        if (!listening)
            return;
        float low = floor;
        for (uint32_t k = 0; k < cycleFrames; ++k)
            low = std::min(low, std::fabs(b.data[std::size_t(k) * b.channels]));
        floor = low;
    });

    for (auto _ : state) {
        AudioEngine engine;
        engine.open(device->id(), cycleRate, cycleFrames);
        engine.setClick(false, 0, 0);
        engine.setTrackFile(0, level(folder, frames, 0.25f));
        engine.play(0);
        while (engine.position() < std::int64_t(cycleRate))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The output of level 0.25 at the track's pan.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const float steady = seen;
        const std::uint64_t before = engine.dropouts();
        listening = true;
        for (int r = 0; r < rounds; ++r) {
            const auto print = level(folder, frames, r % 2 == 0 ? 0.5f : 0.25f);
            while (!engine.swapTrackFile(0, print, BoardSwap::fadeFrames(cycleRate)))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        listening = false;
        state.counters["dropout_cycles"] = double(engine.dropouts() - before);
        state.counters["fade_floor"] = steady > 0 ? double(floor) / double(steady) : 0;
        engine.stop();
        engine.close();
    }
    device->unplug();
    fs::remove_all(folder);
}
BENCHMARK(BM_SwapFade)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
