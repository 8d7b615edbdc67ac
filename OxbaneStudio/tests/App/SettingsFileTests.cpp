// The settings file as the studio uses it: written off the GUI thread, so that a song opened from the
// recent list and the Tuner's first visit (which stores the input it picks) never have the window
// wait for it, even while its writes crawl as on a busy disk; written at the process's end with what
// is still pending; and said to be unwritable where the studio says what went wrong, losing nothing.
// At the start, a user's settings file in every state the studio may find it in, each in a studio
// of its own run as an unprivileged user.
// And the song: one opened as the studio wrote it is not written again, with its sync, at its open.

#include "DiskSyncWatch.h"
#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/App/ProcessEnd.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Theme/AppearanceSetting.h"
#include "Platform/Settings/SettingsStore.h"
#include "Platform/ViewKit/FileDialog.h"
#include "Platform/ViewKit/LocalPath.h"
#include "Platform/ViewKit/Presenter.h"
#include "Platform/ViewKit/ScriptedPresenter.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "Platform/ViewKit/tests/OwnProgram.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QSettings>
#include <QListWidget>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSize>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Platform::Settings::SettingsStore;

namespace {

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

namespace {

// Puts what stands at `a` at `b` and what stands at `b` at `a`, in one step: the studio's settings
// writer, which makes the settings folder whenever it finds none, never finds neither there. What
// failed, if anything.
std::string exchange(const fs::path& a, const fs::path& b)
{
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
        return {};
    return "cannot exchange " + a.string() + " and " + b.string() + ": " + std::strerror(errno);
}

} // namespace

// The settings folder cannot be made while the studio runs (a file stands where it was): the choice
// made in the settings window holds, the studio says the file could not be written, and once the
// folder is back the next change writes them all and the message goes. The file and the folder
// change places in one step each way, as the studio's writer may write at any moment.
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
    std::ofstream{aside};
    ASSERT_EQ(exchange(folder, aside), "");

    ASSERT_NO_FATAL_FAILURE(StudioTest::pickAppearance(*app, OxbaneStudio::AppearanceSetting::dark));
    const std::string unwritable = "The settings could not be written (Not a directory) to " + settings.fileName().toStdString() +
                                   ": what changed is kept and written again with the next change.";
    EXPECT_TRUE(StudioTest::until([&] { return app->model().message == unwritable; })) << app->model().message;
    EXPECT_EQ(OxbaneStudio::Appearance::stored(), OxbaneStudio::AppearanceSetting::dark);

    ASSERT_EQ(exchange(aside, folder), "");
    fs::remove(aside);
    ASSERT_NO_FATAL_FAILURE(StudioTest::pickAppearance(*app, OxbaneStudio::AppearanceSetting::light));
    EXPECT_TRUE(StudioTest::until([&] { return app->model().message.empty(); })) << app->model().message;
    ASSERT_TRUE(settings.flush());
    EXPECT_EQ(QSettings(settings.fileName(), QSettings::NativeFormat).value(QStringLiteral("appearance")).toString(),
              "light");
    StudioTest::closeStudio(app);
}

namespace {

// The unprivileged user the rows run as when the tests run as root, which reads any file whatever
// its mode and so cannot stand for the user.
constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

// What stands at `path`, as a row compares it before and after: its kind, owner and mode, and its
// bytes, a folder's entries or a link's target.
std::string standing(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return "nothing";
    std::ostringstream out;
    out << "owner " << info.st_uid << ", mode " << std::oct << (info.st_mode & 07777) << std::dec << ", ";
    if (S_ISLNK(info.st_mode)) {
        out << "a link to " << fs::read_symlink(path).string();
    } else if (S_ISDIR(info.st_mode)) {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        out << "a folder of";
        for (const std::string& name : names)
            out << ' ' << name;
    } else if (S_ISFIFO(info.st_mode)) {
        out << "a FIFO";
    } else {
        std::ifstream file(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        out << "a file of " << bytes.size() << " bytes, hash " << std::hash<std::string>{}(bytes);
    }
    return out.str();
}

// A file of `owner`'s (the unprivileged user's unless said) with `mode`, made as root.
void writeFile(const fs::path& path, const std::string& bytes, mode_t mode = 0644, uid_t owner = nobody)
{
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), mode);
    ::chown(path.c_str(), owner, owner == nobody ? nogroup : gid_t(owner));
}

