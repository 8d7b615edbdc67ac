// The settings store as the studio uses it: values read back at once, the file written off the
// caller's thread in few writes, and a file that cannot be read or written losing nothing.
#include "Platform/Settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/stat.h>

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

// A folder or a FIFO where the file should be: the store starts from the defaults, keeps what was
// there aside, and writes a new file.
TEST(SettingsStore, ASettingsFileThatCannotBeReadIsMovedAsideAndTheStoreGoesOn) {
    app();
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"a folder", [](const QString& path) { QDir().mkpath(path + QStringLiteral("/inside")); }},
        {"a FIFO", [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir(OXB_TEST_TMP "/store-XXXXXX");
        c.make(fileIn(dir));
        SettingsStore store(fileIn(dir), QSettings::IniFormat);
        EXPECT_TRUE(store.problem().startsWith(QStringLiteral("The settings file ") + fileIn(dir) +
                                               QStringLiteral(" could not be read: it was moved aside to ")))
            << store.problem().toStdString();
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("Oxbane Studio.conf.bad-*")},
                                                             QDir::AllEntries | QDir::System);
        EXPECT_EQ(aside.size(), 1);
        store.setValue(QStringLiteral("appearance"), QStringLiteral("dark"));
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(QSettings(fileIn(dir), QSettings::IniFormat).value(QStringLiteral("appearance")).toString(), "dark");
    }
}

// The settings folder cannot be made (a file stands where it should be): every value stays readable,
// the store says what went wrong, and once the folder can be made the next write takes them all.
TEST(SettingsStore, AFileThatCannotBeWrittenLosesNothingAndIsWrittenWhenItCanBe) {
    app();
    QTemporaryDir dir(OXB_TEST_TMP "/store-XXXXXX");
    const QString blocker = dir.filePath(QStringLiteral("Oxbane"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString fileName = blocker + QStringLiteral("/Oxbane Studio.conf");
    SettingsStore store(fileName, QSettings::IniFormat);
    int problemsAnnounced = 0;
    QObject::connect(&store, &SettingsStore::problemChanged, [&] { ++problemsAnnounced; });

    store.setValue(QStringLiteral("tunerReference"), 442);
    store.setValue(QStringLiteral("effectsInputChannel"), 2);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.problem(), QStringLiteral("The settings could not be written to ") + fileName +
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
