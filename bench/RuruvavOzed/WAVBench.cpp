// Writing and reading ten minutes of mono 48 kHz audio as 24-bit WAV, ours beside libsndfile's,
// in the same run and on the same samples.

#include "RuruvavOzed/Song/WAVFile.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr size_t kFrames = size_t(kRate) * 600;

const std::vector<float>& tenMinutes() {
    static const std::vector<float> samples = [] {
        std::vector<float> s(kFrames);
        for (size_t k = 0; k < kFrames; ++k) s[k] = 0.7f * std::sin(float(k % 48000) * 0.0575f);
        return s;
    }();
    return samples;
}

std::filesystem::path benchFile(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("oxb-bench-") + std::to_string(getpid()) + "-" + name);
}

void sndfileWrite(const std::filesystem::path& path, const std::vector<float>& samples) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error(sf_strerror(nullptr));
    sf_writef_float(file, samples.data(), sf_count_t(samples.size()));
    sf_close(file);
}

void BM_WriteOurs(benchmark::State& state) {
    const std::vector<std::vector<float>> channels{tenMinutes()};
    const auto path = benchFile("ours-w.wav");
    for (auto _ : state) benchmark::DoNotOptimize(RuruvavOzed::WAVFile::write(path, channels, kRate));
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrames) * 3);
}

void BM_WriteLibsndfile(benchmark::State& state) {
    const auto& samples = tenMinutes();
    const auto path = benchFile("sndfile-w.wav");
    for (auto _ : state) sndfileWrite(path, samples);
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrames) * 3);
}

void BM_ReadOurs(benchmark::State& state) {
    const auto path = benchFile("ours-r.wav");
    RuruvavOzed::WAVFile::write(path, {tenMinutes()}, kRate);
    for (auto _ : state) {
        auto contents = RuruvavOzed::WAVFile::read(path);
        benchmark::DoNotOptimize(contents.channels[0].data());
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrames) * 3);
}

void BM_ReadLibsndfile(benchmark::State& state) {
    const auto path = benchFile("sndfile-r.wav");
    sndfileWrite(path, tenMinutes());
    for (auto _ : state) {
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        std::vector<float> samples(size_t(info.frames) * size_t(info.channels));
        sf_readf_float(file, samples.data(), info.frames);
        sf_close(file);
        benchmark::DoNotOptimize(samples.data());
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrames) * 3);
}

} // namespace

BENCHMARK(BM_WriteOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteLibsndfile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadLibsndfile)->Unit(benchmark::kMillisecond)->UseRealTime();
