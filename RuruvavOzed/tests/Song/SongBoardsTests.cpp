// The song's own copies of its boards, the track EQ kept on them, and print file names.

#include "RuruvavOzed/Song/BoardEQ.h"
#include "RuruvavOzed/Song/Song.h"

#include <gtest/gtest.h>

using namespace RuruvavOzed;

namespace {

// boardPedal puts this one component in every slot it builds, whatever the name, so tests tell
// pedals apart by name and pedal id, not by effect.
const EffectComponent kFuzz{EffectComponent::code("aufx"), EffectComponent::code("fuzz"), EffectComponent::code("Oxbn")};

// Each call draws a new pedal id, so two calls with the same name give different slots. A test
// that compares a slot later has to keep the one it built.
BoardSlot boardPedal(const std::string& name, bool on = true)
{
    BoardSlot slot;
    slot.pedal = QUuid::createUuid();
    slot.name = name;
    slot.component = kFuzz;
    slot.values = {{"0", 0.5f}};
    slot.on = on;
    return slot;
}

BoardSlot eqSlot(const EQShape& shape, const std::string& name = "EQ")
{
    BoardSlot slot;
    slot.pedal = QUuid::createUuid();
    slot.name = name;
    slot.component = EffectComponent::eq;
    slot.values = shape.values();
    return slot;
}

// One raised gain is enough to tell a stored shape from EQShape::flat(), which other slots here
// start with.
EQShape bright()
{
    return EQShape::shaped([](std::vector<EQBand>& bands) { bands[6].gain = 3; });
}

// One id for every setEQ call; it shows up on a slot when setEQ has to make that slot itself.
const QUuid kEQPedal = QUuid::createUuid();

} // namespace

// The song holds one copy of a board however many tracks use it. The changed board is a copy of
// drive and keeps its id, so attaching it to track 1 replaces the copy that track 2 reads as well.
TEST(SongBoards, AttachKeepsOneCopyPerBoardInUse)
{
    Song song("A", 3);
    const Board drive("Drive", {boardPedal("Warm Drive")});
    song.attach(drive, 1);
    song.attach(drive, 2);
    ASSERT_TRUE(song.boards);
    EXPECT_EQ(song.boards->size(), 1u);
    EXPECT_EQ(song.board(2), drive);
    EXPECT_FALSE(song.board(3));
    EXPECT_FALSE(song.board(9));

    Board changed = drive;
    changed.slots_.push_back(boardPedal("Echo"));
    song.attach(changed, 1);
    EXPECT_EQ(song.board(2), changed); // the shared copy changed for both tracks

    // Track 2 still uses the board after the first detach, so the list stays. The second detach
    // removes the last user, and the whole optional is reset, which keeps the key out of the JSON.
    song.attach(std::nullopt, 1);
    EXPECT_TRUE(song.boards);
    song.attach(std::nullopt, 2);
    EXPECT_FALSE(song.boards); // absent, not empty
    EXPECT_FALSE(song.toJSON().contains("boards"));
    song.attach(drive, 7); // no such track
    EXPECT_FALSE(song.boards);
}

TEST(SongBoards, BoardsRoundTripThroughSongJSON)
{
    Song song("A", 2);
    Board board("Drive", {boardPedal("Warm Drive"), eqSlot(bright())});
    // Widened to a double, 0.1f would print as 0.10000000149011612. The text search below demands
    // the short form, which must still read back as the same float; 7.25 is exact either way.
    board.slots_[0].values = {{"0", 0.1f}, {"12", 7.25f}};
    song.attach(board, 2);
    const std::string text = song.encode();
    EXPECT_EQ(Song::decode(text), song);
    EXPECT_NE(text.find("\"0\" : 0.1,"), std::string::npos) << text;
    nlohmann::json broken = song.toJSON();
    // A slot without this key is refused with the song's own error, not filled in with a default.
    broken["boards"][0]["slots"][0].erase("on");
    EXPECT_THROW(Song::fromJSON(broken), SongFileError);
}

// followBoards copies registry boards over the song's copies and returns the ids of tracks whose
// pedals changed. A new name is taken over but reports no track.
TEST(SongBoards, FollowingTheRegistry)
{
    Song song("A", 3);
    const Board drive("Drive", {boardPedal("Warm Drive"), boardPedal("Echo")});
    song.attach(drive, 1);
    song.attach(drive, 3);
    const Board other("Other", {boardPedal("Fuzz")});
    song.attach(other, 2);

    Board renamed = drive;
    renamed.name = "Drive 2";
    EXPECT_TRUE(song.followBoards({renamed}).empty());
    EXPECT_EQ(song.board(1)->name, "Drive 2");

    Board switchedOff = renamed;
    switchedOff.slots_[1].on = false;
    // Other is the same as the song's copy, so track 2 is not listed; both tracks on the
    // switched-off board are.
    EXPECT_EQ(song.followBoards({other, switchedOff}), (std::vector<std::int64_t>{1, 3}));
    EXPECT_EQ(song.board(3), switchedOff);
    EXPECT_TRUE(song.followBoards({}).empty());

    // A song without boards does not pick up boards from the registry.
    Song none("B", 1);
    EXPECT_TRUE(none.followBoards({drive}).empty());
    EXPECT_FALSE(none.boards);
}

