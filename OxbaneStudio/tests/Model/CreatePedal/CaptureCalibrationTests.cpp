// Calibrating the chain through a virtual interface: the tone's level advice, the latency from the
// impulses, the headroom check and the two test files.
#include "SessionTestSupport.h"

#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <cmath>

using namespace OxbaneStudio;
using namespace OxbaneStudioTests;
using Platform::Audio::VirtualDevice;

namespace {

class CaptureCalibrationTest : public CaptureOnInterface {
protected:
    // A test clock of small steps: the tone's two seconds on target pass in a few hundred polls,
    // and a loaded machine's pauses never add up to the stall rule's two seconds.
    void calibrate()
    {
        clock.step = 0.005;
        session->clock = clock.clock();
        session->calibrate();
        waitForIdle();
    }
    SteppedClock clock;
};

} // namespace

TEST_F(CaptureCalibrationTest, CleanLoopStoresTheCalibrationAndBothTestFiles)
{
    VirtualInterface rig(*session, interfaceConfig("calibrate.clean"));
    beginOn("calibrate.clean");
    calibrate();
    EXPECT_EQ(session->message, "");
    EXPECT_TRUE(session->calibratedNow);
    ASSERT_TRUE(session->toneLevel);
    EXPECT_NEAR(session->toneLevel->toneDBFS, -18, 0.05);
    EXPECT_EQ(session->latency, 300);
    EXPECT_EQ(session->headroomClipped, false);
    ASSERT_TRUE(session->headroomPeak);
    EXPECT_NEAR(*session->headroomPeak, -6, 0.05);

    const auto& record = session->state->calibration;
    ASSERT_TRUE(record);
    EXPECT_EQ(record->latencySamples, 300);
    EXPECT_FALSE(record->level.clipped);
    EXPECT_FALSE(record->headroomClipped);

    // Saved, and the tone file holds the last two seconds of the tone itself, never its tail.
    const auto where = *session->folder();
    onDisk();
    EXPECT_EQ(RuruvavOzed::CaptureState::load(where)->calibration, record);
    const auto tone = RuruvavOzed::WAVFile::read(where.toneURL());
    ASSERT_EQ(tone.channels.size(), 1u);
    EXPECT_EQ(tone.channels[0].size(), 96000u);
    EXPECT_NEAR(RuruvavOzed::CaptureCalibration::read(tone.channels[0].data(), tone.channels[0].size(), 48000, 1000).toneDBFS,
                -18, 0.05);
    // The loopback file is aligned: its first impulse sits half a second in.
    const auto loop = RuruvavOzed::WAVFile::read(where.loopbackURL());
    ASSERT_EQ(loop.channels.size(), 1u);
    ASSERT_EQ(loop.channels[0].size(), 480000u);
    EXPECT_NEAR(loop.channels[0][24000], 0.5, 1e-3);
    EXPECT_TRUE(where.manifest(where.loopbackURL()));
}

TEST_F(CaptureCalibrationTest, ToneOffTargetGivesAdviceAndStoresNothing)
{
    struct Case {
        float gain;
        std::string message;
    };
    const std::vector<Case> cases = {
        {2.0f, "The tone came back at -12.0 dBFS. Turn the gain down by 6.0 dB and play it again."},
        {0.5f, "The tone came back at -24.0 dBFS. Turn the gain up by 6.0 dB and play it again."},
        {0.0f, "Nothing came back. Check the cables, that the pedal is switched off (bypassed, passing signal), and "
               "the input gain."},
        {8.0f, "The tone clipped on the way back. Turn the input gain down and play it again."},
    };
    int n = 0;
    for (const auto& c : cases) {
        const auto uid = "calibrate.off." + std::to_string(n++);
        auto config = interfaceConfig(uid);
        config.loopGain = c.gain;
        VirtualInterface rig(*session, config);
        session->reset();
        beginOn(uid);
        calibrate();
        EXPECT_EQ(session->message, c.message) << c.gain;
        EXPECT_FALSE(session->calibratedNow);
        EXPECT_TRUE(session->toneLevel) << c.gain;
        EXPECT_FALSE(session->latency);
        EXPECT_FALSE(session->state->calibration);
        EXPECT_FALSE(std::filesystem::exists(session->folder()->toneURL()));
        session->engine().close();
    }
}

TEST_F(CaptureCalibrationTest, ClippedHeadroomStoresTheRecordButIsNotCalibrated)
{
    // The return passes the quiet tone and flattens anything louder to full scale.
    auto config = interfaceConfig("calibrate.headroom");
    config.loopProcessor = [](float* samples, uint32_t frames) {
        for (uint32_t i = 0; i < frames; ++i)
            if (std::abs(samples[i]) > 0.3f)
                samples[i] = samples[i] > 0 ? 1.0f : -1.0f;
    };
    VirtualInterface rig(*session, config);
    rig.device().setReturn(VirtualDevice::Return::loopProcessed);
    beginOn("calibrate.headroom");
    calibrate();
    EXPECT_FALSE(session->calibratedNow);
    EXPECT_EQ(session->headroomClipped, true);
    EXPECT_EQ(session->message,
              "The loudest signal (−6 dBFS out) came back with a peak of 0.0 dBFS, which is clipping. If the tone sat "
              "on the target, something else got in — a switch, a cable, a knob being turned. Calibrate again, hands "
              "off; if it repeats, turn the input gain down.");
    const auto where = *session->folder();
    onDisk();
    const auto saved = RuruvavOzed::CaptureState::load(where);
    ASSERT_TRUE(saved && saved->calibration);
    EXPECT_TRUE(saved->calibration->headroomClipped);
    EXPECT_TRUE(std::filesystem::exists(where.toneURL()));
    EXPECT_TRUE(std::filesystem::exists(where.loopbackURL()));
}

TEST_F(CaptureCalibrationTest, WithoutACaptureTheInterfaceIsMissing)
{
    session->calibrate();
    waitForIdle();
    EXPECT_EQ(session->message, "The interface this capture uses is not plugged in.");
}
