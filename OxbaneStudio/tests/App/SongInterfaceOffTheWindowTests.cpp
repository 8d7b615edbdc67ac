// A song's JACK interface opens, reopens and closes off the window's thread: a server that is busy or
// stopped answers late, or never, and meanwhile the song stays open for editing and says what it
// waits for. Against a private server stopped (SIGSTOP) while the user opens a song on it, picks it,
// picks a buffer size, or while it comes back; once it goes on, the song plays on it.

#include "StudioOnAServer.h"
#include "StudioTestSupport.h"
#include "VirtualRig.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Interface/InterfaceView.h"
#include "OxbaneStudio/Views/Settings/AudioSettings.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/tests/JackTestServer.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "Platform/ViewKit/tests/ThreadTimes.h"
#include "RuruvavOzed/Engine/AudioDevices.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

using namespace OxbaneStudio;
using Platform::Audio::Test::JackTestServer;
using Platform::Audio::Test::ResumeLater;
using PlatformViewKitTest::heldBy;
namespace fs = std::filesystem;

namespace {

const std::string serverName = "oxb-test-song-interface"; // one name in every run (see JackTestServer)
const std::string jackUID = "jack:" + serverName;
const std::string virtualUID = "oxbane.virtual.default";

// What the line under the status bar says the interface waits for; empty when it says nothing so.
QString waitingLine(OxbaneStudioApp& app)
{
    for (auto* line : app.mainWindow()->findChildren<StudioText*>(QStringLiteral("DeviceWaiting")))
        if (line->isVisible())
            return line->text();
    return {};
}

// What the Tuner's notice says; empty when it shows none.
QString tunerNotice(OxbaneStudioApp& app)
{
    for (auto* line : app.mainWindow()->findChildren<StudioText*>(QStringLiteral("TunerNotice")))
        if (line->isVisible())
            return line->text();
    return {};
}

// Stops the test's server as soon as the platform lists it: called on the thread that scanned.
struct Pauser {
    std::atomic<bool> paused{false};
    std::optional<JackTestServer>* server = nullptr;

    static int32_t heard(void* self)
    {
        auto* p = static_cast<Pauser*>(self);
        if (!p->paused && StudioOnAServer::listed(jackUID) && *p->server) {
            (*p->server)->pause();
            p->paused = true;
        }
        return 0;
    }
};
Pauser pauser;

struct SongInterface : ::testing::Test {
    StudioTest::FreshSettings fresh;
    fs::path folder = StudioTest::scratch("song-interface");
    std::optional<JackTestServer> jackd;
    std::unique_ptr<OxbaneStudioApp> app;

    void SetUp() override
    {
        pauser.server = &jackd;
        setenv("JACK_DEFAULT_SERVER", serverName.c_str(), 1);
        setenv("OXB_AUDIO_BACKENDS", "jack", 1);
        ASSERT_NO_FATAL_FAILURE(startServer());
    }

    void TearDown() override
    {
        Platform::Audio::AudioSystem::shared().removeDeviceListListener(&Pauser::heard, &pauser);
        if (jackd)
            jackd->resume();
        StudioTest::closeStudio(app);
        setenv("OXB_AUDIO_BACKENDS", "none", 1);
        Platform::Audio::AudioSystem::shared().rescanHardware();
        jackd.reset();
        unsetenv("JACK_DEFAULT_SERVER");
    }

    void startServer()
    {
        jackd.emplace(serverName, std::vector<std::string>{"--no-realtime", "-t", "60000"},
                      std::vector<std::string>{"-r", "48000", "-p", "256"}, folder / "jackd.log");
        ASSERT_TRUE(jackd->waitUntilUp()) << "the test's JACK server did not start: " << jackd->account();
        ASSERT_TRUE(StudioTest::waitFor([] { return StudioOnAServer::listed(jackUID); }, [&] { return jackd->ended(); }))
            << "the platform never saw the test's JACK server: " << jackd->account();
    }

    // A song on `uid`, written to disk and shown on the songs screen's recent list.
    fs::path songOn(const std::string& uid) { return StudioOnAServer::songOn(folder, uid); }

    // The studio on a song of one armed track, open on the test's server.
    void openArmedSongOnTheServer()
    {
        const fs::path song = songOn(jackUID);
        {
            auto document = RuruvavOzed::SongDocument::open(song);
            document.song.tracks.front().armed = true;
            document.save();
        }
        ASSERT_NO_FATAL_FAILURE(startStudio());
        ASSERT_NO_FATAL_FAILURE(openFromRecents(song));
        ASSERT_TRUE(StudioTest::until([&] { return StudioOnAServer::openOn(app->model(), jackUID); })) << StudioOnAServer::state(app->model());
    }

