// A song named on the command line whose interface is not on this machine, started beside a JACK
// server: the studio waits for the server's answer before it takes another interface, so that the
// song plays on the server (the machine's own interface) rather than on the studio's silent one, and
// says which it took. Neither the song nor the studio's memory of the last interface takes that one
// as the user's choice: song.json and interface.json are as they were. A song whose own interface is
// a server not running yet plays on the studio's own until the server starts, then on the server.

#include "DesktopTest.h"

#include "Platform/Audio/tests/JackTestServer.h"
#include "RuruvavOzed/Song/SongDocument.h"

#include <jack/jack.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

using namespace OxbaneStudioDesktop;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* startServerName = "oxb-test-song-start"; // one name in every run (see JackTestServer)
const std::string startJackName = std::string("JACK (") + startServerName + ")";
// An interface of another machine: no backend lists it here.
constexpr const char* goneInterface = "alsa:hw:CARD=Gone,DEV=0";

std::optional<std::string> fileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The ports that feed the first playback port of the server `server`, as another client of the
// server sees them.
std::vector<std::string> feedingPlayback(const char* server = startServerName)
{
    jack_status_t why;
    jack_client_t* look = jack_client_open("look", JackOptions(JackNoStartServer | JackServerName), &why, server);
    if (!look)
        return {"(no client could join)"};
    std::vector<std::string> names;
    if (jack_port_t* port = jack_port_by_name(look, "system:playback_1")) {
        const char** ports = jack_port_get_all_connections(look, port);
        for (const char** p = ports; p && *p; ++p)
            names.emplace_back(*p);
        if (ports)
            jack_free(ports);
    }
    jack_client_close(look);
    return names;
}

// A song "Night Drive" of one track whose interface is `uid`, and the studio's memory of the last
// interface naming the same, fresh under the test output for the run `test`.
struct StartFiles {
    RuruvavOzed::SongDocument document;
    fs::path data;       // XDG_DATA_HOME for the studio
    fs::path remembered; // its interface.json
    std::optional<std::string> songBefore, rememberedBefore; // the two files' bytes as made
};
StartFiles startFiles(const std::string& test, const std::string& uid)
{
    const fs::path songs = fs::path(OXB_TEST_TMP) / (test + "-songs");
    fs::remove_all(songs);
    fs::create_directories(songs);
    auto document = RuruvavOzed::SongDocument::create(songs / "Night Drive.talvek", "Night Drive");
    document.song.addTrack();
    document.song.deviceUID = uid;
    document.save();
    const fs::path data = fs::path(OXB_TEST_TMP) / (test + "-data");
    fs::remove_all(data);
    fs::create_directories(data / "Oxbane Studio");
    const fs::path remembered = data / "Oxbane Studio" / "interface.json";
    std::ofstream(remembered) << "{\"lastUsedUID\":\"" << uid << "\"}";
    const std::optional<std::string> songBefore = fileText(document.jsonURL());
    return {std::move(document), data, remembered, songBefore, fileText(remembered)};
}

} // namespace

struct SongInterfaceAtTheStart : DesktopTest {
    std::optional<Platform::Audio::Test::JackTestServer> jackd;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
        jackd.emplace(startServerName, std::vector<std::string>{"--no-realtime", "-t", "60000"},
                      std::vector<std::string>{"-r", "48000", "-p", "256"}, fs::path(OXB_TEST_TMP) / "song-start-jackd.log");
        ASSERT_TRUE(jackd->waitUntilUp()) << "the test's JACK server did not start: " << jackd->account();
    }
    void TearDown() override
    {
        // jackd takes the studio's client out once the studio has ended (see StoppedServer).
        if (jackd) {
            jackd->resume();
            // Bounded past the two client timeouts (60 s on these servers) a client's leave may take.
            EXPECT_TRUE(jackd->waitUntilUp(std::chrono::seconds(150)))
                << "the test's JACK server never answered again once let go on: " << jackd->account();
        }
    }
};

