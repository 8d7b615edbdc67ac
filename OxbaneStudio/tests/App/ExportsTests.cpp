// The export sheet and the Exports screen: their texts and what they hand to the controller, the
// listing and grading of packages, the fresh mark, and the way from Ctrl+E to the new package;
// each state grabbed to PNG in both appearances.

#include "FileReadWatch.h"
#include "StudioTestSupport.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Exports/ExportButton.h"
#include "OxbaneStudio/Views/Exports/ExportSheet.h"
#include "OxbaneStudio/Views/Exports/ExportsView.h"
#include "OxbaneStudio/Views/Exports/FreshDot.h"
#include "OxbaneStudio/Views/Shell/BusyCover.h"
#include "OxbaneStudio/Views/Shell/ContentView.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "Platform/ViewKit/tests/PaintedTexts.h"
#include "RuruvavOzed/Export/LoudnessCache.h"
#include "RuruvavOzed/Export/SongExporter.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include "Platform/Settings/SettingsStore.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// Lets the queued work of a change run: controls added to a shown sheet appear one turn later.
using StudioTest::settle;

// Saves two pictures of the view, such as busy-progress-light.png and busy-progress-dark.png for
// the state "busy-progress". The dark palette comes last, so the view is left in it. A failed save
// returns from this helper and is recorded as a failure, but the calling test goes on.
void grab(QWidget& view, const std::string& state, bool fit = false)
{
    for (const auto& [name, palette] :
         {std::pair{"light", &StudioPalette::light()}, std::pair{"dark", &StudioPalette::dark()}}) {
        setStudioPalette(&view, *palette);
        // The palette change queues work; it has to run before the size hint is read and the
        // picture taken.
        settle();
        if (fit)
            view.resize(view.sizeHint());
        const QString file = QString::fromStdString((StudioTest::pictures("studio-exports") / (state + "-" + name + ".png")).string());
        ASSERT_TRUE(view.grab().save(file));
    }
}

// The slot gets a new UUID on every call, so boards built from the same name still hold slots with
// different ids.
Board drive(const std::string& name)
{
    const EffectComponent component{EffectComponent::code("aufx"), EffectComponent::code("Sdrv"),
                                    EffectComponent::code("Oxbn")};
    return Board(name, {BoardSlot{QUuid::createUuid(), "Drive", component, {}, true}});
}

// Guitar, Vox and Bass, each with `seconds` of a tone, saved.
SongDocument songWithTakes(const std::string& folder, int seconds = 1)
{
    // The document is made first and keeps its place on disk; its song is then replaced by one
    // with three tracks, which the loop below fills by index.
    SongDocument doc = StudioTest::makeSong(StudioTest::scratch(folder) / "Song.talvek", "Dusk");
    doc.song = Song("Dusk", 3);
    const char* names[] = {"Guitar", "Vox", "Bass"};
    for (int i = 0; i < 3; ++i) {
        Track& t = doc.song.tracks[i];
        t.name = names[i];
        // One sample per frame at 48000 Hz: one second gives 48000 samples, and the 60 seconds
        // used by the stop test give 2880000 per track.
        std::vector<float> tone(std::size_t(48000 * seconds));
        // The tones lie at 110, 220 and 330 Hz with a peak of 0.3, so every track carries a signal
        // of its own that can be measured.
        for (std::size_t n = 0; n < tone.size(); ++n)
            tone[n] = 0.3f * std::sin(2 * 3.14159265f * (110.0f * (i + 1)) * float(n) / 48000);
        // The file is named after the track's id, for instance T02.wav for id 2, so the three
        // tracks do not overwrite one another's audio.
        const std::string file = "T0" + std::to_string(t.id) + ".wav";
        WAVFile::write(doc.audioURL() / file, {tone}, 48000);
        // The take's length is the number of samples just written, so the song and the WAV agree.
        doc.song.takes.push_back(Take(t.id, file, 0, std::int64_t(tone.size())));
    }
    doc.save();
    return doc;
}

