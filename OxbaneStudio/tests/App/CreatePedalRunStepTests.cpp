// The dry, grid and truth steps and the run row, shown from capture states set by hand: takes and
// their keeper, the run at hand with its sentence and rings, the tally, flags and redo, the bypassed
// pass with its loop check and the truth set.

#include "CreatePedalWindow.h"

#include "OxbaneStudio/Model/CreatePedal/CaptureFormat.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePassageChart.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePatchPicture.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePedalDrawing.h"
#include "OxbaneStudio/Views/CreatePedal/Steps/CaptureRunRow.h"
#include "OxbaneStudio/Views/CreatePedal/Steps/CreatePedalDryStep.h"
#include "OxbaneStudio/Views/CreatePedal/Steps/CreatePedalGridStep.h"
#include "OxbaneStudio/Views/CreatePedal/Steps/CreatePedalTruthStep.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepKit.h"

#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
using Step = CaptureSession::Step;
using StudioTest::settle;

namespace {

CapturePedal driveTone(CaptureGridSize = CaptureGridSize::standard)
{
    return CapturePedal::make(std::nullopt, "Tube Drive", CaptureFamily::drive, {"Drive", "Tone", "Level"}, {0, 1}, {5, 7, 3}, "orange",
                              CaptureMode::reampBox);
}

struct RunSteps : StudioTest::CreatePedalWindow {
    CaptureState& begin(CaptureGridSize size = CaptureGridSize::standard)
    {
        open();
        CaptureState state(driveTone(), size, CaptureState::now());
        state.chain.input = 0;
        state.chain.inputName = "In 1";
        session().state = state;
        session().calibratedNow = true;
        return *session().state;
    }
    // The views carry no meta-object of their own: counted by their C++ type.
    template <typename T>
    int count() const
    {
        int n = 0;
        for (QWidget* widget : view->findChildren<QWidget*>())
            n += dynamic_cast<T*>(widget) != nullptr;
        return n;
    }
    std::vector<CaptureRun> gridRuns()
    {
        std::vector<CaptureRun> out;
        for (const CaptureRun& run : session().state->plan().runs)
            if (run.kind != CaptureRun::Kind::bypass)
                out.push_back(run);
        return out;
    }
};

} // namespace

TEST(DryStepTexts, PassageTitlesAndPeaks)
{
    const struct {
        CaptureGridSize size;
        const char* title;
    } passages[] = {{CaptureGridSize::quick, "The passage — 23 bars at 92 BPM, 60 s"},
                    {CaptureGridSize::standard, "The passage — 23 bars at 92 BPM, 60 s"},
                    {CaptureGridSize::catalog, "The passage — 64 bars at 92 BPM, 3 min"}};
    for (const auto& p : passages)
        EXPECT_EQ(dryPassageTitle(passage(p.size)), QString::fromUtf8(p.title));
    const struct {
        double peak;
        const char* text;
    } peaks[] = {{-130, "peak silence"}, {-0.05, "peak -0.1 dBFS"}, {-0.1, "peak -0.1 dBFS"}, {-3.14, "peak -3.1 dBFS"}};
    for (const auto& p : peaks)
        EXPECT_EQ(takePeakText(p.peak), p.text);
}

TEST_F(RunSteps, DryStepTakesAndKeeper)
{
    open();
    show(Step::dry);
    EXPECT_EQ(child<StudioButton>("recordTake")->text(), "Record take 1");
    EXPECT_EQ(child<StudioButton>("recordTake")->weight(), StudioButtonStyle::Weight::filled);
    EXPECT_TRUE(child<StudioText>("noTake")->isVisible());
    EXPECT_TRUE(child<CaptureNote>("plugNote")->text().startsWith("Plug the guitar into the return input in place"));
    grab("dry-no-take", 1100);

    CaptureState& state = begin();
    state.takes = {{1, "dry/take-1.wav", false, -0.05}, {3, "dry/take-3.wav", true, -12.4}};
    show(Step::dry);
    EXPECT_EQ(child<StudioButton>("recordTake")->text(), "Record take 4");
    EXPECT_EQ(child<StudioButton>("recordTake")->weight(), StudioButtonStyle::Weight::bordered);
    EXPECT_EQ(child<StudioText>("peak-1")->role(), &StudioPalette::record);
    EXPECT_EQ(child<StudioText>("peak-3")->role(), &StudioPalette::muted);
    EXPECT_TRUE(child<ToggleChip>("keeper-3")->isOn());
    EXPECT_EQ(child<ToggleChip>("keeper-1")->text(), "Keep this one");
    EXPECT_EQ(count<CaptureListenButton>(), 2);
    EXPECT_TRUE(child<StudioButton>("next")->isEnabled()) << "a keeper lets the wizard go on";
    grab("dry-takes", 1200);

    session().activity = CaptureSession::Activity::playing("Recording take 4");
    session().bar = 4;
    publish();
    EXPECT_TRUE(child<QWidget>("busyRow")->isVisible());
    EXPECT_EQ(child<CapturePassageChart>("passageChart")->barText(), "Bar 5 of 23");
    grab("dry-recording", 1200);

    session().listening = std::filesystem::path("/elsewhere/take.wav");
    publish();
    EXPECT_FALSE(child<QWidget>("busyRow")->isVisible()) << "listening is not recording";
    EXPECT_FALSE(child<StudioButton>("recordTake")->isEnabled());
    EXPECT_EQ(child<CapturePassageChart>("passageChart")->barText(), "");
    session().listening.reset();
    session().activity = CaptureSession::Activity::idle();

    state.mark(gridRuns().front().name);
    publish();
    EXPECT_EQ(child<CaptureNote>("takesNote")->text(), "Runs have been played from the keeper: it is fixed now.");
    EXPECT_FALSE(child<ToggleChip>("keeper-1")->isEnabled());
    EXPECT_FALSE(child<QWidget>("guitarPanel")->isEnabled());
}

