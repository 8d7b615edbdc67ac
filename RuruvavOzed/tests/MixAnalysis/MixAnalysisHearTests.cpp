// The mix ear against an independent meter (libebur128) on audio made by sox, and the ear's own
// rules for bars, pans, masking and averages.
#include "RuruvavOzed/Export/Mix.h"
#include "RuruvavOzed/Mastering/MasterModel.h"
#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/Song/Song.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "RuruvavOzed/Song/Track.h"
#include "RuruvavOzed/tests/MixAnalysis/SoxAudio.h"
#include "TrackerEngine/ear_kernel/ek_kernel.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace RuruvavOzed;

namespace {

// One signal's readings from the outside meter, in the units of the Hearing fields they are
// compared with: LUFS, dB true peak and LU.
struct Reference {
    double integrated = 0;
    double truePeakDB = 0;
    double range = 0;
};

Reference libebur128(const std::vector<std::vector<float>>& channels, int rate)
{
    // Channel 0 sets the frame count for the whole signal, so there must be at least one channel
    // and the others must be at least as long.
    const size_t frames = channels[0].size();
    const auto count = unsigned(channels.size());
    // libebur128 takes interleaved samples: sample i of channel c lands at i * count + c, so in
    // stereo frame 3 fills places 6 and 7.
    std::vector<float> interleaved(frames * count);
    for (size_t i = 0; i < frames; ++i)
        for (unsigned c = 0; c < count; ++c) interleaved[i * count + c] = channels[c][i];
    // Each getter below needs its own mode flag here; without it the getter returns an error and
    // the field would stay at 0.
    ebur128_state* st = ebur128_init(count, unsigned(rate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK | EBUR128_MODE_LRA);
    ebur128_add_frames_float(st, interleaved.data(), frames);
    Reference r;
    ebur128_loudness_global(st, &r.integrated);
    ebur128_loudness_range(st, &r.range);
    double peak = 0;
    // The meter gives true peak per channel and as a linear amplitude, so the highest channel is
    // taken first and turned into dB afterwards: 1.0 becomes 0 dB, 0.5 about -6 dB.
    for (unsigned c = 0; c < count; ++c) {
        double p = 0;
        ebur128_true_peak(st, c, &p);
        peak = std::max(peak, p);
    }
    r.truePeakDB = 20 * std::log10(peak);
    ebur128_destroy(&st);
    return r;
}

// Passes a sox channel list on in the ear's own form, where a null right channel means mono.
// Channels past the second are not heard.
Hearing hearChannels(const std::vector<std::vector<float>>& channels, int rate,
                     const std::optional<TempoGrid>& grid = std::nullopt)
{
    return MixAnalysis::hear(channels[0], channels.size() > 1 ? &channels[1] : nullptr, rate, grid);
}

class SoxHearing : public ::testing::Test {
protected:
    // Skipping in SetUp also keeps the test body from running, so a machine without sox reports
    // these tests as skipped and not as failed.
    void SetUp() override
    {
        if (!TestFiles::haveTool("sox")) GTEST_SKIP() << "sox is needed (tools/install-deps.sh --tests)";
    }
};

} // namespace

TEST_F(SoxHearing, LoudnessAndTruePeakAgreeWithLibebur128)
{
    const auto dir = SoxAudio::folder("ebur128");
    struct Case {
        const char* name;
        const char* format;
        const char* effects;
    };
    const Case cases[] = {
        {"pink noise stereo 48k", "-r 48000 -c 2 -b 24", "synth 12 pinknoise vol 0.3"},
        {"sine 997 Hz mono 44.1k", "-r 44100 -c 1 -b 24", "synth 8 sine 997 vol 0.5"},
        {"brown noise with a quiet middle", "-r 48000 -c 2 -b 24",
         "synth 20 brownnoise vol 0.4 fade q 2 20 3 tremolo 0.2 90"},
        {"square 3 kHz near full scale", "-r 48000 -c 2 -b 24", "synth 6 square 3001 vol 0.9"},
        {"detuned sines 96k", "-r 96000 -c 2 -b 24", "synth 6 sine 440 sine 443 vol 0.7"},
    };
    // All cases write the same file, so each one must be read and measured before the next
    // overwrites it. The trace puts the case's name into a failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / "signal.wav";
        const auto channels = SoxAudio::make(file, c.format, c.effects);
        // The rate comes from the written file and not from the format text, so the ear and the
        // meter both work at the rate the samples really have.
        const int rate = int(WAVFile::read(file).info.sampleRate);
        const Hearing h = hearChannels(channels, rate);
        const Reference ref = libebur128(channels, rate);
        // The reading is optional, so its presence is asserted before it is dereferenced; a
        // missing one ends the test here.
        ASSERT_TRUE(h.integratedLUFS);
        EXPECT_NEAR(*h.integratedLUFS, ref.integrated, 0.1);
        ASSERT_TRUE(h.truePeakDBTP);
        // True peak is estimated by interpolating between samples, and two meters may interpolate
        // differently, hence a wider tolerance than for integrated loudness.
        EXPECT_NEAR(*h.truePeakDBTP, ref.truePeakDB, 0.2);
        EXPECT_NEAR(h.loudnessRangeLU, ref.range, 0.5);
    }
}

