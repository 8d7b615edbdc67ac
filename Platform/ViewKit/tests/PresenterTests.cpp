#include "Platform/Settings/SettingsStore.h"
#include "Platform/ViewKit/Presenter.h"
#include "Platform/ViewKit/ScriptedPresenter.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "Platform/ViewKit/tests/OwnProgram.h"
#include "Platform/ViewKit/tests/TestApp.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

using namespace Platform::ViewKit;

namespace {

TEST(Presenter, ScriptedPresenterAnswersInOrderThenCancels) {
    auto scripted = std::make_shared<ScriptedPresenter>();
    scripted->alertAnswers = {AlertAnswer::first};
    scripted->promptAnswers = {QStringLiteral("  Crunch  ")};
    scripted->openAnswers = {{QStringLiteral("/songs/a.talvek")}};
    {
        ScopedPresenter scope(scripted);
        Presenter& p = Presenter::current();
        EXPECT_EQ(p.alert({.title = QStringLiteral("Delete?"), .firstButton = QStringLiteral("Delete"),
                           .secondButton = QStringLiteral("Cancel")}),
                  AlertAnswer::first);
        EXPECT_EQ(p.alert({}), AlertAnswer::second);  // an empty queue cancels
        EXPECT_EQ(p.prompt({.title = QStringLiteral("Save Board")}), QStringLiteral("  Crunch  "));
        EXPECT_FALSE(p.prompt({}).has_value());
        EXPECT_EQ(p.openPanel({.directories = true}), QStringList{QStringLiteral("/songs/a.talvek")});
        EXPECT_TRUE(p.openPanel({}).isEmpty());
        EXPECT_FALSE(p.savePanel({.suggestedName = QStringLiteral("Untitled")}).has_value());
        p.reveal(QStringLiteral("/tmp/x"));
    }
    ASSERT_EQ(scripted->alerts.size(), 2);
    EXPECT_EQ(scripted->alerts[0].title, QStringLiteral("Delete?"));
    EXPECT_EQ(scripted->savePanels[0].suggestedName, QStringLiteral("Untitled"));
    EXPECT_EQ(scripted->revealed, QStringList{QStringLiteral("/tmp/x")});
    // Leaving the scope puts the built-in presenter back.
    EXPECT_EQ(dynamic_cast<ScriptedPresenter*>(&Presenter::current()), nullptr);
}

// --- File dialogs, over two starts of a program on a slow disk ---

// Does `step` once a file dialog stands over the application, from within the dialog's own loop.
void whenAFileDialogStands(std::function<void(QFileDialog&)> step) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, step] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || QGuiApplication::focusWindow() != dialog->windowHandle()) return;
        poll->stop();
        poll->deleteLater();
        step(*dialog);
        // A step that failed part way leaves no dialog standing for ever.
        if (::testing::Test::HasFailure() && dialog->isVisible()) dialog->reject();
    });
    poll->start();
}

// Keys as a person presses them: to the window that has the keyboard, which hands them to its focus
// widget, or to a list of completions open under the field.
void type(const QString& text) {
    for (const QChar c : text) QTest::keyClick(QGuiApplication::focusWindow(), c.toLatin1());
}
// Return in the file name field; a list of completions the typing opened is closed first, as a
// person would, or Return would take a completion instead.
void confirm() {
    QCoreApplication::processEvents();
    if (QApplication::activePopupWidget()) QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
}

