// Listening back, the send check, finishing a capture and putting it on the board.
#include "SessionTestSupport.h"

#include "OxbaneStudio/Model/Controller/Workers.h"
#include "RuruvavOzed/Boards/EffectsRegistry.h"
#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Song/AtomicFile.h"

#include <QThreadPool>

#include <unistd.h>

#include <cmath>
#include <condition_variable>
#include <mutex>

using namespace OxbaneStudio;
using namespace OxbaneStudioTests;
using RuruvavOzed::CaptureGridSize;

namespace {

// Plays stored sounds back, measures the send, finishes captures and puts them on the board. The
// fixture gives the session a stepped clock and can write a tone into the capture's folder;
// HeldStateSyncs stands in for the disk's sync to hold back saves of the state. Work runs as jobs,
// so a test starts one, waits for the session to be idle and then reads its message and state. The
// changed callback is how a test sees or disturbs a job midway.
class CaptureListenTest : public CaptureOnInterface {
protected:
    void SetUp() override
    {
        CaptureOnInterface::SetUp();
        clock.step = 0.005;
        session->clock = clock.clock();
    }
    // Needs a begun capture, since the folder and the state are dereferenced unchecked. The length
    // is in frames at 48 kHz: 24000 is half a second, and 0 stores a file without samples.
    std::filesystem::path storeSound(const std::string& name, size_t frames)
    {
        std::vector<float> samples(frames);
        for (size_t n = 0; n < frames; ++n)
            samples[n] = 0.2f * float(std::sin(2 * M_PI * 440.0 * double(n) / 48000.0));
        const auto where = *session->folder();
        const auto url = where.root / "di" / (name + ".wav");
        where.store(samples, url, RuruvavOzed::CaptureFileKind::di, *session->state);
        return url;
    }
    SteppedClock clock;
};

// A disk that holds the sync of every write of a capture.json until the test opens it; a sync
// made on the window's (the test's) thread is counted and let through.
struct HeldStateSyncs {
    static inline std::mutex mutex;
    static inline std::condition_variable opened;
    // Once true it stays true until the next hold, so saves that come after openUp pass without
    // waiting.
    static inline bool open = false;
    static inline std::thread::id window;
    static inline std::atomic<int> onTheWindowsThread{0};

