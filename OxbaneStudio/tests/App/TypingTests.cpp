// Typing on the real main window, as a person types: a click where a field stands, delivered through
// its window, then keys to the window that has the keyboard. Whatever widget inside the field the
// click lands on (a text editor's viewport), the letters, the blanks and Return belong to the field:
// the transport never starts, the playhead stays and the song file takes only what the field edits.
// The same holds in the settings and Create-pedal windows' fields. Opening Chats from the model menu
// leaves no field holding the keyboard.

// The capture session comes before any Qt header (see its header).
#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalView.h"
#include "RuruvavOzed/Song/QueuedFiles.h"

#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/Shell/TextFocus.h"
#include "OxbaneStudio/Views/ZorloView/VornyComposerBar.h"
#include "Platform/ViewKit/FileDialog.h"

#include "RuruvavOzed/Song/TempoGrid.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;
using nlohmann::json;


namespace {

json songFile(const fs::path& song)
{
    std::ifstream in(song / "song.json");
    return json::parse(in);
}

using StudioTest::focusName;

struct Typing : ::testing::Test {
    StudioTest::FreshSettings fresh;
    fs::path song;
    std::unique_ptr<OxbaneStudioApp> app;

    void SetUp() override
    {
        // No take: the tempo field stays open for typing.
        SongDocument doc = StudioTest::makeSong(StudioTest::scratch("typing") / "Dusk.talvek", "Dusk");
        doc.save();
        song = doc.url;
        ASSERT_NO_FATAL_FAILURE(StudioTest::startOnSong(app, song));
        ASSERT_TRUE(app->model().device.has_value()) << "Space and R would do nothing without an interface";
    }

    void TearDown() override
    {
        if (app) {
            StudioTest::stopAndTakeIn(app->model());
            app->model().saveNow();
            app->model().waitForWrites();
        }
        app.reset();
        VornChatStore::shared().showThread();
        StudioTest::settle();
    }

    QMainWindow* main() const { return app->mainWindow(); }

    // The widget of that name on the main window, once it is on screen.
    QWidget* shown(const QString& name)
    {
        QWidget* found = nullptr;
        StudioTest::until([&] {
            StudioTest::settle();
            for (QWidget* widget : main()->findChildren<QWidget*>(name))
                if (widget->isVisible())
                    found = widget;
            return found != nullptr;
        });
        return found;
    }

