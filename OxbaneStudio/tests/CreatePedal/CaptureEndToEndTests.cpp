// A whole quick capture of a simulated drive pedal through the session, its switch flipped as a
// player would, then fitted; the fitted model is judged on a phrase the capture never played.
#include "SessionTestSupport.h"

#include "RuruvavOzed/Capture/CapturePassage.h"
#include "RuruvavOzed/Fitting/CrossSpectra.h"
#include "RuruvavOzed/Fitting/PedalDSP.h"
#include "RuruvavOzed/Fitting/PedalFitter.h"
#include "RuruvavOzed/Fitting/PedalModel.h"
#include "SimulatedPedal.h"
#include "SyntheticGuitar.h"

#include <cmath>

using namespace OxbaneStudio;
using namespace OxbaneStudioTests;
using Platform::Audio::VirtualDevice;
using RuruvavOzed::CaptureGridSize;

namespace {

struct BoardRack : CaptureRack {
    RuruvavOzed::EffectsRegistry held;
    bool isMonitoring() const override { return false; }
    void stopMonitoring() override {}
    RuruvavOzed::EffectsRegistry registry() const override { return held; }
    void setRegistry(const RuruvavOzed::EffectsRegistry& registry) override { held = registry; }
    void loadBoard() override {}
};

// Third-octave levels in dB from 63 Hz up.
std::vector<double> bands(std::span<const float> x)
{
    const RuruvavOzed::CrossSpectra power(x, x, 48000, 4096);
    const auto grid = RuruvavOzed::PedalDSP::logGrid(63, 8000, 3);
    auto levels = RuruvavOzed::PedalDSP::smooth(power.xx, power.binHz(), grid, 1.0 / 3.0);
    for (auto& l : levels)
        l = RuruvavOzed::PedalDSP::dbPower(l);
    return levels;
}

} // namespace

using CaptureEndToEnd = CaptureOnInterface;

TEST_F(CaptureEndToEnd, QuickCaptureOfASimulatedPedalFitsAModelThatPlaysLikeIt)
{
    const OxbaneTestSupport::SimulatedPedal::Settings drive{};
    auto pedal = std::make_shared<OxbaneTestSupport::SimulatedPedal>(drive, 48000);
    pedal->setBypass(true);
    const auto guitar = std::make_shared<std::vector<float>>(
        OxbaneTestSupport::syntheticGuitar(RuruvavOzed::CapturePassage::shortPassage(), 48000));
    // The guitar starts where the first cycle after arming finds it: armed once the take plays.
    auto guitarStart = std::make_shared<std::atomic<int64_t>>(-1);
    auto armed = std::make_shared<std::atomic<bool>>(false);

    auto config = interfaceConfig("capture.end-to-end");
    config.loopProcessor = [pedal](float* samples, uint32_t frames) { pedal->process(samples, frames); };
    VirtualInterface rig(*session, config);
    rig.device().setInputSource([guitar, guitarStart, armed](uint32_t channel, int64_t frame, float* out, uint32_t frames) {
        int64_t start = guitarStart->load();
        if (start < 0 && armed->load() && channel == 0) {
            guitarStart->store(frame);
            start = frame;
        }
        for (uint32_t i = 0; i < frames; ++i) {
            const int64_t at = frame + i - start;
            out[i] = channel == 0 && start >= 0 && at >= 0 && at < int64_t(guitar->size()) ? (*guitar)[size_t(at)] : 0.0f;
        }
    });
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
    double missed = 0, total = 0;
    for (size_t n = 0; n < hardware.size(); ++n) {
        missed += double(hardware[n] - played[n]) * double(hardware[n] - played[n]);
        total += double(hardware[n]) * double(hardware[n]);
    }
    EXPECT_LE(missed / total, 0.05);
    const auto h = bands(hardware), m = bands(played);
    const double top = *std::max_element(h.begin(), h.end());
    double sum = 0;
    int count = 0;
    for (size_t i = 0; i < h.size(); ++i)
        if (h[i] > top - 30) {
            sum += (m[i] - h[i]) * (m[i] - h[i]);
            ++count;
        }
    EXPECT_LE(std::sqrt(sum / count), 1.0);
    EXPECT_NEAR(RuruvavOzed::PedalDSP::db(RuruvavOzed::PedalDSP::rms(played)),
                RuruvavOzed::PedalDSP::db(RuruvavOzed::PedalDSP::rms(hardware)), 0.5);
}
