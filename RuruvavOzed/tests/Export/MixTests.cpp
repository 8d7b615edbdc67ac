/*
 * Pins down the rules by which sumMix turns tracks into a stereo mix: who is heard, at what gain,
 * through which bus, and what a send adds. The tests feed a simple known signal from wobble() to
 * one or two tracks and compare samples where the path should leave them unchanged, or total
 * energy where an effect reshapes them. The last test exercises renderReturn on its own.
 */
#include "RuruvavOzed/Export/Mix.h"
#include "RuruvavOzed/Song/Song.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace RuruvavOzed;

namespace {

std::vector<float> wobble(std::size_t n)
{
    std::vector<float> x(n);
    // Swings between -0.05 and 0.15; the constant 0.05 keeps the signal lopsided, and it stays
    // well below full scale.
    for (std::size_t i = 0; i < n; ++i)
        x[i] = 0.1f * std::sin(0.05f * static_cast<float>(i)) + 0.05f;
    return x;
}

double energy(const std::vector<float>& x)
{
    // Sums in double, so thousands of small squares are not lost to float rounding, and gives
    // exactly 0 only when the squares all vanish.
    return std::accumulate(x.begin(), x.end(), 0.0, [](double a, float v) { return a + double(v) * v; });
}

Song twoTracks()
{
    Song song("Mix", 2);
    // Neither name counts as a drum, so both tracks go straight to the mix.
    song.tracks[0].name = "Bass";
    song.tracks[1].name = "Keys";
    return song;
}

} // namespace

TEST(SumMix, TrackContributionRules)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the edits below cannot capture anything.
        void (*edit)(Song&);
        bool bassHeard;
        bool roomFed;
    };
    const Case cases[] = {
        {"plain", [](Song&) {}, true, false},
        {"muted", [](Song& s) { s.tracks[0].muted = true; s.tracks[0].room = 0.5; }, false, false},
        {"level 0 with a send and a ride",
         [](Song& s) {
             s.tracks[0].level = 0;
             s.tracks[0].room = 0.5;
             // A ride above zero must not bring back a track whose own level is 0, nor may its
             // send.
             s.tracks[0].setRide(RideParam::level, {{0, 3.0}});
         },
         false, false},
        {"another track soloed", [](Song& s) { s.tracks[1].solo = true; s.tracks[0].room = 0.5; }, false, false},
        {"room send", [](Song& s) { s.tracks[0].room = 0.5; }, true, true},
    };
    const std::size_t n = 4800;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Song song = twoTracks();
        c.edit(song);
        // Only the bass has audio, so whatever is heard comes from it; with Keys soloed the mix is
        // silent.
        const auto mix = Exporter::sumMix(song, n, {{1, wobble(n)}});
        ASSERT_EQ(mix.left.size(), n);
        ASSERT_EQ(mix.right.size(), n);
        if (!c.bassHeard) {
            // Exactly zero in both channels, which also rules out a room tail from a track that is
            // not heard.
            EXPECT_EQ(energy(mix.left) + energy(mix.right), 0.0);
            continue;
        }
        // The dry part is exact at centre; a room return adds a wet tail on top.
        if (!c.roomFed)
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_FLOAT_EQ(mix.left[i], wobble(n)[i]) << i;
        else
            EXPECT_GT(std::fabs(energy(mix.left) - energy(wobble(n))), 1e-6);
    }
}

TEST(SumMix, PanLevelAndLengths)
{
    Song song = twoTracks();
    song.tracks[0].level = 0.5;
    song.tracks[0].pan = -1;
    const std::vector<float> x(10, 1.0f);
    // The first track has 10 frames for a mix of 6 and is cut; the second has 3 and leaves the
    // rest to the first.
    const auto mix = Exporter::sumMix(song, 6, {{1, x}, {2, std::vector<float>(3, 0.25f)}});
    const auto [gl, gr] = Song::panGains(-1);
    ASSERT_EQ(mix.left.size(), 6u);
    EXPECT_FLOAT_EQ(mix.left[5], gl * 0.5f);
    // Hard left gives the right side nothing, so the 0.25 seen there at frame 2 is the centred
    // second track alone.
    EXPECT_FLOAT_EQ(mix.right[5], 0.0f);
    EXPECT_FLOAT_EQ(mix.left[0], gl * 0.5f + 0.25f); // the shorter track only fills its own length
    EXPECT_FLOAT_EQ(mix.right[2], 0.25f);
    EXPECT_FLOAT_EQ(mix.right[3], 0.0f);
}