TEST(GridStepTexts, InstructionMovesAndSweep)
{
    const CapturePedal pedal = driveTone();
    CaptureState state(pedal, CaptureGridSize::standard, "2026-01-01T00:00:00Z");
    const CapturePlan plan = state.plan();
    CaptureRun point{"d03-t07", CaptureRun::Kind::point, {3, 7, 3}, std::nullopt, false};
    EXPECT_EQ(gridInstruction(point, state, plan),
              QString::fromUtf8("Switch the pedal on and set the knobs as drawn: Drive 3 · Tone 7 · Level 3. The ringed knobs are the ones "
                                "to move. Then record: the app plays the dry take through the pedal and records what comes back."));
    CaptureState bare(CapturePedal::make(std::nullopt, "Box", CaptureFamily::boost, {}, {}, {}, "black", CaptureMode::direct),
                      CaptureGridSize::quick, "2026-01-01T00:00:00Z");
    CaptureRun plain{"as-set", CaptureRun::Kind::point, {}, std::nullopt, true};
    EXPECT_TRUE(gridInstruction(plain, bare, bare.plan())
                    .startsWith("Switch the pedal on and set the knobs as drawn. The ringed knobs are the ones to move. Then record: the app "
                                "plays the dry take and then the seven test signals"));
    CaptureRun sweep{"sweep-drive", CaptureRun::Kind::sweep, {0, 7, 3}, 0, false};
    const QString sentence = gridInstruction(sweep, state, plan);
    EXPECT_TRUE(sentence.contains("with Drive at 0. When the riff starts, turn Drive slowly")) << sentence.toStdString();
    EXPECT_TRUE(sentence.contains(QString("about %1 seconds").arg(qint64(std::round(plan.seconds(sweep))))));
    sweep.sweepKnob = 5;
    EXPECT_TRUE(gridInstruction(sweep, state, plan).startsWith("Switch the pedal on and set the knobs as drawn: ")) << "no such knob";

    const struct {
        std::optional<std::vector<int>> last;
        std::set<int> rings;
    } moves[] = {{std::nullopt, {0, 1}}, {std::vector<int>{3, 7, 3}, {}}, {std::vector<int>{3, 5, 3}, {1}}, {std::vector<int>{3, 7}, {0, 1}}};
    for (const auto& m : moves)
        EXPECT_EQ(gridMoved(point, pedal, m.last), m.rings);

    sweep.sweepKnob = 0;
    EXPECT_DOUBLE_EQ(gridSweep(sweep, true, 0.4)->progress, 0.4);
    EXPECT_DOUBLE_EQ(gridSweep(sweep, false, 0.4)->progress, 0);
    EXPECT_FALSE(gridSweep(point, true, 0.4).has_value());
}

