// Every screen of the studio walked as a guitarist walks it, then the studio quit, on a desktop: the
// built executable under a window manager with real X input, a song of three tracks playing through a
// JACK server of the test's own, the assistant on a model server on 127.0.0.1. Each sidebar icon and
// the settings window in turn, the EQ popover, a pedal's page, the Create-pedal and About windows and
// a chat, in light, then in dark as Settings switches it; Close Song over a pedal's page; then Ctrl+Q.
// The window manager's close and SIGTERM quit from the same end reached the short way (a chat, dark,
// Close Song over a pedal's page), with the same checks: every run must end with status 0 within the
// second a quit may take and leave the song, the chats and the settings whole.

#include "DesktopTest.h"
#include "KeyTrail.h"
#include "LoopProbe.h"
#include "LoopbackModelServer.h"
#include "QuitTime.h"
#include "ReaderEar.h"
#include "ScreenChange.h"

#include "OxbaneStudio/tests/Model/EffectsHost/lv2/TestBundle.h"

#include "Platform/Audio/tests/JackTestServer.h"
#include "RuruvavOzed/Song/SongDocument.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <thread>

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

// Each sidebar icon, a control its screen shows once it stands, and how long the window is watched
// after that on the screen's first visit (FX's shelves get their pictures, drawn in 3D off the
// window's thread, a moment after the screen stands).
struct Screen {
    const char* icon;
    const char* shows;
    std::chrono::milliseconds watched = 2s;
};
const Screen screens[] = {
    {"Songs", "Open Song…"},     {"Tracks", "EQ, track 1"},   {"Mix", "Match the master to the target"},
    {"Tuner", "Tuning"},         {"FX", "New pedal", 8s}, {"Zorlo", "Model"},
    {"Interface", "CLOCK AND LATENCY"}, {"Exports", "No loudness target"},
};

