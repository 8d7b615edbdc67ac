// A Quick capture recorded end to end through the engine owner on the software rig: calibration
// with the pedal bypassed, a dry take from the guitar, the plan's two runs, returns aligned by the
// measured latency and stored; then the manifests, the checker, outside readers and the analyser.
#include "CaptureFixture.h"
#include "CaptureRig.h"
#include "SyntheticGuitar.h"

#include "RuruvavOzed/Capture/CaptureAligner.h"
#include "RuruvavOzed/Capture/CaptureAnalyzer.h"
#include "RuruvavOzed/Capture/CaptureChecker.h"
#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Capture/CaptureSignal.h"
#include "RuruvavOzed/Song/AtomicFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

using namespace RuruvavOzed;
using OxbaneTestSupport::CaptureRig;
namespace fs = std::filesystem;

namespace {

constexpr int rigRate = 48000;
// Loop delay in frames that the aligner has to find. It is not a multiple of the 256-frame buffer
// set in the chain below, so a result rounded to whole buffers would fail.
constexpr uint32_t delay = 301;
// Extra frames recorded after the played signal ends. Shifting by the 301-frame lag uses up that
// much of the recording, and without a tail the last 301 frames of the signal would be missing.
constexpr int64_t tail = 4096;

} // namespace

TEST(CaptureRig, QuickCaptureEndToEnd)
{
    const auto library = CaptureFixture::library("rig");
    // The id actually used is the folder's pedalID, since freeID picks one that is free in the
    // library; the state must be made from that and not from the text passed in.
    const CaptureFolder folder = CaptureFolder::in(library, CaptureFolder::freeID("rig-fuzz", library));
    CaptureState state = CaptureFixture::state(folder.pedalID);
    state.who = "Rig";
    state.chain.interface = "Capture Rig";
    state.chain.inputName = "Return";
    state.chain.outputName = "Send";
    state.chain.bufferFrames = 256;
    state.save(folder);

    CaptureRig::Config config;
    config.sampleRate = rigRate;
    config.loopDelay = delay;
    config.pedal = {60, 12, 5000, -6};
    CaptureRig rig(config, library / "raw");

    // Calibration: the loop with the pedal switched off.
    const auto loopback = make(CaptureSignal::loopback, rigRate);
    const auto loopbackReturn = rig.playAndRecord(loopback, CaptureRig::Return::loop, tail);
    const CaptureLatency latency = CaptureAligner::loopLatency(loopbackReturn, rigRate, 0, 4096);
    // The latency is optional and everything below is shifted by it, so the test has to stop here
    // when none was found.
    ASSERT_TRUE(latency.samples);
    EXPECT_EQ(*latency.samples, int64_t(delay));
    const int64_t lag = *latency.samples;
    // Drops the measured lag from the front and cuts the result to the played length, so frame n
    // of a stored file answers frame n of the signal that was sent.
    auto aligned = [&](const std::vector<float>& recorded, std::size_t length) {
        return CaptureAligner::shift(recorded, lag, int64_t(length));
    };
    folder.store(aligned(loopbackReturn, loopback.size()), folder.loopbackURL(), CaptureFileKind::loopback, state);
    const auto tone = make(CaptureSignal::tone, rigRate);
    const auto toneBack = aligned(rig.playAndRecord(tone, CaptureRig::Return::loop, tail), tone.size());
    folder.store(toneBack, folder.toneURL(), CaptureFileKind::tone, state);
    // The tone is read at its own 1000 Hz after alignment, and the lag is stored with the level so
    // the record holds both results of the calibration.
    state.calibration = CaptureCalibrationRecord{CaptureCalibration::read(toneBack.data(), toneBack.size(), rigRate, 1000),
                                                 lag, false, std::nullopt, CaptureState::now()};
    EXPECT_TRUE(state.calibration->isGood()) << state.calibration->level.toneDBFS;

    // The dry take, from the guitar.
    const CapturePlan plan = state.plan();
    const auto guitar = OxbaneTestSupport::syntheticGuitar(plan.passage, rigRate);
    // The guitar take is stored without aligned(), which is applied here only to signals played
    // out and recorded back.
    const auto dry = rig.recordGuitar(guitar, false);
    // The path takes its number from nextTake, so it has to be built before the take is added to
    // the state below.
    const auto diURL = folder.diURL(state.guitarID, state.pos, plan.passage.id, state.nextTake());
    folder.store(dry, diURL, CaptureFileKind::di, state, nullptr, 1, true);
    state.takes.push_back({1, folder.relative(diURL), true, -6});

    // The plan's runs: the dry take reamped, then the test signals where the run plays them.
    ASSERT_EQ(plan.runs.size(), 2u);
    // Both runs replay the same stored performance, so differences between their files come from
    // the route and not from the playing.
    for (const CaptureRun& run : plan.runs) {
        const bool bypass = run.kind == CaptureRun::Kind::bypass;
        // The bypass returns through the plain loop, while the other run goes through the
        // simulated pedal.
        const auto route = bypass ? CaptureRig::Return::loop : CaptureRig::Return::loopProcessed;
        folder.store(aligned(rig.playAndRecord(dry, route, tail), dry.size()), folder.reampURL(run.name, state),
                     bypass ? CaptureFileKind::bypass : CaptureFileKind::reamp, state, &run);
        // In a quick plan only the pedal's point is flagged, so the seven signals are recorded
        // once and not for the bypass.
        if (run.playsSignals)
            for (CaptureSignal s : CaptureSignalInfo::reampSet) {
                const auto played = make(s, rigRate);
                folder.store(aligned(rig.playAndRecord(played, route, tail), played.size()),
                             folder.signalURL(run.name, s), CaptureFileKind::signal, state, &run);
            }
        // A run is marked only after all its files are stored.
        state.mark(run.name);
    }
    // The checker and the analyser receive only the folder, so the state and the manifests must be
    // on disk before either is called.
    state.save(folder);
    folder.writeAllManifests(state);

    EXPECT_EQ(CaptureChecker::check(folder), std::vector<CaptureProblem>{});

    // Outside readers agree with the manifests: the hashes, and mono 24-bit files.
    std::map<std::string, std::string> runHashes;
    // Collects the hashes each run manifest claims, keyed by path relative to the folder, to
    // compare below with the file's own manifest and with an outside tool.
    for (const CaptureRun& run : plan.runs) {
        const auto manifest = folder.runManifest(run.name);
        ASSERT_TRUE(manifest);
        for (const auto& f : manifest->files)
            runHashes[f.file] = f.sha256;
    }
    const auto wavs = folder.wavFiles();
    // Loopback and tone, the dry take, the reamped take, seven test signals and the bypass: 12
    // files in all.
    ASSERT_EQ(wavs.size(), 2u + 1u + 1u + 7u + 1u);
    for (const fs::path& wav : wavs) {
        const std::string rel = folder.relative(wav);
        SCOPED_TRACE(rel);
        // sha256sum prints 64 hex digits followed by the file name, so the first 64 characters are
        // the digest.
        const std::string digest = TestFiles::run("sha256sum " + TestFiles::quoted(wav)).substr(0, 64);
        EXPECT_EQ(folder.manifest(wav)->sha256, digest);
        // Only files listed by a run have a second recorded hash to compare.
        if (runHashes.count(rel)) {
            EXPECT_EQ(runHashes[rel], digest);
        }
        // The header checks are skipped on machines without soxi; the hash check above has no such
        // condition.
        if (TestFiles::haveTool("soxi")) {
            EXPECT_EQ(TestFiles::run("soxi -c " + TestFiles::quoted(wav)), "1\n");
            EXPECT_EQ(TestFiles::run("soxi -b " + TestFiles::quoted(wav)), "24\n");
        }
    }

    // The analyser hears the simulated pedal.
    const PedalAnalysis a = CaptureAnalyzer::write(folder);
    ASSERT_EQ(a.sweeps.size(), 4u);
    const auto& quiet = a.sweeps.front();
    // The quietest sweep is used because the expected curve is the pedal's small-signal gain,
    // which holds only while the level is too low to drive it into distortion.
    EXPECT_EQ(quiet.levelDBFS, -30);
    for (std::size_t i = 0; i < a.frequencies.size(); ++i) {
        const double f = a.frequencies[i];
        // Frequencies near the ends of the sweep are left out of the comparison.
        if (f < 40 || f > 10000)
            continue;
        const double expected = 20 * std::log10(rig.pedal().smallSignalGain(f));
        // Subtracting the sweep's level from the measured fundamental leaves the gain in decibels:
        // a gain of 2 would read as about 6.02.
        EXPECT_NEAR(quiet.fundamentalDBFS[i] - quiet.levelDBFS, expected, 0.5) << f << " Hz";
    }
    ASSERT_TRUE(a.chain);
    EXPECT_GT(a.chain->correlation, 0.999);
    EXPECT_NEAR(a.chain->gainDB, 0, 0.1);
    EXPECT_TRUE(a.levelCurve);
    EXPECT_TRUE(a.noise);
    // What write returned must equal what load reads back, so no field may be lost or rounded on
    // its way through the stored analysis.
    EXPECT_EQ(CaptureAnalyzer::load(folder), a);
    EXPECT_TRUE(fs::exists(CaptureAnalyzer::analysisDirectory(folder) / "report.html"));
    // Eight minutes of audio: kept only when something failed, to look at.
    if (!HasFailure())
        fs::remove_all(library);
}