// What the message line says of a file that could not be read and was moved aside.
std::string movedAsideBecause(const std::string& cause)
{
    return "The settings file could not be read (" + cause +
           "): {file} was moved aside to {aside}, and the settings start from their defaults.";
}

const std::string someSettings = "[General]\nappearance=light\ntunerReference=442\n";

// One state of the settings file at the start. `make` runs as root, in a folder tree that is the
// user's; `file` is the settings file's place.
struct SettingsFileRow {
    const char* name;
    std::function<void(const fs::path& file)> make;
    bool anotherUser = false;  // the row needs a file or folder of a user other than the one it runs as
    bool unwritableWhileRunning = false;
    // What the message line says at the start, with {file} and {aside} for the settings file and
    // where it was moved to; what the file then holds after a change (appearance dark); whether what
    // stood there is kept aside as it was, or left untouched.
    std::string said;
    std::map<std::string, std::string> holds;
    enum Keeps { nothingToKeep, movedAside, leftUntouched } keeps = nothingToKeep;
};

const SettingsFileRow rows[] = {
    {"missing", [](const fs::path&) {}, false, false, "", {{"appearance", "dark"}}, SettingsFileRow::nothingToKeep},
    {"a FIFO",
     [](const fs::path& file) {
         ::mkfifo(file.c_str(), 0600);
         ::lchown(file.c_str(), nobody, nogroup);
     },
     false, false,
     movedAsideBecause("a FIFO, not a regular file"),
     {{"appearance", "dark"}}, SettingsFileRow::movedAside},
    {"a folder",
     [](const fs::path& file) {
         fs::create_directories(file);
         writeFile(file / "inside", "kept");
         ::lchown(file.c_str(), nobody, nogroup);
     },
     false, false,
     movedAsideBecause("a folder, not a file"),
     {{"appearance", "dark"}}, SettingsFileRow::movedAside},
    {"another user's, private to them", [](const fs::path& file) { writeFile(file, someSettings, 0600, 0); }, true, false,
     movedAsideBecause("Permission denied"),
     {{"appearance", "dark"}}, SettingsFileRow::movedAside},
    {"another user's, readable", [](const fs::path& file) { writeFile(file, someSettings, 0644, 0); }, true, false,
     "The settings file belongs to another user and cannot be written: {file} was moved aside to {aside}, and its "
     "settings go on in a new file.",
     {{"appearance", "dark"}, {"tunerReference", "442"}}, SettingsFileRow::movedAside},
    {"mode 000",
     [](const fs::path& file) { writeFile(file, someSettings, 0); },
     false, false,
     movedAsideBecause("Permission denied"),
     {{"appearance", "dark"}}, SettingsFileRow::movedAside},
    {"garbage",
     [](const fs::path& file) { writeFile(file, std::string("\x7f" "ELF\x02\x01\x01\x00\x00\x00 cut off here", 24)); },
     false, false,
     movedAsideBecause("not in the settings' format"),
     {{"appearance", "dark"}}, SettingsFileRow::movedAside},
    {"a link out of its folder",
     [](const fs::path& file) {
         const fs::path elsewhere = file.parent_path().parent_path().parent_path() / "elsewhere.conf";
         writeFile(elsewhere, someSettings);
         fs::create_symlink(elsewhere, file);
         ::lchown(file.c_str(), nobody, nogroup);
     },
     false, false,
     movedAsideBecause("a link that does not lead to a file in its folder"),
     {{"appearance", "dark"}}, SettingsFileRow::movedAside},
    {"mode 000 in another user's folder",
     [](const fs::path& file) {
         writeFile(file, someSettings, 0);
         ::chown(file.parent_path().c_str(), 0, 0);
     },
     true, false,
     "The settings file could not be read (Permission denied), and could not be moved aside (Permission "
     "denied): the settings are kept until the studio quits, not written ({file}).",
     {}, SettingsFileRow::leftUntouched},
    {"unwritable while running",
     [](const fs::path& file) { writeFile(file, someSettings); },
     false, true, "", {{"appearance", "light"}, {"tunerReference", "442"}}, SettingsFileRow::nothingToKeep},
};