// From a quit asked to its end as the user has it, of the studio's own time (see QuitTime).
constexpr std::chrono::milliseconds quitBound = 1000ms;
// The longest the window may keep a person waiting, on any screen's first visit.
constexpr std::chrono::milliseconds answerBound = 200ms;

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
    fs::path makeSong(const std::string& test, const std::string& device = {}) { return makeThreeTrackSong(test, device); }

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
        if (mainWindow)
            probe = std::make_unique<LoopProbe>(*mainWindow, studio->pid());
        return studio;
    }

    void showScreen(StudioProcess& studio, const Screen& screen)
    {
        SCOPED_TRACE(screen.icon);
        ASSERT_NO_FATAL_FAILURE(clickControl(studio, screen.icon)) << answering();
        ScreenBox box;
        ASSERT_NO_FATAL_FAILURE(findControl(studio, screen.shows, box)) << answering();
    }

    // Whether the window was answering while a control did not show: a stalled studio, or one whose
    // controls the screen reader does not find.
    std::string answering()
    {
        if (!probe)
            return {};
        const LoopProbe::Waits waits = probe->take();
        return "the window's longest wait for an answer meanwhile: " + std::to_string(waits.longest.count()) + " ms, " +
               std::to_string(waits.longestOwn.count()) + " ms of it the studio's own (" +
               std::to_string(waits.answered) + " pings answered)";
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

    // Each screen's first visit with the window's answers watched from the click on its icon until
    // `watched` after it stands: the longest wait of each goes into `waits`.
    void visitWatched(StudioProcess& studio, std::vector<LoopProbe::Waits>& waits)
    {
        ASSERT_TRUE(probe && probe->connected()) << "no probe of the window's answers";
        ASSERT_NO_FATAL_FAILURE(settle(studio));
        for (const Screen& screen : screens) {
            probe->take();
            ASSERT_NO_FATAL_FAILURE(showScreen(studio, screen));
            std::this_thread::sleep_for(screen.watched);
            waits.push_back(probe->take());
        }
    }

    // What the studio does after its start or an appearance switch belongs to neither screen: the walk
    // goes on once the window has answered within the bound for a second straight.
    void settle(StudioProcess& studio)
    {
        const auto deadline = std::chrono::steady_clock::now() + controlLimit;
        auto quiet = 0ms;
        probe->take();
        while (quiet < 1s) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the window never answered steadily; the studio said:\n"
                                                                   << studio.standardError();
            std::this_thread::sleep_for(250ms);
            const LoopProbe::Waits waits = probe->take();
            quiet = waits.answered > 0 && waits.longestOwn <= answerBound ? quiet + 250ms : 0ms;
        }
    }

    // "hello" from the Zorlo screen's composer once the models are read, and the server has it.
    void sendFirstChat(StudioProcess& studio)
    {
        ASSERT_TRUE(server.waitForModelList(windowLimit)) << "the studio never asked for the models";
        ASSERT_NO_FATAL_FAILURE(expectGone(studio, readingModels));
        ASSERT_NO_FATAL_FAILURE(typeInto(studio, composerField, "hello"));
        ASSERT_TRUE(pressKey("Return"));
        ASSERT_TRUE(server.waitForChat(controlLimit)) << "Return sent nothing; the studio said:\n" << studio.standardError();
    }

    // Close Song from the File menu while a pedal's page lies over the FX screen: the page goes
    // with the song's screens.
    void closeSongOverAPedalsPage(StudioProcess& studio)
    {
        ASSERT_NO_FATAL_FAILURE(showScreen(studio, screens[4]));
        ScreenBox back;
        ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, shelfPedal, "Back", back));
        ScreenBox close;
        ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "File", "Close Song", close));
        ASSERT_TRUE(clickAt(close.centreX(), close.centreY()));
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "New Song…", back));
        ASSERT_NO_FATAL_FAILURE(expectGone(studio, "Pedal Details"));
    }

    // The studio on the test's JACK server, its song's device, with `environment` added.
    std::unique_ptr<StudioProcess> startOnJack(const std::string& test, fs::path& song,
                                               std::vector<std::string> environment = {})
    {
        song = makeSong(test, std::string("jack:") + jackServer);
        environment.push_back(std::string("JACK_DEFAULT_SERVER=") + jackServer);
        environment.push_back("OXB_AUDIO_BACKENDS=jack");
        return start(test, song, std::move(environment));
    }

    // The walk of every screen, popover and window, in the appearance the studio shows.
    void walk(StudioProcess& studio, bool firstChat, std::vector<LoopProbe::Waits>& waits)
    {
        ASSERT_NO_FATAL_FAILURE(visitWatched(studio, waits));

        // The EQ popover of the first track, closed with Escape.
        ASSERT_NO_FATAL_FAILURE(showScreen(studio, screens[1]));
        ScreenBox curve;
        ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "EQ, track 1", "EQ curve", curve));
        ASSERT_TRUE(pressKey("Escape"));
        ASSERT_NO_FATAL_FAILURE(expectGone(studio, "EQ curve"));

        // A pedal's page from the shelves, and Back; the Create-pedal window from the New pedal menu.
        ASSERT_NO_FATAL_FAILURE(showScreen(studio, screens[4]));
        ScreenBox back;
        ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, shelfPedal, "Back", back));
        ASSERT_TRUE(clickAt(back.centreX(), back.centreY()));
        ASSERT_NO_FATAL_FAILURE(expectGone(studio, "Pedal Details"));
        ASSERT_NO_FATAL_FAILURE(openAndClose(studio, "New pedal", "Create Pedal…", "Create pedal — Oxbane Studio", "Escape"));

        // About from the Help menu, closed by Escape in light and by the window manager in dark, over the
        // New pedal button the last click left the focus on: the keyboard is back on the song, Space
        // plays and stops it.
        ASSERT_NO_FATAL_FAILURE(openAndClose(studio, "Help", "About Oxbane Studio", "About Oxbane Studio",
                                             firstChat ? "Escape" : "alt+F4"));
        ASSERT_TRUE(watch.waitForFocus(*mainWindow, windowLimit)) << "the main window never had the keyboard back";
        ASSERT_TRUE(pressKey("space"));
        ASSERT_NO_FATAL_FAILURE(showScreen(studio, screens[1]));
        ScreenBox playing;
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "Stop", playing));
        ASSERT_TRUE(pressKey("space"));
        ASSERT_NO_FATAL_FAILURE(expectGone(studio, "Stop"));

        // The keyboard alone arms the first track: Tab walks to its Arm, Space arms it and plays
        // nothing, Space again disarms it; a listening reader hears it by its track and each change.
        const Hearing arming = hear(studio, {"until:Tab:Arm, track 1:1:60", "space"});
        ASSERT_TRUE(arming.reached) << "Tab never reached the first track's Arm " << arming.complaint;
        EXPECT_TRUE(arming.told("Arm, track 1", "checked", true, "space")) << "Space armed nothing a reader heard:\n"
                                                                         << arming.transcript();
        EXPECT_TRUE(accessibleFocusedAndSelected(studio.pid(), "Arm, track 1", true, 10s)) << "Space did not arm the track";
        ASSERT_NO_FATAL_FAILURE(expectGone(studio, "Stop"));
        const Hearing disarming = hear(studio, {"space"});
        EXPECT_TRUE(disarming.told("Arm, track 1", "checked", false, "space")) << "Space disarmed nothing a reader heard:\n"
                                                                             << disarming.transcript();
        EXPECT_TRUE(accessibleFocusedAndSelected(studio.pid(), "Arm, track 1", false, 10s)) << "Space did not disarm it";

        // A chat: asked for once, then found again in Chats and opened from there.
        ASSERT_NO_FATAL_FAILURE(showScreen(studio, screens[5]));
        if (firstChat) {
            ASSERT_NO_FATAL_FAILURE(sendFirstChat(studio));
        }
        ScreenBox chats;
        ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "Model", chatsButton, chats));
        ASSERT_TRUE(clickAt(chats.centreX(), chats.centreY()));
        ASSERT_NO_FATAL_FAILURE(clickControl(studio, backToThread));
        ASSERT_NO_FATAL_FAILURE(expectGone(studio, backToThread));
        // The chat's find bar: Ctrl+F opens it with its field holding the keyboard, Escape closes it.
        // A key that did neither is told with what the X server did with it.
        KeyTrail keys;
        ASSERT_TRUE(pressKey("ctrl+f"));
        ASSERT_TRUE(accessibleBox(studio.pid(), "Close find", controlLimit))
            << "Ctrl+F opened no find bar; " << keys.account() << "\nThe studio said:\n" << studio.standardError();
        ASSERT_TRUE(accessibleFocused(studio.pid(), "Find in chat", std::nullopt, controlLimit))
            << "Ctrl+F showed the find bar without its field holding the keyboard; " << keys.account();
        ASSERT_TRUE(pressKey("Escape"));
        ASSERT_TRUE(accessibleGone(studio.pid(), "Close find", controlLimit))
            << "Escape did not close the find bar; " << keys.account() << "\nThe studio said:\n" << studio.standardError();
    }

    // Quits the way asked and holds that the studio ended cleanly within the second a quit may take
    // of its own.
    void quit(StudioProcess& studio, Quit way)
    {
        ASSERT_TRUE(mainWindow);
        // A key that quits nothing is told with what the X server did with it.
        std::optional<KeyTrail> keys;
        if (way != Quit::sigterm)
            keys.emplace();
        QuitTime time(studio.pid());
        switch (way) {
        case Quit::ctrlQ: ASSERT_TRUE(pressKey("ctrl+q")); break;
        case Quit::windowManager: ASSERT_TRUE(pressKey("alt+F4")); break;
        case Quit::sigterm: ASSERT_EQ(::kill(studio.pid(), SIGTERM), 0); break;
        }
        const std::string unseen = studio.waitForQuitSeen(watch, *mainWindow, windowLimit);
        time.ended();
        // What the disk still takes of the process's end is nobody's wait.
        const int status = studio.waitForEnd(windowLimit);
        time.processEnded();
        EXPECT_EQ(unseen, "") << "the quit was not over for the user (the main window 0x" << std::hex << *mainWindow
                              << std::dec << "; " << answering() << "); "
                              << (keys && !unseen.empty() ? keys->account() : "");
        ASSERT_NO_FATAL_FAILURE(expectCleanExit(studio, status));
        std::printf("%s: the studio ended in %s\n", said(way).c_str(), time.said().c_str());
        EXPECT_LT(time.own(), quitBound) << "the quit took " << time.said();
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
    std::unique_ptr<LoopProbe> probe;
};

