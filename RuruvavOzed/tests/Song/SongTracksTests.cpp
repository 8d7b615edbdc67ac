/*
 * Checks the rules for a song's track list: which id a new track gets, when tracks may be removed
 * or rebuilt from inputs, and which one is offered for recording. A song holds 1 to 16 tracks, and
 * takes tie a track down, so many tests first call giveTake to mark a track as used. Refused calls
 * return an empty or false result. The last test covers how a track's role is worked out from its
 * role field, name and icon.
 */
#include "RuruvavOzed/Song/Song.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace RuruvavOzed;

namespace {

std::vector<std::int64_t> trackIds(const Song& song)
{
    std::vector<std::int64_t> result;
    for (const Track& track : song.tracks)
        result.push_back(track.id);
    return result;
}

void giveTake(Song& song, std::int64_t track) { song.takes.emplace_back(track, "t" + std::to_string(track) + ".wav", 0, 10); }

} // namespace

TEST(SongTracks, AddingFillsTheSmallestFreeId)
{
    Song song("A", 4);
    // This leaves ids 1, 2 and 4. The new track takes the gap, is named after its id and is placed
    // in id order.
    song.removeTrack(3);
    const auto added = song.addTrack();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->id, 3);
    EXPECT_EQ(added->name, "Track 3");
    EXPECT_EQ(trackIds(song), (std::vector<std::int64_t>{1, 2, 3, 4}));

    const auto withInput = song.addTrack(5);
    ASSERT_TRUE(withInput);
    EXPECT_EQ(withInput->input, 5);
    // The two fives differ in meaning: the argument is the input, while track(5) looks up the id,
    // which is the next free one after 1 to 4.
    EXPECT_EQ(song.track(5)->input, 5);

    Song full("B", 16);
    EXPECT_FALSE(full.canAddTrack());
    EXPECT_FALSE(full.addTrack());
    EXPECT_FALSE(full.addTrack(2));
    EXPECT_EQ(full.tracks.size(), 16u);
}

TEST(SongTracks, Removing)
{
    Song one("A", 1);
    // A song keeps its last track, even an empty one.
    EXPECT_FALSE(one.removeTrack(1));
    Song two("B", 2);
    giveTake(two, 1);
    // A track with a take cannot be removed, so no take is left pointing at a missing track.
    EXPECT_FALSE(two.canRemoveTrack(1));
    EXPECT_FALSE(two.removeTrack(1));
    EXPECT_FALSE(two.removeTrack(7));
    EXPECT_TRUE(two.removeTrack(2));
    EXPECT_EQ(trackIds(two), std::vector<std::int64_t>{1});
}

TEST(SongTracks, RowsFromInputs)
{
    Song song("A", 1);
    const auto none = [](std::int64_t) { return std::optional<Song::RememberedInput>(); };
    // Each entry is the input of one row, and an input may appear more than once.
    ASSERT_TRUE(song.setRows({0, 1, 1}, none));
    ASSERT_EQ(song.tracks.size(), 3u);
    EXPECT_EQ(song.tracks[2].name, "Track 3");
    EXPECT_EQ(song.tracks[2].input, 1);

    const auto guitar = [](std::int64_t input) {
        return input == 1 ? std::optional<Song::RememberedInput>({"Guitar", "sf:guitars"}) : std::nullopt;
    };
    // Input 1 is remembered as Guitar and used by two rows, so the second gets a number. Input 0
    // is unknown to the callback and keeps its default name.
    ASSERT_TRUE(song.setRows({0, 1, 1}, guitar));
    EXPECT_EQ(song.tracks[0].name, "Track 1");
    EXPECT_EQ(song.tracks[1].name, "Guitar");
    EXPECT_EQ(song.tracks[2].name, "Guitar 2");
    EXPECT_EQ(song.tracks[2].icon, "sf:guitars");

    std::vector<std::int64_t> twenty(20);
    std::iota(twenty.begin(), twenty.end(), 0);
    ASSERT_TRUE(song.setRows(twenty, none));
    EXPECT_EQ(song.tracks.size(), 16u);

    // An empty list is refused, as it would leave no tracks.
    EXPECT_FALSE(song.setRows({}, none));
    giveTake(song, 1);
    const Song before = song;
    // Once the song has a take, the rows cannot be rebuilt, even when the new list would still
    // have a track 1.
    EXPECT_FALSE(song.setRows({0}, none));
    EXPECT_EQ(song, before);
}

