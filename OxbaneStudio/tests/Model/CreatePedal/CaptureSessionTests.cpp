// The session's job runner, its wizard steps and the texts of its screens.
#include "SessionTestSupport.h"

#include "OxbaneStudio/Model/CreatePedal/CaptureFormat.h"

using namespace OxbaneStudio;
using namespace OxbaneStudioTests;

// Checks the texts the wizard shows, the runner that carries out the session's work one job at a
// time, and the conditions for leaving each step. A job is a coroutine: start marks the session
// busy, and its end or failure decides the message. The tests handle events until the session is
// no longer busy and look at the outcome after that.
TEST(CaptureFormat, WritesDurationsAndRates)
{
    // Rounding comes before the choice of words, with halves going up. 149 s is 2.48 minutes and
    // reads 2 min, while 150 s is 2.5 and reads 3 min; 3570 s is 59.5 minutes, which rounds to 60
    // and so reads 1 h 0 min.
    const std::vector<std::pair<double, std::string>> times = {
        {0.4, "0 s"},    {0.5, "1 s"},      {89.6, "90 s"},       {90, "2 min"},          {149, "2 min"},
        {150, "3 min"}, {3569, "59 min"}, {3570, "1 h 0 min"}, {5400, "1 h 30 min"}};
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(CaptureFormat::time(seconds), text) << seconds;
    // Whole kilohertz have no decimal and others have one: 22050 is 22.05 and reads 22.1.
    const std::vector<std::pair<int, std::string>> rates = {
        {44100, "44.1 kHz"}, {48000, "48 kHz"}, {88200, "88.2 kHz"}, {96000, "96 kHz"}, {22050, "22.1 kHz"}};
    for (const auto& [rate, text] : rates)
        EXPECT_EQ(CaptureFormat::hz(rate), text) << rate;
}

TEST(CaptureError, RateNamesBothRates)
{
    EXPECT_STREQ(CaptureError::rate(48000, 44100).what(),
                 "This capture was started at 48000 Hz and the open song runs the interface at 44100 Hz. Close the "
                 "song, or set it to 48000 Hz.");
}

using CaptureJobs = SessionTest;

TEST_F(CaptureJobs, OneJobAtATimeAndItsOutcomeBecomesTheMessage)
{
    // A job that waits until the test lets it go.
    auto gate = std::make_shared<VornAPIKit::CancellationToken>();
    bool secondRan = false;
    session->start([gate, s = session.get()]() -> QCoro::Task<> {
        while (!gate->isCancelled()) {
            auto wait = VornAPIKit::sleepFor(0.005, s->task());
            co_await wait;
        }
    });
    EXPECT_EQ(session->activity, CaptureSession::Activity::working("Getting ready"));
    // An accepted start empties the message, as the first case below shows. That this text
    // survives the second start proves the refusal came before anything was touched, and it also
    // survives the first job's normal end.
    session->message = "kept";
    session->start([&secondRan]() -> QCoro::Task<> {
        secondRan = true;
        co_return;
    });
    EXPECT_EQ(session->message, "kept");
    gate->cancel();
    while (session->activity.isBusy())
        handleNextEvents();
    EXPECT_FALSE(secondRan);
    EXPECT_EQ(session->message, "kept");

    struct Case {
        const char* what;
        CaptureSession::Job job;
        bool cancel;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"success leaves the emptied message", []() -> QCoro::Task<> { co_return; }, false, ""},
        {"a capture error shows its text",
         []() -> QCoro::Task<> {
             // The co_return after the throw is never reached but makes the lambda a coroutine.
             // Without it the call would be an ordinary function and throw straight out.
             throw CaptureError::songIsPlaying();
             co_return;
         },
         false, "The song is playing — stop it first: the capture needs the interface to itself."},
        {"a stopped job says so",
         [s = session.get()]() -> QCoro::Task<> {
             // Ends only because the sleep is given the session's task, which cancel stops.
             for (;;) {
                 auto wait = VornAPIKit::sleepFor(0.005, s->task());
                 co_await wait;
             }
         },
         true, "Stopped."},
    };
    for (const auto& c : cases) {
        // Values left over from an earlier job, so that the checks below see them put back to an
        // empty message, progress 0 and part 1 of 1.
        session->message = "before";
        session->progress = 0.5;
        session->part = {2, 3};
        session->start(c.job);
        if (c.cancel)
            session->cancel();
        while (session->activity.isBusy())
            handleNextEvents();
        EXPECT_EQ(session->message, c.message) << c.what;
        EXPECT_EQ(session->progress, 0) << c.what;
        EXPECT_EQ(session->part, std::make_pair(1, 1)) << c.what;
    }
}

