/*
 * Fits pedal models to simulated hardware and checks both the figures and the failures. The first
 * tests work in memory: a dry signal goes through a simulated pedal, and the fitter searches for
 * the settings that turn the one into the other. Others take the fitter's parts alone, namely the
 * minimiser, the tone filter, the sweep check and the step from search vector to profile. The
 * folder tests share a fixture that builds a capture on disk piece by piece; its state lives in
 * memory, so it has to be saved before a fit can see what was added.
 */
#include "RuruvavOzed/Fitting/PedalFitter.h"
#include "RuruvavOzed/Song/AtomicFile.h"

#include "RuruvavOzed/Capture/CaptureAnalyzer.h"
#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Capture/CapturePassage.h"
#include "RuruvavOzed/Fitting/PedalDSP.h"
#include "RuruvavOzed/tests/Capture/CaptureFixture.h"
#include "SimulatedPedal.h"
#include "SyntheticGuitar.h"
#include "TrackerEngine/tests/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RuruvavOzed;
namespace Fitter = RuruvavOzed::PedalFitter;

namespace {

constexpr int fitRate = 48000;

// The fitted figures these tests expect were found on this seed's noise.
constexpr unsigned fitterNoiseSeed = 7;

// Works on a copy, so the caller's dry signal stays usable for the fit. Each call builds its own
// pedal, so no filter memory passes from one call to the next, and the output has the input's
// length.
std::vector<float> throughPedal(const std::vector<float>& dry, OxbaneTestSupport::SimulatedPedal::Settings settings)
{
    OxbaneTestSupport::SimulatedPedal pedal(settings, fitRate);
    auto wet = dry;
    pedal.process(wet.data(), uint32_t(wet.size()));
    return wet;
}

// The last bar is left out: the range stops where it starts, so barRange(2, 3) is bar 2 alone.
Fitter::Range barRange(int first, int last)
{
    const auto& passage = CapturePassage::shortPassage();
    return {passage.barStart(first, fitRate), passage.barStart(last, fitRate)};
}

} // namespace

TEST(PedalFitter, FitsASimulatedDrivePedalOnPhrasesItNeverSaw)
{
    // Learns on the riff (one bar), is judged on the dynamics: the riff from a whisper to dug in.
    const auto dry = OxbaneTestSupport::syntheticGuitar(CapturePassage::shortPassage(), fitRate);
    const auto wet = throughPedal(dry, {});
    std::vector<std::string> said;
    // The two ranges share no frames, so the error below is measured on playing the search had no
    // part in, while fittedError is measured on bar 2. The 30 is the search budget.
    const auto result = Fitter::fit(dry, wet, fitRate, barRange(2, 3), barRange(18, 22), 30,
                                    [&said](const std::string& text) { said.push_back(text); });
    ASSERT_TRUE(result.profile.fit);
    const auto& fit = *result.profile.fit;
    EXPECT_LE(fit.error, 0.05) << fit.fittedError << " " << fit.bandErrorDB << " " << fit.levelErrorDB;
    EXPECT_LE(fit.fittedError, 0.05);
    EXPECT_GT(fit.explained, 0.95);
    EXPECT_LE(std::abs(fit.levelErrorDB), 0.5);
    EXPECT_LE(fit.bandErrorDB, 1.0);
    // This form of fit is given no sweep analysis, so the figure stays unset instead of reading as
    // a perfect 0.
    EXPECT_FALSE(fit.sweepErrorDB);
    EXPECT_EQ(result.rendered.size(), dry.size());
    EXPECT_EQ(result.hardware, wet);
    EXPECT_EQ(result.profile.post.size(), size_t(Fitter::postTaps));
    EXPECT_EQ(result.profile.postDelay, Fitter::postDelay);
    // No capture folder supplies a name here, so the id is the default one.
    EXPECT_EQ(result.profile.id, "pedal");
    ASSERT_TRUE(result.profile.wetLevelDBFS && result.profile.dryLevelDBFS);
    // One message per step, in order: the drive grid, the first search, the second stage, the tone
    // filter.
    ASSERT_EQ(said.size(), 4u);
    EXPECT_EQ(said[0], "looking for the drive");
    EXPECT_EQ(said[1].rfind("searching from ", 0), 0u) << said[1];
    EXPECT_EQ(said[3].rfind("the tone after the curve (", 0), 0u) << said[3];
}

