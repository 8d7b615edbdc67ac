// The main window's content: which bars and screen the section column holds, the busy cover, what
// a drop does, the launch frame; each state grabbed to PNG in both appearances.

#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/Model/Controller/DropPlan.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Shell/BusyCover.h"
#include "OxbaneStudio/Views/Shell/ContentView.h"
#include "OxbaneStudio/Views/Shell/LaunchFrame.h"
#include "OxbaneStudio/Views/Shell/TextFocus.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace OxbaneStudio;
namespace fs = std::filesystem;

namespace {

// The fixture stands a ContentView on its own, without the studio's main window, over the model of
// a test studio and a rack kept in a scratch file. The members' order matters: `model` refers into
// `studio`, and `view` comes last so that it is destroyed before the model and the rack it was
// built on. A test changes the model, emits `changed`, then asks the view's widget tree by object
// name what it now holds.
struct WindowTest : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    EffectsRack rack{StudioTest::scratch("rack") / "effects.json"};
    std::unique_ptr<ContentView> view;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(model, rack);
        view->resize(1180, 760);
    }

    void openSong()
    {
        // The song and the section are set directly on the model, and one signal follows both, so
        // whoever listens sees them together.
        model.doc = StudioTest::makeSong(StudioTest::scratch("window") / "Window.talvek", "Window");
        model.section = StudioSection::tracks;
        emit model.changed();
    }

    // The view's placeholders by name, in layout order.
    bool has(const char* name) const { return view->findChild<QWidget*>(name) != nullptr; }

    // Sets each palette on the view itself, not through the system's appearance, and leaves the
    // view dark when it returns. A failed save ends only this helper: the calling test is marked
    // failed but goes on.
    void grab(const std::string& state)
    {
        for (const auto& [name, palette] : {std::pair{"light", &StudioPalette::light()}, std::pair{"dark", &StudioPalette::dark()}}) {
            setStudioPalette(view.get(), *palette);
            // Widgets handed to deleteLater stay in the tree until their delete events are
            // delivered, and no event loop runs here to do it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QString file = QString::fromStdString((StudioTest::pictures("studio-window") / (state + "-" + name + ".png")).string());
            ASSERT_TRUE(view->grab().save(file));
        }
    }
};

// All the cases run on one view, so each also checks the change from the case before it, down to
// the last one, where an open song goes away.
TEST_F(WindowTest, SectionColumnFollowsTheShownSection)
{
    // `bars` stands for the song, transport and scrub bars, which come and go together;
    // `statusBar` stands for the status bar and the device line.
    struct Case {
        const char* name;
        bool song;
        StudioSection section;
        bool bars;
        const char* screen;
        bool statusBar;
    };
    // The bars need both an open song and a section that works on it: mix without a song falls
    // back to the welcome screen, and the songs section shows no bars even with one open. The
    // tuner keeps the bars but not the status bar, so the two columns have to be told apart.
    const Case cases[] = {
        {"no-song", false, StudioSection::songs, false, "WelcomeView", false},
        {"no-song-mix-chosen", false, StudioSection::mix, false, "WelcomeView", false},
        {"tracks", true, StudioSection::tracks, true, "TracksView", true},
        {"tuner-with-song", true, StudioSection::tuner, true, "TunerView", false},
        {"songs-with-song", true, StudioSection::songs, false, "WelcomeView", false},
        {"zorlo-without-song", false, StudioSection::zorlo, false, "studio.zorlo.root", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.song)
            openSong();
        else
            model.doc.reset();
        // openSong has already chosen the tracks section, so the case's own section is set after
        // it; the signal by hand also announces the change made directly to `doc`.
        model.setSection(c.section);
        emit model.changed();
        // has() finds any descendant by name, even one waiting to be deleted, so a bar left over
        // from the case before would count as present.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(view->showsBars(), c.bars);
        for (const char* bar : {"SongBar", "TransportBar", "ScrubBar"})
            EXPECT_EQ(has(bar), c.bars) << bar;
        EXPECT_TRUE(has(c.screen));
        EXPECT_EQ(has("StatusBar"), c.statusBar);
        EXPECT_EQ(has("DeviceLine"), c.statusBar);
        EXPECT_TRUE(has("TopBar"));
        EXPECT_TRUE(has("SideNavbar"));
        grab(c.name);
    }
}

TEST_F(WindowTest, SideNavigationChoosesTheSection)
{
    openSong();
    auto* mix = view->findChild<QWidget*>("section-mix");
    ASSERT_TRUE(mix);
    // The click goes straight to the square though the view was never shown, and the new screen is
    // looked up with no turn of the event loop in between.
    QTest::mouseClick(mix, Qt::LeftButton);
    EXPECT_EQ(model.section, StudioSection::mix);
    EXPECT_TRUE(has("MixView"));
}