TEST_F(CaptureJobs, BackgroundHandsBackValuesAndFailures)
{
    EXPECT_EQ(finish(CaptureSession::background([] { return 6 * 7; })), 42);
    // An exception on the worker reaches the waiting side with its type intact, so a job can let
    // it through and have its text shown.
    EXPECT_THROW(finish(CaptureSession::background([]() -> int { throw CaptureError::noKeeper(); })), CaptureError);
}

using CaptureSteps = SessionTest;

TEST_F(CaptureSteps, NameStepNeedsANameAndBeginsTheCaptureInAFreeFolder)
{
    // Spaces alone count as no name, and the step stays where it is.
    session->name = "   ";
    EXPECT_FALSE(session->canGoOn());
    session->goOn();
    EXPECT_EQ(session->step, CaptureSession::Step::name);
    EXPECT_EQ(session->message, "Give the pedal a name.");

    // Takes the folder the name would give, so the capture has to move on to night-drive-2.
    std::filesystem::create_directories(library / "night-drive");
    session->name = "Night Drive";
    session->who = "  Ann ";
    EXPECT_TRUE(session->canGoOn());
    session->goOn();
    // The free folder is looked up on a worker: the step goes on once the capture it begins is on
    // the disk. (The lookup may be back before goOn returns, on a busy machine: the capture is begun
    // then, not yet saved.)
    EXPECT_TRUE(session->activity.isBusy());
    EXPECT_EQ(session->step, CaptureSession::Step::name);
    while (session->activity.isBusy())
        handleNextEvents();
    EXPECT_EQ(session->step, CaptureSession::Step::wire);
    ASSERT_TRUE(session->state);
    EXPECT_EQ(session->state->pedal.id, "night-drive-2");
    EXPECT_EQ(session->state->who, "Ann");
    onDisk();
    EXPECT_TRUE(std::filesystem::exists(library / "night-drive-2" / "capture.json"));
}

TEST_F(CaptureSteps, CanGoOnByStep)
{
    session->name = "Fuzz";
    ASSERT_TRUE(session->begin());
    session->step = CaptureSession::Step::calibrate;
    EXPECT_FALSE(session->canGoOn());
    session->calibratedNow = true;
    EXPECT_TRUE(session->canGoOn());
    // Set by hand: while anything is playing the step stays shut, even though the calibration is
    // done.
    session->activity = CaptureSession::Activity::playing("Tone");
    EXPECT_FALSE(session->canGoOn());
    session->activity = CaptureSession::Activity::idle();

    session->step = CaptureSession::Step::truth;
    EXPECT_FALSE(session->canGoOn());
    // The bypass run alone opens this step; no other run is marked here.
    session->state->mark("bypass");
    EXPECT_TRUE(session->canGoOn());
    session->step = CaptureSession::Step::result;
    EXPECT_FALSE(session->canGoOn());

    // Steps without a call of their own only move on.
    session->step = CaptureSession::Step::calibrate;
    // Without a calibration canGoOn is false for this step, yet goOn still moves to dry.
    session->calibratedNow = false;
    session->goOn();
    EXPECT_EQ(session->step, CaptureSession::Step::dry);
    EXPECT_FALSE(CaptureSession::stepFromRaw(7).has_value());
}
