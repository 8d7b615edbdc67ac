// set_master and print_and_grade on a fake studio of steady sines.
#include "FakeStudioSurface.h"
#include "ZorloTestSupport.h"

#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"

#include "VornAPIKit/Core/JSONValue.h"

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;
using RuruvavOzed::Master;
using RuruvavOzed::MixReferenceDocument;
using VornAPIKit::JSONValue;

namespace {

// The separator between the pieces of a line or brief; the tests count it and build their expected
// endings with it.
const QString dot = QString::fromUtf8(" \u00b7 ");

class MasterTools : public ::testing::Test {
protected:
    std::shared_ptr<FakeStudioSurface> studio = std::make_shared<FakeStudioSurface>();
    ZorloStudioTools tools{studio};

    // Replaces the song before each test, which also resets the master. It leaves the history and
    // the other fields of the studio alone.
    void SetUp() override { studio->open = FakeStudioSurface::song({"Bass", "Gtr"}); }
    static JSONValue output(const VornDeviceToolResult &result) { return JSONValue::parse(result.output.toUtf8()); }
    // A copy taken from the open song at each call, so it shows the state after the latest edit; a
    // song must be open.
    Master master() { return studio->open->masterBus(); }
    // A reference set whose limited prints sit at -9 LUFS with a -0.5 dBTP peak.
    static MixReferenceDocument houseAt(double lufs)
    {
        MixReferenceDocument reference;
        // houseAt(-9) puts loudness at -9 with -10 and -8 around it. The leading values of the two
        // spreads, -9 and -0.5, are what the house test later finds as its loudness and ceiling.
        reference.house.limited.loudness = RuruvavOzed::Spread{lufs, lufs - 1, lufs + 1, lufs - 1, lufs + 1, 4};
        reference.house.limited.truePeak = RuruvavOzed::Spread{-0.5, -0.8, -0.4, -1, -0.3, 4};
        return reference;
    }
};

TEST_F(MasterTools, KnobsAreClampedAndWrongTypesIgnored)
{
    studio->seconds = 0; // nothing recorded: the settings still apply
    // Numbers out of range are pulled to the nearest limit: gain 30 to 24, ceiling 2 to 0, glue -1
    // to 0. Text where a switch or number belongs is passed over, so `on` stays false and `low`
    // stays 0, and the valid `high` still applies.
    const VornDeviceToolResult result =
        run(tools.setMaster({{"gain", 30}, {"ceiling", 2}, {"glue", -1}, {"on", "true"}, {"low", "3"}, {"high", 2}}));
    ASSERT_TRUE(result.ok) << result.output.toStdString();
    EXPECT_EQ(master().gain, 24);
    EXPECT_EQ(master().ceiling, 0);
    EXPECT_EQ(master().glue, 0);
    EXPECT_EQ(master().low, 0);
    EXPECT_EQ(master().high, 2);
    EXPECT_FALSE(master().on);
    const JSONValue json = output(result);
    // With nothing to hear, the members that depend on audio are left out, not sent as null.
    EXPECT_FALSE(json["heard"]);
    EXPECT_FALSE(json["law"]);
    EXPECT_FALSE(json["target_name"]);
    EXPECT_TRUE(json["before"]->stringValue()->startsWith(QString::fromUtf8("off \u00b7 ")));
    // Six arguments in one call make one undo step.
    ASSERT_EQ(studio->history.size(), 1u);
    EXPECT_EQ(studio->history[0].first, "Zorlo: master");
    EXPECT_EQ(result.brief, json["line"]->stringValue());
}

TEST_F(MasterTools, RefusalsChangeNothing)
{
    // Each case brings its own reference set, because which targets are offered, and so the
    // sentence, depends on it.
    struct Case {
        const char *what;
        JSONValue::Object arguments;
        std::optional<MixReferenceDocument> reference;
        QString sentence;
    };
    const QString needsHouse = QString::fromUtf8(
        "The house needs the reference set installed on this computer (mix-reference install writes mix-reference.json beside the Studio's stores); until "
        "then the targets are spotify, ebu-r128 or none.");
    const std::vector<Case> cases{
        {"an unknown target", {{"target", "loud"}}, std::nullopt, "No delivery target 'loud'. The targets: house, spotify, ebu-r128, or none."},
        {"the house without a reference set", {{"target", "house"}}, std::nullopt, needsHouse},
        {"the house without a limited leg", {{"target", "house"}}, MixReferenceDocument{},
         "The reference set has no limited leg to match; the targets are spotify, ebu-r128 or none."},
        {"a match with nothing to aim at", {{"match", true}}, std::nullopt,
         QString::fromUtf8("`match` needs a delivery target \u2014 the house, or spotify, ebu-r128 in the same call. ") + needsHouse},
        {"a match after clearing the target", {{"match", true}, {"target", "none"}}, houseAt(-9),
         QString::fromUtf8("`match` needs a delivery target \u2014 house, spotify or ebu-r128 in the same call.")},
    };
    // Kept from before the first refusal and compared after the last, so a change made by any case
    // would show.
    const Master untouched = master();
    for (const Case &each : cases) {
        // Set on every round, also to nothing, so no case inherits the set of the one before.
        studio->reference = each.reference;
        const VornDeviceToolResult result = run(tools.setMaster(each.arguments));
        EXPECT_FALSE(result.ok) << each.what;
        EXPECT_EQ(result.output, each.sentence) << each.what;
    }
    // The arguments are valid this time; matching fails because it has to measure, and there is no
    // audio.
    studio->seconds = 0;
    EXPECT_EQ(run(tools.setMaster({{"match", true}, {"target", "spotify"}})).output,
              QString::fromUtf8("Nothing is recorded yet \u2014 the ear needs at least one take."));
    EXPECT_TRUE(studio->history.empty());
    EXPECT_EQ(master(), untouched);
    // Comes last because master() reads through the open song.
    studio->open.reset();
    EXPECT_EQ(run(tools.setMaster({{"on", true}})).output, "No song is open.");
}

TEST_F(MasterTools, MatchingListensToTheTarget)
{
    const VornDeviceToolResult result = run(tools.setMaster({{"target", "spotify"}, {"match", true}}));
    ASSERT_TRUE(result.ok) << result.output.toStdString();
    EXPECT_TRUE(master().on);
    EXPECT_EQ(master().target, "spotify");
    const JSONValue json = output(result);
    // The loudness the tool says it reached, used again to build the exact ending expected of the
    // "after" line.
    const double reached = *(*json["measured"])["loudness_lufs"]->doubleValue();
    EXPECT_NEAR(reached, -14, 1);
    EXPECT_TRUE(json["after"]->stringValue()->endsWith(dot + "Spotify (" + QString::fromStdString(RuruvavOzed::LoudnessTarget::number(reached, 1, true)) +
                                                       " LUFS)"))
        << json["after"]->stringValue()->toStdString();
    EXPECT_NEAR(*(*(*json["heard"])["after"])["loudness_lufs"]->doubleValue(), -14, 1);
    EXPECT_TRUE(json["heard"] && json["law"]);

    // The stored target is used again by a bare match.
    SetUp();
    studio->history.clear();
    ASSERT_TRUE(run(tools.setMaster({{"target", "ebu-r128"}})).ok);
    // No target is given here, so landing near -23 shows that the one stored by the call before
    // was used.
    EXPECT_NEAR(*(*output(run(tools.setMaster({{"match", true}})))["measured"])["loudness_lufs"]->doubleValue(), -23, 1);
}

TEST_F(MasterTools, TheHouseTargetSetsTheCeilingButNeverStaysInTheSong)
{
    studio->reference = houseAt(-9);
    const VornDeviceToolResult chosen = run(tools.setMaster({{"target", "house"}}));
    ASSERT_TRUE(chosen.ok) << chosen.output.toStdString();
    const JSONValue json = output(chosen);
    EXPECT_EQ(json["target_name"]->stringValue(), "the house");
    // The ceiling and loudness come from the limited spreads of houseAt(-9).
    EXPECT_EQ(ZorloFormat::compact(*json["house"]), R"({"ceiling_dbtp":-0.5,"loudness_lufs":-9,"tolerance_lu":1})");
    EXPECT_EQ(master().ceiling, -0.5);
    EXPECT_EQ(master().gain, 0) << "no match: the gain stays";
    // The house is reported as the target but not written into the song, unlike "spotify" and
    // "ebu-r128", which are stored.
    EXPECT_EQ(master().target, std::nullopt);
    EXPECT_FALSE(json["measured"]);

    // The song stores no target, so with the reference set present the match aims at the house,
    // and the -2 given here replaces its -0.5.
    const JSONValue matched = output(run(tools.setMaster({{"match", true}, {"ceiling", -2}})));
    EXPECT_EQ(matched["target_name"]->stringValue(), "the house") << "a bare match falls back on the house";
    EXPECT_EQ(master().ceiling, -2) << "a given ceiling wins over the house's";
    EXPECT_TRUE(master().on);
}

TEST_F(MasterTools, ASongSwitchDuringTheRenderStopsTheMove)
{
    const RuruvavOzed::Song other = FakeStudioSurface::song({"Other"});
    // Changes the identity together with the song, as a real switch would. The lambda holds its
    // own copy of `other`, leaving the local one to compare with afterwards.
    studio->duringRender = [this, other] {
        studio->identity = "song-B";
        studio->open = other;
    };
    const VornDeviceToolResult result = run(tools.setMaster({{"gain", -3}}));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.output, ZorloStudioTools::songClosed);
    // Compares the whole encoded song, so an edit to any part that is saved would be noticed.
    EXPECT_EQ(studio->open->encode(), other.encode()) << "the other song is untouched";
    EXPECT_TRUE(studio->history.empty());
}

