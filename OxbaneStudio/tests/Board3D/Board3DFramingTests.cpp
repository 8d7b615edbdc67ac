// The FX board's framing in 3D: whatever the number of pedals and the width of the window, the
// board (its body and the pedals on it) is drawn whole, with room on all four sides and as much
// to its left as to its right, and the tool strips stand under their pedals. Under Xvfb with Mesa's
// software GL: the 3D view needs a real GL context.

#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/FX/EffectsView.h"
#include "OxbaneStudio/Views/FX/PedalTools.h"
#include "OxbaneStudio/Views/PedalScreens/BoardSceneView.h"
#include "OxbaneStudio/Views/PedalScreens/PedalBoard3D.h"
#include "PedalKit/Views/SceneView.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// Where the board is drawn in the 3D view, found by asking the view what it draws on a grid.
struct Drawn {
    int left = 0, right = 0, top = 0, bottom = 0;  // the margins round the board, in points
    bool any = false;
};

Drawn drawnBoard(const BoardSceneView& view, int step) {
    int low = view.width(), high = -1, upper = view.height(), lower = -1;
    for (int y = step / 2; y < view.height(); y += step)
        for (int x = step / 2; x < view.width(); x += step)
            if (view.showsBoard(QPointF(x, y))) {
                low = std::min(low, x), high = std::max(high, x);
                upper = std::min(upper, y), lower = std::max(lower, y);
            }
    if (high < 0) return {};
    return {low, view.width() - 1 - high, upper, view.height() - 1 - lower, true};
}

struct Board3DFraming : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(PedalKitViews::canDrawLive()) << "the 3D board needs a GL context";
        StudioTest::clearSettings();
        QCursor::setPos(1910, 1190);
    }
};

} // namespace

TEST_F(Board3DFraming, TheBoardStandsWholeInTheMiddleOfTheViewForAnyCountAndWidth) {
    const std::vector<SpacePedal> pedals(SpacePedals::allCases().begin(), SpacePedals::allCases().end());
    for (const size_t count : {size_t(1), size_t(3), size_t(8)}) {
        const fs::path dir = StudioTest::scratch("board-3d-framing-" + std::to_string(count));
        EffectsRack rack(EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr);
        EffectsRegistry registry = rack.registry();
        for (size_t i = 0; i < count; ++i) {
            const QUuid id = *rack.own(SpacePedals::component(pedals[i]), SpacePedals::name(pedals[i]));
            registry = rack.registry();
            registry.addToBoard(id);
            rack.setRegistry(registry);
        }
        rack.loadBoard();
        ASSERT_TRUE(StudioTest::waitFor([&] { return rack.units().size() == count; }, [&] { return !rack.failed().empty(); }));
        EffectsView screen(rack);
        screen.move(0, 0);
        for (const QSize size : {QSize(1500, 900), QSize(1000, 800)}) {
            SCOPED_TRACE(std::to_string(count) + " pedals at " + std::to_string(size.width()) + " wide");
            StudioTest::shown(screen, size);
            PedalBoard3D* board = screen.board3D();
            ASSERT_NE(board, nullptr);
            const BoardSceneView& view = *board->scene();
            // The first board of eight pedals makes their shaders: on a busy machine's software
            // rasteriser that takes minutes rather than seconds.
            ASSERT_TRUE(StudioTest::waitUntil([&] { return view.showsBoard(QPointF(view.boardLeft() + 40, view.height() / 2.0)); }, 300))
                << "the board never drew";
            const Drawn drawn = drawnBoard(view, 6);
            ASSERT_TRUE(drawn.any);
            EXPECT_GE(drawn.left, 12) << "room on the left";
            EXPECT_GE(drawn.right, 12) << "room on the right";
            EXPECT_GE(drawn.top, 12) << "room at the top";
            EXPECT_GE(drawn.bottom, 12) << "room at the bottom";
            EXPECT_LE(std::abs(drawn.left - drawn.right), 14) << "in the middle: " << drawn.left << " left, " << drawn.right << " right";
            // A view the window can hold shows all of it; a longer board scrolls.
            if (view.width() <= board->width()) {
                EXPECT_EQ(view.width(), board->width());
            }
            // Each tool strip stands under its pedal: the middle of the strip hits the pedal above it.
            QList<PedalTools*> tools = board->toolRow()->findChildren<PedalTools*>("PedalTools");
            ASSERT_EQ(size_t(tools.size()), count);
            for (PedalTools* strip : tools) {
                const QPoint under = strip->mapTo(board->strip(), QPoint(strip->width() / 2, 0));
                bool found = false;
                for (int y = view.height() / 4; y < view.height() && !found; y += 6) {
                    const auto hit = view.part(QPointF(under.x(), y));
                    found = hit && view.columns()[size_t(hit->column)].pedal.name == strip->accessibleName().toStdString();
                }
                EXPECT_TRUE(found) << strip->accessibleName().toStdString() << " has no pedal above it";
            }
            StudioTest::grabBothAppearances(screen, "fx-board-3d",
                                            std::to_string(count) + "-pedals-" + std::to_string(size.width()) + "-wide");
        }
    }
}