// The name joins the track's latest take name with the first two pedals, so Chorus is left out.
// With no take yet it uses take01.
TEST(SongBoards, PrintFileNames)
{
    Song song("A", 2);
    song.tracks[1].name = "Bass";
    const Board board("Chain", {boardPedal("Fuzz"), boardPedal("Echo"), boardPedal("Chorus")});
    EXPECT_EQ(song.printFile(2, board), "T02-bass-take01-fuzz-echo.wav");
    song.takes.emplace_back(2, "T02-bass-take01.wav", 0, 10);
    song.takes.emplace_back(2, "T02-bass-take02.wav", 0, 10);
    EXPECT_EQ(song.printFile(2, board), "T02-bass-take02-fuzz-echo.wav");
    // The printed take does not become the new base name: the result still builds on take02, and
    // the clash with the existing file adds -2.
    song.takes.emplace_back(2, "T02-bass-take02-fuzz-echo.wav", 0, 10, "printed");
    EXPECT_EQ(song.printFile(2, board), "T02-bass-take02-fuzz-echo-2.wav");
    // A pedal that is off adds no name; with none left, the word board stands in.
    const Board silent("Silent", {boardPedal("Off", false)});
    EXPECT_EQ(song.printFile(1, silent), "T01-track-1-take01-board.wav");
}

TEST(TrackEQ, ASetOnATrackWithoutABoardMakesAPrivateBoard)
{
    Song song("A", 2);
    // The result is empty although the song changed: setEQ hands back a board when it changed a
    // named one, as ANamedBoardChangesForEveryTrackOnIt shows.
    EXPECT_FALSE(song.setEQ(bright(), true, 1, kEQPedal));
    const auto board = song.board(1);
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->isPrivate());
    ASSERT_EQ(board->slots_.size(), 1u);
    EXPECT_EQ(board->slots_[0].name, "EQ");
    EXPECT_EQ(board->slots_[0].pedal, kEQPedal);
    EXPECT_EQ(board->slots_[0].values.size(), 41u);
    EXPECT_EQ(song.eq(1), std::make_pair(bright(), true));

    // No shape on a track without a board changes nothing; nor does a missing track.
    const Song before = song;
    EXPECT_FALSE(song.setEQ(std::nullopt, true, 2, kEQPedal));
    EXPECT_FALSE(song.setEQ(bright(), true, 9, kEQPedal));
    EXPECT_EQ(song, before);
    EXPECT_FALSE(song.eq(9));
    EXPECT_FALSE(song.eq(2));
}

// Taking the EQ off a board that holds nothing else removes the board from the track and from the
// song. With another pedal beside it, just the EQ slot goes.
TEST(TrackEQ, RemovingTheEQFromAPrivateBoard)
{
    Song song("A", 1);
    song.setEQ(bright(), true, 1, kEQPedal);
    EXPECT_FALSE(song.setEQ(std::nullopt, true, 1, kEQPedal));
    EXPECT_FALSE(song.tracks[0].board);
    EXPECT_FALSE(song.boards);

    Board withPedal("", {boardPedal("Fuzz"), eqSlot(bright())});
    song.attach(withPedal, 1);
    song.setEQ(std::nullopt, true, 1, kEQPedal);
    ASSERT_TRUE(song.board(1));
    EXPECT_EQ(song.board(1)->slots_, std::vector<BoardSlot>{withPedal.slots_[0]});
}

// The EQ is replaced inside its slot, and the shared copy means that track 2 reads the new shape
// and the off switch too.
TEST(TrackEQ, ANamedBoardChangesForEveryTrackOnIt)
{
    Song song("A", 2);
    const Board named("Vocal", {boardPedal("Comp"), eqSlot(EQShape::flat(), "My EQ")});
    song.attach(named, 1);
    song.attach(named, 2);
    const auto result = song.setEQ(bright(), false, 1, kEQPedal);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->id, named.id);
    EXPECT_EQ(result->name, "Vocal");
    EXPECT_EQ(result->slots_[1].name, "My EQ"); // the slot keeps its pedal and name
    EXPECT_EQ(song.eq(2), std::make_pair(bright(), false));
}

// Reading, setting and removing all act on the last EQ slot; the first one passes through
// unchanged and is still there after the removal.
TEST(TrackEQ, OnlyTheLastEQSlotCounts)
{
    Song song("A", 1);
    const EQShape cut = EQShape::shaped([](std::vector<EQBand>& bands) { bands[0].on = true; });
    const Board two("", {eqSlot(cut, "First"), boardPedal("Fuzz"), eqSlot(EQShape::flat(), "Last")});
    song.attach(two, 1);
    EXPECT_EQ(song.eq(1)->first, EQShape::flat());
    EXPECT_EQ(BoardEQ::eqSlot(two)->name, "Last");
    song.setEQ(bright(), true, 1, kEQPedal);
    EXPECT_EQ(song.board(1)->slots_[0], two.slots_[0]);
    EXPECT_EQ(EQShape::fromValues(song.board(1)->slots_[2].values), bright());
    song.setEQ(std::nullopt, true, 1, kEQPedal);
    ASSERT_EQ(song.board(1)->slots_.size(), 2u);
    EXPECT_EQ(song.board(1)->slots_[0].name, "First");
}

// An EQ slot with no values at all reads as flat and on. One that has values but lacks a single
// key gives no shape, rather than a partly filled one.
TEST(TrackEQ, SlotsThatDoNotReadBack)
{
    Song song("A", 1);
    BoardSlot empty = eqSlot(EQShape::flat());
    empty.values.clear();
    song.attach(Board("", {empty}), 1);
    EXPECT_EQ(song.eq(1), std::make_pair(EQShape::flat(), true));
    BoardSlot broken = eqSlot(EQShape::flat());
    broken.values.erase("2003");
    song.attach(Board("", {broken}), 1);
    EXPECT_FALSE(song.eq(1));
}
