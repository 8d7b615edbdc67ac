// One 30 Hz meter tick of the 16-track mixer (every track meter, the return, drum-bus and master
// meters, the reductions and the loudness readout), repainted headless, against a full repaint of the
// same mixer in the same run. Goal: the tick takes at most a tenth of the full repaint and under 2 ms.
#include "bench/OxbaneStudioViews/BenchApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Mix/MixView.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/SettingValue.h"

#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace OxbaneStudio;

struct Mixer {
    QTemporaryDir folder;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MixView> view;
    double t = 0;

    Mixer() {
        OxbaneBench::app();
        // Nothing of the user's own: support, data and settings in this mixer's temporary folder.
        qputenv("OXBANE_STUDIO_SUPPORT", folder.filePath("support").toUtf8());
        qputenv("XDG_CONFIG_HOME", folder.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", folder.filePath("data").toUtf8());
        AppModel::Launch launch;
        launch.clock = std::make_shared<ManualClock>();
        launch.tickTimer = false;
        launch.monitors = false;
        model = std::make_unique<AppModel>(std::move(launch));
        RuruvavOzed::SongDocument doc = RuruvavOzed::SongDocument::create(folder.filePath("Mix.talvek").toStdString(), "Mix");
        doc.song = RuruvavOzed::Song("Mix", 16);
        doc.song.master = RuruvavOzed::Master::defaultMaster();
        doc.song.master->on = true;
        doc.song.drums = RuruvavOzed::Master::defaultDrumBus();
        doc.song.drums->on = true;
        model->doc = std::move(doc);
        Platform::ViewKit::SettingValue::write(MixView::ridesOpenKey, false);
        view = std::make_unique<MixView>(*model);
        themed(view.get());
        view->resize(2600, 600);
        view->show();
        QCoreApplication::processEvents();
    }

    // What the controller's tick writes while the Mix section is shown.
    void tick() {
        t += 1.0 / 30;
        LiveState& live = *model->live;
        std::vector<float> meters(16);
        for (int i = 0; i < 16; ++i) meters[std::size_t(i)] = float(0.5 + 0.45 * std::sin(t * 5 + i));
        const auto wave = [&](double phase) { return float(0.5 + 0.4 * std::sin(t * 3 + phase)); };
        live.meters = meters;
        live.returnMeters = {wave(1), wave(2)};
        live.masterMeters = {wave(3), wave(4)};
        live.drumBusMeters = {wave(5), wave(6)};
        live.masterReduction = wave(7) * 6;
        live.drumBusReduction = wave(8) * 6;
        live.masterLoudness = {-14 - wave(9), -15 - wave(10), -16 - wave(11)};
        emit live.changed();
    }
};

Mixer& mixer() {
    static Mixer* m = new Mixer;
    return *m;
}

void MeterTick(benchmark::State& state) {
    Mixer& m = mixer();
    for (auto _ : state) {
        m.tick();
        QCoreApplication::processEvents();  // the repaint of what moved
    }
}

void MixerFullRepaint(benchmark::State& state) {
    Mixer& m = mixer();
    QImage image(m.view->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        m.view->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(MeterTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(MixerFullRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
