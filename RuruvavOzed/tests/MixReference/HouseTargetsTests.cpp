// Spreads, the house's comparisons and one-line texts, and learning the house from songs.
#include "RuruvavOzed/MixReference/MixReferenceAnalysis.h"
#include "RuruvavOzed/Song/JSONFields.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace RuruvavOzed;
using nlohmann::json;

namespace {

// A hearing with just enough set for the house's axes. Band 12 is the only band with a reading, so
// the other places in a learned curve must stay absent.
Hearing houseHearing(std::optional<double> lufs, double crest = 10)
{
    Hearing h;
    h.integratedLUFS = lufs;
    h.crestDB = crest;
    h.fiveShareDB = {-6.0, -3.0, -4.0, -9.0, -17.0};
    h.bands[12] = -20;
    return h;
}

GroupReading group(StemRole::Value role, std::optional<double> lufs) { return {role, 1, houseHearing(lufs)}; }

// Sets only what the rides are learned from; the section's name, bars and rank keep their
// defaults. An empty optional means that the part has no figure there.
SectionReading section(const char* kind, std::optional<double> vocal, std::optional<double> guitar, std::optional<double> drums)
{
    SectionReading r;
    r.section.kind = kind;
    r.vocalOverDrumsDB = vocal;
    r.guitarOverDrumsDB = guitar;
    r.drumsDB = drums;
    return r;
}

} // namespace

TEST(Spread, PercentilesOfTheFiniteValues)
{
    // The order is median, lower quartile, upper quartile, least, greatest, count. Quartiles are
    // interpolated: a quarter of the way along four values is position 0.75, which lies between 1
    // and 2 at 1.75.
    EXPECT_EQ(Spread::of({1, 2, 3, 4}), (Spread{2.5, 1.75, 3.25, 1, 4, 4}));
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // NaN is dropped before anything is counted, so two values remain and the quartiles lie at 2.5
    // and 3.5.
    EXPECT_EQ(Spread::of({4, nan, 2}), (Spread{3, 2.5, 3.5, 2, 4, 2}));
    EXPECT_EQ(Spread::of({7}), (Spread{7, 7, 7, 7, 7, 1}));
    EXPECT_FALSE(Spread::of({nan, inf, -inf}));
    EXPECT_FALSE(Spread::of({}));
    const Spread s{3, 2.5, 3.5, 2, 4, 2};
    // The range runs between the quartiles with both ends included. 3.5001 is outside even though
    // the greatest value is 4.
    EXPECT_TRUE(s.contains(2.5));
    EXPECT_TRUE(s.contains(3.5));
    EXPECT_FALSE(s.contains(3.5001));
    EXPECT_FALSE(s.contains(nan));
}

TEST(AxisSpreads, FromHearingsAndShortLists)
{
    Hearing shortShares = houseHearing(std::nullopt, 14);
    // Only the first two shares remain, so this hearing can add to fiveShare[0] but not to
    // fiveShare[4].
    shortShares.fiveShareDB.resize(2);
    const auto a = AxisSpreads::ofHearings({houseHearing(std::nullopt, 10), shortShares});
    EXPECT_FALSE(a.loudness);
    EXPECT_EQ(a.crest->median, 12);
    EXPECT_EQ(a.range->n, 2);
    EXPECT_EQ(a.fiveShare[0]->n, 2);
    EXPECT_EQ(a.fiveShare[4]->n, 1) << "entries missing from a short list read as absent";
    // Both hearings have -20 in this band, yet the curve reads 0: it holds a band's level relative
    // to its own hearing, not the absolute one.
    EXPECT_EQ(a.curve[12]->median, 0);
    EXPECT_FALSE(a.curve[0]);

    const auto none = AxisSpreads::ofDeltas({});
    EXPECT_EQ(none, AxisSpreads{});
    const json j = a.toJSON();
    EXPECT_FALSE(j.contains("loudness"));
    // Absent bands are written as null and not left out, so a band's place in the array still
    // tells which band it is.
    EXPECT_EQ(j["curve"].size(), 28u);
    EXPECT_TRUE(j["curve"][0].is_null());
    EXPECT_EQ(AxisSpreads::fromJSON(json::parse(j.dump())), a);
}