// Where the rows' folders go: the test's own when every folder above it lets others through, as
// the user the rows run as must reach it, else a folder of this run's own in /tmp. The rows'
// children, which run this test again, take the parent's from the environment.
fs::path rowsFolder()
{
    static const fs::path folder = [] {
        if (const char* given = std::getenv("OXB_SETTINGS_ROWS"))
            return fs::path(given);
        fs::path chosen = fs::path(OXB_TEST_TMP) / "settings-as-a-user";
        for (fs::path up = OXB_TEST_TMP;; up = up.parent_path()) {
            struct stat info {};
            if (::stat(up.c_str(), &info) != 0 || !(info.st_mode & S_IXOTH)) {
                chosen = fs::path("/tmp") / ("oxb-settings-as-a-user-" + std::to_string(::getpid()));
                break;
            }
            if (up == up.parent_path())
                break;
        }
        ::setenv("OXB_SETTINGS_ROWS", chosen.c_str(), 1);
        return chosen;
    }();
    return folder;
}

fs::path rowFolder(const SettingsFileRow& row)
{
    std::string name = row.name;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '-');
    return rowsFolder() / name;
}

fs::path settingsFileIn(const fs::path& folder) { return folder / "config" / "Oxbane" / "Oxbane Studio.conf"; }

// The row's studio, in this process (a child of the test's own): the row's folders made, the user
// taken on, the studio started and a change made as a person makes it, and what happened written
// to the row's folder's result file. Ends the process the studio's way.
[[noreturn]] void startTheStudioAsTheUser(const SettingsFileRow& row)
{
    ::alarm(120);  // a start that hangs ends the child, and the row fails
    const fs::path folder = rowFolder(row);
    const fs::path file = settingsFileIn(folder);
    fs::remove_all(folder);
    for (const char* sub : {"config/Oxbane", "data", "cache", "support", "music", "home"})
        fs::create_directories(folder / sub);
    std::ofstream(folder / "config" / "user-dirs.dirs") << "XDG_MUSIC_DIR=\"" << (folder / "music").string() << "\"\n";
    const bool root = ::geteuid() == 0;
    if (root)
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            ::chown(entry.path().c_str(), nobody, nogroup);
    std::ofstream result(folder / "result.txt");
    result << std::unitbuf;  // each line as it comes: a row that hangs shows how far it got
    if (row.anotherUser && !root) {
        result << "skipped\tthe tests do not run as root, so no file can be another user's\n";
        result.close();
        OxbaneStudio::endProcess(0);
    }
    if (root)
        ::chown(folder.c_str(), nobody, nogroup);
    // The test program's own folders for this process are root's, and the row's studio uses its own.
    fs::remove_all(StudioTest::configHome().parent_path());
    row.make(file);
    result << "before\t" << standing(file) << '\n';
    result << "elsewhere\t" << standing(folder / "elsewhere.conf") << '\n';
    // The row's studio may lock what it needs, as root's could: its message line then says what it found of
    // the settings file, not that the memory-lock limit refused it (which that line says too).
    if (root) {
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_MEMLOCK, &unlimited);
    }
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0)) {
        result << "error\tcould not take on the unprivileged user\n";
        result.close();
        OxbaneStudio::endProcess(3);
    }
    result << "user\t" << ::geteuid() << '\n';
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
    ::setenv("OXBANE_STUDIO_SUPPORT", (folder / "support").c_str(), 1);
    ::setenv("HOME", (folder / "home").c_str(), 1);

    OxbaneStudio::OxbaneStudioApp app;
    app.start();
    QApplication::setActiveWindow(app.mainWindow());
    if (!QTest::qWaitForWindowActive(app.mainWindow()))
        result << "error\tthe studio's window did not show\n";
    SettingsStore& settings = SettingsStore::shared();
    result << "file\t" << settings.fileName().toStdString() << '\n';
    const auto* line = app.mainWindow()->findChild<OxbaneStudio::StudioText*>("WelcomeMessage");
    result << "said\t" << (line && line->isVisible() ? line->text().toStdString() : std::string()) << '\n';
    // A song opened at the start (the command line's goes the same way) leaves the message where it
    // was: the status line under the song says it.
    const fs::path song = folder / "music" / "Dusk.talvek";
    RuruvavOzed::SongDocument::create(song, "Dusk");
    app.model().openSong(song);
    if (!StudioTest::until([&] { return app.mainWindow()->findChild<QLineEdit*>("SongName") != nullptr; }))
        result << "error\tthe song did not open\n";
    const auto* report = app.mainWindow()->findChild<OxbaneStudio::StudioText*>("StatusReport");
    result << "with a song\t" << (report && report->isVisible() ? report->text().toStdString() : std::string()) << '\n';
    StudioTest::settle();
    app.mainWindow()->grab().save(QString::fromStdString((folder / "with-a-song-light.png").string()));
    // The song's place in the recent list is written before the file is made unwritable.
    settings.flush();
    result << "before the change\t" << standing(file) << '\n';
    // What the message line says once the write of a change has been tried.
    const auto afterAWrite = [&] {
        settings.flush();
        StudioTest::until([&] { return app.model().message == settings.problem().toStdString(); });
        return app.model().message;
    };
    if (row.unwritableWhileRunning) {
        ::chmod(file.c_str(), 0444);
        StudioTest::pickAppearance(app, OxbaneStudio::AppearanceSetting::dark);
        result << "unwritable\t" << afterAWrite() << '\n';
        result << "during\t" << standing(file) << '\n';
        ::chmod(file.c_str(), 0644);
        StudioTest::pickAppearance(app, OxbaneStudio::AppearanceSetting::light);
        result << "writable again\t" << afterAWrite() << '\n';
    } else {
        StudioTest::pickAppearance(app, OxbaneStudio::AppearanceSetting::dark);
        result << "after the change\t" << afterAWrite() << '\n';
        StudioTest::settle();
        app.mainWindow()->grab().save(QString::fromStdString((folder / "with-a-song-dark.png").string()));
    }
    result << "in force\t" << (OxbaneStudio::Appearance::stored() == OxbaneStudio::AppearanceSetting::dark ? "dark" : "light")
           << '\n';
    result.close();
    OxbaneStudio::endProcess(0);
}

