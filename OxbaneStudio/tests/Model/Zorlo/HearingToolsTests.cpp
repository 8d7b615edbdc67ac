// The hearing tools on a fake studio: hear_mix, the truth step around one-track edits, and the
// lead and solo parts the sections are cut by.
#include "FakeStudioSurface.h"
#include "ZorloTestSupport.h"

#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"

#include "RuruvavOzed/Export/Mix.h"

#include <ebur128.h>

#include <cmath>

using namespace OxbaneStudio;
using namespace OxbaneStudio::Test;
using RuruvavOzed::Hearing;
using RuruvavOzed::Song;
using RuruvavOzed::Track;
using RuruvavOzed::TrackRole;
using VornAPIKit::JSONValue;

namespace {

// The tools and the test hold the same studio, so a test changes its fields between calls and the
// next tool call works on the new state.
class HearingTools : public ::testing::Test {
protected:
    std::shared_ptr<FakeStudioSurface> studio = std::make_shared<FakeStudioSurface>();
    // Declared after `studio` because it is built from it; members are initialised in the order of
    // declaration.
    ZorloStudioTools tools{studio};

    // For results whose output is JSON. Refusals are plain sentences, which the tests compare as
    // text.
    static JSONValue output(const VornDeviceToolResult &result) { return JSONValue::parse(result.output.toUtf8()); }
    // The fixed brief lets a test see whether a wrapping step passed it on.
    static VornDeviceToolResult sentence(const char *text) { return VornDeviceToolResult::success(text, QString("brief")); }
};

TEST_F(HearingTools, HearMixReportsTheMixTheTracksAndTheSongsSettings)
{
    // The checks go from no song, to a song without audio, to one that can be heard, as the first
    // two have refusals of their own.
    EXPECT_EQ(run(tools.hearMix()).output, "No song is open.");
    studio->open = FakeStudioSurface::song({"Kick", "Bass", "Lead Vox"});
    // A mix still comes back, with empty buffers, so the answer is about missing takes and not
    // about a missing song.
    studio->seconds = 0;
    EXPECT_EQ(run(tools.hearMix()).output, QString::fromUtf8("Nothing is recorded yet \u2014 the ear needs at least one take."));

    studio->seconds = 4;
    const VornDeviceToolResult result = run(tools.hearMix());
    ASSERT_TRUE(result.ok) << result.output.toStdString();
    const JSONValue json = output(result);
    EXPECT_EQ(json["song"]->stringValue(), "Fixture");
    EXPECT_EQ(json["tracks"]->arrayValue()->size(), 3u);
    EXPECT_TRUE((*json["tracks"]->arrayValue())[0]["in_mix_lufs"]->doubleValue());
    // An empty list, not an absent member: the song has no returns to report.
    EXPECT_EQ(json["returns"], JSONValue(JSONValue::Array{}));
    EXPECT_FALSE(json["sections"]->arrayValue()->empty());
    EXPECT_EQ(json["note"]->stringValue(), "The master is off: the sum as the package would print it. The sections are the ear's cut of the "
                                           "song (ride_level takes bars).");
    EXPECT_TRUE((*json["mix"])["bars"]);
    // Always the three loudest bands here, even though the mix is made of only three sine tones.
    EXPECT_EQ((*json["mix"])["loudest_bands"]->arrayValue()->size(), 3u);
    EXPECT_TRUE(result.brief->contains(QString::fromUtf8(" LUFS \u00b7 TP ")));
}

// The mix's loudness and true peak agree with libebur128 measuring the same print.
TEST_F(HearingTools, TheMixIsHeardAsLibebur128MeasuresIt)
{
    studio->open = FakeStudioSurface::song({"Kick", "Bass", "Keys", "Lead"});
    // Uneven pans and levels make the left and right prints differ, so the meter has to combine
    // two unlike channels.
    studio->open->tracks[1].pan = -0.6;
    studio->open->tracks[2].pan = 0.8;
    studio->open->tracks[3].level = 0.5;
    studio->seconds = 6;
    const std::optional<ZorloRenderedSong> rendered = run(tools.heardSong());
    ASSERT_TRUE(rendered);
    const ZorloStudioTools::WholeMix whole = run(ZorloStudioTools::hearWholeMix(*rendered));
    // Built from the same rendered song and buffers that hearWholeMix got, so a difference in the
    // numbers comes from the measuring and not from the audio.
    const RuruvavOzed::Exporter::StereoPair print = RuruvavOzed::Exporter::sumMix(rendered->song, rendered->length, *rendered->audio);

    ebur128_state *meter = ebur128_init(2, 48000, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    std::vector<float> frames;
    // libebur128 reads interleaved frames, left then right for each instant.
    for (size_t i = 0; i < print.left.size(); ++i)
        frames.insert(frames.end(), {print.left[i], print.right[i]});
    // The count is in frames, not in floats: one per left/right pair, half the size of `frames`.
    ebur128_add_frames_float(meter, frames.data(), print.left.size());
    double lufs = 0;
    double left = 0;
    double right = 0;
    ebur128_loudness_global(meter, &lufs);
    ebur128_true_peak(meter, 0, &left);
    ebur128_true_peak(meter, 1, &right);
    // Frees the state and clears the pointer, so all readings have to be taken before this.
    ebur128_destroy(&meter);

    ASSERT_TRUE(whole.mix.integratedLUFS && whole.mix.truePeakDBTP);
    EXPECT_NEAR(*whole.mix.integratedLUFS, lufs, 0.1);
    // libebur128 gives true peak as a linear amplitude for each channel, so the larger one is
    // turned into decibels: 0.5 would be about -6.02.
    EXPECT_NEAR(*whole.mix.truePeakDBTP, 20 * std::log10(std::max(left, right)), 0.2);
}

// Takes whose files held samples that were not numbers were rendered with silence in their place;
// the track's and the mix's hearings say so, and no NaN reaches their text.
TEST_F(HearingTools, TakesWithSamplesThatAreNotNumbersAreHeardAsSilenceAndSaidSo)
{
    studio->open = FakeStudioSurface::song({"Kick", "Bass"});
    std::map<std::int64_t, std::vector<float>> audio;
    for (const std::int64_t id : {1, 2}) {
        std::vector<float> &samples = audio[id];
        // Four seconds at 48 kHz, 192000 samples, matching the length given to the mix below.
        samples.resize(48000 * 4);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.25f * float(std::sin(2 * M_PI * 110.0 * double(id) * double(i) / 48000));
    }
    // The buffers hold ordinary sines; the last member alone says that track 2 had 3 samples that
    // were not numbers. The test is thus about how the count is reported, not how it is made.
    studio->rendered = ZorloMixAudio{FakeStudioSurface::shared(audio), 48000 * 4, {{2, 3}}};

    const JSONValue bass = output(run(tools.hearTrack("bass", std::nullopt)));
    EXPECT_TRUE(bass["summary"]->stringValue()->contains(QString::fromUtf8("· 3 samples not numbers, heard as silence")))
        << bass["summary"]->stringValue()->toStdString();
    // The count belongs to one track, so the other track's summary must not mention it, while the
    // mix below does.
    const JSONValue kick = output(run(tools.hearTrack("kick", std::nullopt)));
    EXPECT_FALSE(kick["summary"]->stringValue()->contains(QStringLiteral("not numbers")));
    const JSONValue mix = output(run(tools.hearMix()));
    EXPECT_TRUE((*mix["mix"])["summary"]->stringValue()->contains(QStringLiteral("3 samples not numbers, heard as silence")));
    EXPECT_FALSE((*mix["mix"])["summary"]->stringValue()->contains(QStringLiteral("nan")));
    // Ids count from 1 in the order of the names, so 2 is the bass.
    const std::optional<Hearing> heard = run(tools.trackHearing(2));
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->notNumbers, 3);
}

TEST_F(HearingTools, TheTruthStepAddsTheStripAndWhatWasHeard)
{
    studio->open = FakeStudioSurface::song({"Kick", "Bass"});
    // Wraps a finished result as an edit. The coroutine reads `result` from the lambda's closure,
    // not from its own frame, so the closure has to live until the task is done.
    auto step = [](VornDeviceToolResult result) {
        return [result]() -> QCoro::Task<VornDeviceToolResult> { co_return result; };
    };
    const VornDeviceToolResult failed = VornDeviceToolResult::failure("No track 'x'.");
    // A failed edit comes back exactly as it was, with no state or hearing added.
    EXPECT_EQ(run(tools.withTrackTruth("bass", step(failed))), failed);
    // The song has no snare, so there is no strip to describe and the result passes through
    // untouched.
    EXPECT_EQ(run(tools.withTrackTruth("snare", step(sentence("Done.")))), sentence("Done."));

    // With a known track the plain sentence moves into "line" of a JSON object, and the brief is
    // carried over.
    const VornDeviceToolResult wrapped = run(tools.withTrackTruth("bass", step(sentence("Done."))));
    EXPECT_EQ(wrapped.brief, QString("brief"));
    const JSONValue json = output(wrapped);
    EXPECT_EQ(json["line"]->stringValue(), "Done.");
    EXPECT_EQ((*json["state"])["track"]->stringValue(), "Bass");
    EXPECT_TRUE((*json["heard"])["before"] && (*json["heard"])["after"]);
    EXPECT_TRUE(json["say"]);

    // A real edit keeps its own members; with nothing rendered there is nothing heard.
    studio->seconds = 0;
    const JSONValue level = output(run(tools.withTrackTruth("bass", [this]() -> QCoro::Task<VornDeviceToolResult> {
        co_return tools.setLevel("bass", -6, true);
    })));
    EXPECT_TRUE(level["undo"]);
    // The level is written with the true minus sign, U+2212, so a comparison with an ASCII hyphen
    // would fail.
    EXPECT_EQ((*level["state"])["level_db"]->stringValue(), QString::fromUtf8("\u22126 dB"));
    // The strip is still reported without audio; only the member for what was heard is left out.
    EXPECT_FALSE(level["heard"]);
}

TEST(MixParts, TheLeadVocalAndTheSoloPart)
{
    // Only the id, name and role differ between parts; the rest of the track keeps its defaults.
    auto part = [](std::int64_t id, const char *name, TrackRole role) {
        Track track(id, name);
        track.role = role;
        return MixPart::of(track);
    };
    // Eight bars of equal level, the first `activeBars` of them active: heard(4, -20) is active in
    // bars 1 to 4 and silent as a part from 5 to 8.
    auto heard = [](std::int64_t activeBars, double lufs) {
        RuruvavOzed::Hearing hearing;
        hearing.integratedLUFS = lufs;
        for (std::int64_t bar = 1; bar <= 8; ++bar)
            hearing.bars.push_back({bar, 0, -20.0, bar <= activeBars, {}});
        return hearing;
    };
    const std::vector<MixPart> parts{part(1, "Vox Double", TrackRole::backingVocal), part(2, "Vox", TrackRole::leadVocal),
                                     part(3, "Vox 2", TrackRole::leadVocal), part(4, "Gtr Solo", TrackRole::electric),
                                     part(5, "Gtr Lead", TrackRole::electric), part(6, "Gtr Rhythm", TrackRole::electric)};
    // Tracks 1 and 6 are active in all eight bars, more than any rival, and 1 is also the loudest.
    // Neither may win: one is a backing vocal, the other a rhythm part.
    std::map<std::int64_t, RuruvavOzed::Hearing> hearings{{1, heard(8, -10)}, {2, heard(4, -20)}, {3, heard(4, -18)},
                                                          {4, heard(6, -20)}, {5, heard(6, -20)}, {6, heard(8, -20)}};
    EXPECT_EQ(ZorloStudioTools::leadVocal(parts, hearings), 3) << "equal bars: the louder";
    // One more active bar, 5 against 4, outweighs being 12 LU quieter: loudness only settles a
    // tie.
    hearings[2] = heard(5, -30);
    EXPECT_EQ(ZorloStudioTools::leadVocal(parts, hearings), 2) << "more active bars";
    EXPECT_EQ(ZorloStudioTools::soloPart(parts, hearings), 4) << "ties keep the first; a rhythm part is never the solo";
    EXPECT_EQ(parts[0].side, std::nullopt);
    // The side is read from the name, as -1 for left and 1 for right, from a letter or a whole
    // word; a name without either has none.
    EXPECT_EQ(MixPart::of(Track(9, "Gtr L")).side, -1);
    EXPECT_EQ(MixPart::of(Track(9, "Gtr Right")).side, 1);
}

} // namespace
