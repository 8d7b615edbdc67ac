// A song's interface on a sound server that stops answering (SIGSTOP, as a hung one): PulseAudio's
// server under ALSA's default pcm, and a JACK server. At every step a user takes meanwhile (the
// device list scanned, the song opened on it, a buffer size or a rate picked, another interface
// picked, Stop, the quit) the window answers within 100 ms, the studio says the interface does not
// answer, and once the server goes on the song plays on it again.

#include "StudioOnAServer.h"
#include "StudioTestSupport.h"
#include "VirtualRig.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Settings/AudioSettings.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/tests/JackTestServer.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "Platform/ViewKit/tests/ThreadTimes.h"
#include "RuruvavOzed/Engine/AudioDevices.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "TrackerEngine/tests/realtime/PipeWireTestServer.h"
#include "TrackerEngine/tests/realtime/PulseTestServer.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

using namespace OxbaneStudio;
using PlatformViewKitTest::heldBy;
namespace fs = std::filesystem;

// Its own namespace: the test program's files are compiled together, and some have helpers of the
// same names.
namespace StoppedSoundServerSteps {
using StudioOnAServer::listed;
using StudioOnAServer::openOn;
using StudioOnAServer::pickInAudioPane;
using StudioOnAServer::state;
namespace {

const std::string virtualUID = "oxbane.virtual.default";
const std::string jackServerName = "oxb-test-stopped-steps"; // one name in every run (see JackTestServer)

// A sound server the test stops and lets go on, and what the studio calls the interface on it.
class Server {
public:
    virtual ~Server() = default;
    virtual bool up(std::string& account) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual std::string uid() const = 0;
    virtual std::string shown() const = 0;
    // The rate a song on it can be moved to; none where the server's rate is fixed while it runs.
    virtual std::optional<std::int64_t> otherRate() const = 0;
};

// A sound server of the test's own under ALSA's default pcm: PulseAudio's, whose hook makes the
// default its server's where one runs, or PipeWire's, as its package makes it (`definitions`: the
// package's pcm definitions, the module by its own path).
template <class TestServer>
class ServerUnderAlsa : public Server {
public:
    ServerUnderAlsa(const fs::path& folder, std::string definitions = {})
        : server_(folder), definitions_(std::move(definitions)), configuration_(folder.string() + "-alsa.conf")
    {
    }
    ~ServerUnderAlsa() override
    {
        resume();
        for (const auto& [name, value] : server_.clientEnvironment())
            unsetenv(name.c_str());
        unsetenv("ALSA_CONFIG_PATH");
    }
    bool up(std::string& account) override
    {
        if (!server_.waitUntilUp()) {
            account = server_.account();
            return false;
        }
        for (const auto& [name, value] : server_.clientEnvironment())
            setenv(name.c_str(), value.c_str(), 1);
        if (!definitions_.empty()) {
            std::ofstream(configuration_) << "</usr/share/alsa/alsa.conf>\n" << definitions_;
            setenv("ALSA_CONFIG_PATH", configuration_.c_str(), 1);
        }
        setenv("OXB_AUDIO_BACKENDS", "alsa", 1);
        return true;
    }
    void pause() override { server_.pause(); }
    void resume() override { server_.resume(); }
    std::string uid() const override { return "alsa:default"; }
    std::string shown() const override { return "System audio (ALSA)"; }
    std::optional<std::int64_t> otherRate() const override { return 44100; }

private:
    TestServer server_;
    std::string definitions_;
    std::string configuration_;
};

// What makes PipeWire's pcm ALSA's default; empty where pipewire-alsa is not unpacked.
std::string pipewireDefinitions()
{
    const std::string folder = OXB_TEST_PIPEWIRE_ALSA_CONF_DIR;
    if (folder.empty())
        return {};
    return "<" + folder + "/50-pipewire.conf>\n<" + folder + "/99-pipewire-default.conf>\npcm_type.pipewire { lib \""
           + OXB_TEST_PIPEWIRE_ALSA_MODULE + "\" }\n";
}

class JackServer : public Server {
public:
    explicit JackServer(const fs::path& folder)
        : server_(jackServerName, {"--no-realtime", "-t", "60000"}, {"-r", "48000", "-p", "256"}, folder / "jackd.log")
    {
    }
    ~JackServer() override
    {
        server_.resume();
        unsetenv("JACK_DEFAULT_SERVER");
    }
    bool up(std::string& account) override
    {
        setenv("JACK_DEFAULT_SERVER", jackServerName.c_str(), 1);
        setenv("OXB_AUDIO_BACKENDS", "jack", 1);
        if (!server_.waitUntilUp()) {
            account = server_.account();
            return false;
        }
        return true;
    }
    void pause() override { server_.pause(); }
    void resume() override { server_.resume(); }
    std::string uid() const override { return "jack:" + jackServerName; }
    std::string shown() const override { return "JACK (" + jackServerName + ")"; }
    std::optional<std::int64_t> otherRate() const override { return std::nullopt; }

private:
    Platform::Audio::Test::JackTestServer server_;
};

// The shown picker named `picker` among `within`'s children, if any.
StudioMenu* shownPicker(QWidget* within, const char* picker)
{
    StudioMenu* menu = nullptr;
    for (auto* each : within->findChildren<StudioMenu*>(QString::fromLatin1(picker)))
        if (each->isVisible())
            menu = each;
    return menu;
}

struct StoppedSoundServer : ::testing::Test {
    StudioTest::FreshSettings fresh;
    fs::path folder = StudioTest::scratch("stopped-sound-server");
    std::unique_ptr<OxbaneStudioApp> app;