std::map<std::string, std::string> readResult(const fs::path& folder)
{
    std::map<std::string, std::string> found;
    std::ifstream in(folder / "result.txt");
    for (std::string line; std::getline(in, line);)
        if (const auto tab = line.find('\t'); tab != std::string::npos)
            found[line.substr(0, tab)] = line.substr(tab + 1);
    return found;
}

std::string withPlaces(std::string text, const std::string& file, const std::string& aside)
{
    for (const auto& [mark, place] : {std::pair<std::string, std::string>{"{file}", file}, {"{aside}", aside}})
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + place.size()))
            text.replace(at, mark.size(), place);
    return text;
}

} // namespace

// Each row's studio starts, says on its message line what it found and why, and keeps what stood
// there: moved aside as it was, or untouched when it cannot be moved; a change made then is in
// force, and reaches a new file of the user's own where one can be written. Printed as a table.
TEST(SettingsFileAtTheStartDeathTest, EveryStateStartsSaysWhyAndLosesNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fs::create_directories(rowsFolder());
    ::chmod(rowsFolder().c_str(), 0755);
    // Every row's studio first: a child runs this test again up to its own row's.
    for (const SettingsFileRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EXIT(startTheStudioAsTheUser(row), ::testing::ExitedWithCode(0), "");
    }
    // Each row checked whole, whatever an earlier one found.
    for (const SettingsFileRow& row : rows) [&] {
        SCOPED_TRACE(row.name);
        const fs::path folder = rowFolder(row);
        std::map<std::string, std::string> result = readResult(folder);
        if (result.count("skipped")) {
            std::printf("| %s | skipped: %s |\n", row.name, result["skipped"].c_str());
            return;
        }
        ASSERT_EQ(result.count("error"), 0u) << result["error"];
        ASSERT_TRUE(result.count("user")) << "the row's studio wrote no result";
        EXPECT_NE(result["user"], "0") << "the row ran as root";
        const fs::path file = settingsFileIn(folder);
        EXPECT_EQ(result["file"], file.string());

        std::vector<fs::path> asides;
        for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path()))
            if (entry.path().filename().string().rfind(file.filename().string() + ".bad-", 0) == 0)
                asides.push_back(entry.path());
        const std::string aside = asides.empty() ? std::string() : asides.front().string();
        EXPECT_EQ(result["said"], withPlaces(row.said, file.string(), aside));
        EXPECT_EQ(result["with a song"], result["said"]) << "the message, once a song opened at the start";
        for (const char* picture : {"with-a-song-light.png", "with-a-song-dark.png"})
            if (fs::exists(folder / picture))
                fs::copy_file(folder / picture, StudioTest::pictures("settings-at-the-start") / (rowFolder(row).filename().string() + "-" + picture),
                              fs::copy_options::overwrite_existing);

        switch (row.keeps) {
        case SettingsFileRow::movedAside:
            ASSERT_EQ(asides.size(), 1u);
            EXPECT_EQ(standing(aside), result["before"]) << "what stood there, kept aside";
            break;
        case SettingsFileRow::leftUntouched:
            EXPECT_TRUE(asides.empty());
            EXPECT_EQ(standing(file), result["before"]) << "the file it could not read";
            break;
        case SettingsFileRow::nothingToKeep:
            EXPECT_TRUE(asides.empty());
            break;
        }
        EXPECT_EQ(standing(folder / "elsewhere.conf"), result["elsewhere"]) << "the file a link led to";
        EXPECT_EQ(result["in force"], row.unwritableWhileRunning ? "light" : "dark") << "the change made, in force";
        if (!row.holds.empty()) {
            struct stat info {};
            ASSERT_EQ(::lstat(file.c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(info.st_uid, ::geteuid() == 0 ? nobody : ::geteuid()) << "a file of the user's own";
            const QSettings written(QString::fromStdString(file.string()), QSettings::NativeFormat);
            for (const char* key : {"appearance", "tunerReference"}) {
                const auto wanted = row.holds.find(key);
                EXPECT_EQ(written.value(key).toString().toStdString(), wanted == row.holds.end() ? "" : wanted->second)
                    << key;
            }
        }
        const auto orNothing = [](const std::string& text) { return text.empty() ? std::string("(nothing)") : text; };
        std::string shown = orNothing(result["said"]) + "; with a song opened: " +
                            (result["with a song"] == result["said"] ? "the same" : orNothing(result["with a song"]));
        if (row.unwritableWhileRunning) {
            EXPECT_EQ(result["unwritable"], "The settings could not be written (Permission denied) to " + file.string() +
                                                ": what changed is kept and written again with the next change.");
            std::string untouched = result["before the change"];
            if (const auto mode = untouched.find("mode 644"); mode != std::string::npos)
                untouched.replace(mode, 8, "mode 444");
            EXPECT_EQ(result["during"], untouched) << "the file, untouched while it could not be written";
            EXPECT_EQ(result["writable again"], "");
            shown += "; after a change: " + orNothing(result["unwritable"]) + "; once writable again: " +
                     orNothing(result["writable again"]);
        } else {
            shown += "; after a change: " +
                     (result["after the change"] == result["said"] ? "the same" : orNothing(result["after the change"]));
        }
        const char* kept = row.keeps == SettingsFileRow::movedAside      ? "what stood there moved aside as it was"
                           : row.keeps == SettingsFileRow::leftUntouched ? "the file left untouched, nothing written"
                                                             : "no file to keep aside";
        std::string holds;
        for (const auto& [key, value] : row.holds)
            holds += (holds.empty() ? "" : ", ") + key + "=" + value;
        std::printf("| %s | %s | %s; the settings file holds %s |\n", row.name, shown.c_str(), kept,
                    holds.empty() ? "what it held" : holds.c_str());
    }();
    if (rowsFolder().string().rfind("/tmp/", 0) == 0)
        fs::remove_all(rowsFolder());
}

