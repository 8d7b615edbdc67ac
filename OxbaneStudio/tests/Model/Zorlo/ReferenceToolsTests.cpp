// hear_track, role grades and compare_to_reference on a fake studio and a small reference set.
#include "FakeStudioSurface.h"
#include "ZorloTestSupport.h"

#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"

#include "RuruvavOzed/MixReference/MixReferenceNames.h"

#include "VornAPIKit/Core/JSONValue.h"

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;
using RuruvavOzed::Hearing;
using RuruvavOzed::MixReferenceDocument;
using RuruvavOzed::Spread;
using RuruvavOzed::TrackRole;
using VornAPIKit::JSONValue;

namespace {

// Puts the same bounds into both pairs of the spread, so a grade gets the same range whichever
// pair it reads.
Spread referenceSpread(double median, double low, double high) { return Spread{median, low, high, low, high, 8}; }

// A house whose bass stems have the fixture's crest and far more low end, one reference song
// named like the fixture song with a mix print and a bass stem, and no master print.
MixReferenceDocument reference()
{
    MixReferenceDocument document;
    RuruvavOzed::RoleTargets bass;
    bass.role = "bass";
    bass.count = 6;
    bass.songs = 3;
    bass.spreads.crest = referenceSpread(3, 2, 4.5);
    // The first share is the one a grade calls "low share dB"; the other shares have no spread
    // here and so are not graded.
    bass.spreads.fiveShare[0] = referenceSpread(60, 50, 70);
    // Kick borrows the bass targets. Acoustic is present but has no spreads, which separates a
    // role with nothing to compare from a role that is absent.
    document.house.roles = std::map<std::string, RuruvavOzed::RoleTargets>{{"bass", bass}, {"kick", bass}, {"acoustic", RuruvavOzed::RoleTargets{}}};
    // Exactly two mix axes are filled, which is where " of 2 in range" in the mix test comes from.
    document.house.mix.loudness = referenceSpread(-14, -16, -12);
    document.house.mix.crest = referenceSpread(3, 2, 4);
    // The second song stays blank; it is there for the count, as the comparison speaks of "2
    // reference songs".
    document.songs.resize(2);
    document.songs[0].slug = "fixture";
    document.songs[0].title = "Fixture";
    Hearing print;
    print.integratedLUFS = -12;
    print.crestDB = 6;
    document.songs[0].mixes.push_back({"Fixture mix 3.wav", 3, false, false, false, print});
    // The stem shares the mix's hearing. It is the song's only stem, so a comparison of the kick
    // finds no partner and falls back to the house.
    document.songs[0].stems.push_back({"Bass DI", "Fixture Bass DI.wav", RuruvavOzed::StemRole::bass, print});
    return document;
}

// Fixture with an open song of three tracks and the reference set above. The list of known songs
// is shared by the whole process, not held by the studio, so it is saved when the fixture is built
// and put back in TearDown. Otherwise a song made known by one test would be paired in later tests
// that expect the house alone.
class ReferenceTools : public ::testing::Test {
protected:
    std::shared_ptr<FakeStudioSurface> studio = std::make_shared<FakeStudioSurface>();
    ZorloStudioTools tools{studio};
    std::vector<RuruvavOzed::ReferenceSongKey> before = RuruvavOzed::MixReferenceNames::songs();

