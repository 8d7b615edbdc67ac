// The songs screen: its geometry, the default action, the recent rows (whose songs are read off the
// window's thread), the message line and how it reads to a screen reader; the main window without a
// song, and while a song opens slowly from each place it is asked from, grabbed to PNG in both
// appearances.

#include "FileReadWatch.h"
#include "HeldRenames.h"
#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Shell/BrandMark.h"
#include "OxbaneStudio/Views/Shell/ContentView.h"
#include "OxbaneStudio/Views/Shell/WelcomeView.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "RuruvavOzed/Engine/AudioDevices.h"
#include "RuruvavOzed/Engine/Latency.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/SongDocument.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>

using namespace OxbaneStudio;
namespace fs = std::filesystem;

namespace {

struct WelcomeTest : ::testing::Test {
    // The screen as a first start shows it: no recent songs left by earlier tests.
    StudioTest::FreshSettings fresh;
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    int savePanels = 0;

    WelcomeTest()
    {
        model.window.savePanel = [this](const AppModel::SavePanel&) -> std::optional<fs::path> {
            ++savePanels;
            return std::nullopt;
        };
    }

    std::unique_ptr<WelcomeView> shown()
    {
        auto view = std::make_unique<WelcomeView>(model);
        view->resize(900, 640);
        view->show();
        return view;
    }
};

QRect inside(const QWidget* widget, const QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// Opens the song of `folder`, names its first track "Named before the close" and closes it, its
// close's write held at its rename by `disk` (made here) until the test lets it go.
void closeWithItsWriteHeld(AppModel& model, const fs::path& folder, std::optional<StudioTest::HeldRenames>& disk)
{
    model.engine.prepareHeadless(48000);
    model.openSong(folder);
    ASSERT_TRUE(model.doc) << model.message;
    model.waitForWrites();
    disk.emplace();
    model.songBinding().edit([](RuruvavOzed::Song& s) { s.tracks.at(0).name = "Named before the close"; });
    model.closeSong();
    StudioTest::HeldRenames::held();
}

} // namespace

TEST_F(WelcomeTest, StackSpacingAndWordmark)
{
    model.message = "⚠︎ Something went wrong.";
    model.recents = {"/home/ana/Songs/Demo.talvek"};
    auto view = shown();
    auto* brand = view->findChild<QWidget*>("WelcomeBrand");
    auto* purpose = view->findChild<QWidget*>("WelcomePurpose");
    auto* wordmark = view->findChild<QWidget*>("WelcomeWordmark");
    auto* newSong = view->findChild<QWidget*>("NewSong");
    auto* recents = view->findChild<QWidget*>("WelcomeRecents");
    auto* message = view->findChild<StudioText*>("WelcomeMessage");
    ASSERT_TRUE(brand && purpose && wordmark && newSong && recents && message);
    EXPECT_EQ(wordmark->height(), WelcomeView::wordmarkHeight);
    EXPECT_EQ(WelcomeView::wordmarkHeight, 58);
    EXPECT_EQ(inside(purpose, view.get()).top() - inside(brand, view.get()).bottom() - 1, 18);
    EXPECT_EQ(inside(newSong, view.get()).top() - inside(purpose, view.get()).bottom() - 1, 18);
    // The recent list's 8 extra points sit inside it, above the header.
    EXPECT_EQ(inside(recents, view.get()).top() - inside(newSong->parentWidget(), view.get()).bottom() - 1, 18);
    EXPECT_EQ(message->role(), &StudioPalette::warn);
    // The two buttons at the large control size.
    EXPECT_GT(newSong->height(), StudioButton(QStringLiteral("New Song…"), StudioButtonStyle::Weight::filled).sizeHint().height());
    // The content sits in the vertical middle.
    const int above = inside(brand, view.get()).top();
    const int below = view->height() - inside(message, view.get()).bottom() - 1;
    EXPECT_NEAR(above, below, 2);
}

TEST_F(WelcomeTest, WithoutRecentsOrMessageNothingStandsForThem)
{
    auto view = shown();
    EXPECT_FALSE(view->findChild<QWidget*>("WelcomeRecents")->isVisible());
    EXPECT_FALSE(view->findChild<QWidget*>("WelcomeMessage")->isVisible());

    model.setMessage("Demo.talvek is not a song folder (no readable song.json).");
    EXPECT_TRUE(view->findChild<QWidget*>("WelcomeMessage")->isVisible());
    EXPECT_EQ(view->findChild<StudioText*>("WelcomeMessage")->text(), QString::fromStdString(model.message));
    // Cut short where it is drawn, the message is read whole in its tooltip and by a screen reader.
    auto* message = view->findChild<StudioText*>("WelcomeMessage");
    EXPECT_EQ(message->toolTip(), QString::fromStdString(model.message));
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(message);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text(QAccessible::Description), QString::fromStdString(model.message));
}

