// Writing and reading ten minutes of 48 kHz audio as 24-bit WAV, mono and stereo (the argument),
// ours beside libsndfile's, in the same run and on the same samples, with the machine's memory
// bandwidth beside them: a memcpy of as many bytes as the file holds.
//
// Each write makes a new file, as a recorded take is: the file of the previous iteration is
// removed with the clock stopped. (Truncating it instead makes every write wait for ext4 to flush
// the 86 MB written just before, which the filesystem starts when a truncated file is closed; the
// Replace benchmarks keep that case.)
//
// Run on cores the other benchmarks leave alone, alternated, medians of 7:
//   taskset -c 4-7 build/test/bench/bench_RuruvavOzed --benchmark_filter='WAV'
//       --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
//       --benchmark_report_aggregates_only=true
#include "RuruvavOzed/Song/WAVFile.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr size_t kFrames = size_t(kRate) * 600;

// Ten minutes a channel; the second channel is the first a little later.
const std::vector<std::vector<float>>& tenMinutes(int channels) {
    static const std::vector<std::vector<float>> samples = [] {
        std::vector<std::vector<float>> s(2, std::vector<float>(kFrames));
        for (size_t k = 0; k < kFrames; ++k) {
            s[0][k] = 0.7f * std::sin(float(k % 48000) * 0.0575f);
            s[1][k] = 0.6f * std::sin(float((k + 777) % 48000) * 0.0575f);
        }
        return s;
    }();
    static const std::vector<std::vector<float>> mono{samples[0]};
    return channels == 1 ? mono : samples;
}

const std::vector<float>& interleaved(int channels) {
    static std::vector<float> stereo;
    if (channels == 1) return tenMinutes(1)[0];
    if (stereo.empty()) {
        const auto& s = tenMinutes(2);
        stereo.resize(kFrames * 2);
        for (size_t k = 0; k < kFrames; ++k) {
            stereo[2 * k] = s[0][k];
            stereo[2 * k + 1] = s[1][k];
        }
    }
    return stereo;
}

std::filesystem::path benchFile(const std::string& name, int channels) {
    return std::filesystem::temp_directory_path() /
           ("oxb-bench-" + std::to_string(getpid()) + "-" + name + "-" + std::to_string(channels) + ".wav");
}

void sndfileWrite(const std::filesystem::path& path, const std::vector<float>& samples, int channels) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error(sf_strerror(nullptr));
    sf_writef_float(file, samples.data(), sf_count_t(samples.size() / size_t(channels)));
    sf_close(file);
}

int64_t fileBytes(const benchmark::State& state) { return int64_t(kFrames) * 3 * state.range(0); }

void ourWrite(const std::filesystem::path& path, int channels) {
    benchmark::DoNotOptimize(RuruvavOzed::WAVFile::write(path, tenMinutes(channels), kRate));
}

template <bool replace, class Write>
void timeWrites(benchmark::State& state, const std::string& name, const Write& write) {
    const int channels = int(state.range(0));
    const auto path = benchFile(name, channels);
    for (auto _ : state) {
        if (!replace) {
            state.PauseTiming();
            std::filesystem::remove(path);
            state.ResumeTiming();
        }
        write(path, channels);
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * fileBytes(state));
}

void BM_WAVWriteOurs(benchmark::State& state) { timeWrites<false>(state, "ours-w", ourWrite); }
void BM_WAVWriteLibsndfile(benchmark::State& state) {
    timeWrites<false>(state, "sndfile-w", [](const auto& path, int c) { sndfileWrite(path, interleaved(c), c); });
}
void BM_WAVReplaceOurs(benchmark::State& state) { timeWrites<true>(state, "ours-rw", ourWrite); }
void BM_WAVReplaceLibsndfile(benchmark::State& state) {
    timeWrites<true>(state, "sndfile-rw", [](const auto& path, int c) { sndfileWrite(path, interleaved(c), c); });
}

void BM_WAVReadOurs(benchmark::State& state) {
    const int channels = int(state.range(0));
    const auto path = benchFile("ours-r", channels);
    RuruvavOzed::WAVFile::write(path, tenMinutes(channels), kRate);
    for (auto _ : state) {
        auto contents = RuruvavOzed::WAVFile::read(path);
        benchmark::DoNotOptimize(contents.channels[0].data());
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * fileBytes(state));
}

void BM_WAVReadLibsndfile(benchmark::State& state) {
    const int channels = int(state.range(0));
    const auto path = benchFile("sndfile-r", channels);
    sndfileWrite(path, interleaved(channels), channels);
    for (auto _ : state) {
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        std::vector<float> samples(size_t(info.frames) * size_t(info.channels));
        sf_readf_float(file, samples.data(), info.frames);
        sf_close(file);
        benchmark::DoNotOptimize(samples.data());
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * fileBytes(state));
}

// The yardstick: the file's bytes copied between two buffers that are already in memory.
void BM_WAVMemcpyBaseline(benchmark::State& state) {
    const size_t bytes = size_t(fileBytes(state));
    std::vector<char> from(bytes, 1), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

} // namespace

BENCHMARK(BM_WAVWriteOurs)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WAVWriteLibsndfile)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WAVReplaceOurs)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WAVReplaceLibsndfile)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WAVReadOurs)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WAVReadLibsndfile)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WAVMemcpyBaseline)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