// Searches the whole tree below root, not just its direct children, and returns null when nothing
// has that name and type. Callers assert the result where its absence is a likely failure.
template <class T>
T* find(QWidget& root, const QString& name)
{
    return root.findChild<T*>(name);
}

// Visibility is judged relative to root: a label counts if it would show once root itself is
// shown. Labels hidden on their own, or inside a hidden part, are left out.
QStringList texts(QWidget& root)
{
    QStringList all;
    for (const QLabel* label : root.findChildren<QLabel*>())
        if (label->isVisibleTo(&root))
            all << label->text();
    return all;
}

// Settles first, so a change made just before the call has reached the labels. The match is a
// substring of a single label; a sentence spread over two labels would not be found.
bool shows(QWidget& root, const QString& text)
{
    settle();
    for (const QString& t : texts(root))
        if (t.contains(text))
            return true;
    return false;
}

// gtest builds a new fixture for every test. The studio must stay declared before the model
// reference, because members are initialised in that order and the reference is taken out of the
// studio.
struct ExportsTest : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;

    // The settings store is shared by the whole process, so a switch or target chosen in one test
    // would otherwise still be set in the next. One test here stores "ebu-r128", for example, and
    // another expects no verdict until it picks a target.
    void SetUp() override
    {
        Platform::Settings::SettingsStore::shared().remove(ExportSheet::distroKidKey);
        Platform::Settings::SettingsStore::shared().remove(ExportSheet::noVocalsKey);
        Platform::Settings::SettingsStore::shared().remove(ExportSheet::ridesIntoStemsKey);
        Platform::Settings::SettingsStore::shared().remove(ExportsView::targetKey);
    }
    // Assigning the document announces nothing by itself, so the signal is emitted by hand for
    // whatever already listens to the model.
    void open(SongDocument doc)
    {
        model.doc = std::move(doc);
        emit model.changed();
    }
};

} // namespace

TEST_F(ExportsTest, SheetOptionsAndTheSongsMaster)
{
    open(songWithTakes("sheet"));
    // Both values are set apart from what the takes were written with. The note further down must
    // name the song's 44100 Hz but still say 24-bit, so a note that copied the song's 16 bits
    // would fail.
    model.doc->song.bitDepth = 16;
    model.doc->song.sampleRate = 44100;
    model.doc->song.attach(drive("Crunch"), 1);
    ExportSheet sheet(model);
    sheet.show();
    themed(&sheet);
    EXPECT_TRUE(shows(sheet, "One track plays through a board"));
    EXPECT_TRUE(shows(sheet, "Choosing a target turns the master on"));
    grab(sheet, "sheet-master-off", true);

    // The target is the song's: choosing one turns the master on; "No loudness target" keeps it on.
    sheet.setTargetID("spotify");
    EXPECT_EQ(model.doc->song.masterBus().target, std::optional<std::string>("spotify"));
    EXPECT_TRUE(model.doc->song.masterBus().on);
    EXPECT_TRUE(shows(sheet, "The master brings the reference mix to it"));
    EXPECT_EQ(find<StudioPicker>(sheet, "TargetPicker")->selection().toString(), "spotify");
    // The empty id stands for no target: the optional is cleared instead of holding an empty
    // string, while the master stays on.
    sheet.setTargetID("");
    EXPECT_FALSE(model.doc->song.masterBus().target);
    EXPECT_TRUE(model.doc->song.masterBus().on);

    // Left out: the vocal track is on from the start; the vocals switch decides whether it counts.
    find<QCheckBox>(sheet, ExportSheet::noVocalsKey)->setChecked(true);
    // processEvents() does not carry out deleteLater(), so the deferred deletions are sent
    // separately. Without that, a lookup by name could return a widget that the sheet has already
    // replaced.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(find<QWidget>(sheet, "LeftOutRow"));
    // The number in the box's name is the track's id. Vox is track 2, so its box starts ticked and
    // Guitar's does not; ticking box 3 adds Bass, and the options then carry 2 and 3.
    EXPECT_TRUE(find<QCheckBox>(sheet, "LeftOut2")->isChecked());
    EXPECT_FALSE(find<QCheckBox>(sheet, "LeftOut1")->isChecked());
    find<QCheckBox>(sheet, "LeftOut3")->setChecked(true);
    EXPECT_EQ(sheet.options().withoutVocals, (std::set<std::int64_t>{2, 3}));

    // Every exported file is 24-bit, whatever the song records at.
    find<QCheckBox>(sheet, ExportSheet::distroKidKey)->setChecked(true);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(find<QLabel>(sheet, "DistroKidNote"));
    EXPECT_EQ(find<QLabel>(sheet, "DistroKidNote")->text(),
              "The reference mix as a stereo 24-bit WAV at 44100 Hz (DistroKid takes WAV up to 24-bit / 96 kHz). "
              "Mastered: through the master, matched to the target when one is chosen.");
    grab(sheet, "sheet-master-on-left-out", true);

    // The boxes of tracks 2 and 3 were not unticked before this. The empty set shows that the
    // switch alone decides whether they count, and the DistroKid choice must survive the change.
    find<QCheckBox>(sheet, ExportSheet::noVocalsKey)->setChecked(false);
    EXPECT_TRUE(sheet.options().withoutVocals.empty());
    EXPECT_TRUE(sheet.options().distroKid);
    EXPECT_EQ(sheet.options().stems, ExportStems::both);

    // Track 1 has had its board since before the sheet was built; with these two the count reaches
    // 3 and the sentence changes from singular to plural. The song is edited directly, so the test
    // emits the change.
    model.doc->song.attach(drive("Crunch"), 2);
    model.doc->song.attach(drive("Crunch"), 3);
    emit model.changed();
    EXPECT_TRUE(shows(sheet, "3 tracks play through a board")) << texts(sheet).join("|").toStdString();
}