TEST_F(WelcomeTest, ReturnIsNewSong)
{
    auto view = shown();
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(savePanels, 1);
    // Also while Open Song… has the focus: New Song… stays the default action.
    auto* open = view->findChild<QAbstractButton*>("OpenSong");
    open->setFocus();
    QTest::keyClick(open, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(savePanels, 2);
    QTest::mouseClick(view->findChild<QAbstractButton*>("NewSong"), Qt::LeftButton);
    EXPECT_EQ(savePanels, 3);
}

TEST_F(WelcomeTest, ARecentRowOpensItsFolder)
{
    const fs::path folder = StudioTest::scratch("welcome") / "Songs" / "Demo.talvek";
    StudioTest::makeSong(folder, "Demo");
    EXPECT_EQ(WelcomeView::recentName(folder.string()), "Demo");
    EXPECT_EQ(WelcomeView::recentFolder(folder.string()), QString::fromStdString(folder.parent_path().string()));

    model.recents = {folder.string(), "/gone/Old.talvek"};
    auto view = shown();
    auto* row = view->findChild<QAbstractButton*>(QString::fromStdString("recent:" + folder.string()));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->accessibleName(), "Demo");
    QTest::mouseClick(row, Qt::LeftButton);
    // The song is read off the window's thread.
    ASSERT_TRUE(StudioTest::until([&] { return !model.isOpeningSong(); }));
    ASSERT_TRUE(model.doc);
    EXPECT_EQ(model.doc->url, folder);
}