TEST(SongTracks, UniqueNames)
{
    Song song("A", 3);
    song.tracks[0].name = "Bass";
    song.tracks[1].name = "bass 2";
    // Names are compared without regard to case. bass is taken by track 1 and bass 2 by track 2,
    // so 3 is the first free number.
    EXPECT_EQ(song.uniqueTrackName("bass", 3), "bass 3");
    // The id names the track being renamed, whose own name does not count as taken.
    EXPECT_EQ(song.uniqueTrackName("Bass", 1), "Bass");
    EXPECT_EQ(song.uniqueTrackName("Keys", 3), "Keys");
}

TEST(SongTracks, TrackToArm)
{
    using C = Song::ArmChoice;
    Song one("A", 1);
    giveTake(one, 1);
    EXPECT_EQ(one.trackToArm(std::nullopt), C::arm(1));

    Song three("B", 3);
    giveTake(three, 1);
    // With no usable last-touched track, the first empty one is chosen; an id the song lacks, such
    // as 9, is ignored.
    EXPECT_EQ(three.trackToArm(std::nullopt), C::arm(2));
    EXPECT_EQ(three.trackToArm(3), C::arm(3));
    EXPECT_EQ(three.trackToArm(9), C::arm(2));
    giveTake(three, 2);
    EXPECT_EQ(three.trackToArm(1), C::arm(3)); // a single empty track wins over the last touched

    Song sixteen("C", 16), fifteen("D", 15);
    for (std::int64_t id = 1; id <= 16; ++id) {
        giveTake(sixteen, id);
        giveTake(fifteen, id);
    }
    // All sixteen tracks are used and no more can be added, so the answer is full. With fifteen
    // there is room for one more, unless a last-touched track is given, which is then armed again.
    EXPECT_EQ(sixteen.trackToArm(std::nullopt), C::isFull());
    EXPECT_EQ(fifteen.trackToArm(std::nullopt), C::add());
    EXPECT_EQ(fifteen.trackToArm(4), C::arm(4));
    EXPECT_FALSE(C::arm(1) == C::arm(2));
}

TEST(SongTracks, LiveEmptyTracks)
{
    Song song("A", 4);
    song.tracks[0].input = 2;
    song.tracks[1].input = 2;
    song.tracks[2].input = 3;
    song.tracks[3].input = 5;
    giveTake(song, 3);
    // Tracks 1 and 2 share input 2, so just the first is listed. Track 3 already has a take, and
    // track 4 is empty on a live input.
    EXPECT_EQ(song.liveEmptyTracks({2, 3, 5}), (std::vector<std::int64_t>{1, 4}));
    EXPECT_TRUE(song.liveEmptyTracks({}).empty());
}

TEST(SongTracks, VocalAndDrumTracks)
{
    Song song("A", 7);
    song.tracks[0].name = "Lead Vocal";
    song.tracks[0].role = TrackRole::bass;
    song.tracks[1].name = "Harmony";
    song.tracks[2].name = "Singer";
    song.tracks[3].name = "Gtr";
    song.tracks[3].icon = "sf:person.2.wave.2";
    song.tracks[4].name = "Kick In";
    song.tracks[5].name = "Something";
    song.tracks[5].role = TrackRole::backingVocal;
    song.tracks[6].name = "Loop";
    song.tracks[6].role = TrackRole::room;
    // An explicit role beats the name, so track 1 is no vocal despite its name. Tracks 2 and 3
    // count by name, 4 by icon and 6 by role.
    EXPECT_EQ(song.vocalTracks(), (std::vector<std::int64_t>{2, 3, 4, 6}));
    // Kick In is recognised by its name, while Loop counts through its room role.
    EXPECT_EQ(song.drumTracks(), (std::vector<std::int64_t>{5, 7}));
    EXPECT_EQ(song.tracks[4].effectiveRole(), TrackRole::kick);
    EXPECT_EQ(song.tracks[0].effectiveRole(), TrackRole::bass);
}
