// The section fit on a print that sox made from the stems at known gains, late, inverted and at
// another rate; and the numeric routines it stands on.
#include "RuruvavOzed/MixReference/MixReferenceMath.h"
#include "RuruvavOzed/MixReference/SectionFit.h"
#include "RuruvavOzed/tests/MixAnalysis/SoxAudio.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RuruvavOzed;
using MixReferenceAnalysis::Sum;

namespace {

// Tests the recovery of each section's stem gains from a finished print, first through hand-worked
// figures for the solver, percentile, envelope and lag search, then end to end on audio with known
// gains. The fixture generates four stems; print() rides each with its gains per section, mixes
// them, and delays, inverts and resamples the result, from which measure() has to find the gains
// again. Sections are given in windows counted from 1, both ends included, and the window length
// in seconds turns them into time. The fixture's tests are skipped where sox is not installed.
MixSection mixSection(const char* kind, int64_t first, int64_t last)
{
    MixSection s;
    s.kind = s.name = kind;
    s.first = first;
    s.last = last;
    return s;
}

} // namespace

TEST(MixReferenceMath, SolveCurveAndPercentile)
{
    // A system of size 0 has an empty solution, which is different from having none; the singular
    // one on the next line has none.
    EXPECT_EQ(MixReferenceMath::solve({}, {}, 0), std::vector<double>{});
    EXPECT_FALSE(MixReferenceMath::solve({0, 0, 0, 0}, {1, 1}, 2));
    // The first pivot is 0, so the rows must be swapped before dividing: y = 2 and x = 3.
    EXPECT_EQ(*MixReferenceMath::solve({0, 1, 1, 0}, {2, 3}, 2), (std::vector<double>{3, 2}));
    // The matrix is row by row. The last row gives x = 6, which leaves y + z = −8 and 3y + 2z =
    // −1, hence y = 15 and z = −23.
    const auto x = *MixReferenceMath::solve({2, 1, 1, 1, 3, 2, 1, 0, 0}, {4, 5, 6}, 3);
    EXPECT_NEAR(x[0], 6, 1e-12);
    EXPECT_NEAR(x[1], 15, 1e-12);
    EXPECT_NEAR(x[2], -23, 1e-12);

    Hearing h;
    EXPECT_EQ(MixReferenceMath::curve(h), OptionalDBList(28));
    h.bands[4] = -20;
    auto c = MixReferenceMath::curve(h);
    // A curve is relative to the total power of the bands, so a band on its own sits at 0 dB
    // whatever its level.
    EXPECT_EQ(c[4], 0.0);
    h.bands[5] = -20;
    c = MixReferenceMath::curve(h);
    // Two equal bands hold half the power each: 10·log10(0.5) = −3.0103.
    EXPECT_NEAR(*c[5], -3.0103, 1e-4);
    EXPECT_FALSE(c[6]);

    const std::vector<double> four{1, 2, 3, 4};
    // Values between two entries are interpolated: 0.25 of the 3 intervals is position 0.75, so 1
    // + 0.75·(2 − 1) = 1.75. A single value answers for any fraction.
    EXPECT_DOUBLE_EQ(MixReferenceMath::percentile(four, 0.25), 1.75);
    EXPECT_DOUBLE_EQ(MixReferenceMath::percentile(four, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(MixReferenceMath::percentile(four, 0.75), 3.25);
    EXPECT_DOUBLE_EQ(MixReferenceMath::percentile({5}, 0.75), 5);
}

TEST(SectionFitLag, EnvelopeBlocksAndCoarseLagLimits)
{
    const std::vector<float> x{3, 4, 0, 0, 1};
    const auto e = SectionFit::envelope(x, 200);   // hop 2
    ASSERT_EQ(e.size(), 3u);
    // Each entry is the root mean square of a block of 10 ms, here two samples: (9 + 16) / 2 =
    // 12.5.
    EXPECT_DOUBLE_EQ(e[0], std::sqrt(12.5));
    // The last block has just one sample and is averaged over that one; dividing by the full hop
    // would give 0.71.
    EXPECT_DOUBLE_EQ(e[2], 1);
    EXPECT_TRUE(SectionFit::envelope({}, 48000).empty());

    std::vector<double> a(4101), b(4100);
    // The spikes return every 97 entries and the sine keeps another period, so a shift wrong by 97
    // lines up the spikes but not the sine.
    for (size_t i = 0; i < a.size(); ++i) a[i] = std::sin(double(i) * 0.37) + (i % 97 == 0 ? 3 : 0);
    // With 4100 entries on one side, 41 s at 100 per second, the search gives up; the 4101 on both
    // sides used below are just enough.
    EXPECT_FALSE(SectionFit::bestLag(a, std::vector<double>(a.begin(), a.begin() + 4100)));
    // b is a late by 0.37 s: a[j] matches b[j + 37].
    b.assign(a.size(), 0);
    for (size_t j = 0; j + 37 < b.size(); ++j) b[j + 37] = a[j];
    const auto lag = SectionFit::bestLag(a, b);
    ASSERT_TRUE(lag);
    // The lag is positive when the second envelope is the late one, and 37 entries of 10 ms make
    // 0.37 s.
    EXPECT_NEAR(lag->seconds, 0.37, 1e-9);
    // Long enough, but constant: nothing varies that could be lined up, and the answer must be no
    // lag, not an arbitrary one.
    EXPECT_FALSE(SectionFit::bestLag(std::vector<double>(5000, 1), std::vector<double>(5000, 1)))
        << "no lag has energy on both sides";
}

TEST(SectionFitMeasure, NotesWhenNothingCanBeFitted)
{
    std::map<StemRole, Sum> groups;
    Sum vocal;
    // 50 s is above the 41 s that the lag search needs, so length cannot be what stops the fit.
    // The null second channel marks a mono stem.
    vocal.add(std::vector<float>(48000 * 50, 0.1f), nullptr);
    groups[StemRole::vocal] = vocal;
    const std::vector<float> mix(48000 * 50, 0.1f);
    const std::vector<MixSection> sections{mixSection("verse", 1, 4), mixSection("chorus", 5, 8)};
    // An empty print and a stem rate of 0 end in the same note.
    EXPECT_EQ(SectionFit::measure(sections, 4, 48000, groups, {}, 48000).note, "no audio to fit");
    EXPECT_EQ(SectionFit::measure(sections, 4, 0, groups, mix, 48000).note, "no audio to fit");
    // These constant signals could not be lined up either, so the note about the drums shows that
    // the roles are checked before the lag.
    const auto noDrums = SectionFit::measure(sections, 4, 48000, groups, mix, 48000);
    EXPECT_FALSE(noDrums.sections);
    EXPECT_EQ(noDrums.note, "no drums group to fit against");
}

namespace {

// Stems by sox: drums of brown noise with a pulse, bass, guitar and vocal tones with their own
// tremolos, 60 s at 48 kHz; sections of four 4-second windows.
class SoxFit : public ::testing::Test {
protected:
    static constexpr int stemsRate = 48000;
    static constexpr double window = 4;

    void SetUp() override
    {
        // The skip returns from here with no stems made, and the test body does not run.
        if (!TestFiles::haveTool("sox")) GTEST_SKIP() << "sox is needed";
        dir = SoxAudio::folder("fit");
        const std::string format = "-r 48000 -c 1 -b 24";
        // The tremolo speeds differ so that each stem's level moves on its own; if two rose and
        // fell together, their gains could not be told apart.
        make("drums", format, "synth 60 brownnoise tremolo 1.7 80 vol 0.5");
        make("bass", format, "synth 60 sine 73 tremolo 0.31 60 vol 0.3");
        make("guitar", format, "synth 60 sine 246.9 tremolo 0.53 70 vol 0.25");
        make("vocal", format, "synth 60 sine 523.3 tremolo 0.23 90 vol 0.2");
    }

    void make(const std::string& name, const std::string& format, const std::string& effects)
    {
        // The stem is kept twice: as a file, which print() cuts up, and as samples, which groups()
        // adds to the sums.
        stems[name] = SoxAudio::make(dir / (name + ".wav"), format, effects)[0];
    }

    // The print: each stem ridden per section by `gainsDB` (one list per stem, one gain per
    // section of 16 s, the last 12 s), mixed, delayed by `late` s, inverted, at 44.1 kHz.
    std::vector<float> print(const std::map<std::string, std::vector<double>>& gainsDB, double late, double seconds)
    {
        std::string mixInputs;
        for (const auto& [name, gains] : gainsDB) {
            std::string pieces;
            for (size_t s = 0; s < gains.size(); ++s) {
                const auto piece = dir / (name + "-" + std::to_string(s) + ".wav");
                // The last piece gets no length and runs to the stem's end. Four gains cut at 0,
                // 16, 32 and 48 s, the last piece being 12 s; a single gain takes the whole stem
                // in one piece.
                SoxAudio::sox(TestFiles::quoted(dir / (name + ".wav")) + " " + TestFiles::quoted(piece) + " trim " +
                              std::to_string(16 * s) + " " + (s + 1 < gains.size() ? "16" : "") + " gain " +
                              std::to_string(gains[s]));
                pieces += TestFiles::quoted(piece) + " ";
            }
            const auto ridden = dir / (name + "-ridden.wav");
            // Several inputs without a combining option are joined end to end, so the pieces must
            // be listed in time order.
            SoxAudio::sox(pieces + TestFiles::quoted(ridden));
            mixInputs += TestFiles::quoted(ridden) + " ";
        }
        const auto out = dir / "print.wav";
        // With -m sox scales each input by one over their number, here a quarter; that factor is
        // common to the stems and cancels when sections are compared. The trim comes after the
        // pad, so `seconds` counts the delay too.
        SoxAudio::sox("-m " + mixInputs + "-b 24 " + TestFiles::quoted(out) + " pad " + std::to_string(late) +
                      " 0 vol -1 rate -v 44100 trim 0 " + std::to_string(seconds));
        return WAVFile::read(out).channels[0];
    }

    std::map<StemRole, Sum> groups() const
    {
        const std::pair<const char*, StemRole::Value> roles[] = {
            {"drums", StemRole::drums}, {"bass", StemRole::bass}, {"guitar", StemRole::guitar}, {"vocal", StemRole::vocal}};
        std::map<StemRole, Sum> result;
        // Each role gets a sum of one mono stem. The map is returned by value, so a test can
        // replace a role without touching the fixture.
        for (const auto& [name, role] : roles) result[role].add(stems.at(name), nullptr);
        return result;
    }

    std::filesystem::path dir;
    std::map<std::string, std::vector<float>> stems;
};

// Windows of 4 s put the borders at 16, 32 and 48 s, the points where print() changes the gains;
// the two must be changed together, or a section would mix two gains.
const std::vector<MixSection> fourSections{mixSection("intro", 1, 4), mixSection("verse", 5, 8), mixSection("chorus", 9, 12),
                                           mixSection("outro", 13, 15)};

} // namespace

TEST_F(SoxFit, LateInvertedPrintAtAnotherRateGivesLagFlipAndGains)
{
    // Gains in dB per section: the vocal pushed 3 dB in the chorus, the drums down 2 dB at the end.
    const std::map<std::string, std::vector<double>> gains{
        {"drums", {-2, -2, -1, -4}}, {"bass", {-4, -4, -4, -4}}, {"guitar", {-1, -3, -3, 0}}, {"vocal", {-6, -3, 0, -5}}};
    // 60 s of stems and 1.5 s of delay make 61.5 s, so nothing is cut off the end.
    const std::vector<float> mix = print(gains, 1.5, 61.5);

    Sum all;
    for (const auto& [name, signal] : stems) all.add(signal, nullptr);
    // Each envelope is made with its own rate, so both have 100 entries per second and can be
    // compared. Being a root mean square, it does not change when the print is inverted.
    const auto lag = SectionFit::bestLag(SectionFit::envelope(all.left, stemsRate), SectionFit::envelope(mix, 44100));
    ASSERT_TRUE(lag);
    EXPECT_NEAR(lag->seconds, 1.5, 1e-9);
    EXPECT_GT(lag->score, 0.9);

    const auto result = SectionFit::measure(fourSections, window, stemsRate, groups(), mix, 44100);
    ASSERT_TRUE(result.sections) << result.note.value_or("");
    EXPECT_FALSE(result.note);
    const auto& r = *result.sections;
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[3].section.name, "outro");
    // Times are those of the stems, not of the late print: window 5 starts at (5 − 1)·4 = 16 s and
    // window 15 ends at 60 s.
    EXPECT_DOUBLE_EQ(r[1].startSeconds, 16);
    EXPECT_DOUBLE_EQ(r[3].endSeconds, 60);
    for (size_t s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        EXPECT_GT(r[s].fit, 0.9);
        // The optionals are read without a check below, so a missing one has to end the test here.
        ASSERT_TRUE(r[s].drumsDB && r[s].vocalOverDrumsDB && r[s].guitarOverDrumsDB);
        // Differences between sections cancel the whole-song terms.
        const auto drums = gains.at("drums"), vocal = gains.at("vocal"), guitar = gains.at("guitar");
        EXPECT_NEAR(*r[s].drumsDB - *r[0].drumsDB, drums[s] - drums[0], 0.3);
        // In the chorus the vocal stands at 0 − (−1) = 1 dB over the drums and in the intro at −6
        // − (−2) = −4 dB, so the reading must rise by 5 dB.
        EXPECT_NEAR(*r[s].vocalOverDrumsDB - *r[0].vocalOverDrumsDB, (vocal[s] - drums[s]) - (vocal[0] - drums[0]), 0.3);
        EXPECT_NEAR(*r[s].guitarOverDrumsDB - *r[0].guitarOverDrumsDB, (guitar[s] - drums[s]) - (guitar[0] - drums[0]), 0.3);
    }
}

TEST_F(SoxFit, PrintUnderFortyOneSecondsDoesNotLineUp)
{
    const std::map<std::string, std::vector<double>> gains{{"drums", {0}}, {"bass", {0}}, {"guitar", {0}}, {"vocal", {0}}};
    // 40.9 s make about 4090 envelope entries, below what the lag search accepts, though the stems
    // themselves are long enough.
    const std::vector<float> mix = print(gains, 0, 40.9);
    const auto result = SectionFit::measure(fourSections, window, stemsRate, groups(), mix, 44100);
    EXPECT_FALSE(result.sections);
    EXPECT_EQ(result.note, "the print and the stems do not line up");
}

TEST_F(SoxFit, ShorterRoleSignalsAreSilentPastTheirEnd)
{
    // The vocal stems end at 30 s, the others at 60 s: the fit reads silence past the vocal's end.
    auto g = groups();
    Sum shortVocal;
    shortVocal.add(std::vector<float>(stems.at("vocal").begin(), stems.at("vocal").begin() + 30 * stemsRate), nullptr);
    g[StemRole::vocal] = shortVocal;
    std::vector<float> mix(60 * stemsRate);
    // No delay, no inversion and one rate: just the vocal's length is unusual. The index is
    // checked because the vocal holds half as many samples as the mix.
    for (size_t i = 0; i < mix.size(); ++i)
        mix[i] = 0.5f * stems.at("drums")[i] + 0.5f * stems.at("bass")[i] + 0.5f * stems.at("guitar")[i] +
                 (i < shortVocal.left.size() ? 0.25f * shortVocal.left[i] : 0.0f);
    const auto result = SectionFit::measure(fourSections, window, stemsRate, g, mix, stemsRate);
    ASSERT_TRUE(result.sections) << result.note.value_or("");
    const auto& r = *result.sections;
    // After 30 s the vocal signal is silence: those sections' equations are singular and skipped.
    ASSERT_EQ(r.size(), 2u);
    // The verse runs from 16 to 32 s, and the vocal's stop at 30 s leaves enough of it to solve.
    EXPECT_EQ(r[1].section.name, "verse");
    for (const auto& reading : r) {
        EXPECT_GT(reading.fit, 0.99);
        // The readings are about 0 although the stems went in at 0.5 and the vocal at 0.25: they
        // are relative to the balance of the whole song, which does not change here.
        EXPECT_NEAR(*reading.drumsDB, 0, 0.05);
        EXPECT_NEAR(*reading.vocalOverDrumsDB, 0, 0.05);
        EXPECT_NEAR(*reading.guitarOverDrumsDB, 0, 0.05);
    }
}
