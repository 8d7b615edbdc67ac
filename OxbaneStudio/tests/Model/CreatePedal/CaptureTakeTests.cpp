// Dry takes through a virtual interface, borrowed takes and the keeper.
#include "SessionTestSupport.h"

#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <cmath>

using namespace OxbaneStudio;
using namespace OxbaneStudioTests;
using Platform::Audio::VirtualDevice;
using RuruvavOzed::CaptureGridSize;
using RuruvavOzed::CaptureState;

namespace {

class CaptureTakeTest : public CaptureOnInterface {
protected:
    // A test clock of small steps: the stall rule's two seconds are hundreds of polls, so a
    // loaded machine's slow disk thread is not taken for an interface that stopped.
    void SetUp() override
    {
        CaptureOnInterface::SetUp();
        clock.step = 0.005;
        session->clock = clock.clock();
    }

    SteppedClock clock;

    // An interface whose input 0 carries a guitar: a 220 Hz sine of the amplitude the test sets.
    std::unique_ptr<VirtualInterface> guitarInterface(const std::string& uid)
    {
        auto rig = std::make_unique<VirtualInterface>(*session, interfaceConfig(uid));
        rig->device().setInputSource([level = amplitude](uint32_t channel, int64_t frame, float* out, uint32_t frames) {
            const float a = channel == 0 ? level->load() : 0.0f;
            for (uint32_t i = 0; i < frames; ++i)
                out[i] = a * float(std::sin(2 * M_PI * 220.0 * double(frame + i) / 48000.0));
        });
        rig->device().setReturn(VirtualDevice::Return::source);
        return rig;
    }

    // A capture of another pedal in the same library whose keeper is a second of quiet sine.
    CaptureState lender(const std::string& id, CaptureGridSize size)
    {
        RuruvavOzed::CapturePedal pedal;
        pedal.id = id;
        pedal.name = "Lender " + id;
        CaptureState other(pedal, size, CaptureState::now());
        other.chain.sampleRate = 48000;
        other.guitarID = "tele";
        other.pos = "n";
        const auto where = RuruvavOzed::CaptureFolder::in(library, id);
        std::vector<float> samples(48000);
        for (size_t n = 0; n < samples.size(); ++n)
            samples[n] = 0.25f * float(std::sin(2 * M_PI * 330.0 * double(n) / 48000.0));
        const auto manifest = where.store(samples, where.diURL("tele", "n", "short-c", 1), RuruvavOzed::CaptureFileKind::di,
                                          other, nullptr, 1, true);
        other.takes.push_back({1, manifest.file, true, manifest.peakDBFS});
        other.save(where);
        return other;
    }

    std::shared_ptr<std::atomic<float>> amplitude = std::make_shared<std::atomic<float>>(0.3f);
};

int64_t shortFrames()
{
    return RuruvavOzed::passage(CaptureGridSize::quick).frames(48000);
}

} // namespace

TEST_F(CaptureTakeTest, TakesAccumulateTheFirstIsKeeperAndClippingIsReported)
{
    auto rig = guitarInterface("takes.record");
    beginOn("takes.record", CaptureGridSize::quick);
    session->guitarName = "Red Strat";
    session->pos = "n";

    session->recordTake();
    waitForIdle();
    EXPECT_EQ(session->message, "");
    ASSERT_EQ(session->state->takes.size(), 1u);
    const auto first = session->state->takes[0];
    EXPECT_EQ(first.take, 1);
    EXPECT_TRUE(first.keeper);
    EXPECT_EQ(first.file, "di/red-strat/n/short-c-1.wav");
    const auto where = *session->folder();
    const auto audio = RuruvavOzed::WAVFile::read(where.url(first.file));
    ASSERT_EQ(audio.channels.size(), 1u);
    EXPECT_EQ(int64_t(audio.channels[0].size()), shortFrames());
    EXPECT_NEAR(first.peakDBFS, 20 * std::log10(0.3), 0.1);

    amplitude->store(1.0f);
    session->recordTake();
    waitForIdle();
    EXPECT_EQ(session->message,
              "Take 2 clipped. Play softer or turn the guitar down — the input gain is the calibration's and stays "
              "where it is.");
    ASSERT_EQ(session->state->takes.size(), 2u);
    EXPECT_EQ(session->state->takes[1].take, 2);
    EXPECT_FALSE(session->state->takes[1].keeper);
    onDisk();
    EXPECT_EQ(CaptureState::load(where)->takes, session->state->takes);

    session->setKeeper(2);
    EXPECT_EQ(session->state->keeper()->take, 2);
    session->state->mark("some-run");
    session->setKeeper(1);
    EXPECT_EQ(session->state->keeper()->take, 2);
    EXPECT_EQ(session->message, "The runs already recorded were played from the keeper; it cannot change now.");
}

