// How soon a knob turned again and again is heard on a long boarded track: one track of
// OXB_KNOB_BENCH_MINUTES (120) at 48 kHz through a tape pedal, its whole print in, the song playing
// on a virtual interface in real time; then 40 turns of the knob, each at a place of the song drawn
// with a fixed seed (the playhead moved there first) half a second after the last one's window was
// heard, no whole print landing in between, with the argument's number of writers
// writing files of their own beside it (4 MB at a time, synced every 64 MB: a take recording, an
// export, another program). Counters: median_s and worst_s, a turn until the window ahead of the
// playhead is heard (the playing debounce included); over_half_s, the turns that took longer than
// 0.5 s; dropouts, the play's from the first turn on.

#include "bench/BenchApplication.h"
#include "bench/BenchDiskWriters.h"
#include "bench/OxbaneStudioModel/PlayingSong.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "RuruvavOzed/Boards/SpacePedal.h"


#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
using namespace OxbaneBench;
namespace fs = std::filesystem;

namespace {

constexpr int knobRate = 48000;

void BM_KnobTurnsOnALongTrack(benchmark::State& state)
{
    const char* minutesText = std::getenv("OXB_KNOB_BENCH_MINUTES");
    const std::int64_t frames = std::int64_t(minutesText ? std::atoi(minutesText) : 120) * 60 * knobRate;
    OxbaneBench::application();
    SpacePedals::registerAll();
    const fs::path root = studioFolder("oxbane-knob-bench");
    auto device = realTimeInterface("Knob Bench Interface", "oxbane.bench.knob", knobRate);

    for (auto _ : state) {
        AppModel::Launch launch;
        launch.tickTimer = launch.monitors = false;
        AppModel model(launch);
        const SongDocument document = toneSong(root, "Knob", frames, knobRate);
        openOn(model, document, *device, knobRate);
        Board board("Tape", {BoardSlot{QUuid::createUuid(), SpacePedals::name(SpacePedal::tape),
                                       SpacePedals::component(SpacePedal::tape), {{"3", 6}}, true}});
        model.setBoard(1, board);
        runUntil([&] { return model.rendering.empty(); });

        const OxbaneBench::DiskWriters writers(root / "writers", int(state.range(0)));
        model.play();
        runUntil([&] { return model.engine.position() > knobRate; });
        const std::uint64_t dropouts = model.engine.dropouts();
        std::vector<double> turns;
        bool heard = false;
        const QMetaObject::Connection landed = QObject::connect(&model, &AppModel::heardChanged, &model,
                                                                [&](std::int64_t) { heard = heard || !model.rendering.empty(); });
        std::mt19937_64 places(182);
        std::uniform_int_distribution<std::int64_t> place(0, frames - 10 * knobRate);
        for (int turn = 0; turn < 40; ++turn) {
            model.seek(place(places), false);
            board.slots_[0].values["3"] = 2 + 0.05f * float(turn); // a new sound each turn, never one printed before
            heard = false;
            const auto started = std::chrono::steady_clock::now();
            model.boardsChanged({board});
            runUntil([&] { return heard || secondsSince(started) > 30; });
            turns.push_back(secondsSince(started));
            const auto after = std::chrono::steady_clock::now();
            runUntil([&] { return secondsSince(after) > 0.5; });
        }
        QObject::disconnect(landed);
        std::vector<double> sorted = turns;
        std::sort(sorted.begin(), sorted.end());
        state.counters["median_s"] = sorted[sorted.size() / 2];
        state.counters["worst_s"] = sorted.back();
        state.counters["over_half_s"] = double(std::count_if(turns.begin(), turns.end(), [](double s) { return s > 0.5; }));
        state.counters["dropouts"] = double(model.engine.dropouts() - dropouts);
        model.stop();
        model.engine.close();
        model.closeSong();
        std::error_code ignored; // the song's last writes may still be landing in it
        fs::remove_all(root / "Knob.talvek", ignored);
    }
    device->unplug();
    std::error_code ignored;
    fs::remove_all(root, ignored);
}
BENCHMARK(BM_KnobTurnsOnALongTrack)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
