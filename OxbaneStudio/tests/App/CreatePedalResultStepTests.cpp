// The result step: the check's outcome, the folder's summary, the listen rows, and the board panel
// before and after the capture is put on the studio's effects host.

#include "CreatePedalWindow.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/CreatePedal/Steps/CreatePedalResultStep.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "Platform/ViewKit/ScriptedPresenter.h"

#include <QLabel>
#include <QTest>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
using Step = CaptureSession::Step;
using StudioTest::settle;

namespace {

CaptureState fuzzState(CaptureGridSize size = CaptureGridSize::quick)
{
    const CapturePedal pedal = CapturePedal::make(std::nullopt, "Sun Fuzz", CaptureFamily::fuzz, {"Fuzz", "Volume"}, {0}, {7, 5}, "red",
                                                  CaptureMode::direct);
    CaptureState state(pedal, size, CaptureState::now());
    state.chain.sampleRate = 48000;
    return state;
}

struct ResultStep : StudioTest::CreatePedalWindow {
    std::unique_ptr<EffectsRack> host;
    std::unique_ptr<CreatePedalView> hosted(CaptureState state)
    {
        const auto dir = StudioTest::scratch("create-pedal-host");
        host = std::make_unique<EffectsRack>(EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr);
        auto window = std::make_unique<CreatePedalView>(model, *host);
        window->session().library = dir / "Pedals";
        themed(window.get());
        setStudioPalette(window.get(), StudioPalette::light());
        window->resize(900, 680);
        window->show();
        settle();
        window->session().state = state;
        window->session().save();
        window->session().step = Step::result;
        window->session().changed();
        settle();
        return window;
    }
};

} // namespace

TEST(ResultTexts, CountSummaryAndCardLabel)
{
    EXPECT_EQ(resultCountLine(1), "1 thing to look at:");
    EXPECT_EQ(resultCountLine(3), "3 things to look at:");
    CaptureState one = fuzzState();
    one.chain.sampleRate = 44100;
    one.takes = {{1, "dry/take-1.wav", true, -10}};
    one.mark(one.plan().runs.front().name);
    EXPECT_EQ(resultSummaryLine(one), QString::fromUtf8("1 run · 1 dry take · 44.1 kHz, 24-bit · round trip 0 samples"));
    CaptureState two = fuzzState();
    two.takes = {{1, "dry/take-1.wav", false, -10}, {2, "dry/take-2.wav", true, -9}};
    for (const CaptureRun& run : two.plan().runs)
        two.mark(run.name);
    two.truthFile = "truth/truth.wav";
    two.calibration = CaptureCalibrationRecord{};
    two.calibration->latencySamples = 312;
    EXPECT_EQ(resultSummaryLine(two), QString::fromUtf8("%1 runs · 2 dry takes · the truth set · 48 kHz, 24-bit · round trip 312 samples")
                                          .arg(two.plan().runs.size()));
    EXPECT_EQ(resultCardLabel(CaptureMode::direct), QString::fromUtf8("captures only · direct"));
    EXPECT_EQ(resultCardLabel(CaptureMode::reampBox), QString::fromUtf8("captures only · reamp box"));
}

TEST_F(ResultStep, CheckOutcomesDecideThePutOnBoardButton)
{
    open();
    CaptureState state = fuzzState();
    state.takes = {{1, "dry/take-1.wav", true, -10}};
    state.mark(state.plan().runs.front().name, "a noise got in");
    session().state = state;
    show(Step::result);
    EXPECT_TRUE(child<StudioText>("checking")->isVisible());
    EXPECT_FALSE(child<StudioButton>("putOnBoard")->isEnabled()) << "no check has ended yet";
    EXPECT_FALSE(child<StudioButton>("checkAgain")->isVisible());
    EXPECT_FALSE(child<StudioButton>("next")->isVisible());

    session().problems = std::vector<CaptureProblem>{};
    publish();
    EXPECT_TRUE(child<CaptureCheck>("folderCheck")->isVisible());
    EXPECT_EQ(child<StudioButton>("putOnBoard")->text(), "Put it on the board");
    EXPECT_TRUE(child<StudioButton>("putOnBoard")->isEnabled());
    EXPECT_TRUE(child<StudioText>("folderSummary")->text().startsWith("1 run · 1 dry take"));
    EXPECT_TRUE(child<QWidget>("cardText")->isVisible());
    grab("result-clean", 1300);

    CaptureProblem problem;
    problem.kind = CaptureProblem::Kind::flaggedRun;
    problem.detail = "the run is flagged: a noise got in";
    session().problems = std::vector<CaptureProblem>{problem};
    publish();
    EXPECT_EQ(child<StudioText>("problemCount")->text(), "1 thing to look at:");
    EXPECT_EQ(child<StudioButton>("putOnBoard")->text(), "Put it on the board as it is");
    EXPECT_TRUE(child<StudioButton>("putOnBoard")->isEnabled());
    grab("result-problems", 1300);

    session().state->takes.clear();
    publish();
    EXPECT_FALSE(child<StudioButton>("putOnBoard")->isEnabled()) << "a capture without a keeper cannot join the board";

    auto presenter = std::make_shared<Platform::ViewKit::ScriptedPresenter>();
    auto previous = Platform::ViewKit::Presenter::install(presenter);
    QTest::mouseClick(child<StudioButton>("revealFolder"), Qt::LeftButton);
    Platform::ViewKit::Presenter::install(previous);
    EXPECT_EQ(presenter->revealed, QStringList{QString::fromStdString(session().folder()->root.string())});
}

TEST_F(ResultStep, PutOnTheBoardOfTheStudiosHost)
{
    CaptureState state = fuzzState();
    state.takes = {{1, "dry/take-1.wav", true, -10}};
    auto window = hosted(state);
    CaptureSession& s = window->session();
    s.problems = std::vector<CaptureProblem>{};
    s.changed();
    settle();
    auto* put = window->findChild<StudioButton*>("putOnBoard");
    ASSERT_TRUE(put);
    QTest::mouseClick(put, Qt::LeftButton);
    settle();
    ASSERT_TRUE(s.state->registered) << s.message;
    const auto pedal = resultBoardPedal(host->registry(), *s.state);
    ASSERT_TRUE(pedal.has_value());
    EXPECT_EQ(pedal->component.type, 0u) << "captures only, no model yet";
    EXPECT_EQ(window->findChild<StudioText*>("onBoard")->text(), QString::fromStdString(*s.boardName) + " is on the board, as a card that holds its captures.");
    EXPECT_TRUE(window->findChild<StudioButton*>("makePlayable")->isVisible());
    EXPECT_FALSE(window->findChild<QWidget*>("plays")->isVisible());
    StudioTest::grabBothAppearances(*window, "create-pedal", "result-on-board");
    QTest::mouseClick(window->findChild<StudioButton*>("createAnother"), Qt::LeftButton);
    settle();
    EXPECT_EQ(s.step, Step::name);
    EXPECT_FALSE(s.state.has_value());
}
