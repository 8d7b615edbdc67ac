// The file dialogs as the studio's callers open them (through the widget presenter) and as a person
// uses them: clicks where the rows and buttons are, keys to the dialog's focus widget.
#include "Platform/Settings/SettingsStore.h"
#include "Platform/ViewKit/FileDialog.h"
#include "Platform/ViewKit/FolderModel.h"
#include "Platform/ViewKit/LocalPath.h"
#include "Platform/ViewKit/Presenter.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "Platform/ViewKit/tests/MainThreadFiles.h"
#include "Platform/ViewKit/tests/OwnProgram.h"
#include "Platform/ViewKit/tests/TestApp.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLocale>
#include <QHeaderView>
#include <QListWidget>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace Platform::ViewKit;

// Named, not file-local: the tests of this folder are built as one translation unit.
namespace fileDialogTests {

// The ceiling in milliseconds for one wait on the dialog, and also how long whenADialogStands lets
// a dialog stand after its step. The waits end as soon as their condition holds, so raising it
// costs time in failing runs but not in passing ones.
constexpr int waitMs = 10000;

// Counts the failed parts, fatal or not, that the running test has recorded so far. The count
// covers the cases already done too, so a caller compares it before and after a piece of work
// instead of testing it for zero. It needs a running test: outside one there is no current test
// info to read.
int failures() {
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int part = 0; part < result->total_part_count(); ++part)
        failed += result->GetTestPartResult(part).failed();
    return failed;
}

// Turns the loop until `done` or `ms` have passed, the loop sleeping between its events as the
// studio's does: QTest's own waits sleep 10 ms at a time inside a turn, which a meter of the
// window's turns reads as the window held for 10 ms.
bool untilInTheLoop(const std::function<bool()>& done, int ms) {
    // The loop is also the context of the connection below, and the timer, declared after it, is
    // destroyed first. No tick can therefore call quit on a loop that is gone.
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The time limit is looked at on a tick, so a wait may overrun by about the 5 ms between
        // ticks. The condition is asked again and again, here and once more for the result, so it
        // must be cheap and change nothing.
        if (done() || clock.elapsed() >= ms)
            loop.quit();
    });
    poll.start(5);
    // The condition is tried before the loop starts, so something already true costs no turn. The
    // last call of it tells success from timeout: a condition that never holds, as in the 20,000
    // takes test, simply runs the loop for the given time and returns false.
    if (!done())
        loop.exec();
    return done();
}

// Does `step` once a file dialog stands over the application and has the keyboard, from within the
// dialog's own loop; a step that failed part way leaves no dialog standing.
void whenADialogStands(std::function<void(FileDialog&)> step) {
    // The timer lives on the heap because this function returns at once. The caller then opens the
    // panel, which blocks in the dialog's own loop, and the timer ticks in there. So this has to
    // be called before openPanel or savePanel. The step is copied into the connection, while
    // whatever the step itself refers to must outlive the panel's call.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, step] {
        // A message box standing over the dialog is the active modal widget, so the cast gives
        // null and the poll goes on. The steps read rows and send keys as soon as they begin,
        // which is why the dialog must also be visible, have the focus window and name a folder
        // before the step runs.
        auto* dialog = qobject_cast<FileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || QGuiApplication::focusWindow() != dialog->windowHandle() ||
            dialog->folder().isEmpty())
            return;
        // Stopped before the step, because the step turns the loop itself in its clicks and waits,
        // and a timer still running would start the same step a second time inside the first. The
        // timer is handling its own signal here, so its deletion is left to the loop.
        poll->stop();
        poll->deleteLater();
        // An ASSERT that fails in a step returns from that step alone, and the panel's call would
        // go on waiting for a person. The count is compared, not just tested, since an earlier
        // case of the same test may have failed already and should not close this dialog.
        const int failedBefore = failures();
        step(*dialog);
        if (failures() > failedBefore && dialog->isVisible())
            dialog->reject();
        // Nor does a step that left it standing when it should have closed it.
        QTimer::singleShot(waitMs, dialog, [dialog] {
            if (!dialog->isVisible())
                return;
            ADD_FAILURE() << "the dialog stayed";
            dialog->reject();
        });
    });
    poll->start();
}

// The key goes to the focus window, and Qt hands it to that window's focus widget or to a
// shortcut. A test thus sees where the keyboard really is, and Ctrl+L or Ctrl+H work as they do
// for a person. There must be a focus window when this is called.
void key(Qt::Key which, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QGuiApplication::focusWindow(), which, modifiers);
}

void type(const QString& text) {
    // Each character is a key press of its own, so the focus may move in the middle of the text: a
    // name begun in the list goes on in the location. A character outside Latin-1 would be sent as
    // 0, so the texts and the temporary folder's path have to keep to Latin-1.
    for (const QChar c : text)
        QTest::keyClick(QGuiApplication::focusWindow(), c.toLatin1());
}

// Reads the names from the model in its own order, with filter and sorting applied, whether or not
// a row is scrolled into view. It does not wait: right after a change of folder the caller has to
// wait with listed() first.
QStringList rows(FileDialog& dialog) {
    QStringList names;
    const QAbstractItemModel* model = dialog.list()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

// Waits until the dialog shows `folder`.
bool listed(FileDialog& dialog, const QString& folder) {
    // The paths are compared as text, so the expected one must be clean and absolute, as
    // Songs::at() gives it. qWaitFor sleeps inside a turn. That is small beside the 150 ms allowed
    // on the slow disk, but the 20,000 takes test with its bound of 16 ms uses untilInTheLoop
    // instead.
    return QTest::qWaitFor([&] { return dialog.folder() == folder; }, waitMs);
}

// A click where `widget` is, through its window, so that Qt routes it as it routes a person's.
void clickOn(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers = {}, bool twice = false) {
    // The point is given in the widget's own coordinates and mapped into its top-level window.
    // Sent to the window, the click reaches whatever lies there, so a widget that is covered or
    // disabled does not react, just as it would not for a person. The window must have been shown,
    // or it has no handle.
    QWidget* window = widget->window();
    const QPoint inWindow = widget->mapTo(window, at);
    if (twice)
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, modifiers, inWindow);
    else
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, modifiers, inWindow);
}

// A disabled button takes no click. In a case that expects the button to close the dialog, the
// dialog then stays and the watch set by whenADialogStands reports it.
void clickButton(QPushButton* button) {
    clickOn(button, button->rect().center());
}

// A click on the row named `name`; false when there is none.
bool clickRow(FileDialog& dialog, const QString& name, Qt::KeyboardModifiers modifiers = {},
              bool twice = false) {
    // The search begins at the first row of the name column and stops at the first exact match,
    // the case of the letters included: Lead.WAV is not found as Lead.wav. A name with bytes that
    // are not UTF-8 has to be given as it is shown, with its replacement marks.
    const QAbstractItemModel* model = dialog.list()->model();
    const QModelIndexList found =
        model->match(model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    // visualRect is in the coordinates of the viewport, not of the tree with its header, so the
    // viewport is what gets clicked. Nothing is scrolled here: the row has to be in view already,
    // which the small folders of these tests see to.
    clickOn(dialog.list()->viewport(), dialog.list()->visualRect(found.front()).center(), modifiers, twice);
    return true;
}

// Whether the spy's signal came, or comes within the wait: a key or a click turns the loop, so a
// quick answer may have come inside it, and a wait begun after it would wait for a second one.
bool came(QSignalSpy& spy) {
    // The spy has to be made before the input that causes the signal. One made afterwards would
    // have missed a quick answer and would wait out the whole time.
    return spy.count() > 0 || spy.wait(waitMs);
}

// The status is recognised by the opening quotation mark before the name it speaks of, as in
// “Rifs” cannot be found. An empty result means that no such label is visible yet, which the cases
// use as their condition to wait on. A fixed label with that mark in it would be mistaken for the
// status.
QString shownStatus(FileDialog& dialog) {
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains(u'\u201C'))
            return label->text();
    return {};
}

// A folder of takes and songs: Songs/ with Riffs/ (Riff.wav, Lead.WAV), Demo.talvek/, Take 2.wav,
// Take 10.wav, notes.txt and a hidden .scratch.wav.
struct Songs {
    // The temporary folder comes before root, as the constructor derives root from it, and it is
    // removed with its contents when this object goes. Songs/ is a folder inside it, so that
    // settings and logs can be kept beside the songs without showing up as rows.
    QTemporaryDir folder{QStringLiteral(OXB_TEST_TMP "/file-dialog-XXXXXX")};
    QString root;
    Songs() {
        // Cleaned because the tests compare this text with the folder the dialog reports and with
        // the paths it returns.
        root = QDir::cleanPath(folder.filePath(QStringLiteral("Songs")));
        // mkpath makes the missing parents too, so this first call also creates Songs/ itself. The
        // folders must exist before the files below, since opening a file for writing creates no
        // folder.
        QDir(root).mkpath(QStringLiteral("Riffs"));
        QDir(root).mkpath(QStringLiteral("Demo.talvek"));
        // The files are left empty. Each name serves a check: Lead.WAV a filter that ignores case,
        // Take 2 and Take 10 the order by number, notes.txt the audio filter, .scratch.wav the
        // hidden names.
        for (const char* file : {"Riffs/Riff.wav", "Riffs/Lead.WAV", "Demo.talvek/song.json", "Take 2.wav",
                                 "Take 10.wav", "notes.txt", ".scratch.wav"}) {
            QFile made(root + u'/' + QString::fromLatin1(file));
            made.open(QIODevice::WriteOnly);
        }
    }
    // An empty path gives Songs/ itself without a trailing slash. The case in which nothing is
    // picked relies on this: its one expected entry is an empty string, which stands for the
    // folder shown.
    QString at(const QString& relative) const { return relative.isEmpty() ? root : root + u'/' + relative; }
};

// The first type is the one a dialog starts with; the second lets everything through that is not
// hidden. The tests reach the second by one Down key or by index 1, so the order matters.
const QStringList audioFilters{QStringLiteral("Audio files (*.wav *.wave *.aif *.aiff *.aifc)"),
                               QStringLiteral("All files (*)")};

