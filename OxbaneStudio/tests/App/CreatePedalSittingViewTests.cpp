// The sitting view through a night's phases, set by hand on the session: the prompt, the moment of
// each phase, the night's pedals, the footer's buttons, and the naming list at the end.

#include "CreatePedalWindow.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePassageChart.h"
#include "OxbaneStudio/Views/CreatePedal/Sitting/CreatePedalSittingView.h"
#include "OxbaneStudio/Views/CreatePedal/Sitting/SittingNamingList.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "Platform/ViewKit/ScriptedPresenter.h"

#include <QLineEdit>
#include <fstream>
#include <QTest>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
using Kind = Sitting::Phase::Kind;
using StudioTest::settle;

namespace {

struct SittingFace : StudioTest::CreatePedalWindow {
    Sitting& begin()
    {
        open();
        CaptureChain chain;
        chain.interface = "Quad Interface";
        chain.outputName = "Out 3";
        chain.inputName = "In 2";
        session().night = SittingNight("sitting-2026-12-17-2100", session().library, chain, CapturePassage::shortPassage());
        session().sitting = Sitting{};
        publish();
        return *session().sitting;
    }
    void phase(Sitting::Phase phase)
    {
        session().sitting->phase = phase;
        publish();
    }
    QString title() { return child<WrappedText>("sittingTitle")->text(); }
};

} // namespace

TEST(SittingWords, HeardVerdictAndPart)
{
    CaptureSession session;
    EXPECT_EQ(sittingHeard(session, -30), "") << "no sitting, no word";
    session.sitting = Sitting{};
    session.sitting->listener = SittingListener(-20);
    const struct {
        double level;
        const char* word;
    } levels[] = {{-70, "faint"}, {-70.1, "silence"}, {-19, "a cable"}, {-21, "a cable"}, {-45, "a pedal"}, {-45.1, "faint"}, {-130, "silence"}};
    for (const auto& l : levels)
        EXPECT_EQ(sittingHeard(session, l.level), l.word) << l.level;

    SittingPedal pedal(1, -12);
    EXPECT_EQ(sittingVerdict(pedal), "recording");
    pedal.cardName = "Pedal 1 · 2026-12-17 · 21:00";
    EXPECT_EQ(sittingVerdict(pedal), "");
    pedal.fitted = false;
    EXPECT_EQ(sittingVerdict(pedal), "captured, no model");
    pedal.fitted = true;
    EXPECT_EQ(sittingVerdict(pedal), "fitted");
    pedal.fitError = 0.034;
    EXPECT_EQ(sittingVerdict(pedal), QString::fromUtf8("fitted · 3% from the hardware"));

    EXPECT_EQ(sittingPartText({1, 1}), "");
    EXPECT_EQ(sittingPartText({2, 3}), "Part 2 of 3");

    SittingRecord::Card card;
    card.fitted = true;
    EXPECT_EQ(namingFitText(card), QString::fromUtf8("fitted · 0% from the hardware")) << "the list reads a missing figure as 0";
}