// A change of the song between the press and the release of a click on Export (a long song's renders
// landing) rebuilt the sheet under the pointer: the pressed button went, and the click with it.
TEST_F(ExportsTest, AClickOnExportIsTakenWhenTheSongChangesWhileTheButtonIsHeld)
{
    open(songWithTakes("held"));
    ExportSheet sheet(model);
    sheet.show();
    // The clicks below go through the native window handle, so the window has to be on screen
    // before they are sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    int dismissed = 0;
    QObject::connect(&sheet, &ExportSheet::dismissed, &sheet, [&] { ++dismissed; });
    auto* button = find<QAbstractButton>(sheet, "Export");
    ASSERT_TRUE(button);
    // Taken once, in the sheet's coordinates, before the song changes. Press and release thus hit
    // the same point, as with a pointer held still, even if the layout moves in between.
    const QPoint at = button->mapTo(&sheet, button->rect().center());

    // Sent to the window and not to the button, so that Qt itself picks the receiving widget for
    // the press and again for the release. Sending straight to the button would bypass the
    // delivery this test is about.
    QTest::mousePress(sheet.windowHandle(), Qt::LeftButton, {}, at);
    model.doc->song.attach(drive("Crunch"), 1);
    emit model.changed();
    // Everything the change has queued, deletions included, runs while the button is still down. A
    // rebuild in that gap would therefore be complete before the release arrives.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseRelease(sheet.windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dismissed, 1) << "the click on Export did nothing";
    // The change shows once the button is let go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(sheet, "One track plays through a board"); }, 5000));
    // The click has started a real export, so the test waits for its end before the sheet and the
    // fixture are destroyed.
    QTRY_VERIFY_WITH_TIMEOUT(!model.busy, 120000);
}

