// Songs that take their time to open, asked for everywhere a person asks for one, in one run of the
// studio on a desktop: the built executable under a window manager with real X input, the songs'
// song.json held by the test (the slow disk preloaded into the studio, tools/testing/SlowSync.cpp)
// for as long as it looks at how the studio shows that the song is opening. A recent row clicked on
// the songs screen, once and then twice; Open Song… and its dialog, then a second click on it; Ctrl+O
// over a song's screens. The place the song was asked for shows it is opening, busy with "Opening…",
// on the screen within a frame-ish bound of the click and on the accessibility bus; a second click
// asks for nothing more; then, the disk let go, the song opens.

#include "DesktopTest.h"
#include "LoopProbe.h"
#include "ReadyTime.h"
#include "ScreenChange.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace OxbaneStudioDesktop;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Named, not file-local: the desktop tests are built as one translation unit.
namespace songOpeningDesktop {

constexpr const char* opening = "Opening\u2026";
constexpr const char* openSong = "Open Song\u2026";
constexpr const char* openDialog = "Open Song \u2014 Oxbane Studio";
// What the Tracks screen shows once a song stands there.
constexpr const char* tracksShown = "EQ, track 1";
// From the click's release to the last look at the screen that showed the place asked otherwise than
// opening, of the studio's own time: the click's own turn and the frame it draws, a few frames.
constexpr std::chrono::milliseconds shownBound = 50ms;

// The opens of a song's song.json, as the kernel tells them to a watch on its folder.
class SongFileOpens {
public:
    explicit SongFileOpens(const fs::path& song) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        inotify_add_watch(fd_, song.c_str(), IN_OPEN);
    }
    ~SongFileOpens() { ::close(fd_); }
    SongFileOpens(const SongFileOpens&) = delete;
    SongFileOpens& operator=(const SongFileOpens&) = delete;

    // The opens so far.
    int count()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::string(event->name) == "song.json")
                    ++opens_;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return opens_;
    }

private:
    int fd_;
    int opens_ = 0;
};

// The threads that carry a click's answer to the screen: the X server's, and the studio's window
// thread, its X event reader and its pool's threads (the Open Song dialog looks a path up there). At
// most one of them carries the answer at a time while the others wait for it, so the time each stood
// ready for a core while the answer was on its way is the machine's, not the studio's.
class AnswerPath {
public:
    explicit AnswerPath(pid_t studio)
    {
        std::error_code error;
        for (fs::directory_iterator task("/proc/" + std::to_string(studio) + "/task", error), end; !error && task != end;
             task.increment(error)) {
            std::string name;
            std::getline(std::ifstream(task->path() / "comm"), name);
            const pid_t tid = std::atoi(task->path().filename().c_str());
            if (tid == studio || name == "QXcbEventQueue" || name == "Thread (pooled)")
                threads_.push_back(std::make_unique<ReadyTime>(studio, tid));
        }
        // The X server is the one at the other end of a connection to it.
        if (xcb_connection_t* connection = xcb_connect(nullptr, nullptr); !xcb_connection_has_error(connection)) {
            ucred peer{};
            socklen_t size = sizeof peer;
            if (::getsockopt(xcb_get_file_descriptor(connection), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid > 0)
                threads_.push_back(std::make_unique<ReadyTime>(peer.pid, peer.pid));
            xcb_disconnect(connection);
        } else {
            xcb_disconnect(connection);
        }
    }

    std::chrono::milliseconds readyBetween(std::chrono::steady_clock::time_point from,
                                           std::chrono::steady_clock::time_point to) const
    {
        std::chrono::nanoseconds ready{0};
        for (const auto& thread : threads_)
            ready += thread->readyBetween(from, to);
        return std::chrono::duration_cast<std::chrono::milliseconds>(ready);
    }

private:
    std::vector<std::unique_ptr<ReadyTime>> threads_;
};

struct SongOpening : DesktopTest {
    fs::path songs, hold;
    std::unique_ptr<StudioProcess> studio;
    std::unique_ptr<LoopProbe> probe;
    std::unique_ptr<AnswerPath> path;
    std::unique_ptr<ScreenChange> screen;

    fs::path song(const std::string& name) const { return songs / (name + ".talvek"); }

    // The disk holds every look at a song's song.json until it is let go.
    void holdTheDisk() { std::ofstream(hold).put('\n'); }
    void letTheDiskGo() { fs::remove(hold); }

