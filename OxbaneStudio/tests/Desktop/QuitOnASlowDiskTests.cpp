// Quitting on a disk whose every sync takes 2 s (a USB stick, a network home; here also the syncs of
// files in memory and every sync_file_range), right after two edits whose saves are still on their
// way and a resize of the window: Ctrl+Q, the window manager's close and SIGTERM each take the window
// off the screen at once and end the quit within a second of the studio's own time; the song holds
// both edits, the settings the window's new size, and the window's thread waited for no sync. OXB_QUIT_RUNS runs each way that many
// times (one unless set), for the figures.

#include "DesktopTest.h"
#include "QuitTime.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/SongDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

using namespace OxbaneStudioDesktop;
using namespace RuruvavOzed;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds slowDiskQuitBound = 1000ms;
constexpr std::chrono::seconds slowDiskIgnoredAfter = 10s;

int slowDiskRunsEach()
{
    const char* set = std::getenv("OXB_QUIT_RUNS");
    return set && std::atoi(set) > 0 ? std::atoi(set) : 1;
}

// The looks OXB_QUIT_LOOKS lists in milliseconds ("100,200,300"); 300 unless set.
std::vector<int> slowLooks()
{
    const char* set = std::getenv("OXB_QUIT_LOOKS");
    if (!set || !*set)
        return {300};
    std::vector<int> looks;
    for (const char* at = set; *at;) {
        char* end = nullptr;
        const long look = std::strtol(at, &end, 10);
        if (end == at)
            break;
        looks.push_back(static_cast<int>(look));
        at = *end == ',' ? end + 1 : end;
    }
    return looks;
}

} // namespace

struct QuitOnASlowDisk : DesktopTest {};

TEST_F(QuitOnASlowDisk, EveryWayTakesTheWindowDownAtOnceAndEndsWithinASecondKeepingTheLastEdits)
{
    struct Way {
        const char* name;
        std::function<bool(XWatch&, StudioProcess&, xcb_window_t)> quit;
    };
    const Way ways[] = {
        {"Ctrl+Q", [](XWatch&, StudioProcess&, xcb_window_t) { return pressKey("ctrl+q"); }},
        {"the window manager's close",
         [](XWatch& watch, StudioProcess&, xcb_window_t main) {
             watch.closeByWindowManager(main);
             return true;
         }},
        {"SIGTERM", [](XWatch&, StudioProcess& studio, xcb_window_t) { return ::kill(studio.pid(), SIGTERM) == 0; }},
    };
    const fs::path song = fs::path(OXB_TEST_TMP) / "quit-slow-disk-songs" / "Slow Night.talvek";
    const fs::path syncs = fs::path(OXB_TEST_TMP) / "quit-slow-disk-main-thread-syncs";
    for (const Way& way : ways)
        for (int run = 1; run <= slowDiskRunsEach(); ++run) {
            SCOPED_TRACE(std::string(way.name) + ", run " + std::to_string(run));
            fs::remove_all(song);
            const size_t tracks = SongDocument::create(song, "Slow Night").song.tracks.size();
            std::vector<std::string> environment = sessionEnvironment();
            environment.push_back("OXBANE_STUDIO_SECTION=tracks");
            environment.push_back("LD_PRELOAD=" OXB_TEST_SLOW_SYNC);
            environment.push_back("OXB_SLOW_SYNC_MS=2000");
            environment.push_back("OXB_SLOW_SYNC_LOG=" + syncs.string());
            environment.push_back("OXB_SLOW_SYNC_ALL=1");
            StudioProcess studio(fs::path(OXB_TEST_TMP) / "quit-slow-disk", {song.string()}, environment,
                                 "[General]\nmainWindowSize=@Size(1100 620)\n");
            const auto main = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
            ASSERT_TRUE(main.has_value()) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n"
                                          << studio.standardError();
            ASSERT_TRUE(watch.waitForFocus(*main, windowLimit)) << "the main window never had the keyboard";
            // Two tracks added: the first one's save waits on the disk, the second waits behind it.
            ASSERT_TRUE(pressKey("ctrl+t"));
            std::this_thread::sleep_for(300ms);
            ASSERT_TRUE(pressKey("ctrl+t"));
            // The size chosen by hand, kept in memory as the window settles and written by the quit.
            ASSERT_EQ(std::system((std::string(OXB_XDOTOOL) + " windowsize " + std::to_string(*main) + " 1000 600").c_str()), 0);
            ASSERT_TRUE(watch.waitForFrame(*main, windowLimit, [](const ScreenBox& frame) { return frame.width < 1100; }))
                << "the window was never resized";
            std::this_thread::sleep_for(500ms);

            fs::remove(syncs); // the start's own syncs come before the quit
            QuitTime time(studio.pid());
            const auto asked = std::chrono::steady_clock::now();
            ASSERT_TRUE(way.quit(watch, studio, *main));
            const bool gone = watch.waitForUnmapped(*main, slowDiskIgnoredAfter);
            const auto goneAfter = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
            const std::string unseen = studio.waitForQuitSeen(watch, *main, slowDiskIgnoredAfter);
            time.ended();
            const int status = studio.waitForEnd(windowLimit);
            time.processEnded();
            EXPECT_TRUE(gone) << "the window stayed on the screen";
            EXPECT_EQ(unseen, "") << "the quit was not over for the user";
            EXPECT_NO_FATAL_FAILURE(expectCleanExit(studio, status)) << "the quit was not heeded";
            if (status == -1)
                continue;
            std::printf("%s on the 2-s disk: the window went in %lld ms, the studio ended in %s\n", way.name,
                        static_cast<long long>(goneAfter.count()), time.said().c_str());
            std::fflush(stdout);
            EXPECT_LT(time.own(), slowDiskQuitBound) << "the quit took " << time.said();
            std::ifstream synced(syncs);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(synced), {}), "") << "the quit waited for the disk on the window's thread";
            EXPECT_EQ(Song::decode(AtomicFile::read(song / "song.json")).tracks.size(), tracks + 2)
                << "the song lost an edit made before the quit";
            EXPECT_NE(studio.settings().find("mainWindowSize=@Size(1000 600)"), std::string::npos)
                << "the window's size was not kept:\n" << studio.settings();
        }
}

