// Grid, sweep and bypass runs and the truth set through a virtual interface.
#include "SessionTestSupport.h"

#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <cmath>

using namespace OxbaneStudio;
using namespace OxbaneStudioTests;
using Platform::Audio::VirtualDevice;
using RuruvavOzed::CaptureGridSize;
using RuruvavOzed::CaptureRun;
using RuruvavOzed::CaptureSignal;

namespace {

// Records runs through a virtual interface and compares the message, the state and the files that
// result. A test sets up the interface, then prepare begins the capture with a keeper and a
// stepped clock, and record starts a run and waits until the session is idle. readBack returns a
// file's first channel, or nothing if it has none. Tests that loop over cases reset the session
// for each one and close the engine before that case's interface is destroyed.
std::vector<float> readBack(const std::filesystem::path& url)
{
    auto contents = RuruvavOzed::WAVFile::read(url);
    return contents.channels.empty() ? std::vector<float>{} : contents.channels.front();
}

class CaptureRunTest : public CaptureOnInterface {
protected:
    // A quick capture on the interface whose keeper is a second of a quiet sine, calibrated by hand
    // at the interface's loop latency when `calibrated`.
    void prepare(const std::string& uid, bool calibrated = true)
    {
        beginOn(uid, CaptureGridSize::quick);
        // Fills the fixture's keeper as well, which the tests later hold against the returned
        // audio.
        storeQuietKeeper(*session, calibrated, &keeper);
        // Small steps: the stall rule's two seconds are hundreds of polls, even on a loaded machine.
        clock.step = 0.005;
        session->clock = clock.clock();
    }

    // Returned by value, so a test may alter its copy, for instance to switch the signals off,
    // without touching the plan. Needs a begun capture, because the state is dereferenced
    // unchecked.
    CaptureRun pointRun() const { return session->state->plan().runs.front(); }

    void record(const CaptureRun& run)
    {
        session->record(run);
        waitForIdle();
    }

    std::vector<float> keeper;
    SteppedClock clock;
};

} // namespace

TEST_F(CaptureRunTest, PointRunStoresTheAlignedPassageAndEverySignal)
{
    VirtualInterface rig(*session, interfaceConfig("runs.point"));
    prepare("runs.point");
    const auto run = pointRun();
    ASSERT_TRUE(run.playsSignals);
    std::set<std::pair<int, int>> parts;
    session->changed = [this, &parts] {
        if (session->activity.kind == CaptureSession::Activity::Kind::playing)
            parts.insert(session->part);
    };
    record(run);
    EXPECT_EQ(session->message, "");
    // The passage is part 1 and the seven signals follow it. A set drops the repeats, as the
    // callback comes many times within a part.
    EXPECT_EQ(parts, (std::set<std::pair<int, int>>{{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}, {8, 8}}));

    const auto where = *session->folder();
    const auto& state = *session->state;
    ASSERT_TRUE(state.runs.count(run.name));
    EXPECT_FALSE(state.runs.at(run.name).flag);
    EXPECT_EQ(session->lastSettings, run.settings);
    // Sample n of the return answers sample n of the keeper.
    const auto returned = readBack(where.reampURL(run.name, state));
    // An ASSERT, because the loop below indexes the return by the keeper's length.
    ASSERT_EQ(returned.size(), keeper.size());
    for (size_t n = 0; n < keeper.size(); n += 331)
        EXPECT_NEAR(returned[n], keeper[n], 1e-4) << n;
    for (CaptureSignal signal : RuruvavOzed::CaptureSignalInfo::reampSet)
        EXPECT_EQ(int64_t(readBack(where.signalURL(run.name, signal)).size()), RuruvavOzed::frames(signal, 48000))
            << RuruvavOzed::id(signal);
    EXPECT_TRUE(where.runManifest(run.name));
    // Saves are made off the test's thread, so the file may lag behind the session until this
    // returns.
    onDisk();
    EXPECT_EQ(RuruvavOzed::CaptureState::load(where)->runs, state.runs);
}

