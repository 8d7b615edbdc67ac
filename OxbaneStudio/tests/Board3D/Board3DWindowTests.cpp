// The 3D views inside the studio's windows: the main window keeps its native window when the FX
// board first stands in 3D, a pedal page's 3D pedal follows the appearance as it changes, like
// the page round it, and both views keep their memory flat while their window is resized. Under Xvfb with Mesa's software GL: the 3D views need a real GL context.

#include "Mouse.h"
#include "DustOnTheBoard.h"
#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/PedalScreens/BoardSceneView.h"
#include "OxbaneStudio/Views/PedalScreens/DemoCuts.h"
#include "OxbaneStudio/Views/PedalScreens/PedalDetailsView.h"
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"
#include "OxbaneStudio/Views/PedalScreens/PedalHeroView.h"
#include "OxbaneStudio/Views/PedalScreens/PedalPictures.h"
#include "OxbaneStudio/Views/Theme/StudioPalette.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "PedalKit/Views/SceneView.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "VornAPIKit/tests/PeakMemory.h"

#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

TEST(Board3DWindow, TheMainWindowKeepsItsNativeWindowWhenTheBoardFirstStandsIn3D) {
    ASSERT_TRUE(PedalKitViews::canDrawLive()) << "the 3D board needs a GL context";
    StudioTest::StudioOnASong studio("board-3d-window");
    OxbaneStudioApp& app = studio.app;
    QMainWindow* main = app.mainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    EffectsRack& rack = app.rack();
    QUuid dust;
    ASSERT_NO_FATAL_FAILURE(StudioTest::putDustOnTheBoard(rack, dust));
    StudioTest::settle();
    const WId before = main->winId();
    const QWindow* handle = main->windowHandle();

    app.model().setSection(StudioSection::effects);
    BoardSceneView* view = nullptr;
    ASSERT_TRUE(StudioTest::waitUntil([&] {
        view = static_cast<BoardSceneView*>(main->findChild<QWidget*>("BoardScene"));
        return view && view->isVisible() && view->showsBoard(QPointF(view->boardLeft() + 40, view->height() / 2.0));
    })) << "the board never drew";
    EXPECT_EQ(main->windowHandle(), handle) << "the window system's window was replaced";
    EXPECT_EQ(main->winId(), before) << "the native window was re-created";
    app.model().stop();
}

namespace {

// glibc's thresholds as it starts: blocks from 128 KiB are mapped for themselves, and an arena's free
// top beyond it goes back.
constexpr int heldBlocks = 128 * 1024;

// What a window's resizes cost a 3D view in it for good: the window resized through the window
// system to sizes picked at random, as a window edge dragged about, each size drawn by the view
// before the next. The resident memory is read once the first sizes have drawn (what a view makes
// once, its shaders and the allocator's own arenas, is made by then) and again after the rest, each
// time at the largest size, so that what the size drawn holds is the same in both.
// Each size's pictures and buffers are large blocks made and freed again on several threads, and what
// glibc keeps of them free says nothing of the view. Left to itself, glibc raises its thresholds as
// large blocks are freed, so that later ones of up to 32 MB are carved from the threads' arenas and
// their freed space stays with them. In the process of every 3D test, even after `malloc_trim`, the
// arenas held 100 to 150 MB resident beyond their blocks, and that moved between two readings by up to
// 28 MB with what the blocks held flat, most on two busy cores. So the thresholds are held where they
// start: a large block is mapped for itself and unmapped as it is freed, and `malloc_trim` gives back
// the free pages between the blocks. What is left at a reading is what the process holds, the
// graphics driver's textures and compiled shaders with the rest. The 3D tests' process holds them so
// from its start (its GLIBC_TUNABLES, in the CMake file), so that no arena carries what the tests
// before it freed; a run by hand holds them from here, for the rest of the process.
// A view that kept what it made for each size grew by many megabytes a resize.
// A sanitizer's allocator keeps freed blocks resident (the address sanitizer's quarantine, which
// catches a use after the free, holds hundreds of megabytes): its readings say nothing of the view,
// unless the quarantine is off.
void holdsItsMemoryOverResizes(QWidget& window, const PedalKitViews::ThreadedQuickView& view) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer's allocator keeps what is freed resident";
#elif defined(__SANITIZE_ADDRESS__)
    const char* options = std::getenv("ASAN_OPTIONS");
    if (!options || !std::strstr(options, "quarantine_size_mb=0"))
        GTEST_SKIP() << "the address sanitizer's quarantine keeps what is freed resident (ASAN_OPTIONS=quarantine_size_mb=0 reads the view)";
#endif
    mallopt(M_MMAP_THRESHOLD, heldBlocks);
    mallopt(M_TRIM_THRESHOLD, heldBlocks);
    const QSize largest(1900, 1150);
    std::mt19937 pick(141);
    std::uniform_int_distribution width(1000, largest.width()), height(700, largest.height());
    const auto resized = [&](QSize size) {
        window.resize(size);
        return StudioTest::waitUntil([&] {
            const QSize drawn = view.picture().size();
            return window.size() == size && view.isDrawn() && drawn == (QSizeF(view.size()) * view.devicePixelRatioF()).toSize();
        });
    };
    const auto residentAtLargest = [&] {
        EXPECT_TRUE(resized(largest)) << "the largest size never drew";
        StudioTest::settle();
        const qint64 kept = PeakMemory::statusKiB("VmRSS:");
        malloc_trim(0);
        const qint64 held = PeakMemory::statusKiB("VmRSS:");
        const struct mallinfo2 blocks = mallinfo2();
        std::cout << "resident " << held / 1024 << " MiB (" << kept / 1024 << " MiB with the allocator's free pages); in blocks "
                  << (blocks.uordblks + blocks.hblkhd) / (1024 * 1024) << " MiB, free in the arenas "
                  << blocks.fordblks / (1024 * 1024) << " MiB\n";
        return held;
    };
    constexpr int warming = 20, measured = 60;
    for (int i = 0; i < warming; ++i) ASSERT_TRUE(resized({width(pick), height(pick)})) << "resize " << i << " never drew";
    const qint64 before = residentAtLargest();
    for (int i = 0; i < measured; ++i) ASSERT_TRUE(resized({width(pick), height(pick)})) << "resize " << warming + i << " never drew";
    const qint64 after = residentAtLargest();
    ASSERT_GT(before, 0) << "no VmRSS";
    std::cout << "resident after " << warming << " resizes: " << before / 1024 << " MiB; after " << warming + measured
              << ": " << after / 1024 << " MiB\n";
    // Half a megabyte a resize of slack for what the allocator cannot give back (pages only partly
    // free), which moves a reading by up to fifteen megabytes: what leaked was seventeen a resize,
    // and a texture of 512 × 512 kept at each size fails too.
    EXPECT_LT(after - before, measured * 512) << "the view kept what it drew the old sizes with";
}

