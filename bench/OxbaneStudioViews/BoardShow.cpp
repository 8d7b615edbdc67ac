// What one round of the effects host's changes costs the FX screen's 3D board of six pedals, when
// nothing on the board changed and when one knob turned, against repainting a row of the same six
// pedals as flat faces (the form the EQ still takes), in the same run. The 3D board takes the round
// through `PedalBoard3D::setBoard`, as the screen hands it: columns, the scene's slots and every
// pedal model's knobs compared, the turned model refreshed and the live view written again. The
// frame that follows is drawn by the GL thread and timed in bench_PedalKitViews. Goal: no round
// takes longer than the flat row's repaint (a ratio of 1.0 or below). Needs a GL context:
//   xvfb-run -a -s "-screen 0 1600x1200x24" env QT_QPA_PLATFORM=xcb build/bench/bench_OxbaneStudioViews --benchmark_filter=Board
#include "bench/OxbaneStudioViews/BenchApp.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/FX/PedalView.h"
#include "OxbaneStudio/Views/PedalScreens/BoardSceneView.h"
#include "OxbaneStudio/Views/PedalScreens/PedalBoard3D.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "PedalKit/Views/SceneView.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <QDeadlineTimer>
#include <QHBoxLayout>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace OxbaneStudio;
using RuruvavOzed::SpacePedal;

// A host with six of the studio's own pedals loaded on its board.
struct Rig {
    QTemporaryDir dir;
    std::unique_ptr<EffectsRack> rack;
    std::vector<RuruvavOzed::Pedal> board;
    bool ready = false;

    Rig() {
        OxbaneBench::app();
        const std::filesystem::path root = dir.path().toStdString();
        rack = std::make_unique<EffectsRack>(EffectsRack::Options{root / "effects.json", root / "Pedals", nullptr, false, {}}, nullptr);
        const SpacePedal six[] = {SpacePedal::tape, SpacePedal::chorus, SpacePedal::phaser, SpacePedal::compressor, SpacePedal::tremolo, SpacePedal::plate};
        std::vector<QUuid> ids;
        for (SpacePedal pedal : six)
            if (const auto id = rack->own(RuruvavOzed::SpacePedals::component(pedal), RuruvavOzed::SpacePedals::name(pedal))) ids.push_back(*id);
        RuruvavOzed::EffectsRegistry registry = rack->registry();
        for (const QUuid& id : ids) registry.addToBoard(id);
        rack->setRegistry(registry);
        rack->loadBoard();
        const QDeadlineTimer deadline(30'000);
        while (rack->units().size() + rack->failed().size() < ids.size() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        board = rack->registry().boardPedals();
        ready = ids.size() == 6 && rack->units().size() == 6;
    }
};

Rig& rig() {
    static Rig* made = new Rig;
    return *made;
}

// One host round of the 3D board; `turn` moves the first pedal's first knob before it.
void board3D(benchmark::State& state, bool turn) {
    Rig& r = rig();
    if (!r.ready) return state.SkipWithError("the six pedals did not load");
    if (!PedalKitViews::canDrawLive()) return state.SkipWithError("no GL context: run under Xvfb with the xcb platform");
    QWidget window;
    themed(&window);
    auto* column = new QHBoxLayout(&window);
    auto* board = new PedalBoard3D(*r.rack, r.board);
    column->addWidget(board);
    window.resize(1500, board->height() + 20);
    window.show();
    QCoreApplication::processEvents();
    const RuruvavOzed::Pedal& first = r.board.front();
    const Platform::Units::UnitParameter knob = board->columns().front().knobs.front();
    double t = 0;
    for (auto _ : state) {
        if (turn) {
            state.PauseTiming();
            t += 1.0 / 30;
            const double v = 0.5 + 0.5 * std::sin(t * 3);
            r.rack->apply({{std::to_string(knob.address), float(knob.minimum + (knob.maximum - knob.minimum) * v)}}, first.id);
            state.ResumeTiming();
        }
        board->setBoard(r.board);
    }
    state.counters["pedals"] = double(board->columns().size());
}

void BoardUnchanged3D(benchmark::State& state) { board3D(state, false); }
void BoardOneKnobTurned3D(benchmark::State& state) { board3D(state, true); }

// The same six pedals as a row of flat faces, the whole row painted into an image per round.
void BoardFlatFacesRepaint(benchmark::State& state) {
    Rig& r = rig();
    if (!r.ready) return state.SkipWithError("the six pedals did not load");
    QWidget window;
    themed(&window);
    auto* row = new QHBoxLayout(&window);
    for (const RuruvavOzed::Pedal& pedal : r.board) row->addWidget(new PedalView(*r.rack, pedal, true));
    window.resize(6 * 160, 300);
    window.show();
    QCoreApplication::processEvents();
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        window.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["pedals"] = double(r.board.size());
}

BENCHMARK(BoardUnchanged3D)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoardOneKnobTurned3D)->Unit(benchmark::kMicrosecond);
BENCHMARK(BoardFlatFacesRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
