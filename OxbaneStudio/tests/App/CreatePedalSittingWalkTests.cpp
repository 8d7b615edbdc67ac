// A sitting of two simulated pedals walked through the window by its own controls: the interface,
// send and return picked on the name step, "Start a sitting", the guitar for the pass and each
// pedal plugged in and pulled out as a player's hands would, "End the night", the cards named with
// Save, the listening page opened, and back to the wizard.

#include "../Model/CreatePedal/SittingLoop.h"
#include "CreatePedalWalkWindow.h"
#include "DiskSyncWatch.h"
#include "FileReadWatch.h"

#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Sitting/SittingNamingList.h"
#include "Platform/ViewKit/ScriptedPresenter.h"
#include "RuruvavOzed/Fitting/PedalProfile.h"
#include "RuruvavOzed/Song/QueuedFiles.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <chrono>
#include <cstring>
#include <map>
#include <set>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
using Platform::Audio::VirtualDevice;
using Kind = Sitting::Phase::Kind;
using Sound = CaptureSession::SittingCardSound;
using OxbaneStudioTests::SittingLoop;
using StudioTest::settle;

namespace {

const std::map<Kind, const char*> phaseNames = {
    {Kind::calibrating, "calibrating"}, {Kind::pass, "pass"},       {Kind::listening, "listening"}, {Kind::running, "running"},
    {Kind::loopCheck, "loop-check"},    {Kind::fitting, "fitting"}, {Kind::writing, "writing"},     {Kind::done, "done"},
    {Kind::failed, "failed"},           {Kind::ended, "ended"},
};

struct SittingWalk : StudioTest::CreatePedalWalkWindow {
    // The moment the view shows for the sitting's phase, and whether the title reads its line.
    bool showsItsPhase()
    {
        const Kind kind = session().sitting->phase.kind;
        const char* names[] = {"listeningMoment", "doneMoment"};
        QWidget* moment = kind == Kind::listening ? view->findChild<QWidget*>(names[0])
                        : kind == Kind::done      ? view->findChild<QWidget*>(names[1])
                                                  : view->findChild<QWidget*>(QString("moment-%1").arg(int(kind)));
        const auto* title = view->findChild<WrappedText*>("sittingTitle");
        return moment && moment->isVisible() && title && title->text() == QString::fromStdString(session().sitting->line());
    }
};

} // namespace

