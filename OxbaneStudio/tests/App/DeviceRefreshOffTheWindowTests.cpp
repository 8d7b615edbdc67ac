// The Tuner's and the Interface screen's first visits with no song open never have the window wait
// for the audio backends: a JACK server that stopped answering takes a new client after minutes, or
// never, and the hardware scan that asks it runs off the window's thread while the screen opens with
// the list the system has.

#include "StudioTestSupport.h"
#include "VirtualRig.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "Platform/Audio/tests/JackTestServer.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "Platform/ViewKit/tests/ThreadTimes.h"
#include "RuruvavOzed/Engine/AudioDevices.h"

#include <QApplication>
#include <QTest>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

using namespace OxbaneStudio;
using Platform::Audio::Test::JackTestServer;
using Platform::Audio::Test::ResumeLater;
using PlatformViewKitTest::heldBy;
namespace fs = std::filesystem;

// The two screens that refresh the device list as they open, with no song: each opens with the
// list the system has, and the Tuner listens on the interface the user last chose.
struct RefreshingScreen {
    const char* icon;
    std::function<bool(OxbaneStudioApp&)> open;
};

TEST(DeviceRefreshOffTheWindow, AStoppedJackServerHoldsNeitherTheTunerNorTheInterfaceScreen)
{
    StudioTest::FreshSettings fresh;
    const std::string server = "oxb-test-refresh-stopped"; // one name in every run (see JackTestServer)
    const std::string jackUID = "jack:" + server;
    setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    setenv("OXB_AUDIO_BACKENDS", "jack", 1);
    // The interface the user last chose is the studio's own virtual one: the tuner needs nothing of
    // the server.
    const fs::path lastUsed = RuruvavOzed::AudioDevices::lastUsedURL();
    fs::create_directories(lastUsed.parent_path());
    std::ofstream(lastUsed) << R"({"lastUsedUID":"oxbane.virtual.default"})";

    const fs::path folder = StudioTest::scratch("device-refresh-off-the-window");
    JackTestServer jackd(server, {"--no-realtime", "-t", "60000"}, {"-r", "48000", "-p", "256"}, folder / "jackd.log");
    const auto listed = [&] {
        const auto all = RuruvavOzed::AudioDevices::all();
        return std::any_of(all.begin(), all.end(), [&](const auto& info) { return info.uid == jackUID; });
    };
    ASSERT_TRUE(StudioTest::waitFor(listed, [&] { return jackd.ended(); }))
        << "the platform never saw the test's JACK server: " << jackd.account();

    const RefreshingScreen screens[] = {
        {"section-tuner",
         [](OxbaneStudioApp& app) {
             AppModel& model = app.model();
             return model.engine.isOpen() && model.listening && model.device &&
                    model.device->uid == "oxbane.virtual.default";
         }},
        {"section-interface",
         [](OxbaneStudioApp& app) {
             // By its name: the view has no meta-object of its own, so findChild<InterfaceView*>
             // would take the first widget of any kind.
             const auto* view = app.mainWindow()->findChild<QWidget*>(QStringLiteral("InterfaceView"));
             return view && view->isVisible();
         }},
    };
    for (const RefreshingScreen& screen : screens) {
        SCOPED_TRACE(screen.icon);
        auto app = std::make_unique<OxbaneStudioApp>();
        app->start();
        QApplication::setActiveWindow(app->mainWindow());
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainWindow()));
        StudioTest::outlast(400);
        ASSERT_FALSE(app->model().doc);
        QWidget* icon = StudioTest::shownChild(app->mainWindow(), QString::fromUtf8(screen.icon));
        ASSERT_NE(icon, nullptr);

        jackd.pause();
        {
            const ResumeLater resume(jackd, std::chrono::seconds(5));
            Platform::ViewKit::Testing::EventLoopTurns turns;
            ASSERT_TRUE(turns.works());
            // The click is handled within the call that delivers it: its turn is measured around it.
            const std::optional<double> click = heldBy([&] { user::click(icon); });
            ASSERT_TRUE(click);
            EXPECT_LT(*click, 200.0) << "the click held the window while the server was asked";
            EXPECT_TRUE(StudioTest::until([&] { return screen.open(*app); }));
            StudioTest::outlast(300);
            EXPECT_LT(turns.longestHeld().held, 200.0) << "a turn held the window while the server was asked";
        }
        jackd.resume();
        StudioTest::closeStudio(app);
    }

    jackd.stop();
    fs::remove(lastUsed);
    setenv("OXB_AUDIO_BACKENDS", "none", 1);
    unsetenv("JACK_DEFAULT_SERVER");
}
