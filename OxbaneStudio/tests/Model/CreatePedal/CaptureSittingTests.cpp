// A sitting driven through the session: the night's chain and folder, the command loop and the
// user's end and redo, on a virtual interface whose loop is a bare cable.
#include "RuruvavOzed/Song/QueuedFiles.h"
#include "SessionTestSupport.h"
#include "OxbaneStudio/tests/support/WindowSyncs.h"

#include "RuruvavOzed/Fitting/PedalProfile.h"
#include "RuruvavOzed/Sitting/SittingRecord.h"
#include "RuruvavOzed/tests/ReadOnlyFolder.h"
#include "RuruvavOzed/tests/TestFiles.h"
#include "RuruvavOzed/Song/AtomicFile.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>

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
            handleNextEvents();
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

// The night's folder is made off the window's thread; when it cannot be made the night does not
// start, and says why. The start may already have its answer when it returns: a worker that fails at
// once can be done before the start waits for it (on a loaded machine), and then the start goes on
// without waiting.
TEST_F(SittingTest, ANightWhoseFolderCannotBeMadeSaysSoAndDoesNotStart)
{
    VirtualInterface rig(*session, interfaceConfig("sitting.nofolder"));
    pickInterface("sitting.nofolder");
    RuruvavOzed::AtomicFile::write(library / "taken", "a file where the library's folder should be");
    session->library = library / "taken" / "Pedals";
    session->startSitting();
    runUntil([&] { return !session->activity.isBusy(); });
    // In words, the folder named, not the library's ("filesystem error: …").
    EXPECT_EQ(session->message.rfind("The night's folder could not be made: sitting-", 0), 0u) << session->message;
    EXPECT_TRUE(session->message.ends_with(" could not be made (not a directory).")) << session->message;
    EXPECT_FALSE(session->isSitting());
    EXPECT_FALSE(session->night);
    EXPECT_EQ(session->mode, RuruvavOzed::CaptureMode::reampBox);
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

    const WindowSyncs syncs;
    session->startSitting();
    // The night's folder is made off the window's thread; the night starts once it stands.
    EXPECT_FALSE(session->isSitting());
    runUntil([&] { return session->isSitting(); });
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
    RuruvavOzed::QueuedFiles::shared().finish(); // the page is written off the window's thread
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
    EXPECT_EQ(WindowSyncs::made, 0) << "a file of the night was written on the window's thread";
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
    RuruvavOzed::QueuedFiles::shared().finish(); // the page is written off the window's thread
    EXPECT_TRUE(std::filesystem::exists(session->night->listenURL()));
}

