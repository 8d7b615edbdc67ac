// The main window on a laptop's screen under a window manager that puts a title bar and borders
// around it (openbox): the whole frame, not only the window inside it, lies on the screen, so that the
// status line at the window's foot shows. Run on screens the default size does not fit (1024 x 700,
// 1366 x 768): first on a fresh profile, then with the size a larger screen left remembered.

#include "DesktopTest.h"

#include "RuruvavOzed/Song/SongDocument.h"

#include <gtest/gtest.h>

#include <iostream>
#include <regex>

using namespace OxbaneStudioDesktop;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string boxText(const ScreenBox& box)
{
    return std::to_string(box.width) + "x" + std::to_string(box.height) + "+" + std::to_string(box.x) + "+" +
           std::to_string(box.y);
}

} // namespace

struct MainWindowFit : DesktopTest {
    // The test runs once for each screen size, the runs side by side: each keeps its folders apart.
    std::string onThisScreen(const std::string& name)
    {
        const ScreenBox screen = watch.screen();
        return name + "-" + std::to_string(screen.width) + "x" + std::to_string(screen.height);
    }

    // Starts the studio on `song` with `settings` and waits until the main window's frame lies inside
    // the screen (the window manager frames it a moment after it maps, and the studio may cut it
    // then); fails with where the frame stood.
    void expectFrameInside(const std::string& run, const fs::path& song, const std::string& settings,
                           std::string& settingsAfter)
    {
        StudioProcess studio(fs::path(OXB_TEST_TMP) / onThisScreen(run), {song.string()}, sessionEnvironment(), settings);
        const auto window = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(window.has_value()) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n"
                                        << studio.standardError();
        const ScreenBox screen = watch.screen();
        const auto inside = [&](const ScreenBox& frame) {
            return frame.x >= screen.x && frame.y >= screen.y && frame.x + frame.width <= screen.x + screen.width &&
                   frame.y + frame.height <= screen.y + screen.height;
        };
        const bool fits = watch.waitForFrame(*window, controlLimit, inside);
        const auto frame = watch.frame(*window);
        ASSERT_TRUE(frame.has_value());
        EXPECT_TRUE(fits) << "the frame stands at " << boxText(*frame) << " on a screen of " << boxText(screen);
        std::cout << run << ": frame " << boxText(*frame) << " on " << boxText(screen) << "\n";
        EXPECT_NE(studio.terminate(60s), -1) << "the studio did not end after SIGTERM";
        settingsAfter = studio.settings();
    }
};

TEST_F(MainWindowFit, TheFrameLiesInsideTheScreenAtTheDefaultAndARememberedSize)
{
    const fs::path songs = fs::path(OXB_TEST_TMP) / onThisScreen("window-fit-songs");
    fs::remove_all(songs);
    fs::create_directories(songs);
    const fs::path song = RuruvavOzed::SongDocument::create(songs / "Night Drive.talvek", "Night Drive").url;

    std::string settings;
    ASSERT_NO_FATAL_FAILURE(expectFrameInside("window-fit-fresh", song, {}, settings));
    // The screen cut the window; the user chose no size, so none is kept for a larger screen.
    EXPECT_EQ(settings.find("mainWindowSize"), std::string::npos) << settings;
    // The size a larger screen left, kept with what the first run wrote: too large for this one.
    const std::string larger = "mainWindowSize=@Size(1600 1000)";
    const std::regex size("mainWindowSize=[^\\n]*");
    settings = std::regex_search(settings, size) ? std::regex_replace(settings, size, larger)
                                                 : "[General]\n" + larger + "\n" + settings;
    std::string ignored;
    ASSERT_NO_FATAL_FAILURE(expectFrameInside("window-fit-remembered", song, settings, ignored));
}

// Maximised by the window manager and restored, ten times over: each restore gives back the frame the
// window had before, and the size the user left is the one still kept, not the maximised one.
TEST_F(MainWindowFit, EveryRestoreAfterMaximisingGivesBackTheSizeBefore)
{
    const ScreenBox screen = watch.screen();
    if (screen.width != 1366 || screen.height != 768)
        GTEST_SKIP() << "maximised and restored on the 1366 x 768 screen";
    const fs::path songs = fs::path(OXB_TEST_TMP) / "window-maximise-songs";
    fs::remove_all(songs);
    fs::create_directories(songs);
    const fs::path song = RuruvavOzed::SongDocument::create(songs / "Night Drive.talvek", "Night Drive").url;
    const std::string chosen = "mainWindowSize=@Size(1100 620)";
    StudioProcess studio(fs::path(OXB_TEST_TMP) / "window-maximise", {song.string()}, sessionEnvironment(),
                         "[General]\n" + chosen + "\n");
    const auto window = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
    ASSERT_TRUE(window.has_value()) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n"
                                    << studio.standardError();
    const auto inside = [&](const ScreenBox& frame) {
        return frame.x >= screen.x && frame.y >= screen.y && frame.x + frame.width <= screen.x + screen.width &&
               frame.y + frame.height <= screen.y + screen.height && frame.width < screen.width;
    };
    ASSERT_TRUE(watch.waitForFrame(*window, controlLimit, inside)) << "the window never stood inside the screen";
    const auto before = watch.frame(*window);
    ASSERT_TRUE(before.has_value());
    std::cout << "before: " << boxText(*before) << " on " << boxText(screen) << "\n";
    const auto same = [](const ScreenBox& a, const ScreenBox& b) {
        return std::tie(a.x, a.y, a.width, a.height) == std::tie(b.x, b.y, b.width, b.height);
    };
    // A restore that passed through the frame before may still be undone after it: each cycle first
    // sees the last one's restore held.
    const auto held = [&](int cycle) {
        const auto now = watch.frame(*window);
        ASSERT_TRUE(now.has_value());
        ASSERT_TRUE(same(*now, *before)) << "after cycle " << cycle << " the frame went to " << boxText(*now);
    };
    for (int cycle = 1; cycle <= 10; ++cycle) {
        if (cycle > 1) {
            ASSERT_NO_FATAL_FAILURE(held(cycle - 1));
        }
        const auto started = std::chrono::steady_clock::now();
        watch.maximizeByWindowManager(*window, true);
        // Maximised, the frame is the screen's, not a window as large as it with its borders past the edges.
        const bool filled = watch.waitForMaximized(*window, true, controlLimit, [&](const ScreenBox& frame) { return same(frame, screen); });
        const auto maximised = watch.frame(*window);
        ASSERT_TRUE(maximised.has_value());
        ASSERT_TRUE(filled) << "cycle " << cycle << ": maximised to " << boxText(*maximised);
        watch.maximizeByWindowManager(*window, false);
        const bool back = watch.waitForMaximized(*window, false, controlLimit, [&](const ScreenBox& frame) { return same(frame, *before); });
        const auto restored = watch.frame(*window);
        ASSERT_TRUE(restored.has_value());
        std::cout << "cycle " << cycle << ": maximised " << boxText(*maximised) << ", restored " << boxText(*restored) << " ("
                  << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count()
                  << " ms)\n";
        ASSERT_TRUE(back) << "cycle " << cycle << ": restored to " << boxText(*restored) << ", not " << boxText(*before);
    }
    ASSERT_NO_FATAL_FAILURE(held(10));
    EXPECT_NE(studio.terminate(60s), -1) << "the studio did not end after SIGTERM";
    EXPECT_NE(studio.settings().find(chosen), std::string::npos) << studio.settings();
}
