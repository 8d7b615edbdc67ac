// The whole-song mix pass's planners on hand-made parts and hearings.
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"

#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace OxbaneStudio;
using RuruvavOzed::Hearing;
using RuruvavOzed::MixSection;
using RuruvavOzed::Spread;
using RuruvavOzed::StemRole;
using RuruvavOzed::Track;
using RuruvavOzed::TrackRole;

namespace {

// Takes the fader in decibels and stores it as the linear gain a Track holds, 10^(dB/20): 0 gives
// 1, -2 gives about 0.794, and -INFINITY gives exactly 0, which is how a test makes a fader that
// is fully down. The pan goes in unconverted on the track's own scale, so 0.4 here stands for 40
// in the maps planPans returns.
MixPart part(std::int64_t id, const char *name, std::optional<TrackRole> role, double levelDB = 0, double pan = 0)
{
    Track track(id, name);
    track.role = role;
    track.level = std::pow(10.0, levelDB / 20);
    track.pan = pan;
    return MixPart::of(track);
}

// Only the integrated loudness is set and the other fields keep their defaults. That is enough for
// planLevels, but a test that works bar by bar has to fill in bars itself.
Hearing heardAt(double lufs)
{
    Hearing hearing;
    hearing.integratedLUFS = lufs;
    return hearing;
}

// The same low and high fill both range pairs of the Spread, so a test using this helper cannot
// tell which pair the code under test reads.
Spread spread(double median, double low, double high) { return Spread{median, low, high, low, high, 10}; }

// Bars count from 1 and both ends belong to the section, so 1 to 8 is eight bars. The kind decides
// which ride applies, while the name is only what the printed lines show, as in "chorus 1".
MixSection section(const char *kind, const char *name, std::int64_t first, std::int64_t last)
{
    MixSection made;
    made.kind = kind;
    made.name = name;
    made.first = first;
    made.last = last;
    return made;
}

// Balances used when no reference document is given. The figures below follow from it: guitar sits
// 3 LU over the drums and bass 1 LU under them.
const MixBalances textbook = ZorloStudioTools::balances(std::nullopt);

TEST(LevelPlans, FamiliesMoveTowardsTheirBalanceOverTheAnchor)
{
    // Two equal sources add 10*log10(2) = 3.0103 dB, so kick and snare at -23.0103 make one drum
    // family at -20. Loudness is heard with the fader already applied: the guitar at -19 is 1 LU
    // over the drums, its goal is 3, so it needs +2 on top of its present -2 dB.
    const std::vector<MixPart> band{part(1, "Kick", TrackRole::kick), part(2, "Snare", TrackRole::snare), part(3, "Bass", TrackRole::bass),
                                    part(4, "Gtr", TrackRole::electric, -2)};
    // Kick and snare sum to -20 LUFS; the bass is 0.4 LU from its goal; the guitar wants 2 LU more.
    const std::map<std::int64_t, Hearing> heard{{1, heardAt(-23.0103)}, {2, heardAt(-23.0103)}, {3, heardAt(-20.6)}, {4, heardAt(-19)}};
    const LevelPlan plan = ZorloStudioTools::planLevels(band, heard, textbook);
    EXPECT_EQ(plan.anchor, StemRole(StemRole::drums));
    // The anchor family gets no move of its own, since the others are placed against it; only bass
    // and guitar are listed, the bass even though it stays put.
    ASSERT_EQ(plan.moves.size(), 2u);
    EXPECT_EQ(plan.moves[0].family, StemRole(StemRole::bass));
    // The summed drums come to about -20.00000004, not exactly -20, so this near-exact comparison
    // holds only because the planner rounds the figures it reports.
    EXPECT_DOUBLE_EQ(plan.moves[0].hadLU, -0.6);
    EXPECT_DOUBLE_EQ(plan.moves[0].wantLU, -1);
    EXPECT_EQ(plan.moves[0].movedDB, 0) << "within half a LU: the fader stays";
    EXPECT_EQ(plan.moves[1].family, StemRole(StemRole::guitar));
    EXPECT_DOUBLE_EQ(plan.moves[1].movedDB, 2);
    // Levels holds only the faders that change, in decibels: the guitar goes from -2 to 0. Kick,
    // snare and bass are absent, so whoever applies the plan must read a missing track as
    // unchanged.
    EXPECT_EQ(plan.levels, (std::map<std::int64_t, double>{{4, 0}}));
    EXPECT_TRUE(plan.notes.isEmpty());
}

TEST(LevelPlans, ALiftPastTheFadersTopTrimsEveryHeardFader)
{
    // The last part has a gain of 0. Although a hearing is given for it below, it takes no share
    // in the plan: it is neither balanced nor trimmed.
    const std::vector<MixPart> band{part(1, "Drums", TrackRole::drums), part(2, "Gtr", TrackRole::electric), part(3, "Keys", TrackRole::keys, -6),
                                    part(4, "Down", TrackRole::bass, -INFINITY)};
    // The guitar is heard 3 LU under the drums and wants to be 3 over, hence +6. The fader's top
    // is +3.5, so the overflow is 6 - 3.5 = 2.5, taken from the drums (0 to -2.5) and the keys (-6
    // to -8.5) as well. Lowering them all by one amount keeps the differences between them.
    const std::map<std::int64_t, Hearing> heard{{1, heardAt(-20)}, {2, heardAt(-23)}, {3, heardAt(-20)}, {4, heardAt(-20)}};
    const LevelPlan plan = ZorloStudioTools::planLevels(band, heard, textbook);
    // The guitar wants +6 dB: everything comes down 2.5 dB so it fits under +3.5.
    EXPECT_EQ(plan.levels, (std::map<std::int64_t, double>{{1, -2.5}, {2, 3.5}, {3, -8.5}}));
    ASSERT_EQ(plan.notes.size(), 1);
    EXPECT_EQ(plan.notes[0], QString::fromUtf8("Every fader trimmed by \u22122.5 dB so the lift fits the fader's top; the balances hold."));

    // From 0.52 dB the guitar needs +3, which makes 3.52. The top is a linear gain of 1.5, about
    // 3.522 dB, so this still fits. The planned level is rounded to 3.5, and the drums stay out of
    // the map because no trim was needed.
    const std::vector<MixPart> exact{part(1, "Drums", TrackRole::drums), part(2, "Gtr", TrackRole::electric, 0.52)};
    const LevelPlan atTop = ZorloStudioTools::planLevels(exact, {{1, heardAt(-20)}, {2, heardAt(-20)}}, textbook);
    EXPECT_EQ(atTop.levels, (std::map<std::int64_t, double>{{2, 3.5}})) << "3.52 dB fits: nothing trimmed";
    EXPECT_TRUE(atTop.notes.isEmpty());
}

TEST(LevelPlans, AnchorsAndMissingBalances)
{
    // Without drums another family has to be the anchor. Guitar is taken although the bass is
    // heard 10 LU louder, so loudness does not decide it.
    const std::vector<MixPart> noDrums{part(1, "Gtr", TrackRole::electric), part(2, "Bass", TrackRole::bass), part(3, "Vox", TrackRole::leadVocal)};
    const std::map<std::int64_t, Hearing> heard{{1, heardAt(-20)}, {2, heardAt(-10)}, {3, heardAt(-20)}};
    EXPECT_EQ(ZorloStudioTools::planLevels(noDrums, heard, textbook).anchor, StemRole(StemRole::guitar));

    const std::vector<MixPart> quiet{part(1, "Gtr", TrackRole::electric)};
    // With no hearings there is nothing to balance, and the plan explains this in a note instead
    // of failing.
    EXPECT_EQ(ZorloStudioTools::planLevels(quiet, {}, textbook).notes, QStringList{"No track sounds: the faders stay."});

    RuruvavOzed::MixReferenceDocument reference;
    // The number of songs appears in the source text checked below, so the size matters although
    // the songs themselves are blank.
    reference.songs.resize(3);
    // Each balance comes from the median of its spread. Strings do not come through into the
    // result, and drums are added at 0 because the figures are measured over them.
    reference.house.overDrumsLU = {{"guitar", spread(2, 1, 3)}, {"strings", spread(9, 9, 9)}};
    const MixBalances house = ZorloStudioTools::balances(reference);
    EXPECT_TRUE(house.fromReference);
    EXPECT_EQ(house.source, "the house's originals (3 reference songs)");
    EXPECT_EQ(house.overDrumsLU, (std::map<StemRole::Value, double>{{StemRole::drums, 0}, {StemRole::guitar, 2}}));
    const LevelPlan plan = ZorloStudioTools::planLevels(noDrums, heard, house);
    // A family that is heard but has no balance is skipped with a note, while the plan goes on for
    // the rest. The next step shows the stricter case, where the anchor itself has none.
    EXPECT_EQ(plan.notes, (QStringList{"The bass family has no balance in the reference; its faders stay.",
                                       "The vocal family has no balance in the reference; its faders stay."}));

    // The vocal now has a balance but the guitar, still the anchor, does not. Balances are stated
    // over the drums, so without the anchor's own figure there is no way to turn the vocal's into
    // a goal over the guitar. The whole plan stops, with no moves and no levels.
    reference.house.overDrumsLU = {{"vocal", spread(2, 1, 3)}};
    const LevelPlan noAnchor = ZorloStudioTools::planLevels(noDrums, heard, ZorloStudioTools::balances(reference));
    EXPECT_EQ(noAnchor.notes, QStringList{"The guitar family has no balance in the reference; the faders stay."});
    EXPECT_TRUE(noAnchor.levels.empty() && noAnchor.moves.empty());
}

TEST(MixPlans, PansSpreadTheBandAndLeaveCentredLeadsAlone)
{
    // The pans map lists only the parts that should move, in percent with left negative. An empty
    // map means that nothing is moved.
    struct Case {
        const char *what;
        std::vector<MixPart> parts;
        std::optional<std::int64_t> lead;
        std::map<std::int64_t, double> pans;
    };
    // Keys go 20, -20, and the third starts the mirrored round at -20 rather than 20. The third
    // guitar comes in closer at -15 instead of repeating -35. Acoustics begin on the side opposite
    // the first guitar. A name ending in L or R fixes the side whatever the order: "Keys R" gets
    // 20, and "OH L" gets -60 even as a lone left. An overhead with neither a side nor a partner
    // stays where it is.
    const std::vector<Case> cases{
        {"backing vocals around a centred lead",
         {part(1, "Vox", TrackRole::leadVocal), part(2, "BV", TrackRole::backingVocal), part(3, "BV 2", TrackRole::backingVocal)},
         1,
         {{2, -30}, {3, 30}}},
        {"a lead off centre comes back", {part(1, "Vox", TrackRole::leadVocal, 0, 0.4)}, 1, {{1, 0}}},
        {"guitars alternate, acoustics answer the first guitar",
         {part(1, "Gtr", TrackRole::electric), part(2, "Gtr 2", TrackRole::electric), part(3, "Gtr 3", TrackRole::electric),
          part(4, "Ac", TrackRole::acoustic), part(5, "Ac 2", TrackRole::acoustic)},
         std::nullopt,
         {{1, -35}, {2, 35}, {3, -15}, {4, 25}, {5, -25}}},
        {"a single overhead stays centred", {part(1, "OH", TrackRole::overheads)}, std::nullopt, {}},
        {"two overheads spread", {part(1, "OH", TrackRole::overheads), part(2, "OH 2", TrackRole::overheads)}, std::nullopt, {{1, -60}, {2, 60}}},
        {"a ride cymbal and named sides",
         {part(1, "OH Ride", TrackRole::overheads), part(2, "OH L", TrackRole::overheads), part(3, "Keys R", TrackRole::keys),
          part(4, "HH", TrackRole::hiHat), part(5, "Tom", TrackRole::toms), part(6, "Tom 2", TrackRole::toms)},
         std::nullopt,
         {{1, 30}, {2, -60}, {3, 20}, {4, -25}, {5, -35}, {6, 35}}},
        {"the cycle turns over", {part(1, "K", TrackRole::keys), part(2, "K", TrackRole::keys), part(3, "K", TrackRole::keys)}, std::nullopt,
         {{1, 20}, {2, -20}, {3, -20}}},
    };
    // The whole map is compared, so a pan planned for a part that should be left alone fails just
    // as a wrong value does.
    for (const Case &each : cases)
        EXPECT_EQ(ZorloStudioTools::planPans(each.parts, each.lead), each.pans) << each.what;
}

TEST(MixPlans, BoardsAndSendsOnlyWhereNoneIsSet)
{
    std::vector<MixPart> parts{part(1, "Vox", TrackRole::leadVocal), part(2, "Vox 2", TrackRole::leadVocal), part(3, "BV", TrackRole::backingVocal),
                               part(4, "Snare", TrackRole::snare),   part(5, "Gtr", TrackRole::electric),    part(6, "Keys", TrackRole::keys),
                               part(7, "Bass", TrackRole::bass)};
    // The song has to agree with the parts on track ids, because the board lookup goes through the
    // song while the roles come from the parts.
    RuruvavOzed::Song song("Planned", 7);
    // The bass already carries a board, so the plan must not replace it.
    song.attach(RuruvavOzed::Board("Mine", {}), 7);
    // With track 1 named as the lead, the second track with the lead vocal role is treated as a
    // backing voice. When no lead is named, as in the next check, it gets the Vocal board instead.
    EXPECT_EQ(ZorloStudioTools::planBoards(parts, song, 1),
              (std::vector<std::pair<std::int64_t, std::string>>{{1, "Vocal"}, {2, "Backing Vocals"}, {3, "Backing Vocals"}, {4, "Snare"}}));
    EXPECT_EQ(ZorloStudioTools::planBoards(parts, song, std::nullopt)[1], (std::pair<std::int64_t, std::string>{2, "Vocal"}));

    // Even a 5 percent plate send counts as set by hand, so the backing vocal drops out of the
    // planned sends.
    parts[2].track.plate = 0.05;
    // The plans are flattened into tuples so that one comparison covers their order, bus and
    // amount together. The second vocal gets 30 percent plate against the lead's 20.
    std::vector<std::tuple<std::int64_t, QString, double>> sends;
    for (const SendPlan &send : ZorloStudioTools::planSends(parts, 1))
        sends.emplace_back(send.track, send.bus, send.percent);
    EXPECT_EQ(sends, (std::vector<std::tuple<std::int64_t, QString, double>>{{1, "plate", 20}, {2, "plate", 30}, {4, "room", 15}, {6, "room", 10}}));
}

TEST(MixPlans, RidesBySection)
{
    RuruvavOzed::TempoGrid grid; // 120 BPM, 4/4, 48 kHz: a beat is 24000 samples, a bar 96000
    const std::vector<MixPart> parts{part(1, "Vox", TrackRole::leadVocal), part(2, "Bass", TrackRole::bass), part(3, "Gtr", TrackRole::electric)};
    // A single section gives no rides at all, although the guitar has a verse amount that would
    // otherwise apply.
    EXPECT_TRUE(ZorloStudioTools::planRides(parts, std::nullopt, {section("verse", "verse", 1, 8)}, {}, grid, std::nullopt).first.empty());

    // A verse between two choruses lets one run cover a ride at the very start, a return to 0 and
    // the lift of the last section.
    const std::vector<MixSection> sections{section("chorus", "chorus 1", 1, 4), section("verse", "verse", 5, 8),
                                           section("chorus", "chorus 2", 9, 12)};
    const auto [plans, source] = ZorloStudioTools::planRides(parts, std::nullopt, sections, {}, grid, std::nullopt);
    EXPECT_EQ(source, "the mixer's defaults (the reference set has no measured rides)");
    ASSERT_EQ(plans.size(), 3u);
    // Positions are in samples. Bar 5 starts at 4 * 96000 = 384000, so the +1.5 is held until one
    // beat earlier, 360000, and reaches 0 exactly on the bar line. The same ramp leads into bar 9
    // at 768000. No point follows, so the ride ends on its last value.
    EXPECT_EQ(plans[0].points, (RuruvavOzed::RidePoints{{0, 1.5}, {4 * 96000 - 24000, 1.5}, {4 * 96000, 0}, {8 * 96000 - 24000, 0}, {8 * 96000, 2}}));
    EXPECT_EQ(plans[0].line, QString::fromUtf8("Vox ride: +1.5 dB in chorus 1 (bars 1\u20134), +2 dB in chorus 2 (bars 9\u201312)"));
    EXPECT_EQ(plans[1].points, (RuruvavOzed::RidePoints{{0, 0}, {7 * 96000, 0}, {8 * 96000, 1}})) << "a one-bar ramp into the last section";
    // Only sections with a change are named: the guitar stays at 0 in the first chorus, so that
    // chorus is missing from the line.
    EXPECT_EQ(plans[2].line, QString::fromUtf8("Gtr ride: \u22121.5 dB in verse (bars 5\u20138), +1 dB in chorus 2 (bars 9\u201312)"));

    // With no solo section the solo part rides up where it plays most, never in a verse.
    Hearing soloHeard;
    // One entry for each of the 12 bars, with the part active only from bar 9, the first bar of
    // the second chorus.
    for (std::int64_t bar = 1; bar <= 12; ++bar)
        soloHeard.bars.push_back({bar, 0, -20.0, bar >= 9, {}});
    RuruvavOzed::HouseRides measured;
    // Three songs are enough for the measured amounts to replace the defaults; the next test shows
    // that two are not.
    measured.songs = 3;
    measured.soloDB = spread(9, 8, 10);
    const auto solo = ZorloStudioTools::planRides({parts[2]}, 3, sections, {{3, soloHeard}}, grid, measured);
    EXPECT_EQ(solo.second, "Valdrec's prints (3 songs measured by section)");
    ASSERT_EQ(solo.first.size(), 1u);
    EXPECT_EQ(solo.first[0].line, QString::fromUtf8("Gtr ride: +5 dB in chorus 2 (bars 9\u201312)")) << "the solo clamped to +4, the last section +1";
    // Indexes 8 to 10 are bars 9 to 11, so only bar 12 of the four-bar chorus still plays. The
    // solo ride goes, and what remains is the +1 the last section gets anyway.
    soloHeard.bars[8].active = soloHeard.bars[9].active = soloHeard.bars[10].active = false;
    EXPECT_EQ(ZorloStudioTools::planRides({parts[2]}, 3, sections, {{3, soloHeard}}, grid, measured).first[0].line,
              QString::fromUtf8("Gtr ride: +1 dB in chorus 2 (bars 9\u201312)")) << "a quarter of a chorus is not enough";
}

TEST(MixPlans, RideAmountsTargetsAndSectionCounts)
{
    RuruvavOzed::HouseRides rides;
    rides.songs = 2;
    // The median is deliberately not a round figure: once enough songs are present, 3.04 comes
    // back as 3, which shows the rounding to a tenth.
    rides.vocalChorusDB = spread(3.04, 2, 4);
    EXPECT_EQ(ZorloStudioTools::rideAmounts(rides).vocalChorus, 1.5) << "two songs are not enough";
    rides.songs = 5;
    const RideAmounts amounts = ZorloStudioTools::rideAmounts(rides);
    EXPECT_EQ(amounts.vocalChorus, 3);
    EXPECT_EQ(amounts.guitarVerse, -1.5);
    // Amounts are held within 4 dB either way, so a median of -7 becomes -4. A median that is not
    // a number also comes out at -4, not at the default of -1.5.
    rides.guitarVerseDB = spread(NAN, 0, 0);
    rides.soloDB = spread(-7, -8, -6);
    EXPECT_EQ(ZorloStudioTools::rideAmounts(rides).guitarVerse, -4);
    EXPECT_EQ(ZorloStudioTools::rideAmounts(rides).solo, -4);

    // The need is three quarters of the sections, rounded to the nearest whole: 3 gives 2.25 and
    // so 2, while 5 gives 3.75 and so 4. Always rounding up would turn 3 into 3 and fail here.
    for (const auto &[count, needed] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 4}, {8, 6}, {9, 7}})
        EXPECT_EQ(ZorloStudioTools::sectionsNeeded(count), needed) << count;

    RuruvavOzed::MixReferenceDocument reference;
    // Without a limited loudness there is no house target, and the title falls back to the bare
    // words without figures.
    EXPECT_EQ(ZorloStudioTools::houseTarget(reference), std::nullopt);
    EXPECT_EQ(ZorloStudioTools::targetTitle("house", reference), "the house");
    // Loudness alone is enough for a target: -9.04 rounds to -9, and with no measured peak the
    // ceiling is -1. The range is only 0.4 LU wide, yet the tolerance is 0.5.
    reference.house.limited.loudness = spread(-9.04, -10, -9.6);
    const auto noPeak = ZorloStudioTools::houseTarget(reference);
    ASSERT_TRUE(noPeak);
    EXPECT_EQ(noPeak->second, -1);
    EXPECT_EQ(noPeak->first.truePeakMaxDBTP, -1);
    EXPECT_EQ(noPeak->first.toleranceLU, 0.5);
    EXPECT_EQ(noPeak->first.integratedLUFS, -9);
    // The ceiling is the median peak rounded to a tenth and held between -3 and -0.3: -0.1 is
    // brought down to -0.3, -5 is raised to -3, and -1.04 becomes -1.
    for (const auto &[median, ceiling] : std::vector<std::pair<double, double>>{{-0.1, -0.3}, {-5, -3}, {-1.04, -1}}) {
        reference.house.limited.truePeak = spread(median, median - 1, -0.6);
        const auto target = ZorloStudioTools::houseTarget(reference);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->second, ceiling) << median;
        // The peak allowed when grading is a separate figure from the ceiling to print at. With
        // the range ending at -0.6 it does not fall below -0.5 here, so a ceiling of -3 is still
        // graded against -0.5.
        EXPECT_EQ(target->first.truePeakMaxDBTP, std::max(ceiling, -0.5)) << median;
    }
    // This reads the reference as the loop left it, with the -1.04 median last, so reordering the
    // cases above would change the expected ceiling.
    EXPECT_EQ(ZorloStudioTools::targetTitle("house", reference),
              QString::fromUtf8("the house (\u22129.0 LUFS \u00b1 0.5 \u00b7 ceiling \u22121.0 dBTP)"));
    EXPECT_EQ(ZorloStudioTools::targetTitle("none", std::nullopt), "no target (the gain as it is)");
    // A name that is no known target comes back as it was given.
    EXPECT_EQ(ZorloStudioTools::targetTitle("nowhere", std::nullopt), "nowhere");
    EXPECT_EQ(ZorloStudioTools::targetTitle("spotify", std::nullopt), QString::fromStdString(RuruvavOzed::LoudnessTarget::named("spotify")->title()));
}