// Named, not file-local: the studio's tests are built a batch of files to one translation unit.
namespace recentAcrossStarts {

// The recent songs and the file dialogs' last folder across a studio's start: a start that opens a
// song (or an older studio's settings file), then the next start, in a program of its own that reads
// the settings file afresh. Paths are relative to the row's home; `{songs}` and `{home}` in the older
// file stand for the songs' folder and the home.
struct Row {
    const char* name;
    std::string songs;                  // the folder the songs are in
    std::vector<std::string> recent;    // the song folders, in the recent list's order
    const char* olderFile;              // none: the first start opens the first song through Open Song…
    std::vector<std::string> shown;     // what each recent row reads, its song's name
    std::string folderShown;            // what the rows read as the songs' folder, after the home
    size_t clicked;                     // the row clicked at the next start
};

const Row rows[] = {
    {"a song folder in a folder, both named in bytes that are not UTF-8, opened through Open Song…",
     "Songs\xff", {"bad\xff\xfe.talvek"}, nullptr, {"bad\uFFFD\uFFFD"}, "/Songs\uFFFD", 0},
    {"the settings file of an older studio, its paths as text",
     "Songs", {"\xc3\x89t\xc3\xa9.talvek", "Dusk, Take 2.talvek"},
     "[General]\nappearance=light\nfileDialogFolder={songs}\nfileDialogRecentFolders={songs}, {home}\n"
     "recentSongs={songs}/\xc3\x89t\xc3\xa9.talvek, \"{songs}/Dusk, Take 2.talvek\"\n",
     {"\u00C9t\u00E9", "Dusk, Take 2"}, "/Songs", 1},
};

std::string replaced(std::string text, const std::string& mark, const std::string& by)
{
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

QString localPath(const std::string& bytes)
{
    return Platform::ViewKit::LocalPath::fromBytes(QByteArray::fromStdString(bytes));
}

// Does `step` once the studio's own file dialog stands with the keyboard and its folder listed, from
// within the dialog's loop; one the step leaves standing is closed, as a failure.
void whenTheDialogStands(std::function<void(Platform::ViewKit::FileDialog&)> step)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, step] {
        auto* dialog = qobject_cast<Platform::ViewKit::FileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || QGuiApplication::focusWindow() != dialog->windowHandle() ||
            dialog->folder().isEmpty())
            return;
        poll->stop();
        poll->deleteLater();
        step(*dialog);
        QTimer::singleShot(10000, dialog, [dialog] {
            if (!dialog->isVisible())
                return;
            ADD_FAILURE() << "the dialog stayed";
            dialog->reject();
        });
    });
    poll->start();
}

