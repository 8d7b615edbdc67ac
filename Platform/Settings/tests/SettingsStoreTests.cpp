// The settings store as the studio uses it: values read back at once, the file written off the
// caller's thread in few writes, and a file that cannot be read or written losing nothing.
#include "Platform/Settings/PathSetting.h"
#include "Platform/Settings/SettingsStore.h"
#include "Platform/Settings/SettingsText.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using Platform::Settings::SettingsStore;

namespace {

QCoreApplication& app() {
    if (auto* existing = QCoreApplication::instance()) return *existing;
    static int argc = 1;
    static char name[] = "settings-tests";
    static char* argv[] = {name, nullptr};
    static auto* made = new QCoreApplication(argc, argv);
    return *made;
}

// Holds the writer at its next write until released, and counts the writes.
struct WriterGate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = true;
    std::atomic<int> writes{0};
    std::atomic<std::thread::id> thread{};

    std::function<void()> hook() {
        return [this] {
            ++writes;
            thread = std::this_thread::get_id();
            std::unique_lock lock(mutex);
            opened.wait(lock, [this] { return open; });
        };
    }
    void close() {
        std::lock_guard lock(mutex);
        open = false;
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
};

QString fileIn(const QTemporaryDir& dir) { return dir.filePath(QStringLiteral("Oxbane Studio.conf")); }

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A store whose writer waits at its first write until the test releases it.
struct HeldWriter : ::testing::Test {
    QCoreApplication& application = app();
    QTemporaryDir dir{OXB_TEST_TMP "/store-XXXXXX"};
    WriterGate gate;  // outlives the store, whose writer may still be in it
    SettingsStore store{fileIn(dir), QSettings::IniFormat};

    HeldWriter() {
        gate.close();
        store.setBeforeWrite(gate.hook());
    }
    // A test that stopped early lets the writer go, so that the store's end does not wait on it.
    ~HeldWriter() override { gate.release(); }
};

}  // namespace

TEST_F(HeldWriter, AChangeIsReadAndAnnouncedAtOnceAndReachesTheFileOnTheWritersThread) {
    QStringList announced;
    QObject::connect(&store, &SettingsStore::changed, [&](const QString& key) { announced << key; });

    store.setValue(QStringLiteral("tunerInput"), 3);
    EXPECT_EQ(store.value(QStringLiteral("tunerInput")).toInt(), 3);
    EXPECT_TRUE(store.contains(QStringLiteral("tunerInput")));
    EXPECT_EQ(announced, QStringList{QStringLiteral("tunerInput")});
    store.setValue(QStringLiteral("tunerInput"), 3);
    EXPECT_EQ(announced.size(), 1) << "setting the same value again changes nothing";
    EXPECT_FALSE(QSettings(fileIn(dir), QSettings::IniFormat).contains(QStringLiteral("tunerInput")))
        << "the caller does not wait for the file";

    gate.release();
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(QSettings(fileIn(dir), QSettings::IniFormat).value(QStringLiteral("tunerInput")).toInt(), 3);
    EXPECT_NE(gate.thread.load(), std::this_thread::get_id());
}

TEST_F(HeldWriter, ChangesMadeWhileTheWriterIsBusyGoTogetherInOneWrite) {
    for (int step = 1; step <= 100; ++step) store.setValue(QStringLiteral("effectsMonitorLevel"), step / 100.0);
    gate.release();
    ASSERT_TRUE(store.flush());
    EXPECT_LE(gate.writes.load(), 2) << "a slider's hundred steps are written once, or twice if the first step was "
                                        "taken before the rest came";
    EXPECT_DOUBLE_EQ(QSettings(fileIn(dir), QSettings::IniFormat).value(QStringLiteral("effectsMonitorLevel")).toDouble(),
                     1.0);
}