TEST(MixPlans, SectionGradesSkipWhatCannotBeMeasured)
{
    const int rate = 48000;
    // The fixed seed makes runs repeatable, but the standard does not fix how normal_distribution
    // turns random numbers into samples, so values can differ between standard libraries. That is
    // why the checks on the noise below are loose.
    std::mt19937 random(3);
    std::normal_distribution<float> noise(0, 1);
    std::vector<float> audio(size_t(rate * 16)); // eight bars at 120 BPM
    // The second half is four times the amplitude of the first, about 12 dB, and the change falls
    // exactly on the start of bar 5, where the chorus begins.
    for (size_t i = 0; i < audio.size(); ++i)
        audio[i] = (i < audio.size() / 2 ? 0.05f : 0.2f) * noise(random);
    RuruvavOzed::TempoGrid grid;
    const Hearing ours = RuruvavOzed::MixAnalysis::hear(audio, nullptr, rate, grid);
    const std::vector<MixSection> sections{section("verse", "verse", 1, 4), section("chorus", "chorus", 5, 8),
                                           section("outro", "outro", 20, 24)};
    // Grading a hearing against itself must give a difference of exactly 0, so both sections that
    // can be measured count as within.
    const SectionGrade same = ZorloStudioTools::sectionGrade(sections, ours, ours, grid);
    EXPECT_EQ(same.of, 2) << "the outro lies past the end";
    EXPECT_EQ(same.within, 2);
    ASSERT_EQ(same.rows.size(), 2u);
    EXPECT_EQ(same.rows[0]["delta_lu"]->doubleValue(), 0.0);
    EXPECT_LT(*same.rows[0]["this_lu"]->doubleValue(), -3);

    std::vector<float> flat(audio.size());
    for (size_t i = 0; i < flat.size(); ++i)
        flat[i] = 0.1f * noise(random);
    // The reference has the same level throughout, so neither the quiet verse nor the loud chorus
    // can match it.
    const SectionGrade against = ZorloStudioTools::sectionGrade(sections, ours, RuruvavOzed::MixAnalysis::hear(flat, nullptr, rate, grid), grid);
    EXPECT_EQ(against.within, 0) << "12 dB between the halves against a level reference";
    EXPECT_EQ(against.rows[1]["within"]->boolValue(), false);
    // One section alone has nothing to be compared with, and an empty reference hearing has no
    // bars to measure. Both give a count of 0 rather than failures.
    EXPECT_EQ(ZorloStudioTools::sectionGrade({sections[0]}, ours, ours, grid).of, 0);
    EXPECT_EQ(ZorloStudioTools::sectionGrade(sections, ours, Hearing{}, grid).of, 0);
}

} // namespace