// On a disk whose every read takes 200 ms, a song of a take opened from its row: the window's
// thread reads none of its files, nor the studio's own (the round trips latency.json keeps, which the
// start read), and keeps answering; the song opens with its take and the round trip stored for the
// interface it opened.
TEST_F(WelcomeTest, ARecentRowOnASlowDiskOpensTheSongWithoutHoldingTheWindow)
{
    // A round trip of its own stored for every interface at the songs' rate and buffer, before the start.
    const RuruvavOzed::SongDocument document = RuruvavOzed::SongDocument::open(StudioTest::songWithATake("welcome-slow"));
    std::map<std::string, std::int64_t> stored;
    for (const RuruvavOzed::AudioDeviceInfo& info : RuruvavOzed::AudioDevices::all())
        stored[RuruvavOzed::Latency::key(info.uid, double(document.song.sampleRate), document.song.bufferFrames)] =
            std::int64_t(300 + stored.size());
    ASSERT_FALSE(stored.empty());
    ASSERT_TRUE(RuruvavOzed::Latency::saveMeasured(stored));

    // A song of its own each: a song stays locked by its studio until that one's end has written it.
    const struct {
        const char* what;
        const char* song;
        bool songsFolder;
    } cases[] = {
        {"the song's folder", "welcome-slow", true},
        {"the studio's support folder", "welcome-slow-support", false},
    };
    for (const auto& watch : cases) {
        SCOPED_TRACE(watch.what);
        const fs::path folder = StudioTest::songWithATake(watch.song);
        const fs::path watched = watch.songsFolder ? folder : RuruvavOzed::Latency::storeURL().parent_path();
        StudioTest::Studio started;
        AppModel& opening = *started.model;
        opening.recents = {folder.string()};
        WelcomeView view(opening);
        view.resize(900, 640);
        view.show();
        auto* row = view.findChild<QAbstractButton*>(QString::fromStdString("recent:" + folder.string()));
        ASSERT_TRUE(row);
        ASSERT_LT(watched.string().size(), sizeof FileReadWatch::folder);
        Platform::ViewKit::Testing::EventLoopTurns turns;
        ASSERT_TRUE(turns.works());
        FileReadWatch::arm(watched.string(), true);
        // The click comes as the display brings it: within a turn of the event loop.
        QTimer::singleShot(0, row, [row] { user::click(row); });
        ASSERT_TRUE(StudioTest::until([&] { return opening.doc.has_value() && opening.device.has_value(); }));
        QTest::qWait(50);
        const double longest = turns.longestHeld().held;
        FileReadWatch::disarm();

        EXPECT_EQ(FileReadWatch::onGUIThread, 0) << "the window's thread read " << FileReadWatch::lastRead();
        EXPECT_LT(longest, 200) << "the window held a turn for " << longest << " ms";
        EXPECT_EQ(opening.doc->url, folder);
        EXPECT_EQ(opening.doc->song.takes.size(), 1u);
        EXPECT_EQ(opening.recents.front(), folder.string());
        const auto kept = stored.find(
            RuruvavOzed::Latency::key(opening.device->uid, opening.engine.sampleRate(), opening.engine.bufferFrames()));
        ASSERT_NE(kept, stored.end()) << "the song opened " << opening.device->uid << " at another rate or buffer";
        EXPECT_EQ(opening.measured, std::optional<int>(int(kept->second)));
    }
}

// The song last asked for is the one that opens, whichever read comes back first.
TEST_F(WelcomeTest, TheSongClickedLastIsTheOneThatOpens)
{
    const fs::path first = StudioTest::scratch("welcome-first") / "First.talvek";
    const fs::path second = StudioTest::scratch("welcome-second") / "Second.talvek";
    StudioTest::makeSong(first, "First");
    StudioTest::makeSong(second, "Second");
    model.beginOpenSong(first);
    model.beginOpenSong(second);
    ASSERT_TRUE(StudioTest::until([&] { return !model.isOpeningSong(); }));
    ASSERT_TRUE(model.doc);
    EXPECT_EQ(model.doc->url, second);
    EXPECT_EQ(model.recents.front(), second.string());
    EXPECT_EQ(std::count(model.recents.begin(), model.recents.end(), first.string()), 0) << "the first was never opened";
}

TEST_F(WelcomeTest, AGoneRecentReportsThroughTheMessage)
{
    model.recents = {"/gone/Old.talvek"};
    auto view = shown();
    QTest::mouseClick(view->findChild<QAbstractButton*>("recent:/gone/Old.talvek"), Qt::LeftButton);
    ASSERT_TRUE(StudioTest::until([&] { return !model.isOpeningSong(); }));
    StudioTest::settle();
    EXPECT_FALSE(model.doc);
    EXPECT_TRUE(view->findChild<QWidget*>("WelcomeMessage")->isVisible());
    EXPECT_FALSE(view->findChild<QWidget*>("WelcomeRecents")->isVisible()) << "the gone entry left the list";
}

TEST_F(WelcomeTest, TheBrandBlockReadsAsOxbaneStudio)
{
    auto view = shown();
    QAccessibleInterface* brand = QAccessible::queryAccessibleInterface(view->findChild<QWidget*>("WelcomeBrand"));
    ASSERT_TRUE(brand);
    EXPECT_EQ(brand->text(QAccessible::Name), "Oxbane Studio");
    EXPECT_EQ(brand->childCount(), 0);
}