TEST_F(SittingTest, CardsAreNamedHeardAndOpenedOnlyWhenThereIsSomethingToShow)
{
    RuruvavOzed::CaptureChain chain;
    chain.sampleRate = 48000;
    RuruvavOzed::SittingNight night("sitting-2025-03-14-2115", library, chain,
                                    RuruvavOzed::CapturePassage::shortPassage());
    auto [folder, captured] = night.beginPedal(1, "Pedal 1", std::vector<float>(4800, 0.1f), "black");
    night.storeRun(folder, captured, std::vector<float>(4800, 0.2f), {}, std::nullopt);
    night.addCard({1, "Pedal 1", folder.pedalID, false, std::nullopt, std::nullopt});
    night.addCard({2, "Pedal 2", "gone", false, std::nullopt, std::nullopt});
    session->night = night;
    // The cards' sounds are looked for on a worker; until it answers, none is shown.
    session->readLibrary();
    EXPECT_FALSE(session->cardSoundURL(night.record.cards[0], CaptureSession::SittingCardSound::pass));
    readNow(*session);
    std::vector<std::filesystem::path> opened, revealed;
    session->workspace.open = [&opened](const std::filesystem::path& p) { opened.push_back(p); };
    session->workspace.reveal = [&revealed](const std::filesystem::path& p) { revealed.push_back(p); };

    using Sound = CaptureSession::SittingCardSound;
    const auto& card = night.record.cards[0];
    EXPECT_EQ(session->cardSoundURL(card, Sound::pass), folder.url(captured.keeper()->file));
    EXPECT_EQ(session->cardSoundURL(card, Sound::hardware), folder.reampURL("as-set", captured));
    EXPECT_FALSE(session->cardSoundURL(card, Sound::model));
    // A card whose folder holds no capture has no sounds.
    for (const Sound sound : CaptureSession::allCardSounds)
        EXPECT_FALSE(session->cardSoundURL(night.record.cards[1], sound));

    // No page yet: nothing to open. No such card, or a job running: nothing named, no page.
    session->openListenPage();
    session->nameCard(7, "Seven", "");
    session->activity = CaptureSession::Activity::working("Fitting pedal 1");
    session->nameCard(1, "Busy", "");
    session->activity = CaptureSession::Activity::idle();
    RuruvavOzed::QueuedFiles::shared().finish();
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(std::filesystem::exists(night.listenURL()));

    {
        const WindowSyncs syncs;
        const std::string working = session->night->record.cards[0].name;
        session->nameCard(1, " Big Muff ", "all at noon");
        // Its files are written off the window's thread; the card keeps its name until they are in.
        EXPECT_EQ(session->night->record.cards[0].name, working);
        EXPECT_EQ(WindowSyncs::made, 0) << "a file of the card was written on the window's thread";
    }
    // The quit's end of the writes keeps the name in every file that holds it.
    RuruvavOzed::QueuedFiles::shared().finishWithin(std::chrono::seconds(10));
    EXPECT_EQ(session->night->record.cards[0].name, "Big Muff");
    EXPECT_EQ(RuruvavOzed::CaptureState::load(folder)->sitting->knobWords, "all at noon");
    EXPECT_EQ(RuruvavOzed::CaptureState::load(folder)->pedal.name, "Big Muff");
    EXPECT_EQ(RuruvavOzed::SittingRecord::load(night.folder)->cards[0].name, "Big Muff");
    // The sounds read again after the change are still the card's.
    readNow(*session);
    EXPECT_EQ(session->cardSoundURL(session->night->record.cards[0], Sound::pass), folder.url(captured.keeper()->file));
    // The page opens once its write, still on its way, has landed.
    session->openListenPage();
    session->revealNight();
    RuruvavOzed::QueuedFiles::shared().finish();
    EXPECT_EQ(opened, std::vector<std::filesystem::path>{night.listenURL()});
    EXPECT_EQ(revealed, std::vector<std::filesystem::path>{night.folder});
    // A page that cannot be written is passed over: the card is named all the same.
    std::filesystem::remove(night.listenURL());
    std::filesystem::create_directories(night.listenURL() / "in the way");
    session->nameCard(1, "Fuzz Face", "all at noon");
    // The card's files, then the page written once the card took its name.
    RuruvavOzed::QueuedFiles::shared().finish();
    RuruvavOzed::QueuedFiles::shared().finish();
    EXPECT_EQ(session->message, "");
    EXPECT_EQ(session->night->record.cards[0].name, "Fuzz Face");
    // A card whose record cannot be written says so, and keeps its old name.
    std::filesystem::remove_all(night.listenURL());
    std::filesystem::remove(night.recordURL());
    std::filesystem::create_directories(night.recordURL() / "in the way");
    session->nameCard(1, "Rams Head", "");
    RuruvavOzed::QueuedFiles::shared().finish();
    EXPECT_NE(session->message.find("sitting.json"), std::string::npos) << session->message;
    EXPECT_EQ(session->night->record.cards[0].name, "Fuzz Face");
    EXPECT_FALSE(std::filesystem::exists(night.listenURL())) << "the page was written for a name the night did not take";
}

