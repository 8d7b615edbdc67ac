// The controller's two steady costs: an undo step of a big song against writing that song to
// song.json (goal: the history at most a tenth of the encoding), and one 30 Hz tick of a 16-track song
// on a 64-input interface in the mix section (goal: under 0.5 ms).

#include "bench/BenchApplication.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Controller/EditHistory.h"
#include "Platform/Audio/VirtualDevice.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

using namespace OxbaneStudio;
using namespace RuruvavOzed;

namespace {

// Sixteen tracks sharing 10,000 level ride points, one take each.
Song bigSong()
{
    Song song("Bench", 16);
    for (Track& track : song.tracks) {
        RidePoints points;
        for (int i = 0; i < 625; ++i)
            points.push_back({std::int64_t(i) * 4800, -6.0 + (i % 13)});
        track.setRide(RideParam::level, points);
        std::string file = std::to_string(track.id);
        file += ".wav";
        song.takes.push_back(Take(track.id, file, 0, 48000 * 180));
    }
    return song;
}

void BM_EncodeSongJSON(benchmark::State& state)
{
    const Song song = bigSong();
    for (auto _ : state)
        benchmark::DoNotOptimize(song.encode());
}
BENCHMARK(BM_EncodeSongJSON)->Unit(benchmark::kMicrosecond);

void BM_RememberAndUndo(benchmark::State& state)
{
    const Song song = bigSong();
    EditHistory<Song> history;
    for (auto _ : state) {
        history.remember(song, "Ride: Track 1 level");
        benchmark::DoNotOptimize(history.undo(song));
    }
}
BENCHMARK(BM_RememberAndUndo)->Unit(benchmark::kMicrosecond);

// Both in one loop, so the ratio is measured under the same load.
void BM_HistoryOverEncoding(benchmark::State& state)
{
    const Song song = bigSong();
    EditHistory<Song> history;
    using Clock = std::chrono::steady_clock;
    Clock::duration kept{}, encoded{};
    for (auto _ : state) {
        const auto a = Clock::now();
        history.remember(song, "Edit");
        benchmark::DoNotOptimize(history.undo(song));
        const auto b = Clock::now();
        benchmark::DoNotOptimize(song.encode());
        const auto c = Clock::now();
        kept += b - a;
        encoded += c - b;
    }
    state.counters["history/encode"] = double(kept.count()) / double(encoded.count());
}
BENCHMARK(BM_HistoryOverEncoding)->Unit(benchmark::kMicrosecond);

void BM_TickSixteenTracksSixtyFourInputs(benchmark::State& state)
{
    // Nothing of the user's: settings and support files go to a scratch folder.
    const QString scratch = QDir::tempPath() + "/oxbane-bench-" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(scratch);
    setenv("XDG_CONFIG_HOME", qPrintable(scratch), 1);
    setenv("OXBANE_STUDIO_SUPPORT", qPrintable(scratch), 1);
    setenv("OXB_AUDIO_BACKENDS", "none", 1);
    OxbaneBench::application();

    Platform::Audio::VirtualDeviceConfig config;
    config.name = "Bench Interface";
    config.uid = "oxbane.bench.64";
    config.inputBuffers = {64};
    auto device = Platform::Audio::VirtualDevice::plug(config);

    AppModel::Launch launch;
    launch.clock = std::make_shared<ManualClock>();
    launch.tickTimer = launch.monitors = false;
    AppModel model(launch);
    model.doc = SongDocument{(scratch + "/Bench.talvek").toStdString(), bigSong()};
    model.engine.open(device->id(), 48000, 256);
    model.device = model.engine.device();
    model.section = StudioSection::mix;
    model.pushParams();
    for (auto _ : state)
        model.onTick();
    model.engine.close();
    device->unplug();
    QDir(scratch).removeRecursively();
}
BENCHMARK(BM_TickSixteenTracksSixtyFourInputs)->Unit(benchmark::kMicrosecond);

} // namespace
