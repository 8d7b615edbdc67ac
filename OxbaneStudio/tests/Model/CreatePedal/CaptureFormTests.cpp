// The Create-pedal form: the drafted pedal, the interface choice, resuming and lending.
#include "SessionTestSupport.h"

#include "RuruvavOzed/Capture/CaptureFolder.h"

#include <QDateTime>

#include <fstream>

using namespace OxbaneStudio;
using namespace OxbaneStudioTests;
using RuruvavOzed::AudioDeviceInfo;
using RuruvavOzed::CaptureFolder;
using RuruvavOzed::CaptureState;

namespace {

// Tests the form's rules through the session alone: named slots become a drafted pedal, a picked
// interface sets rate and channels, and stored captures are resumed or lent. deviceInfo describes
// an interface by channel counts and rates, and storeCapture puts a calibrated capture into the
// library folder. The session answers from its last reading of the library, so a test that stores
// captures calls readLibrary and readNow before asking about them.
AudioDeviceInfo deviceInfo(std::string uid, int inputs, int outputs, std::vector<double> rates = {44100, 48000})
{
    AudioDeviceInfo info;
    info.uid = std::move(uid);
    info.name = "Interface " + info.uid;
    for (int k = 0; k < inputs; ++k)
        info.inputNames.push_back("In " + std::to_string(k + 1));
    for (int k = 0; k < outputs; ++k)
        info.outputNames.push_back("Out " + std::to_string(k + 1));
    info.sampleRates = std::move(rates);
    // The first rate listed becomes the current one, so the order matters: {44100, 48000} gives
    // 44100, and an empty list gives 48000. The member is read here because the parameter has been
    // moved from.
    info.sampleRate = info.sampleRates.empty() ? 48000 : info.sampleRates.front();
    return info;
}

// A capture in the library, calibrated `age` seconds ago on `uid`, with a keeper take on disk.
CaptureState storeCapture(const std::filesystem::path& library, const std::string& id, const std::string& uid,
                          int input, int output, int rate, int64_t age)
{
    auto pedal = RuruvavOzed::CapturePedal::make(id, id, RuruvavOzed::CaptureFamily::drive, {"Gain"}, {0}, {5}, "red",
                                                 RuruvavOzed::CaptureMode::direct);
    CaptureState state(pedal, RuruvavOzed::CaptureGridSize::quick, CaptureState::now());
    state.chain.deviceUID = uid;
    state.chain.input = input;
    state.chain.output = output;
    state.chain.sampleRate = rate;
    RuruvavOzed::CaptureCalibrationRecord calibration;
    // The age is subtracted, so 60 dates the calibration one minute back; the text is ISO in UTC.
    calibration.date = QDateTime::currentDateTimeUtc().addSecs(-age).toString(Qt::ISODate).toStdString();
    state.calibration = calibration;
    state.takes.push_back({1, "di/my-guitar/b/short-c-1.wav", true, -12});
    const auto folder = CaptureFolder::in(library, id);
    state.save(folder);
    // An output stream makes no folders, so the take's folder must exist before the file is
    // opened. The file holds four bytes and no audio: it can be found on disk but not played.
    std::filesystem::create_directories(folder.url("di/my-guitar/b"));
    std::ofstream(folder.url(state.takes.front().file)) << "RIFF";
    return state;
}

} // namespace

using CaptureForm = SessionTest;

// Unnamed slots drop out and the rest close up. Slots 2 and 5 are named, so gridded slot 5 becomes
// knob 1 of the draft, and the rest values 3 and 6 move along with their names.
TEST_F(CaptureForm, DraftKeepsNamedSlotsAndTheirGridAndRest)
{
    session->name = "  Blue Box ";
    session->knobNames = {"", "", "Level", "", "", "Fuzz"};
    session->rest = {1, 2, 3, 4, 5, 6};
    session->toggleGridded(5);
    const auto pedal = session->draft();
    EXPECT_EQ(pedal.name, "Blue Box");
    EXPECT_EQ(pedal.knobNames, (std::vector<std::string>{"Level", "Fuzz"}));
    EXPECT_EQ(pedal.gridded, std::vector<int>{1});
    EXPECT_EQ(pedal.rest, (std::vector<int>{3, 6}));
}