struct Board3DPage : ::testing::Test {
    fs::path dir = StudioTest::scratch("board-3d-page");
    std::unique_ptr<EffectsRack> rack;
    QUuid dust;

    void SetUp() override {
        ASSERT_TRUE(PedalKitViews::canDrawLive()) << "the hero needs a GL context";
        StudioTest::clearSettings();
        rack = std::make_unique<EffectsRack>(EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr);
        dust = *rack->own(SpacePedals::component(SpacePedal::tape), "Dust");
        QCursor::setPos(1910, 1190);
    }
    PedalDetailsSubject subject() const { return PedalDetails::of(*rack->registry().pedal(dust), *rack); }
    static PedalHeroView* hero(const QWidget& page) { return static_cast<PedalHeroView*>(page.findChild<QWidget*>("PedalHero")); }
    // A point of the hero (an 8-point grid) where the pedal is drawn.
    static std::optional<QPoint> drawn(const PedalHeroView& view, const QRect& within) {
        for (int y = within.top() + 4; y < within.bottom(); y += 8)
            for (int x = within.left() + 4; x < within.right(); x += 8)
                if (view.showsPedal(QPointF(x, y))) return QPoint(x, y);
        return std::nullopt;
    }
    // The page shown at 1100 × 700 and its hero once the pedal is drawn in it; null (and a failure)
    // when it never is.
    static PedalHeroView* shownHero(PedalDetailsView& page) {
        page.move(0, 0);
        StudioTest::shown(page, {1100, 700});
        PedalHeroView* view = hero(page);
        if (view && StudioTest::waitUntil([&] { return drawn(*view, view->rect()).has_value(); })) return view;
        ADD_FAILURE() << "the hero never drew";
        return nullptr;
    }
    // What the window system shows of the widget: the X server's own picture of its window.
    static QImage onScreen(QWidget& widget) {
        QWidget* window = widget.window();
        const QPoint at = widget.mapTo(window, QPoint());
        return window->screen()->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height()).toImage();
    }
};

} // namespace

