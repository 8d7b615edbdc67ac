#pragma once
// The one application every document-kit benchmark draws on: offscreen unless the caller picked a
// platform, Fusion like the studio, and the kit's bundled faces, so text measures the same in every
// benchmark and in the kit's tests.
#include "bench/BenchApplication.h"
#include "VornDocKit/VornDocFonts.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace OxbaneBench {

inline QApplication& kitApplication()
{
    static QApplication* instance = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication& a = application<QApplication>();
        QApplication::setStyle(QStringLiteral("Fusion"));
        VornDocKit::VornDocFonts::registerBundledFonts();
        return &a;
    }();
    return *instance;
}

// Runs `body` once per iteration and reports its mean main-thread time as main_ms.
template <class Body>
void timeEach(benchmark::State& state, Body body)
{
    double mainMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        body();
        mainMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["main_ms"] = mainMs / double(state.iterations());
}

}  // namespace OxbaneBench
