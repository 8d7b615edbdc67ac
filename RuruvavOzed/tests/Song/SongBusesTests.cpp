/*
 * Checks how a song stores its master, drum bus and effect returns, and how track sends, pan and
 * rides relate to them. The bus settings are optional: getters answer with defaults until a setter
 * stores something, and just then does the setting reach the JSON. Setters bring values into
 * range. Whether a bus is in use is worked out from the current tracks and takes, so the tests
 * change one field and ask again.
 */
#include "RuruvavOzed/Song/Song.h"

#include <gtest/gtest.h>

using namespace RuruvavOzed;

TEST(SongBuses, DefaultsAreNotWrittenUntilSet)
{
    Song song("A", 1);
    EXPECT_EQ(song.masterBus(), Master::defaultMaster());
    EXPECT_FALSE(song.masterBus().on);
    EXPECT_EQ(song.masterBus().ceiling, -1);
    EXPECT_EQ(song.drumBus().ceiling, 0);
    EXPECT_FALSE(song.toJSON().contains("master"));
    song.setMaster(Master::defaultMaster());
    EXPECT_TRUE(song.toJSON().contains("master"));
}

// Out-of-range numbers are clamped: 12 becomes 10, -20 becomes -12 and the final 3 becomes 0. The
// target survives on the master if it is known, and is dropped on the drum bus.
TEST(SongBuses, SettingBusesNormalisesThem)
{
    Song song("A", 1);
    Master settings(true, 12, 5, 5, -20, 0, 0, 0, 3, "spotify");
    song.setMaster(settings);
    EXPECT_EQ(*song.master, Master(true, 10, 5, 5, -12, 0, 0, 0, 0, "spotify"));
    song.setDrumBus(settings);
    EXPECT_EQ(*song.drums, Master(true, 10, 5, 5, -12, 0, 0, 0, 0, std::nullopt));
    settings.target = "loudest";
    song.setMaster(settings);
    EXPECT_FALSE(song.master->target);
}

// The bus must be stored, be on, and have a drum track. The name Snare Top counts as one until an
// explicit role overrides it.
TEST(SongBuses, DrumBusInUse)
{
    Song song("A", 2);
    song.tracks[1].name = "Snare Top";
    EXPECT_FALSE(song.drumBusInUse());
    song.setDrumBus(Master(false, 3, 5, 5, 0, 0, 0, 0, 0, std::nullopt));
    EXPECT_FALSE(song.drumBusInUse());
    song.drums->on = true;
    EXPECT_TRUE(song.drumBusInUse());
    song.tracks[1].role = TrackRole::keys;
    EXPECT_FALSE(song.drumBusInUse());
}

TEST(SongBuses, Returns)
{
    Song song("A", 1);
    EXPECT_EQ(song.returnBus(ReturnKind::plate), ReturnBus(ReturnKind::plate, 1, {5, 7, 4, 10}));
    song.setReturn(ReturnBus(ReturnKind::room, 0.5));
    song.setReturn(ReturnBus(ReturnKind::room, 0.6));
    song.setReturn(ReturnBus(ReturnKind::plate, 0.7));
    ASSERT_EQ(song.returns->size(), 2u);
    EXPECT_EQ((*song.returns)[0], ReturnBus(ReturnKind::room, 0.6));
    // Setting a kind again removes its old entry and appends the new one, so plate moves to the
    // front.
    song.setReturn(ReturnBus(ReturnKind::room, 0.9));
    EXPECT_EQ((*song.returns)[0].kind, ReturnKind::plate);
    EXPECT_EQ((*song.returns)[1], ReturnBus(ReturnKind::room, 0.9));
    EXPECT_EQ(song.returnBus(ReturnKind::room).level, 0.9);
}

TEST(SongBuses, BusesInUse)
{
    Song song("A", 3);
    song.tracks[0].room = 0.5; // muted below
    song.tracks[1].plate = 0.5;
    song.tracks[2].room = 0.2; // no takes until later
    for (std::int64_t id : {1, 2})
        song.takes.emplace_back(id, "t.wav", 0, 10);
    song.tracks[0].muted = true;
    EXPECT_EQ(song.busesInUse(), std::vector<ReturnKind>{ReturnKind::plate});
    song.takes.emplace_back(3, "u.wav", 0, 10);
    // The order follows the return kinds, not the tracks: room comes first though it is track 3
    // that feeds it.
    EXPECT_EQ(song.busesInUse(), (std::vector<ReturnKind>{ReturnKind::room, ReturnKind::plate}));
    // Soloing track 2 silences track 3, so room drops out again.
    song.tracks[1].solo = true;
    EXPECT_EQ(song.busesInUse(), std::vector<ReturnKind>{ReturnKind::plate});
    song.tracks[1].solo = false;
    song.tracks[0].solo = true; // soloed and muted: still silent
    EXPECT_TRUE(song.busesInUse().empty());
}

TEST(SongBuses, SendsAndPanGains)
{
    Track track(1, "Gtr");
    track.setSend(ReturnKind::room, 1.5);
    track.setSend(ReturnKind::plate, -0.2);
    EXPECT_EQ(track.send(ReturnKind::room), 1);
    EXPECT_EQ(track.send(ReturnKind::plate), 0);
    // NaN fails every comparison, so a simple range check could let it through; it must end as 0.
    track.setSend(ReturnKind::plate, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(track.plate, 0);
    EXPECT_EQ(Song::panGains(0), std::make_pair(1.0f, 1.0f));
    // The gains are equal-power, scaled to 1 at the centre: half left gives the square root of 2
    // times cos(π/8), about 1.30656. A pan of 2 counts as fully right.
    EXPECT_FLOAT_EQ(Song::panGains(-0.5).first, 1.3065630f);
    EXPECT_EQ(Song::panGains(2).first, 0.0f);
}

TEST(SongBuses, RiddenTracks)
{
    Song song("A", 3);
    song.tracks[0].setRide(RideParam::level, {{0, -3}});
    song.tracks[1].setRide(RideParam::pan, {{0, 0.5}});
    song.takes.emplace_back(1, "a.wav", 0, 10);
    song.takes.emplace_back(3, "b.wav", 0, 10);
    // Track 2 has a ride but no take, and track 3 a take but no ride, so track 1 alone is listed.
    const auto ridden = song.riddenTracks();
    ASSERT_EQ(ridden.size(), 1u);
    EXPECT_EQ(ridden[0].id, 1);

    song.tracks[0].setRide(RideParam::level, {});
    EXPECT_FALSE(song.tracks[0].rides);
    EXPECT_FALSE(song.toJSON()["tracks"][0].contains("rides"));
    EXPECT_TRUE(song.riddenTracks().empty());
}
