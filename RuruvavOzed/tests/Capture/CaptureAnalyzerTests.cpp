/*
 * Checks the analysis of a captured pedal at two levels: the single measures, fed with signals
 * made here, and the whole analyser, run on a capture folder in a test library. Each measure adds
 * its figures to a PedalAnalysis, along with sentences for findings and caveats, and leaves them
 * out when the signal can't support them. The folder tests must save the state before analysing,
 * because the analyser reads the capture from disk. Several expected texts are compared whole, so
 * a change of wording or rounding shows up here.
 */
#include "CaptureFixture.h"

#include "RuruvavOzed/Capture/CaptureAnalyzer.h"
#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Capture/CaptureMeasures.h"
#include "RuruvavOzed/Capture/CapturePassage.h"
#include "RuruvavOzed/Capture/CaptureSignal.h"
#include "RuruvavOzed/Fitting/PedalDSP.h"
#include "RuruvavOzed/Song/AtomicFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace RuruvavOzed;
namespace fs = std::filesystem;
namespace M = CaptureMeasures;

namespace {

constexpr int analysisRate = 8000;

bool startsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// The offset check through a first-order high-pass of the corner (0 passes it unchanged).
std::vector<float> offsetThrough(double cornerHz, double seconds = 20)
{
    // The check signal is cut or padded with silence to the length asked for, so the length can be
    // tested apart from the filter.
    auto s = CaptureSignals::offsetCheck(analysisRate);
    s.resize(std::size_t(seconds * analysisRate), 0.0f);
    if (cornerHz > 0) {
        const double a = std::exp(-2 * std::numbers::pi * cornerHz / analysisRate);
        double x1 = 0, y1 = 0;
        for (float& x : s) {
            // Each step adds the change of the input and lets the rest decay by a, about 0.996 for
            // 5 Hz at this rate, so a held level sinks towards zero. The input must go to x1
            // before x is overwritten, as the filter works in place.
            const double y = a * (y1 + x - x1);
            x1 = x;
            y1 = y;
            x = float(y);
        }
    }
    return s;
}

} // namespace

TEST(CaptureMeasures, FormatsLikePrintfWithTexts)
{
    // Numbers and texts are taken from separate lists, each in its own order, so the %@ uses up no
    // number. 2.25 lies exactly between two results and rounds to the even digit, +2.2.
    EXPECT_EQ(M::format("%.0f dB%@; %+.1f%% and %.2f", {-3.4, 2.25, 1}, {" (x)"}), "-3 dB (x); +2.2% and 1.00");
    EXPECT_EQ(M::format("no %@ here", {}, {""}), "no  here");
}

TEST(CaptureMeasures, NoiseAndLowEnd)
{
    struct Case { double corner; double seconds; const char* finding; bool hasCorner; };
    // Half a period of 10 Hz is 50 ms. A 5 Hz corner lets a step sink to exp(-2 * pi * 5 * 0.05),
    // about 21%, a slope that can be measured. At 0 Hz nothing sinks, and at 400 Hz the step is
    // gone within a few milliseconds, so neither gives a corner.
    for (const Case& c : {Case{0, 20, "Low end: a 10 Hz square comes back square", false},
                          Case{5, 20, "Low end: a 10 Hz square keeps", true},
                          Case{400, 20, "Low end: a 10 Hz square comes back as spikes", false}}) {
        PedalAnalysis a;
        M::noiseAndLow(a, offsetThrough(c.corner, c.seconds), analysisRate, std::nullopt);
        ASSERT_TRUE(a.noise);
        ASSERT_TRUE(a.low) << c.corner;
        EXPECT_FALSE(a.noise->signalToNoiseDB);
        ASSERT_EQ(a.findings.size(), 2u);
        // Without a loud level the dBFS figure is followed directly by the semicolon.
        EXPECT_EQ(a.findings[0], "Noise: switched on with nothing played the pedal sits at -240 dBFS; 60 Hz hum is at -240 dBFS.");
        EXPECT_TRUE(startsWith(a.findings[1], c.finding)) << a.findings[1];
        EXPECT_EQ(a.low->cornerHz.has_value(), c.hasCorner);
        if (c.hasCorner) {
            EXPECT_NEAR(*a.low->cornerHz, 5, 1.5);
        }
    }
    PedalAnalysis withLoud;
    M::noiseAndLow(withLoud, offsetThrough(0), analysisRate, -20.0);
    // Silence reads as the floor of -240 dBFS, so a loud level of -20 gives 220 dB.
    EXPECT_DOUBLE_EQ(*withLoud.noise->signalToNoiseDB, 220);
    // A tenth of a second short of 20 s, nothing is measured, the noise included, and no finding
    // is written.
    PedalAnalysis tooShort;
    M::noiseAndLow(tooShort, offsetThrough(0, 19.9), analysisRate, -20.0);
    EXPECT_FALSE(tooShort.noise);
    EXPECT_FALSE(tooShort.low);
    EXPECT_TRUE(tooShort.findings.empty());
}

