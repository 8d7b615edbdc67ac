// The settings window: appearance chips, new-song defaults in the user's settings, the assistant's
// connection with the workspace key (a fake keyring, a private gnome-keyring-daemon and no keyring at
// all), and the audio rows on a virtual interface; grabbed to PNG in both appearances.

#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "VornAPIKit/tests/KeyringSession.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/Settings/AudioSettings.h"
#include "OxbaneStudio/Views/Settings/SettingsView.h"
#include "OxbaneStudio/Views/Shell/OutputPairPicker.h"
#include "OxbaneStudio/Views/Theme/AppearanceSetting.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Model/Zorlo/ZorloConnection.h"
#include "OxbaneStudio/Model/Zorlo/ZorloForgetMarker.h"
#include "OxbaneStudio/Model/Zorlo/ZorloKeychain.h"
#include "Platform/ViewKit/SettingValue.h"

#include "OxbaneStudio/App/ProcessEnd.h"
#include "Platform/Settings/SettingsStore.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "../support/UserInput.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
using Platform::ViewKit::SettingValue;
namespace fs = std::filesystem;

namespace {

using StudioTest::settle;

void grabSettings(QWidget& view, const std::string& state) { StudioTest::grabBothAppearances(view, "studio-settings", state); }

// A keyring that refuses every write and removal, as a locked or absent Secret Service does.
class RefusingKeychain : public ZorloKeychain {
public:
    std::optional<QString> read(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> write(const QString&, const QString&, const QString&) override { return QString("locked"); }
    std::optional<QString> remove(const QString&, const QString&) override { return QString("locked"); }
};

// A keyring that takes three seconds to answer each write and removal, as a Secret Service that
// stands still a while does.
class LateKeychain : public MemoryKeychain {
public:
    std::optional<QString> write(const QString& service, const QString& account, const QString& text) override
    {
        std::this_thread::sleep_for(delay);
        return MemoryKeychain::write(service, account, text);
    }
    std::optional<QString> remove(const QString& service, const QString& account) override
    {
        std::this_thread::sleep_for(delay);
        return MemoryKeychain::remove(service, account);
    }
    static constexpr std::chrono::milliseconds delay{3000};
};

struct SettingsWindow : ::testing::Test {
    StudioTest::FreshSettings fresh;
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    QTemporaryDir folder{QStringLiteral(OXB_TEST_TMP "/settings-XXXXXX")};
    Platform::Settings::SettingsStore connectionSettings{folder.filePath("zorlo.ini"), QSettings::IniFormat};
    std::shared_ptr<ZorloKeychain> keychain = std::make_shared<MemoryKeychain>();
    std::unique_ptr<ZorloConnection> connection;
    std::unique_ptr<SettingsView> view;