// Started with the server answering, and with it stopped (SIGSTOP): on the first the song plays on the
// server; on the second it waits for the server, saying so, and after the wait's bound plays on the
// studio's own interface. Either way it says which interface plays it, and the song's file and the
// remembered interface are the bytes they were before the start.
TEST_F(SongInterfaceAtTheStart, TheSongWaitsForTheServerAndKeepsItsOwnInterface)
{
    struct Case {
        const char* what;
        bool stopped;
        std::string playsOn;
    };
    const Case cases[] = {
        {"a server that answers", false, startJackName},
        {"a server that is stopped", true, "Virtual Device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string test = c.stopped ? "song-start-stopped" : "song-start";
        // The studio's memory of the last interface is of a start on that other machine.
        const StartFiles files = startFiles(test, goneInterface);
        const RuruvavOzed::SongDocument& document = files.document;
        const fs::path& remembered = files.remembered;
        const std::optional<std::string>&songBefore = files.songBefore, &rememberedBefore = files.rememberedBefore;
        ASSERT_TRUE(songBefore && rememberedBefore);

        if (c.stopped)
            jackd->pause();
        std::vector<std::string> environment = sessionEnvironment();
        environment.push_back(std::string("JACK_DEFAULT_SERVER=") + startServerName);
        environment.push_back("OXB_AUDIO_BACKENDS=jack");
        environment.push_back("XDG_DATA_HOME=" + files.data.string());
        const auto asked = std::chrono::steady_clock::now();
        StudioProcess studio(fs::path(OXB_TEST_TMP) / test, {document.url.string()}, environment);
        const auto window = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(window.has_value()) << "the studio said:\n" << studio.standardError();

        ScreenBox box;
        if (c.stopped) {
            ASSERT_NO_FATAL_FAILURE(findControl(studio, "Waiting for " + startJackName + "\u2026", box));
        }
        ASSERT_NO_FATAL_FAILURE(findControl(studio, c.playsOn, box)); // the device line's name
        const auto opened = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "48000 Hz", box));
        ASSERT_NO_FATAL_FAILURE(
            findControl(studio, "The song's interface is not connected: the song plays on " + c.playsOn + ".", box));

        ASSERT_TRUE(watch.waitForFocus(*window, windowLimit)) << "the main window never had the keyboard";
        ASSERT_TRUE(pressKey("space"));
        ASSERT_NO_FATAL_FAILURE(findControl(studio, "Stop", box));
        std::vector<std::string> feeding;
        if (!c.stopped) {
            feeding = feedingPlayback();
            EXPECT_NE(std::find(feeding.begin(), feeding.end(), "Oxbane Studio:out_1"), feeding.end())
                << "the server's playback is fed by: " << testing::PrintToString(feeding);
        }
        ASSERT_TRUE(pressKey("space"));
        ASSERT_NO_FATAL_FAILURE(expectGone(studio, "Stop"));
        expectCleanExit(studio, studio.terminate(windowLimit));

        const std::optional<std::string> songAfter = fileText(document.jsonURL());
        const std::optional<std::string> rememberedAfter = fileText(remembered);
        std::printf("started on %s: plays on %s, open %lld ms after the start; song.json %s, interface.json %s\n", c.what,
                    c.playsOn.c_str(), static_cast<long long>(opened.count()), songAfter == songBefore ? "unchanged" : "changed",
                    rememberedAfter == rememberedBefore ? "unchanged" : "changed");
        std::fflush(stdout);
        EXPECT_EQ(songAfter, songBefore) << "the song took the interface it played on as its own";
        EXPECT_EQ(rememberedAfter, rememberedBefore) << "the studio remembered the interface it took as the user's";
        if (c.stopped)
            jackd->resume();
    }
}

// A song whose interface is a JACK server that is not running, named on the command line: it plays on
// the studio's own interface, saying so; the server started while the studio runs takes the song
// back (the device line names the server, the message line says it connected), and Space plays it
// there. song.json and interface.json, which name the server as the user picked it, are the bytes
// they were.
TEST_F(SongInterfaceAtTheStart, ASongPlayingElsewhereGoesBackToItsServerWhenTheServerStarts)
{
    constexpr const char* laterServer = "oxb-test-song-later"; // one name in every run (see JackTestServer)
    const std::string laterJackName = std::string("JACK (") + laterServer + ")";
    const std::string laterUID = std::string("jack:") + laterServer;
    const StartFiles files = startFiles("song-later", laterUID);
    ASSERT_TRUE(files.songBefore && files.rememberedBefore);

    std::vector<std::string> environment = sessionEnvironment();
    for (const std::string& setting : {std::string("JACK_DEFAULT_SERVER=") + laterServer,
                                       std::string("OXB_AUDIO_BACKENDS=jack"), "XDG_DATA_HOME=" + files.data.string()})
        environment.push_back(setting);
    StudioProcess studio(fs::path(OXB_TEST_TMP) / "song-later", {files.document.url.string()}, environment);
    const auto window = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
    ASSERT_TRUE(window.has_value()) << "the studio said:\n" << studio.standardError();
    ScreenBox box;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, laterJackName + " is not connected: the song plays on Virtual Device.", box));

    Platform::Audio::Test::JackTestServer later(laterServer, {"--no-realtime", "-t", "60000"}, {"-r", "48000", "-p", "256"},
                                                fs::path(OXB_TEST_TMP) / "song-later-jackd.log");
    ASSERT_TRUE(later.waitUntilUp()) << "the test's JACK server did not start: " << later.account();
    ASSERT_NO_FATAL_FAILURE(findControl(studio, laterJackName + " connected.", box));
    ASSERT_NO_FATAL_FAILURE(findControl(studio, laterJackName, box)); // the device line's name

    ASSERT_TRUE(watch.waitForFocus(*window, windowLimit)) << "the main window never had the keyboard";
    ASSERT_TRUE(pressKey("space"));
    ASSERT_NO_FATAL_FAILURE(findControl(studio, "Stop", box));
    const std::vector<std::string> feeding = feedingPlayback(laterServer);
    EXPECT_NE(std::find(feeding.begin(), feeding.end(), "Oxbane Studio:out_1"), feeding.end())
        << "the server's playback is fed by: " << testing::PrintToString(feeding);
    ASSERT_TRUE(pressKey("space"));
    ASSERT_NO_FATAL_FAILURE(expectGone(studio, "Stop"));
    expectCleanExit(studio, studio.terminate(windowLimit));

    EXPECT_EQ(fileText(files.document.jsonURL()), files.songBefore) << "the song took the interface it played on meanwhile";
    EXPECT_EQ(fileText(files.remembered), files.rememberedBefore)
        << "the studio remembered the interface it played on meanwhile";
}