    static bool writesAState(int fd)
    {
        // Linux shows an open descriptor as a link to its path. readlink adds no terminator, so
        // the string is built from the returned length, and a failure gives -1 and counts as no
        // match. The text sought has a dot before and after the name, which matches the temporary
        // file and not capture.json itself.
        char link[4096];
        const auto length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
        return length > 0 && std::string(link, size_t(length)).find("/.capture.json.") != std::string::npos;
    }
    static int sync(int fd)
    {
        // The window's thread is tested first and never waits: it is the thread that calls openUp,
        // so holding it would hang the test. Any file it syncs is counted, not just the state.
        if (std::this_thread::get_id() == window) {
            ++onTheWindowsThread;
        } else if (writesAState(fd)) {
            std::unique_lock lock(mutex);
            opened.wait(lock, [] { return open; });
        }
        return ::fsync(fd);
    }
    // Has to be called on the test's thread, whose id it keeps as the window's. The hook goes in
    // last, when the fields it reads are set.
    static void hold()
    {
        open = false;
        window = std::this_thread::get_id();
        onTheWindowsThread = 0;
        RuruvavOzed::AtomicFile::setSyncForTests(&sync);
    }
    static void openUp()
    {
        {
            // The flag changes under the mutex so that a waiter cannot miss it between its check
            // and its sleep. The lock is gone before the notify, and the woken thread can take it
            // at once.
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
};

} // namespace

TEST_F(CaptureListenTest, ListeningPlaysTheFileToItsEndOnTheMonitorOutput)
{
    VirtualInterface rig(*session, interfaceConfig("listen.play"));
    beginOn("listen.play");
    const auto url = storeSound("sound", 24000);
    double most = 0;
    std::set<std::string> labels;
    std::set<std::filesystem::path> heard;
    session->changed = [&] {
        most = std::max(most, session->progress);
        labels.insert(session->activity.label);
        if (session->listening)
            heard.insert(*session->listening);
    };
    session->listen(url, "take 1", std::nullopt);
    waitForIdle();
    EXPECT_EQ(session->message, "");
    EXPECT_EQ(most, 1.0);
    EXPECT_TRUE(labels.count("Listening — take 1"));
    EXPECT_EQ(heard, std::set<std::filesystem::path>{url});
    EXPECT_FALSE(session->listening);

    // An empty file plays nothing and ends at once.
    const auto empty = storeSound("empty", 0);
    // The callback is still collecting, so the 1.0 of the first sound has to be cleared for the
    // empty file to show that it reported no progress.
    most = 0;
    session->listen(empty, "nothing", std::nullopt);
    waitForIdle();
    EXPECT_EQ(session->message, "");
    EXPECT_EQ(most, 0.0);

    session->changed = nullptr;
    session->listen(session->folder()->root / "missing.wav", "gone", std::nullopt);
    waitForIdle();
    EXPECT_FALSE(session->message.empty());
}

TEST_F(CaptureListenTest, AnInterfaceThatStopsEndsTheListeningWithTheStalledSentence)
{
    VirtualInterface rig(*session, interfaceConfig("listen.stall"));
    beginOn("listen.stall");
    // A minute of sound, so that playback is still under way when the interface goes.
    const auto url = storeSound("long", 48000 * 60);
    bool unplugged = false;
    session->changed = [&] {
        if (!unplugged && session->activity.kind == CaptureSession::Activity::Kind::playing) {
            // Set before the unplug, so that a further change cannot pull the interface a second
            // time.
            unplugged = true;
            rig.unplug();
        }
    };
    session->listen(url, "take 1", std::nullopt);
    waitForIdle();
    EXPECT_EQ(session->message, "The interface stopped delivering audio. Check that it is still plugged in.");
}

TEST_F(CaptureListenTest, SendCheckReadsTheReturnAndAdvisesWhenNothingCameBack)
{
    struct Case {
        float gain;
        double level;
        bool advice;
    };
    int i = 0;
    // At unity gain the check reads -18 dB. At zero gain nothing returns, and silence reads as a
    // floor of -200 dB, which brings the advice.
    for (const Case c : {Case{1.0f, -18, false}, Case{0.0f, -200, true}}) {
        const auto uid = "send.check." + std::to_string(i++);
        auto config = interfaceConfig(uid);
        config.loopGain = c.gain;
        VirtualInterface rig(*session, config);
        session->reset();
        beginOn(uid);
        session->checkSend();
        waitForIdle();
        ASSERT_TRUE(session->sendCheck);
        EXPECT_NEAR(*session->sendCheck, c.level, 0.1);
        if (c.advice)
            EXPECT_EQ(session->message, "Nothing came back from " + session->state->chain.outputName
                                            + ". Check the two cables and that the pedal is switched off, or pick "
                                              "another output: on some interfaces only the first pair carries the "
                                              "computer's playback.");
        else
            EXPECT_EQ(session->message, "");
        // Closed while the interface still exists; rig is destroyed at the end of each pass.
        session->engine().close();
    }
}

// The capture's state is saved off the window's thread, and the checker that reads it back on a
// worker starts only once the save before it has landed: with the disk holding every write of
// capture.json, the finish waits for it and then checks the state the session saved.
TEST_F(CaptureListenTest, TheFinishChecksTheSavedStateAndTheWindowNeverWaitsForTheDisk)
{
    HeldStateSyncs::hold();
    // A shared_ptr runs its deleter even for a null pointer, so this cleans up on every way out, a
    // failed ASSERT included. The disk opens first, since a save stuck in the sync would otherwise
    // never wake.
    const std::shared_ptr<void> release(nullptr, [](void*) {
        HeldStateSyncs::openUp();
        RuruvavOzed::AtomicFile::setSyncForTests(nullptr);
    });
    session->name = "Slow Disk";
    session->mode = RuruvavOzed::CaptureMode::reampBox;
    ASSERT_TRUE(session->begin());
    // The held sync keeps the save from finishing, so the file cannot be there yet. A save on the
    // test's own thread would have been let through and left it there.
    EXPECT_FALSE(std::filesystem::exists(session->folder()->stateURL())) << "written on the window's thread";
    session->finish();
    while (session->activity.isBusy() && session->activity.label != "Checking the folder")
        handleNextEvents();
    // A checker that did not wait for the save has read the folder by now.
    OxbaneStudio::workPool().waitForDone();
    // The held save cannot be running on the pool drained above, or that wait would never end. It
    // must be let go before waitForIdle, because the finish waits for it.
    HeldStateSyncs::openUp();
    waitForIdle();
    ASSERT_TRUE(session->problems);
    // Other problems are expected, as nothing was recorded; noState would mean the folder was read
    // before the save landed.
    for (const auto& problem : *session->problems)
        EXPECT_NE(problem.kind, RuruvavOzed::CaptureProblem::Kind::noState) << problem.path << ": " << problem.detail;
    onDisk();
    EXPECT_EQ(RuruvavOzed::CaptureState::load(*session->folder())->pedal.name, "Slow Disk");
    EXPECT_EQ(HeldStateSyncs::onTheWindowsThread, 0);
}

TEST_F(CaptureListenTest, FinishingListsProblemsAndThePedalGoesOnTheBoardOnce)
{
    session->name = "Big Muff";
    session->mode = RuruvavOzed::CaptureMode::reampBox;
    ASSERT_TRUE(session->begin());
    session->finish();
    waitForIdle();
    ASSERT_TRUE(session->problems);
    EXPECT_FALSE(session->problems->empty());   // no calibration, no keeper, no runs

    auto rack = std::make_shared<BoardRack>();
    // Takes the name beforehand, so the captured pedal has to become "Big Muff 2".
    rack->held.registerCapture("Big Muff", "black", {});
    session->rack = rack;
    session->putOnBoard();
    // The second call changes nothing: the rack still holds two pedals and has loaded once.
    session->putOnBoard();
    ASSERT_EQ(rack->held.pedals.size(), 2u);
    const auto& card = rack->held.pedals[1];
    EXPECT_EQ(card.name, "Big Muff 2");
    EXPECT_EQ(session->boardName, "Big Muff 2");
    ASSERT_TRUE(card.capture);
    EXPECT_EQ(card.capture->folder, session->folder()->root.string());
    EXPECT_EQ(card.capture->mode, "reamp-box");
    EXPECT_EQ(card.componentName, "Captured pedal · reamp box");
    EXPECT_EQ(rack->held.board(), std::vector<QUuid>{card.id});
    EXPECT_EQ(rack->loads, 1);
    onDisk();
    EXPECT_TRUE(RuruvavOzed::CaptureState::load(*session->folder())->registered);
}