// A card's name is in three files, its pedal's capture.json and profile and the night's
// sitting.json: a naming that cannot write one of them writes none, the card keeps its old name in
// the window and in every file, the page is not written for the new one, and the window says in
// words which file refused. It fails before any file is renamed when the pedal's folder takes no new
// file, and after the pedal's two files were renamed when the disk refuses sitting.json's rename:
// they get their old files back. What the files held before and after is written beside the test's output.
TEST_F(SittingTest, ACardsNameLandsInEveryFileOrInNone)
{
    RuruvavOzed::CaptureChain chain;
    chain.sampleRate = 48000;
    struct Row {
        const char* what;
        bool readOnlyPedal;
        const char* says;
    };
    const Row rows[] = {{"the pedal's folder is read-only", true,
                         "The card could not be named: capture.json could not be written (permission denied); its "
                         "files keep the old name."},
                        {"the disk refuses sitting.json's rename", false,
                         "The card could not be named: sitting.json could not be written (input/output error); its "
                         "files keep the old name."}};
    static const auto refuseTheRecord = [](const char* from, const char* to) {
        if (std::filesystem::path(to).filename() == "sitting.json") {
            errno = EIO;
            return -1;
        }
        return ::rename(from, to);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RuruvavOzed::SittingNight night(row.readOnlyPedal ? "sitting-2025-03-14-2115" : "sitting-2025-03-15-2115", library,
                                        chain, RuruvavOzed::CapturePassage::shortPassage());
        auto [folder, captured] = night.beginPedal(1, "Big Muff", std::vector<float>(4800, 0.1f), "black");
        night.addCard({1, "Big Muff", folder.pedalID, true, std::nullopt, std::nullopt});
        RuruvavOzed::PedalProfile profile;
        profile.id = folder.pedalID;
        profile.name = "Big Muff";
        profile.rate = 48000;
        profile.post = {1.0f};
        profile.save(folder.root);
        session->night = night;
        const auto names = [&, where = folder] {
            const auto state = RuruvavOzed::CaptureState::load(where);
            const auto fitted = RuruvavOzed::PedalProfile::load(where.root);
            const auto record = RuruvavOzed::SittingRecord::load(night.folder);
            return std::vector<std::string>{state ? state->pedal.name : "(unreadable)", fitted ? fitted->name : "(unreadable)",
                                            record ? record->cards.at(0).name : "(unreadable)",
                                            std::filesystem::exists(night.listenURL()) ? "written" : "not there"};
        };
        const std::vector<std::string> before = names();
        ASSERT_EQ(before, (std::vector<std::string>{"Big Muff", "Big Muff", "Big Muff", "not there"}));
        {
            std::optional<TestFiles::ReadOnlyFolder> readOnly;
            if (row.readOnlyPedal)
                readOnly.emplace(folder.root);
            else
                RuruvavOzed::AtomicFile::setRenameForTests(refuseTheRecord);
            session->nameCard(1, "Tone Bender", "fuzz at 2 o'clock");
            RuruvavOzed::QueuedFiles::shared().finish();
            RuruvavOzed::AtomicFile::setRenameForTests(nullptr);
        }
        RuruvavOzed::QueuedFiles::shared().finish(); // a page, were one queued
        const std::vector<std::string> after = names();
        std::ofstream(std::filesystem::path(OXB_TEST_TMP) / ("card-rename-" + std::string(row.readOnlyPedal ? "read-only" : "record-refused") + ".txt"))
            << row.what << "\nfile\tbefore\tafter\n"
            << "capture.json\t" << before[0] << '\t' << after[0] << "\nprofile.json\t" << before[1] << '\t' << after[1]
            << "\nsitting.json\t" << before[2] << '\t' << after[2] << "\nlisten.html\t" << before[3] << '\t' << after[3]
            << "\nmessage\t" << session->message << '\n';
        EXPECT_EQ(after[0], "Big Muff");
        EXPECT_EQ(after[1], "Big Muff");
        EXPECT_EQ(after[2], "Big Muff");
        EXPECT_EQ(after[3], "not there") << "the page was written for a name the night did not take";
        EXPECT_FALSE(RuruvavOzed::CaptureState::load(folder)->sitting->knobWords);
        EXPECT_EQ(session->night->record.cards.at(0).name, "Big Muff");
        // In the window's words, never the library's.
        EXPECT_EQ(session->message, row.says);
        EXPECT_EQ(TestFiles::entries(folder.root), (std::vector<std::string>{"capture.json", "di", "profile.json"}))
            << "a file the write made or kept is still there";
        session->message.clear();
    }
}

TEST_F(SittingTest, RedoListensForTheLastPedalAndAFailedCommandFailsTheNight)
{
    RuruvavOzed::CaptureChain chain;
    chain.sampleRate = 48000;
    chain.deviceUID = "sitting.unplugged";
    session->night = RuruvavOzed::SittingNight("sitting-2025-03-14-2115", library, chain,
                                               RuruvavOzed::CapturePassage::shortPassage());
    RuruvavOzed::Sitting machine;
    machine.pedals = {{1, -12}, {2, -10}};
    machine.phase = RuruvavOzed::Sitting::Phase::listening();
    session->sitting = machine;

    // Listening: nothing to redo.
    session->redoSitting();
    EXPECT_FALSE(session->activity.isBusy());
    EXPECT_TRUE(session->sittingEvents.empty());

    // Ended with pedals: the night listens for pedal 2 again, and its probe finds no interface.
    session->sitting->phase = RuruvavOzed::Sitting::Phase::ended();
    std::vector<Phase> phases;
    session->changed = [&] {
        if (phases.empty() || phases.back() != phase())
            phases.push_back(phase());
    };
    session->redoSitting();
    EXPECT_TRUE(session->activity.isBusy());
    runUntil([&] { return !session->activity.isBusy(); });
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::ended, Phase::listening, Phase::failed}));
    EXPECT_EQ(session->message, "The interface this capture uses is not plugged in.");
    EXPECT_EQ(session->sitting->line(), session->message);
}