    void TearDown() override { leave(); }

    // The studio ends, and the platform lets go of the server's device before the server ends: libjack
    // can hang closing a client whose server went away before the client heard of it.
    void leave()
    {
        StudioTest::closeStudio(app);
        setenv("OXB_AUDIO_BACKENDS", "none", 1);
        Platform::Audio::AudioSystem::shared().rescanHardware();
    }

    fs::path songOn(const std::string& uid) { return StudioOnAServer::songOn(folder, uid); }

    void startStudio() { ASSERT_NO_FATAL_FAILURE(StudioOnAServer::startStudio(app)); }
    void openFromRecents(const fs::path& song) { ASSERT_NO_FATAL_FAILURE(StudioOnAServer::openFromRecents(*app, song)); }

    void click(const char* name)
    {
        QWidget* button = StudioTest::shownChild(app->mainWindow(), QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        user::click(button);
    }

    void backToTheWindow() { ASSERT_NO_FATAL_FAILURE(StudioOnAServer::backToTheWindow(*app)); }

    // Space plays the song on its interface, and the playhead moves.
    void plays()
    {
        ASSERT_NO_FATAL_FAILURE(backToTheWindow());
        AppModel& model = app->model();
        user::key(Qt::Key_Space);
        ASSERT_TRUE(model.isPlaying) << state(model);
        const std::int64_t from = model.engine.position();
        EXPECT_TRUE(StudioTest::waitUntil([&] { return model.engine.position() > from + 4800; }, 30)) << "the song did not play; " << state(model);
    }
};

// One step the user takes while the server does not answer.
struct Step {
    const char* what;
    bool songOpenBefore; // the song is open on the server as the server stops
    bool playingBefore;
    std::function<void(StoppedSoundServer&)> prepare; // the server answering still
    std::function<void(StoppedSoundServer&, Server&)> act;
    // Said: the interface does not answer (the device line, or the interface's waiting line).
    bool says;
    // Once the server goes on; none where the studio quit.
    std::function<bool(const AppModel&, const Server&)> landed;
};

} // namespace

TEST_F(StoppedSoundServer, EveryStepAnswersWithinAFrameAndTheInterfaceComesBackOnceTheServerGoesOn)
{
    const Step steps[] = {
        {"the device list scanned (the Interface screen shown)", true, true, {},
         [](StoppedSoundServer& t, Server&) { t.click("section-interface"); }, true,
         [](const AppModel& model, const Server& s) { return openOn(model, s.uid()) && model.isPlaying; }},
        {"the song opened on it", false, false, {},
         [](StoppedSoundServer& t, Server&) { ASSERT_NO_FATAL_FAILURE(t.openFromRecents(t.folder / "Night.talvek")); }, true,
         [](const AppModel& model, const Server& s) { return openOn(model, s.uid()); }},
        {"a buffer size picked", true, false, {},
         [](StoppedSoundServer& t, Server&) { ASSERT_TRUE(pickInAudioPane(*t.app, "BufferPicker", QStringLiteral("512 frames"))); },
         true,
         [](const AppModel& model, const Server& s) { return openOn(model, s.uid()) && model.doc->song.bufferFrames == 512; }},
        {"a rate picked", true, false,
         [](StoppedSoundServer& t) {
             t.click("section-interface");
             StudioTest::outlast(300);
         },
         [](StoppedSoundServer& t, Server& s) {
             ASSERT_TRUE(StudioOnAServer::pickIn(shownPicker(t.app->mainWindow(), "RatePicker"), QString::number(*s.otherRate() / 1000)));
         },
         true,
         [](const AppModel& model, const Server& s) {
             return openOn(model, s.uid()) && model.engine.sampleRate() == double(*s.otherRate());
         }},
        {"another interface picked", true, false, {},
         [](StoppedSoundServer& t, Server&) { ASSERT_TRUE(pickInAudioPane(*t.app, "AudioDevicePicker", QStringLiteral("Virtual Device"))); },
         false, [](const AppModel& model, const Server&) { return openOn(model, virtualUID); }},
        {"Stop", true, true, {}, [](StoppedSoundServer&, Server&) { user::key(Qt::Key_Space); }, true,
         [](const AppModel& model, const Server& s) { return openOn(model, s.uid()) && !model.isPlaying; }},
        {"the quit", true, true, {},
         [](StoppedSoundServer& t, Server&) {
             // The song's last edit, made as the server stopped, is what the quit keeps.
             t.app->model().songBinding().edit([](RuruvavOzed::Song& song) { song.name = "Night Shift"; });
             t.app->model().terminate();
         },
         false, {}},
    };
    const std::function<std::unique_ptr<Server>(const fs::path&)> servers[] = {
        [](const fs::path& f) { return std::make_unique<JackServer>(f); },
        [](const fs::path& f) { return std::make_unique<ServerUnderAlsa<CycleResidency::PulseTestServer>>(f / "pulse"); },
        [](const fs::path& f) {
            EXPECT_NE(pipewireDefinitions(), "") << "pipewire-alsa is not unpacked (run tools/install-deps.sh --tests)";
            return std::make_unique<ServerUnderAlsa<CycleResidency::PipeWireTestServer>>(f / "pipewire", pipewireDefinitions());
        },
    };
    // The servers' sockets in a short folder of their own: a socket's path holds 108 bytes at most.
    const fs::path sockets = fs::temp_directory_path() / ("oxb-stopped-" + std::to_string(::getpid()));
    for (const auto& make : servers) {
        // One server for the row: each step's studio starts anew on it.
        std::unique_ptr<Server> server = make(sockets);
        for (const Step& step : steps) {
            std::string account;
            ASSERT_TRUE(server->up(account)) << "the test's server did not start: " << account;
            SCOPED_TRACE(server->shown() + ": " + step.what);
            if (std::string(step.what) == "a rate picked" && !server->otherRate())
                continue; // a JACK server's rate is fixed while it runs
            Platform::Audio::AudioSystem::shared().rescanHardware();
            ASSERT_TRUE(StudioTest::until([&] { return listed(server->uid()); })) << "the platform never listed " << server->uid();
            const fs::path song = songOn(server->uid());
            ASSERT_NO_FATAL_FAILURE(startStudio());
            AppModel& model = app->model();
            if (step.songOpenBefore) {
                ASSERT_NO_FATAL_FAILURE(openFromRecents(song));
                ASSERT_TRUE(StudioTest::until([&] { return openOn(model, server->uid()); })) << state(model);
            }
            if (step.playingBefore)
                ASSERT_NO_FATAL_FAILURE(plays());
            if (step.prepare)
                ASSERT_NO_FATAL_FAILURE(step.prepare(*this));
            StudioTest::outlast(300);
            server->pause();
            {
                // Whatever fails meanwhile, the server goes on.
                const Platform::Audio::Test::ResumeLater resume(*server, std::chrono::seconds(30));
                Platform::ViewKit::Testing::EventLoopTurns turns;
                ASSERT_TRUE(turns.works());
                const std::optional<double> acted = heldBy([&] { step.act(*this, *server); });
                ASSERT_TRUE(acted);
                if (!step.landed) {
                    // The quit goes on without the interface, and keeps the song's last edit.
                    std::cout << server->shown() << ", " << step.what << ": " << *acted << " ms" << std::endl;
                    EXPECT_LT(*acted, 1000.0) << "the quit waited for the server";
                    EXPECT_EQ(RuruvavOzed::SongDocument::open(song).song.name, "Night Shift");
                    server->resume();
                    StudioTest::outlast(500);
                    app.reset();
                    StudioTest::settle();
                    leave();
                    continue;
                }
                // A second of silence, the tick, and the look.
                const std::string silent = server->shown() + " is not answering.";
                if (step.says)
                    EXPECT_TRUE(StudioTest::waitUntil([&] { return model.deviceSilent == silent; }, 10)) << state(model);
                else
                    StudioTest::outlast(1500);
                const double longest = std::max(*acted, turns.longestHeld().held);
                std::cout << server->shown() << ", " << step.what << ": the step " << *acted << " ms, the longest turn "
                          << turns.longestHeld().held << " ms" << std::endl;
                EXPECT_LT(longest, 100.0) << "the window waited for the server";
            }
            server->resume();
            EXPECT_TRUE(StudioTest::waitUntil([&] { return step.landed(model, *server); }, 30)) << state(model);
            EXPECT_TRUE(StudioTest::waitUntil([&] { return !model.deviceSilent; }, 30)) << state(model);
            // And the song plays on the server again.
            if (!openOn(model, server->uid()))
                ASSERT_TRUE(pickInAudioPane(*app, "AudioDevicePicker", QString::fromStdString(server->shown())));
            EXPECT_TRUE(StudioTest::waitUntil([&] { return openOn(model, server->uid()); }, 30)) << state(model);
            if (model.isPlaying)
                user::key(Qt::Key_Space);
            ASSERT_NO_FATAL_FAILURE(plays());
            leave();
        }
    }
    std::error_code ignored;
    fs::remove_all(sockets, ignored);
}

} // namespace StoppedSoundServerSteps
