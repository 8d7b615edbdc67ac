// The studio as a guitarist types into it on a desktop: the built executable under a window manager,
// real X input (xdotool), a fresh profile whose assistant talks to a model server on 127.0.0.1, and
// the controls found where a screen reader finds them. A click into Zorlo's composer and "a b",
// Return sends "a b" to the model and never starts the transport; Chats opened from the model menu
// leaves the keyboard with no field, so a letter typed then does not rename the song. After a click on
// Add track, R records and Space stops the take: the button that recording disables hands the keyboard
// to the song area, not on to the song's notes. In the Create-pedal window a name and Return begin a
// capture. On the Interface screen the empty inputs are measured, then the measurement cleared. All
// walk on a disk whose every sync takes two seconds, and the window answers within 200 ms
// throughout: the song's saves, the chats' archive, the capture's state and the inputs' store are
// written off its thread.

#include "DesktopTest.h"
#include "LoopProbe.h"
#include "LoopbackModelServer.h"

#include "RuruvavOzed/Engine/InputMemory.h"
#include "RuruvavOzed/Song/SongDocument.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <tuple>
#include <sys/wait.h>

using namespace OxbaneStudioDesktop;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

nlohmann::json savedSong(const fs::path& folder)
{
    std::ifstream in(folder / "song.json");
    return nlohmann::json::parse(in, nullptr, false);
}

std::string savedSongName(const fs::path& folder) { return savedSong(folder).value("name", std::string()); }

constexpr std::chrono::milliseconds windowAnswerBound = 200ms;

} // namespace

struct TypingWalk : DesktopTest {
    // The session's environment on a slow disk; what of it the window's thread synced goes to a
    // file in `home`.
    static std::vector<std::string> slowDiskEnvironment(const fs::path& home)
    {
        std::vector<std::string> environment = sessionEnvironment();
        environment.push_back("LD_PRELOAD=" OXB_TEST_SLOW_SYNC);
        environment.push_back("OXB_SLOW_SYNC_LOG=" + syncLog(home).string());
        return environment;
    }
    // The song "Night Drive", just made, alone in the folder `songs` of the test's own.
    static fs::path freshSong(const std::string& songs)
    {
        const fs::path folder = fs::path(OXB_TEST_TMP) / songs;
        fs::remove_all(folder);
        fs::create_directories(folder);
        return RuruvavOzed::SongDocument::create(folder / "Night Drive.talvek", "Night Drive").url;
    }
    static fs::path syncLog(const fs::path& home) { return home.parent_path() / (home.filename().string() + "-main-thread-syncs"); }

    // Pings the window, and watches its thread's syncs, from now on: the start's own (libjack opens
    // its metadata database with a sync when it makes it) come before the walk.
    void probeWindow(StudioProcess& studio, xcb_window_t window, const fs::path& home)
    {
        fs::remove(syncLog(home));
        probe = std::make_unique<LoopProbe>(window, studio.pid());
        ASSERT_TRUE(probe->connected());
    }
    void expectTheWindowAnswered(const char* through)
    {
        const LoopProbe::Waits waits = probe->take();
        EXPECT_GT(waits.answered, 0) << through;
        EXPECT_LE(waits.longestOwn, windowAnswerBound) << through << ": the window waited " << waits.longestOwn.count()
                                                 << " ms of its own (" << waits.longest.count() << " ms by the clock)";
    }
    static void expectNoSyncOnTheWindowsThread(const fs::path& home)
    {
        std::ifstream in(syncLog(home));
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(said, "") << "the window's thread waited for the disk";
    }

    std::unique_ptr<LoopProbe> probe;
};

