#include "Platform/Settings/SettingsStore.h"
#include "Platform/ViewKit/Presenter.h"
#include "Platform/ViewKit/ScriptedPresenter.h"
#include "Platform/ViewKit/tests/OwnProgram.h"
#include "Platform/ViewKit/tests/TestApp.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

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

}  // namespace