// A click, or two, on the dialog's row that reads `name`; false when there is none.
bool clickRow(Platform::ViewKit::FileDialog& dialog, const QString& name, bool twice = false)
{
    const QAbstractItemModel* model = dialog.list()->model();
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    QWidget* window = dialog.window();
    const QPoint at = dialog.list()->viewport()->mapTo(window, dialog.list()->visualRect(found.front()).center());
    if (twice)
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    return true;
}

// The recent rows the songs screen shows, in order.
std::vector<QAbstractButton*> recentRows(QWidget* window)
{
    std::vector<QAbstractButton*> shown;
    for (QAbstractButton* row : window->findChildren<QAbstractButton*>())
        if (row->objectName().startsWith(QStringLiteral("recent:")) && row->isVisible())
            shown.push_back(row);
    return shown;
}

// The first start: the first song opened through the studio's own Open Song dialog, which opens in
// the music folder: to the home by its place, into the songs' folder by a double click, the song's folder clicked, then Open.
void openThroughTheDialog(const Row& row, const fs::path& home)
{
    auto app = std::make_unique<OxbaneStudio::OxbaneStudioApp>();
    app->start();
    QApplication::setActiveWindow(app->mainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainWindow()));
    const fs::path songs = home / row.songs;
    whenTheDialogStands([&](Platform::ViewKit::FileDialog& dialog) {
        // It opens in the music folder, where New Song makes songs; these are in the home, its place.
        const QList<QListWidgetItem*> homePlace = dialog.places()->findItems(QStringLiteral("Home"), Qt::MatchExactly);
        ASSERT_EQ(homePlace.size(), 1) << "no Home among the places";
        QWidget* window = dialog.window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          dialog.places()->viewport()->mapTo(window, dialog.places()->visualItemRect(homePlace.front()).center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.folder() == localPath(home.string()); }, 10000))
            << Platform::ViewKit::LocalPath::bytes(dialog.folder()).toStdString();
        const QString songsShown = Platform::ViewKit::LocalPath::shown(localPath(row.songs));
        ASSERT_TRUE(clickRow(dialog, songsShown, true)) << "no row " << songsShown.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.folder() == localPath(songs.string()); }, 10000));
        ASSERT_TRUE(clickRow(dialog, Platform::ViewKit::LocalPath::shown(localPath(row.recent.front()))));
        user::click(dialog.acceptButton());
    });
    QWidget* openSong = StudioTest::shownChild(app->mainWindow(), QStringLiteral("OpenSong"));
    ASSERT_NE(openSong, nullptr);
    user::click(openSong);
    // Open, or not, once no song is on its way in.
    StudioTest::until([&] { return !app->model().openingSong(); });
    ASSERT_TRUE(app->model().doc) << app->model().message;
    EXPECT_EQ(app->model().doc->url.string(), (songs / row.recent.front()).string());
    StudioTest::closeStudio(app);
    EXPECT_TRUE(SettingsStore::shared().flush());
}