// The quit: the writer is held in a write (a disk whose sync takes seconds) and another change
// waits behind it; the quit's flush puts both in the file within its bound, and the writer's own
// write, once it lands, leaves the newer change in place.
TEST_F(HeldWriter, TheQuitsFlushPutsWhatIsOnItsWayAndWhatWaitsInTheFileWithoutTheWriter) {
    EXPECT_TRUE(store.flushWithin(std::chrono::milliseconds(0))) << "nothing to write";
    store.setValue(QStringLiteral("recentSongs"), QStringList{QStringLiteral("/music/Dusk.talvek")});
    while (gate.writes.load() == 0) std::this_thread::yield();
    store.setValue(QStringLiteral("mainWindowSize"), QSize(1180, 760));

    ASSERT_TRUE(store.flushWithin(std::chrono::seconds(5)));
    {
        QSettings file(fileIn(dir), QSettings::IniFormat);
        EXPECT_EQ(file.value(QStringLiteral("recentSongs")).toStringList(), QStringList{QStringLiteral("/music/Dusk.talvek")});
        EXPECT_EQ(file.value(QStringLiteral("mainWindowSize")).toSize(), QSize(1180, 760));
    }
    gate.release();
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(QSettings(fileIn(dir), QSettings::IniFormat).value(QStringLiteral("mainWindowSize")).toSize(), QSize(1180, 760));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Oxbane Studio.conf")})
        << "a temporary file was left beside the settings";
}

// The quit on a disk whose syncs take 4 s (the slow-disk preload, in a program of the test's own):
// the writer's batch of an older value is still waiting for its sync when the quit writes the newer
// one, and the process ends only once that older batch is done with, as a quit still waiting for a
// song's write ends it. The settings file, once the process is gone, holds the quit's value: the
// older batch, done after the quit's rename, is never renamed over it.
TEST(SettingsStore, AnOlderBatchOnASlowDiskNeverLandsOverTheQuitsWrite) {
    const char* slowFile = std::getenv("OXB_SETTINGS_SLOW_FILE");
    if (!slowFile) {
        QTemporaryDir dir(OXB_TEST_TMP "/slow-quit-XXXXXX");
        const QString fileName = fileIn(dir);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("OXB_SETTINGS_SLOW_FILE"), fileName);
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(OXB_TEST_SLOW_SYNC));
        environment.insert(QStringLiteral("OXB_SLOW_SYNC_MS"), QStringLiteral("4000"));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
                    {QStringLiteral("--gtest_filter=SettingsStore.AnOlderBatchOnASlowDiskNeverLandsOverTheQuitsWrite")});
        ASSERT_TRUE(child.waitForStarted(-1)) << child.errorString().toStdString();
        ASSERT_TRUE(child.waitForFinished(-1));
        const std::string output = child.readAll().toStdString();
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
        ASSERT_EQ(child.exitCode(), 0) << output;
        ASSERT_NE(output.find("the older batch done with"), std::string::npos) << output;
        const QSettings file(fileName, QSettings::IniFormat);
        EXPECT_EQ(file.value(QStringLiteral("tunerReference")).toInt(), 442) << "the older batch landed over the quit's write";
        EXPECT_EQ(file.value(QStringLiteral("tunerInput")).toInt(), 2);
        return;
    }

    app();
    writeFile(QString::fromLocal8Bit(slowFile), "[General]\ntunerReference=440\n");
    SettingsStore store(QString::fromLocal8Bit(slowFile), QSettings::IniFormat);
    std::promise<void> olderTaken, olderDone;
    std::atomic<int> writes{0};
    store.setBeforeWrite([&] {
        const int write = ++writes;
        if (write == 1) olderTaken.set_value();
        if (write == 2) olderDone.set_value();
    });
    store.setValue(QStringLiteral("tunerReference"), 441);
    olderTaken.get_future().wait();
    // Its file's sync takes 4 s; a second into it, the quit.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    store.setValue(QStringLiteral("tunerReference"), 442);
    store.setValue(QStringLiteral("tunerInput"), 2);
    store.beginQuit();
    const bool quitWrote = store.quitBy(std::chrono::steady_clock::now() + std::chrono::seconds(2));
    std::printf("the quit's write %s\n", quitWrote ? "in place" : "not in place");
    // The writer comes to its next batch once the older one is renamed or dropped; the process ends
    // there, before that batch (the quit's values again) is written.
    const bool done = olderDone.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    std::printf(done ? "the older batch done with\n" : "the older batch still waiting\n");
    std::fflush(stdout);
    ::_exit(0);
}