TEST(PedalFitter, DegenerateInputsGiveDefinedFigures)
{
    // A fitted range shorter than one spectrum frame scores every candidate 1: the first grid
    // point stays, no second stage, a flat post filter; budget 0 evaluates only the simplexes.
    const auto dry = TrackerEngineTests::noise(20000, 0.3f, fitterNoiseSeed);
    std::vector<std::string> said;
    // The hardware is the dry signal itself, a perfect match, yet 0.0% is explained because 1000
    // frames are too few to score.
    const auto result = Fitter::fit(dry, dry, fitRate, {0, 1000}, {1000, 20000}, 0,
                                    [&said](const std::string& text) { said.push_back(text); });
    ASSERT_EQ(said.size(), 4u);
    EXPECT_EQ(said[1], "searching from 0 dB of drive (0.0% explained)");
    EXPECT_EQ(said[2], "one stage explains 0.0%; trying a second");
    EXPECT_EQ(said[3], "the tone after the curve (68 settings tried)");
    EXPECT_EQ(result.profile.driveDB, 0);
    EXPECT_EQ(result.profile.bias, 0);
    EXPECT_FALSE(result.profile.second);
    EXPECT_EQ(result.profile.post, std::vector<float>{1.0f});

    // Silent hardware: nothing of it is explained or matched.
    const std::vector<float> silent(dry.size(), 0.0f);
    // Here the ranges are long enough to score, so the error of 1 comes from the silence. The wet
    // level stops at the silence floor, where a plain logarithm of zero would give minus infinity.
    const auto quiet = Fitter::fit(dry, silent, fitRate, {0, 10000}, {10000, 20000}, 0);
    EXPECT_EQ(quiet.profile.fit->error, 1);
    EXPECT_EQ(quiet.profile.fit->fittedError, 1);
    EXPECT_EQ(quiet.profile.wetLevelDBFS, PedalDSP::silenceDB);
}

TEST(PedalFitter, MinimiseFindsTheBottomWithinItsBudget)
{
    int calls = 0;
    // The lowest point is at (1, -2), where both squares vanish and the value is the added 1. The
    // second axis is twice as steep.
    const auto bowl = [&calls](const std::vector<double>& x) {
        ++calls;
        return (x[0] - 1) * (x[0] - 1) + 2 * (x[1] + 2) * (x[1] + 2) + 1;
    };
    const auto found = Fitter::minimise({0, 0}, {1, 1}, 300, bowl);
    EXPECT_NEAR(found.x[0], 1, 1e-2);
    EXPECT_NEAR(found.x[1], -2, 1e-2);
    EXPECT_NEAR(found.value, 1, 1e-4);
    // The budget is no exact cap: up to four evaluations beyond it are accepted.
    EXPECT_LE(calls, 300 + 4);

    // Budget 0: the starting simplex only, the best of it returned.
    calls = 0;
    // The second argument is the step along each axis, so the simplex is (0, 0), (1, 0) and (0,
    // -1). The bowl gives 1 + 8 + 1 = 10, 0 + 8 + 1 = 9 and 1 + 2 + 1 = 4, so the last corner is
    // returned.
    const auto start = Fitter::minimise({0, 0}, {1, -1}, 0, bowl);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(start.x, (std::vector<double>{0, -1}));
}

TEST(PedalFitter, ToneIsTheFilterFromCurveToHardwareWithTimeZeroAtTap64)
{
    // The hardware is the curve's output half as loud and three samples late.
    const auto y = TrackerEngineTests::noise(48000, 0.5f, fitterNoiseSeed);
    std::vector<float> w(y.size(), 0.0f);
    for (size_t i = 3; i < y.size(); ++i)
        w[i] = 0.5f * y[i - 3];
    const auto taps = Fitter::tone(y, w, fitRate, 1024);
    ASSERT_EQ(taps.size(), 1024u);
    // Time zero is tap 64, so three samples of delay put the single peak at 64 + 3 = 67, with the
    // gain of 0.5 as its height. The taps before 64 leave room for a response that comes early.
    EXPECT_NEAR(taps[67], 0.5, 0.02);
    for (size_t j = 0; j < taps.size(); ++j)
        if (j != 67)
            EXPECT_LT(std::abs(taps[j]), 0.02) << j;
    EXPECT_EQ(taps[0], 0.0f);   // the fade-in starts at nothing

    // A silent curve output gives no basis for a filter, so the result is one tap of 1, which
    // passes the signal unchanged.
    EXPECT_EQ(Fitter::tone(std::vector<float>(4096, 0.0f), w, fitRate, 1024), std::vector<float>{1.0f});
}