// The longest wait for the window's answer on each screen's first visit, in light and in dark, as the
// clock gave it and less the time the studio's GUI thread stood ready for a core the machine's other
// programs held; each of the studio's own above the bound fails.
void expectAnswered(const std::vector<LoopProbe::Waits>& light, const std::vector<LoopProbe::Waits>& dark)
{
    ASSERT_EQ(light.size(), std::size(screens));
    ASSERT_EQ(dark.size(), std::size(screens));
    std::printf("Longest wait for the window's answer on each screen's first visit (ms: by the clock / the studio's own)\n"
                "%-10s %13s %13s\n",
                "screen", "light", "dark");
    for (size_t i = 0; i < std::size(screens); ++i)
        std::printf("%-10s %6lld/%-6lld %6lld/%-6lld\n", screens[i].icon, static_cast<long long>(light[i].longest.count()),
                    static_cast<long long>(light[i].longestOwn.count()), static_cast<long long>(dark[i].longest.count()),
                    static_cast<long long>(dark[i].longestOwn.count()));
    std::fflush(stdout);
    for (size_t i = 0; i < std::size(screens); ++i)
        for (const auto& [appearance, waits] : {std::pair{"light", light[i]}, std::pair{"dark", dark[i]}}) {
            EXPECT_GT(waits.answered, 0) << screens[i].icon << " in " << appearance << ": no ping was answered";
            EXPECT_LE(waits.longestOwn, answerBound)
                << screens[i].icon << " in " << appearance << " kept the window from answering for "
                << waits.longestOwn.count() << " ms of its own (" << waits.longest.count() << " ms by the clock, "
                << waits.longestOwnOnCore.count() << " ms on a core)";
        }
}

