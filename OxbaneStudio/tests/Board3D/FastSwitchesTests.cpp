// The FX screen left as soon as its board has appeared, a hundred times over by clicks on the sections:
// each board that goes drops its frame under way and a new board's drawing thread waits for the last
// one's to end, so the drawing threads never pile up, and the last board draws. In a process of its
// own, under Xvfb with Mesa's software GL; under AddressSanitizer it is the studio's fast-switch loop.

#include "DustOnTheBoard.h"
#include "StudioTestSupport.h"
#include "UserInput.h"
#include "VirtualRig.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Views/PedalScreens/BoardSceneView.h"
#include "PedalKit/Views/SceneView.h"
#include "PedalKit/Views/ThreadedQuickView.h"

#include <QMainWindow>

#include <gtest/gtest.h>

#include <cstdio>

using namespace OxbaneStudio;

TEST(FastSwitches3D, AHundredQuickVisitsOfFXLeaveNoPileOfDrawingThreads)
{
    StudioTest::StudioOnASong studio("fast-switches-3d");
    ASSERT_TRUE(PedalKitViews::canDrawLive()) << "the 3D views need a GL context";
    ASSERT_NO_FATAL_FAILURE(StudioTest::showWithDustOnTheBoard(studio.app));
    QMainWindow* main = studio.app.mainWindow();
    const auto board = [main] {
        auto* scene = main->findChild<BoardSceneView*>("BoardScene");
        return scene && scene->isVisible() ? scene : nullptr;
    };
    int most = 0;
    for (int i = 0; i < 100; ++i) {
        user::click(main->findChild<QWidget*>("section-effects"));
        ASSERT_TRUE(StudioTest::waitUntil([&] { return board() != nullptr; })) << "visit " << i << ": the board never appeared";
        most = std::max(most, PedalKitViews::ThreadedQuickView::threadsAlive());
        user::click(main->findChild<QWidget*>("section-tracks"));
        ASSERT_TRUE(StudioTest::waitUntil([&] { return main->findChild<BoardSceneView*>("BoardScene") == nullptr; }))
            << "visit " << i << ": the board never went";
        most = std::max(most, PedalKitViews::ThreadedQuickView::threadsAlive());
    }
    user::click(main->findChild<QWidget*>("section-effects"));
    ASSERT_TRUE(StudioTest::waitUntil([&] {
        BoardSceneView* scene = board();
        return scene && scene->showsBoard(QPointF(scene->boardLeft() + 40, scene->height() / 2.0));
    })) << "the last board never drew";
    std::printf("drawing threads alive at once over the visits: at most %d; after the last: %d\n", most,
                PedalKitViews::ThreadedQuickView::threadsAlive());
    EXPECT_LE(most, 2) << "drawing threads alive at once";
    EXPECT_EQ(PedalKitViews::ThreadedQuickView::threadsAlive(), 1) << "drawing threads of boards gone are still alive";
    studio.app.model().stop();
}