// Each case pairs a request with the steps a person takes and the paths the presenter should
// return. The steps run inside the dialog's loop while openPanel is blocked, and the result is
// compared once it has returned.
TEST(FileDialog, OpenChoosesFilesAndFoldersByMouseAndKeyboard) {
    testApp();
    Songs songs;
    ASSERT_TRUE(songs.folder.isValid());
    struct Case {
        const char* name;
        OpenPanelRequest request;
        std::function<void(FileDialog&)> steps;
        // An empty list means the dialog was cancelled. A list holding one empty string means
        // Songs/ itself was chosen, so the two must not be confused when adding a case.
        QStringList chosen; // relative to Songs/
    };
    // No directory is named here: the loop below fills in Songs/ for a request that has none. Only
    // the case that starts in Riffs sets its own.
    const OpenPanelRequest importing{
        .title = QStringLiteral("Import Audio at Bar 1"), .multiple = true, .nameFilters = audioFilters};
    const OpenPanelRequest openSong{.title = QStringLiteral("Open Song"),
                                    .message = QStringLiteral("Choose a .talvek song folder"),
                                    .directories = true};
    // The location edited and put back as it was, saying the folder shown: its last letter taken
    // away and typed again.
    const auto editedBack = [&](FileDialog& d) {
        // The click may put the cursor anywhere in the text, so End comes before Backspace. For a
        // path ending in Songs the field reads Song for a moment and then Songs again. The field
        // has been edited although its text is what it was, and the cases that use this show that
        // a row clicked afterwards still counts.
        clickOn(d.folderField(), d.folderField()->rect().center());
        key(Qt::Key_End);
        key(Qt::Key_Backspace);
        type(songs.root.right(1));
        // This assertion leaves the lambda and not the case that called it. The callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE, without which they would go on with a location
        // in the wrong state.
        ASSERT_EQ(d.folderField()->text().toStdString(), songs.root.toStdString());
    };
    const Case cases[] = {
        {"a file clicked and Return",
         importing,
         [](FileDialog& d) {
             // Folders first, then the files the filter lets through in the order a person counts.
             EXPECT_EQ(rows(d).join(u'|').toStdString(), "Demo.talvek|Riffs|Take 2.wav|Take 10.wav");
             ASSERT_TRUE(clickRow(d, QStringLiteral("Take 10.wav")));
             key(Qt::Key_Return);
         },
         {QStringLiteral("Take 10.wav")}},
        {"two files picked with Ctrl and Open clicked",
         importing,
         [](FileDialog& d) {
             // The rows are picked in the order 10, then 2, yet the expected result names Take 2
             // first: the paths come back in the order of the rows and not in that of the clicks.
             ASSERT_TRUE(clickRow(d, QStringLiteral("Take 10.wav")));
             ASSERT_TRUE(clickRow(d, QStringLiteral("Take 2.wav"), Qt::ControlModifier));
             clickButton(d.acceptButton());
         },
         {QStringLiteral("Take 2.wav"), QStringLiteral("Take 10.wav")}},
        {"a folder entered by Return and a file there double-clicked",
         importing,
         [&](FileDialog& d) {
             // In a dialog for files, Return on a folder goes into it instead of choosing it. The
             // wait is needed before the next click, because the rows of Riffs/ are there only
             // once the dialog reports that folder.
             ASSERT_TRUE(clickRow(d, QStringLiteral("Riffs")));
             key(Qt::Key_Return);
             ASSERT_TRUE(listed(d, songs.at(QStringLiteral("Riffs"))));
             EXPECT_EQ(d.folderField()->text().toStdString(),
                       songs.at(QStringLiteral("Riffs")).toStdString());
             ASSERT_TRUE(clickRow(d, QStringLiteral("Lead.WAV"), {}, true));
         },
         {QStringLiteral("Riffs/Lead.WAV")}},
        {"a file's path typed into the folder field",
         importing,
         [&](FileDialog& d) {
             // The keyboard starts in the list, and the location stands just before it in the tab
             // order. Ctrl+A picks the old path, so what is typed replaces it instead of being
             // added to it.
             key(Qt::Key_Backtab);
             ASSERT_EQ(QApplication::focusWidget(), d.folderField());
             key(Qt::Key_A, Qt::ControlModifier);
             type(songs.at(QStringLiteral("Riffs/Riff.wav")));
             key(Qt::Key_Return);
         },
         {QStringLiteral("Riffs/Riff.wav")}},
        {"a file's path typed into the folder field and Open clicked",
         importing,
         [&](FileDialog& d) {
             key(Qt::Key_Backtab);
             key(Qt::Key_A, Qt::ControlModifier);
             type(songs.at(QStringLiteral("Riffs/Riff.wav")));
             ASSERT_TRUE(d.acceptButton()->isEnabled()) << "a typed location can be opened by the button too";
             clickButton(d.acceptButton());
         },
         {QStringLiteral("Riffs/Riff.wav")}},
        {"Backspace and Alt+Up go up, the folder left picked",
         {.title = QStringLiteral("Attach"), .directory = songs.at(QStringLiteral("Riffs"))},
         [&](FileDialog& d) {
             // Nothing is clicked after going up: Return enters Riffs again only if the folder
             // just left is the picked row. The second way up, Alt+Up, then starts from the same
             // place as the first.
             key(Qt::Key_Backspace);
             ASSERT_TRUE(listed(d, songs.root));
             key(Qt::Key_Return); // back into Riffs, the row picked
             ASSERT_TRUE(listed(d, songs.at(QStringLiteral("Riffs"))));
             key(Qt::Key_Up, Qt::AltModifier);
             ASSERT_TRUE(listed(d, songs.root));
             // Without filters every file but the hidden one.
             EXPECT_EQ(rows(d).join(u'|').toStdString(),
                       "Demo.talvek|Riffs|notes.txt|Take 2.wav|Take 10.wav");
             ASSERT_TRUE(clickRow(d, QStringLiteral("notes.txt")));
             key(Qt::Key_Return);
         },
         {QStringLiteral("notes.txt")}},
        {"All files picked among the types",
         importing,
         [](FileDialog& d) {
             auto* types = d.findChild<QComboBox*>();
             ASSERT_TRUE(types && types->isVisible());
             // Each type by its name, as the desktop's chooser shows it, whole in the box.
             EXPECT_EQ(types->currentText().toStdString(), "Audio files");
             // The style is asked for the part of the box that holds the text, without the arrow
             // and the frame, at the box's present size. A text wider than that part would be cut,
             // which comparing currentText alone would not show.
             QStyleOptionComboBox box;
             box.initFrom(types);
             const QRect text = types->style()->subControlRect(QStyle::CC_ComboBox, &box,
                                                               QStyle::SC_ComboBoxEditField, types);
             EXPECT_LE(types->fontMetrics().horizontalAdvance(types->currentText()), text.width());
             key(Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), types);
             key(Qt::Key_Down);
             EXPECT_EQ(types->currentText().toStdString(), "All files");
             ASSERT_TRUE(
                 QTest::qWaitFor([&] { return rows(d).contains(QStringLiteral("notes.txt")); }, waitMs));
             ASSERT_TRUE(clickRow(d, QStringLiteral("notes.txt")));
             clickButton(d.acceptButton());
         },
         {QStringLiteral("notes.txt")}},
        {"Escape", importing, [](FileDialog&) { key(Qt::Key_Escape); }, {}},
        {"a folder picked and Open clicked",
         openSong,
         [](FileDialog& d) {
             // A dialog of folders lists no files at all, so the takes and notes.txt are missing
             // here although the request names no filter.
             EXPECT_EQ(rows(d).join(u'|').toStdString(), "Demo.talvek|Riffs");
             bool said = false;
             for (QLabel* label : d.findChildren<QLabel*>())
                 said |= label->isVisible() && label->text() == QLatin1String("Choose a .talvek song folder");
             EXPECT_TRUE(said) << "the message is not shown";
             ASSERT_TRUE(clickRow(d, QStringLiteral("Demo.talvek")));
             clickButton(d.acceptButton());
         },
         {QStringLiteral("Demo.talvek")}},
        {"a folder picked and Return",
         openSong,
         [](FileDialog& d) {
             ASSERT_TRUE(clickRow(d, QStringLiteral("Riffs")));
             key(Qt::Key_Return);
         },
         {QStringLiteral("Riffs")}},
        {"nothing picked: the folder shown", openSong, [](FileDialog&) { key(Qt::Key_Return); }, {QString()}},
        {"the location edited back to the folder shown, a file clicked and Open clicked",
         importing,
         [&](FileDialog& d) {
             ASSERT_NO_FATAL_FAILURE(editedBack(d));
             ASSERT_TRUE(clickRow(d, QStringLiteral("Take 2.wav")));
             clickButton(d.acceptButton());
         },
         {QStringLiteral("Take 2.wav")}},
        {"the location edited back to the folder shown, a song folder clicked and Open clicked",
         openSong,
         [&](FileDialog& d) {
             ASSERT_NO_FATAL_FAILURE(editedBack(d));
             ASSERT_TRUE(clickRow(d, QStringLiteral("Demo.talvek")));
             clickButton(d.acceptButton());
         },
         {QStringLiteral("Demo.talvek")}},
        {"the location edited back to the folder shown, a song folder clicked and Return",
         openSong,
         [&](FileDialog& d) {
             ASSERT_NO_FATAL_FAILURE(editedBack(d));
             ASSERT_TRUE(clickRow(d, QStringLiteral("Demo.talvek")));
             key(Qt::Key_Return);
         },
         {QStringLiteral("Demo.talvek")}},
        {"a folder double-clicked, then Open",
         openSong,
         [&](FileDialog& d) {
             // Even in a dialog of folders a double-click goes into the folder and does not choose
             // it. Riffs/ holds only files, so the list is then empty, and Open with no row picked
             // chooses the folder shown.
             ASSERT_TRUE(clickRow(d, QStringLiteral("Riffs"), {}, true));
             ASSERT_TRUE(listed(d, songs.at(QStringLiteral("Riffs"))));
             EXPECT_EQ(rows(d).join(u'|').toStdString(), "");
             clickButton(d.acceptButton());
         },
         {QStringLiteral("Riffs")}},
        {"a folder's path typed in a dialog of folders, after one that is not there, is the one chosen",
         openSong,
         [&](FileDialog& d) {
             // A location that does not exist leaves the dialog open on the folder it had. That is
             // why the bare name Riffs, typed next, is looked up in Songs/ and gives Songs/Riffs.
             clickOn(d.folderField(), d.folderField()->rect().center());
             key(Qt::Key_A, Qt::ControlModifier);
             type(songs.at(QStringLiteral("Gone")));
             key(Qt::Key_Return);
             ASSERT_TRUE(QTest::qWaitFor([&] { return !shownStatus(d).isEmpty(); }, waitMs));
             EXPECT_EQ(shownStatus(d).toStdString(),
                       "\u201C" + songs.at(QStringLiteral("Gone")).toStdString() + "\u201D cannot be found.");
             EXPECT_TRUE(d.isVisible());
             // No click is needed before this: the keyboard is still in the location after the
             // failed Return, so Ctrl+A picks the wrong path there and not the rows of the list.
             key(Qt::Key_A, Qt::ControlModifier);
             type(QStringLiteral("Riffs"));
             key(Qt::Key_Return);
         },
         {QStringLiteral("Riffs")}},
        {"a folder's path typed in a dialog of folders and Open clicked",
         openSong,
         [&](FileDialog& d) {
             clickOn(d.folderField(), d.folderField()->rect().center());
             key(Qt::Key_A, Qt::ControlModifier);
             type(songs.at(QStringLiteral("Riffs")));
             clickButton(d.acceptButton());
         },
         {QStringLiteral("Riffs")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPanelRequest request = c.request;
        if (request.directory.isEmpty())
            request.directory = songs.root;
        // Set up before the panel opens, since openPanel does not return until the dialog is
        // closed. Called in the other order, the steps would never run and the test would stand
        // still.
        whenADialogStands(c.steps);
        QStringList expected;
        for (const QString& relative : c.chosen)
            expected << songs.at(relative);
        // With ownOnly the presenter puts up the FileDialog that the waiting steps look for.
        // Another chooser would not be recognised by their cast, and the steps would not begin.
        WidgetPresenter presenter{WidgetPresenter::Choosers::ownOnly};
        // The lists are joined to compare them as one readable text. A cancelled dialog gives an
        // empty text, while the folder shown gives the path of Songs/, so the two stay apart.
        EXPECT_EQ(presenter.openPanel(request).join(u'|').toStdString(), expected.join(u'|').toStdString());
        QTest::qWait(20); // the turn in which the dialog goes
    }
}

TEST(FileDialog, SaveTakesANameAndAsksBeforeReplacingAFile) {
    testApp();
    Songs songs;
    ASSERT_TRUE(songs.folder.isValid());
    const SavePanelRequest newSong{.title = QStringLiteral("New Song"),
                                   .prompt = QStringLiteral("Create"),
                                   .nameFieldLabel = QStringLiteral("Song name:"),
                                   .suggestedName = QStringLiteral("Untitled")};
    // Answers the question whether to replace `name` with `button` (none: Escape) once it stands,
    // from within its own loop.
    // The questions still awaited; none is left over once a case ends.
    std::vector<QPointer<QTimer>> awaited;
    // Gives a flag that is up once the question was answered.
    const auto answerReplace = [&awaited](const QString& name, const QString& button) {
        // The flag is shared because two sides use it at different times: the timer raises it
        // inside the question's loop, and the case may read it afterwards. It is not a local of
        // the case, so it is still there if the case has ended when the timer fires.
        auto answered = std::make_shared<bool>(false);
        auto* poll = new QTimer;
        // Kept as a guarded pointer, which turns null once the timer has done its work and been
        // deleted. What is still there at the end of a case is thus a question that was expected
        // and did not come.
        awaited.emplace_back(poll);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, name, button, answered] {
            // While the question stands it is the active modal widget in place of the file dialog.
            // It must have the focus window as well, or the Escape sent below would go to the
            // dialog behind it.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || QGuiApplication::focusWindow() != box->windowHandle())
                return;
            // The timer stops before the answer, as a click or key turns the loop and could answer
            // twice. The flag goes up before the box has closed, so a case that goes on in the
            // dialog also waits until the dialog is the active modal window again.
            poll->stop();
            poll->deleteLater();
            *answered = true;
            EXPECT_EQ(box->text().toStdString(),
                      "\u201C" + name.toStdString() + "\u201D already exists. Do you want to replace it?");
            if (button.isEmpty())
                return key(Qt::Key_Escape);
            // The button is found by its exact text. If none has it, the box is rejected after the
            // failure is noted, since the question would otherwise keep its loop running and hold
            // the whole test.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button)
                    return clickOn(b, b->rect().center());
            ADD_FAILURE() << "no button " << button.toStdString();
            box->reject();
        });
        // A case has to call this before it sends Return or clicks the button: the question may
        // run its loop inside that very key or click, and a poll begun afterwards would come too
        // late to answer it.
        poll->start();
        return answered;
    };
    struct Case {
        const char* name;
        std::function<void(FileDialog&)> steps;
        // No value means that the dialog was cancelled and no path came back. That differs from a
        // path, even an empty one, which would stand for Songs/ itself.
        std::optional<QString> chosen; // relative to Songs/
    };
    const Case cases[] = {
        {"the suggested name typed over",
         [](FileDialog& d) {
             // A dialog for saving starts in the name field with the suggested name selected, so
             // Demo replaces Untitled. The accessible name is the label without its colon, as a
             // screen reader should say it.
             ASSERT_EQ(QApplication::focusWidget(), d.nameField());
             EXPECT_EQ(d.nameField()->selectedText().toStdString(), "Untitled");
             EXPECT_EQ(d.acceptButton()->text().toStdString(), "Create");
             EXPECT_EQ(d.nameField()->accessibleName().toStdString(), "Song name");
             bool labelled = false;
             for (QLabel* label : d.findChildren<QLabel*>())
                 labelled |= label->isVisible() && label->text() == QLatin1String("Song name:");
             EXPECT_TRUE(labelled);
             type(QStringLiteral("Demo"));
             key(Qt::Key_Return);
         },
         QStringLiteral("Demo")},
        {"the suggested name kept, Create clicked", [](FileDialog& d) { clickButton(d.acceptButton()); },
         QStringLiteral("Untitled")},
        {"a file's name: Replace",
         [&](FileDialog&) {
             // The typed name replaces the selected suggestion. The flag that answerReplace
             // returns is not needed here: the path comes back only if Replace was pressed, and
             // the loop below reports a question that did not come.
             type(QStringLiteral("notes.txt"));
             answerReplace(QStringLiteral("notes.txt"), QStringLiteral("Replace"));
             key(Qt::Key_Return);
         },
         QStringLiteral("notes.txt")},
        {"a file's name: Cancel keeps the dialog",
         [&](FileDialog& d) {
             type(QStringLiteral("notes.txt"));
             const auto answered = answerReplace(QStringLiteral("notes.txt"), QStringLiteral("Cancel"));
             key(Qt::Key_Return);
             // Three things are awaited, since the flag alone goes up while the question still
             // stands. Only when the dialog is the modal window and has the keyboard again does
             // the Escape below reach it and cancel it.
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] {
                     return *answered && QApplication::activeModalWidget() == &d &&
                            QGuiApplication::focusWindow() == d.windowHandle();
                 },
                 waitMs));
             EXPECT_TRUE(d.isVisible());
             EXPECT_EQ(QApplication::focusWidget(), d.nameField())
                 << "the keyboard did not go back to the name";
             key(Qt::Key_Escape);
         },
         std::nullopt},
        {"a folder's name goes into it",
         [&](FileDialog& d) {
             // The name of an existing folder is taken as a way into it, not as a file to write.
             // The name field is emptied and the button goes off, so that a second Return cannot
             // save under a name of nothing. Solo, typed next, gives Riffs/Solo.
             type(QStringLiteral("Riffs"));
             key(Qt::Key_Return);
             ASSERT_TRUE(listed(d, songs.at(QStringLiteral("Riffs"))));
             EXPECT_EQ(d.nameField()->text().toStdString(), "");
             EXPECT_FALSE(d.acceptButton()->isEnabled());
             type(QStringLiteral("Solo"));
             key(Qt::Key_Return);
         },
         QStringLiteral("Riffs/Solo")},
        {"a file clicked gives its name",
         [&](FileDialog& d) {
             // A click on a file in a dialog for saving puts its name into the name field and
             // closes nothing. Saving then asks the question, as the file exists. The first Escape
             // answers that question and the last one cancels the dialog, so no path comes back.
             ASSERT_TRUE(clickRow(d, QStringLiteral("Take 2.wav")));
             EXPECT_EQ(d.nameField()->text().toStdString(), "Take 2.wav");
             const auto answered = answerReplace(QStringLiteral("Take 2.wav"), QString()); // Escape: Cancel
             clickButton(d.acceptButton());
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] {
                     return *answered && QApplication::activeModalWidget() == &d &&
                            QGuiApplication::focusWindow() == d.windowHandle();
                 },
                 waitMs));
             key(Qt::Key_Escape);
         },
         std::nullopt},
        {"Ctrl+L and a new file's whole path",
         [&](FileDialog& d) {
             // Ctrl+L moves to the location with its text selected, so the whole path replaces it.
             // The file does not exist but its folder Riffs/ does, and that is enough for the path
             // to be taken as a new file.
             key(Qt::Key_L, Qt::ControlModifier);
             ASSERT_EQ(QApplication::focusWidget(), d.folderField());
             type(songs.at(QStringLiteral("Riffs/Second Take")));
             key(Qt::Key_Return);
         },
         QStringLiteral("Riffs/Second Take")},
        {"Ctrl+L and a bare name no row has: a place mistyped, no file made",
         [&](FileDialog& d) {
             // The same kind of bare name is treated differently in the two fields. Demo in the
             // name field is a new file, while Rifs in the location is looked for among the rows
             // and reported as not found.
             key(Qt::Key_L, Qt::ControlModifier);
             ASSERT_EQ(QApplication::focusWidget(), d.folderField());
             type(QStringLiteral("Rifs"));
             key(Qt::Key_Return);
             ASSERT_TRUE(QTest::qWaitFor([&] { return !shownStatus(d).isEmpty(); }, waitMs));
             EXPECT_EQ(shownStatus(d).toStdString(), "\u201CRifs\u201D cannot be found.");
             key(Qt::Key_Escape);
         },
         std::nullopt},
        {"a name in a folder that is not there",
         [&](FileDialog& d) {
             // The name field takes a path with a folder in it, counted from the folder shown. As
             // the folder is what is missing, the message names Songs/Gone in full and not the
             // file Take.
             type(QStringLiteral("Gone/Take"));
             key(Qt::Key_Return);
             ASSERT_TRUE(QTest::qWaitFor([&] { return !shownStatus(d).isEmpty(); }, waitMs));
             EXPECT_EQ(shownStatus(d).toStdString(), "The folder \u201C" +
                                                         songs.at(QStringLiteral("Gone")).toStdString() +
                                                         "\u201D does not exist.");
             key(Qt::Key_Escape);
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavePanelRequest request = newSong;
        request.directory = songs.root;
        whenADialogStands(c.steps);
        WidgetPresenter presenter{WidgetPresenter::Choosers::ownOnly};
        const auto chosen = presenter.savePanel(request);
        // The text (none) stands for a cancelled dialog on both sides. It cannot be mistaken for a
        // result, since the paths returned here begin with the folder of the songs.
        EXPECT_EQ(chosen.value_or(QStringLiteral("(none)")).toStdString(),
                  c.chosen ? songs.at(*c.chosen).toStdString() : std::string("(none)"));
        QTest::qWait(20);
        // A timer still active was waiting for a question that did not come. It is deleted here
        // because it would otherwise run on into the next case and answer that case's question
        // with this one's button.
        for (QPointer<QTimer>& poll : awaited)
            if (poll && poll->isActive()) {
                ADD_FAILURE() << "the question whether to replace never came";
                delete poll.data();
            }
        awaited.clear();
    }
}

