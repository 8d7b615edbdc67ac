// The studio on a JACK server that does not answer (stopped with SIGSTOP, as a hung server is), started
// as a person starts it: its window shows as soon as it does on a machine with no server, the screens
// say that the server does not answer, and once the server goes on the song plays on it. The message
// line keeps what the start said (a settings file moved aside) whatever the interface does, a server
// that stops while the song plays or records is said and never holds the window, and the quit with the
// server stopped takes no more than its second.

#include "DesktopTest.h"
#include "LoopProbe.h"
#include "QuitTime.h"

#include "Platform/Audio/tests/JackTestServer.h"
#include "RuruvavOzed/Song/SongDocument.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <thread>

using namespace OxbaneStudioDesktop;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* stoppedServerName = "oxb-test-stopped"; // one name in every run (see JackTestServer)
const std::string stoppedJackName = std::string("JACK (") + stoppedServerName + ")";
const std::string stoppedNotAnswering = stoppedJackName + " is not answering.";

// A start waits for nothing of the server's: on a loaded machine a start takes seconds, a stopped
// server's probe minutes (or for ever).
constexpr auto stoppedStartBound = 30s;
constexpr std::chrono::milliseconds stoppedQuitBound = 1000ms;
constexpr auto stoppedIgnoredAfter = 10s;

// Bytes no settings reader takes: the studio moves the file aside and says so on its message line.
const std::string stoppedUnreadableSettings = std::string("\x7f" "ELF\x02\x01\x01\x00\x00\x00 cut off here", 24);

struct StoppedServer : DesktopTest {
    std::optional<Platform::Audio::Test::JackTestServer> jackd;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
        jackd.emplace(stoppedServerName, std::vector<std::string>{"--no-realtime", "-t", "60000"},
                      std::vector<std::string>{"-r", "48000", "-p", "256"}, fs::path(OXB_TEST_TMP) / "stopped-jackd.log");
        ASSERT_TRUE(jackd->waitUntilUp()) << "the test's JACK server did not start: " << jackd->account();
    }
    void TearDown() override
    {
        // jackd takes the studio's client out once the studio has ended (the studio's end does not
        // close it): a server asked to quit before it has done so hangs in its own end. A client that
        // joins after the studio ended is taken in only once the server is through with it.
        if (jackd) {
            jackd->resume();
            // Bounded past the two client timeouts (60 s on these servers) a client's leave may take.
            EXPECT_TRUE(jackd->waitUntilUp(std::chrono::seconds(150)))
                << "the test's JACK server never answered again once let go on: " << jackd->account();
        }
    }

    // A song of two tracks on the test's server, in a folder of the test's own; its first track armed
    // when `armed`.
    static fs::path songOnTheServer(const std::string& test, bool armed = false)
    {
        const fs::path songs = fs::path(OXB_TEST_TMP) / (test + "-songs");
        fs::remove_all(songs);
        fs::create_directories(songs);
        auto document = RuruvavOzed::SongDocument::create(songs / "Night Drive.talvek", "Night Drive");
        document.song.addTrack();
        document.song.deviceUID = std::string("jack:") + stoppedServerName;
        document.song.tracks.front().armed = armed;
        document.save();
        return document.url;
    }

    static std::vector<std::string> onTheServer()
    {
        std::vector<std::string> environment = sessionEnvironment();
        environment.push_back(std::string("JACK_DEFAULT_SERVER=") + stoppedServerName);
        environment.push_back("OXB_AUDIO_BACKENDS=jack");
        return environment;
    }

    // The studio started; its window mapped within the start's bound, how long it took in `took`.
    std::unique_ptr<StudioProcess> start(const std::string& test, std::vector<std::string> arguments,
                                         const std::string& settings, std::optional<xcb_window_t>& window,
                                         std::chrono::milliseconds& took)
    {
        const auto asked = std::chrono::steady_clock::now();
        auto studio = std::make_unique<StudioProcess>(fs::path(OXB_TEST_TMP) / test, std::move(arguments), onTheServer(),
                                                      settings);
        window = watch.waitForMappedWindow("Oxbane Studio", stoppedStartBound, studio->pidfd());
        took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
        return studio;
    }

    // What the message line says of the settings file moved aside at the start.
    static std::string settingsMessage(const StudioProcess& studio)
    {
        const fs::path file = studio.settingsFile();
        std::string aside;
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            if (entry.path().filename().string().rfind(file.filename().string() + ".bad-", 0) == 0)
                aside = entry.path().string();
        return "The settings file could not be read (not in the settings' format): " + file.string() + " was moved aside to " +
               aside + ", and the settings start from their defaults.";
    }
};

} // namespace

