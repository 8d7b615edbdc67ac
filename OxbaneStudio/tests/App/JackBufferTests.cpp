// A JACK server's buffer size belongs to every program on it: the studio follows it, changes it only
// when the user picks a size in the settings' audio pane, and puts the server's own size back when
// it quits. Against a private `jackd -d dummy -p 128`, read with jack_bufsize as any user would.

#include "StudioTestSupport.h"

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
            execlp("jackd", "jackd", "--no-realtime", "-n", server.c_str(), "-d", "dummy", "-r", "48000", "-p", "128",
                   "-C", "2", "-P", "2", static_cast<char*>(nullptr));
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

} // namespace