QString syncsOnTheMainThread(const QString& log) {
    QFile file(log);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The user goes into a folder in an Open dialog and chooses a file there; the next start's dialog,
// asked for the last place, opens in that folder with it in its history, and is cancelled. On a disk
// whose syncs take 300 ms, neither close (accept or cancel) syncs anything on the window's thread.
TEST(FileDialogs, TheLastFolderOutlivesTheProgramAndClosingWaitsForNoDisk) {
    const QString start = qEnvironmentVariable("OXB_DIALOG_START");
    const QString songs = qEnvironmentVariable("OXB_DIALOG_SONGS");
    const QString syncs = qEnvironmentVariable("OXB_SLOW_SYNC_LOG");
    if (start.isEmpty()) {
        QTemporaryDir folder(QStringLiteral(OXB_TEST_TMP "/file-dialogs-XXXXXX"));
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Songs/Riffs")));
        QFile riff(folder.filePath(QStringLiteral("Songs/Riffs/Riff.wav")));
        ASSERT_TRUE(riff.open(QIODevice::WriteOnly));
        riff.close();
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("OXB_DIALOG_SONGS"), folder.filePath(QStringLiteral("Songs")));
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(OXB_TEST_SLOW_SYNC));
        environment.insert(QStringLiteral("OXB_SLOW_SYNC_MS"), QStringLiteral("300"));
        environment.insert(QStringLiteral("OXB_SLOW_SYNC_LOG"), folder.filePath(QStringLiteral("main-thread-syncs")));
        for (const char* which : {"first", "next"}) {
            SCOPED_TRACE(std::string("the ") + which + " start");
            environment.insert(QStringLiteral("OXB_DIALOG_START"), QString::fromLatin1(which));
            ASSERT_NO_FATAL_FAILURE(Testing::runInAProgramOfItsOwn(environment));
        }
        return;
    }

    testApp();
    QCoreApplication::setOrganizationName(QStringLiteral("Oxbane Tests"));
    QCoreApplication::setApplicationName(QStringLiteral("File Dialogs"));
    Platform::Settings::SettingsStore::shared();
    const QString riffs = songs + QStringLiteral("/Riffs");
    WidgetPresenter presenter;
    QFile::remove(syncs);  // what the start itself synced is not the dialog's
    if (start == QLatin1String("first")) {
        whenAFileDialogStands([](QFileDialog& dialog) {
            ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget())) << "the file name field has no keyboard";
            type(QStringLiteral("Riffs"));
            confirm();
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.directory().dirName() == QLatin1String("Riffs"); }, 10000));
            type(QStringLiteral("Riff.wav"));
            confirm();
        });
        EXPECT_EQ(presenter.openPanel({.title = QStringLiteral("Import Audio"), .directory = songs}).join(u' ').toStdString(),
                  (riffs + QStringLiteral("/Riff.wav")).toStdString());
    } else {
        whenAFileDialogStands([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.directory().absolutePath().toStdString(), riffs.toStdString());
            EXPECT_TRUE(dialog.history().contains(riffs)) << dialog.history().join(u' ').toStdString();
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        });
        EXPECT_TRUE(presenter.openPanel({.title = QStringLiteral("Attach")}).isEmpty());
    }
    QTest::qWait(100);  // the turns in which the dialog goes
    EXPECT_EQ(syncsOnTheMainThread(syncs).toStdString(), "") << "closing the dialog waited for the disk";
    ASSERT_TRUE(Platform::Settings::SettingsStore::shared().flush());
}

// --- Show in the file manager, against a file manager of the test's own on a private bus ---