TEST_F(SoxHearing, SinesAtBandCentresReadEqualInTheirBandAndLowInTheNeighbours)
{
    const auto dir = SoxAudio::folder("bands");
    std::vector<double> own;
    for (int k = 9; k < MixAnalysis::bandCount; ++k) {   // 250 Hz upward
        SCOPED_TRACE(MixAnalysis::bandNames[k]);
        const double centre = ek_band_centre(k);
        // Every sine has the same amplitude, 0.25, so any difference between the collected
        // readings comes from the bands and not from the signal.
        const auto channels = SoxAudio::make(dir / "sine.wav", "-r 48000 -c 1 -b 24",
                                             "synth 4 sine " + std::to_string(centre) + " vol 0.25");
        const Hearing h = hearChannels(channels, 48000);
        ASSERT_TRUE(h.bands[k]);
        own.push_back(*h.bands[k]);
        // Below 1 kHz only the band's own level is checked; the 20 dB drop to the neighbours is
        // asked for from 1 kHz up.
        if (centre >= 1000) {
            for (int side : {k - 1, k + 1}) {
                // The top band has no upper neighbour. The lower index needs no check, since k
                // starts at 9.
                if (side >= MixAnalysis::bandCount) continue;
                // A neighbour without a reading counts as -200 dB and so passes: hearing nothing
                // there is low enough.
                const double neighbour = h.bands[side].value_or(-200);
                EXPECT_LE(neighbour, *h.bands[k] - 20) << "band " << MixAnalysis::bandNames[side];
            }
        }
    }
    // Compares the extremes across all tested bands, so a slow drift from band to band fails too,
    // even where each pair of neighbours lies close together.
    const auto [low, high] = std::minmax_element(own.begin(), own.end());
    EXPECT_LE(*high - *low, 0.5);
}

TEST_F(SoxHearing, TrackPannedHardReadsFullBalance)
{
    const auto dir = SoxAudio::folder("pan");
    const auto channels = SoxAudio::make(dir / "gtr.wav", "-r 48000 -c 1 -b 24", "synth 3 pinknoise vol 0.3");
    for (double pan : {-1.0, 1.0}) {
        Track track(1, "Gtr");
        track.pan = pan;
        const Hearing h = MixAnalysis::hearTrack(track, channels[0], 48000, std::nullopt, false);
        // A hard pan leaves one side silent, where a true ratio would be infinite. The reading
        // stops at 60 dB instead and takes the sign of the pan: -60 for -1, +60 for 1.
        EXPECT_DOUBLE_EQ(h.balanceDB, 60 * pan);
    }
    // This track keeps its default pan. Both sides then carry the same signal, so correlation is
    // 1, balance is 0 and width, with no difference between the sides, sits at its -60 floor.
    Track centre(2, "Gtr");
    const Hearing h = MixAnalysis::hearTrack(centre, channels[0], 48000, std::nullopt, false);
    EXPECT_NEAR(h.correlation, 1, 1e-9);
    EXPECT_DOUBLE_EQ(h.widthDB, -60);
    EXPECT_NEAR(h.balanceDB, 0, 1e-9);
}

