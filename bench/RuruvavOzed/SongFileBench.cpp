// song.json for a full sixteen-track song with rides on every track: encoding, decoding and a whole
// save (encode, check of the file in place, atomic write with flush), the path of every debounced save.

#include "RuruvavOzed/Song/Render.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/TakeCache.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace RuruvavOzed;

namespace {

// The argument counts points per ride parameter, not per track, so the text grows with it times
// the parameters times sixteen tracks.
Song fullSong(int pointsPerRide)
{
    Song song("Bench", 16);
    for (Track& track : song.tracks) {
        for (const RideParam param : allRideParams) {
            RidePoints points;
            // Points lie 4,800 frames apart in rising order: with 200 of them the last is at frame
            // 955,200 with value -0.301.
            for (int i = 0; i < pointsPerRide; ++i)
                points.push_back({i * 4800, 0.001 * i - 0.5});
            track.setRide(param, points);
        }
        // Eight takes end to end cover frames 0 to 3,840,000 of each track, 128 takes in the song.
        // Only their entries are made here, no audio.
        for (int t = 0; t < 8; ++t)
            song.takes.emplace_back(track.id, song.nextTakeFile(track.id), t * 480000, 480000);
    }
    return song;
}

void encode(benchmark::State& state)
{
    const Song song = fullSong(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = song.encode();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void decode(benchmark::State& state)
{
    // The text is encoded once before the loop, so the time is decoding alone.
    const std::string text = fullSong(static_cast<int>(state.range(0))).encode();
    for (auto _ : state)
        benchmark::DoNotOptimize(Song::decode(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void save(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "oxb-song-bench.talvek";
    // Clears what an interrupted run may have left, since the folder's name is fixed.
    std::filesystem::remove_all(folder);
    SongDocument document = SongDocument::create(folder, "Bench");
    document.song = fullSong(static_cast<int>(state.range(0)));
    for (auto _ : state)
        document.save();
    std::filesystem::remove_all(folder);
}

void renderTrack(benchmark::State& state)
{
    // Five minutes of one track cut from sixteen overlapping takes, the audio already cached.
    const auto folder = std::filesystem::temp_directory_path() / "oxb-render-bench.talvek";
    std::filesystem::remove_all(folder);
    SongDocument document = SongDocument::create(folder, "Bench");
    WAVFile::write(document.audioURL() / "take.wav", {std::vector<float>(1800000, 0.25f)}, 48000);
    TakeCache cache;
    // Each take starts halfway through the one before: take 0 covers frames 0 to 1,800,000 and
    // take 1 starts at 900,000. The last ends at 15,300,000, past the 14,400,000 rendered, so the
    // track has no gap. All sixteen name the same file.
    for (int t = 0; t < 16; ++t)
        document.song.takes.emplace_back(1, "take.wav", t * 900000, 1800000);
    const std::int64_t length = 48000 * 300;
    for (auto _ : state)
        benchmark::DoNotOptimize(Render::track(1, document, length, cache));
    std::filesystem::remove_all(folder);
}

} // namespace

// The arguments are points per ride: a light song and a heavy one.
BENCHMARK(encode)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(decode)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(save)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(renderTrack)->Unit(benchmark::kMillisecond);