TEST_F(TypingWalk, TheComposerSendsWhatWasTypedAndChatsLeavesTheSongsName)
{
    LoopbackModelServer server;
    ASSERT_TRUE(server.listening());

    const fs::path songs = fs::path(OXB_TEST_TMP) / "typing-songs";
    fs::remove_all(songs);
    fs::create_directories(songs);
    const fs::path song = songs / "Night Drive.talvek";
    const fs::path audio = RuruvavOzed::SongDocument::create(song, "Night Drive").audioURL();

    // The assistant on this computer's model server, its one model picked, as the settings window
    // leaves them; the studio opens on the assistant's section.
    const std::string settings = "[General]\n"
                                 "zorlo.localModelServer=" + server.address() + "\n"
                                 "vorn.chat.modelChoice=\"device:" + server.address() + "|" + LoopbackModelServer::model + "\"\n";
    const fs::path home = fs::path(OXB_TEST_TMP) / "typing-walk";
    std::vector<std::string> environment = slowDiskEnvironment(home);
    environment.push_back("OXBANE_STUDIO_SECTION=zorlo");
    StudioProcess studio(home, {song.string()}, environment, settings);
    const auto window = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
    ASSERT_TRUE(window) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n" << studio.standardError();

    // The composer takes an ask once the model's server has listed its models.
    ASSERT_TRUE(server.waitForModelList(windowLimit)) << "the studio never asked for the models; it said:\n"
                                                      << studio.standardError();
    ASSERT_TRUE(accessibleGone(studio.pid(), readingModels, controlLimit))
        << "the composer still refuses to send; the studio said:\n" << studio.standardError();
    ASSERT_NO_FATAL_FAILURE(probeWindow(studio, *window, home));
    ScreenBox play;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, "Play", play));
    ASSERT_NO_FATAL_FAILURE(typeInto(studio, composerField, "a b"));
    ASSERT_TRUE(pressKey("Return"));
    ASSERT_TRUE(server.waitForChat(controlLimit)) << "Return sent nothing; the studio said:\n" << studio.standardError();
    const auto asked = nlohmann::json::parse(server.chats().front(), nullptr, false);
    ASSERT_TRUE(asked.is_object() && asked.contains("messages") && !asked["messages"].empty()) << server.chats().front();
    EXPECT_EQ(asked["messages"].back().value("content", std::string()), "a b");
    // The answer's end writes the chats' archive, two seconds of syncs later.
    const fs::path archive = studio.settingsFile().parent_path() / "vorn.chats.json";
    fs::create_directories(archive.parent_path());
    ASSERT_TRUE(untilInFolder(archive.parent_path(), [&] { return fs::exists(archive); }, controlLimit, "the chat's archive")) << archive << " was never written; the studio said:\n"
                                                      << studio.standardError();
    expectTheWindowAnswered("a chat sent and answered");
    // The play control still offers to play: neither the blank nor the letters started the transport.
    ScreenBox still;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, "Play", still));
    EXPECT_EQ(std::tie(still.x, still.y), std::tie(play.x, play.y)) << "another control is named \"Play\"";

    // Chats from the model menu, then a letter, then Space: with no field holding the keyboard the
    // letter does nothing and Space plays. X delivers the keys in order, so once the play control
    // reads "Stop" the letter before it was handled.
    ScreenBox model;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, "Model", model));
    const auto chats = accessibleBoxAfterClick(studio.pid(), model.centreX(), model.centreY(), chatsButton,
                                               controlLimit);
    ASSERT_TRUE(chats.has_value()) << "the model menu never showed Chats; the studio said:\n" << studio.standardError();
    ASSERT_TRUE(clickAt(chats->centreX(), chats->centreY()));
    ScreenBox back;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, backToThread, back));
    ASSERT_TRUE(typeText("q"));
    ASSERT_TRUE(pressKey("space"));
    const auto stop = accessibleBox(studio.pid(), "Stop", controlLimit);
    EXPECT_TRUE(stop && std::tie(stop->x, stop->y) == std::tie(play.x, play.y))
        << "Space did not start the transport: the keyboard is with a field";

    // The studio saves what it holds when it ends.
    const int status = studio.terminate(60s);
    ASSERT_NE(status, -1) << "the studio did not end after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << studio.standardError();
    EXPECT_EQ(savedSongName(song), "Night Drive");
    EXPECT_TRUE(!fs::exists(audio) || fs::is_empty(audio)) << "a take was recorded";
    expectNoSyncOnTheWindowsThread(home);
}

TEST_F(TypingWalk, SpaceStopsARecordingStartedAfterAddTrackAndTheNotesStayAsTheyWere)
{
    const fs::path songs = fs::path(OXB_TEST_TMP) / "add-track-songs";
    fs::remove_all(songs);
    fs::create_directories(songs);
    auto document = RuruvavOzed::SongDocument::create(songs / "Night Drive.talvek", "Night Drive");
    document.song.notes = "Capo 2";
    document.save();
    const fs::path song = document.url;
    const std::size_t tracks = document.song.tracks.size();

    // No sound card and no JACK server: the studio records from its virtual interface.
    const fs::path home = fs::path(OXB_TEST_TMP) / "add-track-walk";
    StudioProcess studio(home, {song.string()}, slowDiskEnvironment(home));
    const auto window = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
    ASSERT_TRUE(window) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n" << studio.standardError();
    ScreenBox play;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, "Play", play));
    ASSERT_NO_FATAL_FAILURE(probeWindow(studio, *window, home));
    // Add track adds an armed track on the next input: the take has somewhere to go.
    ASSERT_NO_FATAL_FAILURE(clickControl(studio, "Add track"));
    ASSERT_TRUE(pressKey("r"));
    const auto recording = accessibleBox(studio.pid(), "Stop", controlLimit);
    ASSERT_TRUE(recording && std::tie(recording->x, recording->y) == std::tie(play.x, play.y))
        << "R did not start a recording; the studio said:\n" << studio.standardError();
    ASSERT_TRUE(pressKey("space"));
    const auto stopped = accessibleBox(studio.pid(), "Play", controlLimit);
    EXPECT_TRUE(stopped && std::tie(stopped->x, stopped->y) == std::tie(play.x, play.y))
        << "Space did not stop the recording: the keyboard is with a field";
    // Escape too stays out of the notes.
    ASSERT_TRUE(pressKey("Escape"));
    expectTheWindowAnswered("a track added, a take recorded and saved");

    const int status = studio.terminate(60s);
    ASSERT_NE(status, -1) << "the studio did not end after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << studio.standardError();
    const nlohmann::json saved = savedSong(song);
    EXPECT_EQ(saved.value("notes", std::string()), "Capo 2");
    ASSERT_TRUE(saved.contains("tracks") && saved["tracks"].is_array());
    EXPECT_EQ(saved["tracks"].size(), tracks + 1) << "Add track added no track";
    ASSERT_TRUE(saved.contains("takes") && saved["takes"].is_array());
    EXPECT_FALSE(saved["takes"].empty()) << "no take was recorded";
    expectNoSyncOnTheWindowsThread(home);
}