// The screen takes the keyboard as the window shows it, so a reader says it first: as a screen, a
// group named "Songs screen", not as a filler.
TEST_F(WelcomeTest, TheScreenTakingTheKeyboardReadsAsAGroupNamedSongsScreen)
{
    EffectsRack rack{StudioTest::scratch("welcome-screen-rack") / "effects.json"};
    ContentView window(model, rack);
    window.resize(1180, 760);
    window.show();
    auto* welcome = window.findChild<QWidget*>("WelcomeView");
    ASSERT_TRUE(welcome && welcome->isVisible());
    EXPECT_EQ(window.focusWidget(), welcome);
    QAccessibleInterface* screen = QAccessible::queryAccessibleInterface(welcome);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->role(), QAccessible::Grouping);
    EXPECT_EQ(screen->text(QAccessible::Name), "Songs screen");
    EXPECT_GT(screen->childCount(), 0) << "its controls are read inside it";
}

TEST_F(WelcomeTest, MainWindowWithoutASongPictures)
{
    const fs::path songs = StudioTest::scratch("welcome-pictures");
    model.recents = {(songs / "Night Drive.talvek").string(), (songs / "Demo.talvek").string()};
    model.message = "⚠︎ Old.talvek is not a song folder (no readable song.json).";
    EffectsRack rack{StudioTest::scratch("welcome-rack") / "effects.json"};
    ContentView view(model, rack);
    view.resize(1180, 760);
    view.show();
    ASSERT_TRUE(dynamic_cast<WelcomeView*>(view.findChild<QWidget*>("WelcomeView")));
    for (const auto& [name, palette] : {std::pair{"light", &StudioPalette::light()}, {"dark", &StudioPalette::dark()}}) {
        setStudioPalette(&view, *palette);
        EXPECT_TRUE(view.grab().save(QString::fromStdString((StudioTest::pictures("shell-screens") / (std::string("welcome-") + name + ".png")).string())));
    }
}