// Follows one folder through listing, measuring, grading and clearing the mark. Rows are addressed
// by index throughout, so the order fixed by the file times below carries the later checks.
TEST_F(ExportsTest, ScreenListsGradesAndMarksPackages)
{
    open(songWithTakes("screen"));
    // The third argument decides about the zip: the first export leaves a folder and a zip, the
    // second just a folder. With notes.txt that makes the four entries expected below; the dot
    // file must not be listed.
    const ExportResult first = Exporter::exportSong(*model.doc, ExportPreset::pellor, true, ExportStems::both);
    const ExportResult second = Exporter::exportSong(*model.doc, ExportPreset::pellor, false, ExportStems::both);
    std::ofstream(model.doc->exportsURL() / "notes.txt") << "loose\n";
    std::ofstream(model.doc->exportsURL() / ".hidden") << "x\n";
    // Exports made moments apart could come out in any order, so the times are set hours apart.
    // Newest first gives notes.txt (now), the second folder (1 h), the zip (2 h) and the first
    // folder (3 h).
    fs::last_write_time(first.folder, fs::file_time_type::clock::now() - std::chrono::hours(3));
    fs::last_write_time(*first.zip, fs::file_time_type::clock::now() - std::chrono::hours(2));
    fs::last_write_time(second.folder, fs::file_time_type::clock::now() - std::chrono::hours(1));
    // Set before the view exists, so the mark has to be there from the first listing without any
    // change signal.
    model.freshExport = second.folder;

    ExportsView view(model);
    view.resize(1000, 420);
    view.show();
    themed(&view);
    // The folder is listed off the window's thread.
    QTRY_VERIFY_WITH_TIMEOUT(!view.isReading(), 60000);
    ASSERT_EQ(view.items().size(), 4u);
    EXPECT_EQ(view.items()[0].filename(), "notes.txt");
    EXPECT_EQ(view.items()[1], second.folder);
    EXPECT_EQ(view.items()[2], *first.zip);
    EXPECT_EQ(view.items()[3], first.folder);
    QTRY_VERIFY_WITH_TIMEOUT(!view.measuring(), 120000);
    // Rows that were replaced while the measurements came in may still await deletion;
    // findChildren would count them and the size of 4 would not hold.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto rows = view.findChildren<QWidget*>("ExportRow");
    ASSERT_EQ(rows.size(), 4);
    // The mark is also put into words for screen readers: the fresh row's name starts with "New:
    // ", and the zip of the older package has its bare file name.
    EXPECT_EQ(rows[1]->accessibleName(), QString::fromStdString("New: " + second.folder.filename().string()));
    EXPECT_EQ(rows[2]->accessibleName(), QString::fromStdString(first.zip->filename().string()));
    EXPECT_EQ(view.findChildren<FreshDot*>().size(), 1);
    EXPECT_TRUE(rows[1]->findChild<FreshDot*>());
    EXPECT_EQ(rows[2]->findChild<QWidget*>("ExportIcon")->property("symbol").toString(), "doc.zipper");
    // Loudness belongs to package folders. The loose file in row 0 and the zip in row 2 get no
    // line at all, not an empty one.
    EXPECT_FALSE(rows[0]->findChild<QWidget*>("LoudnessLine"));
    EXPECT_FALSE(rows[2]->findChild<QWidget*>("LoudnessLine"));
    const QString numbers = rows[1]->findChild<QLabel*>("LoudnessNumbers")->text();
    // The level is below zero and is written with the true minus sign U+2212, not the ASCII
    // hyphen.
    EXPECT_TRUE(numbers.startsWith(QString::fromUtf8("\u2212"))) << numbers.toStdString();
    EXPECT_TRUE(numbers.contains(QString::fromUtf8(" LUFS  \u00b7  "))) << numbers.toStdString();
    EXPECT_TRUE(numbers.endsWith("Reference mix.wav")) << numbers.toStdString();
    // SetUp removed the stored target and the song has none, so there is nothing to grade against
    // yet.
    EXPECT_FALSE(rows[1]->findChild<QLabel*>("LoudnessVerdict"));
    // The loudness and the dates are written in digits of one width, so that they line up row under row.
    std::size_t withFigures = 0;
    for (QWidget* row : rows)
        for (QLabel* figures : row->findChildren<QLabel*>()) {
            if (figures->objectName() != "LoudnessNumbers" && figures->objectName() != "ExportDate") continue;
            ++withFigures;
            const auto font = Platform::ViewKit::Testing::paintedFont(*figures, figures->text());
            ASSERT_TRUE(font) << figures->text().toStdString();
            EXPECT_TRUE(Platform::ViewKit::Testing::figuresOfOneWidth(*font, QString::fromLatin1(Fonts::systemFamily)))
                << figures->text().toStdString();
        }
    // Four dates plus two loudness texts make 6. The count also keeps the loop from passing
    // without having met any figures.
    EXPECT_EQ(withFigures, rows.size() + 2) << "a date on every row, the loudness on each package folder's";
    grab(view, "exports-fresh");

    // Choosing a target grades every measured row at once, without measuring again.
    view.setTargetID("ebu-r128");
    // Checked straight after the choice, with no wait in between: a new measurement started by it
    // would show here.
    EXPECT_FALSE(view.measuring());
    // Looked up again, since the pointers in rows need not stay valid once the target has changed.
    const auto graded = view.findChildren<QWidget*>("ExportRow");
    const auto* verdict = graded[1]->findChild<QLabel*>("LoudnessVerdict");
    ASSERT_TRUE(verdict);
    EXPECT_TRUE(verdict->text().startsWith("EBU R 128: ")) << verdict->text().toStdString();
    // The target picked on this screen goes to the settings store, unlike the export sheet's,
    // which is written to the song's master.
    EXPECT_EQ(Platform::Settings::SettingsStore::shared().value(ExportsView::targetKey).toString(), "ebu-r128");
    grab(view, "exports-graded");

    // A click on another row leaves the mark; a click on the fresh row clears it.
    QTest::mouseClick(graded[0], Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(model.freshExport, second.folder);
    QTest::mouseClick(graded[1], Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(model.freshExport);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.findChildren<FreshDot*>().size(), 0);
}

// A row's date is the locale's abbreviated date and short time, as the user's locale writes them.
TEST_F(ExportsTest, TheDateReadsAsTheLocalesAbbreviatedDateAndShortTime)
{
    // A song without takes is enough, and the single file gives a single row, so the lookup of
    // ExportDate can meet no other date.
    SongDocument doc = StudioTest::makeSong(StudioTest::scratch("screen-dates") / "Song.talvek", "Dusk");
    fs::create_directories(doc.exportsURL());
    const fs::path file = doc.exportsURL() / "notes.txt";
    std::ofstream(file) << "loose\n";
    // The time is built and shown as local time, so the test does not depend on the machine's time
    // zone. 15:46 tells 24-hour from 12-hour clocks (3:46), day 29 cannot be taken for a month,
    // and the 30 seconds must be dropped without rounding up to 15:47.
    const qint64 when = QDateTime(QDate(2026, 12, 29), QTime(15, 46, 30)).toSecsSinceEpoch();
    // utimensat takes the access time first and the modification time second; both get the same
    // moment.
    const timespec times[2] = {{time_t(when), 0}, {time_t(when), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    open(std::move(doc));
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        // ICU's locale data puts a narrow no-break space before the day period and the Russian year word.
        {"en_US", "Dec 29, 2026, 3:46\u202fPM"},
        {"en_GB", "29 Dec 2026, 15:46"},
        {"de_DE", "29. Dez. 2026, 15:46"},
        {"fr_FR", "29 d\u00e9c. 2026, 15:46"},
        {"ru_RU", "29 \u0434\u0435\u043a. 2026\u202f\u0433., 15:46"},
        {"hu_HU", "2026. dec. 29. 15:46"},
        {"ja_JP", "2026\u5e7412\u670829\u65e5 15:46"},
        {"ko_KR", "2026\ub144 12\uc6d4 29\uc77c \uc624\ud6c4 3:46"},
        {"sv_SE", "29 dec. 2026 15:46"},
        {"nl_NL", "29 dec 2026 15:46"},
    };
    // A default-constructed QLocale is a copy of the current default. That default is
    // process-wide, so it is kept here and put back after the loop for the tests that follow.
    const QLocale before;
    for (const auto& c : cases) {
        // Set before the view is built, and a new view is made for each locale, so no text written
        // under the previous locale can remain.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        ExportsView view(model);
        view.resize(1000, 300);
        view.show();
        themed(&view);
        QTRY_VERIFY_WITH_TIMEOUT(!view.isReading(), 60000);
        const auto* date = find<QLabel>(view, "ExportDate");
        ASSERT_TRUE(date) << c.locale;
        EXPECT_EQ(date->text(), QString::fromUtf8(c.text)) << c.locale;
        grab(view, std::string("exports-date-") + c.locale);
    }
    QLocale::setDefault(before);
}

// On a disk whose every read and look takes 200 ms, the screen lists the folder, dates its entries
// and looks its packages up in the loudness cache off the window's thread: the window answers
// meanwhile, and the list comes with the package's measured loudness.
TEST_F(ExportsTest, TheScreenListsTheFolderAndLooksUpItsPackagesOffTheWindowsThread)
{
    open(songWithTakes("screen-slow"));
    const ExportResult package = Exporter::exportSong(*model.doc, ExportPreset::pellor, true, ExportStems::both);
    // Measured ahead, while the watch is still off, so that the view finds the value in the cache
    // and the slow disk is not charged with the measuring.
    LoudnessCache::shared().loudness(package.folder);
    const fs::path exports = model.doc->exportsURL();
    // The watch keeps the folder in a fixed buffer; strictly less leaves room for the terminating
    // null.
    ASSERT_LT(exports.string().size(), sizeof FileReadWatch::folder);
    ExportsView view(model);
    view.resize(1000, 420);
    themed(&view);
    Platform::ViewKit::Testing::EventLoopTurns turns;
    ASSERT_TRUE(turns.works());
    // Armed after the export, the measuring and the building of the view, so that the reads of
    // this preparation are neither slowed nor counted.
    FileReadWatch::arm(exports.string(), true);
    // The screen comes up as the sidebar's click brings it: within a turn of the event loop.
    QTimer::singleShot(0, &view, [&view] { view.show(); });
    // Visibility is part of the condition because the view is shown by a timer: before it fires,
    // nothing is being read or measured, and the wait could end before the test has begun.
    QTRY_VERIFY_WITH_TIMEOUT(view.isVisible() && !view.isReading() && !view.measuring(), 60000);
    // Gives turns that follow the finished list a chance to be counted before the longest one is
    // read.
    QTest::qWait(50);
    const double longest = turns.longestHeld().held;
    // Switched off before the checks, so that an assertion that ends the test early does not leave
    // the watch on for later tests.
    FileReadWatch::disarm();

    EXPECT_EQ(FileReadWatch::onGUIThread, 0) << "the window's thread read " << FileReadWatch::lastRead();
    // The limit equals the delay of one slow read, so a single read waited for on the window's
    // thread is enough to exceed it.
    EXPECT_LT(longest, 200) << "the window held a turn for " << longest << " ms";
    ASSERT_EQ(view.items().size(), 2u);
    // The zip was written after its folder and so stands above it; the folder, which carries the
    // loudness, is the second row.
    EXPECT_EQ(view.items()[1], package.folder);
    const auto rows = view.findChildren<QWidget*>("ExportRow");
    ASSERT_EQ(rows.size(), 2);
    const auto* numbers = rows[1]->findChild<QLabel*>("LoudnessNumbers");
    ASSERT_TRUE(numbers) << "the package's loudness was not shown";
    EXPECT_TRUE(numbers->text().contains(" LUFS")) << numbers->text().toStdString();
}

TEST_F(ExportsTest, SongTargetWinsAndFailuresShowTheirText)
{
    open(songWithTakes("screen-target"));
    // The master is changed as a copy and handed back through setMaster. With "ebu-r128" in the
    // settings as well, the view has two targets to choose from and must take the song's.
    Master master = model.doc->song.masterBus();
    master.target = "spotify";
    model.doc->song.setMaster(master);
    Platform::Settings::SettingsStore::shared().setValue(ExportsView::targetKey, "ebu-r128");
    // A package folder without any audio makes the measurement fail in a predictable way; its row
    // must give the reason in place of numbers.
    fs::create_directories(model.doc->exportsURL() / "Empty - r1");
    ExportsView view(model);
    view.show();
    EXPECT_EQ(view.targetID(), "spotify");
    QTRY_VERIFY_WITH_TIMEOUT(!view.isReading() && !view.measuring(), 60000);
    EXPECT_TRUE(shows(view, "Not measured: No audio file to measure."));

    std::vector<fs::path> revealed;
    // reveal() returns a reference to the callable the view uses, so the test can put in one that
    // records the path and no file manager opens.
    ExportsView::reveal() = [&](const fs::path& entry) { revealed.push_back(entry); };
    model.freshExport = model.doc->exportsURL() / "Empty - r1";
    emit model.changed();
    QTest::mouseClick(view.findChild<QWidget*>("ShowInFileManager"), Qt::LeftButton);
    EXPECT_EQ(revealed, std::vector<fs::path>{model.doc->exportsURL() / "Empty - r1"});
    // Showing the fresh package in the file manager counts as having seen it and clears the mark,
    // as a click on its row does.
    EXPECT_FALSE(model.freshExport);

    // With no takes and no exports folder the screen has nothing to list and nothing to export: it
    // shows the hint, and its button is disabled. The explicit reload lists again after the folder
    // was removed behind the view.
    model.doc->song.takes.clear();
    fs::remove_all(model.doc->exportsURL());
    emit model.changed();
    view.reload();
    QTRY_VERIFY_WITH_TIMEOUT(!view.isReading(), 60000);
    EXPECT_TRUE(shows(view, "Record or import a take, then export it here."));
    EXPECT_FALSE(view.findChild<ExportButton*>()->isEnabled());
}

// Runs the whole path through the real window: the sheet opens, its button starts the export, and
// the model then leads to the Exports screen. No step after the click on Export navigates by hand.
TEST_F(ExportsTest, FromCtrlEToTheNewPackage)
{
    open(songWithTakes("path"));
    EffectsRack rack{StudioTest::scratch("exports-rack") / "effects.json"};
    ContentView content(model, rack);
    content.resize(1180, 760);
    content.show();

    model.beginExport(); // what Ctrl+E and the Export button do
    ASSERT_TRUE(model.exportSheet);
    ASSERT_TRUE(content.exportSheet());
    auto* sheet = content.exportSheet()->findChild<ExportSheet*>();
    ASSERT_TRUE(sheet);
    grab(*content.exportSheet(), "path-sheet");
    QTest::mouseClick(sheet->findChild<QWidget*>("Export"), Qt::LeftButton);
    // The model is already busy when the click returns, so the cover can be pictured before the
    // export has finished.
    EXPECT_EQ(model.busy, std::optional<std::string>("Exporting\u2026"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(model.exportSheet);
    grab(content, "path-exporting");

    QTRY_VERIFY_WITH_TIMEOUT(!model.busy, 120000);
    // The end of the export sets three things together: the section shown, the fresh mark, and a
    // message that names the same folder as the mark.
    EXPECT_EQ(model.section, StudioSection::exports);
    ASSERT_TRUE(model.freshExport);
    EXPECT_EQ(model.message, "Exported " + model.freshExport->filename().string());
    settle(); // the new screen is shown, and lists the folder, one turn later, on a worker
    auto* view = content.findChild<ExportsView*>();
    ASSERT_TRUE(view);
    QTRY_VERIFY_WITH_TIMEOUT(!view->isReading(), 60000);
    ASSERT_GE(view->items().size(), 2u);
    EXPECT_EQ(view->items()[0].extension(), ".zip"); // written last
    // The mark is on the package folder and not on its zip, although the zip is the newer entry;
    // this is why the click at the end goes to row 1.
    EXPECT_EQ(view->items()[1], *model.freshExport);
    const auto rows = view->findChildren<QWidget*>("ExportRow");
    EXPECT_TRUE(rows[1]->accessibleName().startsWith("New: "));
    QTRY_VERIFY_WITH_TIMEOUT(!view->measuring(), 120000);
    grab(content, "path-exports-new");

    // The rows are fetched anew, because those taken before the measuring ended may have been
    // replaced since.
    QTest::mouseClick(view->findChildren<QWidget*>("ExportRow")[1], Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(model.freshExport);
}

TEST_F(ExportsTest, StopOnTheCoverEndsTheExportAndLeavesNothing)
{
    // Three minutes of tracks: the export is still writing its first files when Stop is pressed.
    const SongDocument doc = songWithTakes("stop", 60);
    // Kept in a variable of its own, so the folder can be inspected at the end without going
    // through the model.
    const fs::path exports = doc.exportsURL();
    open(doc);
    EffectsRack rack{StudioTest::scratch("exports-stop-rack") / "effects.json"};
    ContentView content(model, rack);
    content.resize(1180, 760);
    content.show();

    // Called on the model directly, without the sheet, with default options; what matters here is
    // the cover and the stopping.
    model.exportPackage(ExportOptions{});
    EXPECT_EQ(model.busy, std::optional<std::string>("Exporting\u2026"));
    ASSERT_TRUE(model.busyProgress);
    BusyCover& cover = *content.busyCover();
    ASSERT_TRUE(cover.stopButton()->isVisibleTo(&content));
    EXPECT_TRUE(cover.card().contains(cover.bar()));
    EXPECT_TRUE(cover.card().contains(cover.stopButton()->geometry()));
    QTest::mouseClick(cover.stopButton(), Qt::LeftButton);
    // Stop is a request: right after the click the job is still winding up and busy stays set. If
    // it were already clear, the export would have finished by itself and the test would prove
    // nothing.
    ASSERT_TRUE(model.busy) << "the export ended before Stop was pressed";

    QTRY_VERIFY_WITH_TIMEOUT(!model.busy, 120000);
    EXPECT_EQ(model.message, "Export stopped.");
    // A stopped export clears its progress, sets no fresh mark and lets the cover go, and neither
    // a partial folder nor a zip may remain on disk.
    EXPECT_FALSE(model.busyProgress);
    EXPECT_FALSE(model.freshExport);
    EXPECT_FALSE(cover.isVisible());
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(exports))
        left.push_back(entry.path().filename().string());
    // The message after << is evaluated on failure alone, so front() is not called on an empty
    // list.
    EXPECT_TRUE(left.empty()) << left.front();

    // Without a job that can stop, Stop does nothing.
    model.stopBusy();
    EXPECT_EQ(model.message, "Export stopped.");
}

// Tests the cover alone, without a model or the fixture. The window is declared first, so the
// cover, its child, is destroyed before it.
TEST(BusyCoverPicture, ProgressBarPercentAndStop)
{
    QWidget window;
    window.resize(600, 400);
    BusyCover cover(&window);
    cover.setText("Exporting\u2026");
    cover.setProgress(0.42);
    window.show();
    // The fraction 0.42 is spoken as a whole percentage, which gives screen readers what the bar
    // shows.
    EXPECT_EQ(cover.accessibleDescription(), "42 percent");
    EXPECT_TRUE(cover.stopButton()->isVisible());
    const QRect bar = cover.bar();
    EXPECT_TRUE(cover.card().contains(bar));
    EXPECT_LT(bar.bottom(), cover.stopButton()->geometry().top());
    grab(window, "busy-progress");
    int stops = 0;
    cover.setOnStop([&] { ++stops; });
    QTest::mouseClick(cover.stopButton(), Qt::LeftButton);
    EXPECT_EQ(stops, 1);
    // No progress value means a job without a measure: the stop button is hidden, and bar()
    // returns a null rectangle, so there is no bar to place.
    cover.setProgress(std::nullopt);
    EXPECT_FALSE(cover.stopButton()->isVisible());
    EXPECT_TRUE(cover.bar().isNull());
}
