// A whole quick capture of a simulated drive pedal through the session, its switch flipped as a
// player would, then fitted; the fitted model is judged on a phrase the capture never played.
#include "SessionTestSupport.h"

#include "RuruvavOzed/Capture/CapturePassage.h"
#include "RuruvavOzed/Fitting/PedalFitter.h"
#include "RuruvavOzed/Fitting/PedalModel.h"
#include "ModelGoals.h"
#include "SimulatedPedal.h"
#include "SyntheticGuitar.h"

#include <cmath>

using namespace OxbaneStudio;
using namespace OxbaneStudioTests;
using Platform::Audio::VirtualDevice;
using RuruvavOzed::CaptureGridSize;

using CaptureEndToEnd = CaptureOnInterface;

TEST_F(CaptureEndToEnd, QuickCaptureOfASimulatedPedalFitsAModelThatPlaysLikeIt)
{
    const OxbaneTestSupport::SimulatedPedal::Settings drive{};
    auto pedal = std::make_shared<OxbaneTestSupport::SimulatedPedal>(drive, 48000);
    pedal->setBypass(true);
    auto config = interfaceConfig("capture.end-to-end");
    config.loopProcessor = [pedal](float* samples, uint32_t frames) { pedal->process(samples, frames); };
    VirtualInterface rig(*session, config);
    const auto armed = playGuitarInto(rig.device(), OxbaneTestSupport::syntheticGuitar(RuruvavOzed::CapturePassage::shortPassage(), 48000));
    rig.device().setReturn(VirtualDevice::Return::loopProcessed);
    SteppedClock clock;
    clock.step = 0.005;
    session->clock = clock.clock();
    beginOn("capture.end-to-end", CaptureGridSize::quick);
    const auto run = [this](auto start) {
        start();
        waitForIdle();
        return session->message;
    };

    // Pedal switched off: the loop calibrates at unity.
    EXPECT_EQ(run([this] { session->calibrate(); }), "");
    ASSERT_TRUE(session->calibratedNow);
    // The guitar into the return input for the dry take.
    rig.device().setReturn(VirtualDevice::Return::source);
    session->changed = [this, armed] {
        if (session->activity == CaptureSession::Activity::playing("take 1"))
            armed->store(true);
    };
    EXPECT_EQ(run([this] { session->recordTake(); }), "");
    session->changed = nullptr;
    ASSERT_TRUE(session->state->keeper());
    // The pedal back in the loop and switched on for the grid; off again for the bypass run.
    rig.device().setReturn(VirtualDevice::Return::loopProcessed);
    pedal->setBypass(false);
    const auto point = session->gridRun();
    ASSERT_TRUE(point);
    EXPECT_EQ(run([&] { session->record(*point); }), "");
    pedal->setBypass(true);
    EXPECT_EQ(run([this] { session->record(*session->bypassRun()); }), "");
    ASSERT_TRUE(session->state->loopDriftDB);
    EXPECT_LE(std::abs(*session->state->loopDriftDB), 0.1);
    EXPECT_TRUE(session->state->isGridComplete());

    EXPECT_EQ(run([this] { session->finish(); }), "");
    ASSERT_TRUE(session->problems);
    EXPECT_TRUE(session->problems->empty()) << RuruvavOzed::id(session->problems->front().kind) << " "
                                            << session->problems->front().path;
    auto rack = std::make_shared<BoardRack>();
    session->rack = rack;
    session->putOnBoard();
    EXPECT_EQ(rack->held.board().size(), 1u);
    EXPECT_TRUE(session->state->registered);

    // The host's part: fit the capture and save the profile beside it.
    const auto where = *session->folder();
    session->engine().close();
    const auto fitted = RuruvavOzed::PedalFitter::fit(where, std::nullopt, 4);
    fitted.profile.save(where.root);
    const auto profile = RuruvavOzed::PedalProfile::load(where.root);
    ASSERT_TRUE(profile && profile->fit);
    EXPECT_EQ(profile->run, point->name);
    EXPECT_LE(profile->fit->error, 0.05);

    // A phrase the capture never played: the truth passage's swells and dynamics.
    const auto phrase = OxbaneTestSupport::syntheticGuitar(RuruvavOzed::CapturePassage::truth(), 48000);
    auto hardware = phrase;
    OxbaneTestSupport::SimulatedPedal fresh(drive, 48000);
    fresh.process(hardware.data(), uint32_t(hardware.size()));
    RuruvavOzed::PedalModel model(48000);
    model.set(*profile, {}, true);
    const auto played = model.render(phrase);
    const auto goals = OxbaneTestSupport::judge(hardware, played, 48000);
    EXPECT_LE(goals.errorShare, 0.05);
    EXPECT_LE(goals.bandsDB, 1.0);
    EXPECT_NEAR(goals.levelDB, 0, 0.5);
}