// A song.json the disk lost (empty after a power cut, cut short, written over, JSON holding no song)
// while the song's backup still reads: the click on its row opens the song as the backup holds it,
// says so, keeps the damaged file beside the song under another name and the song in the recent
// list. Without a backup the folder is no song folder, and its file stays as it was.
TEST_F(WelcomeTest, ADamagedSongFileOpensFromItsBackupAndIsKeptAside)
{
    enum class Backup { kept, none, aLinkOut };
    struct Row {
        const char* what;
        std::function<std::string(const std::string& good)> damaged;
        Backup backup;
        const char* says;
    };
    const Row rows[] = {
        {"empty", [](const std::string&) { return std::string(); }, Backup::kept, "The song file is empty."},
        {"torn", [](const std::string& good) { return good.substr(0, good.size() / 2); }, Backup::kept,
         "The song file is damaged: it is not valid JSON (at byte "},
        {"not JSON", [](const std::string&) { return std::string("Ardour session\n<Session version=\"3001\">"); }, Backup::kept,
         "The song file is damaged: it is not valid JSON (at byte "},
        // JSON, but no song.
        {"a list", [](const std::string&) { return std::string("[]"); }, Backup::kept, "The song file is damaged: "},
        {"another object", [](const std::string&) { return std::string("{\"x\":1}"); }, Backup::kept,
         "The song file is damaged: "},
        {"a song with a word for its tempo",
         [](const std::string& good) {
             auto value = nlohmann::json::parse(good);
             value["bpm"] = "fast";
             return value.dump();
         },
         Backup::kept, "The song file is damaged: at bpm, "},
        {"a list, with no backup", [](const std::string&) { return std::string("[]"); }, Backup::none,
         " is not a song folder (no readable song.json)."},
        {"empty, with no backup either", [](const std::string&) { return std::string(); }, Backup::none,
         " is not a song folder (no readable song.json)."},
        // A backup is read only when it is a file of the song's own.
        {"empty, its backup a link to another song", [](const std::string&) { return std::string(); }, Backup::aLinkOut,
         " is not a song folder (no readable song.json)."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const fs::path folder = StudioTest::songWithATake("welcome-damaged-" + std::to_string(&row - rows));
        // Two saves: the first one's file is the backup of the second.
        RuruvavOzed::SongDocument document = RuruvavOzed::SongDocument::open(folder);
        document.song.tracks.at(0).name = "Before the last save";
        document.save();
        document.song.tracks.at(0).name = "After the last save";
        document.save();
        const std::string backup = RuruvavOzed::AtomicFile::read(document.backupURL());
        const std::string damaged = row.damaged(RuruvavOzed::AtomicFile::read(document.jsonURL()));
        RuruvavOzed::AtomicFile::write(document.jsonURL(), damaged);
        if (row.backup != Backup::kept)
            fs::remove(document.backupURL());
        if (row.backup == Backup::aLinkOut) {
            const fs::path other = StudioTest::scratch("welcome-damaged-other") / "Other.talvek";
            StudioTest::makeSong(other, "Other");
            fs::create_symlink(other / "song.json", document.backupURL());
        }

        model.recents = {folder.string()};
        auto view = shown();
        user::click(view->findChild<QAbstractButton*>(QString::fromStdString("recent:" + folder.string())));
        ASSERT_TRUE(StudioTest::until([&] { return !model.isOpeningSong(); }));
        model.waitForWrites();
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("song.json.bad-"))
                aside.push_back(entry.path());

        {
            // What the window said and what the folder keeps, beside the test's output.
            std::ofstream said(StudioTest::pictures("damaged-song") / (std::string(row.what) + ".txt"));
            said << "message\t" << model.message << "\nopened\t" << (model.doc ? model.doc->song.tracks.at(0).name : "nothing") << '\n';
            for (const auto& entry : fs::directory_iterator(folder))
                said << "kept\t" << entry.path().filename().string() << '\t'
                     << (entry.is_regular_file() ? std::to_string(entry.file_size()) + " bytes" : std::string("folder")) << '\n';
        }
        EXPECT_NE(model.message.find(row.says), std::string::npos) << model.message;
        if (row.backup != Backup::kept) {
            EXPECT_FALSE(model.doc);
            EXPECT_EQ(model.message, folder.filename().string() + row.says);
            EXPECT_EQ(RuruvavOzed::AtomicFile::read(document.jsonURL()), damaged) << "the damaged file was changed";
            EXPECT_TRUE(aside.empty());
            continue;
        }
        ASSERT_TRUE(model.doc) << model.message;
        EXPECT_EQ(model.doc->song.tracks.at(0).name, "Before the last save");
        EXPECT_EQ(model.doc->song.takes.size(), 1u);
        EXPECT_EQ(model.message.rfind(row.says, 0), 0u) << model.message;
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(model.message.find(folder.filename().string() + " was opened from its backup, as it stood before its last save; "
                                     "the damaged file was kept as " + aside[0].filename().string() + "."),
                  std::string::npos)
            << model.message;
        EXPECT_EQ(RuruvavOzed::AtomicFile::read(aside[0]), damaged);
        EXPECT_EQ(RuruvavOzed::Song::decode(RuruvavOzed::AtomicFile::read(document.jsonURL())).tracks.at(0).name,
                  "Before the last save");
        EXPECT_EQ(model.recents.front(), folder.string());
        model.closeSong();
        model.waitForWrites();
    }
}