    SettingsView& open()
    {
        connection = std::make_unique<ZorloConnection>(connectionSettings, keychain);
        view = std::make_unique<SettingsView>(model, *connection);
        themed(view.get());
        view->show();
        settle();
        return *view;
    }
    // Turns the event loop until the keyring has answered every change asked of it.
    bool answered() const
    {
        return QTest::qWaitFor([&] { return !connection->keyringBusy(); }, 30000);
    }
    static void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
};

} // namespace

TEST(SettingsTexts, CountInBuffersAndDeviceTitles)
{
    EXPECT_EQ(SettingsView::countInText(0), "0 bars");
    EXPECT_EQ(SettingsView::countInText(1), "1 bar");
    EXPECT_EQ(SettingsView::countInText(2), "2 bars");

    struct Case {
        AudioDeviceInfo::Range range;
        std::int64_t current;
        std::vector<std::int64_t> offered;
    };
    for (const Case& c : std::vector<Case>{
             {{64, 512}, 96, {96, 64, 128, 256, 512}},
             {{64, 512}, 256, {64, 128, 256, 512}},
             {{32, 1024}, 1024, {32, 64, 128, 256, 512, 1024}},
             {{600, 900}, 768, {768}}, // no ladder size inside the range
             {{0, 0}, 0, {0}},
         })
        EXPECT_EQ(AudioSettings::bufferEntries(c.range, c.current), c.offered) << c.current;

    AudioDeviceInfo desk;
    desk.name = "Desk";
    desk.inputNames = {"1", "2"};
    desk.outputNames = {"1", "2", "3", "4"};
    EXPECT_EQ(AudioSettings::deviceTitle(desk), "Desk  (2 in / 4 out)");
}

TEST_F(SettingsWindow, DefaultsAreStoredOnlyOnceChangedAndNewSongsTakeThem)
{
    SettingsView& window = open();
    ASSERT_EQ(window.appearanceChips().size(), 3);
    EXPECT_TRUE(window.appearanceChips()[0]->isOn());
    EXPECT_FALSE(window.appearanceChips()[2]->isOn());
    EXPECT_EQ(window.countIn()->value(), 2);
    EXPECT_DOUBLE_EQ(window.clickLevel()->value(), 0.5);
    EXPECT_EQ(window.clickSound()->value(), "Drums");
    EXPECT_FALSE(window.audioPanelHint()->isHidden()) << "no song open: the hint only";
    EXPECT_TRUE(window.audio()->isHidden());
    grabSettings(window, "settings-defaults");

    // A song made before any change keeps its own defaults.
    const Song untouched = model.createSong(StudioTest::scratch("settings-a") / "A.talvek", "A").song;
    EXPECT_FALSE(Platform::Settings::SettingsStore::shared().contains(SettingsView::countInKey));

    window.appearanceChips()[2]->click();
    EXPECT_EQ(SettingValue::read(Appearance::settingsKey).toString(), "dark");
    EXPECT_TRUE(window.appearanceChips()[2]->isOn());
    EXPECT_FALSE(window.appearanceChips()[0]->isOn());

    // The stepper stops at 0 and 8; one bar is singular.
    for (int i = 0; i < 3; ++i)
        window.countIn()->minusButton()->click();
    EXPECT_EQ(SettingValue::read(SettingsView::countInKey).toLongLong(), 0);
    EXPECT_FALSE(window.countIn()->minusButton()->isEnabled());
    window.countIn()->plusButton()->click();
    EXPECT_EQ(window.countIn()->value(), 1);
    for (int i = 0; i < 9; ++i)
        window.countIn()->plusButton()->click();
    EXPECT_EQ(window.countIn()->value(), 8);
    EXPECT_FALSE(window.countIn()->plusButton()->isEnabled());

    window.clickLevel()->setAccessibleCurrent(0.25);
    emit window.clickSound()->selectionEdited(QString("tick"));
    const Song made = model.createSong(StudioTest::scratch("settings-b") / "B.talvek", "B").song;
    EXPECT_EQ(made.countInBars, 8);
    EXPECT_DOUBLE_EQ(made.clickLevel, 0.25);
    EXPECT_EQ(made.clickSound, ClickSound::tick);
    EXPECT_NE(untouched.countInBars, 8);

    // A value stored elsewhere shows at once.
    SettingValue::write(SettingsView::countInKey, 3);
    EXPECT_EQ(window.countIn()->value(), 3);
}

TEST_F(SettingsWindow, TheWorkspaceKeyIsSavedTrimmedAndForgotten)
{
    SettingsView& window = open();
    EXPECT_EQ(window.keyField()->placeholderText(), SettingsView::noKeyPlaceholder);
    EXPECT_TRUE(window.forgetButton()->isHidden());
    EXPECT_EQ(window.status()->text(), QString::fromUtf8("No token and no model server \u2014 Zorlo answers from the lab source."));

    // Blank: Save is off and Return does nothing.
    type(window.keyField(), " \t ");
    EXPECT_FALSE(window.saveButton()->isEnabled());
    QTest::keyClick(window.keyField(), Qt::Key_Return);
    EXPECT_EQ(connection->token(), std::nullopt);

    type(window.keyField(), "  sk-typed-1  ");
    EXPECT_TRUE(window.saveButton()->isEnabled());
    QTest::keyClick(window.keyField(), Qt::Key_Return);
    EXPECT_EQ(connection->token(), QString("sk-typed-1"));
    ASSERT_TRUE(answered());
    EXPECT_EQ(keychain->read(ZorloConnection::keychainService, ZorloConnection::keychainAccount), QString("sk-typed-1"));
    EXPECT_EQ(window.keyField()->text(), "");
    EXPECT_EQ(window.keyField()->placeholderText(), SettingsView::keyPlaceholder(true));
    EXPECT_FALSE(window.forgetButton()->isHidden());
    EXPECT_EQ(window.status()->text(), "Signed in to api.vorn.space")
        << "an empty host names the default platform, and the saving is said no more once it landed";

    // A blank Return leaves the kept key alone.
    type(window.keyField(), "   ");
    QTest::keyClick(window.keyField(), Qt::Key_Return);
    EXPECT_EQ(connection->token(), QString("sk-typed-1"));

    // The host is written at every keystroke; a plain-http host never gets the key.
    type(window.hostField(), "http://vorn.example");
    EXPECT_EQ(connectionSettings.value(ZorloConnection::hostKey).toString(), "http://vorn.example");
    EXPECT_FALSE(window.status()->text().startsWith("Signed in")) << window.status()->text().toStdString();
    EXPECT_EQ(connection->platformToken(), std::nullopt);
    type(window.hostField(), "https://vorn.example");
    EXPECT_EQ(window.status()->text(), "Signed in to vorn.example");
    grabSettings(window, "settings-key-kept");

    // Forget works with an empty field.
    window.keyField()->clear();
    window.forgetButton()->click();
    EXPECT_EQ(connection->token(), std::nullopt);
    ASSERT_TRUE(answered());
    EXPECT_EQ(keychain->read(ZorloConnection::keychainService, ZorloConnection::keychainAccount), std::nullopt);
    EXPECT_TRUE(window.forgetButton()->isHidden());
    EXPECT_EQ(window.keyField()->placeholderText(), SettingsView::noKeyPlaceholder);

    type(window.modelServerField(), "http://192.168.1.20:8722");
    EXPECT_EQ(window.status()->text(),
              QString::fromUtf8("No token \u2014 the lab source, or the model server at 192.168.1.20"));
}

// The keyring refuses the key: it is used for the session, never said to be kept, and the refusal
// stands beside the status line.
TEST_F(SettingsWindow, AKeyTheKeyringRefusesIsUsedForTheSessionAndTheRefusalIsSaid)
{
    keychain = std::make_shared<RefusingKeychain>();
    SettingsView& window = open();
    type(window.keyField(), "sk-refused-1");
    window.saveButton()->click();
    ASSERT_TRUE(answered());
    EXPECT_EQ(connection->token(), QString("sk-refused-1"));
    EXPECT_EQ(keychain->read(ZorloConnection::keychainService, ZorloConnection::keychainAccount), std::nullopt);
    EXPECT_EQ(window.keyField()->text(), "") << "the typed key does not stay in the field";
    EXPECT_EQ(window.keyField()->placeholderText(), SettingsView::keyPlaceholder(true, false, true));
    EXPECT_NE(window.keyField()->placeholderText(), SettingsView::keyPlaceholder(true)) << "never said to be kept";
    EXPECT_FALSE(window.forgetButton()->isHidden());
    EXPECT_EQ(window.status()->text(),
              "The keyring refused the key: locked; it is used until the studio quits. Signed in to api.vorn.space");
    grabSettings(window, "settings-key-refused");
}

// The key typed and Return pressed as a person does, with a keyring that answers after three
// seconds: the window goes on answering meanwhile, says the key is being saved, then that it is.
TEST_F(SettingsWindow, ASlowKeyringNeverHoldsTheWindow)
{
    keychain = std::make_shared<LateKeychain>();
    SettingsView& window = open();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_NO_FATAL_FAILURE(user::click(window.keyField()));
    ASSERT_EQ(QApplication::focusWidget(), window.keyField()) << StudioTest::focusName();
    const auto held = [&] { return keychain->read(ZorloConnection::keychainService, ZorloConnection::keychainAccount); };

    // The window's turns are metered while it works, not while the test grabs its pictures.
    std::optional<Platform::ViewKit::Testing::EventLoopTurns> turns;
    double longest = 0;
    const auto meter = [&] {
        turns.emplace();
        ASSERT_TRUE(turns->works());
    };
    const auto pause = [&] { longest = std::max(longest, turns->longestHeld().held); };
    ASSERT_NO_FATAL_FAILURE(meter());
    // The keys come as the display brings them: within a turn of the event loop.
    QTimer::singleShot(0, [] {
        user::type(" sk-late-1 ");
        user::key(Qt::Key_Return);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.keyField()->text().isEmpty(); }, 10000))
        << "the keys went to " << StudioTest::focusName();
    settle();
    pause();
    EXPECT_EQ(connection->token(), QString("sk-late-1")) << "the assistant uses the newest key at once";
    EXPECT_EQ(held(), std::nullopt);
    EXPECT_EQ(window.status()->text(), QString::fromUtf8("Saving the key in the keyring\u2026 Signed in to api.vorn.space"));
    EXPECT_EQ(window.keyField()->placeholderText(), SettingsView::keyPlaceholder(true, true));
    EXPECT_NE(window.keyField()->placeholderText(), SettingsView::keyPlaceholder(true));
    grabSettings(window, "settings-key-saving");

