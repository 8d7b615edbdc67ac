/*
 * Checks how MixAnalysis::sections cuts a song into named, ranked sections from the bars of the
 * sum and, where given, of the vocal and the solo. Most tests write bar levels by hand: run spells
 * them out, bars turns them into BarHearing values, and expectSections compares names and bar
 * ranges. A null vocal or solo pointer stands for a song without that part. The generated song
 * goes the whole way instead, from sox stems through hear to the sections.
 */
#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/Song/JSONFields.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "RuruvavOzed/tests/MixAnalysis/SoxAudio.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

using namespace RuruvavOzed;

namespace {

// Bars from a list of levels: a number is an active bar at that RMS, NAN a silent bar.
std::vector<BarHearing> bars(const std::vector<double>& levels)
{
    std::vector<BarHearing> result;
    for (size_t i = 0; i < levels.size(); ++i) {
        BarHearing b;
        b.bar = int64_t(i) + 1;
        // NaN marks silence in the test lists only; the bar itself simply keeps no RMS.
        if (!std::isnan(levels[i])) b.rmsDBFS = levels[i];
        // Uses the ear's own floor and the same strict comparison, so a bar at exactly the floor
        // is inactive. The RMS must be set before this line.
        b.active = b.rmsDBFS && *b.rmsDBFS > MixAnalysis::activityFloorDBFS;
        result.push_back(b);
    }
    return result;
}

// Spells out runs of equal bars: {{2, -20}, {3, -10}} becomes five levels, two at -20 and three at
// -10.
std::vector<double> run(std::initializer_list<std::pair<int, double>> pieces)
{
    std::vector<double> levels;
    for (auto [count, level] : pieces) levels.insert(levels.end(), size_t(count), level);
    return levels;
}

// Bar numbers count from 1, and last belongs to the section.
struct Expected {
    std::string name;
    int64_t first, last;
};

void expectSections(const std::vector<MixSection>& got, const std::vector<Expected>& want)
{
    // A failed assertion leaves only this helper, not the calling test, but it keeps the loop from
    // indexing past a shorter result.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].name, want[i].name) << i;
        EXPECT_EQ(got[i].first, want[i].first) << i;
        EXPECT_EQ(got[i].last, want[i].last) << i;
    }
}

} // namespace

TEST(MixSections, UndividedSongsGiveTheWholeSong)
{
    const double silent = NAN;
    struct Case {
        const char* why;
        std::vector<double> levels;
        int64_t last;
    };
    // The second case has a 10 dB step but only seven bars. In the third only bars 3 to 9 are
    // active, again seven, yet the one section still spans all 12. The last steps by 2.99 dB, just
    // under the limit.
    const Case cases[] = {
        {"no bars", {}, 1},
        {"seven bars", run({{3, -20}, {4, -10}}), 7},
        {"active span of seven", run({{2, silent}, {7, -20}, {3, silent}}), 12},
        {"steady level", run({{16, -20}}), 16},
        {"steps under 3 dB", run({{8, -20}, {8, -17.01}}), 16},
    };
    for (const Case& c : cases) {
        const auto result = MixAnalysis::sections(bars(c.levels), nullptr, nullptr);
        ASSERT_EQ(result.size(), 1u) << c.why;
        EXPECT_EQ(result[0].kind, "whole");
        EXPECT_EQ(result[0].name, "the whole song");
        EXPECT_EQ(result[0].first, 1);
        EXPECT_EQ(result[0].last, c.last) << c.why;
        EXPECT_EQ(result[0].energyRank, 1);
    }
    // Even without bars there is one section, so the first entry can be read here.
    const auto empty = MixAnalysis::sections({}, nullptr, nullptr);
    EXPECT_EQ(empty[0].barsText(), "bar 1");
    EXPECT_FALSE(empty[0].loudnessDBFS);
}