    void startStudio() { ASSERT_NO_FATAL_FAILURE(StudioOnAServer::startStudio(app)); }

    // The studio on the song at `song`, opened from its recent row and open on `uid`.
    void openFromRecents(const fs::path& song) { ASSERT_NO_FATAL_FAILURE(StudioOnAServer::openFromRecents(*app, song)); }

    // Space, back in the main window, plays the song on its interface; Space again stops it.
    void playsAndStops()
    {
        ASSERT_NO_FATAL_FAILURE(backToTheWindow());
        AppModel& model = app->model();
        user::key(Qt::Key_Space);
        EXPECT_TRUE(model.isPlaying) << StudioOnAServer::state(model);
        const std::int64_t from = model.engine.position();
        EXPECT_TRUE(StudioTest::until([&] { return model.engine.position() > from + 4800; })) << "the song did not play";
        user::key(Qt::Key_Space);
    }

    void backToTheWindow() { ASSERT_NO_FATAL_FAILURE(StudioOnAServer::backToTheWindow(*app)); }
};

// A guitar on the test's server: a client of its own playing A2 (110 Hz) into every input of the
// studio's client once that is there.
class GuitarOnTheServer {
public:
    explicit GuitarOnTheServer(const std::string& server)
    {
        jack_status_t why;
        client_ = jack_client_open("guitar", JackOptions(JackNoStartServer | JackServerName), &why, server.c_str());
        if (!client_)
            return;
        out_ = jack_port_register(client_, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        rate_ = double(jack_get_sample_rate(client_));
        jack_set_process_callback(client_, &GuitarOnTheServer::play, this);
        jack_activate(client_);
    }
    ~GuitarOnTheServer()
    {
        if (client_)
            jack_client_close(client_);
    }
    GuitarOnTheServer(const GuitarOnTheServer&) = delete;
    GuitarOnTheServer& operator=(const GuitarOnTheServer&) = delete;

    bool works() const { return client_ && out_; }

    // Patches the guitar into every input that is neither the server's own nor the guitar's.
    int patchIntoTheStudio()
    {
        int patched = 0;
        const char** inputs = jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput);
        for (const char** port = inputs; port && *port; ++port) {
            const std::string name = *port;
            if (name.rfind("system:", 0) == 0 || name.rfind("guitar:", 0) == 0)
                continue;
            if (jack_connect(client_, jack_port_name(out_), *port) == 0)
                ++patched;
        }
        jack_free(inputs);
        return patched;
    }

private:
    static int play(jack_nframes_t frames, void* self)
    {
        auto* guitar = static_cast<GuitarOnTheServer*>(self);
        auto* out = static_cast<float*>(jack_port_get_buffer(guitar->out_, frames));
        for (jack_nframes_t k = 0; k < frames; ++k)
            out[k] = float(0.3 * std::sin(2 * M_PI * 110.0 * double(guitar->frame_ + k) / guitar->rate_));
        guitar->frame_ += frames;
        return 0;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* out_ = nullptr;
    double rate_ = 48000;
    std::int64_t frame_ = 0;
};

TEST_F(SongInterface, TheTunerOnAStoppedServerNeverHoldsTheWindowAndHearsItsInputOnceItGoesOn)
{
    // The interface the user last chose is the server: the Tuner, with no song open, listens on it.
    const fs::path lastUsed = RuruvavOzed::AudioDevices::lastUsedURL();
    fs::create_directories(lastUsed.parent_path());
    std::ofstream(lastUsed) << R"({"lastUsedUID":")" << jackUID << R"("})";
    GuitarOnTheServer guitar(serverName);
    ASSERT_TRUE(guitar.works()) << jackd->account();
    ASSERT_NO_FATAL_FAILURE(startStudio());
    AppModel& model = app->model();
    ASSERT_FALSE(model.doc);
    const std::string waiting = "Waiting for JACK (" + serverName + ")…";
    {
        jackd->pause();
        const ResumeLater resume(*jackd, std::chrono::seconds(20));
        Platform::ViewKit::Testing::EventLoopTurns turns;
        ASSERT_TRUE(turns.works());
        // Shown, left and shown again while the server does not answer: each click is handled within
        // the call that delivers it, and its turn is measured around it.
        for (const char* icon : {"section-tuner", "section-interface", "section-tuner"}) {
            SCOPED_TRACE(icon);
            QWidget* button = StudioTest::shownChild(app->mainWindow(), QString::fromLatin1(icon));
            ASSERT_NE(button, nullptr);
            const std::optional<double> click = heldBy([&] { user::click(button); });
            ASSERT_TRUE(click);
            EXPECT_LT(*click, 200.0) << "the click held the window while the server did not answer";
            StudioTest::outlast(300);
        }
        EXPECT_EQ(model.section, StudioSection::tuner);
        EXPECT_EQ(model.deviceWaiting, waiting) << StudioOnAServer::state(model);
        // Once the server has kept the studio waiting for a second, the Tuner says it does not answer.
        const QString silent = QString::fromStdString("JACK (" + serverName + ") is not answering.");
        EXPECT_TRUE(StudioTest::until([&] { return tunerNotice(*app) == silent; }))
            << tunerNotice(*app).toStdString() << "; " << StudioOnAServer::state(model);
        EXPECT_FALSE(model.engine.isOpen());
        EXPECT_FALSE(model.listening);
        EXPECT_LT(turns.longestHeld().held, 200.0) << "a turn held the window while the server did not answer";
        std::cout << "the Tuner on a stopped server: the longest turn " << turns.longestHeld().held << " ms" << std::endl;
        jackd->resume();
        EXPECT_TRUE(StudioTest::until([&] {
            return model.listening && model.engine.isOpen() && model.device && model.device->uid == jackUID;
        })) << StudioOnAServer::state(model);
    }
    EXPECT_FALSE(model.deviceWaiting);
    EXPECT_EQ(tunerNotice(*app), QString());
    ASSERT_GT(guitar.patchIntoTheStudio(), 0);
    EXPECT_TRUE(StudioTest::until([&] {
        const auto& reading = model.tuner->reading();
        return reading && reading->title() == "A2";
    })) << "the tuner did not hear its input; " << StudioOnAServer::state(model);
    StudioTest::closeStudio(app);
    fs::remove(lastUsed);
}

// What the user does while the server does not answer, from where the studio stands before.
struct StalledCase {
    const char* what;
    std::string songDevice;                                     // what the song names
    std::function<void(SongInterface&)> before;                 // the server answering
    std::function<void(SongInterface&)> act;                    // the server stopped (or stopping)
    std::function<bool(const AppModel&)> landed;                // once the server goes on
};

TEST_F(SongInterface, AStoppedServerNeverHoldsTheWindowAndTheSongPlaysOnItOnceItGoesOn)
{
    const StalledCase cases[] = {
        {"a song opened from the songs screen", jackUID, [](SongInterface&) {},
         [](SongInterface& t) {
             t.jackd->pause();
             ASSERT_NO_FATAL_FAILURE(t.openFromRecents(t.folder / "Night.talvek"));
         },
         [](const AppModel& model) { return StudioOnAServer::openOn(model, jackUID); }},
        {"the server picked for a song on another interface", virtualUID,
         [](SongInterface& t) {
             ASSERT_NO_FATAL_FAILURE(t.openFromRecents(t.folder / "Night.talvek"));
             ASSERT_TRUE(StudioTest::until([&] { return StudioOnAServer::openOn(t.app->model(), virtualUID); })) << StudioOnAServer::state(t.app->model());
         },
         [](SongInterface& t) {
             t.jackd->pause();
             ASSERT_TRUE(StudioOnAServer::pickInAudioPane(*t.app, "AudioDevicePicker", QStringLiteral("JACK (") + QString::fromStdString(serverName)));
         },
         [](const AppModel& model) { return StudioOnAServer::openOn(model, jackUID) && model.doc->song.deviceUID == jackUID; }},
        {"a buffer size picked for the song on the server", jackUID,
         [](SongInterface& t) {
             ASSERT_NO_FATAL_FAILURE(t.openFromRecents(t.folder / "Night.talvek"));
             ASSERT_TRUE(StudioTest::until([&] { return StudioOnAServer::openOn(t.app->model(), jackUID); })) << StudioOnAServer::state(t.app->model());
             ASSERT_EQ(t.app->model().engine.bufferFrames(), 256);
         },
         [](SongInterface& t) {
             t.jackd->pause();
             ASSERT_TRUE(StudioOnAServer::pickInAudioPane(*t.app, "BufferPicker", QStringLiteral("512 frames")));
         },
         [](const AppModel& model) { return StudioOnAServer::openOn(model, jackUID) && model.engine.bufferFrames() == 512; }},
        {"the song's server coming back", jackUID,
         [](SongInterface& t) {
             ASSERT_NO_FATAL_FAILURE(t.openFromRecents(t.folder / "Night.talvek"));
             ASSERT_TRUE(StudioTest::until([&] { return StudioOnAServer::openOn(t.app->model(), jackUID); })) << StudioOnAServer::state(t.app->model());
             t.jackd.reset();
             ASSERT_TRUE(StudioTest::until([&] { return t.app->model().deviceError.has_value(); })) << StudioOnAServer::state(t.app->model());
             EXPECT_EQ(*t.app->model().deviceError, "JACK (" + serverName + ") was disconnected.");
             // The server comes back, and stops as soon as the platform lists it, before the studio
             // opens it.
             pauser.paused = false;
             Platform::Audio::AudioSystem::shared().addDeviceListListener(&Pauser::heard, &pauser);
             t.jackd.emplace(serverName, std::vector<std::string>{"--no-realtime", "-t", "60000"},
                             std::vector<std::string>{"-r", "48000", "-p", "256"}, t.folder / "jackd-again.log");
         },
         [](SongInterface&) {},
         [](const AppModel& model) {
             return StudioOnAServer::openOn(model, jackUID) && model.message == "JACK (" + serverName + ") connected.";
         }},
    };
    for (const StalledCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (!jackd)
            ASSERT_NO_FATAL_FAILURE(startServer());
        songOn(c.songDevice);
        ASSERT_NO_FATAL_FAILURE(startStudio());
        ASSERT_NO_FATAL_FAILURE(c.before(*this));
        AppModel& model = app->model();
        {
            const ResumeLater resume(*jackd, std::chrono::seconds(20));
            Platform::ViewKit::Testing::EventLoopTurns turns;
            ASSERT_TRUE(turns.works());
            // What the user does is handled within the calls that deliver it: its turn is measured around them.
            const std::optional<double> acted = heldBy([&] { c.act(*this); });
            ASSERT_TRUE(acted);
            EXPECT_LT(*acted, 200.0) << "the window waited for the server";
            const std::string waiting = "Waiting for JACK (" + serverName + ")…";
            EXPECT_TRUE(StudioTest::until([&] { return waitingLine(*app) == QString::fromStdString(waiting); }))
                << "the line under the status bar shows: " << waitingLine(*app).toStdString() << "; " << StudioOnAServer::state(model);
            // What the interface waits for is its own line's, not the message line's.
            EXPECT_NE(model.message, waiting);
            // The song stays open for editing meanwhile; nothing plays.
            ASSERT_TRUE(model.doc);
            model.songBinding().edit([](RuruvavOzed::Song& song) { song.name = "Night Shift"; });
            EXPECT_EQ(model.doc->song.name, "Night Shift");
            StudioTest::outlast(300);
            EXPECT_FALSE(model.engine.isOpen());
            EXPECT_FALSE(model.device);
            EXPECT_LT(turns.longestHeld().held, 200.0) << "a turn held the window while the server did not answer";
            std::cout << c.what << ": the action held the window " << *acted << " ms, the longest turn since "
                      << turns.longestHeld().held << " ms" << std::endl;
            jackd->resume();
            EXPECT_TRUE(StudioTest::until([&] { return c.landed(model); })) << StudioOnAServer::state(model);
        }
        Platform::Audio::AudioSystem::shared().removeDeviceListListener(&Pauser::heard, &pauser);
        EXPECT_FALSE(model.deviceWaiting);
        EXPECT_EQ(waitingLine(*app), QString());
        ASSERT_NO_FATAL_FAILURE(playsAndStops());
        StudioTest::closeStudio(app);
    }
}

// What the device line says, in order.
QStringList deviceLine(OxbaneStudioApp& app)
{
    QStringList shown;
    for (auto* line : app.mainWindow()->findChildren<StudioText*>())
        if (line->isVisible() && (line->objectName() == QStringLiteral("DeviceSilent")))
            shown << line->text();
    return shown;
}

// The server stops answering while the song records on it, for a time the test measures: within two
// seconds the device line and the message line say so (the clock stands still meanwhile), and once
// it goes on the take goes on. The stop keeps what came; what it says is what happened: the take's
// dropouts in the words of the flag, when it has any, and the seconds the server was stopped while
// it recorded (not counted from when the silence was noticed), and the take is in the song.
TEST_F(SongInterface, AServerThatStopsMidTakeIsSaidAndTheTakeKeepsWhatCame)
{
    ASSERT_NO_FATAL_FAILURE(openArmedSongOnTheServer());
    AppModel& model = app->model();
    const std::string silent = "JACK (" + serverName + ") is not answering.";
    for (const int stoppedMs : {2000, 3500}) {
        SCOPED_TRACE(stoppedMs);
        const size_t takesBefore = model.doc->song.takes.size();
        model.record();
        ASSERT_TRUE(model.isRecording) << model.message;
        // The engine takes the start up once the take's files are made, from the pre-roll on.
        ASSERT_TRUE(StudioTest::until([&] {
            return model.engine.isRecording() && model.engine.position() > *model.recordStart + 48000;
        })) << StudioOnAServer::state(model);
        double held = 0;
        {
            const ResumeLater resume(*jackd, std::chrono::seconds(20));
            jackd->pause();
            const auto stopped = std::chrono::steady_clock::now();
            ASSERT_TRUE(StudioTest::until([&] { return model.deviceSilent == silent; })) << StudioOnAServer::state(model);
            const double said = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stopped).count();
            std::cout << "a server stopped mid-take was said " << said << " ms after it stopped" << std::endl;
            EXPECT_LT(said, 2000.0);
            EXPECT_EQ(model.message, silent);
            EXPECT_EQ(deviceLine(*app), QStringList{QString::fromStdString(silent)});
            EXPECT_TRUE(model.isRecording);
            StudioTest::outlast(int(stoppedMs - said));
            jackd->resume();
            held = std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count();
        }
        ASSERT_TRUE(StudioTest::until([&] { return !model.deviceSilent; })) << StudioOnAServer::state(model);
        EXPECT_NE(model.message, silent) << "the message line still says the server does not answer";
        const std::int64_t from = model.engine.position();
        ASSERT_TRUE(StudioTest::until([&] { return model.engine.position() > from + 24000; })) << "the take did not go on";
        const std::int64_t punch = *model.recordStart;
        ASSERT_TRUE(StudioTest::stopAndTakeIn(model));
        ASSERT_EQ(model.doc->song.takes.size(), takesBefore + 1) << model.message;
        const RuruvavOzed::Take take = model.doc->song.takes.back();
        // Every cycle that came, before the server stopped and after, is in the take, up to the last
        // one the stop let run: the play head went on by exactly what the take holds past the
        // interface's latency (the stream's first frames, which the compensation leaves out). The
        // play head counts that latency too, and on a busy machine stands less than it past the
        // waits above.
        const std::int64_t came = model.engine.position() - punch;
        EXPECT_GT(came, 48000 + 24000);
        EXPECT_EQ(take.lengthSamples, came - model.doc->song.compensationSamples) << "the take lost what came before or after";
        // "did not answer for S s: …", S the seconds the server was held, within 0.2 s.
        const std::string lost = "JACK (" + serverName + ") did not answer for ";
        const std::string flag = take.dropouts < 1 ? std::string()
                                 : "⚠︎ That take had " + std::to_string(take.dropouts) + " dropout" +
                                       (take.dropouts == 1 ? "" : "s") + " — it is flagged; record it again or delete it. ";
        ASSERT_EQ(model.message.rfind(flag + lost, 0), 0u) << model.message;
        const std::string rest = model.message.substr(flag.size() + lost.size());
        const size_t unit = rest.find(" s: the take has nothing of that time.");
        ASSERT_NE(unit, std::string::npos) << model.message;
        EXPECT_EQ(unit + std::string(" s: the take has nothing of that time.").size(), rest.size()) << model.message;
        const double seconds = std::stod(rest.substr(0, unit));
        std::cout << "held " << held << " s mid-take: \"" << model.message << "\"" << std::endl;
        EXPECT_NEAR(seconds, held, 0.2) << model.message;
    }
    StudioTest::closeStudio(app);
}

// A song on the server, the server stopped: picking the studio's own interface opens it at once,
// though the server holds the song's interface; the server going on later changes nothing of it.
TEST_F(SongInterface, AnInterfacePickedWhileTheServerIsStoppedOpensAtOnce)
{
    songOn(jackUID);
    ASSERT_NO_FATAL_FAILURE(startStudio());
    ASSERT_NO_FATAL_FAILURE(openFromRecents(folder / "Night.talvek"));
    AppModel& model = app->model();
    ASSERT_TRUE(StudioTest::until([&] { return StudioOnAServer::openOn(model, jackUID); })) << StudioOnAServer::state(model);
    {
        const ResumeLater resume(*jackd, std::chrono::seconds(20));
        jackd->pause();
        ASSERT_TRUE(StudioTest::until([&] { return model.deviceSilent.has_value(); })) << StudioOnAServer::state(model);
        const auto picked = std::chrono::steady_clock::now();
        ASSERT_TRUE(StudioOnAServer::pickInAudioPane(*app, "AudioDevicePicker", QStringLiteral("Virtual Device")));
        ASSERT_TRUE(StudioTest::until([&] { return StudioOnAServer::openOn(model, virtualUID); })) << StudioOnAServer::state(model);
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - picked).count();
        std::cout << "the interface picked while the server was stopped opened " << took << " ms after the pick" << std::endl;
        EXPECT_LT(took, 1000.0) << "the pick waited behind the server";
        EXPECT_EQ(model.doc->song.deviceUID, virtualUID);
        // The interface that answers is the song's now: nothing says the server does not answer,
        // and the Interface screen says nothing of it under the interface it shows, all along.
        ASSERT_NO_FATAL_FAILURE(backToTheWindow());
        QWidget* section = StudioTest::shownChild(app->mainWindow(), QStringLiteral("section-interface"));
        ASSERT_NE(section, nullptr);
        user::click(section);
        const auto looked = std::chrono::steady_clock::now();
        do {
            StudioTest::outlast(50);
            for (auto* screen : app->mainWindow()->findChildren<InterfaceView*>())
                for (auto* line : screen->findChildren<StudioText*>(QStringLiteral("DeviceSilent")))
                    if (line->isVisible()) {
                        EXPECT_FALSE(line->text().contains(QStringLiteral("JACK"))) << "said under the Virtual Device";
                    }
        } while (std::chrono::steady_clock::now() - looked < std::chrono::milliseconds(1500));
        EXPECT_TRUE(StudioTest::until([&] { return !model.deviceSilent; })) << StudioOnAServer::state(model);
        EXPECT_EQ(model.message.find("is not answering"), std::string::npos) << StudioOnAServer::state(model);
        jackd->resume();
    }
    StudioTest::outlast(500);
    EXPECT_TRUE(StudioOnAServer::openOn(model, virtualUID)) << StudioOnAServer::state(model);
    ASSERT_NO_FATAL_FAILURE(playsAndStops());
    StudioTest::closeStudio(app);
}