    ASSERT_NO_FATAL_FAILURE(meter());
    ASSERT_TRUE(answered());
    settle();
    pause();
    EXPECT_EQ(held(), QString("sk-late-1"));
    EXPECT_EQ(window.status()->text(), "Signed in to api.vorn.space");
    EXPECT_EQ(window.keyField()->placeholderText(), SettingsView::keyPlaceholder(true));
    EXPECT_FALSE(window.forgetButton()->isHidden());
    std::printf("longest turn of the window while the key was saved: %.0f ms\n", longest);
    EXPECT_LT(longest, 200) << "ms the window stood still";
    grabSettings(window, "settings-key-saved");
}

// A keyring that takes `delay` over each write and then keeps the key in a file: what it holds
// outlives the process that wrote it, as the Secret Service's items do.
class FileKeychain : public MemoryKeychain {
public:
    FileKeychain(QString file, std::chrono::milliseconds delay) : file_(std::move(file)), delay_(delay) {}
    std::optional<QString> write(const QString&, const QString&, const QString& text) override
    {
        std::this_thread::sleep_for(delay_);
        QFile kept(file_);
        if (!kept.open(QIODevice::WriteOnly) || kept.write(text.toUtf8()) < 0) return QString("unwritable");
        return std::nullopt;
    }
    std::optional<QString> remove(const QString&, const QString&) override
    {
        std::this_thread::sleep_for(delay_);
        return QFile::remove(file_) || !QFile::exists(file_) ? std::nullopt : std::optional<QString>("unremovable");
    }

private:
    QString file_;
    std::chrono::milliseconds delay_;
};