// Tab goes round every part once, in the order they stand.
TEST(FileDialog, TabGoesRoundThePartsInOrderAndEachIsNamed) {
    testApp();
    Songs songs;
    // The step reads the focus before each Tab, so the first entry is where the dialog puts the
    // keyboard on opening. Eight readings match the eight names expected; a part that is skipped,
    // comes twice or has no name changes the joined text.
    whenADialogStands([](FileDialog&) {
        QStringList visited;
        for (int i = 0; i < 8; ++i) {
            QWidget* focus = QApplication::focusWidget();
            visited << (focus ? (focus->accessibleName().isEmpty() ? focus->objectName()
                                                                   : focus->accessibleName())
                              : QString("none"));
            // A button is known by the text a person reads on it, so that text takes the place of
            // the accessible or object name noted just before.
            if (auto* button = qobject_cast<QPushButton*>(focus))
                visited.back() = button->text();
            key(Qt::Key_Tab);
        }
        EXPECT_EQ(visited.join(u'|').toStdString(), "Save As|Show|Save|Cancel|Places|Enclosing Folder|Folder|Files");
        key(Qt::Key_Escape);
    });
    WidgetPresenter presenter{WidgetPresenter::Choosers::ownOnly};
    EXPECT_FALSE(presenter
                     .savePanel({.title = QStringLiteral("Export CSV"),
                                 .suggestedName = QStringLiteral("Sheet.csv"),
                                 .nameFilters = {QStringLiteral("CSV files (*.csv)")},
                                 .directory = songs.at(QStringLiteral("Riffs"))})
                     .has_value());
}

