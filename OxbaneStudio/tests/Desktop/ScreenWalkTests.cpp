// Every screen of the studio walked as a guitarist walks it, then the studio quit, on a desktop: the
// built executable under a window manager with real X input, a song of three tracks playing through a
// JACK server of the test's own, the assistant on a model server on 127.0.0.1. Each sidebar icon and
// the settings window in turn, the EQ popover, a pedal's page, the Create-pedal and About windows and
// a chat, in light, then in dark as Settings switches it; Close Song over a pedal's page; then Ctrl+Q,
// the window manager's close or SIGTERM. Every run must end with status 0 and leave the song, the chats and the settings whole.

#include "DesktopTest.h"
#include "LoopbackModelServer.h"

#include "Platform/Audio/tests/JackTestServer.h"
#include "RuruvavOzed/Song/SongDocument.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sys/wait.h>

using namespace OxbaneStudioDesktop;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

enum class Quit { ctrlQ, windowManager, sigterm };

std::string said(Quit way)
{
    switch (way) {
    case Quit::ctrlQ: return "CtrlQ";
    case Quit::windowManager: return "WindowManagersClose";
    case Quit::sigterm: return "SIGTERM";
    }
    return {};
}

// Each sidebar icon and a control its screen shows once it stands.
struct Screen {
    const char* icon;
    const char* shows;
};
const Screen screens[] = {
    {"Songs", "Open Song…"},     {"Tracks", "EQ"},   {"Mix", "Match the master to the target"},
    {"Tuner", "Tuning"},         {"FX", "New pedal"}, {"Zorlo", "Model"},
    {"Interface", "CLOCK AND LATENCY"}, {"Exports", "No loudness target"},
};

constexpr const char* jackServer = "oxb-test-walk"; // one name in every run (see JackTestServer)
// A pedal of the studio's own on the FX screen's shelves: the second element of its name is the
// pedal standing on the shelf (the first is its name plate under the shelf).
constexpr const char* shelfPedal = "Kessyl, A germanium fuzz that cleans up under the guitar's volume knob.#2";

