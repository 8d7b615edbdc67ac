/*
 * Holds Exporter::matchSong, which works through a scratch folder, to the result of summing the
 * whole mix in memory and matching that. MatchedSong supplies the song and its generated audio at
 * a chosen amplitude, and spotify() the loudness target both sides use. One test compares the
 * readings and the progress reports, the other cancels from inside the progress callback. Both end
 * by checking that the scratch folder is empty.
 */
#include "RuruvavOzed/Export/MasterMatch.h"

#include "RuruvavOzed/Boards/RenderCancel.h"
#include "RuruvavOzed/Song/Song.h"

#include "RuruvavOzed/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RuruvavOzed;

namespace {

constexpr std::int64_t matchLength = 2 * 48000 + 77; // not a whole number of blocks

// Drums through the drum bus, a ridden bass, sends to both returns: a mix with every delay the
// block-wise sum has to line up.
struct MatchedSong {
    Song song{"Match", 4};
    std::map<std::int64_t, std::vector<float>> audio;

    explicit MatchedSong(float amplitude)
    {
        const char* names[] = {"Kick", "Bass", "Keys", "Vocal"};
        for (std::size_t i = 0; i < 4; ++i)
            song.tracks[i].name = names[i];
        song.tracks[1].setRide(RideParam::level, {{0, -6.0}, {30000, 3.0}});
        song.tracks[2].room = 0.5;
        song.tracks[3].plate = 0.4;
        song.tracks[3].pan = 0.3;
        Master bus = Master::defaultDrumBus();
        // The bus has to be switched on here for the kick to pass through it on its way to the
        // mix.
        bus.on = true;
        bus.glue = 6;
        song.setDrumBus(bus);
        Master master = Master::defaultMaster();
        master.glue = 4;
        master.target = "spotify";
        song.master = master;
        const double hz[] = {55, 90, 330, 520};
        for (std::size_t t = 0; t < 4; ++t) {
            // Audio is keyed by track number from 1, while song.tracks is indexed from 0.
            std::vector<float>& x = audio[std::int64_t(t + 1)];
            // The bass stops 20000 frames early, at 76077 of 96077, so the sum must carry on past
            // the end of a track.
            x.resize(std::size_t(matchLength - (t == 1 ? 20000 : 0)));
            for (std::size_t i = 0; i < x.size(); ++i)
                x[i] = amplitude * float(std::sin(2 * M_PI * hz[t] * double(i) / 48000.0));
        }
    }
};

const LoudnessTarget& spotify()
{
    // The target is copied once into a static, so the returned reference stays valid between
    // tests.
    static const LoudnessTarget target = *LoudnessTarget::named("spotify");
    return target;
}

} // namespace

TEST(MasterMatchOnDisk, GivesTheGainOfTheWholeBufferMatch)
{
    struct Case {
        const char* what;
        float amplitude;
    };
    const Case cases[] = {{"a quiet mix", 0.02f}, {"a loud mix", 0.6f}, {"a silent mix", 0.0f}};
    const std::filesystem::path folder = TestFiles::emptyFolder("master-match-scratch");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MatchedSong fixture(c.amplitude);
        const Exporter::StereoPair whole = Exporter::sumMix(fixture.song, matchLength, fixture.audio);
        const MasterModel::Match want =
            MasterModel::match(fixture.song.masterBus(), spotify(), whole.left, whole.right, 48000);

        std::vector<double> seen;
        const auto got = Exporter::matchSong(fixture.song, matchLength, fixture.audio, spotify(), folder,
                                             [&](double fraction) { seen.push_back(fraction); }, nullptr);
        ASSERT_TRUE(got);
        // Compared exactly, without a tolerance: the pass over disk must do the same arithmetic in
        // the same order as the one in memory, for silence too.
        EXPECT_EQ(got->gain, want.gain);
        EXPECT_EQ(got->integratedLUFS, want.integratedLUFS);
        EXPECT_EQ(got->truePeakDBTP, want.truePeakDBTP);

        ASSERT_FALSE(seen.empty());
        // Progress may repeat a value but never go back, and it must finish on exactly 1.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_GE(seen.front(), 0.0);
        EXPECT_EQ(seen.back(), 1.0);
        EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](double f) { return f > 0 && f < 1; }), 10)
            << "the match tells how far it is within its passes";
    }
    EXPECT_TRUE(TestFiles::entries(folder).empty()) << "the scratch leaves no file behind";
}

TEST(MasterMatchOnDisk, AStopInTheSumOrInAPassGivesNothing)
{
    const MatchedSong fixture(0.05f);
    const std::filesystem::path folder = TestFiles::emptyFolder("master-match-stop");
    for (const double stopAt : {0.05, 0.3, 0.45}) { // in the sum, the first pass, the second
        SCOPED_TRACE(stopAt);
        RenderCancel cancel;
        double last = 0;
        const auto got = Exporter::matchSong(fixture.song, matchLength, fixture.audio, spotify(), folder,
                                             [&](double fraction) {
                                                 // Checked before this call can cancel, so the report
                                                 // that reaches stopAt passes and any report after it
                                                 // fails the test.
                                                 EXPECT_FALSE(cancel.isCancelled()) << "no progress after a stop";
                                                 last = fraction;
                                                 if (fraction >= stopAt)
                                                     cancel.cancel();
                                             },
                                             &cancel);
        // A stopped match yields an empty result rather than a gain from a partial measurement.
        EXPECT_FALSE(got);
        EXPECT_LT(last, 1.0);
    }
    EXPECT_TRUE(TestFiles::entries(folder).empty());
}