TEST(HouseRides, LearnedFromSectionReadings)
{
    ReferenceSongAnalysis one, two, none, empty;
    // The figures are vocal, guitar and drums, in that order. The choruses with a vocal figure
    // give 2 and 3, and the last chorus has none.
    one.sections = std::vector<SectionReading>{section("verse", 0.5, -4, 0), section("chorus", 2, 1, 0),
                                               section("chorus", 3, 1, 0), section("solo", std::nullopt, 1.5, 0),
                                               section("chorus", std::nullopt, 0, -1)};
    two.sections = std::vector<SectionReading>{section("chorus", 2.5, 0, 2)};
    empty.sections = std::vector<SectionReading>{};
    const auto rides = MixReferenceAnalysis::rides({one, two, none, empty});
    ASSERT_TRUE(rides);
    // Neither a song without a section list nor one with an empty list counts, so two of the four
    // remain.
    EXPECT_EQ(rides->songs, 2);
    // Each song adds one figure, however many choruses it has: song one gives the middle of 2 and
    // 3, song two its only 2.5.
    EXPECT_EQ(rides->vocalChorusDB, Spread::of({2.5, 2.5}));
    EXPECT_EQ(rides->vocalLastChorusDB, Spread::of({2.5})) << "song one's last chorus has no vocal figure: nothing";
    EXPECT_EQ(rides->guitarVerseDB, Spread::of({-4}));
    EXPECT_EQ(rides->soloDB, Spread::of({1.5}));
    EXPECT_EQ(rides->lastSectionDB, Spread::of({-1})) << "a song of one section adds no last section";
    EXPECT_EQ(rides->summary(),
              "vocal +2.5 dB in the choruses (+2.5 in the last) · guitars −4.0 under the verse vocal · solo +1.5 · last section "
              "−1.0 · 2 songs");
    EXPECT_FALSE(MixReferenceAnalysis::rides({none, empty}));
    EXPECT_EQ(HouseRides{}.summary(), "vocal — dB in the choruses (— in the last) · guitars — under the verse vocal · solo — "
                                      "· last section — · 0 songs");
    HouseRides single;
    single.songs = 1;
    // -0.04 rounds to zero but keeps its minus sign in the text.
    single.vocalChorusDB = Spread::of({-0.04});
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the line.
    EXPECT_EQ(single.summary().rfind("vocal −0.0 dB", 0), 0u);
    EXPECT_NE(single.summary().find("· 1 song"), std::string::npos);
    EXPECT_EQ(HouseRides::fromJSON(rides->toJSON()), *rides);
}