TEST(MixSections, LoudnessStepOfThreeDBCutsAndSilenceJoinsTheEnds)
{
    const double silent = NAN;
    // The step is 3.05 dB at bar 11. The two silent bars in front go to the first section, giving
    // 1 to 10, and the three at the end to the second, giving 11 to 21.
    const auto song = bars(run({{2, silent}, {8, -23.05}, {8, -20}, {3, silent}}));
    const auto result = MixAnalysis::sections(song, nullptr, nullptr);
    expectSections(result, {{"intro", 1, 10}, {"outro", 11, 21}});
    EXPECT_EQ(result[1].energyRank, 1);
    EXPECT_EQ(result[0].barsText(), "bars 1–10");
    // The silent bars belong to the section but not to its loudness; averaged in as zero power,
    // they would pull it down to about -24.0.
    EXPECT_NEAR(*result[0].loudnessDBFS, -23.05, 1e-9);

    const auto under = bars(run({{8, -23}, {8, -20.01}}));
    EXPECT_EQ(MixAnalysis::sections(under, nullptr, nullptr).size(), 1u);
}

TEST(MixSections, VocalCutsWhereItHoldsTwoBars)
{
    // The sum is perfectly level, so the cuts can only come from the vocal: one where it enters at
    // bar 9, one where it ends after bar 12.
    const auto sum = bars(run({{16, -20}}));
    const double off = NAN;
    // The vocal list ends at bar 12: beyond its end it counts as silent, so it drops out there.
    const auto enters = bars(run({{8, off}, {4, -20}}));
    const auto result = MixAnalysis::sections(sum, &enters, nullptr);
    expectSections(result, {{"intro", 1, 8}, {"chorus", 9, 12}, {"outro", 13, 16}});
    EXPECT_TRUE(result[1].vocal);
    EXPECT_FALSE(result[0].vocal);
    EXPECT_EQ(result[0].energyRank, 1) << "equal loudness keeps song order";
    EXPECT_EQ(result[2].energyRank, 3);
}

TEST(MixSections, ShortSectionsJoinTheCloserNeighbourAndTiesThePrevious)
{
    const double off = NAN;
    // Two silent bars are enough to cut the vocal on both sides, but a section of two bars is too
    // short to stand, so it must join a neighbour.
    const auto vocal = bars(run({{6, -20}, {2, off}, {8, -20}}));   // cuts at bars 7 and 9
    // The two-bar gap lies 1.5 dB from the section before and 0.5 dB from the one after.
    const auto closer = bars(run({{6, -20}, {2, -21.5}, {8, -22}}));
    expectSections(MixAnalysis::sections(closer, &vocal, nullptr), {{"chorus", 1, 6}, {"verse", 7, 16}});
    // Equally far from both: it joins the previous one.
    const auto flat = bars(run({{16, -20}}));
    // A name gets a number only when it occurs more than once; in the case above, chorus and verse
    // stay plain.
    expectSections(MixAnalysis::sections(flat, &vocal, nullptr), {{"chorus 1", 1, 8}, {"chorus 2", 9, 16}});
}

TEST(MixSections, KindsRanksAndNumbering)
{
    const double off = NAN;
    // verse at -20, chorus at -16, verse, chorus; the vocal sings throughout.
    const auto sum = bars(run({{8, -20}, {8, -16}, {8, -20}, {8, -16}}));
    // The vocal holds one level throughout, so it adds no cut, and the 4 dB steps of the sum alone
    // set the borders.
    const auto vocal = bars(run({{32, -25}}));
    const auto result = MixAnalysis::sections(sum, &vocal, nullptr);
    expectSections(result, {{"verse 1", 1, 8}, {"chorus 1", 9, 16}, {"verse 2", 17, 24}, {"chorus 2", 25, 32}});
    // Rank 1 is the loudest. The two choruses are equally loud, so the earlier one comes first,
    // and the verses follow at 3 and 4.
    EXPECT_EQ(result[1].energyRank, 1);
    EXPECT_EQ(result[3].energyRank, 2);
    EXPECT_EQ(result[0].energyRank, 3);
    EXPECT_TRUE(result[0].vocal);

    // Without vocal: intro, a solo (share 1) and a bridge, then the outro.
    const auto soloBars = bars(run({{8, off}, {8, -20}}));
    const auto noVocal = MixAnalysis::sections(sum, nullptr, &soloBars);
    expectSections(noVocal, {{"intro", 1, 8}, {"solo", 9, 16}, {"bridge", 17, 24}, {"outro", 25, 32}});
    EXPECT_TRUE(noVocal[1].solo);
}

