// The README's run command ends by starting the studio with no arguments on whatever machine it is
// on. These runs do the same from outside: the built executable on a real X server with a fresh
// profile, no sound card and no JACK server; the window must come up, and SIGTERM must end it cleanly.

#include "DesktopControls.h"

#include "RuruvavOzed/Song/SongDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/wait.h>

using namespace OxbaneStudioDesktop;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Generous: a cold start on a loaded two-core machine draws its first window in a few seconds.
constexpr auto startLimit = 120s;
constexpr auto quitLimit = 60s;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The studio's window mapped, then SIGTERM: a clean exit with status 0 and no crash on the way.
void expectWindowThenCleanQuit(StudioProcess& studio, XWatch& watch)
{
    const auto window = watch.waitForMappedWindow("Oxbane Studio", startLimit, studio.pidfd());
    ASSERT_TRUE(window.has_value()) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n"
                                    << studio.standardError();
    ASSERT_TRUE(studio.running());
    expectCleanExit(studio, studio.terminate(quitLimit));
}

fs::path testHome(const char* name) { return fs::path(OXB_TEST_TMP) / name; }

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
    const fs::path songs = testHome("songs");
    fs::remove_all(songs);
    fs::create_directories(songs);
    const fs::path folder = songs / "Night Drive.talvek";
    RuruvavOzed::SongDocument::create(folder, "Night Drive");

    StudioProcess studio(testHome("with-song"), {folder.string()});
    expectWindowThenCleanQuit(studio, watch);
    // The song it opened heads the recent songs the studio keeps in its settings.
    const std::string settings = readFile(studio.settingsFile());
    EXPECT_NE(settings.find(folder.string()), std::string::npos) << "settings:\n" << settings;
}