// A fourth slot is refused with a message and leaves the set as it was; toggling a slot already in
// the set takes it out.
TEST_F(CaptureForm, GridStepsThroughThreeKnobsAtMost)
{
    for (int slot : {0, 1, 2})
        session->toggleGridded(slot);
    session->toggleGridded(3);
    EXPECT_EQ(session->gridded, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(session->message, "The grid steps through 3 knobs at most; the others stay where you set them.");
    session->toggleGridded(1);
    EXPECT_EQ(session->gridded, (std::set<int>{0, 2}));
}

TEST_F(CaptureForm, RatesAndPickedRate)
{
    // While the host holds this interface at 44100, that is the one rate offered for it, whatever
    // else the interface lists. Another interface gets its own list, sorted and without 22050.
    session->host = CaptureSession::Host{"held", 44100, 128};
    EXPECT_EQ(session->rates(deviceInfo("held", 2, 2, {44100, 48000, 96000})), std::vector<int>{44100});
    EXPECT_EQ(session->rates(deviceInfo("other", 2, 2, {96000, 22050, 44100})), (std::vector<int>{44100, 96000}));
    auto low = deviceInfo("low", 2, 2, {22050, 32000});
    // None of the listed rates qualifies, so the current rate is the fallback. It is set to 32000
    // here because the helper chose 22050, and the two must differ to show which one is used.
    low.sampleRate = 32000;
    EXPECT_EQ(session->rates(low), std::vector<int>{32000});

    struct Case {
        int chosen;
        std::vector<double> offered;
        int picked;
    };
    // The chosen rate stays if the interface offers it. Otherwise 48000 is taken where offered,
    // even after 44100 in the list; with neither on offer, {88200, 176400} gives 88200.
    for (const auto& c : std::vector<Case>{{96000, {48000, 96000}, 96000}, {96000, {44100, 48000}, 48000},
                                          {96000, {88200, 176400}, 88200}}) {
        session->sampleRate = c.chosen;
        session->pick(deviceInfo("any", 2, 2, c.offered));
        EXPECT_EQ(session->sampleRate, c.picked) << c.chosen;
    }
}

// Two outputs leave only the first pair, so the send is output 0; with eight it is index 2, the
// first output past that pair. An earlier calibration on the same interface overrides this with
// its own input 1 and output 4.
TEST_F(CaptureForm, PickChoosesTheSendFromTheOutputsOrAnEarlierCalibration)
{
    session->pick(deviceInfo("two", 2, 2));
    EXPECT_EQ(session->output, 0);
    session->pick(deviceInfo("eight", 2, 8));
    EXPECT_EQ(session->output, 2);
    storeCapture(library, "earlier", "eight", 1, 4, 48000, 60);
    session->readLibrary();
    readNow(*session);
    // A reading from before the pick, set by hand, so that the last check shows the pick dropping
    // it.
    session->sendCheck = -20.0;
    session->pick(deviceInfo("eight", 2, 8));
    EXPECT_EQ(session->output, 4);
    EXPECT_EQ(session->input, 1);
    EXPECT_FALSE(session->sendCheck);
}

TEST_F(CaptureForm, ClickReachesThePedalOnNeighbouringChannels)
{
    // The click reaches the pedal when the monitor is the send itself or one channel to either
    // side. Stereo pairs play no part: 2 and 1 belong to different pairs and still count, while 2
    // and 0 do not.
    const std::vector<std::tuple<int, int, bool>> cases = {{2, 3, true}, {2, 2, true}, {2, 1, true}, {2, 0, false}, {0, 2, false}};
    for (const auto& [out, monitor, reaches] : cases) {
        session->output = out;
        session->monitorOutput = monitor;
        EXPECT_EQ(session->clickReachesPedal(), reaches) << out << "," << monitor;
    }
}

TEST_F(CaptureForm, LendableTakesOnlyFreshKeepersOfTheSameChain)
{
    session->name = "Borrower";
    ASSERT_TRUE(session->begin());
    session->state->chain.deviceUID = "rig";
    session->state->chain.input = 0;
    // The captures below differ from this one in a single point each, so a wrong id in the result
    // names the rule that failed. The stale one is 21601 seconds old, a second more than six
    // hours.
    storeCapture(library, "fresh", "rig", 0, 0, 48000, 60);
    storeCapture(library, "stale", "rig", 0, 0, 48000, 21601);
    storeCapture(library, "other-input", "rig", 1, 0, 48000, 60);
    storeCapture(library, "other-rate", "rig", 0, 0, 44100, 60);
    const auto gone = storeCapture(library, "gone", "rig", 0, 0, 48000, 60);
    // The saved state still lists the keeper, so leaving this capture out depends on looking for
    // the file itself.
    std::filesystem::remove(CaptureFolder::in(library, "gone").url(gone.takes.front().file));
    // What the library held for another chain is no answer for this one.
    EXPECT_TRUE(session->lendable().empty());
    session->readLibrary();
    readNow(*session);

    std::vector<std::string> ids;
    for (const auto& state : session->lendable())
        ids.push_back(state.pedal.id);
    EXPECT_EQ(ids, std::vector<std::string>{"fresh"});
}

TEST_F(CaptureForm, ResumeFillsTheFormAndResetClearsIt)
{
    auto stored = storeCapture(library, "old-fuzz", "unplugged", 0, 0, 48000, 60);
    // One marked run gives the message below its count of 1.
    stored.mark(RuruvavOzed::CaptureGrid::plan(stored.pedal, stored.size).runs.front().name);
    session->deviceUID = "mine";
    // The stored interface is not the one picked, and the form keeps "mine". The stored
    // calibration fills in the latency, but calibratedNow stays false, so a resumed capture has to
    // be calibrated again.
    session->resume(stored);
    EXPECT_EQ(session->step, CaptureSession::Step::wire);
    EXPECT_EQ(session->deviceUID, "mine");
    EXPECT_EQ(session->knobNames[0], "Gain");
    EXPECT_EQ(session->gridded, std::set<int>{0});
    EXPECT_TRUE(session->latency);
    EXPECT_FALSE(session->calibratedNow);
    EXPECT_EQ(session->message, "Picked up old-fuzz: 1 of "
                                    + std::to_string(RuruvavOzed::CaptureGrid::plan(stored.pedal, stored.size).runs.size())
                                    + " runs are recorded. Check the patch, then calibrate again.");

    session->reset();
    EXPECT_FALSE(session->state);
    EXPECT_EQ(session->step, CaptureSession::Step::name);
    EXPECT_TRUE(session->name.empty());
    EXPECT_FALSE(session->latency);
    EXPECT_EQ(session->family, RuruvavOzed::CaptureFamily::drive);
}

TEST_F(CaptureForm, GridRunPrefersTheRedoTargetAndNeverOffersTheBypass)
{
    session->name = "Grid";
    session->knobNames = {"Drive", "", "", "", "", ""};
    session->toggleGridded(0);
    session->size = RuruvavOzed::CaptureGridSize::quick;
    ASSERT_TRUE(session->begin());
    const auto plan = RuruvavOzed::CaptureGrid::plan(session->state->pedal, session->state->size);
    ASSERT_GE(plan.runs.size(), 2u);
    const auto first = session->gridRun();
    ASSERT_TRUE(first);
    // A redo target counts only while its run is unmarked. Marked, it is passed over for another
    // run; once redo clears the mark it comes first again.
    session->state->mark(first->name);
    session->redoTarget = first->name;
    EXPECT_NE(session->gridRun()->name, first->name);
    session->state->redo(first->name);
    EXPECT_EQ(session->gridRun()->name, first->name);
    // The bypass is left unmarked on purpose: gridRun then has just that run left and must still
    // return nothing.
    for (const auto& run : plan.runs)
        if (run.kind != RuruvavOzed::CaptureRun::Kind::bypass)
            session->state->mark(run.name);
    EXPECT_FALSE(session->gridRun());
}
