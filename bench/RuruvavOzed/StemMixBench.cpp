// Sixteen mono 24-bit stems of five minutes at 48 kHz read, summed and written as one 24-bit file:
// ours against `sox -m` on the same files in the same run (sox scales every input by 1/16 when it
// mixes; ours does the same). Goal: no slower than sox.

#include "RuruvavOzed/Song/WAVFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace RuruvavOzed;

namespace {

constexpr int rate = 48000;
constexpr int stems = 16;
constexpr size_t frames = size_t(rate) * 300;

struct StemFolder {
    fs::path root;
    std::vector<fs::path> files;

    StemFolder()
    {
        root = fs::temp_directory_path() / ("oxb-stem-mix-bench-" + std::to_string(::getpid()));
        fs::create_directories(root);
        std::vector<float> audio(frames);
        for (int s = 0; s < stems; ++s) {
            uint32_t x = uint32_t(s + 1) * 2654435761u;
            for (size_t i = 0; i < frames; ++i) {
                x = x * 1664525u + 1013904223u;
                audio[i] = 0.5f * float(std::sin(double(i) * 0.01 * (s + 1))) + 0.1f * float(int32_t(x >> 8)) / float(1 << 23);
            }
            files.push_back(root / ("stem" + std::to_string(s + 1) + ".wav"));
            WAVFile::write(files.back(), {audio}, rate);
        }
    }
    ~StemFolder() { fs::remove_all(root); }
};

StemFolder& folder()
{
    static StemFolder made;
    return made;
}

void BM_OurReadSumWrite(benchmark::State& state)
{
    const StemFolder& f = folder();
    const fs::path out = f.root / "ours.wav";
    for (auto _ : state) {
        std::vector<float> sum;
        for (const fs::path& file : f.files) {
            const WAVFile::Contents stem = WAVFile::read(file);
            const std::vector<float>& samples = stem.channels.at(0);
            if (sum.size() < samples.size())
                sum.resize(samples.size(), 0.0f);
            for (size_t i = 0; i < samples.size(); ++i)
                sum[i] += samples[i] * (1.0f / stems);
        }
        WAVFile::write(out, {sum}, rate);
    }
}
BENCHMARK(BM_OurReadSumWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SoxMix(benchmark::State& state)
{
    const StemFolder& f = folder();
    std::string command = "sox -m";
    for (const fs::path& file : f.files)
        command += " '" + file.string() + "'";
    command += " -b 24 '" + (f.root / "sox.wav").string() + "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("sox failed (is it installed?)");
}
BENCHMARK(BM_SoxMix)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