// A song reopened from its row while its close's write is held at its rename (a slow disk): the row
// shows it is opening in the frame after the click, held down with a spinner and "Opening…", and
// reads as busy; a second click opens nothing more (the song's folder is looked at as often as after
// one click); the song opens with the close's edit once the write lands, and the row is a row again.
// The main window 0.2 s after the click is grabbed in both appearances.
TEST_F(WelcomeTest, ASongReopenedWhileItClosesShowsItIsOpening)
{
    EffectsRack rack{StudioTest::scratch("welcome-reopen-rack") / "effects.json"};
    ContentView window(model, rack);
    window.resize(1180, 760);
    window.show();
    std::vector<int> reads;
    for (const int clicks : {1, 2}) {
        SCOPED_TRACE(std::to_string(clicks) + " click(s)");
        const fs::path folder = StudioTest::songWithATake("welcome-reopen-" + std::to_string(clicks));
        std::optional<StudioTest::HeldRenames> disk;
        ASSERT_NO_FATAL_FAILURE(closeWithItsWriteHeld(model, folder, disk));
        StudioTest::settle();
        auto* welcome = window.findChild<QWidget*>("WelcomeView");
        ASSERT_TRUE(welcome && welcome->isVisible());
        auto* row = welcome->findChild<QAbstractButton*>(QString::fromStdString("recent:" + folder.string()));
        ASSERT_TRUE(row);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(row);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->role(), QAccessible::Button);
        EXPECT_FALSE(read->state().busy);

        FileReadWatch::countLooksAt(folder.string());
        const int readsBefore = FileReadWatch::looksAt;
        user::click(row);
        // Before the event loop turns again: what the next frame draws.
        EXPECT_TRUE(read->state().busy);
        EXPECT_EQ(read->text(QAccessible::Description), "Opening\u2026");
        EXPECT_TRUE(model.isOpeningSong());
        if (clicks == 2)
            user::click(row);
        StudioTest::outlast(200);
        EXPECT_FALSE(model.doc) << "reopened before the close's write landed";
        EXPECT_TRUE(read->state().busy) << "the row stopped showing it is opening before the song opened";
        if (clicks == 1)
            for (const auto& [name, palette] : {std::pair{"light", &StudioPalette::light()}, {"dark", &StudioPalette::dark()}}) {
                setStudioPalette(&window, *palette);
                EXPECT_TRUE(window.grab().save(QString::fromStdString(
                    (StudioTest::pictures("shell-screens") / (std::string("welcome-reopening-") + name + ".png")).string())));
            }
        setStudioPalette(&window, StudioPalette::light());

        disk.reset();
        ASSERT_TRUE(StudioTest::until([&] { return model.doc.has_value() && !model.isOpeningSong(); }));
        model.waitForWrites();
        reads.push_back(FileReadWatch::looksAt - readsBefore);
        FileReadWatch::stopCountingLooks();
        EXPECT_EQ(model.doc->song.tracks.at(0).name, "Named before the close");
        EXPECT_FALSE(model.openingSong());
        model.closeSong();
        model.waitForWrites();
        StudioTest::settle();
        // The window made the songs screen again.
        welcome = window.findChild<QWidget*>("WelcomeView");
        ASSERT_TRUE(welcome);
        if (auto* again = welcome->findChild<QAbstractButton*>(QString::fromStdString("recent:" + folder.string()))) {
            QAccessibleInterface* after = QAccessible::queryAccessibleInterface(again);
            EXPECT_FALSE(after->state().busy);
            EXPECT_EQ(after->text(QAccessible::Description), WelcomeView::recentFolder(folder.string()));
        }
    }
    EXPECT_EQ(reads.at(1), reads.at(0)) << "the second click looked for the song again";
}

namespace {

// A drop of `folder` on the window where `at` is, as the desktop hands it over: the drag entering,
// then the drop; whether the window took it.
bool dropOn(QWidget& window, const fs::path& folder, QPoint at)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder.string()))});
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}

} // namespace