TEST(CaptureMeasures, LoopAgainstTheDryTake)
{
    std::vector<float> dry(analysisRate * 4);
    for (std::size_t i = 0; i < dry.size(); ++i)
        dry[i] = float(0.3 * std::sin(0.05 * double(i)) + 0.1 * std::sin(0.31 * double(i)));
    std::vector<float> inverted(dry);
    for (float& x : inverted)
        x = -x;
    PedalAnalysis a;
    M::loop(a, dry, inverted, analysisRate, std::nullopt);
    ASSERT_TRUE(a.chain);
    // An inverted copy is as loud as the dry take, yet its gain reads as the floor: the gain takes
    // the sign into account and is no plain ratio of levels. The correlation of -1 is what tells
    // inversion from silence.
    EXPECT_EQ(a.chain->gainDB, -240);
    EXPECT_NEAR(a.chain->correlation, -1, 1e-6);
    ASSERT_EQ(a.caveats.size(), 1u);
    EXPECT_TRUE(startsWith(a.caveats[0], "The bypassed pass came back -240.0 dB from the dry take")) << a.caveats[0];

    PedalAnalysis same;
    M::loop(same, dry, dry, analysisRate, 0.125);
    EXPECT_NEAR(same.chain->gainDB, 0, 1e-6);
    EXPECT_NEAR(same.chain->correlation, 1, 1e-9);
    EXPECT_TRUE(same.caveats.empty());
    // 0.125 is exactly representable and lies between two results, so it prints as +0.12.
    EXPECT_NE(same.findings[0].find("; the loop check read +0.12 dB from the calibration."), std::string::npos)
        << same.findings[0];

    PedalAnalysis silent;
    M::loop(silent, dry, std::vector<float>(dry.size(), 0.0f), analysisRate, std::nullopt);
    // A silent pass has nothing to correlate, so the chain is left empty.
    EXPECT_FALSE(silent.chain);
}

TEST(CaptureMeasures, DynamicsNeedEightWindowsABin)
{
    // Twelve levels 3 dB apart, 40 ms each: at most four 20 ms windows (every 10 ms) in a bin.
    std::vector<float> dry;
    // At 8000 samples a second, 8000 / 50 * 2 = 320 samples make the 40 ms.
    for (int step = 0; step < 12; ++step)
        dry.insert(dry.end(), std::size_t(analysisRate / 50 * 2), float(0.5 * std::pow(10.0, -3.0 * step / 20)));
    PedalAnalysis a;
    const double loud = M::dynamics(a, dry, dry, analysisRate);
    EXPECT_FALSE(a.levelCurve);
    EXPECT_TRUE(a.findings.empty());
    // The loud level is returned even though there were too few windows for a curve.
    EXPECT_GT(loud, -20);

    // A second of each level: a curve. The top bin is -9 dB (the loudest level, -6 dB, lies above
    // it), so the loudest 20 dB reach down to the -27 dB bin and a clean copy moves 18 dB.
    std::vector<float> longer;
    for (int step = 0; step < 12; ++step)
        longer.insert(longer.end(), std::size_t(analysisRate), float(0.5 * std::pow(10.0, -3.0 * step / 20)));
    PedalAnalysis b;
    M::dynamics(b, longer, longer, analysisRate);
    ASSERT_TRUE(b.levelCurve);
    EXPECT_EQ(b.levelCurve->inDBFS.size(), b.levelCurve->outDBFS.size());
    EXPECT_TRUE(std::is_sorted(b.levelCurve->inDBFS.begin(), b.levelCurve->inDBFS.end()));
    EXPECT_NEAR(b.levelCurve->outRangeOverTop20, 18, 0.01);
}

