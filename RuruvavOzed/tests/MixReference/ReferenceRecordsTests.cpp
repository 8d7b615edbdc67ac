// Leg deltas and steps, the readings and a song's analysis record: arithmetic, choices, the
// one-line summary and the strict JSON form.
#include "RuruvavOzed/MixReference/ReferenceSongAnalysis.h"
#include "RuruvavOzed/Song/JSONFields.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace RuruvavOzed;
using nlohmann::json;

namespace {

// Checks the value types of a song's analysis on hand-made figures, with no audio read. One
// builder makes a hearing from a loudness and a crest, the other wraps such a hearing in a print
// with its flags, and the tests take differences, chain legs, pick prints and encode records from
// them. Leaving out the loudness also removes the true peak and band 10, so one argument turns a
// complete hearing into a partial one. Records are compared whole after a trip through JSON, and
// damaged copies of that JSON must throw.
Hearing hearing(std::optional<double> lufs, double crest = 10)
{
    Hearing h;
    h.integratedLUFS = lufs;
    h.truePeakDBTP = lufs ? std::optional<double>(*lufs + 12) : std::nullopt;
    h.loudnessRangeLU = 5;
    h.crestDB = crest;
    h.widthDB = -12;
    h.correlation = 0.8;
    // The third share is absent in every hearing built here, so a delta has to carry a hole in the
    // middle of the list.
    h.fiveShareDB = {-6.0, -3.0, std::nullopt, -9.0, -17.0};
    h.bands[3] = -20;
    h.bands[10] = lufs ? std::optional<double>(*lufs) : std::nullopt;
    return h;
}

PrintReading reading(std::string file, int64_t revision, bool old, bool limited, bool instrumental, std::optional<double> lufs)
{
    // Three bools stand side by side as old, limited, instrumental: `4, false, true, false` is a
    // current, limited print that is not instrumental.
    return {std::move(file), revision, old, limited, instrumental, hearing(lufs)};
}

} // namespace

TEST(LegDelta, DifferencesEntrywiseAndAbsentWhereEitherLacks)
{
    const Hearing a = hearing(-14, 12), b = hearing(-9, 8);
    const LegDelta self = LegDelta::between(a, a);
    EXPECT_EQ(self.loudnessLU, 0.0);
    EXPECT_EQ(self.crestDB, 0);
    // An entry absent on both sides stays absent at its own position; dropping it would shift the
    // later shares.
    EXPECT_EQ(self.fiveShareDB, (OptionalDBList{0.0, 0.0, std::nullopt, 0.0, 0.0}));
    EXPECT_EQ(self.curveDB.size(), 28u);
    // Band 3 is set in both hearings and differs by 0, while band 4 is set in neither and so has
    // no difference at all.
    EXPECT_EQ(self.curveDB[3], 0.0);
    EXPECT_FALSE(self.curveDB[4]);

    const LegDelta ab = LegDelta::between(a, b), ba = LegDelta::between(b, a);
    // A delta is the second hearing minus the first: −9 − (−14) = 5, and −5 the other way round.
    EXPECT_EQ(*ab.loudnessLU, 5);
    EXPECT_EQ(*ba.loudnessLU, -5);
    EXPECT_EQ(ab.crestDB, -ba.crestDB);
    for (size_t i = 0; i < 28; ++i) {
        // Presence has to match before the values are compared, since the check below looks at
        // `ab` alone and then reads both optionals.
        ASSERT_EQ(bool(ab.curveDB[i]), bool(ba.curveDB[i]));
        if (ab.curveDB[i]) {
            EXPECT_DOUBLE_EQ(*ab.curveDB[i], -*ba.curveDB[i]);
        }
    }

    Hearing quiet = hearing(std::nullopt);
    // Four shares against five: the delta takes the shorter length, so the longer list is not
    // matched with entries that do not exist.
    quiet.fiveShareDB.pop_back();
    const LegDelta q = LegDelta::between(quiet, b);
    EXPECT_FALSE(q.loudnessLU);
    EXPECT_FALSE(q.truePeakDB);
    // The loudness range is a plain number, 5 on both sides, so its delta exists even when the
    // loudness is missing.
    EXPECT_EQ(q.rangeLU, 0);
    EXPECT_EQ(q.fiveShareDB.size(), 4u);
    // Hearings with no band at all still give 28 empty entries, not an empty list.
    EXPECT_EQ(LegDelta::between(Hearing{}, Hearing{}).curveDB, OptionalDBList(28));
}