// The next start: the recent rows read as their songs are named, the one clicked opens its very
// folder, and Open Song opens in the folder that holds it, among its places.
void startAgain(const Row& row, const fs::path& home, bool pictures)
{
    auto app = std::make_unique<OxbaneStudio::OxbaneStudioApp>();
    app->start();
    QApplication::setActiveWindow(app->mainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainWindow()));
    std::vector<QAbstractButton*> shown;
    StudioTest::until([&] { return (shown = recentRows(app->mainWindow())).size() >= row.shown.size(); });
    ASSERT_EQ(shown.size(), row.shown.size());
    const QString folderShown = localPath(home.string()) + QString::fromStdString(row.folderShown);
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(row.shown[i]);
        EXPECT_EQ(shown[i]->accessibleName().toStdString(), row.shown[i]);
        EXPECT_EQ(shown[i]->accessibleDescription().toStdString(), folderShown.toStdString());
    }
    if (pictures) {
        StudioTest::settle();
        const fs::path folder = StudioTest::pictures("recent-songs");
        EXPECT_TRUE(app->mainWindow()->grab().save(QString::fromStdString((folder / "welcome-not-utf8-light.png").string())));
        ASSERT_NO_FATAL_FAILURE(StudioTest::pickAppearance(*app, OxbaneStudio::AppearanceSetting::dark));
        StudioTest::settle();
        EXPECT_TRUE(app->mainWindow()->grab().save(QString::fromStdString((folder / "welcome-not-utf8-dark.png").string())));
        QApplication::setActiveWindow(app->mainWindow());
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainWindow()));
    }
    const fs::path songs = home / row.songs;
    user::click(shown[row.clicked]);
    StudioTest::until([&] { return !app->model().openingSong(); });
    ASSERT_TRUE(app->model().doc) << app->model().message;
    EXPECT_EQ(app->model().doc->url.string(), (songs / row.recent[row.clicked]).string());

    bool stood = false;
    whenTheDialogStands([&](Platform::ViewKit::FileDialog& dialog) {
        stood = true;
        EXPECT_EQ(Platform::ViewKit::LocalPath::bytes(dialog.folder()).toStdString(), songs.string());
        const QList<QListWidgetItem*> places = dialog.places()->findItems(
            Platform::ViewKit::LocalPath::shown(localPath(row.songs)), Qt::MatchExactly);
        EXPECT_EQ(places.size(), 1) << "the songs' folder among the places";
        if (!places.isEmpty())
            EXPECT_EQ(Platform::ViewKit::LocalPath::bytes(places.front()->data(Qt::UserRole).toString()).toStdString(),
                      songs.string());
        user::key(Qt::Key_Escape);
    });
    StudioTest::settle();
    user::key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stood && !QApplication::activeModalWidget(); }, 20000))
        << "Open Song's dialog never stood, or stayed";
    StudioTest::closeStudio(app);
}

