// The Tracks screen of a 10-minute song with 16 tracks, every lane full of takes and waveform:
// a full repaint at 1180 × 760 and at 2560 × 1440, and one playhead tick repainting only the strips
// that moved. Each reports its time as a fraction of a 30 Hz frame (33.3 ms): "frame" from the main
// thread's CPU time (what the screen costs), "wall" from the clock (what a loaded machine adds).
// Goals: a full repaint within 0.25 of the frame, a playhead tick within 0.03.
#include "bench/OxbaneStudioViews/BenchApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Tracks/PlayheadOverlay.h"
#include "OxbaneStudio/Views/Tracks/TracksView.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <memory>

namespace {

using namespace OxbaneStudio;
constexpr double frameSeconds = 1.0 / 30;

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Times `work` on the clock and in CPU time, and reports both as fractions of a frame.
template <class Work>
void timeFrames(benchmark::State& state, Work&& work)
{
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const double started = threadSeconds();
        work();
        cpu += threadSeconds() - started;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["frame"] = cpu / double(state.iterations()) / frameSeconds;
    state.counters["wall"] = wall / double(state.iterations()) / frameSeconds;
}

// A controller holding a 10-minute song of 16 tracks, each with takes over the whole song.
struct Studio {
    std::unique_ptr<AppModel> model;
    std::unique_ptr<EffectsRack> rack;

    Studio()
    {
        OxbaneBench::app();
        AppModel::Launch launch;
        launch.clock = std::make_shared<ManualClock>();
        launch.tickTimer = launch.monitors = false;
        model = std::make_unique<AppModel>(launch);
        const QString folder = QDir::tempPath() + "/oxbane-bench-tracks-" + QString::number(::getpid());
        rack = std::make_unique<EffectsRack>((folder + "/effects.json").toStdString());
        RuruvavOzed::Song song("Ten Minutes", 16);
        const std::int64_t length = 48000 * 600;
        const std::int64_t bar = song.grid().barStart(1);
        for (const auto& track : song.tracks) {
            for (std::int64_t at = bar * 2; at < length; at += bar * 16)
                song.takes.emplace_back(track.id, "take.wav", at, bar * 15);
        }
        model->doc = RuruvavOzed::SongDocument{(folder + "/Bench.talvek").toStdString(), song};
        model->updateTimeline();
        for (size_t p = 0; p < 16; ++p) {
            auto& overview = model->overviews[p].peaks;
            overview.resize(size_t(length / 256));
            for (size_t k = 0; k < overview.size(); ++k)
                overview[k] = float(std::fabs(std::sin(double(k) * 0.003 * double(p + 1))));
        }
        emit model->changed();
    }
};

// The screen in a themed window of the benchmark's size, shown and laid out.
struct Screen {
    Studio studio;
    QWidget window;
    TracksView* view;

    explicit Screen(benchmark::State& state)
    {
        themed(&window);
        view = new TracksView(*studio.model, *studio.rack, &window);
        window.resize(int(state.range(0)), int(state.range(1)));
        view->resize(window.size());
        window.show();
        QCoreApplication::processEvents();
        window.repaint();
        if (view->overlay()->width() < 100)
            state.SkipWithError("the lanes were not laid out");
    }
};

void FullRepaint(benchmark::State& state)
{
    Screen screen(state);
    // The whole window painted into its backing store, as a screen update does.
    timeFrames(state, [&] { screen.window.repaint(); });
}
BENCHMARK(FullRepaint)->Args({1180, 760})->Args({2560, 1440})->Unit(benchmark::kMillisecond);

void PlayheadTick(benchmark::State& state)
{
    Screen screen(state);
    PlayheadOverlay* overlay = screen.view->overlay();
    std::int64_t playhead = 0;
    const std::int64_t step = 48000 / 30;
    double painted = 0;
    timeFrames(state, [&] {
        playhead = (playhead + step) % (48000 * 600);
        screen.studio.model->live->publishPlayhead(playhead);
        const QRegion dirty = overlay->lastDirty();
        overlay->repaint(dirty);
        painted += dirty.boundingRect().width();
    });
    state.counters["strip"] = painted / double(state.iterations()); // points repainted per tick
}
BENCHMARK(PlayheadTick)->Args({1180, 760})->Args({2560, 1440})->Unit(benchmark::kMicrosecond);

} // namespace