    // The playhead away from the song's start, where Return would send it.
    std::int64_t parkPlayhead()
    {
        const std::int64_t bar3 = app->model().grid().barStart(2);
        app->model().seek(bar3, true);
        return bar3;
    }
};

// What a row's field is, where it lies and what it holds once "a b r" and Return were typed into it.
struct Field {
    const char* name;
    StudioSection section;
    std::function<void()> prepare;          // puts the field on screen (none: the section shows it)
    std::function<QString(QWidget*)> holds; // the text the field has, or its own Return action left
    const char* expected;                   // what that is
    std::function<void(json&, const QString&)> edits; // the song's value the field writes, from its text
};

QString lineText(QWidget* field) { return static_cast<QLineEdit*>(field)->text(); }

TEST_F(Typing, EveryFieldOfTheMainWindowTakesTheKeysTypedIntoIt)
{
    VornChatStore& chats = VornChatStore::shared();
    const Field fields[] = {
        {"SongName", StudioSection::tracks, {}, lineText, "Duska b r",
         [](json& song, const QString& text) { song["name"] = text.toStdString(); }},
        // Return commits the tempo, which takes no letters: the song's tempo reads back.
        {"Tempo", StudioSection::tracks, {}, lineText, "120", {}},
        {"StatusNotes", StudioSection::tracks, {}, lineText, "a b r",
         [](json& song, const QString& text) { song["notes"] = text.toStdString(); }},
        {"TrackName", StudioSection::tracks, {}, lineText, "Track 1a b r",
         [](json& song, const QString& text) { song["tracks"][0]["name"] = text.toStdString(); }},
        // Return sends the ask.
        {"panel.vorny.composer", StudioSection::zorlo, [&] { chats.showThread(); },
         [&](QWidget*) {
             const auto& said = chats.current()->transcript();
             for (auto entry = said.rbegin(); entry != said.rend(); ++entry)
                 if (entry->kind == VornChatEntry::Kind::user)
                     return entry->text;
             return chats.current()->draft();
         },
         "a b r", {}},
        {"panel.vorny.find", StudioSection::zorlo, [&] { chats.showThread(); chats.current()->requestFind(); }, lineText,
         "a b r", {}},
        {"panel.vorny.filter", StudioSection::zorlo, [&] { chats.showChats(); }, lineText, "a b r", {}},
    };
    for (const Field& row : fields) {
        SCOPED_TRACE(row.name);
        app->model().setSection(row.section);
        if (row.prepare)
            row.prepare();
        QWidget* field = shown(row.name);
        ASSERT_NE(field, nullptr);
        // A chat view gives its composer the keyboard again 0.2 s after it shows: the click comes
        // after that, as a person's does.
        StudioTest::outlast(200);
        const std::int64_t playhead = parkPlayhead();
        app->model().saveNow();
        app->model().waitForWrites();
        json expected = songFile(song);

        // Near the field's left end, where its text (or its emptiness) is, not past its end.
        user::click(field, QPoint(std::min(field->width() - 4, 40), field->height() / 2));
        ASSERT_TRUE(TextFocus::typing()) << "the click gave the keyboard to " << focusName();
        user::key(Qt::Key_End);
        user::type("a b r");
        user::key(Qt::Key_Return);
        StudioTest::settle();

        const QString text = row.holds(field);
        EXPECT_EQ(text.toStdString(), row.expected);
        EXPECT_FALSE(app->model().isPlaying);
        EXPECT_FALSE(app->model().isRecording);
        EXPECT_EQ(app->model().live->playhead, playhead) << "Return left the playhead where it was";
        app->model().saveNow();
        app->model().waitForWrites();
        if (row.edits)
            row.edits(expected, text);
        EXPECT_EQ(songFile(song), expected) << "the song took only what the field edits";
        // Nothing the row typed stays for the next one.
        TextFocus::release();
    }
}

// The studio's other windows, come up with the keyboard as the window manager gives it.
QWidget* windowWithTheKeyboard(const char* name)
{
    QWidget* window = nullptr;
    StudioTest::until([&] {
        for (QWidget* one : QApplication::topLevelWidgets())
            if (one->objectName() == name && one->isVisible())
                window = one;
        return window != nullptr;
    });
    if (!window)
        return nullptr;
    QApplication::setActiveWindow(window);
    StudioTest::until([&] { return QGuiApplication::focusWindow() == window->windowHandle(); });
    return window;
}

TEST_F(Typing, TheSettingsAndCreatePedalFieldsTakeTheKeysTypedIntoThem)
{
    struct Row {
        const char* window;
        const char* field;
        std::function<void()> open;
        // What the field holds, or what its own Return action left.
        std::function<QString(QWidget* window, QLineEdit* field)> holds;
    };
    const auto text = [](QWidget*, QLineEdit* field) { return field->text(); };
    const fs::path pedals = StudioTest::musicFolder() / "Oxbane Studio" / "Pedals";
    const Row rows[] = {
        {"settings", "HostField", [&] { app->openSettings(); }, text},
        {"settings", "ModelServerField", [&] { app->openSettings(); }, text},
        // Return goes on to the next step with the pedal named so, its draft saved in the pedal
        // library: under test, in the tests' own Music folder.
        {"create-pedal", "nameField", [&] { app->openCreatePedal(); },
         [&](QWidget* window, QLineEdit*) {
             auto* view = static_cast<CreatePedalView*>(window->layout()->itemAt(0)->widget());
             // The draft's free folder is looked up, and the draft written, off the window's thread.
             EXPECT_TRUE(StudioTest::until([&] { return view->session().step != CaptureSession::Step::name; }));
             RuruvavOzed::QueuedFiles::shared().finish();
             EXPECT_TRUE(fs::is_directory(pedals) && !fs::is_empty(pedals)) << "no draft in " << pedals;
             return QString::fromStdString(view->session().name);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        const std::int64_t playhead = parkPlayhead();
        app->model().saveNow();
        app->model().waitForWrites();
        const json before = songFile(song);
        row.open();
        QWidget* window = windowWithTheKeyboard(row.window);
        ASSERT_NE(window, nullptr);
        StudioTest::settle();
        auto* field = window->findChild<QLineEdit*>(row.field);
        ASSERT_TRUE(field && field->isVisible());
        field->clear();
        user::click(field, QPoint(8, field->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), field);
        user::type("a b r");
        user::key(Qt::Key_Return);
        StudioTest::settle();
        EXPECT_EQ(row.holds(window, field).toStdString(), "a b r");
        EXPECT_FALSE(app->model().isPlaying);
        EXPECT_FALSE(app->model().isRecording);
        EXPECT_EQ(app->model().live->playhead, playhead);
        app->model().saveNow();
        app->model().waitForWrites();
        EXPECT_EQ(songFile(song), before);
        window->close();
    }
}

// A control that playing or recording disables while it holds the keyboard hands it to the song
// area, never on to the next field (the song's notes, past Add track): Space still stops the take, and
// the notes take no blank.
TEST_F(Typing, AControlDisabledWithTheKeyboardLeavesItWithTheTransport)
{
    struct Row {
        const char* control;
        std::function<void()> prepare;
        Qt::Key starts; // R records, Space plays
    };
    AppModel& model = app->model();
    const Row rows[] = {
        {"AddTrack", {}, Qt::Key_R},
        {"AddTrack", {}, Qt::Key_Space},
        // Two steps to undo: the click undoes one and leaves Undo enabled until Space plays.
        {"Undo", [&] { model.addRow(model.freeInput(), true); model.addRow(model.freeInput(), true); }, Qt::Key_Space},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.control) + (row.starts == Qt::Key_R ? " then R" : " then Space"));
        if (row.prepare)
            row.prepare();
        const std::string notes = model.doc->song.notes;
        QWidget* control = shown(row.control);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->isEnabled());
        user::click(control);
        StudioTest::settle();
        ASSERT_EQ(QApplication::focusWidget(), control) << "the click left the keyboard with " << focusName();
        user::key(row.starts);
        StudioTest::settle();
        ASSERT_TRUE(model.isPlaying) << "the key did not start the transport; the keyboard is with " << focusName();
        EXPECT_FALSE(control->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), main()->centralWidget()) << "the keyboard went to " << focusName();
        user::key(Qt::Key_Space);
        StudioTest::settle();
        EXPECT_FALSE(model.isPlaying) << "Space did not stop; the keyboard is with " << focusName();
        EXPECT_EQ(model.doc->song.notes, notes);
        model.stop();
        StudioTest::settle();
    }
}

