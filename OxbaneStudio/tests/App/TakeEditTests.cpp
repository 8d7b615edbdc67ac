// Take edits on a song with takes laid out by hand: split, delete a chunk, the newest take, a
// track's takes, remove a track; the questions they ask, their messages and their undo steps.

#include "StudioTestSupport.h"

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;

namespace {

// At 120 BPM a beat lasts half a second, 24000 samples at 48 kHz, and four of them make 96000.
// Positions count from 0, so sample `bar` is the first of bar 2.
constexpr std::int64_t bar = 96000; // 120 BPM, 4/4, 48 kHz

// The tests lay takes straight into the song, then call the controller's edits and read back the
// song, `message`, `asked` and the history. Setting up bypasses the history, so its steps come
// from the edits alone. `model` refers into `studio` and has to be declared after it.
struct TakeEdits : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    std::vector<AppModel::Alert> asked;
    bool answer = true;

    void SetUp() override
    {
        model.doc = StudioTest::makeSong(StudioTest::scratch("takes") / "Takes.talvek", "Takes");
        model.engine.prepareHeadless(48000);
        // Stands in for the question window: it keeps what was asked and returns `answer` as it is
        // at that moment, so a test can refuse first and agree later.
        model.window.alert = [this](const AppModel::Alert& alert) {
            asked.push_back(alert);
            return answer;
        };
        Song& song = model.doc->song;
        song.tracks.front().name = "Bass";
        song.addTrack(1);
        song.tracks.back().name = "Drums";
    }
    // The reference points into the song's vector, which a later add or edit may move; tests that
    // need the take afterwards copy it.
    Take& add(std::int64_t track, std::int64_t start, std::int64_t length)
    {
        model.doc->song.takes.push_back(Take(track, "T-" + std::to_string(model.doc->song.takes.size()) + ".wav", start,
                                             length));
        return model.doc->song.takes.back();
    }
    size_t steps() const { return model.history.undos.size(); }
};

TEST_F(TakeEdits, SplitOnAChunksFirstSampleLeavesSongAndHistoryAsTheyWere)
{
    add(1, bar, bar);
    const Song before = model.doc->song;
    model.live->playhead = bar;
    model.splitAtPlayhead(1);
    EXPECT_EQ(model.doc->song, before);
    EXPECT_EQ(steps(), 0u);
    EXPECT_TRUE(model.history.redos.empty());
    EXPECT_EQ(model.message, "Nothing to split on Bass at the playhead — it is on a chunk's edge.");

    // One sample past the edge is the earliest split possible: the left piece keeps 1 sample, and
    // the right piece becomes the selected chunk.
    model.live->playhead = bar + 1;
    model.splitAtPlayhead(1);
    ASSERT_EQ(model.doc->song.takes.size(), 2u);
    EXPECT_EQ(model.doc->song.takes[0].lengthSamples, 1);
    EXPECT_EQ(model.selectedChunk, (ChunkSelection{1, model.doc->song.takes[1].id}));
    EXPECT_EQ(model.history.undoLabel(), std::optional<std::string>("Split"));
    EXPECT_EQ(model.message, "Split Bass at bar 2 · 1; click a chunk and press Delete to remove it.");
}

TEST_F(TakeEdits, SplitFindsTheTrackAndTheTakeThatIsHeard)
{
    add(1, 0, 4 * bar);
    const Take later = add(1, bar, bar);
    // Sample 144000 lies in both takes, the long one (0 to 384000) and the later one (96000 to
    // 192000). Splitting the later one halfway leaves it 48000 samples under its old id.
    model.live->playhead = bar + bar / 2;

    model.splitAtPlayhead(); // two tracks, none touched
    EXPECT_EQ(model.message, "Click a track first, then split it at the playhead.");

    model.touch(1);
    model.splitAtPlayhead();
    ASSERT_EQ(model.doc->song.takes.size(), 3u);
    EXPECT_EQ(model.doc->song.takes[1].id, later.id) << "the later take is the one split";
    EXPECT_EQ(model.doc->song.takes[1].lengthSamples, bar / 2);

    // A track passed in wins over the touched one. Drums has no take here, which gives a different
    // message from a playhead on a chunk's edge.
    model.splitAtPlayhead(2);
    EXPECT_EQ(model.message, "Nothing to split on Drums at the playhead — move it onto a chunk.");
}