TEST_F(CaptureRunTest, ClippingAndDropoutsFlagTheRunWhichStillCounts)
{
    auto config = interfaceConfig("runs.clip");
    // Eight times is about 18 dB, enough to push even the quiet keeper past full scale on its way
    // back.
    config.loopGain = 8;
    VirtualInterface rig(*session, config);
    prepare("runs.clip");
    auto run = pointRun();
    // Without signals the passage is all that is played, so the progress below reads part 1 of 1.
    run.playsSignals = false;
    // Recording the run clears the redo target even though the result is flagged: a flagged run is
    // still a recorded one.
    session->redoTarget = run.name;
    std::set<std::pair<int, int>> parts;
    session->changed = [this, &parts] {
        if (session->activity.kind == CaptureSession::Activity::Kind::playing)
            parts.insert(session->part);
    };
    record(run);
    EXPECT_EQ(parts, (std::set<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(session->message,
              run.name + " is recorded and flagged: the passage clipped on the way back. Redo it, or keep it as it is.");
    EXPECT_EQ(session->state->runs.at(run.name).flag, "the passage clipped on the way back");
    EXPECT_FALSE(session->redoTarget);

    // By hand: the text replaces the automatic flags; a run never recorded is left alone.
    session->flag(run.name, "a knob was bumped");
    EXPECT_EQ(session->state->runs.at(run.name).flag, "a knob was bumped");
    onDisk();
    EXPECT_EQ(RuruvavOzed::CaptureState::load(*session->folder())->runs.at(run.name).flag, "a knob was bumped");
    session->flag("bypass", "a noise got in");
    EXPECT_FALSE(session->state->runs.count("bypass"));
}

TEST_F(CaptureRunTest, BypassRunChecksTheLoopAgainstTheCalibration)
{
    struct Case {
        float gain;
        bool calibrated;
        std::optional<double> drift;
        std::string message;
    };
    // The figure carries its sign and one decimal, so a rise of 0.6 dB reads "+0.6".
    const auto moved = [](const char* figure) {
        return std::string("The loop's level has moved ") + figure
             + " dB since the calibration — a monitor knob or an input gain was turned. The runs recorded since then "
               "were played into the pedal at the wrong level: calibrate again and redo them.";
    };
    // Each gain is 10^(dB/20), so the drift should equal the dB written there. 0.45 dB is stored
    // without a word and 0.6 dB either way warns, so the limit lies between them. The last case
    // doubles the level, about 6 dB, but with no calibration to compare against it gives neither
    // drift nor message.
    const std::vector<Case> cases = {
        {1.0f, true, 0.0, ""},
        {float(std::pow(10.0, 0.45 / 20)), true, 0.45, ""},
        {float(std::pow(10.0, 0.6 / 20)), true, 0.6, moved("+0.6")},
        {float(std::pow(10.0, -0.6 / 20)), true, -0.6, moved("-0.6")},
        {2.0f, false, std::nullopt, ""},
    };
    int i = 0;
    for (const auto& c : cases) {
        // A fresh name per case keeps each virtual interface apart from the one before.
        const auto uid = "runs.bypass." + std::to_string(i++);
        auto config = interfaceConfig(uid);
        config.loopGain = c.gain;
        VirtualInterface rig(*session, config);
        session->reset();
        prepare(uid, c.calibrated);
        // Set by hand to show that a bypass run leaves the last knob settings alone, whereas a
        // point run replaces them with its own.
        session->lastSettings = std::vector<int>{1, 2};
        const auto bypass = session->bypassRun();
        ASSERT_TRUE(bypass);
        record(*bypass);
        EXPECT_EQ(session->message, c.message) << c.gain;
        // Checked first because the drift is dereferenced below; the uncalibrated case must have
        // none.
        ASSERT_EQ(session->state->loopDriftDB.has_value(), c.drift.has_value()) << c.gain;
        if (c.drift)
            EXPECT_NEAR(*session->state->loopDriftDB, *c.drift, 0.02) << c.gain;
        EXPECT_TRUE(session->state->runs.count("bypass"));
        EXPECT_EQ(session->lastSettings, (std::vector<int>{1, 2}));
        session->engine().close();
    }
}

TEST_F(CaptureRunTest, UnpluggingOrStoppingMidRunLeavesItUnmarkedAndEarlierFilesWhole)
{
    for (const bool unplug : {true, false}) {
        const std::string uid = unplug ? "runs.unplug" : "runs.stop";
        VirtualInterface rig(*session, interfaceConfig(uid));
        session->reset();
        prepare(uid);
        const auto run = pointRun();
        // The label of the sweep20 part. By then the passage and sweep30 have been played and
        // stored, so the break falls in the middle of the run.
        const std::string second = run.name + " — " + std::string(RuruvavOzed::title(CaptureSignal::sweep20));
        bool done = false;
        session->changed = [&] {
            // Acts once. The flag is set before the unplug or cancel, either of which may change
            // the session and call back here.
            if (done || session->activity != CaptureSession::Activity::playing(second))
                return;
            done = true;
            if (unplug)
                rig.unplug();
            else
                session->cancel();
        };
        record(run);
        // The callback refers to locals of this pass, so it must not outlive it.
        session->changed = nullptr;
        EXPECT_EQ(session->message, unplug ? "The interface stopped delivering audio. Check that it is still plugged in."
                                           : "Stopped.");
        // A broken run is not marked, though its finished files stay: the passage and sweep30 have
        // their full length, and the interrupted sweep20 leaves no file at all.
        EXPECT_FALSE(session->state->runs.count(run.name));
        const auto where = *session->folder();
        EXPECT_EQ(readBack(where.reampURL(run.name, *session->state)).size(), keeper.size());
        EXPECT_EQ(int64_t(readBack(where.signalURL(run.name, CaptureSignal::sweep30)).size()),
                  RuruvavOzed::frames(CaptureSignal::sweep30, 48000));
        EXPECT_FALSE(std::filesystem::exists(where.signalURL(run.name, CaptureSignal::sweep20)));
        session->engine().close();
    }
}

TEST_F(CaptureRunTest, WithoutAKeeperNothingIsPlayed)
{
    VirtualInterface rig(*session, interfaceConfig("runs.nokeeper"));
    // Begins the capture without prepare, so no keeper is stored. The plan still yields a run, and
    // recording it ends with the message and no entry in the runs.
    beginOn("runs.nokeeper", CaptureGridSize::quick);
    record(pointRun());
    EXPECT_EQ(session->message, "There is no dry take marked as the keeper.");
    EXPECT_TRUE(session->state->runs.empty());
}

TEST_F(CaptureRunTest, TruthSetIsStoredAndClippingIsReported)
{
    auto rig = std::make_unique<VirtualInterface>(*session, interfaceConfig("runs.truth"));
    // A sine at full scale on the first channel, whose peaks reach 1 and count as clipping. The
    // phase follows the running frame number, so it continues unbroken from one block to the next.
    rig->device().setInputSource([](uint32_t channel, int64_t frame, float* out, uint32_t frames) {
        for (uint32_t i = 0; i < frames; ++i)
            out[i] = channel == 0 ? float(std::sin(2 * M_PI * 220.0 * double(frame + i) / 48000.0)) : 0.0f;
    });
    // The return now carries the source above instead of the loop, as if someone were playing.
    rig->device().setReturn(VirtualDevice::Return::source);
    prepare("runs.truth");
    session->recordTruth();
    waitForIdle();
    EXPECT_EQ(session->message,
              "The truth set clipped. Turn the pedal's own Volume (or Level) knob down and record it again.");
    // Clipping is reported but the recording is kept: the file is stored at full length and named
    // in the saved state.
    ASSERT_TRUE(session->state->truthFile);
    const auto truth = readBack(session->folder()->url(*session->state->truthFile));
    EXPECT_EQ(int64_t(truth.size()), RuruvavOzed::CapturePassage::truth().frames(48000));
    onDisk();
    EXPECT_EQ(RuruvavOzed::CaptureState::load(*session->folder())->truthFile, session->state->truthFile);
}
