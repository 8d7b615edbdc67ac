// Sixteen mono 24-bit stems of five minutes at 48 kHz read, summed and written as one 24-bit file:
// ours against `sox -m` on the same files in the same run (sox scales every input by 1/16 when it
// mixes; ours does the same). Goal: no slower than sox.

#include "bench/RuruvavOzed/BenchRate.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "RuruvavOzed/Song/WAVFileReader.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace RuruvavOzed;

namespace {

using RuruvavOzedBench::rate;
constexpr int stems = 16;
constexpr size_t stemFrames = size_t(rate) * 300;

struct StemFolder {
    fs::path root;
    std::vector<fs::path> files;

    StemFolder()
    {
        root = fs::temp_directory_path() / ("oxb-stem-mix-bench-" + std::to_string(::getpid()));
        fs::create_directories(root);
        std::vector<float> audio(stemFrames);
        for (int s = 0; s < stems; ++s) {
            uint32_t x = uint32_t(s + 1) * 2654435761u;
            for (size_t i = 0; i < stemFrames; ++i) {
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
    // Each stem decoded a block at a time into one reused buffer, summed into a block and written,
    // the way the exporter streams its takes.
    constexpr int64_t blockFrames = 16384;
    std::vector<float> block(blockFrames), sum(blockFrames);
    for (auto _ : state) {
        std::vector<WAVFile::Reader> readers;
        int64_t length = 0;
        for (const fs::path& file : f.files) {
            readers.emplace_back(file);
            length = std::max(length, readers.back().info().frames);
        }
        WAVWriter writer(out, rate, 1, 0, std::nullopt, "");
        for (int64_t at = 0; at < length; at += blockFrames) {
            const int64_t n = std::min(blockFrames, length - at);
            std::fill(sum.begin(), sum.begin() + n, 0.0f);
            for (WAVFile::Reader& reader : readers) {
                const int64_t got = reader.read(at, n, 0, block.data());
                for (int64_t i = 0; i < got; ++i)
                    sum[size_t(i)] += block[size_t(i)] * (1.0f / stems);
            }
            writer.append(std::span<const float>(sum.data(), size_t(n)));
        }
        writer.finish();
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