// The hero frames its pedal above the hint, whichever way the pedal is turned, and the page says
// why there is no demo once.
TEST_F(Board3DPage, TheHeroFramesTheWholePedalAboveTheHintAndTheNoteStandsOnce) {
    PedalDetailsView page(*rack, subject());
    PedalHeroView* view = shownHero(page);
    ASSERT_NE(view, nullptr);
    const QWidget* hint = page.findChild<QWidget*>("HeroHint");
    ASSERT_NE(hint, nullptr);
    const QRect band(0, hint->geometry().top() - 8, view->width(), view->height() - hint->geometry().top() + 8);
    for (const double turn : {0.0, 90.0, 180.0, 270.0}) {
        SCOPED_TRACE("turned " + std::to_string(int(turn)) + "°");
        if (turn > 0) {
            // A slow drag sideways spins the pedal a quarter turn; no flick follows.
            const QPointF corner(10, 10), quarter(std::round(M_PI / 2 / 0.011), 0);
            mouse::press(view, corner);
            mouse::move(view, corner + quarter);
            mouse::move(view, corner + quarter);
            mouse::release(view, corner + quarter);
            ASSERT_FALSE(view->isSpinning());
            StudioTest::settle();
        }
        EXPECT_FALSE(drawn(*view, band)) << "the pedal is drawn under the hint";
        EXPECT_FALSE(drawn(*view, QRect(0, 0, view->width(), 8))) << "the pedal reaches the top edge";
    }
    // The note of a library without a dry take, once on the page, as soon as the library was looked through.
    ASSERT_TRUE(StudioTest::until([&] { return !page.demos().isReading(); }));
    StudioTest::settle();
    const QString note = page.demos().note();
    ASSERT_FALSE(note.isEmpty());
    int shown = 0;
    // The two places that can say it: the demo block's note and the bottom bar's.
    for (const char* name : {"DemoNote", "BottomNote"}) {
        const auto* text = static_cast<const WrappedText*>(page.findChild<QWidget*>(name));
        ASSERT_NE(text, nullptr) << name;
        if (text->isVisibleTo(&page) && text->text() == note) ++shown;
    }
    EXPECT_EQ(shown, 1);
}

// A page opened in the light appearance whose appearance turns dark: its 3D pedal's ground turns
// dark with the rest of the page, on screen.
TEST_F(Board3DPage, TheHeroFollowsTheAppearanceLive) {
    PedalDetailsView page(*rack, subject());
    page.move(0, 0);
    setStudioPalette(&page, StudioPalette::light());
    page.resize(1100, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    PedalHeroView* view = hero(page);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return drawn(*view, view->rect()).has_value(); })) << "the hero never drew";
    // The pedal's own frame, not the ground the view paints until it comes: a pedal whose shaders
    // the process has made stands (and is picked) before its first frame.
    StudioTest::drawn(page);
    const QPoint ground(view->width() - 12, 12); // the pane's top corner, away from the pedal
    ASSERT_FALSE(view->showsPedal(ground));
    const auto groundOnScreen = [&] {
        StudioTest::settle();
        return QColor(onScreen(*view).pixel(ground));
    };
    EXPECT_GT(groundOnScreen().lightness(), 200) << "light";
    setStudioPalette(&page, StudioPalette::dark());
    StudioTest::drawn(page);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return groundOnScreen().lightness() < 60; }))
        << "the hero stays " << groundOnScreen().name().toStdString() << " in dark";
    const QColor page0 = QColor(onScreen(page).pixel(4, page.height() - 4));
    EXPECT_LT(page0.lightness(), 60) << "the page round it is dark";
    // What the screen shows after the switch, beside the page's own pictures in both appearances.
    onScreen(page).save(QString::fromStdString((StudioTest::pictures("pedal-page-3d") / "after-a-live-switch-to-dark-on-screen.png").string()));
    StudioTest::grabBothAppearances(page, "pedal-page-3d", "page");
}


TEST(Board3DWindow, TheBoardKeepsItsMemoryFlatWhileTheWindowIsResized) {
    ASSERT_TRUE(PedalKitViews::canDrawLive()) << "the 3D board needs a GL context";
    StudioTest::StudioOnASong studio("board-3d-resizes");
    ASSERT_NO_FATAL_FAILURE(StudioTest::showWithDustOnTheBoard(studio.app));
    QMainWindow* main = studio.app.mainWindow();
    studio.app.model().setSection(StudioSection::effects);
    BoardSceneView* view = nullptr;
    ASSERT_TRUE(StudioTest::waitUntil([&] {
        view = static_cast<BoardSceneView*>(main->findChild<QWidget*>("BoardScene"));
        return view && view->isVisible() && view->showsBoard(QPointF(view->boardLeft() + 40, view->height() / 2.0));
    })) << "the board never drew";
    // The flat face's pictures of the board's pedals, which the studio asks for as the board first
    // stands and makes once on its pictures thread, are there before the first reading. Made at the
    // first stall instead, on two busy cores once among the measured resizes, the first picture of
    // the pedal grew the process by 47 MB between the readings.
    ASSERT_TRUE(StudioTest::until([&] {
        return std::ranges::all_of(view->columns(), [](const BoardColumn& column) {
            return !column.look || PedalPictures::shared().picture(*column.look, false).has_value();
        });
    })) << "the flat face's pictures never came";
    holdsItsMemoryOverResizes(*main, *view);
    studio.app.model().stop();
}

TEST_F(Board3DPage, TheHeroKeepsItsMemoryFlatWhileTheWindowIsResized) {
    PedalDetailsView page(*rack, subject());
    PedalHeroView* view = shownHero(page);
    ASSERT_NE(view, nullptr);
    holdsItsMemoryOverResizes(page, *view);
}