TEST_F(ScreenWalk, EveryScreenInLightThenDarkAndCtrlQQuitsCleanly)
{
    const fs::path log = fs::path(OXB_TEST_TMP) / "walk-jackd.log";
    Platform::Audio::Test::JackTestServer jackd{jackServer, {}, {"-r", "48000", "-p", "256"}, log};
    ASSERT_TRUE(jackd.waitUntilUp()) << "the test's JACK server did not start: " << jackd.account();
    fs::path song;
    auto studio = startOnJack("walk-" + said(Quit::ctrlQ), song);
    ASSERT_TRUE(mainWindow.has_value());

    std::vector<LoopProbe::Waits> light, dark;
    ASSERT_NO_FATAL_FAILURE(walk(*studio, true, light));
    ASSERT_NO_FATAL_FAILURE(switchAppearance(*studio, "Dark"));
    ASSERT_NO_FATAL_FAILURE(walk(*studio, false, dark));
    expectAnswered(light, dark);

    ASSERT_NO_FATAL_FAILURE(closeSongOverAPedalsPage(*studio));
    ASSERT_NO_FATAL_FAILURE(quit(*studio, Quit::ctrlQ));
    expectFilesWhole(*studio, song, true, QStringLiteral("dark"));
}

// Where the walk ends, reached without the screens between: a chat in light, dark from Settings,
// the song closed over a pedal's page.
class QuitAtTheWalksEnd : public ScreenWalk, public ::testing::WithParamInterface<Quit> {};

TEST_P(QuitAtTheWalksEnd, TheStudioQuitsCleanlyWithTheSongTheChatsAndTheSettingsWhole)
{
    const fs::path log = fs::path(OXB_TEST_TMP) / ("walk-end-jackd-" + said(GetParam()) + ".log");
    Platform::Audio::Test::JackTestServer jackd{jackServer, {}, {"-r", "48000", "-p", "256"}, log};
    ASSERT_TRUE(jackd.waitUntilUp()) << "the test's JACK server did not start: " << jackd.account();
    fs::path song;
    auto studio = startOnJack("walk-end-" + said(GetParam()), song);
    ASSERT_TRUE(mainWindow.has_value());

    ASSERT_NO_FATAL_FAILURE(showScreen(*studio, screens[5]));
    ASSERT_NO_FATAL_FAILURE(sendFirstChat(*studio));
    ASSERT_NO_FATAL_FAILURE(switchAppearance(*studio, "Dark"));
    // As after the walk: FX shown and the window answering steadily again before the song closes. The
    // shelves' pictures may still be coming from the pictures thread (on a loaded machine they take
    // longer than the walk watches FX): the quit is held to its second all the same.
    ASSERT_NO_FATAL_FAILURE(showScreen(*studio, screens[4]));
    ASSERT_NO_FATAL_FAILURE(settle(*studio));
    ASSERT_NO_FATAL_FAILURE(closeSongOverAPedalsPage(*studio));
    ASSERT_NO_FATAL_FAILURE(quit(*studio, GetParam()));
    expectFilesWhole(*studio, song, true, QStringLiteral("dark"));
}

