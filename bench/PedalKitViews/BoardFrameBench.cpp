// Frame time of a six-pedal board in a room drawn from the scene model, against the same board
// exported as .glb, turned back into plain floats and drawn by Qt Quick 3D's own RuntimeLoader in
// the same room, at the same size, in the same run. Needs a GL context: run it by hand under
//   xvfb-run -a -s "-screen 0 1600x1200x24" env QT_QPA_PLATFORM=xcb build/bench/bench_PedalKitViews
#include "bench/BenchApplication.h"
#include "PedalKit/Board/PedalBoardScene.h"
#include "PedalKit/Export/PedalExport.h"
#include "PedalKit/Look/PedalLooks.h"
#include "PedalKit/Views/SceneView.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace PedalKit;

namespace {

struct Board {
    PedalBoardScene scene{{}, BoardStage::room(RoomTheme::dark), PedalBoardScene::boardLean};
    QSize size;
    Board() {
        const struct { const char* name; PedalFamily family; PedalBox box; PedalFinish finish; double width; } pedals[] = {
            {"Tube Screamer", PedalFamily::drive, PedalBox::small, PedalFinish::gloss, 7.9},
            {"Fuzz", PedalFamily::fuzz, PedalBox::mini, PedalFinish::sparkle, 5.3},
            {"Tape Echo", PedalFamily::delay, PedalBox::wide, PedalFinish::hammered, 13.3},
            {"Phaser", PedalFamily::modulation, PedalBox::wedge, PedalFinish::steel, 10.1},
            {"Big Hall", PedalFamily::reverb, PedalBox::large, PedalFinish::matte, 18.8},
            {"Squeeze", PedalFamily::dynamics, PedalBox::small, PedalFinish::aluminium, 7.9},
        };
        std::vector<PedalBoardScene::Slot> row;
        for (const auto& p : pedals) {
            PedalLook look = PedalLooks::look(p.name, p.family);
            look.box = p.box;
            look.finish = p.finish;
            row.push_back({p.name, look, p.width});
        }
        scene.set(row);
        // The board view's 30 points per cm.
        size = QSize(int(30 * scene.width()), int(30 * scene.height()));
    }
};

Board& board() {
    static Board* made = new Board;
    return *made;
}

QQmlEngine& engine() {
    static QQmlEngine* made = new QQmlEngine;
    return *made;
}

// Renders frames of a view in one hidden window, as the board view would draw them.
void frames(benchmark::State& state, QQuickItem* view, QSize size) {
    QQuickWindow window;
    window.resize(size);
    view->setParentItem(window.contentItem());
    view->setSize(QSizeF(size));
    if (window.grabWindow().isNull()) {
        state.SkipWithError("no picture: run under Xvfb with the xcb platform");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(window.grabWindow());
    view->setParentItem(nullptr);
}

void BM_BoardFromTheSceneModel(benchmark::State& state) {
    OxbaneBench::application<QGuiApplication>();
    Board& b = board();
    std::unique_ptr<QQuickItem> view = PedalKitViews::sceneView(engine(), b.scene.scene, b.scene.camera());
    frames(state, view.get(), b.size);
}

void BM_BoardExportedThroughRuntimeLoader(benchmark::State& state) {
    OxbaneBench::application<QGuiApplication>();
    Board& b = board();
    QTemporaryDir folder;
    const QString quantised = folder.filePath(QStringLiteral("board.glb")), plain = folder.filePath(QStringLiteral("board-plain.glb"));
    const PedalExport::Result result = PedalExport::glb(b.scene.deck(), PedalExport::textureMax);
    QFile out(quantised);
    if (!out.open(QIODevice::WriteOnly)) return state.SkipWithError("cannot write the export");
    out.write(reinterpret_cast<const char*>(result.bytes.data()), qint64(result.bytes.size()));
    out.close();
    QProcess node;
    node.start(QStringLiteral(OXB_NODE), {QStringLiteral(OXB_DEQUANTISE), QStringLiteral(OXB_NPM_DIR), quantised, plain});
    if (!node.waitForFinished(-1) || node.exitCode() != 0) return state.SkipWithError("dequantising failed");

    // The same room, lights and camera, with the deck left out and the file in its place.
    const NodeRef deck = b.scene.deck();
    deck->removeFromParent();
    std::unique_ptr<QQuickItem> view = PedalKitViews::sceneView(engine(), b.scene.scene, b.scene.camera());
    b.scene.scene.root->add(deck);
    QQmlComponent component(&engine());
    component.setData("import QtQuick3D\nimport QtQuick3D.AssetUtils\nRuntimeLoader {}\n", QUrl());
    QObject* loader = component.create();
    if (!loader) return state.SkipWithError(qPrintable(component.errorString()));
    loader->setParent(view.get());
    QQmlListReference(view.get(), "data").append(loader);
    loader->setProperty("source", QUrl::fromLocalFile(plain));
    if (loader->property("status").toInt() != 1) // RuntimeLoader.Success
        return state.SkipWithError(qPrintable(loader->property("errorString").toString()));
    state.counters["file bytes"] = double(result.bytes.size());
    frames(state, view.get(), b.size);
}

} // namespace

BENCHMARK(BM_BoardFromTheSceneModel)->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK(BM_BoardExportedThroughRuntimeLoader)->Unit(benchmark::kMillisecond)->MinTime(5);