// The transport's keys on a song whose server stopped answering: each is answered within the turn
// that delivers it (the window never waits for the server's cycles), the transport shows what was
// asked, and what was asked takes effect once the server goes on; a take the server gave nothing of
// is dropped, and leaves the message line as it was.
TEST_F(SongInterface, TheTransportsKeysOnAStoppedServerAnswerAtOnceAndTakeEffectOnceItGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(openArmedSongOnTheServer());
    AppModel& model = app->model();
    ASSERT_NO_FATAL_FAILURE(backToTheWindow());
    const std::string silent = "JACK (" + serverName + ") is not answering.";
    struct Step {
        const char* what;
        Qt::Key key;
        std::function<bool(const AppModel&)> shows;
        int holdMs; // how long the user lets it stand before the next key
    };
    const Step steps[] = {
        {"Space plays", Qt::Key_Space, [](const AppModel& m) { return m.isPlaying && !m.isRecording; }, 100},
        {"Home goes back to the start", Qt::Key_Home, [](const AppModel& m) { return m.live->playhead == 0; }, 100},
        {"Space stops", Qt::Key_Space, [](const AppModel& m) { return !m.isPlaying; }, 100},
        {"R records", Qt::Key_R, [](const AppModel& m) { return m.isRecording && m.isPlaying; }, 1500},
        {"Space stops the take", Qt::Key_Space, [](const AppModel& m) { return !m.isRecording && !m.isPlaying; }, 300},
        {"Space plays again", Qt::Key_Space, [](const AppModel& m) { return m.isPlaying; }, 0},
    };
    {
        const ResumeLater resume(*jackd, std::chrono::seconds(20));
        jackd->pause();
        ASSERT_TRUE(StudioTest::until([&] { return model.deviceSilent == silent; })) << StudioOnAServer::state(model);
        Platform::ViewKit::Testing::EventLoopTurns turns;
        ASSERT_TRUE(turns.works());
        std::string beforeTheStop;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            if (model.isRecording)
                beforeTheStop = model.message;
            const std::optional<double> held = heldBy([&] { user::key(step.key); });
            ASSERT_TRUE(held);
            EXPECT_LT(*held, 50.0) << "the key waited for the server";
            EXPECT_TRUE(step.shows(model)) << StudioOnAServer::state(model);
            std::cout << step.what << " on a stopped server held the window " << *held << " ms" << std::endl;
            StudioTest::outlast(step.holdMs);
        }
        // The take got nothing from the server: none is added, and the message line stays as the
        // stop found it (no take is missing anything).
        EXPECT_TRUE(StudioTest::until([&] { return !model.takesFinishing(); }));
        EXPECT_TRUE(model.doc->song.takes.empty());
        EXPECT_EQ(model.message, beforeTheStop);
        EXPECT_LT(turns.longestHeld().held, 200.0) << "a turn held the window while the server did not answer";
        std::cout << "the transport on a stopped server: the longest turn " << turns.longestHeld().held << " ms" << std::endl;
        // The play asked for while the server did not answer starts once it goes on.
        EXPECT_EQ(model.engine.position(), 0);
        jackd->resume();
        ASSERT_TRUE(StudioTest::until([&] { return model.engine.position() > 24000; })) << "the play never started; " << StudioOnAServer::state(model);
    }
    EXPECT_TRUE(StudioTest::until([&] { return !model.deviceSilent; })) << StudioOnAServer::state(model);
    user::key(Qt::Key_Space);
    EXPECT_FALSE(model.isPlaying);
    StudioTest::closeStudio(app);
}