    void SetUp() override
    {
        studio->open = FakeStudioSurface::song({"Kick", "Bass", "Vox"});
        // Only Bass gets its role set by hand. Kick and Vox leave theirs to be worked out from
        // their names, which the tests below rely on.
        studio->open->tracks[1].role = TrackRole::bass;
        studio->reference = reference();
    }
    void TearDown() override { RuruvavOzed::MixReferenceNames::setSongs(before); }
    // Ties the open song to the reference song through the slug "fixture". The title is normalized
    // before it is stored, so that it matches a title normalized the same way. Until a test calls
    // this, comparisons see only the house.
    void knowTheFixture() { RuruvavOzed::MixReferenceNames::setSongs({{"fixture", "Fixture", {RuruvavOzed::MixReferenceNames::normalize("Fixture")}}}); }
    static JSONValue output(const VornDeviceToolResult &result) { return JSONValue::parse(result.output.toUtf8()); }
};

TEST_F(ReferenceTools, RoleGradesHintWhatToTry)
{
    Hearing hearing;
    hearing.crestDB = 3;
    // The second share has no counterpart in the house, so the grade still has two axes.
    hearing.fiveShareDB = {40.0, 0.0};
    // Three ways to get no grade: no reference set, a role the house lacks, and a role that is
    // there but has no spreads.
    EXPECT_EQ(ZorloStudioTools::roleGradeJSON(hearing, TrackRole::bass, std::nullopt), std::nullopt);
    EXPECT_EQ(ZorloStudioTools::roleGradeJSON(hearing, TrackRole::keys, studio->reference), std::nullopt);
    EXPECT_EQ(ZorloStudioTools::roleGradeJSON(hearing, TrackRole::acoustic, studio->reference), std::nullopt) << "nothing to compare";

    const auto grade = ZorloStudioTools::roleGradeJSON(hearing, TrackRole::bass, studio->reference);
    ASSERT_TRUE(grade);
    // Crest 3 equals the median, so its delta is 0 and it gets no hint. The low share is 40 - 60 =
    // -20 from the median and under the lower bound of 50, so it is out of range and the hint is
    // to lift it. That leaves 1 of 2 in range.
    EXPECT_EQ(ZorloFormat::compact(*grade),
              R"j({"against":"the house's bass stems (6 in 3 songs)","axes":[)j"
              R"j({"axis":"crest dB","delta":0,"high":4.5,"in_range":true,"low":2,"median":3,"value":3},)j"
              R"j({"axis":"low share dB","delta":-20,"high":70,"in_range":false,"low":50,"median":60,"try":"lift the low shelf","value":40}],)j"
              R"j("in_range":1,"of":2,"role":"bass"})j");
    // Now each value misses on the other side or for the other axis: 80 is above 70, so the low
    // shelf should be cut, and a crest of 1 is below 2, so less squeeze is advised.
    hearing.fiveShareDB = {80.0};
    hearing.crestDB = 1;
    const JSONValue above = *ZorloStudioTools::roleGradeJSON(hearing, TrackRole::bass, studio->reference);
    EXPECT_EQ((*(*above["axes"]).arrayValue())[0]["try"]->stringValue(), "flatter than the house's: less squeeze");
    EXPECT_EQ((*(*above["axes"]).arrayValue())[1]["try"]->stringValue(), "cut the low shelf");
}

TEST_F(ReferenceTools, HearTrackFailures)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
        QString name;
        std::optional<QString> against;
        QString sentence;
    };
    // Each arrange breaks one thing in an otherwise working studio, so the sentence can only come
    // from that one cause.
    const std::vector<Case> cases{
        {"no song", [this] { studio->open.reset(); }, "bass", std::nullopt, "No song is open."},
        {"no track", [] {}, "snare", std::nullopt, "No track 'snare'. The tracks: Kick, Bass, Vox."},
        {"nothing rendered", [this] { studio->seconds = 0; }, "bass", std::nullopt,
         QString::fromUtf8("Nothing is recorded yet \u2014 the ear needs at least one take.")},
        {"an empty track",
         [this] {
             // Kick has samples while Bass has an entry without any. The render as a whole is
             // therefore not empty, and the failure must name the track instead of saying that
             // nothing is recorded yet.
             studio->rendered =
                 ZorloMixAudio{FakeStudioSurface::shared({{1, std::vector<float>(4800, 0.1f)}, {2, {}}}), 4800};
         },
         "bass", std::nullopt, "Bass has nothing recorded on it."},
        {"against nothing", [] {}, "bass", "Snare", "No track 'Snare' to hear against."},
    };
    for (const Case &each : cases) {
        // Run again for each case because the first one closes the song. SetUp doesn't touch the
        // length or the rendered audio, so those are reset by hand, before arrange, which may
        // change them.
        SetUp();
        studio->seconds = 2;
        studio->rendered.reset();
        each.arrange();
        const VornDeviceToolResult result = run(tools.hearTrack(each.name, each.against));
        EXPECT_FALSE(result.ok) << each.what;
        EXPECT_EQ(result.output, each.sentence) << each.what;
        EXPECT_EQ(result.brief, std::nullopt) << each.what;
    }
}

