// Importing a ten-minute 44.1 kHz stereo 24-bit WAV file into a 48 kHz song, as Import Audio does
// (read, convert, write the two takes), beside sox converting the same file the same way
// (`sox in.wav -r 48000 -b 24 out.wav`, its rate effect on libsoxr). Each iteration runs both in
// turn, which first alternating from one repetition to the next, so a machine whose speed drifts
// moves their ratio far less than either time; "ratio" is the import's time over sox's. Both write new files: what the previous iteration
// wrote is removed with the clock stopped.
//
// Run on one core (sox, started from the benchmark, inherits it), medians of 7:
//   taskset -c 6 build/test/bench/bench_RuruvavOzed --benchmark_filter='ImportAgainstSox'
//       --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
#include "RuruvavOzed/Import/Importer.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int fileRate = 44100;
constexpr int songRate = 48000;

fs::path importScratch() {
    return fs::temp_directory_path() / ("oxb-bench-import-" + std::to_string(getpid()));
}

// Ten minutes of a guitar-like line and some hiss, the right channel a little later than the left.
const fs::path& tenMinuteFile() {
    static const fs::path path = [] {
        fs::create_directories(importScratch());
        std::atexit([] { fs::remove_all(importScratch()); });
        const fs::path file = importScratch() / "Reference Song.wav";
        const size_t frames = size_t(fileRate) * 600;
        std::vector<std::vector<float>> channels(2, std::vector<float>(frames));
        uint32_t noise = 7;
        for (size_t i = 0; i < frames; ++i) {
            const double t = double(i) / fileRate;
            noise = noise * 1664525u + 1013904223u;
            const float hiss = float(int32_t(noise >> 8) - (1 << 23)) / float(1 << 28);
            channels[0][i] = float(0.4 * std::sin(2 * M_PI * 110 * t) + 0.2 * std::sin(2 * M_PI * 1760 * t)) + hiss;
            channels[1][i] = float(0.4 * std::sin(2 * M_PI * 110 * (t - 0.01)) + 0.2 * std::sin(2 * M_PI * 2637 * t)) - hiss;
        }
        RuruvavOzed::WAVFile::write(file, channels, fileRate);
        return file;
    }();
    return path;
}

void importIntoNewSong(const fs::path& songFolder) {
    RuruvavOzed::SongDocument song = RuruvavOzed::SongDocument::create(songFolder, "Import");
    song.song.sampleRate = songRate;
    const auto takes = RuruvavOzed::Importer::importFile(tenMinuteFile(), song);
    if (takes.size() != 2) throw std::runtime_error("the import made " + std::to_string(takes.size()) + " takes");
}

void soxConvert(const fs::path& out) {
    const std::string in = tenMinuteFile().string(), to = out.string();
    const char* argv[] = {"sox", in.c_str(), "-r", "48000", "-b", "24", to.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "sox", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        throw std::runtime_error("sox did not start");
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("sox failed");
}

void BM_ImportAgainstSox(benchmark::State& state) {
    tenMinuteFile();
    const fs::path song = importScratch() / "Import.talvek", soxOut = importScratch() / "sox.wav";
    std::chrono::steady_clock::duration ours{}, sox{};
    // Which of the two goes first alternates from one repetition to the next.
    static int repetition = 0;
    const bool soxFirst = repetition++ % 2 == 1;
    const auto timed = [](const auto& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::steady_clock::now() - start;
    };
    for (auto _ : state) {
        if (soxFirst) sox += timed([&] { soxConvert(soxOut); });
        ours += timed([&] { importIntoNewSong(song); });
        if (!soxFirst) sox += timed([&] { soxConvert(soxOut); });
        state.PauseTiming();
        fs::remove_all(song);
        fs::remove(soxOut);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["import_s"] = std::chrono::duration<double>(ours).count() / n;
    state.counters["sox_s"] = std::chrono::duration<double>(sox).count() / n;
    state.counters["ratio"] = double(ours.count()) / double(sox.count());
}

} // namespace

BENCHMARK(BM_ImportAgainstSox)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