TEST(CaptureMeasures, TruthUsesTheDynamicsWhenThereIsNoVolumeSweep)
{
    CapturePassage passage;
    passage.sections = {{"silence", 1, "", ""}, {"dynamics", 2, "", ""}};
    std::vector<float> run(std::size_t(passage.frames(analysisRate)), 0.0f);
    // The first bar stays silent, and the tone begins where the dynamics section does.
    for (std::size_t i = std::size_t(passage.barStart(1, analysisRate)); i < run.size(); ++i)
        run[i] = float(0.2 * std::sin(0.3 * double(i)));
    std::vector<float> truth(std::size_t(analysisRate * 6));
    for (std::size_t i = 0; i < truth.size(); ++i)
        truth[i] = float(0.1 * std::sin(0.3 * double(i)));
    PedalAnalysis a;
    M::truth(a, run, truth, passage, analysisRate);
    ASSERT_TRUE(a.truth);
    EXPECT_EQ(a.truth->bandsHz.size(), PedalDSP::logGrid(63, 8000, 3).size());
    // Amplitudes of 0.2 against 0.1 are 20 * log10(2) = 6.02 dB apart.
    EXPECT_NEAR(a.truth->levelDifferenceDB, 6.02, 0.1);
    ASSERT_EQ(a.caveats.size(), 1u);
    EXPECT_TRUE(startsWith(a.findings[0], "Reamped against the guitar straight in"));

    // The first two seconds of the straight take are skipped. Six seconds leave four to compare,
    // but three leave only one, which is too little, and no caveat is written either.
    PedalAnalysis none;
    M::truth(none, run, std::vector<float>(std::size_t(analysisRate * 3), 0.1f), passage, analysisRate);   // a second after the skip
    EXPECT_FALSE(none.truth);
    EXPECT_TRUE(none.caveats.empty());
}

