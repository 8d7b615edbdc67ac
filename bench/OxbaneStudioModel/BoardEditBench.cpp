// How soon an edit reaches what a track plays, on one track of OXB_EDIT_BENCH_MINUTES (5) at 48 kHz:
// rebuild_ms, the main thread's time to re-render the track heard as recorded (what a split, an undo
// or a new take costs), and rebuild_heard_ms until that render is what the track plays; board_whole_s, a board put on the stopped track until its print is what the
// track plays; undo_split_s and redo_split_s, a split of the boarded track undone and done again
// until the track plays its print; and while the song plays on a virtual interface in real time, a knob turned until the
// window ahead of the playhead is heard (knob_window_s, the playing debounce included), until the
// whole print is (knob_whole_s), and the play's dropouts from the turn until the print has landed
// (knob_dropouts).

#include "bench/BenchApplication.h"
#include "bench/OxbaneStudioModel/PlayingSong.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "RuruvavOzed/Boards/SpacePedal.h"


#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
using namespace OxbaneBench;
namespace fs = std::filesystem;

namespace {

constexpr int editRate = 48000;

void BM_BoardEdit(benchmark::State& state)
{
    const char* minutesText = std::getenv("OXB_EDIT_BENCH_MINUTES");
    const std::int64_t frames = std::int64_t(minutesText ? std::atoi(minutesText) : 5) * 60 * editRate;
    OxbaneBench::application();
    SpacePedals::registerAll();
    const fs::path root = studioFolder("oxbane-edit-bench");
    auto device = realTimeInterface("Edit Bench Interface", "oxbane.bench.edit", editRate);

    for (auto _ : state) {
        AppModel::Launch launch;
        launch.tickTimer = launch.monitors = false;
        AppModel model(launch);
        const SongDocument document = toneSong(root, "Edit", frames, editRate);
        openOn(model, document, *device, editRate);

        auto started = std::chrono::steady_clock::now();
        model.rebuild({1});
        state.counters["rebuild_ms"] = secondsSince(started) * 1000;
        runUntil([&] { return model.rendering.empty(); });
        state.counters["rebuild_heard_ms"] = secondsSince(started) * 1000;

        Board board("Tape", {BoardSlot{QUuid::createUuid(), SpacePedals::name(SpacePedal::tape),
                                       SpacePedals::component(SpacePedal::tape), {{"3", 6}}, true}});
        started = std::chrono::steady_clock::now();
        model.setBoard(1, board);
        runUntil([&] { return model.rendering.empty(); });
        state.counters["board_whole_s"] = secondsSince(started);

        // A split in the middle of the boarded track, undone and done again, stopped as these edits
        // are made: until the track plays its print again.
        model.live->playhead = frames / 2;
        model.splitAtPlayhead(1);
        started = std::chrono::steady_clock::now();
        model.undo();
        runUntil([&] { return model.rendering.empty(); });
        state.counters["undo_split_s"] = secondsSince(started);
        started = std::chrono::steady_clock::now();
        model.redo();
        runUntil([&] { return model.rendering.empty(); });
        state.counters["redo_split_s"] = secondsSince(started);

        model.play();
        runUntil([&] { return model.engine.position() > editRate; });
        bool window = false;
        const QMetaObject::Connection heard = QObject::connect(&model, &AppModel::heardChanged, &model, [&](std::int64_t) {
            if (!window && !model.rendering.empty()) {
                window = true;
                state.counters["knob_window_s"] = secondsSince(started);
            }
        });
        board.slots_[0].values["3"] = 2;
        const std::uint64_t dropouts = model.engine.dropouts();
        started = std::chrono::steady_clock::now();
        model.boardsChanged({board});
        runUntil([&] { return model.staleBoardTracks.empty() && model.rendering.empty(); });
        state.counters["knob_whole_s"] = secondsSince(started);
        // Past the whole print's swap and its fade.
        const std::int64_t landed = model.engine.position();
        runUntil([&] { return model.engine.position() > landed + editRate / 2; });
        state.counters["knob_dropouts"] = double(model.engine.dropouts() - dropouts);
        QObject::disconnect(heard);
        model.stop();
        model.engine.close();
        model.closeSong();
        fs::remove_all(root / "Edit.talvek");
    }
    device->unplug();
    fs::remove_all(root);
}
BENCHMARK(BM_BoardEdit)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