// A take whose name is not UTF-8, as a file system of another locale or a copy from elsewhere leaves it.
const QByteArray notUtf8Name("bad\xff\xfe.wav");
// Neither 0xff nor 0xfe can occur in UTF-8, so each becomes one replacement mark, two in all. The
// shown name no longer tells which bytes were there, which is why a choice has to be checked by
// bytes and not by this text.
const QString notUtf8Shown = QStringLiteral("bad\uFFFD\uFFFD.wav");

QByteArray makeNotUtf8Take(const QString& folder) {
    // The path is put together from bytes and opened by the system call, as a QString could not
    // carry these two bytes to the disk. It is returned so that the test can unlink the file
    // itself: Qt's removal of the temporary folder passes it over.
    const QByteArray path = QFile::encodeName(folder) + '/' + notUtf8Name;
    ::close(::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    return path;
}

// The bytes of the paths chosen, each opening as the disk names it.
QList<QByteArray> openableBytes(const QStringList& chosen) {
    QList<QByteArray> bytes;
    for (const QString& path : chosen) {
        // LocalPath turns the text of a chosen path back into the bytes on disk, and access() then
        // looks for just those bytes. A path that merely looks right but has lost a byte fails
        // here, before it is compared with what was expected.
        bytes << LocalPath::bytes(path);
        EXPECT_EQ(::access(bytes.back().constData(), F_OK), 0) << "what was chosen does not open: " << bytes.back().toStdString();
    }
    return bytes;
}

// The bytes of what the studio's own dialog opened for `request`, `steps` done in it once it stood.
QList<QByteArray> openedBy(const OpenPanelRequest& request, std::function<void(FileDialog&)> steps) {
    // An empty result means that the dialog was cancelled. The presenter and its dialog are gone
    // when this returns, so each call starts with a fresh dialog, though what the program
    // remembers, such as the folders last used, carries over.
    whenADialogStands(std::move(steps));
    WidgetPresenter presenter{WidgetPresenter::Choosers::ownOnly};
    const QList<QByteArray> bytes = openableBytes(presenter.openPanel(request));
    QTest::qWait(20); // the turn in which the dialog goes
    return bytes;
}

// A click on the place named `name` at the dialog's side; false when there is none.
bool clickPlace(FileDialog& dialog, const QString& name) {
    // False also when the places are there but hidden, since a click on a hidden list would go to
    // whatever lies in its place. As with the rows, the rectangle belongs to the viewport and so
    // does the click.
    const QList<QListWidgetItem*> found = dialog.places()->findItems(name, Qt::MatchExactly);
    if (found.isEmpty() || !dialog.places()->isVisible())
        return false;
    clickOn(dialog.places()->viewport(), dialog.places()->visualItemRect(found.front()).center());
    return true;
}

// The habits of Qt's and GTK's dialogs: a name or whole path typed (into the list or after Ctrl+L)
// and Return picks it, ~ the home; Ctrl+H shows the hidden names; a name that is not UTF-8 is listed
// with the replacement mark and picked with its bytes; the places at the side; sizes and dates.
TEST(FileDialog, TypedPathsPlacesHiddenNamesAndNamesNotUtf8) {
    testApp();
    Songs songs;
    ASSERT_TRUE(songs.folder.isValid());
    const QByteArray notUtf8 = makeNotUtf8Take(songs.root);
    {
        // 1500 bytes are written so that the size column has something other than zero to show:
        // with steps of 1000 it reads 1.5 kB, where steps of 1024 would give another figure.
        QFile sized(songs.at(QStringLiteral("Take 2.wav")));
        ASSERT_TRUE(sized.open(QIODevice::WriteOnly));
        sized.write(QByteArray(1500, 'x'));
        sized.close();
        // The date is set in a second opening, after the written data has been closed out, because
        // writing would set the modification time to now. ReadWrite keeps the 1500 bytes;
        // WriteOnly would cut the file to nothing.
        ASSERT_TRUE(sized.open(QIODevice::ReadWrite));
        ASSERT_TRUE(sized.setFileTime(QDateTime(QDate(2026, 3, 4), QTime(17, 5)), QFileDevice::FileModificationTime));
    }
    struct Case {
        const char* name;
        // Left null, the case keeps the HOME the program has. Otherwise HOME points to this folder
        // while the dialog is open.
        QString home; // relative to Songs/
        std::function<void(FileDialog&)> steps;
        // Kept as bytes, since one case expects the name that is not UTF-8. Empty means that the
        // case cancels the dialog.
        QByteArray chosen; // relative to Songs/
    };
    const Case cases[] = {
        {"Ctrl+A in the list, a whole path typed and Return",
         {},
         [&](FileDialog& d) {
             ASSERT_EQ(QApplication::focusWidget(), d.list());
             // With the keyboard in the list Ctrl+A picks the rows and not a text. The first slash
             // typed must still move the keyboard to the location and begin a new path there,
             // whatever was picked in the list.
             key(Qt::Key_A, Qt::ControlModifier);
             type(songs.at(QStringLiteral("Riffs/Riff.wav")));
             EXPECT_EQ(QApplication::focusWidget(), d.folderField()) << "the keys did not go to the location";
             key(Qt::Key_Return);
         },
         "Riffs/Riff.wav"},
        {"a name typed in the list picks its row as it goes, and Return",
         {},
         [&](FileDialog& d) {
             // Take 1 begins Take 10.wav but not Take 2.wav, so the row is picked before the name
             // is complete. The second part is typed into the location, where the first part still
             // stands, and gives the whole name.
             type(QStringLiteral("Take 1"));
             EXPECT_EQ(d.list()->currentIndex().data().toString().toStdString(), "Take 10.wav");
             type(QStringLiteral("0.wav"));
             key(Qt::Key_Return);
         },
         "Take 10.wav"},
        {"Ctrl+L and a path from the home",
         QStringLiteral("Riffs"),
         [&](FileDialog& d) {
             key(Qt::Key_L, Qt::ControlModifier);
             ASSERT_EQ(QApplication::focusWidget(), d.folderField());
             // The folder's path is selected when Ctrl+L brings the keyboard here, so the first
             // character typed replaces it. HOME is Riffs/ in this case, and ~/Lead.WAV therefore
             // means Riffs/Lead.WAV.
             EXPECT_EQ(d.folderField()->selectedText().toStdString(), songs.root.toStdString());
             type(QStringLiteral("~/Lead.WAV"));
             key(Qt::Key_Return);
         },
         "Riffs/Lead.WAV"},
        {"a path typed on after the window lost the keyboard for a moment while its folder was listed",
         {},
         [&](FileDialog& d) {
             // The case holds a half-typed path against two things that could overwrite or select
             // it: a listing that arrives, and the keyboard coming back to the dialog.
             key(Qt::Key_L, Qt::ControlModifier);
             type(songs.at(QStringLiteral("Riffs/Ri")));
             // The window manager hands the keyboard to another window and back (the main window's
             // own activation, late on a busy desktop), and the folder's listing comes meanwhile.
             QWidget other;
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == other.windowHandle(); }, waitMs));
             // The spy is in place before start() asks for the folder again. The signal is needed
             // as proof, for the folder is the same before and after, and a look at folder() could
             // not tell whether the listing had come.
             QSignalSpy listing(qobject_cast<FolderModel*>(d.list()->model()), &FolderModel::shown);
             d.start(d.folder(), QDir::homePath());
             ASSERT_TRUE(came(listing));
             other.hide();
             d.activateWindow();
             ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == d.windowHandle(); }, waitMs));
             EXPECT_EQ(d.folderField()->text().toStdString(), songs.at(QStringLiteral("Riffs/Ri")).toStdString())
                 << "the location typed was taken over by the folder listed";
             // Typed on without a click or End. If the field had selected its text on getting the
             // keyboard back, these letters would replace it; as it stands, Riffs/Ri and ff.wav
             // join to Riffs/Riff.wav.
             type(QStringLiteral("ff.wav"));
             key(Qt::Key_Return);
         },
         "Riffs/Riff.wav"},
        {"the path of the folder shown typed after Ctrl+L and Return: it stays there",
         {},
         [&](FileDialog& d) {
             ASSERT_TRUE(listed(d, songs.root));
             key(Qt::Key_L, Qt::ControlModifier);
             type(songs.root);
             // listed() would be true at once here, because the path typed is the folder already
             // shown. The model's signal is what shows that Return was acted on, before the folder
             // is compared and the dialog cancelled.
             QSignalSpy listing(qobject_cast<FolderModel*>(d.list()->model()), &FolderModel::shown);
             key(Qt::Key_Return);
             ASSERT_TRUE(came(listing)) << "the folder was not listed again";
             EXPECT_EQ(d.folder().toStdString(), songs.root.toStdString()) << "Return went into a sub-folder";
             EXPECT_TRUE(d.isVisible());
             key(Qt::Key_Escape);
         },
         {}},
        {"Ctrl+H shows the hidden take, and hides it again",
         {},
         [&](FileDialog& d) {
             // Ctrl+H is pressed three times: shown, hidden, shown again for the click. The rows
             // are read straight after each key with no wait between, so the change has to be
             // complete within the key press.
             EXPECT_FALSE(rows(d).contains(QStringLiteral(".scratch.wav")));
             key(Qt::Key_H, Qt::ControlModifier);
             EXPECT_TRUE(rows(d).contains(QStringLiteral(".scratch.wav")));
             key(Qt::Key_H, Qt::ControlModifier);
             EXPECT_FALSE(rows(d).contains(QStringLiteral(".scratch.wav")));
             key(Qt::Key_H, Qt::ControlModifier);
             ASSERT_TRUE(clickRow(d, QStringLiteral(".scratch.wav")));
             key(Qt::Key_Return);
         },
         ".scratch.wav"},
        {"a name that is not UTF-8, shown with the mark and picked",
         {},
         [&](FileDialog& d) {
             // The row is found by the name with its two marks, and the result is compared with
             // the original bytes. The case thus covers the whole way from the disk through the
             // shown name and back.
             ASSERT_TRUE(clickRow(d, notUtf8Shown)) << rows(d).join(u'|').toStdString();
             key(Qt::Key_Return);
         },
         notUtf8Name},
        {"the home among the places, the last folder used beside it",
         QStringLiteral("Riffs"),
         [&](FileDialog& d) {
             ASSERT_TRUE(QTest::qWaitFor([&] { return d.places()->isVisible(); }, waitMs));
             // Files were chosen in Songs by the cases before: it is a place too (Riffs, also
             // used, is the home here, and a place once).
             QStringList names;
             for (int row = 0; row < d.places()->count(); ++row)
                 names << d.places()->item(row)->text();
             EXPECT_TRUE(names.filter(QStringLiteral("Riffs")).isEmpty()) << names.join(u'|').toStdString();
             // This case depends on its place in the table: the cases before it chose files in
             // Songs/, which is what puts Songs among the places. Moved to the front, it could not
             // count on finding that entry.
             const QList<QListWidgetItem*> used = d.places()->findItems(QStringLiteral("Songs"), Qt::MatchExactly);
             ASSERT_EQ(used.size(), 1);
             // A place shows only the last part of its path and keeps the whole path as the item's
             // user data. Two folders of the same name can be told apart by that alone.
             EXPECT_EQ(used.front()->data(Qt::UserRole).toString().toStdString(), songs.root.toStdString());
             ASSERT_TRUE(clickPlace(d, QStringLiteral("Home")));
             ASSERT_TRUE(listed(d, songs.at(QStringLiteral("Riffs"))));
             ASSERT_TRUE(clickRow(d, QStringLiteral("Riff.wav")));
             key(Qt::Key_Return);
         },
         "Riffs/Riff.wav"},
        {"sizes and dates beside the names",
         {},
         [&](FileDialog& d) {
             const QAbstractItemModel* model = d.list()->model();
             EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString().toStdString(), "Size");
             EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString().toStdString(), "Modified");
             const QModelIndexList found =
                 model->match(model->index(0, 0), Qt::DisplayRole, QStringLiteral("Take 2.wav"), 1, Qt::MatchExactly);
             ASSERT_EQ(found.size(), 1);
             EXPECT_EQ(found.front().siblingAtColumn(1).data().toString().toStdString(), "1.5 kB");
             EXPECT_EQ(found.front().siblingAtColumn(2).data().toString().toStdString(),
                       QLocale().toString(QDateTime(QDate(2026, 3, 4), QTime(17, 5)), QLocale::ShortFormat).toStdString());
             EXPECT_EQ(model->match(model->index(0, 0), Qt::DisplayRole, QStringLiteral("Riffs"), 1, Qt::MatchExactly)
                           .front().siblingAtColumn(1).data().toString().toStdString(),
                       "")
                 << "a folder has no size";
             // Each column in view, and the widest date and time a file can have whole in its own:
             // the cell's text between the frame's margins.
             EXPECT_GT(d.list()->header()->sectionSize(2), 60);
             const QFontMetrics metrics(d.list()->font());
             // An item's text is set in from each side of its cell by the style's focus margin and
             // one pixel more. A margin of 2, for example, takes 2 * (2 + 1) = 6 pixels from the
             // column's width.
             const int margins = 2 * (d.list()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, d.list()) + 1);
             // The width of a date depends on the locale and on the shapes of its digits, so each
             // month is tried. Day 28 exists in every month and has two digits, as have the hour
             // and the minutes.
             for (int month = 1; month <= 12; ++month) {
                 const QString widest = QLocale().toString(QDateTime(QDate(2026, month, 28), QTime(23, 58, 58)), QLocale::ShortFormat);
                 EXPECT_LE(metrics.horizontalAdvance(widest) + margins, d.list()->header()->sectionSize(2))
                     << widest.toStdString() << " is cut";
             }
             key(Qt::Key_Escape);
         },
         {}},
    };
    // Read before the first case, so that what a case sets can be undone after it.
    const QByteArray home = qgetenv("HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.home.isNull())
            qputenv("HOME", QFile::encodeName(songs.at(c.home)));
        const QList<QByteArray> opened = openedBy({.title = QStringLiteral("Import Audio at Bar 1"), .multiple = true,
                                                   .nameFilters = audioFilters, .directory = songs.root},
                                                  c.steps);
        // Put back as soon as the dialog has gone, whether or not the case failed. A home left
        // over would change the places and the meaning of ~ in the cases that follow.
        qputenv("HOME", home);
        // The expected path is built from bytes as well: the folder encoded as a file name, then
        // the name as it stands on disk. A cancelled case expects an empty list, not a list with
        // an empty path.
        EXPECT_EQ(opened, c.chosen.isEmpty() ? QList<QByteArray>{}
                                             : QList<QByteArray>{QFile::encodeName(songs.root) + '/' + c.chosen});
    }
    ::unlink(notUtf8.constData()); // Qt's own removal of the folder does not see it
}