TEST(CaptureAnalyzer, ErrorsAndRunChoice)
{
    const auto lib = CaptureFixture::library("analyzer");
    const CaptureFolder missing = CaptureFolder::in(lib, "nothing-here");
    try {
        CaptureAnalyzer::analyse(missing);
        FAIL();
    } catch (const CaptureAnalysisError& e) {
        EXPECT_EQ(e.kind, CaptureAnalysisError::Kind::noState);
        EXPECT_EQ(std::string(e.what()), "There is no capture at " + missing.root.string() + " (no capture.json).");
    }

    const CaptureFolder folder = CaptureFolder::in(lib, "my-fuzz");
    // The knobs are emptied so that no position has to be described, which is why the caveat
    // expected below has empty brackets.
    CaptureState state = CaptureFixture::state("my-fuzz", CaptureGridSize::quick);
    state.chain.sampleRate = analysisRate;
    state.pedal.knobNames.clear();
    state.pedal.gridded.clear();
    state.pedal.rest.clear();
    state.mark("bypass");
    state.save(folder);
    // Only the bypass pass is marked as recorded, and it is not a run that can be analysed when no
    // name is given.
    EXPECT_THROW(CaptureAnalyzer::analyse(folder), CaptureAnalysisError);

    // A run the plan has, though never recorded, is analysed with nothing measured.
    const auto a = CaptureAnalyzer::analyse(folder, std::string("as-set"));
    EXPECT_EQ(a.run, "as-set");
    EXPECT_TRUE(a.sweeps.empty());
    EXPECT_TRUE(a.findings.empty());
    EXPECT_EQ(a.caveats, std::vector<std::string>{"A Quick capture is one knob position (). Nothing here says what the knobs do."});
    // The frequency grid is there even with no sweep to fill it.
    EXPECT_EQ(a.frequencies.size(), 50u);

    // An unknown run name falls back to the first recorded point run with signals.
    state.pedal.mode = CaptureMode::direct;
    state.mark("as-set");
    state.save(folder);
    const auto written = CaptureAnalyzer::write(folder, std::string("no-such-run"));
    EXPECT_EQ(written.run, "as-set");
    EXPECT_EQ(written.caveats.size(), 2u);
    // What write returns and what load reads back must be equal, so each field of the analysis has
    // to survive the file.
    EXPECT_EQ(CaptureAnalyzer::load(folder), written);
    const std::string html = AtomicFile::read(CaptureAnalyzer::analysisDirectory(folder) / "report.html");
    EXPECT_EQ(html.rfind("<!doctype html>", 0), 0u);
}

TEST(CaptureAnalyzer, SweepFindingsFromTheSweepsThatWereRecorded)
{
    const auto lib = CaptureFixture::library("analyzer-sweeps");
    const CaptureFolder folder = CaptureFolder::in(lib, "my-fuzz");
    CaptureState state = CaptureFixture::state();
    state.chain.sampleRate = analysisRate;
    const CaptureRun run = state.plan().runs.front();
    state.mark(run.name);
    // The analyser reads the state from the folder, so the run has to be marked before this save
    // to count as recorded.
    state.save(folder);
    // A limiter: the -6 dBFS sweep comes back 24.02 dB down, as loud as the -30 dBFS one, so the
    // 400 Hz note moves by a hair less than nothing.
    auto store = [&](CaptureSignal signal, double gainDB) {
        // The test signal itself serves as the recording, only turned down: -24.02 dB is a factor
        // of about 0.063.
        auto samples = make(signal, analysisRate);
        for (float& x : samples)
            x *= float(std::pow(10.0, gainDB / 20));
        folder.store(samples, folder.signalURL(run.name, signal), CaptureFileKind::signal, state, &run);
    };
    store(CaptureSignal::sweep30, 0);
    const auto quietOnly = CaptureAnalyzer::analyse(folder);
    // One sweep is enough for tone and distortion, but squash compares two and has to stay out.
    ASSERT_EQ(quietOnly.sweeps.size(), 1u);
    ASSERT_EQ(quietOnly.findings.size(), 2u);
    EXPECT_TRUE(startsWith(quietOnly.findings[0], "Tone: at Drive 7 \u00b7 Level 10 the pedal is loudest around"));
    EXPECT_TRUE(startsWith(quietOnly.findings[1], "Distortion: at 220 Hz and \u221220 dBFS the harmonics are 0% of the note"))
        << quietOnly.findings[1];

    store(CaptureSignal::sweep6, -24.02);
    const auto both = CaptureAnalyzer::analyse(folder);
    ASSERT_EQ(both.findings.size(), 3u);
    // The loud sweep comes back at -6 - 24.02 = -30.02 dBFS against -30, a rise of -0.02 dB. Plain
    // rounding would print that as "-0.0", so the sign has to be dropped. The squash finding goes
    // between tone and distortion, not at the end.
    EXPECT_EQ(both.findings[1], "Squash: the input rose 24 dB between the quietest and the loudest sweep and the 400 Hz "
                                "note that came back rose 0.0 dB \u2014 the pedal is saturated across that whole range.");
}