TEST(HouseTargets, ComparesLegsAndRoles)
{
    HouseTargets house;
    // The second and third numbers bound the accepted range: -11 to -9 here, and 9 to 11 for crest
    // below.
    house.mix.loudness = Spread{-10, -11, -9, -12, -8, 5};
    house.mix.crest = Spread{10, 9, 11, 8, 12, 5};
    house.mix.fiveShare[1] = Spread{-3, -4, -2, -5, -1, 5};
    Hearing h = houseHearing(-11, 11.0001);
    const auto c = house.compare(h, "mix");
    // An axis is listed only when the house has a spread for it and the hearing has a reading; the
    // other axes have no spread here.
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].axis, "loudness LUFS");
    // -11 lies exactly on the lower bound and still counts as in range. The delta is taken from
    // the median: -11 + 10 = -1.
    EXPECT_TRUE(c[0].inRange);
    EXPECT_EQ(c[0].deltaDB, -1);
    EXPECT_EQ(c[1].axis, "crest dB");
    EXPECT_FALSE(c[1].inRange);
    EXPECT_EQ(c[2].axis, "low-mid share dB");
    // Leg names are matched exactly, with case, and a step between two legs is not a leg that a
    // hearing can be compared with.
    EXPECT_TRUE(house.compare(h, "Mix").empty());
    EXPECT_TRUE(house.compare(h, "originalToMix").empty());
    h.integratedLUFS.reset();
    EXPECT_EQ(house.compare(h, "mix")[0].axis, "crest dB");
    // One share is left, the low one, so the low-mid axis drops out too and only crest remains.
    h.fiveShareDB.resize(1);
    EXPECT_EQ(house.compare(h, "mix").size(), 1u) << "a short share list reads as absent entries";

    // With no role targets learned at all, asking for a role gives nothing and does not fail.
    EXPECT_FALSE(house.role(TrackRole::bass));
    RoleTargets bass{"bass", 2, 1, {}, std::nullopt};
    bass.spreads.fiveShare[0] = Spread{-6, -7, -5, -8, -4, 2};
    house.roles = std::map<std::string, RoleTargets>{{"bass", bass}};
    const auto r = house.compare(houseHearing(-20), TrackRole::bass);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].axis, "low share dB");
    EXPECT_TRUE(house.compare(houseHearing(-20), TrackRole::kick).empty());
    // Loudness is not among a role's axes, so a stem's own level is not compared here.
    EXPECT_EQ(RoleTargets::axes(), (std::vector<std::string>{"crest dB", "low share dB", "low-mid share dB", "mid share dB",
                                                             "presence share dB", "air share dB"}));
}

TEST(HouseTargets, SummaryLine)
{
    HouseTargets house;
    EXPECT_EQ(house.summary(), "");
    house.limited.loudness = Spread{-7, -7.6, -6.4, -8, -6, 3};
    house.limited.range = Spread{4.9, 4, 5, 3, 6, 3};
    // The lift is shown as a pair, original to master. With only one side set, the line below
    // leaves it out.
    house.vocalLiftOriginalLU = Spread{1.5, 1, 2, 1, 2, 3};
    EXPECT_EQ(house.summary(), "limited −7.0 LUFS [−7.6…−6.4] · LRA 4.9");
    house.vocalLiftMasterLU = Spread{-0.04, -1, 2, -1, 2, 3};
    // A change is written with a plus sign even when it rounds to zero, while the mix's level,
    // from the same 0.04, is written without one.
    house.originalToMix.loudness = Spread{0.04, 0, 1, 0, 1, 3};
    house.mix.loudness = Spread{0.04, -0.04, 1, 0, 1, 3};
    EXPECT_EQ(house.summary(), "mix 0.0 LUFS [−0.0…1.0] · limited −7.0 LUFS [−7.6…−6.4] · LRA 4.9 · vocal lift +1.5 → "
                               "−0.0 LU · original → mix +0.0 LU");
}

TEST(HouseTargets, JSONRequiredAndOptionalMembers)
{
    HouseTargets house;
    house.overDrumsLU["vocal"] = Spread{1, 0, 2, 0, 2, 2};
    const json j = house.toJSON();
    EXPECT_FALSE(j.contains("rides"));
    EXPECT_FALSE(j.contains("roles"));
    EXPECT_EQ(HouseTargets::fromJSON(json::parse(j.dump())), house);
    // These two members are required even when they hold nothing, unlike rides and roles, which
    // are left out of the JSON when absent.
    for (const char* key : {"overDrumsLU", "limited"}) {
        json broken = j;
        broken.erase(key);
        EXPECT_THROW(HouseTargets::fromJSON(broken), JSONFields::DecodingError) << key;
    }
}