TEST(PedalFitter, SweepCheckGivesOneFigurePerAnalysedLevelInLevelOrder)
{
    // A clean profile (5 Hz to 20 kHz, no drive): at -30 and -20 dBFS its output is its input, so
    // a sweep whose fundamentals sit at its level is matched, one 3 dB louder is 3 dB away.
    const PedalProfile clean = PedalFitter::profile({std::log2(0.05), 2, 0, 0, 1, 0}, "clean", "Clean", 48000);
    PedalAnalysis analysis;
    analysis.rate = 48000;
    analysis.frequencies = PedalDSP::logGrid(100, 4000, 3);
    const auto at = [&](double level, double offset) {
        PedalAnalysis::Sweep s;
        s.levelDBFS = level;
        s.fundamentalDBFS.assign(analysis.frequencies.size(), level + offset);
        return s;
    };
    // Listed out of order, and the -12 and -6 dBFS sweeps missing.
    analysis.sweeps = {at(-20, 3), at(-30, 0)};
    const auto errors = PedalFitter::sweepCheck(clean, analysis);
    // Two sweeps give two figures, with no placeholders for the missing levels. The -30 sweep
    // comes first although it was listed second.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NEAR(errors[0], 0, 0.1);
    EXPECT_NEAR(errors[1], 3, 0.1);
    analysis.sweeps.clear();
    EXPECT_TRUE(PedalFitter::sweepCheck(clean, analysis).empty());
}

TEST(PedalFitter, SearchVectorsBecomeBoundedProfiles)
{
    // Six values describe one stage. Each lies far below its range, so what comes back is the
    // lower bound of each setting.
    const auto low = Fitter::profile({-20, -20, -20, -20, -20, -20}, "a", "A", 48000);
    EXPECT_EQ(low.preHighPassHz, 5);
    EXPECT_EQ(low.preLowPassHz, 300);
    EXPECT_EQ(low.driveDB, -20);
    EXPECT_EQ(low.bias, -1.5);
    EXPECT_EQ(low.asymmetry, 0.08);
    EXPECT_EQ(low.hardness, 0);
    EXPECT_FALSE(low.second);

    // Ten values add a second stage, whose drive has its own upper bound of 60 dB against 90 for
    // the first.
    const auto high = Fitter::profile({20, 20, 20, 20, 20, 20, 20, 20, 20, 20}, "b", "B", 48000);
    EXPECT_EQ(high.preHighPassHz, 3000);
    EXPECT_EQ(high.preLowPassHz, 0.45 * 48000);
    EXPECT_EQ(high.driveDB, 90);
    ASSERT_TRUE(high.second);
    EXPECT_EQ(high.second->driveDB, 60);
    EXPECT_EQ(high.second->lowPassHz, 0.45 * 48000);

    // A rate so low that 0.45 of it lies under 300 Hz: the upper bound wins.
    EXPECT_EQ(Fitter::profile({0, 0, 0, 0, 1, 0.3}, "c", "C", 600).preLowPassHz, 270);
    // Values inside the bounds show the scale: 0 octaves leaves 100 Hz and 5000 Hz as they are,
    // and a drive value of 4 means 40 dB.
    const auto start = Fitter::profile({0, 0, 4, 0, 1, 0.3}, "d", "D", 48000);
    EXPECT_EQ(start.preHighPassHz, 100);
    EXPECT_EQ(start.preLowPassHz, 5000);
    EXPECT_EQ(start.driveDB, 40);
    EXPECT_EQ(start.version, 1);
    EXPECT_EQ(start.rate, 48000);
}

// Gives each test a fuzz capture of its own. Nothing is stored at first, so a test can add the
// pieces one at a time and see what the fitter says about the next one that is absent.
class PedalFitterFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library is named after the running test, so tests do not find each other's files.
        library = CaptureFixture::library(::testing::UnitTest::GetInstance()->current_test_info()->name());
        state = CaptureFixture::state("fuzz", CaptureGridSize::standard);
        state.chain.sampleRate = fitRate;
        folder = CaptureFolder::in(library, "fuzz");
    }

    // Stores the dry signal as take 1 and lists it in the state under the file name the manifest
    // reports. The listing is in memory only until the test calls state.save(folder).
    void storeKeeper(const std::vector<float>& dry)
    {
        const auto m = folder.store(dry, folder.diURL("g", "b", "short-c", 1), CaptureFileKind::di, state, nullptr, 1, true);
        state.takes.push_back({1, m.file, true, m.peakDBFS});
    }
    // Stores the audio before marking the run as recorded. As with the dry take, the mark reaches
    // the disk with the next state.save(folder).
    void storeRun(const CaptureRun& run, const std::vector<float>& wet)
    {
        folder.store(wet, folder.reampURL(run.name, state), CaptureFileKind::reamp, state, &run);
        state.mark(run.name);
    }

    std::filesystem::path library;
    CaptureState state;
    CaptureFolder folder;
};