// The desktop of one test (see DesktopTest) and a model server.
class ScreenWalk : public DesktopTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
        ASSERT_TRUE(server.listening());
    }

    // A song of three tracks in a folder of the test's own, on `device` when given.
    fs::path makeSong(const std::string& test, const std::string& device = {})
    {
        const fs::path songs = fs::path(OXB_TEST_TMP) / (test + "-songs");
        fs::remove_all(songs);
        fs::create_directories(songs);
        auto document = RuruvavOzed::SongDocument::create(songs / "Night Drive.talvek", "Night Drive");
        document.song.addTrack();
        document.song.addTrack();
        if (!device.empty())
            document.song.deviceUID = device;
        document.save();
        return document.url;
    }

    std::unique_ptr<StudioProcess> start(const std::string& test, const fs::path& song,
                                         std::vector<std::string> environment = {})
    {
        const std::string settings = "[General]\n"
                                     "zorlo.localModelServer=" + server.address() + "\n"
                                     "vorn.chat.modelChoice=\"device:" + server.address() + "|" +
                                     LoopbackModelServer::model + "\"\n";
        for (std::string& added : sessionEnvironment())
            environment.push_back(std::move(added));
        auto studio = std::make_unique<StudioProcess>(fs::path(OXB_TEST_TMP) / test, std::vector<std::string>{song.string()},
                                                      environment, settings);
        mainWindow = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio->pidfd());
        EXPECT_TRUE(mainWindow.has_value()) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n"
                                            << studio->standardError();
        return studio;
    }

    void showScreen(StudioProcess& studio, const Screen& screen)
    {
        SCOPED_TRACE(screen.icon);
        ASSERT_NO_FATAL_FAILURE(clickControl(studio, screen.icon));
        ScreenBox box;
        ASSERT_NO_FATAL_FAILURE(findControl(studio, screen.shows, box));
    }

    // A window the click on `control` (or on the menu item `item` it opens) maps, then closed with
    // `closeKeys`, back to the main window.
    void openAndClose(StudioProcess& studio, const std::string& control, const std::string& item,
                      const std::string& title, const std::string& closeKeys)
    {
        SCOPED_TRACE(title);
        if (item.empty()) {
            ASSERT_NO_FATAL_FAILURE(clickControl(studio, control));
        } else {
            ScreenBox entry;
            ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, control, item, entry));
            ASSERT_TRUE(clickAt(entry.centreX(), entry.centreY()));
        }
        const auto window = watch.waitForMappedWindow(title, windowLimit, studio.pidfd());
        ASSERT_TRUE(window.has_value()) << "\"" << title << "\" never opened; the studio said:\n" << studio.standardError();
        ASSERT_TRUE(pressKey(closeKeys));
        ASSERT_TRUE(watch.waitForUnmapped(*window, windowLimit))
            << closeKeys << " did not close \"" << title << "\"; the studio said:\n" << studio.standardError();
    }

    void switchAppearance(StudioProcess& studio, const std::string& appearance)
    {
        ASSERT_NO_FATAL_FAILURE(clickControl(studio, "Settings"));
        const auto window = watch.waitForMappedWindow("Settings — Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(window.has_value()) << "Settings never opened; the studio said:\n" << studio.standardError();
        ASSERT_NO_FATAL_FAILURE(clickControl(studio, appearance));
        ASSERT_TRUE(pressKey("Escape"));
        ASSERT_TRUE(watch.waitForUnmapped(*window, windowLimit)) << "Escape did not close Settings";
    }

    // The walk of every screen, popover and window, in the appearance the studio shows.
    void walk(StudioProcess& studio, bool firstChat)
    {
        for (const Screen& screen : screens)
            ASSERT_NO_FATAL_FAILURE(showScreen(studio, screen));

        // The EQ popover of the first track, closed with Escape.
        ASSERT_NO_FATAL_FAILURE(showScreen(studio, screens[1]));
        ScreenBox curve;
        ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "EQ", "EQ curve", curve));
        ASSERT_TRUE(pressKey("Escape"));
        ASSERT_NO_FATAL_FAILURE(expectGone(studio, "EQ curve"));

        // A pedal's page from the shelves, and Back; the Create-pedal window from the New pedal menu.
        ASSERT_NO_FATAL_FAILURE(showScreen(studio, screens[4]));
        ScreenBox back;
        ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, shelfPedal, "Back", back));
        ASSERT_TRUE(clickAt(back.centreX(), back.centreY()));
        ASSERT_NO_FATAL_FAILURE(expectGone(studio, "Pedal Details"));
        ASSERT_NO_FATAL_FAILURE(openAndClose(studio, "New pedal", "Create Pedal…", "Create pedal — Oxbane Studio", "Escape"));

        // About from the Help menu, closed by the window manager.
        ASSERT_NO_FATAL_FAILURE(openAndClose(studio, "Help", "About Oxbane Studio", "About Oxbane Studio", "alt+F4"));

        // A chat: asked for once, then found again in Chats and opened from there.
        ASSERT_NO_FATAL_FAILURE(showScreen(studio, screens[5]));
        if (firstChat) {
            ASSERT_TRUE(server.waitForModelList(windowLimit)) << "the studio never asked for the models";
            ASSERT_NO_FATAL_FAILURE(expectGone(studio, "panel.vorny.composer.reason"));
            ASSERT_NO_FATAL_FAILURE(clickControl(studio, "panel.vorny.bar>text"));
            ASSERT_TRUE(typeText("hello"));
            ASSERT_TRUE(pressKey("Return"));
            ASSERT_TRUE(server.waitForChat(controlLimit)) << "Return sent nothing; the studio said:\n"
                                                          << studio.standardError();
        }
        ScreenBox chats;
        ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "Model", "studio.zorlo.chats", chats));
        ASSERT_TRUE(clickAt(chats.centreX(), chats.centreY()));
        ASSERT_NO_FATAL_FAILURE(clickControl(studio, "studio.zorlo.chats.back"));
        ASSERT_NO_FATAL_FAILURE(expectGone(studio, "studio.zorlo.chats.back"));
        // The chat's find bar: Ctrl+F opens it, Escape closes it.
        ASSERT_TRUE(pressKey("ctrl+f"));
        ScreenBox find;
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "Close find", find));
        ASSERT_TRUE(pressKey("Escape"));
        ASSERT_NO_FATAL_FAILURE(expectGone(studio, "Close find"));
    }

    // Quits the way asked and holds that the studio ended cleanly.
    void quit(StudioProcess& studio, Quit way)
    {
        int status = -1;
        switch (way) {
        case Quit::ctrlQ:
            ASSERT_TRUE(pressKey("ctrl+q"));
            status = studio.waitForEnd(windowLimit);
            break;
        case Quit::windowManager:
            ASSERT_TRUE(pressKey("alt+F4"));
            status = studio.waitForEnd(windowLimit);
            break;
        case Quit::sigterm: status = studio.terminate(windowLimit); break;
        }
        ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, status));
    }

    // The song, the chats and the settings read back whole after the studio ended.
    void expectFilesWhole(StudioProcess& studio, const fs::path& song, bool chatted, const QString& appearance)
    {
        const auto document = RuruvavOzed::SongDocument::open(song);
        EXPECT_EQ(document.song.name, "Night Drive");
        EXPECT_EQ(document.song.tracks.size(), 3u);
        const fs::path archive = studio.settingsFile().parent_path() / "vorn.chats.json";
        if (chatted) {
            std::ifstream in(archive);
            const auto chats = nlohmann::json::parse(in, nullptr, false);
            EXPECT_FALSE(chats.is_discarded()) << archive << " does not read back";
            EXPECT_NE(chats.dump().find("hello"), std::string::npos) << "the chat is not in the archive";
        }
        QSettings settings(QString::fromStdString(studio.settingsFile().string()), QSettings::IniFormat);
        EXPECT_EQ(settings.status(), QSettings::NoError);
        EXPECT_EQ(settings.value("appearance").toString(), appearance);
        EXPECT_EQ(settings.value("zorlo.localModelServer").toString().toStdString(), server.address());
    }

    LoopbackModelServer server;
    std::optional<xcb_window_t> mainWindow;
};