TEST_F(ReferenceTools, HearTrackReportsItsStripItsCoversAndItsGrade)
{
    // A loud bass in the same band as a quiet kick covers it; the vocal an octave up does not.
    std::map<std::int64_t, std::vector<float>> audio;
    // Eight seconds at this rate make 384000 samples per track. A cycle takes 480 samples at 100
    // Hz and 16 at 3000 Hz, so both tones fit whole cycles.
    const int rate = 48000;
    // The keys are track ids: 1 Kick, 2 Bass, 3 Vox. Bass is 25 times as strong as Kick, about 28
    // dB, which leaves no doubt about which one covers the other.
    for (const auto &[id, amplitude] : std::vector<std::pair<std::int64_t, float>>{{1, 0.02f}, {2, 0.5f}, {3, 0.001f}}) {
        std::vector<float> &samples = audio[id];
        samples.resize(size_t(rate * 8));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = amplitude * float(std::sin(2 * M_PI * (id == 3 ? 3000.0 : 100.0) * double(i) / rate));
    }
    studio->rendered = ZorloMixAudio{FakeStudioSurface::shared(audio), std::int64_t(rate * 8)};

    const VornDeviceToolResult kick = run(tools.hearTrack("kick", std::nullopt));
    ASSERT_TRUE(kick.ok) << kick.output.toStdString();
    const JSONValue heard = output(kick);
    EXPECT_EQ(heard["track"]->stringValue(), "Kick");
    EXPECT_TRUE(heard["loudest_bands"] && heard["level_db"] && heard["bars"]);
    const auto covers = *(*heard["masked_by"]).arrayValue();
    ASSERT_EQ(covers.size(), 1u);
    EXPECT_EQ(covers[0]["track"]->stringValue(), "Bass");
    EXPECT_TRUE(heard["house_role"]) << "the kick's role comes from its name";
    // The brief adds the role and its score only when there is a grade. The crest of a sine is
    // about 3 dB, inside the 2 to 4.5 range that Kick borrows from the bass targets.
    EXPECT_TRUE(kick.brief->contains(QString::fromUtf8(" LUFS \u00b7 kick 1/"))) << kick.brief->toStdString();

    // Naming a second track limits the covers to that track, so Bass, which covered the kick a
    // moment ago, must not appear here.
    const VornDeviceToolResult self = run(tools.hearTrack("kick", QString("kick")));
    ASSERT_TRUE(self.ok) << self.output.toStdString();
    const JSONValue alone = output(self);
    EXPECT_EQ(ZorloFormat::compact(*alone["masked_by"]), "[]") << "against itself: nothing covers it";
    const VornDeviceToolResult vox = run(tools.hearTrack("vox", std::nullopt));
    ASSERT_TRUE(vox.ok) << vox.output.toStdString();
    // The house has no stems for the role of Vox, so there is no grade, and the brief stops after
    // the loudness.
    EXPECT_FALSE(output(vox)["house_role"]);
    EXPECT_TRUE(vox.brief->endsWith(" LUFS")) << vox.brief->toStdString();
    EXPECT_EQ(output(vox)["note"]->stringValue(), "Heard at its level and pan, as it adds to the mix; mute and solo are not applied.");
}