std::int64_t monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct KeyAtTheEnd {
    QString kept;      // what the keyring holds after the process ended
    std::int64_t quit; // ms from the quit to the process's end, as the parent sees it
    bool forgetMarked; // a Forget left for the next start
};

// A studio process that saves a key (or forgets the one the keyring holds) and quits at once, with a
// keyring that takes `delay` over it. (A child of its own that starts afresh, as the process's end
// is tried in; one a test, since a child runs its test's body again up to its own death test.)
KeyAtTheEnd quitWithAKeyOnItsWay(std::chrono::milliseconds delay, bool forget = false)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString file = QStringLiteral(OXB_TEST_TMP "/key-at-the-end-%1%2").arg(delay.count()).arg(forget ? "-forget" : "");
    const QString quitAt = file + ".quit";
    const QString marked = file + ".forgotten";
    for (const QString& made : {file, quitAt, marked})
        QFile::remove(made);
    if (forget) {
        QFile held(file);
        EXPECT_TRUE(held.open(QIODevice::WriteOnly) && held.write("sk-before") > 0);
    }
    EXPECT_EXIT(
        {
            Platform::Settings::SettingsStore settings(file + ".ini", QSettings::IniFormat);
            ZorloForgetMarker marker(marked);
            ZorloConnection connection(settings, std::make_shared<FileKeychain>(file, delay), nullptr,
                                       ZorloConnection::KeyRead::now, &marker);
            connection.setToken(forget ? "" : "sk-at-the-end");
            QFile at(quitAt);
            if (at.open(QIODevice::WriteOnly)) at.write(QByteArray::number(qint64(monotonicMs())));
            at.close();
            OxbaneStudio::endProcess(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::int64_t ended = monotonicMs();
    QFile at(quitAt), kept(file);
    const std::int64_t began = at.open(QIODevice::ReadOnly) ? at.readAll().toLongLong() : ended;
    return {kept.open(QIODevice::ReadOnly) ? QString::fromUtf8(kept.readAll()) : QString(), ended - began,
            QFileInfo(marked).isFile()};
}

// A key saved or forgotten just before the quit reaches a keyring that answers within the quit's
// wait; a stalled keyring holds the quit no more than that second, and a Forget it has not done
// is left marked for the next start, which removes the key before reading it.
TEST(SettingsKeyAtTheEndDeathTest, AKeyringThatAnswersWithinTheQuitsSecondGetsTheChange)
{
    EXPECT_EQ(quitWithAKeyOnItsWay(std::chrono::milliseconds(100)).kept, "sk-at-the-end");
    const KeyAtTheEnd forgotten = quitWithAKeyOnItsWay(std::chrono::milliseconds(100), true);
    EXPECT_EQ(forgotten.kept, "");
    EXPECT_FALSE(forgotten.forgetMarked) << "a Forget the keyring did is not left for the next start";
}

TEST(SettingsKeyAtTheEndDeathTest, AStalledKeyringHoldsTheQuitASecondAtMostAndLosesNoForget)
{
    for (const bool forget : {false, true}) {
        SCOPED_TRACE(forget ? "a Forget" : "a Save");
        const KeyAtTheEnd end = quitWithAKeyOnItsWay(std::chrono::milliseconds(10000), forget);
        EXPECT_EQ(end.kept, forget ? "sk-before" : "");
        // The quit waits 0.6 s at most for the keyring and the mark; the rest is the process's end and
        // the parent hearing of it, on a machine that may be busy.
        EXPECT_LT(end.quit, 1500) << "ms from the quit to the process's end, with a keyring stalled for 10 s";
        EXPECT_EQ(end.forgetMarked, forget);
        std::printf("%s with the keyring stalled: the quit took %lld ms; a Forget %s\n", forget ? "Forget" : "Save",
                    static_cast<long long>(end.quit), end.forgetMarked ? "is marked for the next start" : "is not marked");
    }
}

// The window against a real keyring: a private gnome-keyring-daemon, read back by secret-tool.
TEST(SettingsKeyring, SaveAndForgetReachTheKeyring)
{
    KeyringSession keyring(QStringLiteral(OXB_TEST_TMP "/settings-keyring-XXXXXX"));
    if (!keyring.ready)
        GTEST_SKIP() << "keyring test skipped: " << keyring.problem;
    StudioTest::clearSettings();
    StudioTest::Studio studio;
    QTemporaryDir folder(QStringLiteral(OXB_TEST_TMP "/settings-keyring-ini-XXXXXX"));
    Platform::Settings::SettingsStore settings(folder.filePath("zorlo.ini"), QSettings::IniFormat);
    ZorloConnection connection(settings, std::make_shared<SecretServiceKeychain>());
    SettingsView window(*studio.model, connection);
    window.keyField()->setText(" sk-window-81 ");
    window.saveButton()->click();
    auto lookup = [&] {
        return keyring.secretTool(
            {"lookup", "server", ZorloConnection::keychainService, "user", ZorloConnection::keychainAccount});
    };
    const auto answered = [&] { return QTest::qWaitFor([&] { return !connection.keyringBusy(); }, 30000); };
    ASSERT_TRUE(answered());
    EXPECT_EQ(lookup(), "sk-window-81");
    EXPECT_FALSE(window.forgetButton()->isHidden());
    window.forgetButton()->click();
    ASSERT_TRUE(answered());
    EXPECT_EQ(lookup(), "");
    EXPECT_TRUE(window.forgetButton()->isHidden());
}

// With no Secret Service at all (a session bus that does not exist), in a child process so that no
// other test's keyring connection is reused.
TEST(SettingsNoKeyring, TheRefusalIsShown)
{
    QTemporaryDir home(QStringLiteral(OXB_TEST_TMP "/settings-nokeyring-XXXXXX"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath("no-bus"));
    environment.insert("OXB_SETTINGS_NO_KEYRING_CHILD", "1");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SettingsNoKeyringChild.*"});
    ASSERT_TRUE(child.waitForFinished(-1));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(SettingsNoKeyringChild, SavesAKeyWithoutAKeyring)
{
    if (qgetenv("OXB_SETTINGS_NO_KEYRING_CHILD").isEmpty())
        GTEST_SKIP() << "runs only as the child of SettingsNoKeyring";
    StudioTest::Studio studio;
    QTemporaryDir folder(QStringLiteral(OXB_TEST_TMP "/settings-nokeyring-ini-XXXXXX"));
    Platform::Settings::SettingsStore settings(folder.filePath("zorlo.ini"), QSettings::IniFormat);
    ZorloConnection connection(settings, std::make_shared<SecretServiceKeychain>());
    SettingsView window(*studio.model, connection);
    window.keyField()->setText("sk-nowhere-82");
    window.saveButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !connection.keyringBusy(); }, 30000));
    EXPECT_EQ(connection.token(), QString("sk-nowhere-82")) << "used for the session";
    EXPECT_EQ(window.keyField()->placeholderText(), SettingsView::keyPlaceholder(true, false, true));
    EXPECT_TRUE(window.status()->text().startsWith("The keyring refused the key: ")) << window.status()->text().toStdString();
}

namespace {

Platform::Audio::VirtualDeviceConfig deskConfig()
{
    Platform::Audio::VirtualDeviceConfig c;
    c.name = "Settings Desk";
    c.uid = "test.settings.desk";
    c.inputBuffers = {2};
    c.outputBuffers = {4};
    c.inputLatency = 32;
    c.outputLatency = 40;
    c.bufferFrames = 256;
    c.minBufferFrames = 64;
    c.maxBufferFrames = 512;
    return c;
}

struct AudioRows : SettingsWindow {
    std::unique_ptr<StudioTest::VirtualRig> rig;

    void SetUp() override
    {
        SettingsWindow::SetUp();
        rig = std::make_unique<StudioTest::VirtualRig>(deskConfig(), 8);
        SongDocument document = model.createSong(StudioTest::scratch("settings-audio") / "Song.talvek", "Desk");
        document.song.deviceUID = rig->config.uid;
        model.window.alert = [](const AppModel::Alert&) { return true; };
        model.load(std::move(document), true);
        ASSERT_TRUE(model.device) << model.deviceError.value_or("");
        rig->drive(model.engine);
    }
    void TearDown() override
    {
        model.closeSong();
        rig->halt();
    }
    QStringList titles(StudioPicker* picker)
    {
        QMenu menu;
        picker->buildMenu(menu);
        QStringList list;
        for (QAction* action : menu.actions())
            list << action->text();
        return list;
    }
};

} // namespace

TEST_F(AudioRows, ShowTheOpenDeviceAndItsRoundTrip)
{
    SettingsView& window = open();
    AudioSettings* audio = window.audio();
    EXPECT_TRUE(window.audioPanelHint()->isHidden());
    ASSERT_TRUE(audio->devicePicker());
    EXPECT_EQ(audio->devicePicker()->selection().toString(), "test.settings.desk");
    EXPECT_TRUE(titles(audio->devicePicker()).contains("Settings Desk  (2 in / 4 out)"));
    EXPECT_FALSE(titles(audio->devicePicker()).contains("No device"));
    ASSERT_TRUE(audio->bufferPicker());
    EXPECT_EQ(titles(audio->bufferPicker()), (QStringList{"64 frames", "128 frames", "256 frames", "512 frames"}));
    EXPECT_EQ(audio->bufferPicker()->value(), "256 frames");
    EXPECT_EQ(audio->rate()->text(), "48000 Hz");
    EXPECT_EQ(audio->roundTrip()->text(), QString("%1 samples (reported)").arg(model.reported));
    EXPECT_EQ(audio->roundTrip()->role(), &StudioPalette::warn);
    EXPECT_TRUE(audio->measureButton()->isEnabled());
    grabSettings(window, "settings-audio-reported");

    model.measured = 301;
    emit model.changed();
    settle();
    EXPECT_EQ(audio->roundTrip()->text(), "301 samples (measured)");
    EXPECT_EQ(audio->roundTrip()->role(), nullptr);
    EXPECT_EQ(audio->roundTrip()->toolTip(), QString("Measured by loopback; the device reports %1.").arg(model.reported));

    // The trim stops at its limits and is no undo step.
    const size_t steps = model.history.undos.size();
    model.songBinding().edit([](Song& s) { s.trimSamples = 1999; });
    settle();
    EXPECT_EQ(audio->trim()->value(), 1999);
    audio->trim()->plusButton()->click();
    audio->trim()->plusButton()->click();
    EXPECT_EQ(model.doc->song.trimSamples, 2000);
    EXPECT_FALSE(audio->trim()->plusButton()->isEnabled());
    model.songBinding().edit([](Song& s) { s.trimSamples = -2000; });
    settle();
    EXPECT_FALSE(audio->trim()->minusButton()->isEnabled());
    EXPECT_EQ(model.history.undos.size(), steps);

    emit audio->outputs()->selectionEdited(QVariant::fromValue(qint64(2)));
    EXPECT_EQ(model.doc->song.musicOutput, 2);

    // While playing, device, buffer and measurement are off; trim and outputs stay.
    model.play();
    settle();
    ASSERT_TRUE(model.isPlaying);
    EXPECT_FALSE(audio->devicePicker()->isEnabled());
    EXPECT_FALSE(audio->bufferPicker()->isEnabled());
    EXPECT_FALSE(audio->measureButton()->isEnabled());
    EXPECT_TRUE(audio->trim()->isEnabled());
    EXPECT_TRUE(audio->outputs()->isEnabled());
    model.stop();
}

// The trim's buttons, clicked from 0 up and down again: each press reads the count as English counts it,
// on the row and in the buttons' names a reader hears.
TEST_F(AudioRows, TheTrimCountsOneSampleAsOne)
{
    SettingsView& window = open();
    StudioStepper* trim = window.audio()->trim();
    ASSERT_TRUE(trim);
    ASSERT_EQ(trim->value(), 0);
    struct Press {
        bool more;
        const char* reads;
    };
    const Press presses[] = {
        {true, "1 sample"}, {true, "2 samples"}, {false, "1 sample"}, {false, "0 samples"},
        {false, "-1 sample"}, {false, "-2 samples"},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.reads);
        user::click(press.more ? trim->plusButton() : trim->minusButton());
        settle();
        const QString reads = QString::fromUtf8(press.reads);
        EXPECT_EQ(trim->plusButton()->accessibleName().toStdString(), ("More, Trim, " + reads).toStdString());
        EXPECT_EQ(trim->minusButton()->accessibleName().toStdString(), ("Less, Trim, " + reads).toStdString());
    }
    EXPECT_EQ(model.doc->song.trimSamples, -2);
}