// A session bus of the test's own: a dbus-daemon it starts, its configuration in `folder`, gone with
// it. It starts no service of the machine's when a name is asked for: a file manager installed here
// plays no part.
class PrivateSessionBus {
public:
    explicit PrivateSessionBus(const QString& folder) {
        QFile config(folder + QStringLiteral("/bus.conf"));
        if (!config.open(QIODevice::WriteOnly)) return;
        // The session bus's own policy, without its service folders.
        config.write(QStringLiteral("<busconfig><type>session</type><listen>unix:tmpdir=%1</listen><auth>EXTERNAL</auth>"
                                    "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                    "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                         .arg(QDir::tempPath())
                         .toUtf8());
        config.close();
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                     QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(-1)) return;
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(-1)) {
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateSessionBus() {
        daemon_.terminate();
        daemon_.waitForFinished(-1);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
    QString address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

enum class Answer { atOnce, afterThreeSeconds, never };

// The file manager's interface, answering ShowItems as told, on a thread and a connection of its own.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    FakeFileManager(const QString& address, Answer answer)
        : connection(QDBusConnection::connectToBus(address, QStringLiteral("fakeFileManager"))), answer_(answer) {}
    QDBusConnection connection;
    std::atomic<int> asked = 0;

public slots:
    void ShowItems(const QStringList&, const QString&, const QDBusMessage& call) {
        ++asked;
        if (answer_ == Answer::atOnce) return;
        call.setDelayedReply(true);
        if (answer_ == Answer::afterThreeSeconds)
            QTimer::singleShot(3000, this, [this, call] { connection.send(call.createReply()); });
    }

private:
    const Answer answer_;
};

QStringList linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// "Show in Folder" clicked in a window: the file manager selects the item, or when it is missing, says
// nothing for two seconds or answers only after three, the folder opens instead, once. The window's
// turns stay short all the while.
TEST(Reveal, TheWindowGoesOnWhileTheFileManagerTakesItsTimeAndTheFolderOpensOnceWithoutIt) {
    testApp();
    QTemporaryDir folder(QStringLiteral(OXB_TEST_TMP "/reveal-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    PrivateSessionBus bus(folder.path());
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    // Before the first use of the session bus in this program.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());

    // The desktop's opener, which the folder goes to: it notes what it was given.
    const QString opened = folder.filePath(QStringLiteral("opened"));
    QFile opener(folder.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(opened).toUtf8());
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", folder.path().toUtf8() + ':' + qgetenv("PATH"));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Exports")));
    const QString item = folder.filePath(QStringLiteral("Exports/Night.wav"));
    QFile(item).open(QIODevice::WriteOnly);
    const QString itemFolder = QUrl::fromLocalFile(folder.filePath(QStringLiteral("Exports"))).toString();

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Show in Folder"));
    layout->addWidget(button);
    WidgetPresenter presenter;
    QObject::connect(button, &QPushButton::clicked, [&] { presenter.reveal(item); });
    window.resize(200, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Case {
        const char* name;
        std::optional<Answer> answer;  // none: no file manager on the bus
        bool opensTheFolder;
        int watchedMs;  // how long the test watches after the click
    };
    const Case cases[] = {
        {"the file manager answers at once", Answer::atOnce, false, 2500},
        {"the file manager answers after three seconds", Answer::afterThreeSeconds, true, 3800},
        {"the file manager never answers", Answer::never, true, 2800},
        {"no file manager", std::nullopt, true, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(opened);
        QThread managerThread;
        std::unique_ptr<FakeFileManager> manager;
        struct Stop {
            QThread& thread;
            std::unique_ptr<FakeFileManager>& manager;
            ~Stop() {
                if (manager) QDBusConnection::disconnectFromBus(manager->connection.name());
                thread.quit();
                thread.wait();
            }
        } stop{managerThread, manager};
        if (c.answer) {
            manager = std::make_unique<FakeFileManager>(bus.address(), *c.answer);
            manager->moveToThread(&managerThread);
            managerThread.start();
            ASSERT_TRUE(manager->connection.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), manager.get(),
                                                           QDBusConnection::ExportAllSlots));
            ASSERT_TRUE(manager->connection.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        }
        {
            Testing::EventLoopTurns turns;
            // Clicked in a turn of the loop, as the window system's events come.
            QTimer::singleShot(0, &window, [&] {
                QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button->mapTo(&window, button->rect().center()));
            });
            QTest::qWait(c.watchedMs);
            EXPECT_LT(turns.longestHeld().held, 200.0) << "the window was held " << turns.longestHeld().held << " ms";
        }
        if (manager) EXPECT_EQ(manager->asked.load(), 1);
        // The opener runs on its own: its note may come a little after it was started.
        if (c.opensTheFolder) EXPECT_TRUE(QTest::qWaitFor([&] { return !linesOf(opened).isEmpty(); }, 10000));
        QTest::qWait(200);
        EXPECT_EQ(linesOf(opened).join(u' ').toStdString(), c.opensTheFolder ? itemFolder.toStdString() : "");
    }
}

}  // namespace

#include "PresenterTests.moc"
