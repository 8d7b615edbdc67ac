// Undo and redo of song edits, and the menus' titles and enabling.

#include "StudioTestSupport.h"

#include "OxbaneStudio/Model/Controller/StudioCommands.h"
#include "RuruvavOzed/Song/AtomicFile.h"

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;

namespace {

// Each test gets its own studio and a new song, which the expectations below take to start at 120
// bpm with one track.
struct HistoryTest : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;

    void SetUp() override
    {
        model.doc = StudioTest::makeSong(StudioTest::scratch("history") / "History.talvek", "History");
        model.engine.prepareHeadless(48000);
    }

    // One undoable edit through the controller's path.
    void edit(const std::string& label, double bpm)
    {
        // Must come before the song changes: an undo brings back the song as it stood at this
        // call.
        model.remember(label);
        Song song = model.doc->song;
        song.bpm = bpm;
        model.doc->song = song;
        model.songChanged();
    }
};

TEST_F(HistoryTest, AHundredAndOneEditsGiveAHundredUndos)
{
    // Tempos run from 60 to 160. The 101 snapshots hold the tempo before each edit: 120, then 60
    // to 159. With room for 100, the 120 is the one lost.
    for (int i = 0; i < 101; ++i)
        edit("Edit " + std::to_string(i), 60 + i);
    int undone = 0;
    // Undoes until the tempo stays the same, which works because neighbouring snapshots differ.
    // The last round changes nothing yet is counted, so 101 rounds mean 100 undos.
    for (double before = -1; model.doc->song.bpm != before; ++undone) {
        before = model.doc->song.bpm;
        model.undo();
    }
    EXPECT_EQ(undone - 1, 100);
    EXPECT_EQ(model.doc->song.bpm, 60) << "the oldest snapshot fell off the end";
    EXPECT_EQ(model.history.redos.size(), 100u);
}

TEST_F(HistoryTest, LabelsTravelBetweenUndoAndRedo)
{
    edit("Rides On", 100);
    edit("Split", 110);
    // The label moves with its edit: "Split" leaves the undo side for the redo side, and "Rides
    // On" is next to undo. The message has the label in lower case.
    model.undo();
    EXPECT_EQ(model.message, "Undid split.");
    EXPECT_EQ(model.doc->song.bpm, 100);
    EXPECT_EQ(model.history.redoLabel(), "Split");
    EXPECT_EQ(model.history.undoLabel(), "Rides On");
    model.redo();
    EXPECT_EQ(model.message, "Redid split.");
    EXPECT_EQ(model.doc->song.bpm, 110);
    EXPECT_EQ(model.history.undoLabel(), "Split");
    // Two steps back, from 110 to 100 and then to the starting 120; the message is the second
    // step's.
    model.undo();
    model.undo();
    EXPECT_EQ(model.message, "Undid rides on.");
    EXPECT_EQ(model.doc->song.bpm, 120);

    edit("Delete Last Take", 130);
    EXPECT_TRUE(model.history.redos.empty()) << "a new edit drops what could be redone";
    // With nothing left to redo this does nothing, so the tempo stays at the new edit's 130.
    model.redo();
    EXPECT_EQ(model.doc->song.bpm, 130);
}

