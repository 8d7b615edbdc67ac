// A JACK server's buffer size belongs to every program on it: the studio follows it, changes it only
// when the user picks a size in the settings' audio pane, and puts the server's own size back when
// it quits. Against a private `jackd -d dummy -p 128`, read with jack_bufsize as any user would.

#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Settings/AudioSettings.h"
#include "Platform/Audio/AudioSystem.h"

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <sched.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace OxbaneStudio;
namespace fs = std::filesystem;

namespace {

// What jack_bufsize says the server's buffer is; 0 when it cannot say.
int serverFrames()
{
    QProcess tool;
    tool.start(QStringLiteral("jack_bufsize"), {});
    if (!tool.waitForFinished(-1))
        return 0;
    const QString said = QString::fromLocal8Bit(tool.readAllStandardOutput());
    const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("(\\d+)")).match(said);
    return number.hasMatch() ? number.captured(1).toInt() : 0;
}

struct JackBuffer : ::testing::Test {
    std::string server = "oxb-studio-" + std::to_string(::getpid());
    pid_t jackd = -1;

    void SetUp() override
    {
        jackd = fork();
        if (jackd == 0) {
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            // The server keeps every core when the test runs pinned to one (see the recording below).
            cpu_set_t every;
            CPU_ZERO(&every);
            for (int core = 0; core < CPU_SETSIZE; ++core)
                CPU_SET(core, &every);
            sched_setaffinity(0, sizeof every, &every);
            // Real-time scheduling, as a user's server has it, only when asked (OXB_JACK_REALTIME=1):
            // a test machine may not grant it.
            const char* scheduling = std::getenv("OXB_JACK_REALTIME") ? "--realtime" : "--no-realtime";
            execlp("jackd", "jackd", scheduling, "-n", server.c_str(), "-d", "dummy", "-r", "48000", "-p", "128",
                   "-C", "4", "-P", "2", static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(jackd, 0);
        setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
        // Up when a client can join, however long the machine takes to start it; gone when it exited.
        for (;;) {
            int status = 0;
            if (waitpid(jackd, &status, WNOHANG) == jackd) {
                jackd = -1;
                GTEST_SKIP() << "jackd could not start";
            }
            jack_status_t why;
            if (jack_client_t* probe = jack_client_open("probe", JackNoStartServer, &why)) {
                jack_client_close(probe);
                break;
            }
            usleep(20000);
        }
        setenv("OXB_AUDIO_BACKENDS", "jack", 1);
        Platform::Audio::AudioSystem::shared().rescanHardware();
    }

    void TearDown() override
    {
        // The studio's client leaves the server before the server stops: libjack can hang closing
        // a client whose server went away before the client heard of it (a loaded machine delays
        // the news).
        setenv("OXB_AUDIO_BACKENDS", "none", 1);
        Platform::Audio::AudioSystem::shared().rescanHardware();
        if (jackd > 0) {
            kill(jackd, SIGTERM);
            waitpid(jackd, nullptr, 0);
        }
        unsetenv("JACK_DEFAULT_SERVER");
    }
};

TEST_F(JackBuffer, TheStudioFollowsTheServerAndPutsBackTheSizeItWasAskedFor)
{
    ASSERT_EQ(serverFrames(), 128);
    const fs::path folder = StudioTest::scratch("jack-buffer") / "Jack.talvek";
    {
        auto document = StudioTest::makeSong(folder, "Jack");
        document.song.deviceUID = "jack:" + server;
        document.song.bufferFrames = 256; // what a song made elsewhere may carry
        document.save();
    }

    {
        StudioTest::Studio studio;
        AppModel& model = *studio.model;
        model.openSong(folder);
        ASSERT_TRUE(model.device);
        ASSERT_EQ(model.device->uid, "jack:" + server);
        EXPECT_EQ(model.engine.bufferFrames(), 128);
        EXPECT_EQ(serverFrames(), 128) << "opening a song changed the server";
        model.terminate();
        EXPECT_EQ(serverFrames(), 128);
    }

    // The user picks 256 frames in the settings' audio pane: the server follows, until the studio quits.
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    model.openSong(folder);
    ASSERT_TRUE(model.device);
    AudioSettings pane(model);
    auto* picker = pane.findChild<StudioMenu*>(QStringLiteral("BufferPicker"));
    ASSERT_NE(picker, nullptr);
    QMenu menu;
    picker->buildMenu(menu);
    QAction* size = StudioTest::menuItem(menu, QStringLiteral("256 frames"));
    ASSERT_NE(size, nullptr);
    size->trigger();
    EXPECT_EQ(model.engine.bufferFrames(), 256);
    EXPECT_EQ(serverFrames(), 256);
    model.terminate(); // what quitting (the menu, SIGTERM) runs
    EXPECT_EQ(serverFrames(), 128);
}

// The figure for a recording on a JACK server, measured by hand rather than in CI (it takes five
// minutes of real time and wants a quiet machine): four armed tracks record for
// OXB_JACK_RECORD_SECONDS (300 by default) on the private dummy server. Pin the studio to a core
// of its own, the server keeps the others:
//   OXB_JACK_REALTIME=1 taskset -c 7 OxbaneStudio_studio_tests --gtest_also_run_disabled_tests \
//       --gtest_filter='JackBuffer.DISABLED_FourArmedTracksRecordWithoutADropout'
TEST_F(JackBuffer, DISABLED_FourArmedTracksRecordWithoutADropout)
{
    const char* asked = std::getenv("OXB_JACK_RECORD_SECONDS");
    const int64_t seconds = asked ? std::max(1, std::atoi(asked)) : 300;
    const fs::path folder = StudioTest::scratch("jack-record") / "Four.talvek";
    {
        auto document = StudioTest::makeSong(folder, "Four");
        document.song.deviceUID = "jack:" + server;
        document.save();
    }
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    model.window.alert = [](const AppModel::Alert&) { return true; };
    model.openSong(folder);
    ASSERT_TRUE(model.device);
    for (std::int64_t input = 1; input < 4; ++input)
        model.addRow(input, false);
    for (const RuruvavOzed::Track& track : std::vector<RuruvavOzed::Track>(model.doc->song.tracks))
        model.arm(track.id, true);
    ASSERT_EQ(model.doc->song.tracks.size(), 4u);
    model.record();
    ASSERT_TRUE(model.isRecording) << model.message;
    const int64_t until = *model.recordStart + seconds * 48000;
    StudioTest::waitFor([&] {
        studio.clock->advance(AppModel::tickInterval);
        model.onTick();
        return model.engine.position() >= until;
    }, [&] { return !model.isRecording; });
    model.stop();
    model.onTick();
    std::cout << "recorded " << seconds << " s on 4 tracks: \"" << model.message << "\"; xruns the engine counted: "
              << model.engine.xruns() << "; take lengths:";
    for (const RuruvavOzed::Take& take : model.doc->song.takes)
        std::cout << " " << take.lengthSamples;
    std::cout << std::endl;
    EXPECT_EQ(model.doc->song.takes.size(), 4u);
    EXPECT_EQ(model.message.find("dropout"), std::string::npos) << model.message;
    EXPECT_EQ(model.engine.xruns(), 0u);
    model.terminate();
}

} // namespace
