/*
 * Compares the mix delivered in blocks by Exporter::MixStream with the same mix rendered whole.
 * MixSong builds a song and its audio; its whole() sums everything with sumMix and runs the master
 * over the result, while drain() pulls a stream until it gives no more frames. The two must agree
 * exactly, since any state lost at a block boundary, such as a reverb tail, a ride or a
 * compressor's envelope, would show as a differing sample. The last test makes the same comparison
 * on what MixAnalysis hears.
 */
#include "RuruvavOzed/Export/Mix.h"
#include "RuruvavOzed/Export/MixStream.h"
#include "RuruvavOzed/Mastering/MasterModel.h"
#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/Song/Song.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace RuruvavOzed;

namespace {

constexpr std::int64_t length = 3 * 48000 + 11; // not a whole number of blocks

std::vector<float> sineTone(std::size_t n, double hz, float amplitude)
{
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = amplitude * float(std::sin(2 * M_PI * hz * double(i) / 48000.0)) + (i % 5000 < 40 ? 0.6f : 0.0f);
    return x;
}

// Every kind of track a mix meets: drums through the drum bus (one shorter than the mix), a ridden
// track (level, pan, plate), sends to both returns, a track longer than the mix, a muted one.
struct MixSong {
    Song song{"Stream", 6};
    std::map<std::int64_t, std::vector<float>> audio;

    MixSong(bool drumBus, bool master)
    {
        const char* names[] = {"Kick", "Snare", "Bass", "Keys", "Vocal", "Muted"};
        for (std::size_t i = 0; i < 6; ++i)
            song.tracks[i].name = names[i];
        song.tracks[2].pan = -0.4;
        // The ride points fall at frames unrelated to one another and each ride ends long before
        // the mix does, so blocks meet ramps, turns and the held last value.
        song.tracks[2].setRide(RideParam::level, {{0, -6.0}, {9000, 2.0}, {21000, -12.0}});
        song.tracks[2].setRide(RideParam::pan, {{3000, -1.0}, {25000, 0.7}});
        song.tracks[2].setRide(RideParam::plate, {{0, 0.1}, {15000, 0.9}});
        song.tracks[3].room = 0.5;
        song.tracks[3].plate = 0.3;
        song.tracks[3].level = 0.8;
        song.tracks[4].room = 0.2;
        song.tracks[1].room = 0.4; // a drum's send reaches the room beside the bus
        song.tracks[5].muted = true;
        // A full send on the muted track: if muting did not also stop the send, the room would
        // hear it.
        song.tracks[5].room = 1;
        song.setReturn(ReturnBus(ReturnKind::room, 0.7, {6, 3, 8, 2}));
        song.setReturn(ReturnBus(ReturnKind::plate, 0.5));
        Master bus = Master::defaultDrumBus();
        bus.on = drumBus;
        bus.glue = 7;
        bus.gain = 3;
        song.setDrumBus(bus);
        Master m = Master::defaultMaster();
        // Kept in step with the flag that the first test hands to the stream, so whole() and the
        // stream agree on whether the master runs.
        m.on = master;
        m.glue = 5;
        m.high = 2;
        m.gain = 6;
        song.master = m;

        audio[1] = sineTone(length, 55, 0.5f);
        // Ends at frame 74011 of 144011, about halfway through.
        audio[2] = sineTone(length - 70000, 180, 0.3f);
        audio[3] = sineTone(length, 82, 0.4f);
        audio[4] = sineTone(length, 440, 0.2f);
        // The 9000 frames beyond the mix length must be dropped by both ways of mixing.
        audio[5] = sineTone(length + 9000, 660, 0.3f);
        audio[6] = sineTone(length, 300, 0.5f);
    }

    Exporter::StereoPair whole() const
    {
        Exporter::StereoPair pair = Exporter::sumMix(song, length, audio);
        if (song.masterBus().on)
            MasterModel(song.masterBus(), 48000).renderInPlace(pair.left, pair.right);
        return pair;
    }
};

Exporter::StereoPair drain(Exporter::MixStream& stream)
{
    Exporter::StereoPair out;
    float left[Exporter::MixStream::blockFrames], right[Exporter::MixStream::blockFrames];
    // next() gives the number of frames it wrote and 0 at the end. The last block is short, so
    // only n frames are copied.
    while (const std::size_t n = stream.next(left, right)) {
        out.left.insert(out.left.end(), left, left + n);
        out.right.insert(out.right.end(), right, right + n);
    }
    return out;
}

} // namespace