TEST_F(HistoryTest, RefusedSilently)
{
    edit("Split", 100);
    struct Case {
        const char* name;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"while busy", [&] { model.busy = "Exporting…"; }},
        {"while the transport runs", [&] { model.isPlaying = true; }},
        {"while recording", [&] { model.isPlaying = model.isRecording = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        // Emptied first, so that a message from a refused undo would show.
        model.message.clear();
        model.undo();
        EXPECT_EQ(model.doc->song.bpm, 100);
        EXPECT_EQ(model.history.undos.size(), 1u);
        EXPECT_EQ(model.message, "");
        // Clears what the case set, so that the next one is refused for its own reason alone.
        model.busy.reset();
        model.isPlaying = model.isRecording = false;
    }
    // The same undo goes through once nothing stands in its way, so the refusals came from the
    // states above and not from the history.
    model.undo();
    EXPECT_EQ(model.doc->song.bpm, 120);
    model.undo();
    EXPECT_EQ(model.message, "Undid split.") << "an empty history leaves the last message";
}

TEST_F(HistoryTest, UndoWhileTypingUndoesTheTyping)
{
    edit("Split", 100);
    bool typed = false;
    std::optional<bool> askedRedo;
    model.window.textEditing = [&] { return typed; };
    model.window.textUndo = [&](bool redo) {
        askedRedo = redo;
        return true;
    };
    typed = true;
    model.undo();
    // An empty optional is not equal to false, so this checks both that the text was asked and
    // that it was asked to undo, not redo.
    EXPECT_EQ(askedRedo, false);
    EXPECT_EQ(model.doc->song.bpm, 100);
    EXPECT_EQ(model.history.undos.size(), 1u);
}

TEST_F(HistoryTest, UndoKeepsLastTouchedOnlyWhileItsTrackExists)
{
    // Calls remember itself, as edit() changes just the tempo.
    model.remember("Add Track");
    model.doc->song.addTrack(1);
    model.lastTouched = 2;
    // The undo takes track 2 away, so `lastTouched` can no longer name it. Track 1 is there before
    // and after the redo, so that choice stays.
    model.undo();
    EXPECT_EQ(model.lastTouched, std::nullopt);
    model.lastTouched = 1;
    model.redo();
    EXPECT_EQ(model.lastTouched, 1);
    EXPECT_EQ(model.doc->song.tracks.size(), 2u);
}

TEST_F(HistoryTest, UndoWritesTheSongAtOnce)
{
    edit("Split", 100);
    // Puts 100 bpm on the disk first, so the 120 read back at the end can only come from the
    // undo's own write; no save is asked for after it.
    model.saveNow();
    model.waitForWrites();
    model.undo();
    model.waitForWrites();
    EXPECT_EQ(Song::decode(AtomicFile::read(model.doc->jsonURL())).bpm, 120);
}

// ----- menus

std::map<QString, StudioCommand> byTitle(const std::vector<StudioCommand>& commands)
{
    // Keyed by title, so going through the map gives the titles sorted. Separators are left out.
    std::map<QString, StudioCommand> map;
    for (const StudioCommand& c : commands)
        if (c.id != StudioCommand::ID::separator)
            map[c.title] = c;
    return map;
}

TEST_F(HistoryTest, FileMenuEnabling)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::vector<QString> enabled;
    };
    const auto takeOn = [&] { model.doc->song.takes.push_back(Take(1, "a.wav", 0, 100)); };
    const Case cases[] = {
        {"no song", [&] { model.doc.reset(); }, {"New Song…", "Open Song…", "Quit"}},
        {"a song without takes", [] {},
         {"New Song…", "Open Song…", "Add Track", "Import Audio at Bar 1…", "Close Song", "Quit"}},
        {"a song with takes", takeOn,
         {"New Song…", "Open Song…", "Add Track", "Import Audio at Bar 1…", "Export…", "Split at Playhead",
          "Delete Last Take", "Close Song", "Quit"}},
        {"sixteen tracks and a chunk", [&] {
             takeOn();
             // Fills the song until it takes no more tracks, which is why "Add Track" is missing
             // from this case's list.
             while (model.doc->song.canAddTrack())
                 model.doc->song.addTrack(0);
             model.selectedChunk = ChunkSelection{1, model.doc->song.takes[0].id};
         },
         {"New Song…", "Open Song…", "Import Audio at Bar 1…", "Export…", "Split at Playhead", "Delete Chunk",
          "Delete Last Take", "Close Song", "Quit"}},
        {"playing", [&] {
             takeOn();
             // A take and a selected chunk are both there, so it is playing that turns off the
             // split and the two deletes.
             model.selectedChunk = ChunkSelection{1, model.doc->song.takes[0].id};
             model.isPlaying = true;
         },
         {"New Song…", "Open Song…", "Import Audio at Bar 1…", "Export…", "Close Song", "Quit"}},
        {"busy", [&] {
             takeOn();
             model.busy = "Importing…";
         },
         {"Quit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called again by hand for a new song in each case, since the first one closes the song
        // and others add takes and tracks. The three lines after it reset what SetUp leaves alone.
        SetUp();
        model.isPlaying = false;
        model.busy.reset();
        model.selectedChunk.reset();
        c.setUp();
        std::vector<QString> enabled;
        for (const auto& [title, command] : byTitle(StudioCommands::fileMenu(model)))
            if (command.enabled)
                enabled.push_back(title);
        std::vector<QString> expected = c.enabled;
        // Put in the map's order, so the lists can be compared whole: a command enabled by mistake
        // fails as surely as one missing.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(enabled, expected);
    }
}

TEST_F(HistoryTest, FileMenuOrderAndShortcuts)
{
    std::vector<QString> lines;
    // Disabled commands are listed too, such as "Export…" in this song without takes. "Delete
    // Chunk " ends in a space because it has no shortcut.
    for (const StudioCommand& c : StudioCommands::fileMenu(model))
        lines.push_back(c.id == StudioCommand::ID::separator ? "—" : c.title + " " + c.shortcut);
    EXPECT_EQ(lines, (std::vector<QString>{"New Song… Ctrl+N", "Open Song… Ctrl+O", "—", "Add Track Ctrl+T",
                                          "Import Audio at Bar 1… Ctrl+I", "Export… Ctrl+E", "—",
                                          "Split at Playhead Ctrl+K", "Delete Chunk ", "Delete Last Take Ctrl+Backspace",
                                          "Close Song Ctrl+Shift+W", "—", "Quit Ctrl+Q"}));
}

TEST_F(HistoryTest, EditMenuTitlesFollowTheHistory)
{
    // Builds the menu anew at each call, so each check sees the model as it is then.
    auto menu = [&] { return StudioCommands::editMenu(model); };
    EXPECT_EQ(menu()[0], (StudioCommand{StudioCommand::ID::undo, "Undo", "Ctrl+Z", false}));
    EXPECT_EQ(menu()[1], (StudioCommand{StudioCommand::ID::redo, "Redo", "Ctrl+Shift+Z", false}));
    edit("Recording", 90);
    edit("Split", 100);
    EXPECT_EQ(menu()[0].title, "Undo Split");
    EXPECT_TRUE(menu()[0].enabled);
    // Goes through the menu's command rather than model.undo(), so the way from command to model
    // is tested as well.
    StudioCommands::run(model, StudioCommand::ID::undo);
    EXPECT_EQ(menu()[0].title, "Undo Recording");
    EXPECT_EQ(menu()[1].title, "Redo Split");
    EXPECT_TRUE(menu()[1].enabled);
    model.isPlaying = true;
    EXPECT_FALSE(menu()[0].enabled);
    EXPECT_FALSE(menu()[1].enabled);
    model.isPlaying = false;
    StudioCommands::run(model, StudioCommand::ID::undo);
    // With both edits undone the title loses its label and the command is off again, just as at
    // the start.
    EXPECT_EQ(menu()[0], (StudioCommand{StudioCommand::ID::undo, "Undo", "Ctrl+Z", false}));
}

} // namespace
