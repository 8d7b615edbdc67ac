// Repainting 16 mixer strips (a gain fader, two dials and a level meter each) once per tick, against
// the same number of stock Fusion QSlider, QDial and QProgressBar widgets, in the same run.
// Goal: the studio's strips take no longer than the stock widgets (a ratio of 1.0 or below).
#include "bench/OxbaneStudioViews/BenchApp.h"
#include "OxbaneStudio/Views/Controls/Dial.h"
#include "OxbaneStudio/Views/Controls/StudioFader.h"
#include "OxbaneStudio/Views/Controls/VMeter.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QApplication>
#include <QDial>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <cmath>
#include <functional>

namespace {

constexpr int strips = 16;

// Lays out 16 strips made by `strip` and repaints the whole window into an image per tick, after
// `tick` moved every strip's values.
void run(benchmark::State& state, const std::function<QWidget*(QList<std::function<void(double)>>&)>& strip) {
    OxbaneBench::app();
    QWidget window;
    OxbaneStudio::themed(&window);
    auto* row = new QHBoxLayout(&window);
    QList<std::function<void(double)>> movers;
    for (int i = 0; i < strips; ++i) row->addWidget(strip(movers));
    window.resize(strips * 60, 220);
    window.show();
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 30;
        for (int i = 0; i < movers.size(); ++i) movers[i](0.5 + 0.5 * std::sin(t * 3 + i));
        window.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["strips"] = strips;
}

void StudioStrips(benchmark::State& state) {
    run(state, [](auto& movers) {
        auto* strip = new QWidget;
        auto* column = new QVBoxLayout(strip);
        auto* room = new OxbaneStudio::Dial({.lower = 0, .upper = 1, .name = QStringLiteral("Room"), .step = 0.01});
        auto* plate = new OxbaneStudio::Dial({.lower = 0, .upper = 1, .name = QStringLiteral("Plate"), .step = 0.01});
        auto* fader = new OxbaneStudio::StudioFader;
        fader->setFixedHeight(114);
        auto* meter = new OxbaneStudio::VMeter;
        meter->setFixedHeight(114);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(fader);
        bottom->addWidget(meter);
        column->addWidget(room);
        column->addWidget(plate);
        column->addLayout(bottom);
        movers << [=](double v) {
            fader->setValue(v * 1.5);
            room->setValue(v);
            plate->setValue(1 - v);
            meter->setLevel(float(v));
        };
        return strip;
    });
}

void StockStrips(benchmark::State& state) {
    run(state, [](auto& movers) {
        auto* strip = new QWidget;
        auto* column = new QVBoxLayout(strip);
        auto* room = new QDial;
        auto* plate = new QDial;
        for (QDial* d : {room, plate}) {
            d->setRange(0, 100);
            d->setFixedSize(20, 20);
        }
        auto* fader = new QSlider(Qt::Vertical);
        fader->setRange(0, 150);
        fader->setFixedHeight(114);
        auto* meter = new QProgressBar;
        meter->setOrientation(Qt::Vertical);
        meter->setTextVisible(false);
        meter->setFixedSize(6, 114);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(fader);
        bottom->addWidget(meter);
        column->addWidget(room);
        column->addWidget(plate);
        column->addLayout(bottom);
        movers << [=](double v) {
            fader->setValue(int(v * 150));
            room->setValue(int(v * 100));
            plate->setValue(int((1 - v) * 100));
            meter->setValue(int(v * 100));
        };
        return strip;
    });
}

BENCHMARK(StudioStrips)->Unit(benchmark::kMicrosecond);
BENCHMARK(StockStrips)->Unit(benchmark::kMicrosecond);

}  // namespace
