#include "Platform/ViewKit/Presenter.h"
#include "Platform/ViewKit/ScriptedPresenter.h"
#include "Platform/ViewKit/SessionBus.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "Platform/ViewKit/tests/PrivateSessionBus.h"
#include "Platform/ViewKit/tests/TestApp.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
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

// --- Show in the file manager, against a file manager of the test's own on a private bus ---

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
    Testing::PrivateSessionBus bus(folder.path());
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    // Before the first use of the session bus in this program, which the kit reaches off the window's
    // thread: the reveal asks the bus only once it is settled.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    SessionBus::reach();
    ASSERT_TRUE(QTest::qWaitFor(SessionBus::settled, 10000));
    ASSERT_TRUE(SessionBus::connection().has_value());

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