TEST_F(SittingFace, PhasesOfANight)
{
    begin();
    EXPECT_FALSE(child<QWidget>("wizard")->isVisible()) << "the sitting replaces the whole wizard";
    EXPECT_TRUE(child<QWidget>("sittingView")->isVisible());
    EXPECT_TRUE(title().startsWith(QString::fromUtf8("Calibrating — set the ProRMP's level")));
    EXPECT_TRUE(child<CaptureNote>("chainNote")->text().startsWith(QString::fromUtf8("Chain: Quad Interface · send Out 3 → ProRMP → pedal → return In 2")));
    EXPECT_EQ(child<StudioText>("nightID")->text(), "sitting-2026-12-17-2100");
    EXPECT_TRUE(child<StudioButton>("endSitting")->isVisible());
    EXPECT_FALSE(child<StudioButton>("redoSitting")->isVisible());
    session().activity = CaptureSession::Activity::playing("the calibration tone");
    session().liveLevel = float(std::pow(10.0, -18.0 / 20));
    publish();
    EXPECT_EQ(child<StudioText>("calibrationReadout")->text(), "-18.0 dBFS");
    grab("sitting-calibrating");

    session().sitting->listener = SittingListener(-20);
    session().sitting->bar = 3;
    session().bar = 3;
    session().progress = 0.2;
    session().activity = CaptureSession::Activity::playing("the pass");
    phase(Sitting::Phase::pass(false));
    EXPECT_TRUE(child<CaptureProgressBar>("sittingProgress")->isVisible());
    EXPECT_EQ(child<CapturePassageChart>("passageChart")->barText(), "Bar 4 of 23");
    EXPECT_TRUE(child<CaptureNote>("guitarNote")->text().startsWith("Plug the guitar into In 2 in place"));
    grab("sitting-pass");

    session().activity = CaptureSession::Activity::idle();
    session().probeDBFS = -20.5;
    session().sitting->pedals = {SittingPedal(1, -12)};
    session().sitting->pedals[0].cardName = "Pedal 1 · 2026-12-17 · 21:05";
    session().sitting->pedals[0].fitted = true;
    session().sitting->pedals[0].fitError = 0.034;
    phase(Sitting::Phase::listening());
    auto* listening = child<QWidget>("listeningMoment");
    EXPECT_TRUE(listening->isVisible());
    EXPECT_TRUE(child<QWidget>("tonightPanel")->isVisible());
    grab("sitting-listening");

    session().sitting->pedals.push_back(SittingPedal(2, -10));
    session().sitting->pedals[1].flag = "the run clipped";
    session().part = {2, 3};
    session().activity = CaptureSession::Activity::playing("Pedal 2");
    phase(Sitting::Phase::running(2));
    EXPECT_EQ(title(), QString::fromUtf8("Pedal 2 — recording"));
    EXPECT_EQ(child<StudioText>("partText")->text(), "Part 2 of 3");
    EXPECT_FALSE(child<StudioButton>("redoSitting")->isVisible());
    auto* flag = child<WrappedText>("pedalFlag");
    EXPECT_EQ(flag->text(), "the run clipped");
    EXPECT_GE(flag->width(), flag->fontMetrics().horizontalAdvance(flag->text())) << "the flag has room to be read";
    // The verdicts stand whole beside a flag: the flag wraps, they do not shorten.
    for (const auto* verdict : flag->window()->findChildren<StudioText*>("verdict"))
        EXPECT_GE(verdict->width(), verdict->sizeHint().width()) << verdict->text().toStdString();
    grab("sitting-running");

    session().part = {1, 1};
    phase(Sitting::Phase::loopCheck(2));
    EXPECT_EQ(title(), QString::fromUtf8("Pedal 2 — the tone once more"));
    EXPECT_TRUE(child<QWidget>("loopLevel")->isVisible());
    EXPECT_FALSE(child<CaptureProgressBar>("sittingProgress")->isVisible());
    grab("sitting-loop-check");

    session().activity = CaptureSession::Activity::working("Fitting");
    phase(Sitting::Phase::fitting(2));
    EXPECT_EQ(child<StudioText>("fitStep")->text(), QString::fromUtf8("Reading the capture…"));
    session().fitStep = "Fitting the tone stack";
    publish();
    EXPECT_EQ(child<StudioText>("fitStep")->text(), QString::fromUtf8("Fitting the tone stack…"));
    grab("sitting-fitting");

    phase(Sitting::Phase::writing(2));
    EXPECT_EQ(title(), QString::fromUtf8("Pedal 2 — writing the card"));
    grab("sitting-writing");

    session().activity = CaptureSession::Activity::idle();
    session().part = {1, 1};
    phase(Sitting::Phase::done(2));
    EXPECT_TRUE(child<StudioButton>("redoSitting")->isVisible());
    grab("sitting-done");

    phase(Sitting::Phase::failed("The interface stopped delivering audio. Check that it is still plugged in."));
    EXPECT_EQ(child<WrappedText>("sittingTitle")->palette().color(QPalette::WindowText).isValid(), true);
    EXPECT_TRUE(child<StudioButton>("backToCreatePedal")->isVisible());
    EXPECT_FALSE(child<StudioButton>("endSitting")->isVisible());
    EXPECT_FALSE(child<StudioButton>("redoSitting")->isVisible());
    grab("sitting-failed");

    session().activity = CaptureSession::Activity::working("Writing");
    publish();
    EXPECT_FALSE(child<StudioButton>("backToCreatePedal")->isEnabled());
    session().activity = CaptureSession::Activity::idle();
    publish();
    QTest::mouseClick(child<StudioButton>("backToCreatePedal"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(session().isSitting());
    EXPECT_TRUE(child<QWidget>("wizard")->isVisible());
    EXPECT_EQ(session().step, CaptureSession::Step::name);
}

TEST_F(SittingFace, EndedNightListsItsCards)
{
    begin();
    phase(Sitting::Phase::ended());
    EXPECT_EQ(title(), "No pedals tonight");
    EXPECT_TRUE(child<StudioText>("noCards")->isVisible());
    EXPECT_FALSE(child<StudioButton>("redoSitting")->isVisible());
    EXPECT_TRUE(child<StudioButton>("backToCreatePedal")->isVisible());

    session().sitting->pedals = {SittingPedal(1, -12), SittingPedal(2, -11)};
    for (int n : {1, 2}) {
        SittingRecord::Card card;
        card.number = n;
        card.name = "Pedal " + std::to_string(n) + " · 2026-12-17 · 21:0" + std::to_string(n);
        card.pedalID = "pedal-" + std::to_string(n);
        card.fitted = n == 1;
        card.fitError = n == 1 ? std::optional<double>(0.05) : std::nullopt;
        session().night->record.cards.push_back(card);
    }
    session().night->record.cards[1].flag = "the run clipped";
    phase(Sitting::Phase::ended());
    EXPECT_EQ(title(), QString::fromUtf8("2 pedals tonight — name them"));
    EXPECT_FALSE(child<QWidget>("tonightPanel")->isVisible());
    EXPECT_TRUE(child<StudioButton>("redoSitting")->isVisible());
    auto* flag = child<WrappedText>("cardFlag");
    EXPECT_GE(flag->width(), flag->fontMetrics().horizontalAdvance("the run clipped")) << "the flag has room to be read";
    auto* name = child<QLineEdit>("cardName-1");
    EXPECT_EQ(name->placeholderText(), QString::fromUtf8("Pedal 1 · 2026-12-17 · 21:01"));
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "Big Muff");
    settle();
    EXPECT_EQ(child<SittingNamingList>("namingList")->names.at(1), "Big Muff");
    EXPECT_EQ(child<QLineEdit>("cardName-1")->text(), "Big Muff") << "typing survives the redraws";
    grab("sitting-naming-list", 900);

    auto presenter = std::make_shared<Platform::ViewKit::ScriptedPresenter>();
    auto previous = Platform::ViewKit::Presenter::install(presenter);
    std::filesystem::create_directories(session().night->folder);
    std::ofstream(session().night->listenURL()) << "<html></html>";
    QTest::mouseClick(child<StudioButton>("openListenPage"), Qt::LeftButton);
    QTest::mouseClick(child<StudioButton>("revealNight"), Qt::LeftButton);
    Platform::ViewKit::Presenter::install(previous);
    EXPECT_EQ(presenter->opened, QStringList{QString::fromStdString(session().night->listenURL().string())});
    EXPECT_EQ(presenter->revealed, QStringList{QString::fromStdString(session().night->folder.string())});
}
