// A print of a track through a five-pedal board by the controller (render in the background, the
// WAV written, the take added and the song saved) against the bare offline render of the same audio
// in the same run. Goal: the controller's print at most 1.1 times the render. Both count the
// whole process's CPU time beside the wall clock: the print renders on a pool thread, and on a
// loaded machine the CPU time is the steadier figure to compare.

#include "bench/BenchApplication.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "RuruvavOzed/Boards/BoardChain.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

constexpr int takeRate = 48000;
constexpr int takeSeconds = 30;

Board fivePedals()
{
    std::vector<BoardSlot> chain;
    for (const SpacePedal pedal : {SpacePedal::tape, SpacePedal::chorus, SpacePedal::compressor, SpacePedal::reverb,
                                   SpacePedal::tape})
        chain.push_back(BoardSlot{QUuid::createUuid(), SpacePedals::name(pedal), SpacePedals::component(pedal), {}, true});
    return Board("Five", chain);
}

std::vector<float> guitar()
{
    std::vector<float> x(size_t(takeRate * takeSeconds));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 0.4f * float(std::sin(double(i) * 2 * M_PI * 110 / takeRate));
    return x;
}

void BM_BoardChainRender(benchmark::State& state)
{
    SpacePedals::registerAll();
    std::vector<float> input = guitar();
    input.resize(input.size() + size_t(4 * takeRate), 0.0f);
    const Board board = fivePedals();
    for (auto _ : state) {
        BoardChain chain(board, takeRate);
        benchmark::DoNotOptimize(chain.render(input));
    }
}
BENCHMARK(BM_BoardChainRender)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_ControllerPrint(benchmark::State& state)
{
    OxbaneBench::application();
    SpacePedals::registerAll();
    const fs::path root = fs::path(QDir::tempPath().toStdString()) / "oxbane-print-bench";
    fs::remove_all(root);
    qputenv("OXBANE_STUDIO_SUPPORT", QByteArray::fromStdString((root / "support").string()));
    AppModel::Launch launch;
    launch.tickTimer = false;
    launch.monitors = false;
    AppModel model(launch);
    SongDocument document = SongDocument::create(root / "Bench.talvek", "Bench");
    fs::create_directories(document.audioURL());
    WAVFile::write(document.audioURL() / "take.wav", {guitar()}, takeRate);
    document.song.takes.push_back(Take(1, "take.wav", 0, takeRate * takeSeconds));
    model.doc = std::move(document);
    model.engine.prepareHeadless(takeRate);
    const Board board = fivePedals();
    for (auto _ : state) {
        model.doc->song.attach(board, 1);
        // Sleep in the event loop as the studio does: processEvents with a time limit would spin the
        // main thread against the render on a pinned core.
        QEventLoop loop;
        const QMetaObject::Connection done = QObject::connect(&model, &AppModel::changed, &loop, [&] {
            if (!model.busy)
                loop.quit();
        });
        model.printThroughBoard(1);
        if (model.busy)
            loop.exec();
        QObject::disconnect(done);
        state.PauseTiming();
        model.undo(); // the next print starts from the same dry take
        state.ResumeTiming();
    }
    fs::remove_all(root);
}
BENCHMARK(BM_ControllerPrint)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