    // Two songs of three tracks, Night Drive and Last Train, both recent, and the studio started on
    // the songs screen with a slow disk under both songs' song.json, let go until the test holds it.
    void start()
    {
        const fs::path drive = makeThreeTrackSong("song-opening");
        songs = drive.parent_path();
        fs::copy(drive, song("Last Train"), fs::copy_options::recursive);
        hold = fs::path(OXB_TEST_TMP) / "song-opening.hold";
        fs::remove(hold);
        std::vector<std::string> environment = sessionEnvironment();
        environment.push_back("OXBANE_STUDIO_SECTION=tracks");
        environment.push_back("LD_PRELOAD=" OXB_TEST_SLOW_SYNC);
        environment.push_back("OXB_SLOW_FOLDERS=" + (song("Night Drive") / "song.json").string() + ":" +
                              (song("Last Train") / "song.json").string());
        environment.push_back("OXB_SLOW_LOOK_MS=0");
        environment.push_back("OXB_SLOW_SYNC_MS=0");
        environment.push_back("OXB_SLOW_HOLD=" + hold.string());
        const std::string settings = "[General]\nrecentSongs=" + song("Night Drive").string() + ", " +
                                     song("Last Train").string() + "\n";
        studio = std::make_unique<StudioProcess>(fs::path(OXB_TEST_TMP) / "song-opening", std::vector<std::string>{},
                                                 environment, settings);
        const auto window = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio->pidfd());
        ASSERT_TRUE(window) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n" << studio->standardError();
        ASSERT_TRUE(watch.waitForFocus(*window, windowLimit)) << "the main window never had the keyboard";
        probe = std::make_unique<LoopProbe>(*window, studio->pid());
        ASSERT_TRUE(probe->connected());
        screen = std::make_unique<ScreenChange>();
        ASSERT_TRUE(screen->connected()) << "the X server records nothing for the test";
    }

    // Waits until the studio's window has answered a ping sent after now: it has read every X event
    // the server took in before (a click xdotool ended with, the server's own once xdotool ends).
    void untilTheWindowHasReadItsInput()
    {
        probe->take();
        const auto deadline = std::chrono::steady_clock::now() + windowLimit;
        // A round in flight may be answered first; the second was sent after the take.
        int answered = 0;
        while (answered < 2 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(LoopProbe::interval);
            answered += probe->take().answered;
        }
        ASSERT_GE(answered, 2) << "the window answered no ping; the studio said:\n" << studio->standardError();
    }

    // Clicks the middle of `clicked`, the screen looked at from then on where `answer` stands (a part
    // of the place asked that stands still once it shows the song opening).
    void clickWatching(const ScreenBox& clicked, const ScreenBox& answer)
    {
        path = std::make_unique<AnswerPath>(studio->pid());
        ASSERT_TRUE(screen->watch(answer, [clicked] { return clickAt(clicked.centreX(), clicked.centreY()); }));
    }

    // Once the bus says the song is opening there: a look that still showed anything else than the
    // answer past the bound of the studio's own time (the time the answer's path stood ready for a
    // core taken out) is a click not answered in time.
    void expectShownWithinTheBound(const std::string& what)
    {
        const auto seen = screen->shown();
        ASSERT_TRUE(seen.has_value()) << "the X server recorded no release of the click for " << what;
        ASSERT_TRUE(seen->shownBy.has_value()) << what << " never showed the song opening on the screen; the studio said:\n"
                                               << studio->standardError();
        const auto standing = path->readyBetween(seen->clickFrom, seen->notYetSeen);
        const auto own = seen->notYetAt - std::min(standing, seen->notYetAt);
        std::printf("%s: showed the song opening by %lld ms after the click's release, not yet at %lld ms (%lld ms of it "
                    "the studio's own)\n",
                    what.c_str(), static_cast<long long>(seen->shownBy->count()),
                    static_cast<long long>(seen->notYetAt.count()), static_cast<long long>(own.count()));
        std::fflush(stdout);
        EXPECT_LT(own, shownBound) << what << " did not show the song opening " << own.count()
                                   << " ms of the studio's own after the click";
    }

    // The place reads busy with "Opening…" on the bus while the disk holds the song.
    void expectOpeningOnTheBus(const std::string& place, const std::string& description)
    {
        EXPECT_TRUE(accessibleBusy(studio->pid(), place, true, description, controlLimit))
            << "\"" << place << "\" never read busy, described \"" << description << "\"; the studio said:\n"
            << studio->standardError();
    }

    // The disk let go, the song opens: its screens show, it is the newest of the recent songs, and
    // nothing reads "Opening…" any more.
    void expectOpened(const std::string& name)
    {
        letTheDiskGo();
        ScreenBox shown;
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, tracksShown, shown));
        const std::string path = song(name).string();
        EXPECT_TRUE(untilInFolder(studio->settingsFile().parent_path(), [&] {
            const std::string settings = studio->settings();
            const size_t at = settings.find("recentSongs=");
            return at != std::string::npos && settings.compare(at + 12, path.size(), path) == 0;
        }, windowLimit, "the song first among the recent songs")) << name << " did not open; the settings say:\n" << studio->settings();
        ASSERT_NO_FATAL_FAILURE(expectGone(*studio, opening));
    }

    // Back to the songs screen, the song closed.
    void closeTheSong()
    {
        ASSERT_TRUE(pressKey("ctrl+shift+w"));
        ScreenBox shown;
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, openSong, shown));
    }

    // Picks `name` in the Open Song dialog (the studio's own) as a person does: its path typed after
    // Ctrl+L, then Return, the screen looked at from that key on where `answer` stands.
    void pickInTheDialog(const std::string& name, const ScreenBox& answer)
    {
        const auto dialog = watch.waitForMappedWindow(openDialog, windowLimit, studio->pidfd());
        ASSERT_TRUE(dialog) << "the Open Song dialog never opened; the studio said:\n" << studio->standardError();
        ASSERT_TRUE(accessibleFocused(studio->pid(), "Folders", std::nullopt, controlLimit))
            << "the Open Song dialog's list never had the keyboard";
        ASSERT_TRUE(pressKey("ctrl+l"));
        ASSERT_TRUE(typeText(song(name).string()));
        ASSERT_TRUE(accessibleFocused(studio->pid(), "Folder", song(name).string(), controlLimit))
            << "the dialog's folder field never read the song's path";
        path = std::make_unique<AnswerPath>(studio->pid());
        ASSERT_TRUE(screen->watch(answer, [] { return pressKey("Return"); }));
        ASSERT_TRUE(watch.waitForUnmapped(*dialog, windowLimit)) << "the Open Song dialog stayed";
    }
};