TEST_F(ReferenceTools, TheMixAgainstTheHouseOrItsOwnPrint)
{
    // Legs are matched exactly, so "Mix" with a capital is refused like an unknown word, and the
    // sentence repeats the leg as given.
    for (const QString &leg : {QString("original"), QString("Mix"), QString("louder")}) {
        const VornDeviceToolResult refused = run(tools.compareToReference(leg));
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.output, QString::fromUtf8("`compare_to_reference` leg must be mix, master or limited \u2014 not '") + leg + "'.");
    }
    // No leg means the mix. The song is not known to the reference names yet, so the answer has no
    // "reference" part and says why.
    const VornDeviceToolResult house = run(tools.compareToReference(std::nullopt));
    ASSERT_TRUE(house.ok) << house.output.toStdString();
    EXPECT_TRUE(house.brief->startsWith(QString::fromUtf8("house \u00b7 "))) << house.brief->toStdString();
    EXPECT_TRUE(house.brief->endsWith(" of 2 in range"));
    const JSONValue alone = output(house);
    EXPECT_EQ(alone["against"]->stringValue(), "The house's mix leg (2 reference songs); this song is not in the set.");
    EXPECT_EQ(alone["leg"]->stringValue(), "mix");
    EXPECT_FALSE(alone["reference"]);

    // From here on the song has a partner, and the same call also gives the difference from that
    // song's own print.
    knowTheFixture();
    const JSONValue paired = output(run(tools.compareToReference(QString("mix"))));
    EXPECT_EQ(paired["against"]->stringValue(), "Valdrec's mix of Fixture (Fixture mix 3.wav)");
    EXPECT_TRUE(paired["this_minus_reference"] && paired["reference"]);
    EXPECT_TRUE((*paired["this_minus_reference"])["five_share_db"]);
    EXPECT_TRUE(run(tools.compareToReference(QString("master"))).brief->startsWith(QString::fromUtf8("house \u00b7 ")))
        << "no master print: the house alone";

    // Done last, since the comparisons above all need the set.
    studio->reference.reset();
    EXPECT_EQ(run(tools.compareToReference(std::nullopt)).output,
              "No reference set is installed on this computer (mix-reference install writes mix-reference.json beside the Studio's stores).");
}

TEST_F(ReferenceTools, ATrackAgainstTheHousesStemsOfItsRole)
{
    // The refusal names the role worked out for Vox and lists the house's roles in sorted order.
    // Acoustic is among them though it has no spreads, as the list is of roles present, not of
    // roles that can be graded.
    const VornDeviceToolResult vocal = run(tools.compareTrackToReference("vox"));
    EXPECT_FALSE(vocal.ok);
    EXPECT_EQ(vocal.output, "The house has no stems of the role 'lead vocal' (Vox). The roles it has: acoustic, bass, kick. Set the track's role on "
                            "its row, or compare the mix instead.");
    EXPECT_EQ(run(tools.compareTrackToReference("tom")).output, "No track 'tom'. The tracks: Kick, Bass, Vox.");

    // Before the song is known, even a track with a matching stem is compared with the house
    // alone.
    const VornDeviceToolResult house = run(tools.compareTrackToReference("bass"));
    ASSERT_TRUE(house.ok) << house.output.toStdString();
    EXPECT_EQ(output(house)["against"]->stringValue(), "The house's bass stems; this song is not in the set.");
    EXPECT_TRUE(house.brief->startsWith(QString::fromUtf8("house \u00b7 bass "))) << house.brief->toStdString();

    knowTheFixture();
    // A track can be given by number as well as by name; "2" is Bass. The partner stem is found by
    // role, not by name: the track is called Bass and the stem "Bass DI".
    const JSONValue paired = output(run(tools.compareTrackToReference("2")));
    EXPECT_EQ(paired["against"]->stringValue(), "Valdrec's Bass DI in Fixture (Fixture Bass DI.wav)");
    EXPECT_TRUE((*paired["this_minus_reference"])["crest_db"]);
    EXPECT_EQ(output(run(tools.compareTrackToReference("kick")))["against"]->stringValue(),
              "The house's kick stems; this song is not in the set.") << "the song has no kick stem";
}

} // namespace