TEST_F(AudioRows, WithoutInputsThereIsNothingToMeasureThrough)
{
    SettingsView& window = open();
    ASSERT_TRUE(window.audio()->measureButton()->isEnabled());
    const AudioDeviceInfo open = *model.device;
    model.device->inputNames.clear();
    emit model.changed();
    settle();
    ASSERT_TRUE(window.audio()->measureButton());
    EXPECT_FALSE(window.audio()->measureButton()->isEnabled());
    model.device = open;
    emit model.changed();
    settle();
    EXPECT_TRUE(window.audio()->measureButton()->isEnabled());
}

TEST_F(AudioRows, TheBufferPickerReopensTheDevice)
{
    SettingsView& window = open();
    emit window.audio()->bufferPicker()->selectionEdited(QVariant::fromValue(qint64(128)));
    rig->drive(model.engine);
    settle();
    EXPECT_EQ(model.engine.bufferFrames(), 128);
    EXPECT_EQ(model.doc->song.bufferFrames, 128);
    ASSERT_TRUE(window.audio()->bufferPicker());
    EXPECT_EQ(window.audio()->bufferPicker()->value(), "128 frames");
}

TEST_F(AudioRows, AnOpenErrorLeavesTheDeviceRowAndRetry)
{
    SettingsView& window = open();
    model.deviceError = "Settings Desk: the device is busy";
    emit model.changed();
    settle();
    AudioSettings* audio = window.audio();
    ASSERT_TRUE(audio->errorText());
    EXPECT_EQ(audio->errorText()->text(), "Settings Desk: the device is busy");
    EXPECT_EQ(audio->errorText()->role(), &StudioPalette::record);
    EXPECT_EQ(audio->bufferPicker(), nullptr);
    EXPECT_EQ(audio->trim(), nullptr);
    grabSettings(window, "settings-audio-error");
    audio->retryButton()->click();
    rig->drive(model.engine);
    settle();
    EXPECT_FALSE(model.deviceError.has_value());
    EXPECT_NE(audio->bufferPicker(), nullptr);
}

TEST_F(AudioRows, WithoutAnOpenDeviceOnlyTheDeviceRowIsShown)
{
    SettingsView& window = open();
    rig->unplug();
    model.device.reset();
    emit model.changed();
    settle();
    AudioSettings* audio = window.audio();
    EXPECT_EQ(audio->devicePicker()->selection().toString(), "");
    EXPECT_EQ(audio->devicePicker()->value(), "No device");
    EXPECT_EQ(titles(audio->devicePicker()).value(0), "No device");
    EXPECT_EQ(audio->bufferPicker(), nullptr);
    EXPECT_EQ(audio->measureButton(), nullptr);
    rig->plugBack();
}