// A slider held and moved: its steps go in one write once it rests, or one a second while it moves.
// A step that came after a pause of the test's own (a loaded machine) may start a write of its own.
TEST(SettingsStore, ASlidersStepsGoInOneWriteWhenItRests) {
    app();
    QTemporaryDir dir(OXB_TEST_TMP "/store-XXXXXX");
    WriterGate gate;
    SettingsStore store(fileIn(dir), QSettings::IniFormat);
    store.setBeforeWrite(gate.hook());
    int pauses = 0;
    auto last = std::chrono::steady_clock::now();
    const auto started = last;
    for (int step = 1; step <= 30; ++step) {
        store.setValue(QStringLiteral("clickLevel"), step / 30.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto now = std::chrono::steady_clock::now();
        if (now - last >= SettingsStore::gathering) ++pauses;
        last = now;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(last - started).count();
    std::this_thread::sleep_for(3 * SettingsStore::gathering);
    ASSERT_TRUE(store.flush());
    EXPECT_LE(gate.writes.load(), 1 + pauses + int(seconds)) << pauses << " pauses";
    EXPECT_DOUBLE_EQ(QSettings(fileIn(dir), QSettings::IniFormat).value(QStringLiteral("clickLevel")).toDouble(), 1.0);
}

// What the studio stores reads back the same from the file, in a new store as through QSettings.
TEST(SettingsStore, TheFileIsQtsOwnWithTheSameKeys) {
    app();
    QTemporaryDir dir(OXB_TEST_TMP "/store-XXXXXX");
    {
        QSettings before(fileIn(dir), QSettings::IniFormat);
        before.setValue(QStringLiteral("tunerMode"), QStringLiteral("bass"));
        before.setValue(QStringLiteral("exports/target"), QStringLiteral("ebu-r128"));
        before.setValue(QStringLiteral("goes"), 1);
    }
    const QStringList recents{QStringLiteral("/songs/a"), QStringLiteral("/songs/b")};
    {
        SettingsStore store(fileIn(dir), QSettings::IniFormat);
        EXPECT_EQ(store.value(QStringLiteral("tunerMode")).toString(), "bass") << "read when the store is made";
        EXPECT_EQ(store.value(QStringLiteral("exports/target")).toString(), "ebu-r128");
        store.setValue(QStringLiteral("recentSongs"), recents);
        store.setValue(QStringLiteral("mainWindowSize"), QSize(1200, 800));
        store.setValue(QStringLiteral("zorlo.apiHost"), QStringLiteral("https://example.test"));
        store.remove(QStringLiteral("goes"));
    }  // going, the store writes what is pending
    const QSettings after(fileIn(dir), QSettings::IniFormat);
    EXPECT_EQ(after.status(), QSettings::NoError);
    EXPECT_EQ(after.value(QStringLiteral("tunerMode")).toString(), "bass");
    EXPECT_EQ(after.value(QStringLiteral("exports/target")).toString(), "ebu-r128");
    EXPECT_EQ(after.value(QStringLiteral("recentSongs")).toStringList(), recents);
    EXPECT_EQ(after.value(QStringLiteral("mainWindowSize")).toSize(), QSize(1200, 800));
    EXPECT_EQ(after.value(QStringLiteral("zorlo.apiHost")).toString(), "https://example.test");
    EXPECT_FALSE(after.contains(QStringLiteral("goes")));

    SettingsStore again(fileIn(dir), QSettings::IniFormat);
    EXPECT_EQ(again.value(QStringLiteral("mainWindowSize")).toSize(), QSize(1200, 800));
    again.clear();
    EXPECT_FALSE(again.contains(QStringLiteral("tunerMode")));
    ASSERT_TRUE(again.flush());
    EXPECT_TRUE(QSettings(fileIn(dir), QSettings::IniFormat).allKeys().isEmpty());
}

// Settings cleared before any file was written: Qt's writer makes no text for no keys, and the
// write is no failure.
TEST(SettingsStore, SettingsClearedBeforeTheirFileWasMadeWriteAnEmptyOne) {
    app();
    QTemporaryDir dir(OXB_TEST_TMP "/store-XXXXXX");
    const QString fileName = dir.filePath(QStringLiteral("config/Oxbane Studio.conf"));
    SettingsStore store(fileName, QSettings::IniFormat);
    store.clear();
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(store.problem().isEmpty()) << store.problem().toStdString();
    EXPECT_TRUE(QFileInfo(fileName).isFile());
    EXPECT_TRUE(QSettings(fileName, QSettings::IniFormat).allKeys().isEmpty());
}

// What is not a settings file where the file should be, and a file that is not in Qt's format: the
// store starts from the defaults, says why, keeps what was there aside, and writes a new file.
TEST(SettingsStore, ASettingsFileThatCannotBeReadIsMovedAsideAndTheStoreGoesOn) {
    app();
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        const char* cause;
    };
    const Case cases[] = {
        {"a folder", [](const QString& path) { QDir().mkpath(path + QStringLiteral("/inside")); }, "a folder, not a file"},
        {"a FIFO", [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         "a FIFO, not a regular file"},
        {"garbage",
         [](const QString& path) { writeFile(path, "\x7f" "ELF\x02\x01\x01\nno key here\n"); },
         "not in the settings' format"},
        {"a link out of its folder",
         [](const QString& path) {
             const QString outside = QFileInfo(path).absolutePath() + QStringLiteral("-outside.conf");
             writeFile(outside, "[General]\nappearance=light\n");
             ASSERT_TRUE(QFile::link(outside, path));
         },
         "a link that does not lead to a file in its folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir(OXB_TEST_TMP "/store-XXXXXX");
        c.make(fileIn(dir));
        SettingsStore store(fileIn(dir), QSettings::IniFormat);
        EXPECT_TRUE(store.problem().startsWith(QStringLiteral("The settings file could not be read (") + QString::fromUtf8(c.cause) +
                                               QStringLiteral("): ") + fileIn(dir) + QStringLiteral(" was moved aside to ")))
            << store.problem().toStdString();
        EXPECT_FALSE(store.contains(QStringLiteral("appearance")));
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("Oxbane Studio.conf.bad-*")},
                                                             QDir::AllEntries | QDir::System);
        EXPECT_EQ(aside.size(), 1);
        store.setValue(QStringLiteral("appearance"), QStringLiteral("dark"));
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(QSettings(fileIn(dir), QSettings::IniFormat).value(QStringLiteral("appearance")).toString(), "dark");
        EXPECT_FALSE(QFileInfo(fileIn(dir)).isSymLink());
    }
}

// Hand edits that Qt's reader reads whole: the store reads what Qt reads, says nothing, and its next
// write keeps every value. A file that only looks alike (a section never closed, a line with no key)
// is still not taken.
TEST(SettingsStore, AFileQtReadsWholeIsReadWhateverAHandEditLeftInIt) {
    app();
    struct Case {
        const char* name;
        const char* text;
        bool read;
    };
    const Case cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF[General]\nappearance=dark\n", true},
        {"a comment after the section", "[General] ; set by hand\nappearance=dark\n", true},
        {"a comment after a value", "[General]\nappearance=dark ; was light\n", true},
        {"a quoted value over two lines", "[General]\nnote=\"first\nsecond\"\nappearance=dark\n", true},
        {"a quoted value holding a semicolon and a bracket", "note=\"a;[b\"\r\nappearance=dark\r\n", true},
        {"a value carried on by a backslash", "[General]\nnote=first\\\nsecond\nappearance=dark\n", true},
        {"a section never closed", "[General\nappearance=dark\n", false},
        {"a line with no key", "[General]\nappearance=dark\njust words\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir(OXB_TEST_TMP "/store-XXXXXX");
        writeFile(fileIn(dir), c.text);
        SettingsStore store(fileIn(dir), QSettings::IniFormat);
        if (!c.read) {
            EXPECT_TRUE(store.problem().contains(QStringLiteral("(not in the settings' format)"))) << store.problem().toStdString();
            continue;
        }
        EXPECT_TRUE(store.problem().isEmpty()) << store.problem().toStdString();
        EXPECT_EQ(store.value(QStringLiteral("appearance")).toString(), "dark");
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.bad-*")}, QDir::AllEntries | QDir::System).isEmpty());
        store.setValue(QStringLiteral("tunerReference"), 442);
        ASSERT_TRUE(store.flush());
        const QSettings after(fileIn(dir), QSettings::IniFormat);
        EXPECT_EQ(after.value(QStringLiteral("appearance")).toString(), "dark");
        EXPECT_EQ(after.value(QStringLiteral("tunerReference")).toInt(), 442);
    }
}

// A link to a file beside it is the user's own arrangement: it is read and written through.
TEST(SettingsStore, ALinkToAFileInItsFolderIsReadAndWrittenThrough) {
    app();
    QTemporaryDir dir(OXB_TEST_TMP "/store-XXXXXX");
    const QString target = dir.filePath(QStringLiteral("kept.conf"));
    writeFile(target, "[General]\nappearance=light\n");
    ASSERT_TRUE(QFile::link(QStringLiteral("kept.conf"), fileIn(dir)));
    SettingsStore store(fileIn(dir), QSettings::IniFormat);
    EXPECT_TRUE(store.problem().isEmpty()) << store.problem().toStdString();
    EXPECT_EQ(store.value(QStringLiteral("appearance")).toString(), "light");
    store.setValue(QStringLiteral("tunerReference"), 442);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(QSettings(target, QSettings::IniFormat).value(QStringLiteral("tunerReference")).toInt(), 442);
}

// The application's store takes the file QSettings would, without opening it: a FIFO there never
// holds the start.
TEST(SettingsStore, TheApplicationsFileIsQtsDefaultOne) {
    app();
    QCoreApplication::setOrganizationName(QStringLiteral("Oxbane"));
    QCoreApplication::setApplicationName(QStringLiteral("Oxbane Studio"));
    QTemporaryDir dir(OXB_TEST_TMP "/store-XXXXXX");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        SCOPED_TRACE(int(format));
        QSettings::setDefaultFormat(format);
        QSettings::setPath(format, QSettings::UserScope, dir.path());
        EXPECT_EQ(SettingsStore::applicationFileName(), QSettings().fileName());
    }
    QSettings::setDefaultFormat(QSettings::NativeFormat);
    // The organization's file beside the application's folder is not opened either: the name is
    // found while a FIFO stands there, with nobody writing to it.
    const QString organizationFile = dir.path() + QStringLiteral("/Oxbane.conf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(organizationFile).constData(), 0600), 0);
    std::promise<QString> named;
    std::future<QString> name = named.get_future();
    std::thread finding([&] { named.set_value(SettingsStore::applicationFileName()); });
    const bool found = name.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!found) ::close(::open(QFile::encodeName(organizationFile).constData(), O_WRONLY | O_NONBLOCK));  // lets it go
    finding.join();
    ASSERT_TRUE(found) << "finding the file's name opened the organization's FIFO";
    const QString fileName = name.get();
    EXPECT_EQ(fileName, dir.path() + QStringLiteral("/Oxbane/Oxbane Studio.conf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(fileName).absolutePath()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fileName).constData(), 0600), 0);
    const SettingsStore& shared = SettingsStore::shared();
    EXPECT_EQ(shared.fileName(), fileName);
    EXPECT_TRUE(shared.problem().startsWith(QStringLiteral("The settings file could not be read (a FIFO, not a regular file): ")))
        << shared.problem().toStdString();
}

// Two threads setting one key at the same moment, many times over: the file holds, for every key,
// the value memory holds once the last change is written.
TEST(SettingsStore, TwoThreadsSettingOneKeyLeaveTheFileWithTheValueInMemory) {
    app();
    QTemporaryDir dir(OXB_TEST_TMP "/store-XXXXXX");
    SettingsStore store(fileIn(dir), QSettings::IniFormat);
    constexpr int rounds = 20000;
    std::atomic<int> arrived{0};
    const auto setter = [&](const QString& mine) {
        for (int round = 0; round < rounds; ++round) {
            // Both set the round's key once both are there.
            arrived.fetch_add(1);
            while (arrived.load() < 2 * (round + 1)) std::this_thread::yield();
            store.setValue(QStringLiteral("k%1").arg(round), mine);
        }
    };
    std::thread first(setter, QStringLiteral("first")), second(setter, QStringLiteral("second"));
    first.join();
    second.join();
    ASSERT_TRUE(store.flush());
    const QSettings file(fileIn(dir), QSettings::IniFormat);
    int differing = 0;
    for (int round = 0; round < rounds; ++round) {
        const QString key = QStringLiteral("k%1").arg(round);
        differing += file.value(key) != store.value(key);
    }
    EXPECT_EQ(differing, 0) << "keys whose file value is not the value in memory";
}

// The settings folder cannot be made (a file stands where it should be): every value stays readable,
// the store says what went wrong, and once the folder can be made the next write takes them all.
TEST(SettingsStore, AFileThatCannotBeWrittenLosesNothingAndIsWrittenWhenItCanBe) {
    app();
    QTemporaryDir dir(OXB_TEST_TMP "/store-XXXXXX");
    const QString blocker = dir.filePath(QStringLiteral("Oxbane"));
    writeFile(blocker, {});
    const QString fileName = blocker + QStringLiteral("/Oxbane Studio.conf");
    SettingsStore store(fileName, QSettings::IniFormat);
    int problemsAnnounced = 0;
    QObject::connect(&store, &SettingsStore::problemChanged, [&] { ++problemsAnnounced; });

    store.setValue(QStringLiteral("tunerReference"), 442);
    store.setValue(QStringLiteral("effectsInputChannel"), 2);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.problem(), QStringLiteral("The settings could not be written (Not a directory) to ") + fileName +
                                   QStringLiteral(": what changed is kept and written again with the next change."));
    QCoreApplication::processEvents();
    EXPECT_EQ(problemsAnnounced, 1);
    EXPECT_EQ(store.value(QStringLiteral("tunerReference")).toInt(), 442);
    EXPECT_EQ(store.value(QStringLiteral("effectsInputChannel")).toInt(), 2);

    ASSERT_TRUE(QFile::remove(blocker));
    store.setValue(QStringLiteral("tunerMode"), QStringLiteral("chromatic"));
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(store.problem().isEmpty());
    const QSettings after(fileName, QSettings::IniFormat);
    EXPECT_EQ(after.value(QStringLiteral("tunerReference")).toInt(), 442);
    EXPECT_EQ(after.value(QStringLiteral("effectsInputChannel")).toInt(), 2);
    EXPECT_EQ(after.value(QStringLiteral("tunerMode")).toString(), "chromatic");
    QCoreApplication::processEvents();
    EXPECT_EQ(problemsAnnounced, 2) << "the problem's end is announced too";
}

// A disk that is full and a file system mounted read-only, each on a small tmpfs in a mount
// namespace of a child's own: the write fails, its message names the system's cause, and the file
// is as it was.
TEST(SettingsStoreDeathTest, AFailedWriteNamesItsCause) {
    if (::geteuid() != 0) GTEST_SKIP() << "a mount namespace of the test's own needs root";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> spoil;
        const char* cause;
    };
    const Case cases[] = {
        {"a full disk",
         [](const QString& folder) { writeFile(folder + QStringLiteral("/filler"), QByteArray(60000, 'x')); },
         "No space left on device"},
        {"a read-only file system",
         [](const QString& folder) {
             ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k");
         },
         "Read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                app();
                QTemporaryDir dir(OXB_TEST_TMP "/store-XXXXXX");
                const QByteArray folder = QFile::encodeName(dir.path());
                if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    ::mount("none", folder.constData(), "tmpfs", 0, "size=64k") != 0) {
                    std::fprintf(stderr, "no tmpfs of the test's own: %s\n", std::strerror(errno));
                    std::_Exit(2);
                }
                {
                    SettingsStore store(fileIn(dir), QSettings::IniFormat);
                    store.setValue(QStringLiteral("tunerReference"), 442);
                    if (!store.flush()) std::_Exit(3);
                    c.spoil(dir.path());
                    QFile file(fileIn(dir));
                    const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                    file.close();
                    store.setValue(QStringLiteral("recentSongs"), QStringList(200, QString(100, u'x')));
                    const QString expected = QStringLiteral("The settings could not be written (") + QString::fromUtf8(c.cause) +
                                             QStringLiteral(") to ") + fileIn(dir) +
                                             QStringLiteral(": what changed is kept and written again with the "
                                                            "next change.");
                    const bool failed = !store.flush();
                    const bool untouched = file.open(QIODevice::ReadOnly) && file.readAll() == before;
                    if (!failed || store.problem() != expected || !untouched) {
                        std::fprintf(stderr, "failed %d, untouched %d, said: %s\n", failed, untouched,
                                     qPrintable(store.problem()));
                        std::_Exit(1);
                    }
                }
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

namespace {

// Every value of `file`, as QSettings reads it back.
std::map<QString, QVariant> readBack(const QString& file) {
    QSettings settings(file, QSettings::IniFormat);
    std::map<QString, QVariant> values;
    for (const QString& key : settings.allKeys()) values.emplace(key, settings.value(key));
    return values;
}

}  // namespace

// The quit's text of the settings, made without Qt's writer (whose every write ends in a sync), reads
// back as what Qt's writer would have left, for the kinds of values the studio keeps: texts with the
// characters Qt's reader takes apart, numbers, truths, lists, a window's size, keys in groups.
TEST(SettingsText, ReadsBackAsQtsOwnWriterWouldHaveLeftIt) {
    app();
    QTemporaryDir dir(OXB_TEST_TMP "/settings-text-XXXXXX");
    const std::map<QString, QVariant> values = {
        {QStringLiteral("appearance"), QStringLiteral("dark")},
        {QStringLiteral("text/spaced"), QStringLiteral(" around ")},
        {QStringLiteral("text/separators"), QStringLiteral("a;b,c=d")},
        {QStringLiteral("text/quoted"), QStringLiteral("say \"hi\" \\ there")},
        {QStringLiteral("text/lines"), QStringLiteral("one\ntwo\tthree\r")},
        {QStringLiteral("text/at"), QStringLiteral("@Size(1 2)")},
        {QStringLiteral("text/unicode"), QStringLiteral("Grün · 21:15 — \U0001F3B8")},
        {QStringLiteral("text/control"), QString::fromUtf8("bell\x07" "7f")},
        {QStringLiteral("text/empty"), QString()},
        {QStringLiteral("zorlo.localModelServer"), QStringLiteral("http://127.0.0.1:8080/v1")},
        {QStringLiteral("General/odd"), QStringLiteral("a group named General")},
        {QStringLiteral("group with space/key%"), 1},
        {QStringLiteral("tunerInput"), 3},
        {QStringLiteral("effectsInputChannel"), qint64(-2)},
        {QStringLiteral("effectsMonitorLevel"), 0.1 + 0.2},
        {QStringLiteral("metronome"), true},
        {QStringLiteral("recentSongs"), QStringList{QStringLiteral("/music/Dusk, Take 2.talvek"), QStringLiteral("/music/Night.talvek")}},
        {QStringLiteral("oneSong"), QStringList{QStringLiteral("/music/Only.talvek")}},
        {QStringLiteral("noSongs"), QStringList{}},
        {QStringLiteral("mainWindowSize"), QSize(1180, 760)},
    };
    const QString byQt = dir.filePath(QStringLiteral("qt.conf")), byText = dir.filePath(QStringLiteral("text.conf"));
    {
        QSettings settings(byQt, QSettings::IniFormat);
        for (const auto& [key, value] : values) settings.setValue(key, value);
    }
    const std::optional<QByteArray> text = Platform::Settings::settingsText(values);
    ASSERT_TRUE(text.has_value());
    writeFile(byText, *text);
    // Read from a copy: Qt keeps the file it wrote in memory, with its values' kinds, which a run
    // reading the file anew does not have.
    const QString qtCopy = dir.filePath(QStringLiteral("qt-copy.conf"));
    ASSERT_TRUE(QFile::copy(byQt, qtCopy));
    const auto expected = readBack(qtCopy), found = readBack(byText);
    EXPECT_EQ(found.size(), expected.size());
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_EQ(found.count(key), 1u);
        EXPECT_EQ(found.at(key), value) << found.at(key).toString().toStdString() << " for " << value.toString().toStdString();
    }
    // A kind Qt writes through its own stream is left to Qt's writer.
    EXPECT_FALSE(Platform::Settings::settingsText({{QStringLiteral("picture"), QByteArray("\x01\x02", 2)}}).has_value());
}

// Paths kept by their bytes, in a file the writer wrote and in one the quit's own write made: a store
// that reads the file afresh, as the next start does, has each path's bytes back. An older studio,
// which read every path as text, reads the ones that are UTF-8 and every other setting as before; a
// path that is not reads as text with the marks, a place it passes over, or as nothing.
TEST(PathSettings, KeepTheirBytesAcrossStartsAndLeaveAnOlderStudioEveryOtherSetting) {
    namespace PathSetting = Platform::Settings::PathSetting;
    app();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QList<QByteArray> songs{"/music/Dusk, Take 2.talvek", "/music/bad\xff\xfe.talvek", "/music/\xc3\x89t\xc3\xa9.talvek"};
    const QByteArray folder = "/music/Songs\xff";
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "the quit's write" : "the writer's");
        const QString name = QString::fromLatin1(quit ? "quit" : "writer");
        const QString file = dir.filePath(name + QStringLiteral(".conf"));
        {
            SettingsStore store(file, QSettings::IniFormat);
            store.setValue(QStringLiteral("appearance"), QStringLiteral("dark"));
            store.setValue(QStringLiteral("recentSongs"), PathSetting::ofList(songs));
            store.setValue(QStringLiteral("fileDialogFolder"), PathSetting::of(folder));
            store.setValue(QStringLiteral("fileDialogRecentFolders"), PathSetting::ofList({folder}));
            ASSERT_TRUE(quit ? store.flushWithin(std::chrono::seconds(10)) : store.flush());
        }
        // Read from copies: Qt keeps a file it wrote in memory, with its values' kinds.
        const QString next = dir.filePath(name + QStringLiteral("-next.conf"));
        const QString older = dir.filePath(name + QStringLiteral("-older.conf"));
        ASSERT_TRUE(QFile::copy(file, next) && QFile::copy(file, older));
        const SettingsStore again(next, QSettings::IniFormat);
        EXPECT_EQ(PathSetting::paths(again.value(QStringLiteral("recentSongs"))), songs);
        EXPECT_EQ(PathSetting::path(again.value(QStringLiteral("fileDialogFolder"))), folder);
        EXPECT_EQ(PathSetting::paths(again.value(QStringLiteral("fileDialogRecentFolders"))), QList<QByteArray>{folder});

        const QSettings olderStudio(older, QSettings::IniFormat);
        EXPECT_EQ(olderStudio.value(QStringLiteral("recentSongs")).toStringList(),
                  (QStringList{QStringLiteral("/music/Dusk, Take 2.talvek"), QStringLiteral("/music/bad\uFFFD\uFFFD.talvek"),
                               QStringLiteral("/music/\u00C9t\u00E9.talvek")}));
        EXPECT_EQ(olderStudio.value(QStringLiteral("fileDialogFolder")).toString(), QStringLiteral("/music/Songs\uFFFD"));
        EXPECT_EQ(olderStudio.value(QStringLiteral("fileDialogRecentFolders")).toStringList(), QStringList{});
        EXPECT_EQ(olderStudio.value(QStringLiteral("appearance")).toString(), QStringLiteral("dark"));
    }
}