TEST_F(WindowTest, BusyCoverLiesOverEverything)
{
    openSong();
    // A child counts as visible only inside a shown window, so isVisible() below would be false
    // without this.
    view->show();
    model.setBusy("Importing…");
    BusyCover* cover = view->busyCover();
    EXPECT_TRUE(cover->isVisible());
    EXPECT_EQ(cover->geometry(), view->rect());
    EXPECT_EQ(cover->text(), "Importing…");
    EXPECT_TRUE(view->rect().contains(cover->card()));
    // childAt gives the deepest visible child at a point, so getting the cover itself means that
    // it lies on top and that no child widget of its own stands at the centre.
    EXPECT_EQ(view->childAt(view->rect().center()), cover) << "nothing under it takes the clicks";
    grab("busy");

    // The card's ground and the scrim around it come from the palette.
    setStudioPalette(view.get(), StudioPalette::dark());
    const QImage picture = view->grab().toImage();
    // A point 12 in from the card's left edge at half its height, clear of the corners. It is used
    // as a pixel position in the picture, which holds at a device pixel ratio of 1.
    const QPoint inCard = cover->card().topLeft() + QPoint(12, cover->card().height() / 2);
    EXPECT_EQ(picture.pixelColor(inCard).rgb(), StudioPalette::dark().surface.rgb());

    model.setBusy(std::nullopt);
    EXPECT_FALSE(cover->isVisible());
    view->hide();
}

TEST_F(WindowTest, BoardsReachTheControllerOnShowAndOnChange)
{
    std::vector<RuruvavOzed::Board> seen;
    int calls = 0;
    QObject::connect(&model, &AppModel::changed, [] {});
    view->show();
    // Not a running count: it is 1 when the model's boards equal the rack's once the view is
    // shown, and 0 otherwise.
    calls = model.myBoards == rack.registry().boards ? 1 : 0;
    EXPECT_EQ(calls, 1);
    // This is a copy, so the new board reaches the rack, and through it the model, only when the
    // whole registry is set back.
    RuruvavOzed::EffectsRegistry registry = rack.registry();
    registry.newBoard();
    rack.setRegistry(registry);
    EXPECT_EQ(model.myBoards, rack.registry().boards);
    // The equality above would also hold between two empty lists; the size shows that the new
    // board arrived.
    EXPECT_EQ(model.myBoards.size(), 1u);
    view->hide();
}