// A song that takes its time to open (its close here still held at its rename), asked for by Open
// Song… on the songs screen and by a drop on the window over another song: the place it was asked
// shows it is opening in the frame after the act, busy with "Opening…" (the button held down with a
// spinner, the window's cover), and a second act asks for nothing more (no second panel, the drop
// refused). The song opens with its close's edit once the write lands, and the place is as before.
// The main window 0.2 s after the act is grabbed in both appearances.
TEST_F(WelcomeTest, ASongPickedOrDroppedWhileItClosesShowsItIsOpeningWhereItWasAsked)
{
    EffectsRack rack{StudioTest::scratch("welcome-asked-rack") / "effects.json"};
    ContentView window(model, rack);
    window.resize(1180, 760);
    window.show();
    int panels = 0;
    fs::path picked;
    model.window.openPanel = [&](const AppModel::OpenPanel&) -> std::optional<fs::path> {
        ++panels;
        return picked;
    };
    struct Case {
        const char* name;
        bool dropped;
    };
    for (const Case& c : {Case{"Open Song…", false}, Case{"a dropped folder", true}}) {
        SCOPED_TRACE(c.name);
        const std::string tag = c.dropped ? "dropped" : "picked";
        const fs::path folder = StudioTest::songWithATake("welcome-asked-" + tag);
        const fs::path other = StudioTest::songWithATake("welcome-asked-" + tag + "-other");
        std::optional<StudioTest::HeldRenames> disk;
        ASSERT_NO_FATAL_FAILURE(closeWithItsWriteHeld(model, folder, disk));
        if (c.dropped) {
            // A drop is taken over a song: another one is open, its screens shown.
            model.openSong(other);
            ASSERT_TRUE(model.doc) << model.message;
        }
        StudioTest::settle();
        QAccessibleInterface* place = nullptr;
        QWidget* shown = nullptr;
        const auto act = [&] {
            if (c.dropped)
                return dropOn(window, folder, window.rect().center());
            user::click(window.findChild<QAbstractButton*>("OpenSong"));
            return true;
        };
        if (c.dropped) {
            shown = window.findChild<QWidget*>("BusyCover");
        } else {
            ASSERT_TRUE(window.findChild<QWidget*>("WelcomeView") && window.findChild<QWidget*>("WelcomeView")->isVisible());
            shown = window.findChild<QAbstractButton*>("OpenSong");
            picked = folder;
        }
        ASSERT_TRUE(shown);
        place = QAccessible::queryAccessibleInterface(shown);
        ASSERT_TRUE(place);
        EXPECT_FALSE(place->state().busy);

        FileReadWatch::countLooksAt(folder.string());
        const int readsBefore = FileReadWatch::looksAt;
        ASSERT_TRUE(act()) << "the window refused the drop";
        // Before the event loop turns again: what the next frame draws.
        EXPECT_TRUE(place->state().busy);
        EXPECT_TRUE(shown->isVisible());
        if (c.dropped)
            EXPECT_EQ(place->text(QAccessible::Name), "Opening\u2026");
        else
            EXPECT_EQ(place->text(QAccessible::Description), "Opening\u2026");
        if (!c.dropped)
            if (auto* row = window.findChild<QAbstractButton*>(QString::fromStdString("recent:" + folder.string())))
                EXPECT_FALSE(QAccessible::queryAccessibleInterface(row)->state().busy)
                    << "the song's row shows it opening, though it was asked for elsewhere";
        StudioTest::outlast(200);
        EXPECT_EQ(act(), !c.dropped) << "the window took a second drop of the song while it opened";
        StudioTest::outlast(50);
        EXPECT_EQ(panels, c.dropped ? 0 : 1) << "Open Song… asked again while its song opened";
        EXPECT_NE(model.doc ? model.doc->url : fs::path(), folder) << "opened before the close's write landed";
        EXPECT_TRUE(place->state().busy) << "it stopped showing it is opening before the song opened";
        for (const auto& [name, palette] : {std::pair{"light", &StudioPalette::light()}, {"dark", &StudioPalette::dark()}}) {
            setStudioPalette(&window, *palette);
            EXPECT_TRUE(window.grab().save(QString::fromStdString(
                (StudioTest::pictures("shell-screens") / ("welcome-opening-" + tag + "-" + name + ".png")).string())));
        }
        setStudioPalette(&window, StudioPalette::light());

        disk.reset();
        ASSERT_TRUE(StudioTest::until([&] { return model.doc.has_value() && !model.isOpeningSong(); }));
        model.waitForWrites();
        const int reads = FileReadWatch::looksAt - readsBefore;
        FileReadWatch::stopCountingLooks();
        EXPECT_EQ(model.doc->url, folder);
        EXPECT_EQ(model.doc->song.tracks.at(0).name, "Named before the close");
        StudioTest::settle();
        EXPECT_FALSE(window.findChild<QWidget*>("BusyCover")->isVisible());
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(window.findChild<QWidget*>("BusyCover"))->state().busy);
        // One open: the song's folder looked at as often as one open of it looks.
        EXPECT_GT(reads, 0);
        model.closeSong();
        model.waitForWrites();
        StudioTest::settle();
        // The songs screen made again: Open Song… is itself again.
        auto* openSong = window.findChild<QAbstractButton*>("OpenSong");
        ASSERT_TRUE(openSong);
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(openSong)->state().busy);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(openSong)->text(QAccessible::Description), "");
        picked.clear();
        panels = 0;
    }
}

