// Samples that are not numbers reach the ear from a float file made elsewhere: each is heard as
// silence, the hearing counts them and says so, and no NaN or infinity reaches its text or JSON.
#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/Song/Song.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "RuruvavOzed/Song/Track.h"
#include "RuruvavOzed/tests/NotNumberAudio.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace RuruvavOzed;
using NotNumberAudio::oddSamples;

namespace {

// Bars of 2 s at 48 kHz, so the tests also cover the readings per bar.
const TempoGrid oddGrid{120, 4, 4, 48000};

// Gives the signal the ear should act as if it had heard, with each NaN and infinity set to 0. It
// works on its own copy, so the caller's odd samples stay in place.
std::vector<float> silenced(std::vector<float> samples)
{
    for (float& x : samples)
        if (!std::isfinite(x)) x = 0;
    return samples;
}

// Looks at both ways a hearing leaves the program, text and JSON, and then checks that reading the
// JSON back gives an equal hearing.
void expectNoNotNumberIn(const Hearing& hearing, const std::string& what)
{
    EXPECT_FALSE(NotNumberAudio::mentionsNotNumber(hearing.summary())) << what << ": " << hearing.summary();
    EXPECT_FALSE(NotNumberAudio::mentionsNotNumber(hearing.toJSON().dump())) << what;
    EXPECT_EQ(Hearing::fromJSON(hearing.toJSON()), hearing) << what;
}

} // namespace

TEST(NotNumberHearing, HearHearsOddSamplesAsSilenceAndSaysSo)
{
    for (const auto& odd : oddSamples) {
        const std::vector<float> samples = NotNumberAudio::signal(odd.value);
        const std::vector<float> clean = silenced(samples);
        for (const bool stereo : {false, true}) {
            const std::string what = std::string(odd.name) + (stereo ? " stereo" : " mono");
            // Stereo passes the same samples for both sides, so the single odd sample is met twice
            // and counted as 2.
            const Hearing heard = MixAnalysis::hear(samples, stereo ? &samples : nullptr, 48000, oddGrid);
            Hearing expected = MixAnalysis::hear(clean, stereo ? &clean : nullptr, 48000, oddGrid);
            // The clean signal has nothing to count. Setting the count by hand makes it the only
            // difference allowed between the two hearings.
            expected.notNumbers = stereo ? 2 : 1;
            EXPECT_EQ(heard, expected) << what;
            ASSERT_TRUE(heard.integratedLUFS) << what;
            // A second equal channel doubles the power, which adds 10 * log10(2), about 3 dB: from
            // -9 to -6.
            EXPECT_NEAR(*heard.integratedLUFS, stereo ? -6.0 : -9.0, 0.1) << what;
            EXPECT_TRUE(heard.rmsDBFS) << what;
            EXPECT_TRUE(std::all_of(heard.fiveBands.begin(), heard.fiveBands.end(), [](auto b) { return b.has_value(); }));
            const std::string summary = heard.summary();
            EXPECT_NE(summary.find(stereo ? "2 samples not numbers, heard as silence"
                                          : "1 sample not a number, heard as silence"),
                      std::string::npos)
                << what << ": " << summary;
            expectNoNotNumberIn(heard, what);
        }
    }
}

TEST(NotNumberHearing, HearTrackAndHearMixHearOddSamplesAsSilence)
{
    for (const auto& odd : oddSamples) {
        const std::vector<float> samples = NotNumberAudio::signal(odd.value);
        const std::vector<float> clean = silenced(samples);
        Track track(1, "Bass");
        // An off-centre pan puts the track on two sides, yet the expected count stays 1: the odd
        // sample is counted once for the track and not once per side.
        track.pan = 0.3;
        const Hearing heard = MixAnalysis::hearTrack(track, samples, 48000, oddGrid, false);
        Hearing expected = MixAnalysis::hearTrack(track, clean, 48000, oddGrid, false);
        expected.notNumbers = 1;
        EXPECT_EQ(heard, expected) << odd.name;
        EXPECT_NE(heard.summary().find("1 sample not a number, heard as silence"), std::string::npos) << heard.summary();
        expectNoNotNumberIn(heard, odd.name);

        Song song("Odd", 1);
        const auto length = std::int64_t(samples.size());
        const Hearing mix = MixAnalysis::hearMix(song, {{song.tracks[0].id, samples}}, length);
        Hearing expectedMix = MixAnalysis::hearMix(song, {{song.tracks[0].id, clean}}, length);
        // The same holds for the mix: one odd sample in one track counts once, although the sum
        // has two channels.
        expectedMix.notNumbers = 1;
        EXPECT_EQ(mix, expectedMix) << odd.name;
        expectNoNotNumberIn(mix, odd.name);
    }
}

TEST(NotNumberHearing, AHearingWithoutOddSamplesKeepsItsTextAndJSON)
{
    // With 0 in the odd place every sample is a number, so the hearing must look as if the count
    // did not exist: no remark in the text and no member in the JSON.
    const std::vector<float> samples = silenced(NotNumberAudio::signal(0));
    const Hearing heard = MixAnalysis::hear(samples, nullptr, 48000);
    EXPECT_EQ(heard.notNumbers, 0);
    EXPECT_EQ(heard.summary().find("silence"), std::string::npos);
    EXPECT_FALSE(heard.toJSON().contains("notNumbers"));
}
