// What the window says when a pass cannot go on: the studio's song playing, a capture whose rate is
// fixed meeting a studio that runs the interface at another, and the interface pulled out or Stop
// pressed in the middle of a grid run. Each refusal reaches the footer word for word and leaves the
// step where it was.

#include "../Model/CreatePedal/SessionTestSupport.h"
#include "CreatePedalWindow.h"

#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"

using namespace OxbaneStudio;
using namespace RuruvavOzed;
using Step = CaptureSession::Step;
using StudioTest::settle;

namespace {

struct CaptureRefusals : StudioTest::CreatePedalWindow {
    std::unique_ptr<OxbaneStudioTests::VirtualInterface> rig;

    // A quick capture on a virtual interface of its own, its chain open; with a keeper take and a
    // calibration when `recorded` (which fixes its rate).
    void beginOn(const std::string& uid, bool recorded)
    {
        // At real time: a run's first part outlasts any pause of a loaded machine between its
        // start and what the test does when it hears of it.
        rig = std::make_unique<OxbaneStudioTests::VirtualInterface>(session(), OxbaneStudioTests::interfaceConfig(uid), 1.0);
        OxbaneStudioTests::SteppedClock clock;
        clock.step = 0.005;
        session().clock = clock.clock();
        OxbaneStudioTests::beginOn(session(), uid, CaptureGridSize::quick);
        if (recorded) {
            OxbaneStudioTests::storeQuietKeeper(session(), true);
            session().calibratedNow = true;
        }
    }
    void TearDown() override
    {
        session().cancel();
        session().engine().close();
    }
    std::string footer() { return child<WrappedText>("message")->text().toStdString(); }
};

} // namespace

TEST_F(CaptureRefusals, TheSongPlayingKeepsTheCalibrationFromStarting)
{
    open();
    beginOn("create-pedal.refusal-song", false);
    show(Step::calibrate);
    model.isPlaying = true; // the studio's transport, scripted
    press("calibrate");
    finishJob();
    EXPECT_EQ(footer(), "The song is playing — stop it first: the capture needs the interface to itself.");
    EXPECT_TRUE(child<WrappedText>("message")->isVisible());
    EXPECT_EQ(session().step, Step::calibrate);
    EXPECT_FALSE(session().calibratedNow);
    EXPECT_FALSE(session().engine().isPlaying());
    EXPECT_TRUE(child<StudioButton>("calibrate")->isEnabled()) << "stopping the song is all it takes to try again";
    EXPECT_FALSE(child<StudioButton>("next")->isEnabled());
    grab("refused-song-playing", 1000);
}

TEST_F(CaptureRefusals, AFixedRateMeetsTheSongsRate)
{
    open();
    beginOn("create-pedal.refusal-rate", true);
    show(Step::wire);
    // The studio opens the same interface at 44.1 kHz.
    const auto found = AudioDevices::find("create-pedal.refusal-rate");
    ASSERT_TRUE(found);
    model.engine.prepareHeadless(44100);
    model.device = *found;
    emit model.changed();
    settle();
    ASSERT_TRUE(session().host && session().host->rate == 44100);
    EXPECT_FALSE(child<StudioPicker>("ratePicker")->isEnabled());
    EXPECT_EQ(child<WrappedText>("rateHint")->text(), "the open song holds this interface at its rate");

    press("next");
    EXPECT_EQ(footer(), "This capture was started at 48000 Hz and the open song runs the interface at 44100 Hz. Close the song, or set "
                        "it to 48000 Hz.");
    EXPECT_EQ(session().step, Step::wire);
    EXPECT_EQ(session().state->chain.sampleRate, 48000) << "the capture keeps its rate";
    grab("refused-rate", 1250);
}

TEST_F(CaptureRefusals, AGridRunCutShortIsLeftToRecord)
{
    open();
    const struct {
        const char* uid;
        bool unplug;
        const char* footer;
    } cases[] = {
        {"create-pedal.refusal-unplug", true, "The interface stopped delivering audio. Check that it is still plugged in."},
        {"create-pedal.refusal-stop", false, "Stopped."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uid);
        session().reset();
        beginOn(c.uid, true);
        show(Step::grid);
        const auto run = session().gridRun();
        ASSERT_TRUE(run);
        const QString panel = child<CapturePanel>("runPanel")->title();
        const QString tally = child<StudioText>("tally")->text();

        // Pulled out, or Stop pressed in the footer, as soon as the run plays.
        bool cut = false;
        const auto redraw = session().changed;
        session().changed = [&] {
            redraw();
            if (cut || session().activity.kind != CaptureSession::Activity::Kind::playing)
                return;
            cut = true;
            if (c.unplug) {
                rig->unplug();
            } else {
                auto* stop = view->findChild<StudioButton*>("stop");
                ASSERT_TRUE(stop && stop->isVisible() && stop->isEnabled());
                stop->click();
            }
        };
        press("recordRun");
        finishJob();
        session().changed = redraw;
        EXPECT_TRUE(cut);
        EXPECT_EQ(footer(), c.footer);
        EXPECT_FALSE(session().state->runs.count(run->name)) << "nothing of a cut run is marked";
        ASSERT_TRUE(session().gridRun());
        EXPECT_EQ(session().gridRun()->name, run->name) << "the same run is still the one to record";
        EXPECT_EQ(child<CapturePanel>("runPanel")->title(), panel);
        EXPECT_EQ(child<StudioText>("tally")->text(), tally);
        EXPECT_EQ(session().step, Step::grid);
        if (c.unplug)
            grab("refused-unplugged", 1200);
        session().engine().close();
    }
}
