// The settings file as the studio uses it: written off the GUI thread, so that a song opened from the
// recent list and the Tuner's first visit (which stores the input it picks) never have the window
// wait for it, even while its writes crawl as on a busy disk; written at the process's end with what
// is still pending; and said to be unwritable where the studio says what went wrong, losing nothing.
// And the song: one opened as the studio wrote it is not written again, with its sync, at its open.

#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/App/ProcessEnd.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Theme/AppearanceSetting.h"
#include "Platform/Settings/SettingsStore.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QSettings>
#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <cstring>
#include <optional>
#include <thread>

#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Platform::Settings::SettingsStore;

namespace {

// While armed, every sync to the disk of a file in `folder` takes 300 ms more, as on a busy disk,
// and those asked for on the GUI thread (the process's main thread) are counted.
struct DiskSyncWatch {
    static inline std::atomic<bool> armed{false};
    static inline std::atomic<int> onGUIThread{0}, all{0};
    static inline char folder[4096] = {};
    static constexpr auto slowness = std::chrono::milliseconds(300);

    static bool watches(int fd)
    {
        char link[64], target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t length = ::readlink(link, target, sizeof target - 1);
        return length > 0 && std::strncmp(target, folder, std::strlen(folder)) == 0;
    }
    static int sync(int fd, const char* name)
    {
        using Sync = int (*)(int);
        const auto real = reinterpret_cast<Sync>(::dlsym(RTLD_NEXT, name));
        if (armed && watches(fd)) {
            ++all;
            if (::syscall(SYS_gettid) == ::getpid())
                ++onGUIThread;
            std::this_thread::sleep_for(slowness);
        }
        return real(fd);
    }
};

// A studio started afresh, its window active, and the row of `song` in its recent list, if shown.
struct StartedStudio {
    std::unique_ptr<OxbaneStudio::OxbaneStudioApp> app = std::make_unique<OxbaneStudio::OxbaneStudioApp>();
    QWidget* recent = nullptr;

    explicit StartedStudio(const QString& song)
    {
        app->start();
        QApplication::setActiveWindow(app->mainWindow());
        EXPECT_TRUE(QTest::qWaitForWindowActive(app->mainWindow()));
        recent = StudioTest::shownChild(app->mainWindow(), QStringLiteral("recent:") + song);
    }
};

} // namespace

// Qt's own files sync through these (QSaveFile's commit): the test program's definitions come first.
extern "C" int fdatasync(int fd) { return DiskSyncWatch::sync(fd, "fdatasync"); }
extern "C" int fsync(int fd) { return DiskSyncWatch::sync(fd, "fsync"); }

TEST(SettingsOffTheWindow, OpeningASongAndTheTunersFirstVisitNeverWaitForTheSettingsFile)
{
    StudioTest::FreshSettings fresh;
    const fs::path song = StudioTest::songWithATake("settings-off-the-window");
    const QString songPath = QString::fromStdString(song.string());
    SettingsStore& settings = SettingsStore::shared();
    const QString gone = QStringLiteral("/elsewhere/Gone.talvek");
    settings.setValue(QStringLiteral("recentSongs"), QStringList{gone, songPath});
    ASSERT_TRUE(settings.flush());
    const QString folder = QFileInfo(QFileInfo(settings.fileName()).absolutePath()).canonicalFilePath() + u'/';
    ASSERT_LT(size_t(folder.toUtf8().size()), sizeof DiskSyncWatch::folder);
    std::strcpy(DiskSyncWatch::folder, folder.toUtf8().constData());

    StartedStudio studio(songPath);
    std::unique_ptr<OxbaneStudio::OxbaneStudioApp>& app = studio.app;
    ASSERT_NE(studio.recent, nullptr);

    DiskSyncWatch::armed = true;
    user::click(studio.recent);
    ASSERT_TRUE(StudioTest::until([&] { return app->mainWindow()->findChild<QLineEdit*>("SongName") != nullptr; }));
    // Past the launch's release of the keyboard and the recent list's write, at its slow pace.
    StudioTest::outlast(600);
    {
        Platform::ViewKit::Testing::EventLoopTurns turns;
        QWidget* tuner = StudioTest::shownChild(app->mainWindow(), QStringLiteral("section-tuner"));
        ASSERT_NE(tuner, nullptr);
        user::click(tuner);
        ASSERT_TRUE(StudioTest::until([&] { return app->model().tuner->input() >= 0; }));
        // The writer gathers, then syncs at the slow pace: the window goes on meanwhile.
        StudioTest::outlast(800);
        ASSERT_TRUE(turns.works());
        EXPECT_LT(turns.longestHeld().held, 250.0) << "a turn held the window while the settings synced";
    }
    DiskSyncWatch::armed = false;
    EXPECT_EQ(DiskSyncWatch::onGUIThread.load(), 0) << "syncs of the settings file on the GUI thread";
    EXPECT_GE(DiskSyncWatch::all.load(), 2) << "the recent list and the tuner's input were written meanwhile";

    ASSERT_TRUE(settings.flush());
    const QSettings file(settings.fileName(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("recentSongs")).toStringList(), (QStringList{songPath, gone}));
    EXPECT_EQ(file.value(QStringLiteral("tunerInput")).toInt(), app->model().tuner->input());
    StudioTest::closeStudio(app);
}

