// A sitting driven through the session: the night's chain and folder, the command loop and the
// user's end and redo, on a virtual interface whose loop is a bare cable.
#include "SessionTestSupport.h"

#include "RuruvavOzed/Sitting/SittingRecord.h"

using namespace OxbaneStudio;
using namespace OxbaneStudioTests;
using Phase = RuruvavOzed::Sitting::Phase::Kind;

namespace {

class SittingTest : public CaptureOnInterface {
protected:
    // Lets the loop run until `done` holds; the session publishes after every step.
    template <typename Done>
    void runUntil(Done done)
    {
        while (!done())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    Phase phase() const { return session->sitting->phase.kind; }
};

} // namespace

TEST_F(SittingTest, StartWithoutAnInterfaceOnlySaysSo)
{
    session->mode = RuruvavOzed::CaptureMode::direct;
    session->startSitting();
    EXPECT_EQ(session->message, "Pick an interface with inputs and outputs.");
    EXPECT_FALSE(session->isSitting());
    EXPECT_FALSE(session->night);
    EXPECT_EQ(session->mode, RuruvavOzed::CaptureMode::direct);
    EXPECT_FALSE(session->activity.isBusy());
}

TEST_F(SittingTest, TheChainNamesChannelsTheDeviceDoesNotName)
{
    VirtualInterface rig(*session, interfaceConfig("sitting.names"));
    pickInterface("sitting.names");
    session->output = 9;
    session->input = 3;
    const auto chain = session->sittingChain();
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->outputName, "Output 10");
    EXPECT_EQ(chain->inputName, "Input 4");
    EXPECT_EQ(chain->bufferFrames, 0);
    EXPECT_EQ(chain->monitorOutput, 2);
}

TEST_F(SittingTest, ANightCalibratesTakesThePassListensAndEndsDuringAProbe)
{
    VirtualInterface rig(*session, interfaceConfig("sitting.cable"));
    pickInterface("sitting.cable");
    SteppedClock clock;
    clock.step = 0.005;
    session->clock = clock.clock();
    session->state = RuruvavOzed::CaptureState();
    std::vector<std::string> labels;
    session->changed = [&] {
        if (labels.empty() || labels.back() != session->activity.label)
            labels.push_back(session->activity.label);
    };

    session->startSitting();
    ASSERT_TRUE(session->isSitting());
    EXPECT_EQ(phase(), Phase::calibrating);
    EXPECT_FALSE(session->state);
    EXPECT_EQ(session->mode, RuruvavOzed::CaptureMode::reampBox);
    EXPECT_EQ(session->activity, CaptureSession::Activity::working("Getting ready"));
    ASSERT_TRUE(session->night);
    EXPECT_EQ(session->night->folder.filename().string().rfind("sitting-", 0), 0u);
    EXPECT_TRUE(RuruvavOzed::SittingRecord::load(session->night->folder));

    // The bare loop is a cable: the night listens on, one probe after another.
    runUntil([&] { return phase() == Phase::listening && session->probeDBFS; });
    EXPECT_TRUE(session->calibratedNow);
    ASSERT_TRUE(session->night->record.calibration);
    EXPECT_NEAR(session->night->record.calibration->latencySamples, 300, 2);
    EXPECT_TRUE(session->sittingPass);
    EXPECT_NEAR(*session->probeDBFS, -18, 0.5);
    // The first command the loop carries out is the calibration.
    const auto ready = std::find(labels.begin(), labels.end(), "Getting ready");
    ASSERT_TRUE(ready != labels.end() && ready + 1 != labels.end());
    EXPECT_EQ(ready[1], "the 1 kHz tone");

    // End while a probe waits or plays: the night ends with its page, and says nothing.
    session->endSitting();
    runUntil([&] { return !session->activity.isBusy(); });
    EXPECT_EQ(phase(), Phase::ended);
    EXPECT_EQ(session->message, "");
    EXPECT_TRUE(std::filesystem::exists(session->night->listenURL()));
    EXPECT_EQ(session->part, (std::pair<int, int>{1, 1}));
    EXPECT_EQ(session->fitStep, "");
    EXPECT_FALSE(session->engine().isPlaying());
    // Cut short inside a command, the end waits in the mailbox for the next loop.
    ASSERT_EQ(session->sittingEvents.size(), 1u);
    EXPECT_EQ(session->sittingEvents.front().kind, RuruvavOzed::Sitting::Event::Kind::end);

    // No pedal tonight: nothing to redo.
    session->redoSitting();
    EXPECT_FALSE(session->activity.isBusy());
}

TEST_F(SittingTest, EndingAFailedNightWritesItsPage)
{
    auto config = interfaceConfig("sitting.silent");
    config.loopGain = 0;
    VirtualInterface rig(*session, config);
    pickInterface("sitting.silent");
    SteppedClock clock;
    clock.step = 0.005;
    session->clock = clock.clock();

    session->startSitting();
    runUntil([&] { return !session->activity.isBusy(); });
    EXPECT_EQ(phase(), Phase::failed);
    EXPECT_EQ(session->sitting->line().rfind("Nothing came back.", 0), 0u) << session->sitting->line();
    EXPECT_FALSE(session->calibratedNow);

    session->endSitting();
    EXPECT_TRUE(session->activity.isBusy());
    runUntil([&] { return !session->activity.isBusy(); });
    EXPECT_EQ(phase(), Phase::ended);
    EXPECT_TRUE(session->sittingEvents.empty());
    EXPECT_TRUE(std::filesystem::exists(session->night->listenURL()));
}