// A song slow to read (its song.json held unread, as a disk busy with a copy holds it), asked for in
// the real window where a person asks for it: its recent row, Open Song… on the songs screen, and
// Ctrl+O over another song's screens. Each place shows that the song is opening (busy, "Opening…")
// in the frame after the act and still 0.2 s later, when the window is grabbed in both appearances;
// the song opens once its read goes on.
TEST(SlowSongOpening, EachPlaceASongIsAskedFromShowsItIsOpeningUntilItsReadGoesOn)
{
    StudioTest::FreshSettings fresh;
    const fs::path slow = StudioTest::songWithATake("opening-slow");
    const fs::path other = StudioTest::songWithATake("opening-slow-other");
    std::unique_ptr<OxbaneStudioApp> app;
    ASSERT_NO_FATAL_FAILURE(StudioTest::startOnSong(app, slow));
    AppModel& model = app->model();
    QWidget& window = *app->mainWindow();
    model.window.openPanel = [&](const AppModel::OpenPanel&) -> std::optional<fs::path> { return slow; };
    struct Place {
        const char* name;
        const char* widget; // what shows it
        bool overASong;     // asked for while another song's screens show
    };
    const std::string recentRow = "recent:" + slow.string();
    for (const Place& place : {Place{"row", recentRow.c_str(), false}, Place{"open-song", "OpenSong", false},
                               Place{"ctrl-o", "BusyCover", true}}) {
        SCOPED_TRACE(place.name);
        model.closeSong();
        model.waitForWrites();
        if (place.overASong) {
            model.openSong(other);
            ASSERT_TRUE(StudioTest::until([&] { return model.doc && model.doc->url == other && !model.isOpeningSong(); }));
        }
        StudioTest::settle();
        QWidget* shown = window.findChild<QWidget*>(QString::fromStdString(place.widget));
        ASSERT_TRUE(shown);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(shown);
        ASSERT_TRUE(read);
        EXPECT_FALSE(read->state().busy);

        FileReadWatch::hold((slow / "song.json").string());
        // Let go whatever this place's checks find, or the next open of the song waits for ever.
        const std::unique_ptr<void, void (*)(void*)> letGo(&model, [](void*) { FileReadWatch::letGo(); });
        if (place.overASong)
            user::key(Qt::Key_O, Qt::ControlModifier);
        else
            user::click(shown);
        // Before the event loop turns again: what the next frame draws.
        EXPECT_TRUE(read->state().busy);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(read->text(place.overASong ? QAccessible::Name : QAccessible::Description), "Opening\u2026");
        StudioTest::outlast(200);
        EXPECT_TRUE(model.isOpeningSong());
        EXPECT_TRUE(read->state().busy) << "it stopped showing it is opening before the song opened";
        for (const auto& [name, palette] : {std::pair{"light", &StudioPalette::light()}, {"dark", &StudioPalette::dark()}}) {
            setStudioPalette(&window, *palette);
            EXPECT_TRUE(window.grab().save(QString::fromStdString(
                (StudioTest::pictures("shell-screens") / (std::string("opening-slow-") + place.name + "-" + name + ".png")).string())));
        }
        setStudioPalette(&window, StudioPalette::light());

        FileReadWatch::letGo();
        ASSERT_TRUE(StudioTest::until([&] { return model.doc && model.doc->url == slow && !model.isOpeningSong(); }));
    }
    StudioTest::closeStudio(app);
}