// A disk slow to look at (every stat, open, link, unlink or rename in the song's folder and the
// studio's home takes 300 ms: a USB stick, a network home): one song open, a track added and Ctrl+Q
// a tenth of a second later. The window goes at once and the song holds the new track. OXB_QUIT_LOOKS
// and OXB_QUIT_RUNS measure other disks and counts.
TEST_F(QuitOnASlowDisk, ToLookAtTheEditMadeJustBeforeCtrlQIsKept)
{
    const fs::path songs = fs::path(OXB_TEST_TMP) / "quit-slow-looks-songs";
    const fs::path song = songs / "Slow Looks.talvek";
    const fs::path home = fs::path(OXB_TEST_TMP) / "quit-slow-looks";
    for (const int lookMs : slowLooks()) {
        int kept = 0, runs = 0;
        std::chrono::milliseconds longest{0}, total{0};
        for (int run = 1; run <= slowDiskRunsEach(); ++run) {
            SCOPED_TRACE("looks of " + std::to_string(lookMs) + " ms, run " + std::to_string(run));
            fs::remove_all(songs);
            const size_t tracks = SongDocument::create(song, "Slow Looks").song.tracks.size();
            std::vector<std::string> environment = sessionEnvironment();
            environment.push_back("OXBANE_STUDIO_SECTION=tracks");
            environment.push_back("LD_PRELOAD=" OXB_TEST_SLOW_SYNC);
            environment.push_back("OXB_SLOW_SYNC_MS=2000");
            environment.push_back("OXB_SLOW_FOLDERS=" + songs.string() + ":" + (home / "config").string());
            environment.push_back("OXB_SLOW_LOOK_MS=" + std::to_string(lookMs));
            StudioProcess studio(home, {song.string()}, environment);
            const auto main = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
            ASSERT_TRUE(main.has_value()) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n"
                                          << studio.standardError();
            ASSERT_TRUE(watch.waitForFocus(*main, windowLimit)) << "the main window never had the keyboard";
            // The song's open and the writes of the start are over before the edit.
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * lookMs));
            ASSERT_TRUE(pressKey("ctrl+t"));
            std::this_thread::sleep_for(100ms);
            QuitTime time(studio.pid());
            ASSERT_TRUE(pressKey("ctrl+q"));
            EXPECT_TRUE(watch.waitForUnmapped(*main, slowDiskIgnoredAfter)) << "the window stayed on the screen";
            const int status = studio.waitForEnd(std::chrono::seconds(30));
            time.ended();
            time.processEnded();
            EXPECT_NO_FATAL_FAILURE(expectCleanExit(studio, status)) << "the quit was not heeded";
            ++runs;
            kept += Song::decode(AtomicFile::read(song / "song.json")).tracks.size() == tracks + 1;
            longest = std::max(longest, time.own());
            total += time.own();
        }
        EXPECT_EQ(kept, runs) << "the edit made before the quit was lost, looks of " << lookMs << " ms";
        std::printf("looks of %d ms: the edit kept in %d of %d; the quit took %lld ms on average, %lld ms at most\n", lookMs,
                    kept, runs, static_cast<long long>(runs ? total.count() / runs : 0), static_cast<long long>(longest.count()));
        std::fflush(stdout);
    }
}