TEST_F(RunSteps, GridStepTallyRowsFlagAndRedo)
{
    CaptureState& state = begin();
    const std::vector<CaptureRun> grid = gridRuns();
    ASSERT_GE(grid.size(), 4u);
    std::vector<std::string> pending;
    for (size_t i = 0; i < grid.size(); ++i) {
        if (i < 3)
            state.mark(grid[i].name);
        else
            pending.push_back(grid[i].name);
    }
    session().lastSettings = grid[2].settings;
    show(Step::grid);
    const QString n = QString::number(grid.size());
    EXPECT_EQ(child<CapturePanel>("runPanel")->title(), QString::fromUtf8("RUN 4 OF %1 — %2").arg(n, QString::fromStdString(grid[3].name).toUpper()));
    EXPECT_EQ(child<StudioText>("tally")->text(),
              "3 of " + n + " runs recorded · about " + QString::fromStdString(CaptureFormat::time(state.plan().seconds(pending))) + " left");
    EXPECT_DOUBLE_EQ(child<CaptureProgressBar>("gridProgress")->value(), 3.0 / grid.size());
    EXPECT_EQ(count<CaptureRunRow>(), 3);
    EXPECT_EQ(child<CapturePedalDrawing>("pedalDrawing")->inputs().moved, gridMoved(grid[3], state.pedal, grid[2].settings));
    EXPECT_TRUE(child<StudioButton>("recordRun")->isEnabled());
    grab("grid-run-4", 1200);

    // Flag the first run from its menu.
    auto* row = child<CaptureRunRow>("run-" + QString::fromStdString(grid[0].name));
    QMenu menu;
    row->flagMenu()->buildMenu(menu);
    ASSERT_EQ(menu.actions().size(), 3);
    menu.actions().front()->trigger();
    settle();
    EXPECT_EQ(session().state->runs.at(grid[0].name).flag, "a knob was bumped");
    row = child<CaptureRunRow>("run-" + QString::fromStdString(grid[0].name));
    EXPECT_EQ(row->accessibleName(), "Run " + QString::fromStdString(grid[0].name) + ", flagged: a knob was bumped");
    EXPECT_FALSE(row->flagMenu()->isVisible());
    EXPECT_EQ(row->findChild<StudioButton*>("redo")->weight(), StudioButtonStyle::Weight::bordered);
    grab("grid-flagged", 1200);

    QTest::mouseClick(row->findChild<StudioButton*>("redo"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(session().state->runs.count(grid[0].name));
    EXPECT_EQ(session().redoTarget, grid[0].name);
    EXPECT_EQ(child<CapturePanel>("runPanel")->title(), QString::fromUtf8("RUN 1 OF %1 — %2").arg(n, QString::fromStdString(grid[0].name).toUpper()))
        << "a redone run keeps its place";
    EXPECT_EQ(count<CaptureRunRow>(), 2);

    for (const CaptureRun& run : grid)
        session().state->mark(run.name);
    session().state->mark(grid[1].name, "a noise got in");
    session().redoTarget.reset();
    publish();
    EXPECT_TRUE(child<QWidget>("gridDonePanel")->isVisible());
    EXPECT_EQ(child<WrappedText>("gridDoneText")->text(),
              "Every run of the grid is on disk; 1 flagged. Redo a flagged run below, or go on and keep it as it is.");
    EXPECT_TRUE(child<StudioButton>("next")->isEnabled()) << "flagged runs do not hold the wizard back";
}

TEST_F(RunSteps, TruthStepBypassLoopAndTruthSet)
{
    CaptureState& state = begin();
    EXPECT_EQ(truthRestText(state.pedal), QString::fromUtf8("Drive 5 · Tone 7 · Level 3"));
    EXPECT_EQ(truthInputLabel(state.chain), QString::fromUtf8("1 · In 1"));
    EXPECT_EQ(truthRestText(CapturePedal::make(std::nullopt, "Box", CaptureFamily::boost, {}, {}, {}, "black", CaptureMode::direct)),
              "as you like it");
    session().calibratedNow = false;
    show(Step::truth);
    EXPECT_FALSE(child<StudioButton>("recordBypass")->isEnabled()) << "a picked-up capture calibrates first";
    EXPECT_TRUE(child<StudioButton>("recordTruth")->isEnabled());
    EXPECT_EQ(child<StudioButton>("recordTruth")->text(), "Record the truth set");
    EXPECT_FALSE(child<StudioButton>("next")->isEnabled());
    EXPECT_EQ(child<CapturePatchPicture>("patchPicture")->accessibleName(), QString::fromUtf8("Patch: guitar into Tube Drive, Tube Drive into 1 · In 1"));
    grab("truth-fresh", 1300);

    session().activity = CaptureSession::Activity::playing("the truth set");
    session().bar = 1;
    publish();
    EXPECT_TRUE(child<QWidget>("truthBusy")->isVisible());
    EXPECT_FALSE(child<QWidget>("bypassBusy")->isVisible()) << "the truth pass is not the bypassed one";
    grab("truth-recording", 1300);
    session().activity = CaptureSession::Activity::idle();

    const struct {
        double drift;
        bool ok;
        const char* text;
    } drifts[] = {{0.5, true, "+0.50 dB from the calibration"}, {-0.5, true, "-0.50 dB from the calibration"}, {0.51, false, "+0.51 dB from the calibration"}};
    state.mark("bypass");
    state.truthFile = "truth/truth.wav";
    for (const auto& d : drifts) {
        state.loopDriftDB = d.drift;
        publish();
        auto* loop = child<CaptureCheck>("loopCheck");
        EXPECT_EQ(loop->value().text(), d.text);
        EXPECT_EQ(loop->mark().symbol(), d.ok ? "checkmark.circle.fill" : "exclamationmark.triangle.fill");
    }
    EXPECT_TRUE(child<CaptureRunRow>("run-bypass")->isVisible());
    EXPECT_EQ(child<StudioButton>("recordTruth")->text(), "Record it again");
    EXPECT_TRUE(child<StudioText>("truthRecorded")->isVisible());
    EXPECT_TRUE(child<StudioButton>("next")->isEnabled());
    EXPECT_EQ(child<StudioButton>("next")->text(), "Finish");
    grab("truth-recorded", 1300);

    QTest::mouseClick(child<CaptureRunRow>("run-bypass")->findChild<StudioButton*>("redo"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(session().state->runs.count("bypass"));
    EXPECT_FALSE(session().redoTarget.has_value()) << "the bypassed pass is never a redo target";
    EXPECT_TRUE(child<StudioButton>("recordBypass")->isVisible());
}