TEST_F(SittingWalk, TwoPedalsFromStartToNamedCards)
{
    openBesideHost("create-pedal-sitting-walk");
    // A small fitting budget: the night's shape, not the models' quality, is what is walked here.
    session().sittingEvaluations = 4;
    // The ProRMP hangs on the interface's third output; the click goes to the first two.
    auto loop = std::make_shared<SittingLoop>();
    auto config = OxbaneStudioTests::interfaceConfig("create-pedal.sitting-walk");
    config.loops = {{2, 0}};
    config.loopProcessor = [loop](float* samples, uint32_t frames) { loop->process(samples, frames); };
    plugInRig(config);

    // The player: the guitar into the return for the pass, then each pedal in turn, pulled out
    // once its card is written. Every phase the night passes through is checked as it is shown.
    std::set<Kind> seen, shownRight;
    std::vector<std::string> startedFull; // phases first shown with the bar of the one before
    int barsApart = 0;                    // the title and the chart naming different bars of the pass
    std::optional<Kind> last;
    const auto redraw = session().changed;
    session().changed = [&] {
        redraw();
        if (!session().sitting)
            return;
        const auto& phase = session().sitting->phase;
        seen.insert(phase.kind);
        if (showsItsPhase())
            shownRight.insert(phase.kind);
        if (phase.kind != last && session().progress != 0)
            startedFull.push_back(phaseNames.at(phase.kind));
        last = phase.kind;
        if (phase.kind == Kind::pass && session().activity.isBusy() && session().sitting->bar
            && *session().sitting->bar != session().bar)
            ++barsApart;
        if (phase.kind == Kind::pass && session().activity == CaptureSession::Activity::playing("the pass")) {
            rig->device().setReturn(VirtualDevice::Return::source);
            armed->store(true);
        } else if (phase.kind == Kind::listening) {
            rig->device().setReturn(VirtualDevice::Return::loopProcessed);
            loop->plugged = SittingLoop::next(session().sitting->pedals.size());
        } else if (phase.kind == Kind::done) {
            loop->plugged = SittingLoop::nothing;
        }
    };

    // The sitting panel of the name step: the interface, send 3, return 1.
    const auto found = AudioDevices::find("create-pedal.sitting-walk");
    ASSERT_TRUE(found);
    emit child<StudioPicker>("sittingDevice")->selectionEdited(QString::fromStdString(found->uid));
    emit child<StudioPicker>("sittingSend")->selectionEdited(2);
    emit child<StudioPicker>("sittingReturn")->selectionEdited(0);
    settle();
    ASSERT_EQ(session().deviceUID, found->uid);
    press("startSitting");
    // The night's folder is made off the window's thread: the night starts once it stands.
    StudioTest::waitFor([&] { return session().isSitting() || !session().activity.isBusy(); });
    ASSERT_TRUE(session().isSitting()) << session().message;
    EXPECT_FALSE(child<QWidget>("wizard")->isVisible());
    EXPECT_EQ(session().night->record.chain.output, 2);

    // Each phase is pictured the first time the walk finds the window in it; a picture the night
    // moved on during is taken again at the phase's next turn.
    std::set<Kind> pictured;
    const auto picture = [&] {
        const Kind kind = session().sitting->phase.kind;
        if (!pictured.insert(kind).second)
            return;
        const std::string state = std::string("sitting-walk-") + phaseNames.at(kind);
        StudioTest::grabBothAppearances(*view, "create-pedal", state);
        setStudioPalette(view.get(), StudioPalette::light());
        if (session().sitting->phase.kind != kind) {
            pictured.erase(kind);
            for (const char* appearance : {"-light.png", "-dark.png"})
                std::filesystem::remove(StudioTest::pictures("create-pedal") / (state + appearance));
        }
    };
    // Both pedals carded; then, listening for a third, the player ends the night.
    ASSERT_TRUE(StudioTest::waitFor(
        [&] {
            picture();
            return session().sitting->phase.kind == Kind::listening && session().sitting->pedals.size() == 2
                && session().activity == CaptureSession::Activity::playing("listening");
        },
        [&] { return session().sitting->phase.kind == Kind::failed || !session().activity.isBusy(); }))
        << session().sitting->line() << " / " << session().message;
    EXPECT_TRUE(child<QWidget>("tonightPanel")->isVisible());
    EXPECT_EQ(view->findChildren<QWidget*>(QRegularExpression("^pedal-[0-9]+$")).size(), 2);
    press("endSitting");
    finishJob();
    session().changed = redraw;

    const std::set<Kind> night = {Kind::calibrating, Kind::pass, Kind::listening, Kind::running, Kind::loopCheck,
                                  Kind::fitting,     Kind::writing, Kind::done,     Kind::ended};
    EXPECT_TRUE(startedFull.empty()) << startedFull.front();
    EXPECT_EQ(barsApart, 0);
    for (Kind kind : night) {
        EXPECT_TRUE(seen.count(kind)) << phaseNames.at(kind) << " never came";
        EXPECT_TRUE(shownRight.count(kind)) << phaseNames.at(kind) << " was not shown with its moment and line";
    }

    // The naming list: two cards with their three sounds each, as the worker found them on disk.
    ASSERT_EQ(session().sitting->phase.kind, Kind::ended);
    read();
    EXPECT_EQ(child<WrappedText>("sittingTitle")->text(), QString::fromUtf8("2 pedals tonight — name them"));
    ASSERT_EQ(session().night->record.cards.size(), 2u);
    for (int n : {1, 2})
        for (Sound sound : CaptureSession::allCardSounds)
            EXPECT_TRUE(view->findChild<StudioButton*>(QString("play-%1-%2").arg(n).arg(int(sound)))) << n << " " << int(sound);
    EXPECT_EQ(host->registry().board().size(), 2u) << "both pedals went onto the board";

    auto* name = child<QLineEdit>("cardName-2");
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "Green fuzz");
    auto* knobs = child<QLineEdit>("cardKnobs-2");
    knobs->setFocus();
    QTest::keyClicks(knobs, "fuzz at 2 o'clock, tone noon");
    settle();
    EXPECT_EQ(SittingRecord::load(session().night->folder)->cards[1].name.rfind("Pedal 2", 0), 0u) << "typing saves nothing";
    // Saving a card neither reads nor writes a file on the window's thread: the files are written
    // off it, and the card takes its name once they are in.
    const std::string watched = session().library.string();
    ASSERT_LT(watched.size(), sizeof FileReadWatch::folder);
    std::strcpy(FileReadWatch::folder, watched.c_str());
    std::strcpy(DiskSyncWatch::folder, watched.c_str());
    FileReadWatch::onGUIThread = 0;
    const int syncsBefore = DiskSyncWatch::onGUIThread;
    FileReadWatch::armed = true;
    DiskSyncWatch::armed = true;
    press("saveCard-1");
    press("saveCard-2");
    FileReadWatch::armed = false;
    DiskSyncWatch::armed = false;
    EXPECT_EQ(FileReadWatch::onGUIThread, 0) << "the window's thread read " << FileReadWatch::lastRead();
    EXPECT_EQ(DiskSyncWatch::onGUIThread - syncsBefore, 0) << "the window's thread waited for the disk";
    // The quit's end of the writes leaves every file with the names.
    QueuedFiles::shared().finishWithin(std::chrono::seconds(10));
    const auto record = SittingRecord::load(session().night->folder);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->cards[0].name.rfind("Pedal 1 · ", 0), 0u) << "Save without typing keeps the working name";
    EXPECT_EQ(record->cards[1].name, "Green fuzz");
    const auto named = CaptureState::load(*session().night->cardFolder(record->cards[1]));
    ASSERT_TRUE(named && named->sitting);
    EXPECT_EQ(named->pedal.name, "Green fuzz");
    EXPECT_EQ(named->sitting->knobWords, "fuzz at 2 o'clock, tone noon");
    const auto profile = PedalProfile::load(session().night->cardFolder(record->cards[1])->root);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->name, "Green fuzz");
    // The name taken rebuilds the card's row; the row it replaces goes once the window's events run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return child<QLineEdit>("cardName-2")->placeholderText() == "Green fuzz"; }, 20000))
        << child<QLineEdit>("cardName-2")->placeholderText().toStdString();
    EXPECT_EQ(child<StudioButton>("play-2-0")->accessibleName(), "Listen to Green fuzz, the pass");
    const auto pedals = host->registry().pedals;
    EXPECT_EQ(std::count_if(pedals.begin(), pedals.end(), [](const Pedal& p) { return p.name == "Green fuzz"; }), 1);
    StudioTest::grabBothAppearances(*view, "create-pedal", "sitting-walk-named");
    setStudioPalette(view.get(), StudioPalette::light());

    auto presenter = std::make_shared<Platform::ViewKit::ScriptedPresenter>();
    auto previous = Platform::ViewKit::Presenter::install(presenter);
    press("openListenPage");
    // The page of the last name given is written off the window's thread: it opens once it is there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !presenter->opened.isEmpty(); }, 20000));
    Platform::ViewKit::Presenter::install(previous);
    EXPECT_EQ(presenter->opened, QStringList{QString::fromStdString(session().night->listenURL().string())});

    press("backToCreatePedal");
    EXPECT_FALSE(session().isSitting());
    EXPECT_TRUE(child<QWidget>("wizard")->isVisible());
    EXPECT_EQ(session().step, CaptureSession::Step::name);
    session().engine().close();
}
