// A pellor export of sixteen tracks of five minutes at 48 kHz as the studio writes it: click, one
// WAV per track, drum bus, both returns, level rides, the master matched to a loudness target,
// no boards. The zip of the finished package is timed on its own. Goal: the export at least ten
// times faster than the song plays (300 s of song in 30 s or less).

#include "bench/RuruvavOzed/BenchRate.h"
#include "RuruvavOzed/Export/SongExporter.h"
#include "RuruvavOzed/Export/PackageZip.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include "ExportBuses.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace RuruvavOzed;

namespace {

using RuruvavOzedBench::rate;
constexpr int trackCount = 16;
constexpr std::int64_t songFrames = std::int64_t(rate) * 300;

// The members' order matters: root is declared first because doc is built by make(root), and
// members are initialised in declaration order. The process id in the folder name keeps two runs
// at once apart, and the destructor takes the whole folder away.
struct ExportSong {
    fs::path root;
    SongDocument doc;

    ExportSong() : root(fs::temp_directory_path() / ("oxb-export-bench-" + std::to_string(::getpid()))), doc(make(root)) {}
    ~ExportSong() { fs::remove_all(root); }

    static SongDocument make(const fs::path& root)
    {
        fs::remove_all(root);
        SongDocument doc = SongDocument::create(root / "Bench Song", "Bench Song");
        doc.song = Song("Bench Song", trackCount);
        Song& s = doc.song;
        // One buffer serves all the tracks in turn: at 48 kHz it holds 14.4 million floats, about
        // 58 MB, where sixteen would take over 900 MB.
        std::vector<float> audio(static_cast<std::size_t>(songFrames));
        for (int t = 0; t < trackCount; ++t) {
            Track& track = s.tracks[static_cast<std::size_t>(t)];
            // Each track seeds its own noise, and the unsigned arithmetic wraps by definition, so
            // every run exports the same samples.
            uint32_t x = uint32_t(t + 1) * 2654435761u;
            const double step = 2 * M_PI * (55.0 * (t + 1)) / rate;
            for (std::size_t i = 0; i < audio.size(); ++i) {
                x = x * 1664525u + 1013904223u;
                audio[i] = 0.2f * float(std::sin(double(i) * step)) + 0.02f * float(int32_t(x >> 8)) / float(1 << 23);
            }
            const std::string file = "T" + std::to_string(track.id) + ".wav";
            WAVFile::write(doc.audioURL() / file, {audio}, rate);
            s.takes.push_back(Take(track.id, file, 0, songFrames));
            track.name = "Track " + std::to_string(t + 1);
            // Pans cycle through -0.6, -0.3, 0, 0.3 and 0.6: track index 0 gets -0.6, index 4 gets
            // 0.6 and index 5 starts over.
            track.pan = (t % 5 - 2) * 0.3;
            track.level = 0.7;
            if (t < 4)
                track.role = t == 0 ? TrackRole::kick : t == 1 ? TrackRole::snare : TrackRole::overheads;
            if (t % 3 == 0)
                track.room = 0.25;
            if (t % 4 == 1)
                track.plate = 0.2;
            // Indexes 2, 6, 10 and 14 ride their level, with points at the start, halfway and one
            // second before the end.
            if (t % 4 == 2)
                track.setRide(RideParam::level, {{0, 0.0}, {songFrames / 2, -4.0}, {songFrames - rate, 2.0}});
        }
        OxbaneTestSupport::addExportBuses(s);
        doc.save();
        return doc;
    }
};

ExportSong& song()
{
    // Built on the first call and shared by both benchmarks, so the slow audio writing happens
    // once and outside the timed loops.
    static ExportSong made;
    return made;
}

void BM_PellorExport(benchmark::State& state)
{
    ExportSong& s = song();
    for (auto _ : state) {
        const ExportResult r = Exporter::exportSong(s.doc, ExportPreset::pellor, false, ExportOptions{});
        state.PauseTiming();
        fs::remove_all(r.folder);
        state.ResumeTiming();
    }
    // A rate counter is divided by the measured time, so this is song seconds per second: an
    // export of 20 s shows 15, and the goal is 10.
    state.counters["xRealTime"] = benchmark::Counter(300.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PellorExport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PackageZip(benchmark::State& state)
{
    ExportSong& s = song();
    // The export runs once before the loop, so only the zipping is timed.
    const ExportResult r = Exporter::exportSong(s.doc, ExportPreset::pellor, false, ExportOptions{});
    const fs::path archive = s.root / "package.zip";
    for (auto _ : state) {
        if (!PackageZip::write(r.folder, r.folder.filename().string(), archive))
            state.SkipWithError("zip failed");
        state.PauseTiming();
        fs::remove(archive);
        state.ResumeTiming();
    }
    fs::remove_all(r.folder);
}
BENCHMARK(BM_PackageZip)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
