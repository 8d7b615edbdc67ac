// Measuring a five-minute stereo 24-bit WAV file from disk: the kit (everything, and integrated
// loudness only) beside libsndfile feeding libebur128 the same file, in the same run. Each
// benchmark also reports the peak resident memory one measurement adds (counter peakMB), taken
// in a child process so that nothing the benchmark itself holds is counted.
//
// Run pinned to one core, with the default allocator settings, and note the load average:
//   cat /proc/loadavg
//   taskset -c 6 build/dev/bench/bench_LoudnessKit --benchmark_filter='File|WholeBuffer'
//       --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
//       --benchmark_report_aggregates_only=true
// MemcpyOfTheFileEverything gives the machine's memory bandwidth for the file's bytes, so each
// figure is also a multiple of it (its name matches the filter FileEverything).
#include "LoudnessKit/LoudnessMeter.h"
#include "LoudnessKit/WAVFile.h"
#include "BenchMix.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int rate = int(BenchMix::rate);
using BenchMix::frames;

/// The mix as a 24-bit file, written once per run.
const std::filesystem::path& mixFile() {
    static const std::filesystem::path path = [] {
        const auto p = std::filesystem::temp_directory_path() / ("oxb-bench-loudness-" + std::to_string(getpid()) + ".wav");
        const LoudnessKit::AudioBuffer b = BenchMix::make();
        LoudnessKit::WAVFile::write(b, LoudnessKit::WAVFormat{rate, 2, 24, false}, p);
        std::atexit([] { std::filesystem::remove(mixFile()); });
        return p;
    }();
    return path;
}

double kitMeasure(bool everything) {
    const auto scope = everything ? LoudnessKit::LoudnessMeter::Scope::everything : LoudnessKit::LoudnessMeter::Scope::integratedOnly;
    const auto [m, format] = LoudnessKit::LoudnessMeter::measure(mixFile(), scope);
    return m.integratedLUFS.value_or(0) + m.loudnessRangeLU.value_or(0) + m.truePeakDBTP.value_or(0);
}

/// The way files were measured before: the whole file decoded into a buffer, then measured.
double kitWholeBuffer(bool everything) {
    const auto scope = everything ? LoudnessKit::LoudnessMeter::Scope::everything : LoudnessKit::LoudnessMeter::Scope::integratedOnly;
    const auto m = LoudnessKit::LoudnessMeter::measure(LoudnessKit::WAVFile::read(mixFile()).first, scope);
    return m.integratedLUFS.value_or(0) + m.loudnessRangeLU.value_or(0) + m.truePeakDBTP.value_or(0);
}

double referenceMeasure(bool everything) {
    SF_INFO info{};
    SNDFILE* file = sf_open(mixFile().c_str(), SFM_READ, &info);
    if (!file)
        throw std::runtime_error(sf_strerror(nullptr));
    const int mode = everything ? EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK : EBUR128_MODE_I;
    ebur128_state* st = ebur128_init(unsigned(info.channels), unsigned(info.samplerate), mode);
    std::vector<double> block(4096 * std::size_t(info.channels));
    while (const sf_count_t n = sf_readf_double(file, block.data(), 4096))
        ebur128_add_frames_double(st, block.data(), std::size_t(n));
    double integrated = 0, range = 0, peaks = 0;
    ebur128_loudness_global(st, &integrated);
    if (everything) {
        ebur128_loudness_range(st, &range);
        for (int c = 0; c < info.channels; ++c) {
            double p = 0;
            ebur128_true_peak(st, unsigned(c), &p);
            peaks += p;
        }
    }
    ebur128_destroy(&st);
    sf_close(file);
    return integrated + range + peaks;
}

long statusKB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return -1;
}

/// Peak resident megabytes one call of `work` adds, measured in a child process.
template <typename Work>
double peakMB(Work work) {
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = statusKB("VmRSS:");
        benchmark::DoNotOptimize(work());
        const long grown = statusKB("VmHWM:") - before;
        (void)!::write(fds[1], &grown, sizeof grown);
        ::_exit(0);
    }
    ::close(fds[1]);
    long grown = -1024;
    (void)!::read(fds[0], &grown, sizeof grown);
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    return static_cast<double>(grown) / 1024.0;
}

template <double (*Measure)(bool), bool everything>
void fromFile(benchmark::State& state) {
    mixFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(Measure(everything));
    state.counters["peakMB"] = peakMB([] { return Measure(everything); });
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * frames));
}

// The yardstick: as many bytes as the file holds, copied between two buffers already in memory.
void MemcpyOfTheFileEverything(benchmark::State& state) {
    const std::size_t bytes = std::filesystem::file_size(mixFile());
    std::vector<char> from(bytes, 1), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void KitFileEverything(benchmark::State& s) { fromFile<kitMeasure, true>(s); }
void SndfileEbur128FileEverything(benchmark::State& s) { fromFile<referenceMeasure, true>(s); }
void KitWholeBufferEverything(benchmark::State& s) { fromFile<kitWholeBuffer, true>(s); }
void KitFileIntegratedOnly(benchmark::State& s) { fromFile<kitMeasure, false>(s); }
void SndfileEbur128FileIntegratedOnly(benchmark::State& s) { fromFile<referenceMeasure, false>(s); }

BENCHMARK(KitFileEverything)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SndfileEbur128FileEverything)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MemcpyOfTheFileEverything)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KitWholeBufferEverything)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KitFileIntegratedOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SndfileEbur128FileIntegratedOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