// What the keyboard picks is what Return opens, wherever the keyboard is: a name's first letters typed
// into the list (they go on in the location) pick its row as they go, the arrows pick on from there,
// and Tab into the list picks the row it stands on. A name no row begins with is looked for as typed.
TEST(FileDialog, ReturnOpensTheRowTheKeyboardPicked) {
    testApp();
    QTemporaryDir folder(QStringLiteral(OXB_TEST_TMP "/file-dialog-keys-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const QString root = QDir::cleanPath(folder.path());
    for (const char* name : {"a-first.wav", "a-second.wav", "b-first.wav", "b-second.wav"}) {
        QFile made(root + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const QByteArray notUtf8 = makeNotUtf8Take(root);
    // 20,000 takes and one named zz, the last row.
    QTemporaryDir many(QStringLiteral(OXB_TEST_TMP "/file-dialog-keys-many-XXXXXX"));
    ASSERT_TRUE(many.isValid());
    // Made by plain system calls, open and close, without a file object for each of the 20,000.
    // zz.wav sorts after every Take, so its row is the last and lies far outside the view when its
    // letters are typed.
    for (int i = 0; i < 20000; ++i)
        ::close(::open(QFile::encodeName(many.filePath(QStringLiteral("Take %1.wav").arg(i))).constData(),
                       O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    ::close(::open(QFile::encodeName(many.filePath(QStringLiteral("zz.wav"))).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));

    const OpenPanelRequest importing{.title = QStringLiteral("Import Audio at Bar 1"), .multiple = true,
                                     .nameFilters = audioFilters, .directory = root};
    const OpenPanelRequest attaching{.title = QStringLiteral("Attach to Zorlo"), .multiple = true, .directory = root};
    OpenPanelRequest importingMany = importing;
    importingMany.directory = QDir::cleanPath(many.path());
    const auto intoTheList = [](FileDialog& d) {
        // The keyboard is in the list from the start, so a single Tab would leave it. Going back
        // to the location and forward again makes the keyboard arrive in the list by Tab, which is
        // the arrival that picks a row.
        key(Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), d.folderField());
        key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), d.list());
    };
    struct Case {
        const char* name;
        // Held by reference, so a request must be a variable that lives as long as the table. A
        // request written out in the table itself would not do.
        const OpenPanelRequest& request;
        std::function<void(FileDialog&)> steps;
        // Names without their folder, in the order of the rows. They are bytes for the same reason
        // as elsewhere: one of them is not UTF-8.
        QList<QByteArray> chosen; // names in the request's folder
    };
    const Case cases[] = {
        {"Tab into the list, b-s and Return", importing,
         [&](FileDialog& d) {
             ASSERT_NO_FATAL_FAILURE(intoTheList(d));
             // The s decides: b- alone fits both b-first.wav and b-second.wav, while b-s fits the
             // second only. The keyboard is in the location by then, yet the list's current row
             // follows what is typed.
             type(QStringLiteral("b-s"));
             EXPECT_EQ(QApplication::focusWidget(), d.folderField());
             EXPECT_EQ(d.list()->currentIndex().data().toString().toStdString(), "b-second.wav");
             EXPECT_TRUE(d.acceptButton()->isEnabled());
             key(Qt::Key_Return);
         },
         {"b-second.wav"}},
        {"bad, the start of a name not UTF-8, and Return", importing,
         [&](FileDialog&) {
             // The readable start of the name is enough to pick the row. The rest could not be
             // typed, since its two bytes have no characters, so Return has to open the row and
             // not look for a file called bad.
             type(QStringLiteral("bad"));
             key(Qt::Key_Return);
         },
         {notUtf8Name}},
        {"a-f, Shift+Down and Return in Attach", attaching,
         [&](FileDialog& d) {
             // a-f picks a-first.wav while the keyboard sits in the location. Shift+Down from
             // there still works on the list and extends the pick to a-second.wav, so two files
             // are opened.
             type(QStringLiteral("a-f"));
             key(Qt::Key_Down, Qt::ShiftModifier);
             EXPECT_EQ(d.list()->selectionModel()->selectedRows().size(), 2);
             key(Qt::Key_Return);
         },
         {"a-first.wav", "a-second.wav"}},
        {"Ctrl+L, a-s and Return", importing,
         [&](FileDialog&) {
             key(Qt::Key_L, Qt::ControlModifier);
             type(QStringLiteral("a-s"));
             key(Qt::Key_Return);
         },
         {"a-second.wav"}},
        {"b-, Down and Return", importing,
         [&](FileDialog&) {
             // b- picks the first row that fits, b-first.wav, and Down goes one row on from it. If
             // the arrow began at the top of the list instead, another row would be opened.
             type(QStringLiteral("b-"));
             key(Qt::Key_Down);
             key(Qt::Key_Return);
         },
         {"b-second.wav"}},
        {"Tab into the list and Return: the first row", importing,
         [&](FileDialog& d) {
             ASSERT_NO_FATAL_FAILURE(intoTheList(d));
             EXPECT_EQ(d.list()->selectionModel()->selectedRows().size(), 1) << "the row under the keyboard is not picked";
             EXPECT_TRUE(d.acceptButton()->isEnabled());
             key(Qt::Key_Return);
         },
         {"a-first.wav"}},
        {"Tab into the list, End, Home and Open clicked", importing,
         [&](FileDialog& d) {
             ASSERT_NO_FATAL_FAILURE(intoTheList(d));
             // End and Home move the pick with the keyboard, so the list is back on its first row
             // when Open is clicked. A pick left on the last row, or added to, would give other
             // names.
             key(Qt::Key_End);
             key(Qt::Key_Home);
             clickButton(d.acceptButton());
         },
         {"a-first.wav"}},
        {"a name no row begins with is looked for as typed", importing,
         [&](FileDialog& d) {
             // At b-s the row b-second.wav is picked, and the x takes the match away again. The
             // pick must go with it: Return then reports the typed name as not found and opens
             // nothing.
             type(QStringLiteral("b-sx"));
             key(Qt::Key_Return);
             ASSERT_TRUE(QTest::qWaitFor([&] { return !shownStatus(d).isEmpty(); }, waitMs));
             EXPECT_EQ(shownStatus(d).toStdString(), "\u201Cb-sx\u201D cannot be found.");
             key(Qt::Key_Escape);
         },
         {}},
        {"zz among 20,001 takes and Return", importingMany,
         [&](FileDialog& d) {
             // The listing of so large a folder may still be under way when the dialog stands. The
             // letters are typed only when 20,000 takes and zz.wav are there, as zz has no row to
             // pick before that.
             ASSERT_TRUE(untilInTheLoop([&] { return d.list()->model()->rowCount() == 20001; }, 30000));
             type(QStringLiteral("zz"));
             key(Qt::Key_Return);
         },
         {"zz.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> names;
        // The folder is cut off at the last slash because the cases use different folders. That
        // the whole path opens was already checked by openedBy.
        for (const QByteArray& bytes : openedBy(c.request, c.steps))
            names << bytes.mid(bytes.lastIndexOf('/') + 1);
        EXPECT_EQ(names, c.chosen);
        std::printf("%s: chose [%s]\n", c.name, QList<QByteArray>(names).join(", ").constData());
    }
    ::unlink(notUtf8.constData()); // Qt's own removal of the folder does not see it

    // In a dialog of folders (Open Song), Tab into the list and Return choose the folder shown, not
    // the first folder in it.
    QTemporaryDir songsFolder(QStringLiteral(OXB_TEST_TMP "/file-dialog-keys-folders-XXXXXX"));
    ASSERT_TRUE(songsFolder.isValid());
    const QString songsRoot = QDir::cleanPath(songsFolder.path());
    for (const char* name : {"Dusk.talvek", "Night.talvek"})
        ASSERT_TRUE(QDir(songsRoot).mkdir(QString::fromLatin1(name)));
    const QList<QByteArray> chosenFolder =
        openedBy({.title = QStringLiteral("Open Song"), .directories = true, .directory = songsRoot}, [&](FileDialog& d) {
            ASSERT_NO_FATAL_FAILURE(intoTheList(d));
            key(Qt::Key_Return);
        });
    EXPECT_EQ(chosenFolder, QList<QByteArray>{QFile::encodeName(songsRoot)});
}

// One pick whatever the input: the row a person picks last (by a click, a double-click, Tab into the
// list and the arrows, a name's first letters, Return on the row or in the location) is what every
// panel of the studio's opens or saves to, whatever was done before it in the dialog: nothing, a
// location typed and not gone to, the location edited back to the folder shown, another row picked,
// another row picked by its name typed. A location typed counts only while it is the last thing done.
TEST(FileDialog, EveryWayOfPickingARowChoosesThatRowWhateverCameBefore) {
    // Every panel is run with every start and every way of picking: 4 panels, 5 starts and 8 ways
    // make 160 dialogs. One expectation holds for all of them, namely the panel's row.
    testApp();
    QTemporaryDir folder(QStringLiteral(OXB_TEST_TMP "/file-dialog-picks-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const QString root = QDir::cleanPath(folder.path());
    for (const char* made : {"Dusk.talvek", "Night.talvek", "Riffs"})
        ASSERT_TRUE(QDir(root).mkdir(QString::fromLatin1(made)));
    for (const char* made : {"Dusk.talvek/song.json", "Night.talvek/song.json", "Riffs/Lead.wav", "a-take.wav",
                             "b-take.wav", "notes.txt"}) {
        QFile file(root + u'/' + QString::fromLatin1(made));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Each panel as the studio asks for it, the row to pick (and its first letters), and another row.
    struct Panel {
        const char* name;
        std::function<QStringList()> run;
        // The letters must begin the name of the wanted row and of no row above it in that panel.
        // Attach lists Night.talvek as well as notes.txt, so a lone n would stop at the folder,
        // while not fits the file alone.
        QString row, letters, other, otherLetters;
    };
    // One presenter serves all the runs, and the panels' functions refer to it and to root. Both
    // must therefore be declared before the table and outlive it.
    WidgetPresenter presenter{WidgetPresenter::Choosers::ownOnly};
    const Panel panels[] = {
        {"Open Song",
         [&] {
             return presenter.openPanel({.title = QStringLiteral("Open Song"),
                                         .message = QStringLiteral("Choose a .talvek song folder"),
                                         .directories = true, .directory = root});
         },
         QStringLiteral("Night.talvek"), QStringLiteral("Ni"), QStringLiteral("Dusk.talvek"), QStringLiteral("Du")},
        {"New Song",
         [&] {
             // A saved path is put into a list of one, and a cancelled panel gives an empty list.
             // The loop can then judge saving and opening by the same comparison.
             const auto saved = presenter.savePanel({.title = QStringLiteral("New Song"), .prompt = QStringLiteral("Create"),
                                                     .nameFieldLabel = QStringLiteral("Song name:"),
                                                     .suggestedName = QStringLiteral("Untitled"), .directory = root});
             return saved ? QStringList{*saved} : QStringList{};
         },
         QStringLiteral("b-take.wav"), QStringLiteral("b-"), QStringLiteral("a-take.wav"), QStringLiteral("a-")},
        {"Import",
         [&] {
             return presenter.openPanel({.title = QStringLiteral("Import Audio at Bar 1"), .multiple = true,
                                         .nameFilters = audioFilters, .directory = root});
         },
         QStringLiteral("b-take.wav"), QStringLiteral("b-"), QStringLiteral("a-take.wav"), QStringLiteral("a-")},
        {"Attach",
         [&] {
             return presenter.openPanel({.title = QStringLiteral("Attach to Zorlo"), .multiple = true, .directory = root});
         },
         QStringLiteral("notes.txt"), QStringLiteral("not"), QStringLiteral("a-take.wav"), QStringLiteral("a-")},
    };

    // Tab until the list has the keyboard (none when it has it already).
    const auto tabIntoTheList = [](FileDialog& d) {
        // The number of Tabs depends on where the start left the keyboard: none from the list, one
        // from the location, more from the name field. The limit of 12 is more than one full round
        // of the parts, so a list that cannot be reached ends in the assertion and not in an
        // endless loop.
        for (int i = 0; i < 12 && QApplication::focusWidget() != d.list(); ++i)
            key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), d.list());
    };
    // Home, then Down to `name`'s row.
    const auto arrowsTo = [](FileDialog& d, const QString& name) {
        // Home makes the count independent of the row picked before. In Import the three folders
        // stand first, then a-take.wav and b-take.wav, so b-take.wav has index 4 and takes four
        // Downs. A name that is not listed gives -1, no Down, and a failed assertion.
        key(Qt::Key_Home);
        for (int i = rows(d).indexOf(name); i > 0; --i)
            key(Qt::Key_Down);
        ASSERT_EQ(d.list()->currentIndex().data().toString().toStdString(), name.toStdString());
    };
    const auto confirm = [](FileDialog& d) { clickButton(d.acceptButton()); };

    struct Start {
        const char* name;
        std::function<void(FileDialog&, const Panel&)> steps;
    };
    const Start starts[] = {
        {"fresh", [](FileDialog&, const Panel&) {}},
        {"after a location typed",
         [&](FileDialog& d, const Panel&) {
             key(Qt::Key_L, Qt::ControlModifier);
             // The path names a real folder but Return is not pressed, so the dialog does not go
             // there. A row picked later has to win over it; otherwise Riffs would be opened or
             // gone into.
             type(root + QStringLiteral("/Riffs"));
             ASSERT_EQ(QApplication::focusWidget(), d.folderField());
         }},
        {"after the location edited back",
         [&](FileDialog& d, const Panel&) {
             clickOn(d.folderField(), d.folderField()->rect().center());
             key(Qt::Key_End);
             key(Qt::Key_Backspace);
             type(root.right(1));
             ASSERT_EQ(d.folderField()->text().toStdString(), root.toStdString());
         }},
        {"after another row clicked",
         [&](FileDialog& d, const Panel& p) { ASSERT_TRUE(clickRow(d, p.other)); }},
        {"after another row's letters typed",
         [&](FileDialog& d, const Panel& p) {
             // The letters move the keyboard into the location and pick the other row. The way
             // that follows thus starts with a pick and a typed text that are both wrong for it.
             ASSERT_NO_FATAL_FAILURE(tabIntoTheList(d));
             type(p.otherLetters);
             ASSERT_EQ(d.list()->currentIndex().data().toString().toStdString(), p.other.toStdString());
         }},
    };

    struct Way {
        const char* name;
        std::function<void(FileDialog&, const Panel&)> steps;
    };
    // The start whose rows are pictured as Return comes (none: not pictured).
    const char* pictured = nullptr;
    const Way ways[] = {
        {"a click, Open", [&](FileDialog& d, const Panel& p) {
             ASSERT_TRUE(clickRow(d, p.row));
             confirm(d);
         }},
        {"a click, Return", [&](FileDialog& d, const Panel& p) {
             ASSERT_TRUE(clickRow(d, p.row));
             key(Qt::Key_Return);
         }},
        // A folder double-clicked is gone into: Open then chooses it, shown.
        {"a double-click", [&](FileDialog& d, const Panel& p) {
             ASSERT_TRUE(clickRow(d, p.row, {}, true));
             // The double-click has one of two results: a file ends the dialog, while a folder is
             // gone into and the dialog stays. The wait ends at either, and Open is clicked only
             // if the dialog still stands, which happens for the song folder.
             if (QTest::qWaitFor([&] { return !d.isVisible() || d.folder() != root; }, waitMs) && d.isVisible())
                 confirm(d);
         }},
        {"Tab into the list and the arrows, Return", [&](FileDialog& d, const Panel& p) {
             ASSERT_NO_FATAL_FAILURE(tabIntoTheList(d));
             ASSERT_NO_FATAL_FAILURE(arrowsTo(d, p.row));
             // What the person sees before Return: the row picked, and the location saying the folder.
             if (pictured)
                 EXPECT_TRUE(d.grab().save(QString::fromStdString(
                     (Testing::picturesFolder("FileDialogPicks") / (std::string(p.name) + ", " + pictured + ".png"))
                         .string())));
             key(Qt::Key_Return);
         }},
        {"Tab into the list and the arrows, Open", [&](FileDialog& d, const Panel& p) {
             ASSERT_NO_FATAL_FAILURE(tabIntoTheList(d));
             ASSERT_NO_FATAL_FAILURE(arrowsTo(d, p.row));
             confirm(d);
         }},
        {"the letters typed in the list, Return", [&](FileDialog& d, const Panel& p) {
             ASSERT_NO_FATAL_FAILURE(tabIntoTheList(d));
             type(p.letters);
             key(Qt::Key_Return);
         }},
        {"the letters typed in the list, Open", [&](FileDialog& d, const Panel& p) {
             ASSERT_NO_FATAL_FAILURE(tabIntoTheList(d));
             type(p.letters);
             confirm(d);
         }},
        {"the arrows, then Return in the location (Ctrl+L)", [&](FileDialog& d, const Panel& p) {
             ASSERT_NO_FATAL_FAILURE(tabIntoTheList(d));
             ASSERT_NO_FATAL_FAILURE(arrowsTo(d, p.row));
             // Ctrl+L takes the keyboard away from the list without anything being typed. The
             // location still says the folder shown, and Return there must open the row the arrows
             // picked and not that folder.
             key(Qt::Key_L, Qt::ControlModifier);
             ASSERT_EQ(QApplication::focusWidget(), d.folderField());
             key(Qt::Key_Return);
         }},
    };

    for (const Panel& panel : panels)
        for (const Start& start : starts)
            for (const Way& way : ways) {
                SCOPED_TRACE(std::string(panel.name) + ", " + start.name + ", " + way.name);
                // Compared as strings, since two equal literals need not have the same address.
                // The ways hold a reference to this pointer, so setting it here is what they see
                // when the step runs.
                pictured = start.name == std::string("fresh") || start.name == std::string("after a location typed")
                               ? start.name
                               : nullptr;
                // New Song saves over the file picked once asked.
                QPointer<QTimer> replace;
                if (std::string(panel.name) == "New Song") {
                    // Only New Song needs this timer; for the other panels the pointer stays null
                    // and the delete below does nothing.
                    replace = new QTimer;
                    replace->setInterval(10);
                    QObject::connect(replace, &QTimer::timeout, [replace, &panel] {
                        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                        if (!box || !box->isVisible() || QGuiApplication::focusWindow() != box->windowHandle())
                            return;
                        // Stopped before the click, as in the other polls, so that the loop turned
                        // by the click does not answer a second time. It is not deleted here but
                        // after the panel has returned.
                        replace->stop();
                        EXPECT_EQ(box->text().toStdString(), "\u201C" + panel.row.toStdString() +
                                                                 "\u201D already exists. Do you want to replace it?");
                        for (QAbstractButton* b : box->buttons())
                            if (b->text() == QLatin1String("Replace"))
                                return clickOn(b, b->rect().center());
                    });
                    replace->start();
                }
                // Capturing by reference works because the panel is run in this same round of the
                // loop, and the step runs inside that call while start, way and panel still exist.
                whenADialogStands([&](FileDialog& d) {
                    ASSERT_NO_FATAL_FAILURE(start.steps(d, panel));
                    ASSERT_NO_FATAL_FAILURE(way.steps(d, panel));
                });
                const QStringList chosen = panel.run();
                QTest::qWait(20); // the turn in which the dialog goes
                // Deleted whether or not the question came, so that a timer still waiting cannot
                // answer the question of the next combination, which may be about another state of
                // the dialog.
                delete replace.data();
                EXPECT_EQ(chosen.join(u'|').toStdString(), (root + u'/' + panel.row).toStdString());
                QStringList names;
                // For the printed line, names inside the folder are shortened. A path that lies
                // elsewhere is printed whole, so a wrong folder can be seen in the output.
                for (const QString& path : chosen)
                    names << (path.startsWith(root + u'/') ? path.mid(root.size() + 1) : path);
                std::printf("%s | %s | %s -> %s\n", panel.name, start.name, way.name,
                            names.isEmpty() ? "(nothing)" : qPrintable(names.join(u'|')));
            }
}

// The file types' patterns match whole names, as the desktop's chooser's globs do: a backup or a file
// of another kind whose name holds an audio ending is not listed among the audio files.
TEST(FileDialog, AFilterMatchesWholeNames) {
    testApp();
    QTemporaryDir folder(QStringLiteral(OXB_TEST_TMP "/file-dialog-types-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    // Four of the names hold an audio ending with more text behind it, and a filter that looked
    // for the ending anywhere would let them in. The other three end in one, Lead.WAV in capitals,
    // and should be the only rows.
    for (const char* name : {"take.wav.bak", "mix.wavpack", "old.wave.json", "a.aiff.txt", "Lead.WAV", "riff.aif",
                             "solo.aifc"}) {
        QFile made(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    whenADialogStands([](FileDialog& d) {
        const QString audio = rows(d).join(u'|');
        std::printf("Audio files list: %s\n", qPrintable(audio));
        EXPECT_EQ(audio.toStdString(), "Lead.WAV|riff.aif|solo.aifc");
        auto* types = d.findChild<QComboBox*>();
        ASSERT_TRUE(types);
        // The type is set through the box itself, not by keys, and the rows are read at once. The
        // order expected next ignores case: Lead.WAV stands between a.aiff.txt and mix.wavpack,
        // where an order by bytes would put it first.
        types->setCurrentIndex(1);
        const QString all = rows(d).join(u'|');
        std::printf("All files list: %s\n", qPrintable(all));
        EXPECT_EQ(all.toStdString(), "a.aiff.txt|Lead.WAV|mix.wavpack|old.wave.json|riff.aif|solo.aifc|take.wav.bak");
        key(Qt::Key_Escape);
    });
    WidgetPresenter presenter{WidgetPresenter::Choosers::ownOnly};
    EXPECT_TRUE(presenter
                    .openPanel({.title = QStringLiteral("Import Audio at Bar 1"), .multiple = true,
                                .nameFilters = audioFilters, .directory = folder.path()})
                    .isEmpty());
}

// A Mac's forks are never offered among the files to import, whichever type is shown, hidden names
// shown too: the AppleDouble "._name" beside each file a Mac copied to a FAT or SMB disk, and the
// files of netatalk's ".AppleDouble" folder, which bear their data files' names and endings.
TEST(FileDialog, ImportOffersNoForkOfAMacs) {
    testApp();
    QTemporaryDir folder(QStringLiteral(OXB_TEST_TMP "/file-dialog-forks-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const QString root = QDir::cleanPath(folder.path());
    ASSERT_TRUE(QDir(root).mkdir(QStringLiteral(".AppleDouble")));
    // Each fork bears the ending of a real file, so the audio filter alone would let it through.
    // .scratch.wav is the counterpart: hidden but no fork, it has to be listed, which shows that
    // the forks are not missing just because their names begin with a dot.
    for (const char* name : {"Riff.sd2", "._Riff.sd2", "take.wav", "._take.wav", ".AppleDouble/Riff.sd2",
                             ".AppleDouble/.Parent", ".scratch.wav"}) {
        QFile made(root + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const QStringList importFilters{QStringLiteral("Audio files (*.wav *.sd2)"), QStringLiteral("All files (*)")};
    struct Case {
        const char* name;
        QString folder; // relative to the root
        bool allFiles;
        // The .AppleDouble folder itself stays in the list; what is left out is its contents.
        // Going into it therefore gives no rows under either type.
        const char* rows;
    };
    const Case cases[] = {
        {"Audio files", {}, false, ".AppleDouble|.scratch.wav|Riff.sd2|take.wav"},
        {"All files", {}, true, ".AppleDouble|.scratch.wav|Riff.sd2|take.wav"},
        {"Audio files in .AppleDouble", QStringLiteral(".AppleDouble"), false, ""},
        {"All files in .AppleDouble", QStringLiteral(".AppleDouble"), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        whenADialogStands([&](FileDialog& d) {
            // Hidden names are switched on first. Without this the forks would be missing as
            // hidden files, and the case would say nothing about how forks are treated.
            key(Qt::Key_H, Qt::ControlModifier);
            if (!c.folder.isEmpty()) {
                key(Qt::Key_L, Qt::ControlModifier);
                type(root + u'/' + c.folder);
                key(Qt::Key_Return);
                // The wait matters for the cases that expect no rows: read too early, the rows
                // would still be those of the folder above.
                ASSERT_TRUE(listed(d, root + u'/' + c.folder));
            }
            if (c.allFiles) {
                auto* types = d.findChild<QComboBox*>();
                ASSERT_TRUE(types);
                // Tab goes on until the box with the types has the keyboard, from the list or the
                // location as the case left it. The limit keeps a box that cannot be reached from
                // looping forever.
                for (int i = 0; i < 12 && QApplication::focusWidget() != types; ++i)
                    key(Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget(), types);
                key(Qt::Key_Down);
                ASSERT_EQ(types->currentText().toStdString(), "All files");
            }
            EXPECT_EQ(rows(d).join(u'|').toStdString(), c.rows);
            key(Qt::Key_Escape);
        });
        WidgetPresenter presenter{WidgetPresenter::Choosers::ownOnly};
        EXPECT_TRUE(presenter
                        .openPanel({.title = QStringLiteral("Import Audio at Bar 1"), .multiple = true,
                                    .nameFilters = importFilters, .directory = root})
                        .isEmpty());
        QTest::qWait(20); // the turn in which the dialog goes
    }
}

// The window's longest own wait while the dialog opens on a folder of 20,000 takes and lists them.
TEST(FileDialog, AFolderOf20000TakesListsWithoutHoldingTheWindow) {
    testApp();
    QTemporaryDir folder(QStringLiteral(OXB_TEST_TMP "/file-dialog-many-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    constexpr int takes = 20000;
    for (int i = 0; i < takes; ++i)
        ::close(::open(QFile::encodeName(folder.filePath(QStringLiteral("Take %1.wav").arg(i))).constData(),
                       O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    // Left empty at first and filled just before the panel opens. The meter then does not count
    // the making of 20,000 files, while the step can still refer to it by name.
    std::optional<Testing::EventLoopTurns> turns;
    QElapsedTimer clock;
    qint64 listedAfter = -1;
    double longest = 0;
    whenADialogStands([&](FileDialog& d) {
        // The wait must let the loop sleep between events. qWaitFor sleeps 10 ms inside a turn,
        // which would count as time the window was held and use up most of the 16 ms allowed
        // below.
        ASSERT_TRUE(untilInTheLoop([&] { return d.list()->model()->rowCount() == takes; }, 30000));
        listedAfter = clock.elapsed();
        // The condition is never true, so this simply runs the loop for 100 ms. The painting of
        // the new rows then falls within the time measured.
        untilInTheLoop([] { return false; }, 100); // the rows drawn
        // Read before Escape, so that the closing of the dialog is not part of the figure.
        longest = turns->longestHeld().held;
        key(Qt::Key_Escape);
    });
    WidgetPresenter presenter{WidgetPresenter::Choosers::ownOnly};
    // The meter and the clock start together, after the presenter exists and right before the
    // panel opens. The step reads both, so neither line may move below the call, which returns
    // only when the dialog has gone.
    turns.emplace();
    clock.start();
    presenter.openPanel({.title = QStringLiteral("Import Audio at Bar 1"), .multiple = true,
                         .nameFilters = audioFilters, .directory = folder.path()});
    std::printf("20,000 takes listed in %lld ms; the window's longest own wait %.1f ms\n",
                static_cast<long long>(listedAfter), longest);
    EXPECT_LT(longest, 16.0) << "the window was held " << longest << " ms";
}

// The dialog wears the palette of the window it is opened over: a dark one as the studio's dark
// appearance has it, or the style's own light one. Its symbols follow the palette's ink.
void wearScheme(QWidget& view, Scheme scheme) {
    // Each call begins from the style's own palette and not from the one the view wears. A change
    // back from dark to light thus leaves none of the dark colours behind.
    QPalette palette = QApplication::style()->standardPalette();
    if (scheme == Scheme::dark) {
        const QColor window(0x2b, 0x2b, 0x2e), base(0x1e, 0x1e, 0x20), ink(0xe8, 0xe8, 0xea);
        // A colour set without naming a group applies to active, inactive and disabled alike. The
        // picture therefore looks the same whether or not the dialog has the keyboard.
        for (const auto& [role, color] :
             {std::pair{QPalette::Window, window}, std::pair{QPalette::Base, base},
              std::pair{QPalette::AlternateBase, window}, std::pair{QPalette::Button, window},
              std::pair{QPalette::WindowText, ink}, std::pair{QPalette::Text, ink},
              std::pair{QPalette::ButtonText, ink}})
            palette.setColor(role, color);
    }
    view.setPalette(palette);
}

TEST(FileDialog, PicturesInBothAppearances) {
    testApp();
    Songs songs;
    const QByteArray notUtf8 = makeNotUtf8Take(songs.root);
    WidgetPresenter presenter{WidgetPresenter::Choosers::ownOnly};
    const auto importing = [&] {
        presenter.openPanel({.title = QStringLiteral("Import Audio at Bar 1"),
                             .multiple = true,
                             .nameFilters = audioFilters,
                             .directory = songs.root});
    };
    struct Picture {
        // The state names the picture and the failing case, so it has to differ from entry to
        // entry. A null picked leaves the rows as the dialog opened, and before may be left out,
        // as it then stays empty and is not called.
        const char* state;
        std::function<void()> open; // opens the dialog through the presenter
        const char* picked;         // the row picked before the pictures, if any
        std::function<void(FileDialog&)> before = {};
    };
    const Picture pictures[] = {
        {"import",
         importing,
         "Take 2.wav"},
        // Ctrl+H on, the name that is not UTF-8 listed with its mark, the places at the side and a
        // name typed into the list going on in the location.
        {"import-location",
         importing,
         nullptr,
         [](FileDialog& d) {
             // The places can appear after the dialog stands. They are awaited so that the picture
             // has them each time and does not change from run to run.
             ASSERT_TRUE(QTest::qWaitFor([&] { return d.places()->isVisible(); }, waitMs));
             key(Qt::Key_H, Qt::ControlModifier);
             type(QStringLiteral("Take 1"));
         }},
        // Tab into the list: the row under the keyboard is picked, as Return would open it.
        {"import-tab-into-list",
         importing,
         nullptr,
         [](FileDialog& d) {
             key(Qt::Key_Backtab);
             key(Qt::Key_Tab);
             ASSERT_EQ(d.list()->selectionModel()->selectedRows().size(), 1);
         }},
        {"open-song",
         [&] {
             presenter.openPanel({.title = QStringLiteral("Open Song"),
                                  .message = QStringLiteral("Choose a .talvek song folder"),
                                  .directories = true,
                                  .directory = songs.root});
         },
         nullptr},
        {"new-song",
         [&] {
             presenter.savePanel({.title = QStringLiteral("New Song"),
                                  .prompt = QStringLiteral("Create"),
                                  .nameFieldLabel = QStringLiteral("Song name:"),
                                  .suggestedName = QStringLiteral("Untitled"),
                                  .directory = songs.root});
         },
         nullptr},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.state);
        // The pictures are taken inside the dialog's loop with the row picked first and the
        // further steps after it. The open function below blocks until this step sends Escape.
        whenADialogStands([&](FileDialog& d) {
            if (picture.picked)
                ASSERT_TRUE(clickRow(d, QString::fromUtf8(picture.picked)));
            if (picture.before)
                ASSERT_NO_FATAL_FAILURE(picture.before(d));
            Testing::grabBothAppearances(d, "file-dialog", picture.state, wearScheme);
            // The folder symbol drawn in the dark palette's ink, not the light one's.
            wearScheme(d, Scheme::dark);
            // The dialog is grabbed once more with the dark palette just set, so the check does
            // not depend on which appearance the pictures ended with.
            const QImage dark = d.grab().toImage();
            // Row 0 is a folder in each of these pictures, as folders stand before files. Its
            // corner is in the viewport's coordinates and has to be mapped into the dialog's,
            // because the picture shows the dialog whole.
            const QPoint symbol = d.list()->viewport()->mapTo(
                &d, d.list()->visualRect(d.list()->model()->index(0, 0)).topLeft());
            int light = 0;
            // A patch of 30 by 24 points at the row's corner is searched. The picture may have
            // more pixels than the dialog has points: at a ratio of 2, x = 10 is read at pixel 20.
            // The dark palette's ink has a grey of about 232 and passes 160, while its base of
            // about 30 does not.
            for (int x = symbol.x(); x < symbol.x() + 30; ++x)
                for (int y = symbol.y(); y < symbol.y() + 24; ++y)
                    light +=
                        qGray(dark.pixel(x * dark.width() / d.width(), y * dark.height() / d.height())) > 160;
            EXPECT_GT(light, 10) << "the folder symbol is not drawn in the dark palette's ink";
            key(Qt::Key_Escape);
        });
        picture.open();
        QTest::qWait(20);
    }
    ::unlink(notUtf8.constData());
}

// On a disk where every look at the songs' folder takes 200 ms, the user goes into a folder and
// chooses a file there; the next start's dialog, asked for no place, opens in that folder, and is
// cancelled. The window's thread makes no file call in the folders and none of its turns is held
// for the disk; no close syncs anything on it.
TEST(FileDialog, OnASlowDiskTheWindowLooksAtNoFileAndTheLastFolderOutlivesTheProgram) {
    // The test plays two parts. Without this variable it prepares the folder and starts this test
    // again in programs of their own; with it, it is such a program and does the work below. The
    // variable's value tells which of the two starts it is.
    const QString start = qEnvironmentVariable("OXB_DIALOG_START");
    const QString songsFolder = qEnvironmentVariable("OXB_DIALOG_SONGS");
    if (start.isEmpty()) {
        Songs songs;
        ASSERT_TRUE(songs.folder.isValid());
        QProcessEnvironment environment;
        // The settings lie in the temporary folder, so the tests do not touch those of the user.
        // Both starts get the same place, which is how the second can find what the first has
        // stored.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           songs.folder.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("OXB_DIALOG_SONGS"), songs.root);
        // A library is preloaded only when a program starts, so the slow disk cannot be switched
        // on in the program already running. This is why the test needs programs of its own.
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(OXB_TEST_SLOW_SYNC));
        environment.insert(QStringLiteral("OXB_SLOW_SYNC_MS"), QStringLiteral("300"));
        // The names of this log and of the one for files are built again further down from the
        // folder above Songs/. If one is changed here and not there, the check reads a file that
        // does not exist and passes without having looked at anything.
        environment.insert(QStringLiteral("OXB_SLOW_SYNC_LOG"),
                           songs.folder.filePath(QStringLiteral("main-thread-syncs")));
        environment.insert(QStringLiteral("OXB_SLOW_FOLDERS"), songs.root);
        environment.insert(QStringLiteral("OXB_SLOW_LOOK_MS"), QStringLiteral("200"));
        environment.insert(QStringLiteral("OXB_MAIN_THREAD_FILES"),
                           songs.folder.filePath(QStringLiteral("main-thread-files")));
        // The order carries meaning: the first start leaves the folder used in the settings, and
        // the next one opens without being told a folder. A failure in the first ends the loop, as
        // the second would have nothing to find.
        for (const char* which : {"first", "next"}) {
            SCOPED_TRACE(std::string("the ") + which + " start");
            environment.insert(QStringLiteral("OXB_DIALOG_START"), QString::fromLatin1(which));
            ASSERT_NO_FATAL_FAILURE(Testing::runInAProgramOfItsOwn(environment));
        }
        return;
    }

    testApp();
    // Set before the settings store is first used below, since Qt builds the places for a
    // program's settings from these names. Both starts must give the same ones.
    QCoreApplication::setOrganizationName(QStringLiteral("Oxbane Tests"));
    QCoreApplication::setApplicationName(QStringLiteral("File Dialogs"));
    Platform::Settings::SettingsStore::shared();
    const QString riffs = songsFolder + QStringLiteral("/Riffs");
    const QString parent = QFileInfo(songsFolder).path();
    const QString calls = parent + QStringLiteral("/main-thread-files");
    const QString syncs = parent + QStringLiteral("/main-thread-syncs");
    WidgetPresenter presenter{WidgetPresenter::Choosers::ownOnly};
    // The logs are emptied after the settings and the presenter are set up. What the program did
    // while starting, and what an earlier start wrote, is then not counted against the dialog.
    QFile::remove(syncs);
    QFile::remove(calls);
    Testing::EventLoopTurns turns;
    if (start == QLatin1String("first")) {
        whenADialogStands([&](FileDialog& dialog) {
            // Riffs is typed as a name in the folder shown, and Return goes into it. With each
            // look at the disk taking 200 ms the new rows come late, so the click on Riff.wav has
            // to wait until the folder is listed.
            key(Qt::Key_Backtab);
            key(Qt::Key_A, Qt::ControlModifier);
            type(QStringLiteral("Riffs"));
            key(Qt::Key_Return);
            ASSERT_TRUE(listed(dialog, riffs));
            ASSERT_TRUE(clickRow(dialog, QStringLiteral("Riff.wav")));
            key(Qt::Key_Return);
        });
        EXPECT_EQ(presenter
                      .openPanel({.title = QStringLiteral("Import Audio"),
                                  .nameFilters = audioFilters,
                                  .directory = songsFolder})
                      .join(u' ')
                      .toStdString(),
                  (riffs + QStringLiteral("/Riff.wav")).toStdString());
    } else {
        // The request names no folder, so the one shown can only come from what the first start
        // stored. The dialog is then cancelled, which has to be free of waits for the disk as
        // well.
        whenADialogStands([&](FileDialog& dialog) {
            EXPECT_EQ(dialog.folder().toStdString(), riffs.toStdString());
            key(Qt::Key_Escape);
        });
        EXPECT_TRUE(presenter.openPanel({.title = QStringLiteral("Attach")}).isEmpty());
    }
    QTest::qWait(100); // the turns in which the dialog goes
    // The calls found are joined into one text, so a failure prints which files the window's
    // thread looked at instead of a mere count.
    EXPECT_EQ(Testing::mainThreadCallsUnder(calls, songsFolder).join(u'\n').toStdString(), "")
        << "the window's thread looked at the songs' folder";
    // The bound lies under the 200 ms that one look at the folder takes, and under the 300 ms set
    // for a sync. A single one of either in the window's thread is enough to fail.
    EXPECT_LT(turns.longestHeld().held, 150.0)
        << "a turn of the window was held " << turns.longestHeld().held << " ms";
    // A log that is missing and one that is empty both mean that no sync was noted. This is
    // checked before the flush below, as the flush may itself write to the disk and would then be
    // counted as the dialog's doing.
    QFile synced(syncs);
    EXPECT_FALSE(synced.exists() && synced.size() > 0) << "closing the dialog waited for the disk";
    // The settings are written out before this program ends, and the result is asserted because
    // the next start depends on them.
    ASSERT_TRUE(Platform::Settings::SettingsStore::shared().flush());
}

} // namespace fileDialogTests