TEST(MixAnalysisHear, NothingToHearGivesTheEmptyHearing)
{
    const TempoGrid grid{120, 4, 4, 48000};
    const std::vector<float> none, some(4800, 0.5f);
    // A right channel that is given but empty still makes the hearing stereo, which is why
    // correlation reads 0 here, while the mono call below reads 1.
    const Hearing empty = MixAnalysis::hear(none, &none, 48000, grid);
    EXPECT_EQ(empty, Hearing::empty(true));
    EXPECT_EQ(empty.correlation, 0);
    // There are samples here but no rate, so they have no length in time: neither bars nor
    // loudness can come out.
    const Hearing noRate = MixAnalysis::hear(some, nullptr, 0, grid);
    EXPECT_TRUE(noRate.bars.empty());
    EXPECT_EQ(noRate.correlation, 1);
    EXPECT_FALSE(noRate.integratedLUFS);
}

TEST(MixAnalysisHear, UnequalChannelsAreHeardOverTheShorter)
{
    // Left lasts 3 s and right 2 s plus 100 samples. The shorter one rules, giving 96100 / 48000,
    // about 2.002 s.
    const std::vector<float> left(48000 * 3, 0.25f), right(48000 * 2 + 100, 0.25f);
    const Hearing h = MixAnalysis::hear(left, &right, 48000);
    EXPECT_DOUBLE_EQ(h.seconds, (48000.0 * 2 + 100) / 48000);
    // A second that has only begun gets an entry as well, so 2.002 s gives three entries and not
    // two.
    EXPECT_EQ(h.shortTermLUFS.size(), 3u);
}

TEST(MixAnalysisHear, ShortTermReadingsOnePerSecondStartAbsent)
{
    // 120000 samples are 2.5 s. Short-term loudness is measured over a 3 s window, which this tone
    // cannot fill, so the three entries exist but hold no reading.
    std::vector<float> tone(48000 * 5 / 2);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * float(std::sin(i * 0.05));
    const Hearing h = MixAnalysis::hear(tone, nullptr, 48000);
    ASSERT_EQ(h.shortTermLUFS.size(), 3u);
    for (const auto& reading : h.shortTermLUFS) EXPECT_FALSE(reading);
}

TEST(MixAnalysisHear, BarsFollowTheGridAndTheActivityFloor)
{
    // 5 s at 120 BPM in 4/4: bars of 2 s at 0, 2 and 4 s, the last one second long.
    const double quiet = std::pow(10.0, -50.0 / 20), louder = std::pow(10.0, -49.9 / 20);
    std::vector<float> audio(48000 * 5);
    for (size_t i = 0; i < audio.size(); ++i) {
        // At 48 kHz a 2 s bar is 96000 samples, so the level changes exactly on the bar lines:
        // quiet, louder, then silence.
        const double level = i < 96000 ? quiet : i < 192000 ? louder : 0.0;
        audio[i] = float((i % 2 ? 1 : -1) * level);   // square wave: RMS equals its level
    }
    const Hearing h = MixAnalysis::hear(audio, nullptr, 48000, TempoGrid{120, 4, 4, 48000});
    ASSERT_EQ(h.bars.size(), 3u);
    // Bars are numbered from 1 while the list is indexed from 0.
    EXPECT_EQ(h.bars[2].bar, 3);
    EXPECT_DOUBLE_EQ(h.bars[1].startSeconds, 2.0);
    EXPECT_DOUBLE_EQ(h.bars[2].startSeconds, 4.0);
    EXPECT_FALSE(h.bars[0].active);   // -50.0 exactly is not above the floor
    EXPECT_TRUE(h.bars[1].active);
    // Digital silence gives no RMS reading at all, not a very low number, and a bar without one is
    // inactive.
    EXPECT_FALSE(h.bars[2].rmsDBFS);
    EXPECT_FALSE(h.bars[2].active);
    EXPECT_EQ(h.activeBars(), 1);
}

TEST(MixAnalysisHear, GridsThatCannotPlaceBarsHearNoBars)
{
    const std::vector<float> audio(48000, 0.1f);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // Each grid spoils one value: tempo, beats, beat unit or rate, by zero, a negative number,
    // infinity or NaN. The last is finite and positive, but at 1e300 BPM a bar lasts about 1e-293
    // samples, far less than one.
    const TempoGrid grids[] = {
        {0, 4, 4, 48000}, {-120, 4, 4, 48000}, {inf, 4, 4, 48000}, {nan, 4, 4, 48000},
        {120, 0, 4, 48000}, {120, -3, 4, 48000}, {120, 4, 0, 48000}, {120, 4, 4, 0},
        {120, 4, 4, nan}, {1e300, 4, 4, 48000},
    };
    for (const TempoGrid& grid : grids) {
        const Hearing h = MixAnalysis::hear(audio, nullptr, 48000, grid);
        EXPECT_TRUE(h.bars.empty()) << grid.bpm << " " << grid.numerator << "/" << grid.denominator;
        // Only the bars depend on the grid, so the loudness must still be there.
        EXPECT_TRUE(h.integratedLUFS);
    }
}