TEST(SumMix, DrumTracksReachTheMixOnlyThroughTheDrumBus)
{
    Song song("Drums", 1);
    song.tracks[0].name = "Kick"; // no role: the name says drum
    const std::size_t n = 9600;
    const auto x = wobble(n);
    // No drum bus has been stored yet, and the kick arrives unchanged.
    const auto straight = Exporter::sumMix(song, n, {{1, x}});
    for (std::size_t i = 0; i < n; i += 97)
        ASSERT_FLOAT_EQ(straight.left[i], x[i]);

    Master bus = Master::defaultDrumBus();
    bus.on = true;
    bus.gain = -12;
    song.setDrumBus(bus);
    const auto throughBus = Exporter::sumMix(song, n, {{1, x}});
    // The gain of -12 dB alone leaves 10^(-1.2) = 0.063 of the energy; the limit of 0.2 leaves
    // room for the bus's other processing.
    EXPECT_LT(energy(throughBus.left), energy(x) * 0.2);
    EXPECT_GT(energy(throughBus.left), 0.0);

    song.tracks[0].name = "Bass";
    // The bus is still on, but the new name takes the track out of it, so the sample is untouched
    // again.
    const auto notDrum = Exporter::sumMix(song, n, {{1, x}});
    EXPECT_FLOAT_EQ(notDrum.left[100], x[100]);
}

TEST(SumMix, ASendWithoutAStoredReturnUsesTheRestingBus)
{
    Song song = twoTracks();
    song.tracks[0].room = 0.4;
    const std::size_t n = 9600;
    const auto x = wobble(n);
    const auto resting = Exporter::sumMix(song, n, {{1, x}});
    song.setReturn(ReturnBus(ReturnKind::room, 1));
    // A stored room return at level 1 with its other settings left alone must match having none
    // stored, sample for sample.
    EXPECT_EQ(Exporter::sumMix(song, n, {{1, x}}).left, resting.left);
    // At level 0 the return is mute, leaving only the dry signal although the send is still 0.4.
    song.setReturn(ReturnBus(ReturnKind::room, 0));
    const auto silentReturn = Exporter::sumMix(song, n, {{1, x}});
    for (std::size_t i = 0; i < n; i += 101)
        ASSERT_FLOAT_EQ(silentReturn.left[i], x[i]);
}

TEST(RenderReturn, WetOnlyAtTheBusLevel)
{
    const std::vector<float> silence(4800, 0.0f);
    for (const ReturnKind kind : allReturnKinds) {
        const auto quiet = Exporter::renderReturn(ReturnBus(kind, 1), silence, 48000);
        EXPECT_LT(energy(quiet.left) + energy(quiet.right), 1e-20); // the kernel's denormal guard at most
        const auto x = wobble(4800);
        const auto off = Exporter::renderReturn(ReturnBus(kind, 0), x, 48000);
        EXPECT_EQ(energy(off.left) + energy(off.right), 0.0);
        const auto full = Exporter::renderReturn(ReturnBus(kind, 1), x, 48000);
        const auto half = Exporter::renderReturn(ReturnBus(kind, 0.5), x, 48000);
        ASSERT_EQ(full.left.size(), x.size());
        EXPECT_GT(energy(full.left), 0.0);
        // The level is a plain factor on the wet signal, so half the level gives half the sample.
        EXPECT_NEAR(half.left[2000], full.left[2000] * 0.5f, 1e-6);
    }
    EXPECT_EQ(Exporter::returnFileName(ReturnKind::room), "Room return.wav");
    EXPECT_EQ(Exporter::returnFileName(ReturnKind::plate), "Plate return.wav");
}