INSTANTIATE_TEST_SUITE_P(Quit, QuitAtTheWalksEnd, ::testing::Values(Quit::windowManager, Quit::sigterm),
                         [](const auto& info) { return said(info.param); });

// The window manager's close of the main window, with every window beside it open, quits the studio:
// they close with it, and the song and the settings are whole.
TEST_F(ScreenWalk, ClosingTheMainWindowQuitsWithAboutSettingsAndCreatePedalOpen)
{
    const std::string test = "close-main";
    const fs::path song = makeSong(test);
    auto studio = start(test, song);
    ASSERT_TRUE(mainWindow.has_value());
    ASSERT_NO_FATAL_FAILURE(showScreen(*studio, screens[4]));
    // About from the Help menu, Create pedal from the New pedal menu and Settings from the sidebar,
    // each clicked over the main window, which comes back to the front each time as from the
    // taskbar: About opens beside the main window and Create pedal at its lower right, off the
    // controls clicked after them (Settings, standing as tall as the screen, would cover them).
    struct Opened {
        const char* title;
        std::function<void()> open;
    };
    const auto fromMenu = [&](const char* control, const char* item) {
        ScreenBox entry;
        ASSERT_NO_FATAL_FAILURE(clickControlFor(*studio, control, item, entry));
        ASSERT_TRUE(clickAt(entry.centreX(), entry.centreY()));
    };
    const Opened windows[] = {
        {"About Oxbane Studio", [&] { fromMenu("Help", "About Oxbane Studio"); }},
        {"Create pedal — Oxbane Studio", [&] { fromMenu("New pedal", "Create Pedal…"); }},
        {"Settings — Oxbane Studio", [&] { ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Settings")); }},
    };
    for (const Opened& opened : windows) {
        SCOPED_TRACE(opened.title);
        watch.activateByWindowManager(*mainWindow);
        ASSERT_TRUE(watch.waitForFocus(*mainWindow, windowLimit)) << "the main window never came back to the front";
        ASSERT_NO_FATAL_FAILURE(opened.open());
        ASSERT_TRUE(watch.waitForMappedWindow(opened.title, windowLimit, studio->pidfd()))
            << "\"" << opened.title << "\" never opened; the studio said:\n" << studio->standardError();
    }

    QuitTime time(studio->pid());
    watch.closeByWindowManager(*mainWindow);
    const std::string unseen = studio->waitForQuitSeen(watch, *mainWindow, windowLimit);
    time.ended();
    const int status = studio->waitForEnd(windowLimit);
    time.processEnded();
    EXPECT_EQ(unseen, "") << "the quit was not over for the user";
    ASSERT_NO_FATAL_FAILURE(expectCleanExit(*studio, status));
    std::printf("the window manager's close of the main window, three windows beside it: the studio ended in %s\n",
                time.said().c_str());
    EXPECT_LT(time.own(), quitBound) << "the quit took " << time.said();
    expectFilesWhole(*studio, song, false, QString());
}

// The plug-in shelf's Stop while a scan runs, in the studio as a person starts it, on a plug-in
// folder of the test's own: the example amplifier, which passes its trial at once, and a test plug-in
// whose trial never ends by itself (it hangs while OXB_TEST_HANG is set), so the scan is still
// trying it when Stop is clicked. Read off the screen itself, the shelf's line says it stopped
// within the bound below of the click's release; the amplifier the scan found joins the shelf after
// that, and the line and the rows then read as they should.
TEST_F(ScreenWalk, TheShelfsStopIsAnsweredOnTheShelfBeforeTheFoundPlugInsAreTakenIn)
{
    constexpr std::chrono::milliseconds stopBound = 300ms;
    const fs::path lv2 = fs::path(OXB_TEST_TMP) / "shelf-stop-lv2";
    fs::remove_all(lv2);
    fs::create_directories(lv2);
    for (const char* installed : {"core.lv2", "eg-amp.lv2", "atom.lv2", "urid.lv2", "options.lv2", "state.lv2", "units.lv2",
                                  "port-props.lv2", "port-groups.lv2", "parameters.lv2"})
        if (fs::exists(fs::path("/usr/lib/lv2") / installed))
            fs::create_directory_symlink(fs::path("/usr/lib/lv2") / installed, lv2 / installed);
    ASSERT_TRUE(fs::exists(lv2 / "eg-amp.lv2")) << "the example amplifier is not installed (lv2-examples)";
    OxbaneStudioTestLV2::bundle(lv2 / "oxbane-test-hangs.lv2", "urn:oxbane:test:hangs", "Hangs", "hangs.so");

    const fs::path log = fs::path(OXB_TEST_TMP) / "shelf-stop-jackd.log";
    Platform::Audio::Test::JackTestServer jackd{jackServer, {}, {"-r", "48000", "-p", "256"}, log};
    ASSERT_TRUE(jackd.waitUntilUp()) << "the test's JACK server did not start: " << jackd.account();
    fs::path song;
    auto studio = startOnJack("shelf-stop", song, {"LV2_PATH=" + lv2.string(), "OXB_TEST_HANG=1"});
    ASSERT_TRUE(mainWindow.has_value());
    ScreenChange screen;
    ASSERT_TRUE(screen.connected()) << "the X server records nothing for the test";

    // The shelf stands at the foot of the FX screen: the wheel over the page, left of New pedal,
    // brings it up. Its line counts the amplifier tried while the test plug-in's trial goes on.
    ASSERT_NO_FATAL_FAILURE(showScreen(*studio, screens[4]));
    ScreenBox newPedal;
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "New pedal", newPedal));
    ASSERT_TRUE(wheelDown(newPedal.x - 200, newPedal.centreY(), 60));
    ScreenBox line, stop;
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "Trying new plug-ins\u2026 1 of 2", line));
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "Stop looking for plug-ins", stop));
    // The rows come in just under the line.
    const ScreenBox rows{line.x, line.y + line.height + 2, line.width, 16};

    const auto seen = screen.afterClick({line, rows}, [&] { return clickAt(stop.centreX(), stop.centreY()); }, 30s);
    ASSERT_TRUE(seen.has_value()) << "the X server recorded no release of the click on Stop";
    const ScreenChange::Seen& answered = (*seen)[0];
    const ScreenChange::Seen& takenIn = (*seen)[1];
    ASSERT_TRUE(answered.changedBy.has_value()) << "the shelf's line never changed after Stop; the studio said:\n"
                                                << studio->standardError();
    std::printf("the shelf's Stop was answered on the shelf %lld ms after the click (not yet at %lld ms); the found "
                "plug-ins came by %lld ms\n",
                static_cast<long long>(answered.changedBy->count()), static_cast<long long>(answered.unchangedAt.count()),
                static_cast<long long>(takenIn.changedBy.value_or(-1ms).count()));
    std::fflush(stdout);
    // A look that still showed the line unchanged at the bound is a stop not answered in time; the
    // first changed look may come late only because the test's thread was.
    EXPECT_LT(answered.unchangedAt, stopBound) << "the shelf still showed the scan " << answered.unchangedAt.count()
                                               << " ms after Stop";
    ASSERT_TRUE(takenIn.changedBy.has_value()) << "the amplifier's row never came under the line";
    EXPECT_GE(*takenIn.changedBy, *answered.changedBy) << "the found plug-ins were on the shelf before it said it stopped";

    ScreenBox shown;
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "Stopped: the plug-ins not tried yet are not listed.", shown));
    EXPECT_EQ(shown.y, line.y) << "the line moved";
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "LV2: Simple Amplifier", shown));
    ASSERT_NO_FATAL_FAILURE(expectGone(*studio, "Stop looking for plug-ins"));
    ASSERT_NO_FATAL_FAILURE(quit(*studio, Quit::ctrlQ));
}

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