// A song on another interface, the server stopped as the user picks it: the server's open goes into
// its client's activation and stays there. What the user does next does not wait for it: a pick of
// the studio's own interface opens at once (the server's late answer let go of), and the quit ends
// within its second.
TEST_F(SongInterface, AnActivationTheServerKeepsNeverHoldsANewerPickNorTheQuit)
{
    struct Case {
        const char* what;
        bool quits;
    };
    for (const Case c : {Case{"the studio's own interface picked", false}, Case{"the studio quit", true}}) {
        SCOPED_TRACE(c.what);
        songOn(virtualUID);
        ASSERT_NO_FATAL_FAILURE(startStudio());
        ASSERT_NO_FATAL_FAILURE(openFromRecents(folder / "Night.talvek"));
        AppModel& model = app->model();
        ASSERT_TRUE(StudioTest::until([&] { return StudioOnAServer::openOn(model, virtualUID); })) << StudioOnAServer::state(model);
        {
            const ResumeLater resume(*jackd, std::chrono::seconds(20));
            jackd->pause();
            ASSERT_TRUE(StudioOnAServer::pickInAudioPane(*app, "AudioDevicePicker", QStringLiteral("JACK (") + QString::fromStdString(serverName)));
            const std::string waiting = "Waiting for JACK (" + serverName + ")…";
            ASSERT_TRUE(StudioTest::until([&] { return waitingLine(*app) == QString::fromStdString(waiting); })) << StudioOnAServer::state(model);
            // Long enough for the open to be inside the server's activation of its client.
            StudioTest::outlast(500);
            ASSERT_FALSE(model.engine.isOpen()) << StudioOnAServer::state(model);
            if (c.quits) {
                const std::optional<double> quit = heldBy([&] { model.terminate(); });
                ASSERT_TRUE(quit);
                std::cout << "the quit with the server keeping an activation took " << *quit << " ms" << std::endl;
                EXPECT_LT(*quit, 1000.0);
                jackd->resume();
                StudioTest::outlast(500);
                StudioTest::closeStudio(app);
                continue;
            }
            const auto picked = std::chrono::steady_clock::now();
            const std::optional<double> pick = heldBy([&] {
                ASSERT_TRUE(StudioOnAServer::pickInAudioPane(*app, "AudioDevicePicker", QStringLiteral("Virtual Device")));
            });
            ASSERT_TRUE(StudioTest::until([&] { return StudioOnAServer::openOn(model, virtualUID); })) << StudioOnAServer::state(model);
            const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - picked).count();
            std::cout << "the interface picked while the server kept an activation opened " << took << " ms after the pick"
                      << std::endl;
            ASSERT_TRUE(pick);
            EXPECT_LT(*pick, 200.0) << "the pick held the window";
            EXPECT_LT(took, 1000.0) << "the pick waited behind the server";
            EXPECT_EQ(model.doc->song.deviceUID, virtualUID);
            EXPECT_EQ(waitingLine(*app), QString());
            jackd->resume();
        }
        // The activation's late answer changes nothing.
        StudioTest::outlast(800);
        EXPECT_TRUE(StudioOnAServer::openOn(model, virtualUID)) << StudioOnAServer::state(model);
        EXPECT_EQ(model.doc->song.deviceUID, virtualUID);
        EXPECT_FALSE(model.deviceSilent) << StudioOnAServer::state(model);
        ASSERT_NO_FATAL_FAILURE(playsAndStops());
        StudioTest::closeStudio(app);
    }
}