// A song folder whose name is not UTF-8, opened through Open Song…, is the recent song of the next
// start, which reads the settings file afresh: its row reads with the replacement mark as the file
// dialogs show it, and opens that very folder; the next Open Song starts in the folder it was found
// in. The settings file of an older studio, its paths as text, reads as it did.
TEST(RecentSongsAcrossStarts, ASongFolderNamedInBytesOpensFromItsRowAndTheDialogWhereItWasLeft)
{
    const QString step = qEnvironmentVariable("OXB_RECENT_STEP");
    if (step.isEmpty()) {
        // Each row whole, whatever an earlier one found.
        for (size_t index = 0; index < std::size(rows); ++index) [&] {
            const Row& row = rows[index];
            SCOPED_TRACE(row.name);
            const fs::path folder = fs::path(OXB_TEST_TMP) / ("recent-across-starts-" + std::to_string(index));
            fs::remove_all(folder);
            const fs::path home = folder / "home";
            for (const std::string& song : row.recent)
                StudioTest::makeSong(home / row.songs / song, "Song");
            const fs::path settingsFile = folder / "config" / "Oxbane" / "Oxbane Studio.conf";
            if (row.olderFile) {
                fs::create_directories(settingsFile.parent_path());
                std::ofstream(settingsFile, std::ios::binary)
                    << replaced(replaced(row.olderFile, "{songs}", (home / row.songs).string()), "{home}", home.string());
            }
            QProcessEnvironment environment;
            environment.insert(QStringLiteral("OXB_RECENT_FOLDER"), QString::fromStdString(folder.string()));
            environment.insert(QStringLiteral("OXB_RECENT_ROW"), QString::number(index));
            environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
            for (const char* which : {"first", "next"}) {
                if (row.olderFile && std::strcmp(which, "first") == 0)
                    continue;
                SCOPED_TRACE(std::string("the ") + which + " start");
                environment.insert(QStringLiteral("OXB_RECENT_STEP"), QString::fromLatin1(which));
                ASSERT_NO_FATAL_FAILURE(Platform::ViewKit::Testing::runInAProgramOfItsOwn(environment));
            }
            fs::remove_all(folder);
        }();
        return;
    }
    const fs::path folder = qEnvironmentVariable("OXB_RECENT_FOLDER").toStdString();
    const Row& row = rows[qEnvironmentVariableIntValue("OXB_RECENT_ROW")];
    // Before the settings are first read: the row's file, in place of this program's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((folder / "config").string()));
    Platform::ViewKit::ScopedPresenter scoped(
        std::make_shared<Platform::ViewKit::WidgetPresenter>(Platform::ViewKit::WidgetPresenter::Choosers::ownOnly));
    const fs::path home = folder / "home";
    if (step == QLatin1String("first"))
        openThroughTheDialog(row, home);
    else
        startAgain(row, home, !row.olderFile);
}

} // namespace recentAcrossStarts