TEST(MixSections, JSONLeavesOutAbsentLoudness)
{
    // The empty value is the loudness; every other field is set, so the round trip below covers
    // them too.
    MixSection s{"verse", "verse 2", 9, 16, std::nullopt, 3, true, false};
    const auto j = s.toJSON();
    EXPECT_FALSE(j.contains("loudnessDBFS"));
    EXPECT_EQ(MixSection::fromJSON(j), s);
    // An absent loudness is valid, but the vocal flag is required: leaving it out must throw and
    // not quietly read as false.
    auto broken = j;
    broken.erase("vocal");
    EXPECT_THROW(MixSection::fromJSON(broken), JSONFields::DecodingError);
}

// A song made by sox, one bar a second (240 BPM in 4/4): drums, bass and guitar from bar 1, the
// vocal from bar 9, everything 4 dB up from bar 17 (chorus), a guitar solo without vocal from bar
// 25, and the chorus again from bar 33 to 40.
TEST(MixSections, GeneratedSongGivesItsSections)
{
    if (!TestFiles::haveTool("sox")) GTEST_SKIP() << "sox is needed";
    const auto dir = SoxAudio::folder("sections");
    const std::string format = "-r 22050 -c 1 -b 24";
    // One stem: eight-bar pieces, each a sox synth (or silence) at a gain in dB.
    const auto stem = [&](const std::string& name, const std::string& sound, std::vector<double> gains) {
        std::string parts;
        for (size_t i = 0; i < gains.size(); ++i) {
            const auto piece = dir / (name + std::to_string(i) + ".wav");
            // With -n sox has no input file, so trimming gives 8 s of silence, the same length as
            // a sounding piece. The stems therefore stay aligned.
            const std::string effects = std::isnan(gains[i])
                ? "trim 0 8"
                : "synth 8 " + sound + " gain " + std::to_string(gains[i]);
            SoxAudio::sox("-n " + format + " " + TestFiles::quoted(piece) + " " + effects);
            parts += TestFiles::quoted(piece) + " ";
        }
        // Given several inputs, sox joins them end to end in the order named, so the pieces must
        // be listed in song order.
        SoxAudio::sox(parts + TestFiles::quoted(dir / (name + ".wav")));
        return WAVFile::read(dir / (name + ".wav")).channels[0];
    };
    const double off = NAN;
    const auto drums = stem("drums", "pinknoise", {-20, -20, -16, -20, -16});
    const auto bass = stem("bass", "sine 82", {-18, -18, -14, -18, -14});
    const auto guitar = stem("guitar", "square 196", {-30, -30, -26, off, -26});
    const auto solo = stem("solo", "sawtooth 660", {off, off, off, -17, off});
    const auto vocal = stem("vocal", "sine 440", {off, -20, -16, off, -16});
    std::vector<float> mix(drums.size());
    // Every stem is five pieces of 8 s at one rate, so the drums' length serves as the index range
    // for all of them.
    for (size_t i = 0; i < mix.size(); ++i) mix[i] = drums[i] + bass[i] + guitar[i] + solo[i] + vocal[i];

    // Four beats at 240 BPM last one second, so an 8 s piece is eight bars and the five pieces
    // make 40.
    const TempoGrid grid{240, 4, 4, 22050};
    const Hearing sum = MixAnalysis::hear(mix, nullptr, 22050, grid);
    const Hearing voice = MixAnalysis::hear(vocal, nullptr, 22050, grid);
    const Hearing lead = MixAnalysis::hear(solo, nullptr, 22050, grid);
    ASSERT_EQ(sum.bars.size(), 40u);
    const auto result = MixAnalysis::sections(sum.bars, &voice.bars, &lead.bars);
    expectSections(result, {{"intro", 1, 8}, {"verse", 9, 16}, {"chorus 1", 17, 24}, {"solo", 25, 32},
                            {"chorus 2", 33, 40}});
    std::vector<int64_t> ranks;
    for (const auto& s : result) ranks.push_back(s.energyRank);
    // In song order: the intro is the quietest at 5, the first chorus the loudest at 1, and the
    // solo comes third, behind both choruses.
    EXPECT_EQ(ranks, (std::vector<int64_t>{5, 4, 1, 3, 2}));
    EXPECT_TRUE(result[3].solo);
    EXPECT_FALSE(result[3].vocal);
    EXPECT_TRUE(result[2].vocal);
}