// Started on a stopped server with its song named on the command line: the window comes, the song
// waits for its interface, the song's device line, the Interface screen and the Tuner (each a screen of
// its own) say the server does not answer, and the message line keeps the start's message; the server going on opens the interface and
// the song plays on it.
TEST_F(StoppedServer, TheWindowComesAtOnceTheScreensSayItAndTheSongPlaysOnceTheServerGoesOn)
{
    const fs::path song = songOnTheServer("stopped-start");
    jackd->pause();
    std::optional<xcb_window_t> window;
    std::chrono::milliseconds took{};
    auto studio = start("stopped-start", {song.string()}, stoppedUnreadableSettings, window, took);
    ASSERT_TRUE(window.has_value()) << "no window within " << stoppedStartBound.count() << " s of the start on a stopped server; "
                                    << "the studio said:\n" << studio->standardError();
    std::printf("the window on a stopped server came %lld ms after the start\n", static_cast<long long>(took.count()));
    std::fflush(stdout);

    ScreenBox box;
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "Waiting for " + stoppedJackName + "\u2026", box));
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, stoppedNotAnswering, box));
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, settingsMessage(*studio), box));
    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Interface"));
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "CLOCK AND LATENCY", box));
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, stoppedNotAnswering, box));
    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Tuner"));
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "Tuning", box));
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, stoppedNotAnswering, box));

    jackd->resume();
    ASSERT_NO_FATAL_FAILURE(expectGone(*studio, stoppedNotAnswering));
    ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Tracks"));
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "48000 Hz", box)); // the device line of the open interface
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, settingsMessage(*studio), box));
    ASSERT_TRUE(watch.waitForFocus(*window, windowLimit)) << "the main window never had the keyboard";
    ASSERT_TRUE(pressKey("space"));
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "Stop", box));
    ASSERT_TRUE(pressKey("space"));
    ASSERT_NO_FATAL_FAILURE(expectGone(*studio, "Stop"));
    expectCleanExit(*studio, studio->terminate(windowLimit));
}

// The start's message on a server that answers, with and without a song on the command line: the
// interface opening (or found) after the window showed writes nothing over it.
TEST_F(StoppedServer, TheStartsMessageStaysWhileTheInterfaceOpensOnAServerThatAnswers)
{
    for (const bool withSong : {true, false}) {
        SCOPED_TRACE(withSong ? "a song on the command line" : "no song");
        std::vector<std::string> arguments;
        if (withSong)
            arguments.push_back(songOnTheServer("message-kept").string());
        std::optional<xcb_window_t> window;
        std::chrono::milliseconds took{};
        auto studio = start("message-kept", arguments, stoppedUnreadableSettings, window, took);
        ASSERT_TRUE(window.has_value()) << "the studio said:\n" << studio->standardError();
        ScreenBox box;
        if (withSong)
            ASSERT_NO_FATAL_FAILURE(findControl(*studio, "48000 Hz", box));
        else
            ASSERT_NO_FATAL_FAILURE(findControl(*studio, "New Song\u2026", box));
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, settingsMessage(*studio), box));
        // Still there a while after: nothing the interface did later wrote over it.
        std::this_thread::sleep_for(2s);
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, settingsMessage(*studio), box));
        expectCleanExit(*studio, studio->terminate(windowLimit));
    }
}

// A song open on the server, the server stopped: the device line says so within two seconds, and the
// quit ends within its second though the interface cannot be let go of.
TEST_F(StoppedServer, TheQuitWithTheServerStoppedTakesNoMoreThanItsSecond)
{
    const fs::path song = songOnTheServer("stopped-quit");
    std::optional<xcb_window_t> window;
    std::chrono::milliseconds took{};
    auto studio = start("stopped-quit", {song.string()}, {}, window, took);
    ASSERT_TRUE(window.has_value()) << "the studio said:\n" << studio->standardError();
    ScreenBox box;
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "48000 Hz", box));
    jackd->pause();
    const auto stopped = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, stoppedNotAnswering, box));
    const auto said = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - stopped);
    std::printf("the stopped server was said %lld ms after it stopped\n", static_cast<long long>(said.count()));
    EXPECT_LT(said, 3000ms) << "said " << said.count() << " ms after the server stopped (a second of silence, a tick, and the screen reader's look)";

    ASSERT_TRUE(watch.waitForFocus(*window, windowLimit)) << "the main window never had the keyboard";
    QuitTime time(studio->pid());
    ASSERT_TRUE(pressKey("ctrl+q"));
    const std::string unseen = studio->waitForQuitSeen(watch, *window, stoppedIgnoredAfter);
    time.ended();
    const int status = studio->waitForEnd(windowLimit);
    time.processEnded();
    EXPECT_EQ(unseen, "") << "the quit was not over for the user";
    EXPECT_NO_FATAL_FAILURE(expectCleanExit(*studio, status));
    std::printf("the quit with the server stopped: %s\n", time.said().c_str());
    std::fflush(stdout);
    EXPECT_LT(time.own(), stoppedQuitBound) << "the quit took " << time.said();
}

