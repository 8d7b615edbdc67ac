// A quick capture of a simulated pedal walked through the window's seven steps by its own controls,
// the virtual rig's return switched as a player's hands would: name, wire and the send check,
// calibrate, a dry take, the grid run, the bypassed pass, Finish, and onto the studio's board.

#include "CreatePedalWalkWindow.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/CreatePedal/Steps/CreatePedalResultStep.h"
#include "RuruvavOzed/Boards/BoardChain.h"
#include "RuruvavOzed/Fitting/PedalModel.h"
#include "RuruvavOzed/Fitting/PedalProfile.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "SimulatedPedal.h"

#include <QLineEdit>
#include <QTest>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
using Platform::Audio::VirtualDevice;
using Step = CaptureSession::Step;
using StudioTest::settle;

namespace {

struct CreatePedalWalk : StudioTest::CreatePedalWalkWindow {};

// A busy disk under the capture: a write of a capture.json takes a tenth of a second to sync, so a
// worker that reads the file back without waiting for the save before it reads the older one. The
// syncs made on the window's (the test's) thread are counted.
struct SlowStateDisk {
    static inline std::thread::id window;
    static inline std::atomic<int> onTheWindowsThread{0};
    static int sync(int fd)
    {
        if (std::this_thread::get_id() == window) {
            ++onTheWindowsThread;
        } else {
            char link[4096];
            const auto length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
            if (length > 0 && std::string(link, size_t(length)).find("/.capture.json.") != std::string::npos)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return ::fsync(fd);
    }
    SlowStateDisk()
    {
        window = std::this_thread::get_id();
        onTheWindowsThread = 0;
        AtomicFile::setSyncForTests(&sync);
    }
    ~SlowStateDisk() { AtomicFile::setSyncForTests(nullptr); }
};

} // namespace

TEST_F(CreatePedalWalk, QuickCaptureThroughTheSevenSteps)
{
    openBesideHost("create-pedal-walk");
    // The walk proves the way onto the board, not the fit's quality: a short search is enough.
    host->setFitEvaluations(4);
    auto pedal = std::make_shared<OxbaneTestSupport::SimulatedPedal>(OxbaneTestSupport::SimulatedPedal::Settings{}, 48000);
    pedal->setBypass(true);
    auto config = OxbaneStudioTests::interfaceConfig("create-pedal.walk");
    config.loopProcessor = [pedal](float* samples, uint32_t frames) { pedal->process(samples, frames); };
    plugInRig(config);
    const SlowStateDisk disk;

    // 1. Name it: Drive, Tone, Level; Quick.
    auto type = [this](const char* field, const char* text) {
        auto* edit = view->findChild<QLineEdit*>(field);
        ASSERT_TRUE(edit) << field;
        edit->setFocus();
        QTest::keyClicks(edit, text);
        settle();
    };
    type("nameField", "Walk Drive");
    type("knobName-1", "Drive");
    type("knobName-2", "Tone");
    type("knobName-3", "Level");
    QTest::mouseClick(view->findChild<QWidget*>("size-quick"), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    press("next");
    finishJob(); // the capture's free folder is looked up off the window's thread
    ASSERT_EQ(session().step, Step::wire) << session().message;

    // 2. Wire it: the rig's interface, send 1, return 1, click on 3; the send check comes back.
    const auto found = AudioDevices::find("create-pedal.walk");
    ASSERT_TRUE(found);
    emit view->findChild<StudioPicker*>("devicePicker")->selectionEdited(QString::fromStdString(found->uid));
    emit view->findChild<StudioPicker*>("sendPicker")->selectionEdited(0);
    emit view->findChild<StudioPicker*>("returnPicker")->selectionEdited(0);
    emit view->findChild<StudioPicker*>("monitorPicker")->selectionEdited(2);
    settle();
    ASSERT_EQ(session().deviceUID, found->uid) << session().devices.size();
    press("checkSend");
    finishJob();
    ASSERT_TRUE(session().sendCheck) << session().message;
    EXPECT_GE(*session().sendCheck, -70);
    press("next");
    ASSERT_EQ(session().step, Step::calibrate) << session().message;

    // 3. Calibrate, the pedal switched off.
    press("calibrate");
    finishJob();
    ASSERT_TRUE(session().calibratedNow) << session().message;
    EXPECT_EQ(view->findChild<StudioButton*>("calibrate")->text(), "Calibrate again");
    press("next");
    ASSERT_EQ(session().step, Step::dry);

    // 4. The dry side: the guitar into the return input.
    rig->device().setReturn(VirtualDevice::Return::source);
    session().changed = [this] {
        if (session().activity.kind == CaptureSession::Activity::Kind::playing)
            armed->store(true);
        view->refresh();
    };
    press("recordTake");
    finishJob();
    ASSERT_TRUE(session().state && session().state->keeper()) << session().message;
    press("next");
    ASSERT_EQ(session().step, Step::grid) << session().message;

    // 5. The knob grid: the pedal back in the loop and switched on.
    rig->device().setReturn(VirtualDevice::Return::loopProcessed);
    pedal->setBypass(false);
    press("recordRun");
    finishJob();
    EXPECT_FALSE(session().gridRun().has_value()) << session().message;
    press("next");
    ASSERT_EQ(session().step, Step::truth);

    // 6. Bypass: the pedal off again; Finish.
    pedal->setBypass(true);
    press("recordBypass");
    finishJob();
    ASSERT_TRUE(session().state->runs.count("bypass")) << session().message;
    press("next");
    ASSERT_EQ(session().step, Step::result);
    StudioTest::waitFor([this] { return session().problems.has_value() || !session().message.empty(); });
    finishJob();
    ASSERT_TRUE(session().problems.has_value()) << session().message;
    EXPECT_TRUE(session().problems->empty());
    grab("walk-result-checked", 1300);

    // 7. Onto the studio's board.
    press("putOnBoard");
    ASSERT_TRUE(session().state->registered) << session().message;
    const auto onBoard = resultBoardPedal(host->registry(), *session().state);
    ASSERT_TRUE(onBoard.has_value());
    EXPECT_TRUE(view->findChild<StudioButton*>("makePlayable")->isVisible());
    grab("walk-on-board", 1300);

    // Made playable by the host, the board plays what the fitted model plays.
    session().engine().close();
    press("makePlayable");
    StudioTest::waitFor([&] { return host->fitting().empty(); });
    settle();
    const auto playable = resultBoardPedal(host->registry(), *session().state);
    ASSERT_TRUE(playable && playable->component.type != 0) << host->message();
    EXPECT_TRUE(view->findChild<QWidget*>("plays")->isVisible());
    grab("walk-it-plays", 1300);
    EXPECT_EQ(SlowStateDisk::onTheWindowsThread, 0) << "the window's thread waited for the disk";
    const auto board = host->registry().currentBoard();
    ASSERT_TRUE(board);
    const auto phrase = OxbaneTestSupport::syntheticGuitar(CapturePassage::truth(), 48000);
    const auto boardOut = BoardChain(*board, 48000).render(phrase);
    const auto profile = PedalProfile::load(session().folder()->root);
    ASSERT_TRUE(profile);
    PedalModel fitted(48000);
    fitted.set(*profile, {}, true);
    const auto modelOut = fitted.render(phrase);
    // The two may differ by the latency each takes out: compare at the best lag.
    double best = std::numeric_limits<double>::infinity();
    for (int lag = -512; lag <= 512; ++lag) {
        double missed = 0, total = 0;
        for (size_t n = 4800; n + 4800 < modelOut.size(); ++n) {
            const int64_t at = int64_t(n) + lag;
            if (at < 0 || at >= int64_t(boardOut.size()))
                continue;
            const double d = double(boardOut[size_t(at)]) - double(modelOut[n]);
            missed += d * d;
            total += double(modelOut[n]) * double(modelOut[n]);
        }
        if (total > 0)
            best = std::min(best, 10 * std::log10(std::max(missed, 1e-30) / total));
    }
    EXPECT_LE(best, -60) << "the board's render against the fitted model's, in dB";
}
