// The studio as a guitarist types into it on a desktop: the built executable under a window manager,
// real X input (xdotool), a fresh profile whose assistant talks to a model server on 127.0.0.1, and
// the controls found where a screen reader finds them. A click into Zorlo's composer and "a b",
// Return sends "a b" to the model and never starts the transport; Chats opened from the model menu
// leaves the keyboard with no field, so a letter typed then does not rename the song. After a click on
// Add track, R records and Space stops the take: the button that recording disables hands the keyboard
// to the song area, not on to the song's notes.

#include "DesktopTest.h"
#include "LoopbackModelServer.h"

#include "RuruvavOzed/Song/SongDocument.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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

} // namespace

struct TypingWalk : DesktopTest {};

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
    std::vector<std::string> environment = sessionEnvironment();
    environment.push_back("OXBANE_STUDIO_SECTION=zorlo");
    StudioProcess studio(fs::path(OXB_TEST_TMP) / "typing-walk", {song.string()}, environment, settings);
    ASSERT_TRUE(watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd()))
        << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n" << studio.standardError();

    // The composer takes an ask once the model's server has listed its models.
    ASSERT_TRUE(server.waitForModelList(windowLimit)) << "the studio never asked for the models; it said:\n"
                                                      << studio.standardError();
    ASSERT_TRUE(accessibleGone(studio.pid(), readingModels, controlLimit))
        << "the composer still refuses to send; the studio said:\n" << studio.standardError();
    ScreenBox play;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, "Play", play));
    ASSERT_NO_FATAL_FAILURE(typeInto(studio, composerField, "a b"));
    ASSERT_TRUE(pressKey("Return"));
    ASSERT_TRUE(server.waitForChat(controlLimit)) << "Return sent nothing; the studio said:\n" << studio.standardError();
    const auto asked = nlohmann::json::parse(server.chats().front(), nullptr, false);
    ASSERT_TRUE(asked.is_object() && asked.contains("messages") && !asked["messages"].empty()) << server.chats().front();
    EXPECT_EQ(asked["messages"].back().value("content", std::string()), "a b");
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
    StudioProcess studio(fs::path(OXB_TEST_TMP) / "add-track-walk", {song.string()}, sessionEnvironment());
    ASSERT_TRUE(watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd()))
        << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n" << studio.standardError();
    ScreenBox play;
    ASSERT_NO_FATAL_FAILURE(findControl(studio, "Play", play));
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

    const int status = studio.terminate(60s);
    ASSERT_NE(status, -1) << "the studio did not end after SIGTERM";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << studio.standardError();
    const nlohmann::json saved = savedSong(song);
    EXPECT_EQ(saved.value("notes", std::string()), "Capo 2");
    ASSERT_TRUE(saved.contains("tracks") && saved["tracks"].is_array());
    EXPECT_EQ(saved["tracks"].size(), tracks + 1) << "Add track added no track";
    ASSERT_TRUE(saved.contains("takes") && saved["takes"].is_array());
    EXPECT_FALSE(saved["takes"].empty()) << "no take was recorded";
}