TEST_F(PedalFitterFolder, MissingPiecesAreNamedBeforeAnySearch)
{
    // ADD_FAILURE records the failure without throwing, so the catch below sees only the fitter's
    // own exceptions and the later steps still run.
    const auto expectFailure = [this](const std::optional<std::string>& run, const std::string& text) {
        try {
            Fitter::fit(folder, run, 0);
            ADD_FAILURE() << "fitted without " << text;
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), text);
        }
    };
    expectFailure(std::nullopt, "There is no capture at " + folder.root.string() + " (no capture.json).");

    // Only the bypass run is recorded: no point run to fit.
    const auto plan = state.plan();
    state.mark("bypass");
    state.save(folder);
    expectFailure(std::nullopt, "The capture has no recorded run with test signals.");

    const CaptureRun& first = plan.runs[0];
    // Marking makes the run count as recorded although no audio is stored for it, so the fitter
    // gets as far as the dry take and, once that exists, to the absent recording.
    state.mark(first.name);
    state.save(folder);
    expectFailure(std::nullopt, "The capture has no dry take.");
    storeKeeper(TrackerEngineTests::noise(4800, 0.2f, fitterNoiseSeed));
    state.save(folder);
    // The plan has no run of this name, so the fitter falls back on its own choice, and the
    // message names that run instead of the one asked for.
    expectFailure("no-such-run", "The capture has no recording of " + first.name + ".");
}

TEST_F(PedalFitterFolder, AnUnreadableStateOrADamagedRecordingIsRefused)
{
    std::filesystem::create_directories(folder.root);
    AtomicFile::write(folder.stateURL(), "{\"pedal\": ");
    try {
        Fitter::fit(folder, std::nullopt, 0);
        ADD_FAILURE() << "fitted a capture whose capture.json does not decode";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The capture at " + folder.root.string() + " cannot be read (capture.json does not decode).");
    }

    const auto plan = state.plan();
    // A reference into plan, which therefore has to live as long as home is used.
    const CaptureRun& home = *std::find_if(plan.runs.begin(), plan.runs.end(), [](const CaptureRun& r) {
        return r.kind == CaptureRun::Kind::point && r.playsSignals;
    });
    const auto dry = TrackerEngineTests::noise(9600, 0.2f, fitterNoiseSeed);
    storeKeeper(dry);
    storeRun(home, throughPedal(dry, {}));
    state.save(folder);
    // The whole capture fits, and saving has replaced the broken capture.json, so the refusal
    // further down can only come from the shortened file.
    ASSERT_NO_THROW(Fitter::fit(folder, home.name, 0));

    // The run cut short after it was stored: a shorter WAV than its manifest vouches for.
    const std::filesystem::path wet = folder.reampURL(home.name, state);
    const auto cut = throughPedal(dry, {});
    // Replaces the WAV alone and leaves its manifest as it was: half of 9600 is 4800 frames
    // against the 9600 on record.
    CaptureFolder::writeWhole(wet, std::span<const float>(cut.data(), cut.size() / 2), fitRate, "cut");
    try {
        Fitter::fit(folder, home.name, 0);
        ADD_FAILURE() << "fitted a truncated run";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()), "The capture has problems: " + folder.relative(wet) + ": 4800 frames; its manifest says 9600 (and 1 more).");
    }
}

TEST_F(PedalFitterFolder, WithoutARunNameTheAnalysedRunIsFitted)
{
    // The standard grid's first point run plays no test signals; the home position does. The
    // report is made of the home run, so the model must be too.
    const auto plan = state.plan();
    const auto first = plan.runs[0];
    const auto home = *std::find_if(plan.runs.begin(), plan.runs.end(), [](const CaptureRun& r) {
        return r.kind == CaptureRun::Kind::point && r.playsSignals;
    });
    // These two checks guard the premise: if the grid's first run played signals, picking the
    // first and picking the home run would look the same.
    ASSERT_NE(first.name, home.name);
    ASSERT_FALSE(first.playsSignals);
    const auto dry = TrackerEngineTests::noise(9600, 0.2f, fitterNoiseSeed);
    storeKeeper(dry);
    storeRun(first, dry);
    storeRun(home, throughPedal(dry, {}));
    state.save(folder);

    auto result = Fitter::fit(folder, std::nullopt, 0);
    EXPECT_EQ(result.profile.run, home.name);
    // The id and source come from the capture's folder, while the name, mode and settings come
    // from its saved state.
    EXPECT_EQ(result.profile.id, "fuzz");
    EXPECT_EQ(result.profile.source, "fuzz");
    EXPECT_EQ(result.profile.name, "My Fuzz");
    EXPECT_EQ(result.profile.mode, "reamp-box");
    EXPECT_EQ(result.profile.settings, state.pedal.settings(home.settings));
    EXPECT_FALSE(result.profile.fit->sweepErrorDB);

    // A name the plan has is taken as it stands.
    EXPECT_EQ(Fitter::fit(folder, first.name, 0).profile.run, first.name);
}
