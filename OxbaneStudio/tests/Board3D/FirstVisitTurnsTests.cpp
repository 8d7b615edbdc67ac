// The first visit of the FX screen holds the window for no turn of its event loop longer than
// 100 ms of its own time on a core, the turns its live 3D board syncs a frame in too: from the click on its section until the
// board stands lit and the shelves' fixtures and pedal pictures have come, in dark and in light. Each appearance in a process of its own, so that
// the room's light, the pictures and Qt Quick's shaders are all made for the first time, as on a
// fresh start; under Xvfb with Mesa's software GL.

#include "DustOnTheBoard.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "StudioTestSupport.h"
#include "UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/PedalScreens/BoardSceneView.h"
#include "OxbaneStudio/Views/PedalScreens/PedalPictures.h"
#include "OxbaneStudio/Views/PedalScreens/PedalShelves.h"
#include "OxbaneStudio/Views/Theme/AppearanceSetting.h"
#include "PedalKit/Views/SceneView.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

using namespace OxbaneStudio;

namespace {

// The bound a turn may hold the window for: a user sees a stall past it.
constexpr double bound = 100;

struct FirstVisit3D : ::testing::Test {
    StudioTest::FreshSettings fresh;
    RuruvavOzed::SongDocument doc = StudioTest::makeSong(StudioTest::scratch("first-visit-3d") / "Dusk.talvek", "Dusk");

    void visit(AppearanceSetting appearance, const std::string& name)
    {
        Appearance::store(appearance);
        OxbaneStudioApp app;
        ASSERT_TRUE(PedalKitViews::canDrawLive()) << "the 3D views need a GL context";
        app.start();
        app.model().openSong(doc.url);
        ASSERT_NO_FATAL_FAILURE(StudioTest::showWithDustOnTheBoard(app));
        QMainWindow* main = app.mainWindow();

        Platform::ViewKit::Testing::EventLoopTurns turns;
        ASSERT_TRUE(turns.works()) << "no schedstat for the main thread";
        user::click(main->findChild<QWidget*>("section-effects"));
        const bool dark = appearance == AppearanceSetting::dark;
        const auto lit = [&] {
            auto* scene = main->findChild<BoardSceneView*>("BoardScene");
            return scene && scene->isVisible() && scene->showsBoard(QPointF(scene->boardLeft() + 40, scene->height() / 2.0));
        };
        const auto pictured = [&] {
            return !ShelfFixtures::plank(dark).isNull() && !ShelfFixtures::tag(dark).isNull() && !PedalPictures::shared().busy();
        };
        QElapsedTimer waited;
        waited.start();
        bool litSeen = false, picturedSeen = false;
        double litAt = 0, picturedAt = 0;
        QPointer<BoardSceneView> metered;
        while (!(litSeen && picturedSeen) && waited.elapsed() < 120000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
            if (auto* scene = main->findChild<BoardSceneView*>("BoardScene"); scene && !metered && scene->quickWindow()) {
                metered = scene;
                // On the board's drawing thread, while the main thread's turn waits for the sync.
                QObject::connect(scene->quickWindow(), &QQuickWindow::afterSynchronizing, scene, [&turns] { turns.drew(); },
                                 Qt::DirectConnection);
            }
            if (!litSeen && lit())
                litSeen = true, litAt = waited.elapsed();
            if (!picturedSeen && pictured())
                picturedSeen = true, picturedAt = waited.elapsed();
        }
        EXPECT_TRUE(litSeen) << "the board never drew";
        EXPECT_TRUE(picturedSeen) << "the shelves' pictures never came";
        // A little more of the screen as it stands, for what the last picture sets off.
        StudioTest::outlast(500);

        const auto& longest = turns.longest();
        const auto& drawing = turns.longestDrawing();
        const auto& wall = turns.longestWall();
        std::ofstream table(StudioTest::pictures("first-visit-3d") / "turns.md", std::ios::app);
        table << "| " << name << " | " << turns.turns() << " | " << longest.held << " ms at " << longest.at << " (" << longest.running
              << " on a core, " << longest.wall << " wall) | " << drawing.held << " ms at " << drawing.at << " (" << drawing.running
              << " on a core, " << drawing.wall << " wall) | " << wall.wall << " ms at " << wall.at << " | " << litAt << " ms | "
              << picturedAt << " ms |\n";
        std::printf("%s: %d turns; longest %.1f ms held at %.0f ms (%.1f ms on a core, %.1f ms wall); the board's longest frame "
                    "%.1f ms held at %.0f ms (%.1f ms on a core, %.1f ms wall); longest by the wall %.1f ms at %.0f ms; lit after "
                    "%.0f ms, shelves pictured after %.0f ms\n",
                    name.c_str(), turns.turns(), longest.held, longest.at, longest.running, longest.wall, drawing.held, drawing.at,
                    drawing.running, drawing.wall, wall.wall, wall.at, litAt, picturedAt);
        // What the main thread does itself is bounded, not what it waits for from threads and
        // processes the machine's load holds back (the software rasteriser's, the X server's).
        EXPECT_LE(longest.running, bound) << name << ": a turn held the window for " << longest.running << " ms on a core, "
                                          << longest.at << " ms after the click";
        // The board draws on a thread of its own: the turns that sync its frames hold the window
        // for the sync alone, never for the software rasteriser compiling the frame's shaders.
        EXPECT_LE(drawing.running, bound) << name << ": a frame of the board held the window for " << drawing.running
                                          << " ms on a core";
        main->grab().save(QString::fromStdString((StudioTest::pictures("first-visit-3d") / (name + ".png")).string()));
        app.model().stop();
    }
};

} // namespace

TEST_F(FirstVisit3D, Dark)
{
    visit(AppearanceSetting::dark, "fx-dark");
}

TEST_F(FirstVisit3D, Light)
{
    visit(AppearanceSetting::light, "fx-light");
}