// A song opened as this studio wrote it is not written again at its open: that write ended in a sync
// to the disk on the GUI thread at every open. (Its first open ever writes it: the song takes the
// audio device it opened with.)
TEST(SongOpenOffTheDisk, ASongOpenedAsTheStudioWroteItIsNotWrittenAgain)
{
    StudioTest::FreshSettings fresh;
    const fs::path song = StudioTest::songWithATake("song-open-off-the-disk");
    const QString songPath = QString::fromStdString(song.string());
    SettingsStore& settings = SettingsStore::shared();
    settings.setValue(QStringLiteral("recentSongs"), QStringList{songPath});
    ASSERT_TRUE(settings.flush());
    const std::string folder = fs::canonical(song).string() + '/';
    ASSERT_LT(folder.size(), sizeof DiskSyncWatch::folder);
    std::strcpy(DiskSyncWatch::folder, folder.c_str());

    std::optional<fs::file_time_type> before;
    // Opened from the recent list once, and again in the next session.
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "the second session" : "the first session");
        StartedStudio studio(songPath);
        std::unique_ptr<OxbaneStudio::OxbaneStudioApp>& app = studio.app;
        ASSERT_NE(studio.recent, nullptr);
        if (watched)
            before = fs::last_write_time(song / "song.json");
        DiskSyncWatch::armed = watched;
        user::click(studio.recent);
        ASSERT_TRUE(StudioTest::until([&] { return app->mainWindow()->findChild<QLineEdit*>("SongName") != nullptr; }));
        StudioTest::outlast(600);
        DiskSyncWatch::armed = false;
        StudioTest::closeStudio(app);
    }
    EXPECT_EQ(DiskSyncWatch::onGUIThread.load(), 0) << "syncs of the song's files on the GUI thread";
    EXPECT_EQ(fs::last_write_time(song / "song.json"), before) << "song.json was written again";
}

// The window's size is the last change a quit makes: the process ends moments later, while the
// settings' writer still lets changes gather, and the change is in the file all the same.
TEST(SettingsAtTheEndDeathTest, TheProcessEndsWithWhatWasPendingWritten)
{
    // A child of its own that starts afresh: a forked one would have no writer thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's own folders are its process's: the settings go where the parent reads them.
    const QString folder = QStringLiteral(OXB_TEST_TMP "/settings-at-the-end");
    QDir(folder).removeRecursively();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    const QString file = QSettings().fileName();
    const QSize size(1180, 760);
    EXPECT_EXIT(
        {
            SettingsStore::shared().setValue(QStringLiteral("mainWindowSize"), size);
            OxbaneStudio::endProcess(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(QStringLiteral("mainWindowSize")).toSize(), size);
}

// The settings folder cannot be made while the studio runs (a file stands where it was): the choice
// made in the settings window holds, the studio says the file could not be written, and once the
// folder is back the next change writes them all and the message goes.
TEST(SettingsFile, AFileThatCannotBeWrittenIsSaidAndLosesNothing)
{
    StudioTest::FreshSettings fresh;
    SettingsStore& settings = SettingsStore::shared();
    const fs::path folder = fs::path(settings.fileName().toStdString()).parent_path();
    const fs::path aside = folder.string() + ".aside";
    auto app = std::make_unique<OxbaneStudio::OxbaneStudioApp>();
    app->start();
    QApplication::setActiveWindow(app->mainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainWindow()));
    fs::create_directories(folder);
    fs::remove_all(aside);
    fs::rename(folder, aside);
    std::ofstream{folder};

    ASSERT_NO_FATAL_FAILURE(StudioTest::pickAppearance(*app, OxbaneStudio::AppearanceSetting::dark));
    const std::string unwritable = "The settings could not be written to " + settings.fileName().toStdString() +
                                   " (Not a directory): what changed is kept and written again with the next change.";
    EXPECT_TRUE(StudioTest::until([&] { return app->model().message == unwritable; })) << app->model().message;
    EXPECT_EQ(OxbaneStudio::Appearance::stored(), OxbaneStudio::AppearanceSetting::dark);

    fs::remove(folder);
    fs::rename(aside, folder);
    ASSERT_NO_FATAL_FAILURE(StudioTest::pickAppearance(*app, OxbaneStudio::AppearanceSetting::light));
    EXPECT_TRUE(StudioTest::until([&] { return app->model().message.empty(); })) << app->model().message;
    ASSERT_TRUE(settings.flush());
    EXPECT_EQ(QSettings(settings.fileName(), QSettings::NativeFormat).value(QStringLiteral("appearance")).toString(),
              "light");
    StudioTest::closeStudio(app);
}