// The song playing, then recording, on the server as it stops: the message line and the Interface
// screen say so within two seconds (and the look through the screen reader's bus); Stop and Play
// pressed meanwhile are answered at once, the window answering every ping; once the server goes on
// the take goes on, and what came is kept in the song.
TEST_F(StoppedServer, AServerStoppedWhileTheSongPlaysOrRecordsIsSaidAndNeverHoldsTheWindow)
{
    const fs::path song = songOnTheServer("stopped-playing", true);
    std::optional<xcb_window_t> window;
    std::chrono::milliseconds took{};
    auto studio = start("stopped-playing", {song.string()}, {}, window, took);
    ASSERT_TRUE(window.has_value()) << "the studio said:\n" << studio->standardError();
    ScreenBox box;
    ASSERT_NO_FATAL_FAILURE(findControl(*studio, "48000 Hz", box));
    ASSERT_TRUE(watch.waitForFocus(*window, windowLimit)) << "the main window never had the keyboard";
    LoopProbe probe(*window, studio->pid());
    ASSERT_TRUE(probe.connected()) << "the X server records no requests for the probe";
    for (const char* key : {"space", "r"}) {
        const bool recording = std::string(key) == "r";
        SCOPED_TRACE(recording ? "recording" : "playing");
        // From bar 1, where a take has no pre-roll: it records from the key on.
        ASSERT_TRUE(pressKey("Home"));
        ASSERT_TRUE(pressKey(key));
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, "Stop", box));
        std::this_thread::sleep_for(1s);
        probe.take();
        jackd->pause();
        const auto stopped = std::chrono::steady_clock::now();
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, stoppedNotAnswering, box));
        const auto said = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - stopped);
        ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Interface"));
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, "CLOCK AND LATENCY", box));
        ASSERT_NO_FATAL_FAILURE(findControl(*studio, stoppedNotAnswering, box));
        const auto onInterface = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - stopped);
        std::printf("the server stopped while %s was said %lld ms after it stopped, on the Interface screen by %lld ms\n",
                    recording ? "recording" : "playing", static_cast<long long>(said.count()),
                    static_cast<long long>(onInterface.count()));
        std::fflush(stdout);
        EXPECT_LT(said, 3000ms) << "a second of silence, a tick, and the screen reader's look";
        ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Tracks"));
        if (!recording) {
            // Stop and Play again while the server does not answer: the play starts once it goes on.
            ASSERT_TRUE(pressKey("space"));
            ASSERT_NO_FATAL_FAILURE(expectGone(*studio, "Stop"));
            ASSERT_TRUE(pressKey("space"));
            ASSERT_NO_FATAL_FAILURE(findControl(*studio, "Stop", box));
        }
        const LoopProbe::Waits waits = probe.take();
        std::printf("the window's longest wait of its own while the server was stopped: %lld ms (%d pings answered)\n",
                    static_cast<long long>(waits.longestOwn.count()), waits.answered);
        std::fflush(stdout);
        EXPECT_GT(waits.answered, 0);
        EXPECT_LT(waits.longestOwn, 200ms) << "the window waited for the server";
        jackd->resume();
        ASSERT_NO_FATAL_FAILURE(expectGone(*studio, stoppedNotAnswering));
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(pressKey("space"));
        ASSERT_NO_FATAL_FAILURE(expectGone(*studio, "Stop"));
    }
    // The take, in the song as saved: what came before the server stopped and after it went on.
    std::optional<RuruvavOzed::Take> take;
    EXPECT_TRUE(untilInFolder(song, [&] {
        try {
            const auto saved = RuruvavOzed::SongDocument::open(song);
            if (!saved.song.takes.empty())
                take = saved.song.takes.front();
        } catch (const std::exception&) {
        }
        return take.has_value();
    }, std::chrono::milliseconds(std::chrono::seconds(controlLimit)), "the take in the saved song"));
    ASSERT_TRUE(take.has_value()) << "no take in the song";
    EXPECT_GT(take->lengthSamples, 48000 + 24000) << "the take lost what came before or after the server stopped";
    expectCleanExit(*studio, studio->terminate(windowLimit));
}