TEST(MixAnalysisMasking, AHearingByItselfIsFullyCoveredInEveryCountedBand)
{
    std::vector<float> audio(48000 * 8);
    // A fixed start value gives the same noise on every run. The generator relies on unsigned
    // arithmetic wrapping at 32 bits.
    uint32_t x = 7;
    for (auto& s : audio) {
        x = x * 1664525u + 1013904223u;
        // The shift leaves 24 bits, 0 to 2^24 - 1. Taking off 2^23 centres them around zero, and
        // the division and factor bring them to between -0.2 and 0.2.
        s = 0.2f * float(int32_t(x >> 8) - (1 << 23)) / float(1 << 23);
    }
    const Hearing h = MixAnalysis::hear(audio, nullptr, 48000, TempoGrid{120, 4, 4, 48000});
    const auto bands = MixAnalysis::masking(h, h);
    // Without this the loop below would pass on an empty list and check nothing.
    ASSERT_FALSE(bands.empty());
    for (size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].covered, 1);
        EXPECT_EQ(bands[i].gapDB, 0);
        EXPECT_DOUBLE_EQ(bands[i].centreHz, ek_band_centre(int32_t(bands[i].band)));
        // Strictly rising band numbers show both that the result is sorted and that no band
        // appears twice.
        if (i) {
            EXPECT_LT(bands[i - 1].band, bands[i].band);
        }
    }
}

TEST(MixAnalysisMasking, CoverageGapAndOrderFromBarReadings)
{
    // Builds a bar with just the given band levels and the other bands absent. The RMS is the same
    // for active and inactive bars, so the flag alone tells them apart.
    const auto bar = [](bool active, std::vector<std::pair<int, double>> levels) {
        BarHearing b;
        b.active = active;
        b.rmsDBFS = -20;
        b.bands.assign(28, std::nullopt);
        for (auto [k, v] : levels) b.bands[k] = v;
        return b;
    };
    Hearing covered, covering;
    // Bar 3 is inactive on the covered side, so its 0 dB in band 5 neither raises the peak nor
    // counts as a covered bar.
    covered.bars = {bar(true, {{5, -10}, {6, -20}, {7, -45}}), bar(true, {{5, -10}, {6, -20}}),
                    bar(false, {{5, 0}}), bar(true, {{5, -12}})};
    covering.bars = {bar(false, {{5, -12}, {6, -30}}), bar(true, {{5, -4}, {6, -26}}), bar(true, {{5, 0}})};
    const auto result = MixAnalysis::masking(covered, covering);
    // Band 7 lies 35 dB under the peak (-10): not counted. Bar 4 lies past the covering's bars.
    ASSERT_EQ(result.size(), 2u);
    // Band 5 counts bars 1 and 2, with gaps of -12 + 10 = -2 and -4 + 10 = 6 dB. Both count as
    // covered, so a covering that is slightly quieter still covers. Its own bar 1 is inactive and
    // is used all the same.
    EXPECT_EQ(result[0].band, 5);
    EXPECT_DOUBLE_EQ(result[0].covered, 1.0);
    EXPECT_DOUBLE_EQ(result[0].gapDB, (-2.0 + 6.0) / 2);
    EXPECT_EQ(result[1].band, 6);
    // Band 6 has gaps of -10 and -6 dB, and only the second counts as covered: one bar of two is
    // 0.5. The gap is averaged over covered bars alone, hence -6 and not -8.
    EXPECT_DOUBLE_EQ(result[1].covered, 0.5);
    EXPECT_DOUBLE_EQ(result[1].gapDB, -6.0);

    Hearing silent;
    // The louder bar is inactive, and -61 dB in the active one is too low to count although it is
    // that band's own peak.
    silent.bars = {bar(false, {{5, -10}}), bar(true, {{5, -61}})};
    EXPECT_TRUE(MixAnalysis::masking(silent, covering).empty());
    EXPECT_TRUE(MixAnalysis::masking(covered, Hearing{}).empty());
}