TEST(LegStep, ChainsThePresentLegsAndAddsOriginalToLimited)
{
    // The same hearing serves as each leg, because only the names of the steps are compared.
    const Hearing h = hearing(-14);
    const auto names = [](const std::vector<LegStep>& steps) {
        std::vector<std::string> out;
        for (const auto& s : steps) out.push_back(s.from + ">" + s.to);
        return out;
    };
    struct Case {
        bool original, mix, master, limited;
        std::vector<std::string> steps;
    };
    // Absent legs are skipped and their neighbours joined. The extra step from original to limited
    // needs a leg between the two; with just those two the chain already is that step, and it must
    // not appear twice.
    const Case cases[] = {
        {true, true, true, true, {"original>mix", "mix>master", "master>limited", "original>limited"}},
        {true, true, false, true, {"original>mix", "mix>limited", "original>limited"}},
        {true, false, true, true, {"original>master", "master>limited", "original>limited"}},
        {true, false, false, true, {"original>limited"}},
        {false, true, true, true, {"mix>master", "master>limited"}},
        {false, false, true, false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(LegStep::chain({{"original", c.original ? &h : nullptr}, {"mix", c.mix ? &h : nullptr},
                                        {"master", c.master ? &h : nullptr}, {"limited", c.limited ? &h : nullptr}})),
                  c.steps);
}

TEST(LegStep, JSONKeepsNullEntriesAndOptionalLoudness)
{
    LegStep step{"original", "mix", LegDelta::between(hearing(std::nullopt), hearing(-9))};
    const json j = step.toJSON();
    // Absence has two forms: a missing figure loses its key, but a missing list entry is written
    // as null so that the bands after it keep their index.
    EXPECT_FALSE(j["delta"].contains("loudnessLU"));
    EXPECT_TRUE(j["delta"]["curveDB"][0].is_null());
    // Dumping to text and parsing again makes the doubles survive printing too, not just the copy
    // into a JSON object.
    EXPECT_EQ(LegStep::fromJSON(json::parse(j.dump())), step);
    json broken = j;
    broken["delta"].erase("rangeLU");
    EXPECT_THROW(LegStep::fromJSON(broken), JSONFields::DecodingError);
}

TEST(ReferenceReadings, StrictDecodingWithOptionalSectionFigures)
{
    SectionReading s;
    s.section = {"chorus", "chorus 1", 9, 16, -12.0, 1, true, false};
    s.startSeconds = 32;
    s.endSeconds = 64;
    s.vocalOverDrumsDB = 1.5;
    s.fit = 0.93;
    json j = s.toJSON();
    EXPECT_FALSE(j.contains("drumsDB"));
    EXPECT_EQ(SectionReading::fromJSON(j), s);
    // An explicit null reads like a missing key for an optional figure, and an unknown key is
    // passed over.
    j["vocalOverDrumsDB"] = nullptr;
    j["comment"] = "ignored";
    EXPECT_FALSE(SectionReading::fromJSON(j).vocalOverDrumsDB);

    json print = reading("a.wav", 3, false, false, false, -10).toJSON();
    // A missing flag is an error and is not read as false.
    print.erase("old");
    EXPECT_THROW(PrintReading::fromJSON(print), JSONFields::DecodingError);
    json stem = StemReading{"KICK", "Kick.wav", StemRole::drums, hearing(-20)}.toJSON();
    // A role name that is not known must throw; there is no fallback role.
    stem["role"] = "lead";
    EXPECT_THROW(StemReading::fromJSON(stem), JSONFields::DecodingError);
    MaskingReading m{StemRole::vocal, StemRole::guitar, {{14, 800, 0.5, -1}, {15, 1000, 0.25, -3}}};
    EXPECT_EQ(MaskingReading::fromJSON(m.toJSON()), m);
    GroupReading g{StemRole::bass, 2, hearing(-18)};
    EXPECT_EQ(GroupReading::fromJSON(g.toJSON()), g);
}

TEST(ReferenceSongAnalysisRecord, ChoicesSummaryAndJSON)
{
    ReferenceSongAnalysis a;
    a.slug = "example-song";
    a.title = "Example Song";
    a.original = hearing(-14.23);
    // m9.wav has the highest revision but is old, so revision 3 wins, and of its two prints the
    // first in the list is taken.
    a.mixes = {reading("m2.wav", 2, false, false, false, -13.5), reading("m3a.wav", 3, false, false, false, -12.96),
               reading("m3b.wav", 3, false, false, false, -12), reading("m9.wav", 9, true, false, false, -5)};
    // Both masters are limited, which leaves master() empty; limited() answers with the one that
    // is not instrumental.
    a.masters = {reading("l.wav", 4, false, true, false, -8.04), reading("li.wav", 4, false, true, true, -9.5)};
    a.vocalLiftOriginalLU = 1.26;
    EXPECT_EQ(a.mix()->file, "m3a.wav");
    EXPECT_FALSE(a.master());
    EXPECT_EQ(a.limited()->file, "l.wav");
    // Figures are rounded to one decimal: −12.96 gives −13.0 and 1.26 gives +1.3. An absent leg
    // drops out of the arrows, whereas an absent side of the vocal lift shows as a dash.
    EXPECT_EQ(a.summary(), "Example Song · original −14.2 → mix −13.0 → limited −8.0 LUFS · vocal lift +1.3 → — LU");

    a.groups = {{StemRole::bass, 1, hearing(-20)}, {StemRole::bass, 2, hearing(-18)}};
    // With two groups of one role the first in the list answers.
    EXPECT_EQ(a.group(StemRole::bass)->count, 1);
    EXPECT_FALSE(a.group(StemRole::vocal));

    ReferenceSongAnalysis bare;
    bare.title = "Bare";
    // With no legs the text between the dot and the unit is empty, which leaves two spaces.
    EXPECT_EQ(bare.summary(), "Bare ·  LUFS");
    // The only master is old, yet the summary below still names it: an old print serves when there
    // is no other. Its missing loudness shows as a dash.
    bare.masters = {reading("l.wav", 1, true, true, false, std::nullopt)};
    bare.vocalLiftMasterLU = -0.04;
    EXPECT_EQ(bare.master(), std::nullopt);
    // The sign outlives the rounding: −0.04 prints as −0.0, an exact 0 as +0.0.
    EXPECT_EQ(bare.summary(), "Bare · limited — LUFS · vocal lift — → −0.0 LU");
    bare.vocalLiftMasterLU = 0;
    EXPECT_EQ(bare.summary(), "Bare · limited — LUFS · vocal lift — → +0.0 LU");

    // An empty section list is not the same as an absent one, and the round trip below must keep
    // it empty.
    a.sections = std::vector<SectionReading>{};
    a.sectionsNote = "no section long enough to fit";
    const json j = a.toJSON();
    EXPECT_FALSE(j.contains("whole"));
    EXPECT_EQ(ReferenceSongAnalysis::fromJSON(json::parse(j.dump())), a);
    json nulls = j;
    nulls["sections"] = nullptr;
    nulls.erase("sectionsNote");
    const auto decoded = ReferenceSongAnalysis::fromJSON(nulls);
    EXPECT_FALSE(decoded.sections);
    EXPECT_FALSE(decoded.sectionsNote);
    json noSteps = j;
    // The steps are required even when there are none, so the key cannot be left out as the
    // optional ones can.
    noSteps.erase("steps");
    EXPECT_THROW(ReferenceSongAnalysis::fromJSON(noSteps), JSONFields::DecodingError);
}