// The server stopped before any scan listed it (the JACK backend wanted again only once it was
// stopped), and a scan under way waits for it: the watch's (a refresh of the list), or the one of the
// song's own open on the server. An interface the user wants next opens at once: one no scan listed
// yet (an ALSA interface added to the configuration meanwhile) is probed without waiting for the
// server or the scan it keeps, and a pick of the studio's own interface overtakes the song's open.
TEST_F(SongInterface, AScanTheServerKeepsNeverHoldsANewerPickOfAnInterface)
{
    const fs::path top = folder / "asound.conf", userFile = folder / "asoundrc";
    std::ofstream(top) << "<" << userFile.string() << ">\n";
    std::ofstream(userFile) << "";
    setenv("ALSA_CONFIG_PATH", top.c_str(), 1);
    const std::string deskUID = "alsa:desk";
    struct Case {
        const char* what;
        std::string songDevice;
        bool watchScans; // the watch's scan waits for the server, before the song opens
        const char* picked; // what the user picks once the song waits, if anything
        std::string landsOn;
    };
    const Case cases[] = {
        {"an ALSA interface no scan listed yet, behind the watch's scan", deskUID, true, nullptr, deskUID},
        {"the studio's own interface, behind the song's own scan of the server", jackUID, false, "Virtual Device",
         virtualUID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The server leaves the list and stops there; the JACK backend is wanted again after.
        setenv("OXB_AUDIO_BACKENDS", "alsa", 1);
        std::ofstream(userFile) << "";
        Platform::Audio::AudioSystem::shared().rescanHardware();
        ASSERT_FALSE(StudioOnAServer::listed(jackUID));
        jackd->pause();
        setenv("OXB_AUDIO_BACKENDS", "jack,alsa", 1);
        songOn(c.songDevice);
        ASSERT_NO_FATAL_FAILURE(startStudio());
        AppModel& model = app->model();
        {
            const ResumeLater resume(*jackd, std::chrono::seconds(20));
            auto& system = Platform::Audio::AudioSystem::shared();
            if (c.watchScans) {
                system.rescanLater();
                ASSERT_TRUE(StudioTest::until([&] { return system.unansweredServer(std::chrono::milliseconds(200)).has_value(); }));
                std::ofstream(userFile) << "pcm.desk { type null hint { show on description \"Desk\" } }\n";
            }
            Platform::ViewKit::Testing::EventLoopTurns turns;
            ASSERT_TRUE(turns.works());
            auto asked = std::chrono::steady_clock::now();
            ASSERT_NO_FATAL_FAILURE(openFromRecents(folder / "Night.talvek"));
            if (c.picked) {
                const std::string waiting = "Waiting for JACK (" + serverName + ")…";
                ASSERT_TRUE(StudioTest::until([&] { return waitingLine(*app) == QString::fromStdString(waiting); }))
                    << StudioOnAServer::state(model);
                ASSERT_TRUE(StudioTest::until([&] { return system.unansweredServer(std::chrono::milliseconds(200)).has_value(); }));
                asked = std::chrono::steady_clock::now();
                const std::optional<double> pick
                    = heldBy([&] { ASSERT_TRUE(StudioOnAServer::pickInAudioPane(*app, "AudioDevicePicker", QString::fromLatin1(c.picked))); });
                ASSERT_TRUE(pick);
                EXPECT_LT(*pick, 200.0) << "the pick held the window";
            }
            ASSERT_TRUE(StudioTest::until([&] { return StudioOnAServer::openOn(model, c.landsOn); })) << StudioOnAServer::state(model);
            const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
            std::cout << c.what << ": open " << took << " ms after it was asked for, the longest turn "
                      << turns.longestHeld().held << " ms" << std::endl;
            EXPECT_LT(took, 3000.0) << "the interface waited behind the server";
            EXPECT_LT(turns.longestHeld().held, 200.0) << "a turn held the window while the server did not answer";
            EXPECT_EQ(model.doc->song.deviceUID, c.landsOn);
            EXPECT_EQ(waitingLine(*app), QString());
            jackd->resume();
        }
        // The server's late answer lists it, and changes nothing of the song's interface.
        if (c.watchScans)
            EXPECT_TRUE(StudioTest::until([&] { return StudioOnAServer::listed(jackUID); }));
        StudioTest::outlast(500);
        EXPECT_TRUE(StudioOnAServer::openOn(model, c.landsOn)) << StudioOnAServer::state(model);
        ASSERT_NO_FATAL_FAILURE(playsAndStops());
        StudioTest::closeStudio(app);
    }
    unsetenv("ALSA_CONFIG_PATH");
}

} // namespace