TEST_F(TypingWalk, ACaptureNamedWithReturnIsSavedOffTheWindowsThread)
{
    const fs::path song = freshSong("capture-walk-songs");

    const fs::path home = fs::path(OXB_TEST_TMP) / "capture-walk";
    StudioProcess studio(home, {song.string()}, slowDiskEnvironment(home));
    const auto window = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
    ASSERT_TRUE(window) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n" << studio.standardError();
    ScreenBox newPedal;
    ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "FX", "New pedal", newPedal));
    ScreenBox create;
    ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "New pedal", "Create Pedal\u2026", create));
    ASSERT_TRUE(clickAt(create.centreX(), create.centreY()));
    const auto capture = watch.waitForMappedWindow("Create pedal \u2014 Oxbane Studio", windowLimit, studio.pidfd());
    ASSERT_TRUE(capture) << "the Create-pedal window never opened; the studio said:\n" << studio.standardError();
    // Watched from here: the window's first opening builds its steps on the window's thread.
    ASSERT_NO_FATAL_FAILURE(probeWindow(studio, *capture, home));

    // The pedal's name field stands right of its label; Return goes on to the wire step, the capture
    // saved in the pedal library.
    ScreenBox label;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, "Name", label));
    ASSERT_TRUE(clickAt(label.x + label.width + 40, label.centreY()));
    ASSERT_TRUE(typeText("Slow Disk"));
    ASSERT_TRUE(pressKey("Return"));
    ScreenBox wire;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, "Step 2 of 7: Wire it", wire));
    expectTheWindowAnswered("a capture begun");

    const int status = studio.terminate(60s);
    ASSERT_NE(status, -1) << "the studio did not end after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << studio.standardError();
    std::ifstream in(home / "Music" / "Oxbane Studio" / "Pedals" / "slow-disk" / "capture.json");
    const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(saved.is_object()) << "the capture's state was not saved";
    EXPECT_EQ(saved["pedal"].value("name", std::string()), "Slow Disk");
    expectNoSyncOnTheWindowsThread(home);
}

TEST_F(TypingWalk, TheEmptyInputsMeasuredAndClearedAreStoredOffTheWindowsThread)
{
    const fs::path song = freshSong("empty-inputs-songs");

    // No sound card and no JACK server: the studio listens to its virtual interface's inputs.
    const fs::path home = fs::path(OXB_TEST_TMP) / "empty-inputs-walk";
    std::vector<std::string> environment = slowDiskEnvironment(home);
    environment.push_back("OXBANE_STUDIO_SECTION=interface");
    StudioProcess studio(home, {song.string()}, environment);
    const auto window = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
    ASSERT_TRUE(window) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n" << studio.standardError();
    ScreenBox measure;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, "Measure empty inputs\u2026", measure));
    ASSERT_NO_FATAL_FAILURE(probeWindow(studio, *window, home));

    // Measure in the alert the button opens; two seconds of listening later the floor is stored and
    // the row offers to clear it.
    ScreenBox confirm;
    ASSERT_NO_FATAL_FAILURE(clickControlFor(studio, "Measure empty inputs\u2026", "Measure", confirm));
    ASSERT_TRUE(clickAt(confirm.centreX(), confirm.centreY()));
    ScreenBox clear;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, "Clear", clear));
    const fs::path stored = home / "data" / "Oxbane Studio" / "inputs.json";
    const auto measured = [&] {
        const RuruvavOzed::InputMemory memory = RuruvavOzed::InputMemory::load(stored);
        return std::any_of(memory.units.begin(), memory.units.end(), [](const auto& unit) { return unit.second.noiseFloor.has_value(); });
    };
    fs::create_directories(stored.parent_path());
    EXPECT_TRUE(untilInFolder(stored.parent_path(), measured, controlLimit, "the measured floor stored")) << "the measured floor was never stored";
    ASSERT_TRUE(clickAt(clear.centreX(), clear.centreY()));
    ASSERT_NO_FATAL_FAILURE(expectGone(studio, "Clear"));
    EXPECT_TRUE(untilInFolder(stored.parent_path(), [&] { return !measured(); }, controlLimit, "the floor cleared")) << "the cleared floor is still stored";
    expectTheWindowAnswered("the empty inputs measured and cleared");

    const int status = studio.terminate(60s);
    ASSERT_NE(status, -1) << "the studio did not end after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << studio.standardError();
    expectNoSyncOnTheWindowsThread(home);
}