TEST(MixStream, GivesTheWholeBufferMixSampleForSample)
{
    struct Case {
        bool drumBus, master;
    };
    for (const Case c : {Case{true, true}, Case{false, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "drum bus " << c.drumBus << ", master " << c.master);
        const MixSong f(c.drumBus, c.master);
        const Exporter::StereoPair whole = f.whole();
        Exporter::MixStream stream(f.song, length, f.audio, c.master);
        EXPECT_EQ(stream.length(), length);
        const Exporter::StereoPair blocks = drain(stream);
        // Sizes are asserted first because the loop below indexes both pairs by the length of the
        // whole one.
        ASSERT_EQ(blocks.left.size(), whole.left.size());
        ASSERT_EQ(blocks.right.size(), whole.right.size());
        for (std::size_t i = 0; i < whole.left.size(); ++i) {
            ASSERT_EQ(blocks.left[i], whole.left[i]) << "left " << i;
            ASSERT_EQ(blocks.right[i], whole.right[i]) << "right " << i;
        }
        // Null buffers are fine here only because a finished stream has nothing to write into
        // them.
        EXPECT_EQ(stream.next(nullptr, nullptr), 0u) << "nothing after the end";
    }
}

TEST(MixStream, SilencesTrackSamplesThatAreNotNumbersWhenAsked)
{
    MixSong f(true, true);
    // Copied before the bad samples go in; the same two places are then set to 0 to form the
    // expected input.
    std::map<std::int64_t, std::vector<float>> clean = f.audio;
    f.audio[3][100] = std::numeric_limits<float>::quiet_NaN();
    // Track 1 is the kick, so this one would reach the drum bus, while the NaN above sits on the
    // ridden bass.
    f.audio[1][20000] = std::numeric_limits<float>::infinity();
    clean[3][100] = 0;
    clean[1][20000] = 0;
    // The last argument asks for the silencing.
    Exporter::MixStream stream(f.song, length, f.audio, true, true);
    MixSong cleaned = f;
    cleaned.audio = clean;
    const Exporter::StereoPair expected = cleaned.whole();
    const Exporter::StereoPair got = drain(stream);
    // NaN never equals itself, so one that got through would fail this comparison as well.
    EXPECT_EQ(got.left, expected.left);
    EXPECT_EQ(got.right, expected.right);
}

TEST(MixStream, AnEmptyMixGivesNothing)
{
    const MixSong f(true, true);
    Exporter::MixStream none(f.song, 0, f.audio, true);
    float l[Exporter::MixStream::blockFrames], r[Exporter::MixStream::blockFrames];
    EXPECT_EQ(none.next(l, r), 0u);
    Exporter::MixStream noTracks(f.song, 5000, {}, true);
    // Compared with a whole render of no tracks instead of with zeros, as the returns and the
    // master still run and may leave tiny values.
    Exporter::StereoPair expected = Exporter::sumMix(f.song, 5000, {});
    MasterModel(f.song.masterBus(), 48000).renderInPlace(expected.left, expected.right);
    const Exporter::StereoPair silent = drain(noTracks);
    EXPECT_EQ(silent.left, expected.left);
    EXPECT_EQ(silent.right, expected.right);
}

// The mix heard a block at a time reads what the whole mix reads, bar by bar too.
TEST(MixStream, TheMixHeardInBlocksIsTheWholeMixHeard)
{
    MixSong f(true, true);
    f.song.bpm = 240; // bars of a second, three in the fixture
    const Exporter::StereoPair whole = f.whole();
    // The reference hears the mastered mix, whereas hearMix gets only the song and the raw tracks
    // and has to do the summing and mastering itself.
    const Hearing expected = MixAnalysis::hear(whole.left, &whole.right, 48000, f.song.grid());
    const Hearing heard = MixAnalysis::hearMix(f.song, f.audio, length);
    EXPECT_GT(heard.bars.size(), 2u);
    EXPECT_EQ(heard, expected);
}
