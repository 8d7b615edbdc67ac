// The README's run command ends by starting the studio with no arguments on whatever machine it is
// on. These runs do the same from outside: the built executable on a real X server with a fresh
// profile, no sound card and no JACK server; the window must come up, and SIGTERM must end it cleanly.

#include "DesktopControls.h"

#include "RuruvavOzed/Engine/AudioDevices.h"
#include "RuruvavOzed/Song/SongDocument.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace OxbaneStudioDesktop;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Generous: a cold start on a loaded two-core machine draws its first window in a few seconds.
constexpr auto startLimit = 120s;
constexpr auto quitLimit = 60s;

// The studio's window mapped, then SIGTERM: a clean exit with status 0 and no crash on the way. The
// time from the start to the window is printed, the figure a change to the start is measured by.
void expectWindowThenCleanQuit(StudioProcess& studio, XWatch& watch)
{
    const auto window = watch.waitForMappedWindow("Oxbane Studio", startLimit, studio.pidfd());
    ASSERT_TRUE(window.has_value()) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n"
                                    << studio.standardError();
    std::printf("the window came %lld ms after the start\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - studio.started())
                                           .count()));
    ASSERT_TRUE(studio.running());
    expectCleanExit(studio, studio.terminate(quitLimit));
}

fs::path testHome(const char* name) { return fs::path(OXB_TEST_TMP) / name; }

// A new song "Night Drive" in a folder of songs of its own.
// A new song; on `interface` when given (the user's pick, as the studio keeps it in the song).
fs::path freshSong(const char* songs, const std::string& interface = {})
{
    const fs::path folder = testHome(songs) / "Night Drive.talvek";
    fs::remove_all(folder.parent_path());
    fs::create_directories(folder.parent_path());
    auto document = RuruvavOzed::SongDocument::create(folder, "Night Drive");
    if (!interface.empty()) {
        document.song.deviceUID = interface;
        document.save();
    }
    return folder;
}

} // namespace

TEST(FirstWindow, TheStudioOpensOnAFreshMachineAndQuitsOnSIGTERM)
{
    XWatch watch;
    ASSERT_TRUE(watch.connected()) << "no X server: run under xvfb-run";
    StudioProcess studio(testHome("fresh"));
    expectWindowThenCleanQuit(studio, watch);
}

TEST(FirstWindow, ASongFolderOnTheCommandLineIsTheSongItOpens)
{
    XWatch watch;
    ASSERT_TRUE(watch.connected()) << "no X server: run under xvfb-run";
    const fs::path folder = freshSong("songs");

    StudioProcess studio(testHome("with-song"), {folder.string()});
    expectWindowThenCleanQuit(studio, watch);
    // The song it opened heads the recent songs the studio keeps in its settings.
    const std::string settings = studio.settings();
    EXPECT_NE(settings.find(folder.string()), std::string::npos) << "settings:\n" << settings;
}

// The interface a song names, opened at the start, is remembered for the next start (interface.json in the
// support folder, read back by the studio's own reader), though the studio is told to quit the moment
// its window shows, on a disk whose every sync takes two seconds: the write is still waiting for the
// disk when the quit comes, and only the quit's own end of the writes puts the file in place.
TEST(FirstWindow, TheInterfaceOpenedAtTheStartIsKeptThoughTheStudioQuitsAtOnce)
{
    XWatch watch;
    ASSERT_TRUE(watch.connected()) << "no X server: run under xvfb-run";
    const fs::path folder = freshSong("quit-at-once-songs", "oxbane.virtual.default");

    // No backend but the studio's own device, whatever sound cards the machine has.
    StudioProcess studio(testHome("quit-at-once"), {folder.string()}, {"OXB_AUDIO_BACKENDS=none", "LD_PRELOAD=" OXB_TEST_SLOW_SYNC});
    expectWindowThenCleanQuit(studio, watch);
    const fs::path remembered = studio.home() / "data" / "Oxbane Studio" / "interface.json";
    EXPECT_EQ(RuruvavOzed::AudioDevices::lastUsedUID(remembered), "oxbane.virtual.default")
        << remembered << "; the studio said:\n" << studio.standardError();
}

namespace {

std::vector<fs::path> runFolders(const fs::path& scratch)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(scratch, error))
        found.push_back(entry.path());
    return found;
}

// Waits for `folder` to go, on the events of the folder that holds it.
bool removedWithin(const fs::path& folder, std::chrono::milliseconds limit)
{
    return bool(untilInFolder(folder.parent_path(), [&] { return !fs::exists(folder); }, limit, folder.string() + " gone"));
}

} // namespace

// The studio's temporary files live in a folder of the run's own in its cache, which the process's
// end leaves (it does not wait for the disk): the next start removes it, and never the folder of a
// studio still running.
TEST(FirstWindow, TheNextStartRemovesTheTemporaryFolderOfARunThatEnded)
{
    XWatch watch;
    ASSERT_TRUE(watch.connected()) << "no X server: run under xvfb-run";
    const fs::path cache = testHome("scratch-cache");
    fs::remove_all(cache);
    const fs::path scratch = cache / "Oxbane" / "Oxbane Studio" / "scratch";
    const std::vector<std::string> environment = {"XDG_CACHE_HOME=" + cache.string()};

    fs::path ended;
    {
        StudioProcess studio(testHome("scratch-first"), {}, environment);
        ASSERT_NO_FATAL_FAILURE(expectWindowThenCleanQuit(studio, watch));
        const std::vector<fs::path> left = runFolders(scratch);
        ASSERT_EQ(left.size(), 1u) << "the run made no temporary folder of its own in " << scratch;
        ended = left.front();
    }
    // A studio still running holds its folder's lock.
    const fs::path running = scratch / "run-Held01";
    fs::create_directories(running);
    const int held = ::open((running / ".held").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    StudioProcess studio(testHome("scratch-second"), {}, environment);
    EXPECT_TRUE(removedWithin(ended, startLimit)) << ended << " is still there; the studio said:\n" << studio.standardError();
    EXPECT_TRUE(fs::exists(running / ".held")) << "the folder of a running studio went";
    expectWindowThenCleanQuit(studio, watch);
    ::close(held);
}