TEST_F(TakeEdits, DeletingChunksAndTheNewestTakeIsUndoable)
{
    // A chunk of one sample starts and ends in bar 1, hence "from bar 1 to bar 1" below.
    const Take first = add(1, 0, 1);
    add(1, 2 * bar, 3 * bar);
    const Take newest = add(2, bar, bar);
    model.selectedChunk = ChunkSelection{1, first.id};

    model.deleteChunk(1, first.id);
    EXPECT_FALSE(model.selectedChunk);
    EXPECT_EQ(model.message, "Deleted the chunk of Bass from bar 1 to bar 1 (Ctrl+Z to undo).");
    // With the first take gone, index 0 is the one starting at bar 3. Its end, 5 * bar, is
    // exclusive, so the last bar named is 5 and not 6.
    model.deleteChunk(1, model.doc->song.takes[0].id);
    EXPECT_EQ(model.message, "Deleted the chunk of Bass from bar 3 to bar 5 (Ctrl+Z to undo).");

    model.touch(1);
    model.deleteLastTake();
    EXPECT_TRUE(model.doc->song.takes.empty()) << "the newest take lay on the other track";
    EXPECT_EQ(model.message, "Deleted the last take of Drums (Ctrl+Z to undo).");
    EXPECT_EQ(steps(), 3u);

    model.undo();
    ASSERT_EQ(model.doc->song.takes.size(), 1u);
    EXPECT_EQ(model.doc->song.takes[0].id, newest.id);
    // A fresh id matches no take, so the count stays at the 2 steps left after the undo.
    model.deleteChunk(1, QUuid::createUuid());
    EXPECT_EQ(steps(), 2u) << "a take no longer in the song is no step";
}

TEST_F(TakeEdits, DeletingATracksTakesAsksFirst)
{
    add(1, 0, bar);
    add(1, bar, bar);

    // A refusal must leave takes and history alone; the second call asks again and goes through.
    answer = false;
    model.deleteTakes(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Delete the 2 takes on “Bass”?");
    EXPECT_EQ(asked[0].text, "The track stays. Undo (Ctrl+Z) brings the takes back; the audio files go to the Trash "
                             "when the song is closed. With no takes left, the tempo and signature unlock.");
    EXPECT_EQ(model.doc->song.takes.size(), 2u);
    EXPECT_EQ(steps(), 0u);

    answer = true;
    model.deleteTakes(1);
    EXPECT_TRUE(model.doc->song.takes.empty());
    EXPECT_EQ(model.message, "Deleted 2 takes on Bass (Ctrl+Z to undo).");
    EXPECT_EQ(model.history.undoLabel(), std::optional<std::string>("Delete Takes"));
}

TEST_F(TakeEdits, RemovingATrackNamesTheTakesThatKeepTheTempoLocked)
{
    add(1, 0, bar);
    add(2, 0, bar);
    add(2, bar, bar);
    add(2, 2 * bar, bar);
    // Bass takes its one take along, while the three on Drums remain, so the question says the
    // tempo stays locked rather than unlocking.
    model.removeTrack(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Remove “Bass” and its 1 take?");
    EXPECT_EQ(asked[0].text, "Undo (Ctrl+Z) brings them back; the audio files go to the Trash when the song is "
                             "closed. 3 takes on other tracks keep the tempo locked.");
    ASSERT_EQ(model.doc->song.tracks.size(), 1u);
    EXPECT_EQ(model.message, "Removed Bass and its 1 take (Ctrl+Z to undo).");
    EXPECT_TRUE(model.dismissedInputs.count(0)) << "no row is offered again for its input";
    EXPECT_EQ(steps(), 1u);

    model.removeTrack(2);
    EXPECT_EQ(model.doc->song.tracks.size(), 1u) << "the last track stays";

    // This brings Bass back with its take, 1 + 3 = 4, which also shows that the refused removal of
    // the last track left no step of its own.
    model.undo();
    EXPECT_EQ(model.doc->song.tracks.size(), 2u);
    EXPECT_EQ(model.doc->song.takes.size(), 4u);
}

} // namespace