TEST_F(MasterTools, PrintAndGrade)
{
    const VornDeviceToolResult plain = run(tools.printAndGrade());
    ASSERT_TRUE(plain.ok);
    // Without a target the member is present and null, while "house" is missing altogether when
    // there is no reference set.
    EXPECT_TRUE(output(plain)["target"]->isNull());
    EXPECT_FALSE(output(plain)["house"]);
    EXPECT_EQ(plain.brief->count(dot), 1) << plain.brief->toStdString();
    EXPECT_TRUE(plain.brief->contains(QString::fromUtf8(" LUFS \u00b7 TP ")));

    // A house made of this very print is in range everywhere; the EBU target is far quieter.
    const RuruvavOzed::Hearing print = *run(tools.heardMix());
    MixReferenceDocument reference;
    reference.house.limited = RuruvavOzed::AxisSpreads::ofHearings({print});
    studio->reference = reference;
    // `this->` is needed because the local variable hides the fixture's method of the same name.
    Master master = this->master();
    master.target = "ebu-r128";
    // Set on the studio directly and not through the tool, so it adds no undo step and the empty
    // history checked below still holds.
    studio->setMaster(master);
    const VornDeviceToolResult graded = run(tools.printAndGrade());
    const JSONValue json = output(graded);
    EXPECT_EQ(ZorloFormat::compact(*(*json["house"])["off"]), "[]");
    const auto of = (*json["house"])["of"]->intValue();
    // Every axis graded is in range, so the brief ends with the same number on both sides of the
    // slash, whatever the count is.
    EXPECT_TRUE(graded.brief->endsWith(dot + "house " + QString::number(*of) + "/" + QString::number(*of))) << graded.brief->toStdString();
    EXPECT_EQ((*json["target"])["pass"]->boolValue(), false);
    const auto reasons = *(*json["target"])["reasons"]->arrayValue();
    ASSERT_FALSE(reasons.empty());
    // The brief quotes only the first reason; the JSON carries the list.
    EXPECT_TRUE(graded.brief->contains(dot + "EBU R 128 off: " + *reasons[0].stringValue())) << graded.brief->toStdString();
    // Grading only listens: it leaves no undo step behind.
    EXPECT_TRUE(studio->history.empty());

    studio->seconds = 0;
    EXPECT_EQ(run(tools.printAndGrade()).output, QString::fromUtf8("Nothing is recorded yet \u2014 the ear needs at least one take."));
}

} // namespace
