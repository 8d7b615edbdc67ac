// The X server going before the studio (a session ending under it, a remote display dropping): the
// studio ends as a quit ends, the song's last edits in, its file whole, its lock let go, and nothing
// crashes on the way. Each case runs the studio on an X server of its own, which the test kills. The
// test's own X server (xvfb-run's) is not the one killed: each case sets DISPLAY to its own.

#include "DesktopControls.h"
#include "DesktopSession.h"

#include "OxbaneStudio/Model/Controller/SongLock.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/Song.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace OxbaneStudioDesktop;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// An X server of the case's own (Xvfb, on the first free display), which the process talks to from
// its start on, a window manager on it for the keyboard's focus.
class OwnXServer {
public:
    OwnXServer()
    {
        int numbers[2];
        if (::pipe(numbers) != 0)
            return;
        previous_ = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(numbers[0]);
            const std::string fd = std::to_string(numbers[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-nolisten", "tcp",
                     "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(numbers[1]);
        // The server writes its display's number once it takes connections.
        std::string number;
        char c;
        while (::read(numbers[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(numbers[0]);
        if (number.empty())
            return;
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        display_ = ":" + number;
    }
    ~OwnXServer()
    {
        kill(SIGKILL);
        ::setenv("DISPLAY", previous_.c_str(), 1);
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    bool started() const { return !display_.empty(); }
    // Ends the server as `signal` does and waits until it has gone.
    void kill(int signal)
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, signal);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string previous_;
};

struct Loss {
    const char* name;
    const char* section;  // the screen shown (OXBANE_STUDIO_SECTION)
    int signal;           // what ends the X server
    bool atOnce;          // killed as soon as the main window is mapped, its start still under way
    bool playing;         // the transport runs
    int edits;            // tracks added just before, on a disk whose every sync takes 2 s
    bool driverLoading;   // killed while the graphics driver loads, after the first frame
};

// Where Mesa looks for its drivers first: a pipe named as the software rasteriser's, which the driver
// load opens and reads from until the test lets it go (it then finds nothing there and loads the
// real driver from the usual folders). So the load is held for as long as the case wants it held.
class HeldDriver {
public:
    explicit HeldDriver(const fs::path& folder) : folder_(folder)
    {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        made_ = ::mkfifo((folder_ / "swrast_dri.so").c_str(), 0600) == 0;
    }
    ~HeldDriver()
    {
        letGo();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    HeldDriver(const HeldDriver&) = delete;
    HeldDriver& operator=(const HeldDriver&) = delete;

    // Mesa's own list of folders, after this one.
    std::string searchPath() const { return folder_.string() + ":/usr/lib/x86_64-linux-gnu/dri:/usr/lib/dri"; }
    // Waits until the driver load has opened the pipe (it then waits to read it).
    bool waitForTheLoad(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (made_ && std::chrono::steady_clock::now() < deadline) {
            writer_ = ::open((folder_ / "swrast_dri.so").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer_ >= 0)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // The load reads an empty file and goes on to the real driver.
    void letGo()
    {
        if (writer_ >= 0)
            ::close(writer_);
        writer_ = -1;
    }

private:
    fs::path folder_;
    bool made_ = false;
    int writer_ = -1;
};

// How long the studio may take to end once its display has gone: the quit's bounds and more.
constexpr std::chrono::seconds endLimit{30};

} // namespace

TEST(DisplayLoss, TheStudioEndsAsAQuitDoesWhenItsXServerGoesFirst)
{
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "no session bus: run under dbus-run-session";
    const Loss losses[] = {
        {"two edits on a slow disk, SIGTERM", "tracks", SIGTERM, false, false, 2, false},
        {"the mixer, playing, SIGKILL", "mix", SIGKILL, false, true, 0, false},
        {"the 3D board, SIGKILL", "fx", SIGKILL, false, false, 0, false},
        {"the assistant, SIGTERM", "zorlo", SIGTERM, false, false, 0, false},
        {"the tuner, playing, SIGTERM", "tuner", SIGTERM, false, true, 0, false},
        {"right after the start, SIGKILL", "tracks", SIGKILL, true, false, 0, false},
        {"right after the start on the 3D board, SIGTERM", "fx", SIGTERM, true, false, 0, false},
        {"while the graphics driver loads, SIGKILL", "tracks", SIGKILL, true, false, 0, true},
    };
    int row = 0;
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.name);
        OwnXServer server;
        ASSERT_TRUE(server.started()) << "no X server of the case's own could start";
        WindowManager manager;
        XWatch watch;
        ASSERT_TRUE(watch.connected());
        ASSERT_TRUE(manager.ready(windowLimit));
        const fs::path song = makeThreeTrackSong("display-loss-" + std::to_string(row++));
        const size_t tracks = RuruvavOzed::Song::decode(RuruvavOzed::AtomicFile::read(song / "song.json")).tracks.size();
        std::vector<std::string> environment = {
            "DBUS_SESSION_BUS_ADDRESS=" + std::string(std::getenv("DBUS_SESSION_BUS_ADDRESS")),
            std::string("OXBANE_STUDIO_SECTION=") + loss.section};
        if (loss.edits > 0) {
            environment.push_back("LD_PRELOAD=" OXB_TEST_SLOW_SYNC);
            environment.push_back("OXB_SLOW_SYNC_MS=2000");
            environment.push_back("OXB_SLOW_SYNC_ALL=1");
        }
        HeldDriver driver(fs::path(OXB_TEST_TMP) / "display-loss-driver");
        if (loss.driverLoading)
            environment.push_back("LIBGL_DRIVERS_PATH=" + driver.searchPath());
        StudioProcess studio(fs::path(OXB_TEST_TMP) / "display-loss", {song.string()}, environment);
        const auto main = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(main.has_value()) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n"
                                      << studio.standardError();
        if (!loss.atOnce) {
            ASSERT_TRUE(watch.waitForFocus(*main, windowLimit)) << "the main window never had the keyboard";
            // Its first frames drawn and the graphics driver loading or loaded: the studio at work.
            std::this_thread::sleep_for(2s);
            if (loss.playing) {
                ASSERT_TRUE(pressKey("space"));
            }
            for (int edit = 0; edit < loss.edits; ++edit) {
                // The first save waits on the disk, the next waits behind it: the quit must write the last.
                ASSERT_TRUE(pressKey("ctrl+t"));
                std::this_thread::sleep_for(300ms);
            }
            std::this_thread::sleep_for(500ms);
        }
        if (loss.driverLoading) {
            ASSERT_TRUE(driver.waitForTheLoad(windowLimit)) << "the graphics driver was never loaded; the studio said:\n"
                                                            << studio.standardError();
        }
        server.kill(loss.signal);
        driver.letGo();
        const int status = studio.waitForEnd(endLimit);
        EXPECT_NO_FATAL_FAILURE(expectCleanExit(studio, status));
        if (status == -1)
            continue;
        const std::string said = studio.standardError();
        EXPECT_EQ(RuruvavOzed::Song::decode(RuruvavOzed::AtomicFile::read(song / "song.json")).tracks.size(),
                  tracks + size_t(loss.edits))
            << "the song lost an edit made before the X server went; the studio said:\n" << said;
        // The lock goes with the song's last write, which the quit waits for; the process has ended here.
        EXPECT_FALSE(fs::exists(OxbaneStudio::SongLock::lockFile(song))) << "the song's lock file was left";
    }
}

// The X server gone before the studio reached it: a start that failed, said in the toolkit's words,
// with status 1, never the toolkit's abort, which a desktop reports as a crash.
TEST(DisplayLoss, AStartWhoseXServerHasGoneEndsWithTheToolkitsWordsNotAnAbort)
{
    OwnXServer server;
    ASSERT_TRUE(server.started()) << "no X server of the test's own could start";
    server.kill(SIGKILL);
    StudioProcess studio(fs::path(OXB_TEST_TMP) / "display-loss-start", {makeThreeTrackSong("display-loss-start").string()});
    const int status = studio.waitForEnd(endLimit);
    const std::string said = studio.standardError();
    ASSERT_NE(status, -1) << "the studio did not end; it said:\n" << said;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "; it said:\n" << said;
    EXPECT_EQ(WEXITSTATUS(status), 1) << said;
    EXPECT_NE(said.find("could not connect to display"), std::string::npos) << said;
}