TEST_F(CaptureTakeTest, BorrowingCopiesAKeeperOfTheSamePassageOnly)
{
    VirtualInterface rig(*session, interfaceConfig("takes.borrow"));
    beginOn("takes.borrow", CaptureGridSize::standard);
    const auto guitar = session->state->guitarID;

    // The catalog grid plays another passage: nothing is copied and this capture's guitar stays.
    session->borrowTake(lender("catalog-lender", CaptureGridSize::catalog));
    waitForIdle();
    EXPECT_EQ(session->message,
              "Lender catalog-lender was recorded with the standard-c passage; this capture plays short-c.");
    EXPECT_TRUE(session->state->takes.empty());
    EXPECT_EQ(session->state->guitarID, guitar);

    // A lender whose folder or keeper file would lead out of the library, or whose file is gone,
    // fails before this capture takes on its guitar.
    auto escaping = lender("escaping", CaptureGridSize::quick);
    escaping.pedal.id = "../escaping";
    auto outside = lender("outside", CaptureGridSize::quick);
    outside.takes[0].file = "../escaping/" + outside.takes[0].file;
    auto gone = lender("gone", CaptureGridSize::quick);
    std::filesystem::remove(RuruvavOzed::CaptureFolder::in(library, "gone").url(gone.takes[0].file));
    for (const auto& refused : {escaping, outside, gone}) {
        session->borrowTake(refused);
        waitForIdle();
        EXPECT_FALSE(session->message.empty()) << refused.pedal.id;
        EXPECT_TRUE(session->state->takes.empty()) << refused.pedal.id;
        EXPECT_EQ(session->state->guitarID, guitar) << refused.pedal.id;
        EXPECT_EQ(session->guitarName, "My guitar") << refused.pedal.id;
    }

    // Quick and standard grids both play "short-c": the take is copied, cut to the passage.
    session->borrowTake(lender("quick-lender", CaptureGridSize::quick));
    waitForIdle();
    EXPECT_EQ(session->message,
              "Take 1 is Lender quick-lender's dry take (tele, n). Leave the cables as they were for the calibration.");
    ASSERT_EQ(session->state->takes.size(), 1u);
    EXPECT_TRUE(session->state->takes[0].keeper);
    EXPECT_EQ(session->state->takes[0].file, "di/tele/n/short-c-1.wav");
    EXPECT_EQ(session->state->guitarID, "tele");
    EXPECT_EQ(session->guitarName, "tele");
    EXPECT_EQ(session->pos, "n");
    const auto copied = RuruvavOzed::WAVFile::read(session->folder()->url(session->state->takes[0].file));
    ASSERT_EQ(copied.channels.size(), 1u);
    EXPECT_EQ(int64_t(copied.channels[0].size()), shortFrames());
    EXPECT_NEAR(copied.channels[0][12], 0.25f * float(std::sin(2 * M_PI * 330.0 * 12 / 48000.0)), 1e-5);
    EXPECT_EQ(copied.channels[0].back(), 0.0f);

    // Once a take exists, borrowing does nothing at all.
    session->message.clear();
    session->borrowTake(lender("late-lender", CaptureGridSize::quick));
    EXPECT_FALSE(session->activity.isBusy());
    EXPECT_EQ(session->message, "");
    EXPECT_EQ(session->state->takes.size(), 1u);
}