// The studio lets its own fields go (a song just opened lets go after a moment, so that Space
// plays): a dialog's field over it keeps the keys being typed. A song that opened as the Import
// dialog came up, on a busy machine, took the keyboard from its location half way through a path:
// the rest of it went to the dialog itself, and Return to its Open.
TEST_F(Typing, ADialogsFieldKeepsTheKeysAsASongOpensBehindIt)
{
    SongDocument other = StudioTest::makeSong(StudioTest::scratch("typing-dialog") / "Dawn.talvek", "Dawn");
    other.save();
    Platform::ViewKit::FileDialog dialog(Platform::ViewKit::FileDialog::Mode::openFile, "Import Audio", main());
    dialog.setWindowModality(Qt::WindowModal);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(StudioTest::until([&] { return QGuiApplication::focusWindow() == dialog.windowHandle(); }));
    // Typed over the list, as GTK's: the location takes it.
    user::type("/no/such/Ri");
    StudioTest::settle();
    QWidget* field = QApplication::focusWidget();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->accessibleName().toStdString(), "Folder") << "the keyboard is with " << focusName();

    app->model().openSong(other.url);
    ASSERT_TRUE(StudioTest::until([&] { return app->model().doc && app->model().doc->url == other.url; }));
    StudioTest::outlast(300); // past the moment the opened song lets the fields go
    user::type("ff.wav");
    StudioTest::settle();
    EXPECT_EQ(QApplication::focusWidget(), field) << "the keyboard went to " << focusName();
    EXPECT_EQ(static_cast<QLineEdit*>(field)->text().toStdString(), "/no/such/Riff.wav");
    dialog.reject();
}

TEST_F(Typing, ChatsFromTheModelMenuLeavesNoFieldWithTheKeyboard)
{
    VornChatStore& chats = VornChatStore::shared();
    chats.showThread();
    app->model().setSection(StudioSection::zorlo);
    // The composer holds the keyboard when the model menu is opened, as after an ask.
    QWidget* composer = shown("panel.vorny.composer");
    ASSERT_NE(composer, nullptr);
    StudioTest::outlast(200); // the chat view's second hand-over of the keyboard to the composer
    user::click(composer);
    ASSERT_TRUE(TextFocus::typing());
    user::click(shown("panel.vornychat.model"));
    QWidget* chatsButton = nullptr;
    ASSERT_TRUE(StudioTest::until([&] {
        QWidget* popup = QApplication::activePopupWidget();
        chatsButton = popup ? popup->findChild<QWidget*>("studio.zorlo.chats") : nullptr;
        return chatsButton && chatsButton->isVisible();
    }));
    user::click(chatsButton);
    ASSERT_TRUE(StudioTest::until([&] { return QApplication::activePopupWidget() == nullptr && shown("panel.vorny.filter"); }));
    EXPECT_FALSE(TextFocus::typing()) << "the keyboard went to " << focusName();

    // What the studio holds of the song (the interface it opened on, too) is on the disk first.
    app->model().saveNow();
    app->model().waitForWrites();
    const json before = songFile(song);
    user::type("x");
    StudioTest::settle();
    app->model().saveNow();
    app->model().waitForWrites();
    EXPECT_EQ(app->model().doc->song.name, "Dusk");
    EXPECT_EQ(songFile(song), before);
    // And the studio's keys are the studio's again.
    user::key(Qt::Key_Space);
    EXPECT_TRUE(app->model().isPlaying) << "the keyboard is with " << focusName();
}

} // namespace