TEST_F(SongOpening, TheSongAskedForShowsItIsOpeningWhereItWasAskedUntilItOpens)
{
    ASSERT_NO_FATAL_FAILURE(start());

    // A recent row, clicked once, then another clicked twice: a second click reads the song no more
    // often than one.
    std::vector<int> opens;
    for (const auto& [name, clicks] : {std::pair{"Night Drive", 1}, std::pair{"Last Train", 2}}) {
        SCOPED_TRACE(std::string(name) + ", " + std::to_string(clicks) + " click(s) on its recent row");
        ScreenBox row;
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, name, row));
        SongFileOpens reads(song(name));
        holdTheDisk();
        // Where the row's folder ends: the words "Opening…" are shorter, and the spinner turns at their left.
        ASSERT_NO_FATAL_FAILURE(clickWatching(row, {row.x + row.width * 3 / 4, row.y + 2, row.width / 4 - 8, row.height - 4}));
        expectOpeningOnTheBus(name, opening);
        ASSERT_NO_FATAL_FAILURE(expectShownWithinTheBound(std::string("the recent row of ") + name));
        if (clicks == 2) {
            ASSERT_TRUE(clickAt(row.centreX(), row.centreY()));
            ASSERT_NO_FATAL_FAILURE(untilTheWindowHasReadItsInput());
            expectOpeningOnTheBus(name, opening);
        }
        ASSERT_NO_FATAL_FAILURE(expectOpened(name));
        opens.push_back(reads.count());
        std::printf("%s opened after %d click(s) on its row: song.json opened %d times\n", name, clicks, opens.back());
        std::fflush(stdout);
        ASSERT_NO_FATAL_FAILURE(closeTheSong());
    }
    EXPECT_EQ(opens.at(1), opens.at(0)) << "the second click on the row read the song again";

    {
        SCOPED_TRACE("Open Song\u2026 and its dialog, then a second click on it");
        ScreenBox button;
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, openSong, button));
        holdTheDisk();
        ASSERT_TRUE(clickAt(button.centreX(), button.centreY()));
        // The right of the button: the words "Opening…" end there, the spinner turns at their left.
        ASSERT_NO_FATAL_FAILURE(pickInTheDialog(
            "Night Drive", {button.x + button.width * 3 / 5, button.y + 4, button.width * 2 / 5 - 6, button.height - 8}));
        expectOpeningOnTheBus(openSong, opening);
        ASSERT_NO_FATAL_FAILURE(expectShownWithinTheBound("Open Song\u2026"));
        ASSERT_TRUE(clickAt(button.centreX(), button.centreY()));
        ASSERT_NO_FATAL_FAILURE(untilTheWindowHasReadItsInput());
        expectOpeningOnTheBus(openSong, opening);
        ASSERT_NO_FATAL_FAILURE(expectOpened("Night Drive"));
        // A panel it had opened would stand until answered, over the song.
        ASSERT_NO_FATAL_FAILURE(untilTheWindowHasReadItsInput());
        EXPECT_FALSE(watch.waitForMappedWindow(openDialog, 0ms)) << "the second click on Open Song\u2026 opened its dialog again";
    }

    {
        SCOPED_TRACE("Ctrl+O over a song's screens");
        // The sidebar's square stands beside the dialog, under the window's cover once it shows.
        ScreenBox tracks;
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, "Tracks", tracks));
        holdTheDisk();
        ASSERT_TRUE(pressKey("ctrl+o"));
        ASSERT_NO_FATAL_FAILURE(pickInTheDialog("Last Train", tracks));
        expectOpeningOnTheBus(opening, "");
        ASSERT_NO_FATAL_FAILURE(expectShownWithinTheBound("the window over Night Drive's screens"));
        ASSERT_NO_FATAL_FAILURE(expectOpened("Last Train"));
    }

    ASSERT_TRUE(pressKey("ctrl+q"));
    ASSERT_NO_FATAL_FAILURE(expectCleanExit(*studio, studio->waitForEnd(windowLimit)));
}

} // namespace songOpeningDesktop