TEST(HouseLearning, OverDrumsVocalLiftAndRoles)
{
    ReferenceSongAnalysis a;
    // Drums appear twice. The levels expected below are measured from -14, the first, so the later
    // -30 must not replace it or be mixed in.
    a.slug = "a";
    a.groups = {group(StemRole::drums, -14), group(StemRole::guitar, -20), group(StemRole::acoustic, -20),
                group(StemRole::vocal, -16), group(StemRole::drums, -30)};
    // Roles come from the stem names as well: the ROOM stem is marked as other here, yet it is
    // learned as room.
    a.stems = {{"KICK", "Kick.wav", StemRole::drums, houseHearing(-18)}, {"LEAD VOX", "Lead Vox.wav", StemRole::vocal, houseHearing(-17)},
               {"BV 2", "BV 2.wav", StemRole::vocal, houseHearing(std::nullopt)}, {"ROOM", "Room.wav", StemRole::other, houseHearing(-30)},
               {"LEAD VOX 2", "Lead Vox 2.wav", StemRole::vocal, houseHearing(-19)}};
    a.vocalLiftOriginalLU = 1.2;
    ReferenceSongAnalysis b;
    b.slug = "b";
    b.groups = {group(StemRole::guitar, -10)};   // no drums: no level over the drums
    b.stems = {{"BASS", "Bass.wav", StemRole::bass, houseHearing(-15)}, {"ZZZ", "Zzz.wav", StemRole::other, houseHearing(-15)}};

    const HouseTargets house = MixReferenceAnalysis::house({a, b});
    // Guitar and acoustic are added as power into one guitar level: two at -20 make about -17,
    // which is 3 dB under the drums at -14.
    EXPECT_NEAR(house.overDrumsLU.at("guitar").median, 10 * std::log10(2.0) - 6, 1e-9);
    EXPECT_EQ(house.overDrumsLU.at("vocal").median, -2);
    EXPECT_FALSE(house.overDrumsLU.count("bass"));
    EXPECT_FALSE(house.overDrumsLU.count("acoustic"));
    // Only song a carries a lift, so the spread has one value; song b adds nothing, and certainly
    // no zero.
    EXPECT_EQ(house.vocalLiftOriginalLU->n, 1);
    EXPECT_FALSE(house.vocalLiftMasterLU);
    EXPECT_FALSE(house.rides);

    const auto& roles = *house.roles;
    // Count is the number of stems and songs the number of songs, so two lead vocals in one song
    // read 2 and 1.
    EXPECT_EQ(roles.at("lead-vocal").count, 2);
    EXPECT_EQ(roles.at("lead-vocal").songs, 1);
    // Each stem is set against its own song's drums at -14: -17 gives -3 and -19 gives -5.
    EXPECT_EQ(roles.at("lead-vocal").overDrumsLU, Spread::of({-3, -5}));
    EXPECT_EQ(roles.at("kick").count, 1);
    EXPECT_FALSE(roles.at("kick").overDrumsLU) << "drum roles have no level over the drums";
    // The only backing vocal has no loudness, so there is nothing to set against the drums.
    EXPECT_FALSE(roles.at("backing-vocal").overDrumsLU);
    EXPECT_FALSE(roles.at("bass").overDrumsLU) << "song b has no drums group";
    EXPECT_EQ(roles.at("room").count, 1);
    // A stem whose name matches no role is left out and not collected under a name of its own.
    EXPECT_FALSE(roles.count("other"));

    const HouseTargets nothing = MixReferenceAnalysis::house({});
    EXPECT_EQ(nothing.mix, AxisSpreads{});
    EXPECT_TRUE(nothing.overDrumsLU.empty());
    // Without songs the role list is present but empty, which differs from a HouseTargets never
    // learned, where it is absent.
    EXPECT_TRUE(nothing.roles && nothing.roles->empty());
}

TEST(HouseLearning, StepSpreadsUseTheFourNamedPairsOnly)
{
    ReferenceSongAnalysis a;
    LegDelta d;
    d.loudnessLU = 3;
    // The first pair, original to master, is none of the named ones and must not slip into a
    // similar one. The other two are the same pair, and each adds a value, giving 2.
    a.steps = {{"original", "master", d}, {"original", "mix", d}, {"original", "mix", d}};
    const HouseTargets house = MixReferenceAnalysis::house({a});
    EXPECT_EQ(house.originalToMix.loudness->n, 2);
    EXPECT_FALSE(house.mixToMaster.loudness);
    EXPECT_FALSE(house.originalToLimited.loudness);
}