TEST(DropPlan, WhatADropDoes)
{
    using Kind = DropPlan::Kind;
    // `audio` is filled only for an import and `opened` only for a song. Both are compared in
    // every case, so a plan that carries leftovers of another kind fails.
    struct Case {
        const char* name;
        bool song, busy;
        std::vector<fs::path> urls;
        Kind kind;
        std::vector<fs::path> audio;
        fs::path opened;
    };
    // Of two song folders the first dropped is opened, /b/Demo.talvek before /c/Other.talvek, and
    // the audio beside them is left out of the plan. An import keeps the order of arrival and
    // skips what is not audio, four of the five paths here. Letter case is ignored for audio
    // extensions but counts for the song folder's.
    const Case cases[] = {
        {"no song", false, false, {"/a/Take.wav"}, Kind::refuse, {}, {}},
        {"busy", true, true, {"/a/Take.wav"}, Kind::refuse, {}, {}},
        {"song folder wins over audio", true, false, {"/a/Take.wav", "/b/Demo.talvek", "/c/Other.talvek"}, Kind::openSong,
         {}, "/b/Demo.talvek"},
        {"audio in arrival order, any case", true, false, {"/a/B.WAV", "/a/notes.txt", "/a/A.aiff", "/a/C.Wave", "/a/D.aif"},
         Kind::importFiles, {"/a/B.WAV", "/a/A.aiff", "/a/C.Wave", "/a/D.aif"}, {}},
        {"capital folder extension is no song", true, false, {"/a/Demo.TALVEK"}, Kind::nothing, {}, {}},
        {"text only", true, false, {"/a/notes.txt"}, Kind::nothing, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DropPlan plan = DropPlan::of(c.song, c.busy, c.urls);
        EXPECT_EQ(plan.kind, c.kind);
        EXPECT_EQ(plan.audio, c.audio);
        EXPECT_EQ(plan.song, c.opened);
    }
}

// The value reads as width x height, then optionally @ and the distance from the screen's left and
// bottom edges. Qt counts y downwards from the top, so the window's top is screen height less
// distance less window height.
TEST(LaunchFrame, ParsesAndPlacesFromTheBottomLeft)
{
    const QRect screen(0, 0, 1920, 1080);
    const QRect current(100, 50, 1180, 760);
    struct Case {
        const char* value;
        std::optional<QRect> placed;
    };
    // With 900x600@40,120 on a screen 1080 high the top is 1080 - 120 - 600 = 360. A missing or
    // incomplete place, as in @12, keeps the current top left corner of 100,50 and changes only
    // the size. A fraction is rounded, 1180.5 to 1181, and repeated @ signs are passed over, but a
    // size that does not parse refuses the whole value.
    const Case cases[] = {
        {"900x600", QRect(100, 50, 900, 600)},
        {"900x600@40,120", QRect(40, 1080 - 120 - 600, 900, 600)},
        {"900x600@0,0", QRect(0, 480, 900, 600)},
        {"900x600@12", QRect(100, 50, 900, 600)},
        {"1180.5x760", QRect(100, 50, 1181, 760)},
        {"@@900x600@@40,120", QRect(40, 360, 900, 600)},
        {"900", std::nullopt},
        {"900x600x2", std::nullopt},
        {"900X600", std::nullopt},
        {"", std::nullopt},
        {"@", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto frame = LaunchFrame::parse(c.value);
        // Once the two agree on having a value, `frame` alone guards reading `placed` below.
        ASSERT_EQ(frame.has_value(), c.placed.has_value());
        if (frame)
            EXPECT_EQ(frame->placed(current, screen), *c.placed);
    }
}

// The launch's focus release, on a window shown as the studio shows its main one: the text field the
// studio handed the keyboard at launch gives it up 0.4 s later, while one the user clicked, typed into
// or tabbed to by then keeps it (the keys they type next are theirs, not the studio's commands).
TEST(LaunchFrame, TheReleaseTakesOnlyTheKeyboardTheUserDidNotChoose)
{
    struct Case {
        const char* what;
        // The user's part, played after the release is attached and before it runs.
        std::function<void(QWidget& name, QPlainTextEdit& notes, QLabel& label)> act;
        const char* focused; // the focus widget's object name once the release ran
    };
    const Case cases[] = {
        {"nothing done", [](QWidget&, QPlainTextEdit&, QLabel&) {}, "home"},
        {"a click on a label beside it", [](QWidget&, QPlainTextEdit&, QLabel& label) { user::click(&label); }, "home"},
        {"a click into the field that has it", [](QWidget&, QPlainTextEdit& notes, QLabel&) { user::click(&notes); }, "notes"},
        {"a click into another field", [](QWidget& name, QPlainTextEdit&, QLabel&) { user::click(&name); }, "name"},
        {"typing into it", [](QWidget&, QPlainTextEdit&, QLabel&) { user::type("a"); }, "notes"},
        {"Tab to the next field", [](QWidget& name, QPlainTextEdit&, QLabel&) {
             // Tab brings the keyboard back to the field that had it at launch. It stays there
             // this time because the user chose it, so comparing the focused field with the
             // launch's would not be enough.
             user::click(&name);
             user::key(Qt::Key_Tab);
         }, "notes"},
        // The assistant's screen builds its composer anew as its chat comes up, and gives the new one
        // the keyboard: the user's click and typing went to a field, and a field keeps the keyboard.
        {"a click and typing into a field the screen then makes again", [](QWidget&, QPlainTextEdit& notes, QLabel&) {
             user::click(&notes);
             user::type("ab");
             // Read before the delete, since `notes` is gone after it; the test's own pointer
             // dangles from then on, and nothing later in the turn may use it.
             QWidget* column = notes.parentWidget();
             delete &notes;
             auto* again = new QPlainTextEdit(column);
             again->setObjectName("composer");
             column->layout()->addWidget(again);
             again->show();
             // The same reason as the launch's own focus, so the last focus change alone does not
             // show that the user had chosen a field.
             again->setFocus(Qt::OtherFocusReason);
         }, "composer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMainWindow window;
        auto* home = new QWidget;
        home->setObjectName("home");
        home->setFocusPolicy(Qt::StrongFocus);
        auto* column = new QVBoxLayout(home);
        auto* name = new QLineEdit;
        name->setObjectName("name");
        auto* notes = new QPlainTextEdit;
        notes->setObjectName("notes");
        // Without this a plain text editor takes Tab as text instead of passing the keyboard on.
        notes->setTabChangesFocus(true);
        auto* label = new QLabel("Night Drive");
        for (QWidget* widget : std::initializer_list<QWidget*>{name, notes, label})
            column->addWidget(widget);
        window.setCentralWidget(home);
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        // QApplication::focusWidget() answers for the active window only, so the focus means
        // nothing before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // As the assistant's composer takes the keyboard when its screen is the first one shown.
        notes->setFocus(Qt::OtherFocusReason);
        // Attached once the field has the keyboard, as that is the focus the release is to judge.
        LaunchFrame::attach(&window);
        QObject* release = window.findChild<QObject*>("launchFocusRelease");
        ASSERT_NE(release, nullptr);
        // The release's destruction marks its end, so the test needs no fixed sleep. wait() below
        // counts only signals that arrive after it starts, so the user's part must be over before
        // the release's delay is up.
        QSignalSpy ran(release, &QObject::destroyed);
        ASSERT_NO_FATAL_FAILURE(c.act(*name, *notes, *label));
        ASSERT_TRUE(ran.wait(10000)) << "the release never ran";
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Compared by name because the field can be a different object from the one made above.
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focused);
    }
}

} // namespace

namespace {

// The key monitor as installed, with the application's rule for typing: keys reach the controller
// from any widget of a window titled "Oxbane Studio", unless a text field holds the keyboard, whichever
// of its inner widgets the click landed on.
TEST(KeyMonitor, SeesTheMainWindowsKeysButNotTyping)
{
    // The clock moves only by hand and no timer ticks, so nothing but the keys sent here drives
    // the model.
    AppModel::Launch launch;
    launch.clock = std::make_shared<ManualClock>();
    launch.tickTimer = false;
    launch.monitors = true;
    AppModel model(launch);
    model.window.textEditing = [] { return TextFocus::typing(); };
    model.doc = StudioTest::makeSong(StudioTest::scratch("monitor") / "Keys.talvek", "Keys");
    model.section = StudioSection::tracks;
    // The engine is ready without a device, so a Space that reaches the transport leaves a
    // message, and that message is the test's evidence.
    model.engine.prepareHeadless(48000);

    QWidget window;
    window.setWindowTitle("Oxbane Studio");
    auto* column = new QVBoxLayout(&window);
    auto* line = new QLineEdit;
    auto* plain = new QPlainTextEdit;
    auto* rich = new QTextEdit;
    auto* spin = new QSpinBox;
    auto* combo = new QComboBox;
    // An editable combo box holds a line edit of its own, which makes it a typing place, unlike
    // `choice` below.
    combo->setEditable(true);
    auto* readOnly = new QLineEdit("shown");
    // Still a QLineEdit, but one that takes no text, so the widget's class alone cannot decide
    // what typing is.
    readOnly->setReadOnly(true);
    auto* choice = new QComboBox;
    // A combo box without items opens no list, and the popup handling below would go unused.
    choice->addItems({"A", "B"});
    auto* other = new QPushButton("Other");
    for (QWidget* widget : std::initializer_list<QWidget*>{line, plain, rich, spin, combo, readOnly, choice, other})
        column->addWidget(widget);
    window.resize(300, 600);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    struct Case {
        const char* what;
        QWidget* clicked;
        bool typing;
    };
    const Case cases[] = {
        {"line edit", line, true},
        {"plain text editor (its viewport takes the click)", plain, true},
        {"rich text editor (its viewport takes the click)", rich, true},
        {"spin box (its line edit takes the click)", spin, true},
        {"editable combo box (its line edit takes the click)", combo, true},
        {"read-only line edit", readOnly, false},
        {"combo box one only picks from", choice, false},
        {"button", other, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A message left by the case before would pass for this one's: the read-only field and the
        // combo box after it expect the same words.
        model.message.clear();
        user::click(c.clicked);
        // A combo box one picks from opens its list on a click; the list is closed again, and the
        // window manager gives the window the keyboard back.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            // An open popup takes the keys ahead of the window, so Space would go to the list.
            popup->close();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        }
        user::key(Qt::Key_Space);
        EXPECT_EQ(model.message, c.typing ? "" : "No audio device is open.") << "Space asked the transport to play";
    }
    // One space each: the key was neither swallowed on its way to the field nor typed there again
    // by a later case.
    EXPECT_EQ(line->text(), " ");
    EXPECT_EQ(plain->toPlainText(), " ");
    EXPECT_EQ(combo->currentText(), " ");

    model.message.clear();
    // The button let Space through in the loop, so with the focus on it again only the title
    // differs. The new title still contains the studio's name, which shows that a partial match is
    // not enough.
    other->setFocus();
    window.setWindowTitle("About Oxbane Studio");
    user::key(Qt::Key_Space);
    EXPECT_EQ(model.message, "");
}

} // namespace