TEST(MixAnalysisAverages, LoudnessAndMeanDB)
{
    // The mean is taken over power and not over dB: (0.1 + 0.01) / 2 = 0.055, which is -12.6 dB,
    // where averaging the dB figures would give -15.
    EXPECT_NEAR(MixAnalysis::meanDB({-10, -20}), -12.596, 0.001);
    EXPECT_EQ(MixAnalysis::meanDB({}), -70);
    EXPECT_EQ(MixAnalysis::meanDB({-4000}), -70);   // its power underflows to 0
    Hearing h;
    // One entry per second. The calls below take a range of seconds whose end is exclusive: 2 to 3
    // reads only the -20. A range reaching outside the list is clipped, and one with no reading in
    // it gives no value.
    h.shortTermLUFS = {std::nullopt, std::nullopt, -20.0, -10.0, std::nullopt};
    EXPECT_NEAR(*MixAnalysis::loudness(h, -3, 10), -12.596, 0.001);
    EXPECT_EQ(*MixAnalysis::loudness(h, 2, 3), -20);
    EXPECT_FALSE(MixAnalysis::loudness(h, 3, 3));
    EXPECT_FALSE(MixAnalysis::loudness(h, 0, 2));
    EXPECT_FALSE(MixAnalysis::loudness(h, 5, 9));
}

TEST(MixAnalysisHearMix, HearsTheExportMixThroughTheMasterOnTheSongsGrid)
{
    Song song("Mix", 2);
    // A bar of three beats at 90 BPM lasts 3 * 60 / 90 = 2 s, so the 3 s of audio give one full
    // bar and one half bar. The song's denominator stays at its default, which must match the 4 in
    // the grid below.
    song.bpm = 90;
    song.numerator = 3;
    // Unequal pan and level make the sum depend on the track settings, so a hearing that ignored
    // them would not match sumMix.
    song.tracks[0].pan = -0.5;
    song.tracks[1].level = 0.5;
    const std::int64_t length = 48000 * 3;
    std::map<std::int64_t, std::vector<float>> audio;
    for (const Track& track : song.tracks) {
        std::vector<float> tone(length);
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.02f * float(std::sin(i * 0.01 * double(track.id)));
        // Audio is looked up by track id and not by the track's place in the song.
        audio[track.id] = tone;
    }
    const Exporter::StereoPair sum = Exporter::sumMix(song, length, audio);
    const TempoGrid grid{90, 3, 4, 48000};

    // Master off: the plain sum, bars of 3 beats at 90 BPM (2 s).
    const Hearing plain = MixAnalysis::hearMix(song, audio, length);
    // The whole hearings are compared exactly, so hearMix must feed the ear the very samples
    // sumMix makes, at 48 kHz and on the song's grid.
    EXPECT_EQ(plain, MixAnalysis::hear(sum.left, &sum.right, 48000, grid));
    ASSERT_EQ(plain.bars.size(), 2u);
    EXPECT_DOUBLE_EQ(plain.bars[1].startSeconds, 2.0);

    // Master on: what the master makes of that sum.
    Master master = Master::defaultMaster();
    master.on = true;
    master.gain = 6;
    song.master = master;
    // Built from the same settings and rate as the song's master, so its output can serve as the
    // expected signal for hearMix.
    MasterModel model(master, 48000);
    const auto [left, right] = model.render(sum.left, sum.right);
    const Hearing mastered = MixAnalysis::hearMix(song, audio, length);
    EXPECT_EQ(mastered, MixAnalysis::hear(left, &right, 48000, grid));
    ASSERT_TRUE(mastered.integratedLUFS && plain.integratedLUFS);
    // Over 3 LU shows that the gain of 6 reached the hearing, without fixing how much of it the
    // whole master lets through.
    EXPECT_GT(*mastered.integratedLUFS, *plain.integratedLUFS + 3);
    // The sum before the master, without bars, is what hearing sumMix's whole pair gives.
    EXPECT_EQ(MixAnalysis::hearSum(song, audio, length), MixAnalysis::hear(sum.left, &sum.right, 48000));

    // A track with no audio adds nothing; a length of nothing hears nothing.
    EXPECT_EQ(MixAnalysis::hearMix(song, {}, length).integratedLUFS, std::nullopt);
    EXPECT_EQ(MixAnalysis::hearMix(song, audio, 0), Hearing::empty(true));
}