class WholeWalk : public ScreenWalk, public ::testing::WithParamInterface<Quit> {};

TEST_P(WholeWalk, EveryScreenInLightThenDarkAndTheStudioQuitsCleanly)
{
    const fs::path log = fs::path(OXB_TEST_TMP) / "walk-jackd.log";
    Platform::Audio::Test::JackTestServer jackd{jackServer, {}, {"-r", "48000", "-p", "256"}, log};
    ASSERT_TRUE(jackd.waitUntilUp()) << "the test's JACK server did not start: " << jackd.account();
    const std::string test = "walk-" + said(GetParam());
    const fs::path song = makeSong(test, std::string("jack:") + jackServer);
    auto studio = start(test, song, {std::string("JACK_DEFAULT_SERVER=") + jackServer, "OXB_AUDIO_BACKENDS=jack"});
    ASSERT_TRUE(mainWindow.has_value());

    ASSERT_NO_FATAL_FAILURE(walk(*studio, true));
    ASSERT_NO_FATAL_FAILURE(switchAppearance(*studio, "Dark"));
    ASSERT_NO_FATAL_FAILURE(walk(*studio, false));

    // Close Song from the File menu while a pedal's page lies over the FX screen: the page goes
    // with the song's screens.
    ASSERT_NO_FATAL_FAILURE(showScreen(*studio, screens[4]));
    ScreenBox back;
    ASSERT_NO_FATAL_FAILURE(clickControlFor(*studio, shelfPedal, "Back", back));
    ScreenBox close;
    ASSERT_NO_FATAL_FAILURE(clickControlFor(*studio, "File", "Close Song", close));
    ASSERT_TRUE(clickAt(close.centreX(), close.centreY()));
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "New Song…", back));
    ASSERT_NO_FATAL_FAILURE(expectGone(*studio, "Pedal Details"));
    ASSERT_NO_FATAL_FAILURE(quit(*studio, GetParam()));
    expectFilesWhole(*studio, song, true, QStringLiteral("dark"));
}

INSTANTIATE_TEST_SUITE_P(Quit, WholeWalk, ::testing::Values(Quit::ctrlQ, Quit::windowManager, Quit::sigterm),
                         [](const auto& info) { return said(info.param); });

// Quitting straight after a screen was clicked, for every screen, each of the three ways in turn.
class QuitAfterScreen : public ScreenWalk, public ::testing::WithParamInterface<size_t> {};

TEST_P(QuitAfterScreen, TheStudioQuitsCleanlyStraightAfterTheClick)
{
    const Screen& screen = screens[GetParam()];
    const Quit way = Quit(GetParam() % 3);
    const std::string test = std::string("quit-after-") + screen.icon;
    const fs::path song = makeSong(test);
    auto studio = start(test, song);
    ASSERT_TRUE(mainWindow.has_value());
    ASSERT_NO_FATAL_FAILURE(showScreen(*studio, screen));
    ASSERT_NO_FATAL_FAILURE(quit(*studio, way));
    expectFilesWhole(*studio, song, false, QString());
}

INSTANTIATE_TEST_SUITE_P(Screens, QuitAfterScreen, ::testing::Range(size_t(0), std::size(screens)),
                         [](const auto& info) { return std::string(screens[info.param].icon); });

} // namespace
