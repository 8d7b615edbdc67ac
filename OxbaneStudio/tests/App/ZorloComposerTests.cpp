// The composer, the chats face and the model menu on the real chat store and the scripted model server:
// keys, queueing, stop, think, attachments and pastes; the list by day, its filter, new chats, past
// conversations and renames; picks and retries in the menu; each grabbed in both appearances.

#include "ZorloViewSupport.h"

#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/ZorloView/ZorloPlacement.h"

#include "OxbaneStudio/Model/Zorlo/VornChatAttachmentReader.h"
#include "OxbaneStudio/Views/ZorloView/VornChatChrome.h"
#include "OxbaneStudio/Views/ZorloView/VornChatView.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"
#include "OxbaneStudio/Views/ZorloView/VornModelMenuRows.h"
#include "OxbaneStudio/Views/ZorloView/VornyComposerBar.h"
#include "OxbaneStudio/Views/ZorloView/VornyModelPill.h"
#include "OxbaneStudio/Views/ZorloView/VornyPanel.h"

#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/LocalPath.h"
#include "Platform/ViewKit/ScriptedPresenter.h"
#include "VornDocKit/Blocks/Row/VornRow.h"

#include "Platform/Settings/SettingsStore.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

using namespace OxbaneStudio;
using namespace ZorloTest;
namespace fs = std::filesystem;

namespace zorlo_composer {

// Works the chat's widgets by key and click against a real store and a scripted server, then reads
// the result from both the widget and the store. One fixture shows the composer's bar for the
// current chat, the other the panel that lists the chats; both take their store and server from
// the same screen support. A test usually scripts the server, shows the widget, acts, and then
// waits on a condition, because answers arrive through the event loop. Pictures go to the folder
// named here, and one test reads its picture back, so the names given to the grabs matter too.
const char* pictures = "ZorloComposer";

// The screen is a base class, so its store exists before chat is taken from it. The bar is built
// on that store and chat: a test that replaces the store has to drop the bar first and take chat
// again.
struct Composer : ::testing::Test, Screen {
    std::shared_ptr<VornChat> chat = store->current();
    std::unique_ptr<VornyComposerBar> bar;

    // Builds a new bar on each call, in place of the last one, and gives its field the keyboard so
    // that typed keys have somewhere to go.
    VornyComposerBar& show()
    {
        bar = std::make_unique<VornyComposerBar>(*store, chat);
        // On its own, the bar follows the appearance as the chat view around it does.
        followStudioScheme(bar.get());
        StudioTest::shown(*bar, {720, bar->sizeHint().height()});
        bar->field()->setFocus();
        return *bar;
    }
    // The bar at the height it asks for, as the transcript gives it.
    void grab(const char* name)
    {
        // Settled twice: changes still waiting can alter the height the bar asks for, and the new
        // size then has to be laid out before the picture is taken.
        StudioTest::settle();
        bar->resize(720, bar->sizeHint().height());
        StudioTest::settle();
        StudioTest::grabBothAppearances(*bar, pictures, name);
    }
    // Gives every later request the same answer. With hold the answer does not finish, so the turn
    // goes on for as long as a test needs it to. The text is captured by value because the script
    // outlives this call.
    void answerWith(const QString& text, bool hold = false)
    {
        server.script = [text, hold](const OxbaneStudio::Test::ScriptedRequest&) {
            OxbaneStudio::Test::ScriptedAnswer answer{200, streamed({text})};
            answer.hold = hold;
            return answer;
        };
    }
};

// Follows one draft from the empty field through line breaks, sending and the release of the
// keyboard. Each check relies on the text the keys before it left.
TEST_F(Composer, TheKeyTable)
{
    useTheModelServer();
    answerWith("Done.");
    show();
    VornyComposerField* field = bar->field();
    EXPECT_FALSE(bar->sendButton()->isEnabled()) << "nothing to send";
    // The placeholder lies over the field's first line, not over the row's other controls.
    const QRect place = bar->placeholder()->geometry();
    EXPECT_EQ(place.left(), field->geometry().left() + 4);
    EXPECT_TRUE(field->geometry().contains(place.center()));
    EXPECT_FALSE(place.intersects(bar->attachButton()->geometry()));
    grab("empty");
    QTest::keyClicks(field, "verse riff");
    EXPECT_EQ(chat->draft(), "verse riff");
    EXPECT_TRUE(bar->sendButton()->isEnabled());
    QAccessibleInterface* hint = QAccessible::queryAccessibleInterface(bar->placeholder());
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->state().invisible) << "no longer read once the draft holds text, while it fades";
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !bar->placeholder()->isVisible(); }, 10)) << "and gone when it has faded";
    grab("typing");
    // Shift+Return lands at the end whatever the caret; Alt+Return at the caret.
    QTextCursor cursor = field->textCursor();
    // Position 5 lies just after "verse". Shift+Return ignores it and gives "verse riff\n";
    // Alt+Return from the same place gives "verse\n riff\n". textCursor() returns a copy, so the
    // move counts only once setTextCursor() hands it back.
    cursor.setPosition(5);
    field->setTextCursor(cursor);
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(chat->draft(), "verse riff\n");
    cursor = field->textCursor();
    cursor.setPosition(5);
    field->setTextCursor(cursor);
    QTest::keyClick(field, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(chat->draft(), "verse\n riff\n");
    // Two line breaks make three lines, the last of them empty, and the field grows for that one
    // as well.
    EXPECT_EQ(field->height(), field->heightFor(3));
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !chat->transcript().empty(); }, 10));
    // Sending drops the line break at the end of the draft and keeps the one inside it.
    EXPECT_EQ(chat->transcript().front().text, "verse\n riff");
    EXPECT_TRUE(chat->draft().isEmpty());
    EXPECT_EQ(field->height(), field->heightFor(1)) << "the store emptied the draft: the field is one line again";
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !chat->isTurning(); }, 30));
    // Escape lets the keyboard go.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(Composer, ThePlaceholderFadesWithTheDraft)
{
    // This clock moves only when the test advances it, so opacities can be compared exactly and
    // nothing depends on the machine's speed.
    auto clock = std::make_shared<Platform::ViewKit::ManualClock>();
    Platform::ViewKit::AnimationClock::install(clock);
    // Takes the clock out again however the test ends, an early return from an ASSERT included.
    // Left in place, it would hold still the animations of the tests that follow.
    struct Restore {
        ~Restore() { Platform::ViewKit::AnimationClock::install(nullptr); }
    } restore;
    show();
    ComposerPlaceholder* hint = bar->placeholder();
    EXPECT_DOUBLE_EQ(hint->opacity(), 1);
    QTest::keyClicks(bar->field(), "v");
    EXPECT_DOUBLE_EQ(hint->opacity(), 1) << "the fade starts where the placeholder stood";
    // An even fade would stand at 0.5 after half the duration. A value under that shows the
    // easing, and one above 0 that the fade is not yet over.
    clock->advance(ComposerPlaceholder::duration / 2);
    const double halfWay = hint->opacity();
    EXPECT_GT(halfWay, 0);
    EXPECT_LT(halfWay, 0.5) << "an ease out covers more than half the way in the first half of the time";
    // Emptied half way: it comes back from where it had got to.
    bar->field()->clear();
    EXPECT_DOUBLE_EQ(hint->opacity(), halfWay);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(hint)->state().invisible);
    // The way back is given a whole duration although it began part of the way up, so it must have
    // ended by now.
    clock->advance(ComposerPlaceholder::duration);
    EXPECT_DOUBLE_EQ(hint->opacity(), 1);
    QTest::keyClicks(bar->field(), "v");
    clock->advance(ComposerPlaceholder::duration);
    EXPECT_DOUBLE_EQ(hint->opacity(), 0);
    // The opacity follows from the clock alone, but the widget is hidden only after a frame has
    // been drawn, so one is drawn here.
    bar->grab(); // the next frame drawn
    StudioTest::settle();
    EXPECT_FALSE(hint->isVisible()) << "faded out, it is gone";
    // Under reduced motion the change is at once.
    setVornReduceMotion(true);
    bar->field()->clear();
    // The setting is shared by the whole process, so it is put back right after the one change
    // that needs it. The clock is not advanced in between: the full opacity below cannot come from
    // a fade that ran.
    setVornReduceMotion(false);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_DOUBLE_EQ(hint->opacity(), 1);
}

// The held answer keeps the first turn running while more is typed. One message can wait: "second"
// moves from the draft to the queue, and "third" finds the place taken and stays in the draft.
TEST_F(Composer, ReturnWhileTurningQueuesAndStopDenies)
{
    useTheModelServer();
    answerWith("…", true);
    show();
    QTest::keyClicks(bar->field(), "first");
    QTest::keyClick(bar->field(), Qt::Key_Return);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return chat->isTurning(); }, 10));
    // The two buttons change places: while a turn runs, stop shows and send does not.
    EXPECT_TRUE(bar->stopButton()->isVisible());
    EXPECT_FALSE(bar->sendButton()->isVisible());
    grab("turning");
    QTest::keyClicks(bar->field(), "second");
    QTest::keyClick(bar->field(), Qt::Key_Return);
    ASSERT_TRUE(chat->queued());
    EXPECT_EQ(chat->queued()->text, "second");
    EXPECT_TRUE(chat->draft().isEmpty());
    QTest::keyClicks(bar->field(), "third");
    QTest::keyClick(bar->field(), Qt::Key_Return);
    EXPECT_EQ(chat->draft(), "third") << "a second Return keeps the draft";
    // The approval is put in by hand, because the scripted answer asks for no tool. Stopping the
    // turn has to clear it as well.
    chat->setPendingApproval(VornDeviceApproval{{"c", "record", "{}"}, "record", "it records", ""});
    bool denied = false;
    chat->approvalContinuation = [&](VornDeviceApprovalAnswer answer) { denied = answer == VornDeviceApprovalAnswer::deny; };
    QTest::mouseClick(bar->stopButton(), Qt::LeftButton);
    EXPECT_FALSE(chat->pendingApproval()) << "a waiting approval is refused";
    (void)denied;
}

// Starts with the picked device's list still loading, so the store has a reason to refuse and the
// bar shows it. Loading the list then ends the refusal and brings out the think toggle.
TEST_F(Composer, RefusedAndThinking)
{
    store->setDevices({{.id = "here", .name = "This computer", .baseURL = server.url().toString(), .isOnline = true, .isThisMachine = true,
                        .beatIsFresh = true}});
    store->hasRoster = true;
    store->select(VornModelChoice::Device{"here", "org/tiny-7b"});
    store->setDeviceCatalogs({{"here", VornCatalogLoading{}}});
    show();
    ASSERT_TRUE(store->refusalReason());
    EXPECT_TRUE(bar->refusal()->isVisible());
    EXPECT_EQ(bar->refusal()->fullText(), *store->refusalReason());
    grab("refused");
    useTheModelServer();
    ASSERT_TRUE(bar->thinkToggle()->isVisible());
    EXPECT_EQ(bar->thinkToggle()->accessibleDescription(), "off");
    grab("think-off");
    QTest::mouseClick(bar->thinkToggle(), Qt::LeftButton);
    EXPECT_TRUE(chat->thinks());
    EXPECT_EQ(bar->thinkToggle()->accessibleDescription(), "on");
    {
        // One accessible object is asked before and after the clicks, so its description has to
        // follow the toggle without being fetched again. The toggle goes off and on, and so ends
        // on for the picture after this block.
        QAccessibleInterface* think = QAccessible::queryAccessibleInterface(bar->thinkToggle());
        ASSERT_TRUE(think);
        EXPECT_EQ(think->text(QAccessible::Name), "Think");
        EXPECT_EQ(think->text(QAccessible::Description), "on");
        QTest::mouseClick(bar->thinkToggle(), Qt::LeftButton);
        EXPECT_EQ(think->text(QAccessible::Description), "off");
        QTest::mouseClick(bar->thinkToggle(), Qt::LeftButton);
    }
    grab("think-on");
    // The automatic choice names no model of a device, and the toggle goes away with the pick.
    store->select(VornModelChoice::Auto{});
    EXPECT_FALSE(bar->thinkToggle()->isVisible());
}

// A model server slow to answer once, past the model list's 5-s time-out, while the composer shows; and
// one that refused its list while nothing showed it, then was slow: the list is never read again while
// the composer is hidden, is read again as soon as it shows, and again after a pause when a read gives
// up. Each time the composer says that it is reading and the failure's sentence, then offers the model,
// which answers what is typed.
TEST_F(Composer, AModelListThatFailedIsReadAgainWhileTheComposerShows)
{
    struct Case {
        const char* name;
        bool failsHidden; // the first read refused at once while no composer shows
    };
    // Both cases run the same steps and must end with the same four things said. They differ in
    // whether the composer is up for the first read and in how many reads it takes.
    for (const Case& c : {Case{"slow once", false}, Case{"refused while hidden, then slow", true}}) {
        SCOPED_TRACE(c.name);
        // The bar goes before the store it was built on, and chat is then taken from the new
        // store. Otherwise both would belong to a store that is gone.
        bar.reset();
        store = std::make_unique<VornChatStore>(source, &settings, VornChatStore::Environment{}, false);
        chat = store->current();
        const QString address = server.url().toString();
        int listAsks = 0;
        server.script = [&](const OxbaneStudio::Test::ScriptedRequest& request) {
            // Whatever is not a read of the list gets words at once, so listAsks counts reads of
            // the list and nothing else.
            if (!request.target.endsWith("/v1/models"))
                return OxbaneStudio::Test::ScriptedAnswer{200, streamed({"Here."})};
            OxbaneStudio::Test::ScriptedAnswer answer{200, R"({"data":[{"id":"org/tiny-7b"}]})", "application/json"};
            // The number of the read that is delayed until the client gives up. In the first case
            // it is read 1, and read 2 succeeds. In the second, read 1 gets a 503 at once, read 2
            // is the slow one and read 3 succeeds. That gives the 2 and 3 reads expected below.
            const int slow = c.failsHidden ? 2 : 1;
            if (++listAsks == slow)
                answer.delayMs = 6000;
            else if (listAsks < slow)
                answer.status = 503;
            return answer;
        };
        // What the composer says, read once it has taken each change in.
        QStringList said;
        QObject recorder;
        // A queued connection runs this after the bar has handled the same signal, so the bar's
        // new text is read and not its old one. The recorder is the connection's context and is
        // declared after the list it writes to, so the connection ends first.
        QObject::connect(
            store.get(), &VornChatStore::changed, &recorder,
            [&] {
                // No refusal on show is noted as an empty string, which is how the last entry says
                // that the model is on offer.
                const QString now = bar && bar->refusal()->isVisible() ? bar->refusal()->fullText() : QString();
                // One sentence can cover several changes, so repeats are dropped. Nothing is noted
                // while there is no bar, which is why the read refused in hiding leaves no entry
                // in the second case.
                if (bar && (said.isEmpty() || said.back() != now))
                    said << now;
            },
            Qt::QueuedConnection);
        // In the first case the composer is up before the device is known, so it is there for the
        // very first read.
        if (!c.failsHidden)
            show();
        store->setDevices({{.id = address, .name = "127.0.0.1", .baseURL = address, .isOnline = true, .isThisMachine = true,
                            .beatIsFresh = true}});
        store->hasRoster = true;
        store->select(VornModelChoice::Device{address, "org/tiny-7b"});
        if (c.failsHidden) {
            ASSERT_TRUE(StudioTest::waitUntil([&] { return std::holds_alternative<VornCatalogFailed>(store->deviceCatalog(address)); }, 10));
            // Twice the pause before a first retry is long enough for one to have come. The count
            // must still be 1, because nothing is showing the models.
            QTest::qWait(int(2 * VornChatStore::firstCatalogRetry.count()));
            EXPECT_EQ(listAsks, 1) << "read again while nothing showed the models";
            show();
        }
        // Both sides have to agree: the store has found the picked model in a list, and the bar
        // has stopped refusing.
        const auto offered = [&] { return store->pickedDeviceModel().has_value() && !bar->refusal()->isVisible(); };
        ASSERT_TRUE(StudioTest::waitUntil(offered, 30)) << "the composer still says: " << bar->refusal()->fullText().toStdString()
                                                         << "\nafter " << listAsks << " reads of the list";
        EXPECT_EQ(listAsks, c.failsHidden ? 3 : 2);
        EXPECT_EQ(said, (QStringList{QString::fromUtf8("Reading this server's models\u2026"),
                                     QString::fromUtf8("No network connection \u2014 the model list could not be read."),
                                     QString::fromUtf8("Reading this server's models\u2026"), QString()}));
        EXPECT_EQ(bar->placeholder()->fullText(), QString::fromUtf8("Ask tiny-7b\u2026"));

        // Reads of the list are among the requests too. Only those made after this point are
        // searched, so the chat request found there belongs to the question typed next.
        const size_t before = server.requests.size();
        // The keys go to whatever holds the focus, not to the field by name, so this also fails if
        // the field lost the keyboard while the list was being read.
        QTest::keyClicks(QApplication::focusWidget(), "Which take?");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(StudioTest::waitUntil([&] { return !chat->transcript().empty() && !chat->isTurning(); }, 30));
        EXPECT_TRUE(std::any_of(server.requests.begin() + long(before), server.requests.end(),
                                [](const auto& request) { return request.target.endsWith("/v1/chat/completions"); }))
            << "the model was never asked";
    }
}

TEST_F(Composer, ThinkSurvivesARestart)
{
    Platform::Settings::SettingsStore archive(QString::fromStdString((dir / "archive.ini").string()), QSettings::IniFormat);
    QString id;
    {
        // This store and its bar end with the block, before the second store opens the same file,
        // as they would at a restart. The bar is declared last and so goes before the store it
        // refers to.
        VornChatStore keeping(source, &archive, VornChatStore::Environment{}, true);
        const auto kept = keeping.current();
        kept->setTranscript({ask("Keep me")});
        id = kept->id;
        VornyComposerBar composer(keeping, kept);
        // The choice is made through the bar and not set on the chat, so the way from the toggle
        // to the archive is covered.
        composer.toggleThink();
    }
    VornChatStore again(source, &archive, VornChatStore::Environment{}, true);
    const auto found = std::find_if(again.chats().begin(), again.chats().end(), [&](const auto& c) { return c->id == id; });
    ASSERT_NE(found, again.chats().end());
    EXPECT_TRUE((*found)->thinks());
}

// The attach panel is a window of its own: it wears the appearance of the window it comes from.
TEST_F(Composer, TheAttachPanelWearsTheComposersAppearance)
{
    // The panel has to be a widget of this process, or activeModalWidget() could not find it to
    // read its colours.
    Platform::ViewKit::ScopedPresenter scoped(std::make_shared<Platform::ViewKit::WidgetPresenter>(
        Platform::ViewKit::WidgetPresenter::Choosers::ownOnly));
    show();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        setStudioPalette(bar->window(), dark ? StudioPalette::dark() : StudioPalette::light());
        const QColor expected = bar->window()->palette().color(QPalette::Window);
        std::optional<QColor> seen;
        // attachFiles() does not return until the panel closes, so the look at it is queued
        // beforehand and runs in the panel's own loop. It also closes the panel; without that the
        // test would wait there for good.
        QTimer::singleShot(0, [&] {
            if (QWidget* panel = QApplication::activeModalWidget()) {
                seen = panel->palette().color(QPalette::Window);
                panel->close();
            }
        });
        bar->attachFiles();
        ASSERT_TRUE(seen) << "no panel opened";
        EXPECT_EQ(*seen, expected);
    }
    // Both panels were closed with nothing picked, and that must leave nothing attached.
    EXPECT_TRUE(chat->attachments().empty());
}

// Linux names are bytes: a file in a folder whose name is not UTF-8, itself so named, is read as the
// one picked, and its chip names it with the replacement mark for each such byte.
TEST_F(Composer, AFileNamedInBytesThatAreNotUtf8IsTheOneAttached)
{
    auto presenter = std::make_shared<Platform::ViewKit::ScriptedPresenter>();
    Platform::ViewKit::ScopedPresenter scoped(presenter);
    // The bytes FF and FE never occur in UTF-8. The path stays a byte string up to
    // LocalPath::fromBytes(), because an ordinary conversion to QString would replace them and the
    // file could not be found again.
    const std::string folder = StudioTest::scratch("zorlo-attach-bytes").string() + "/bad\xff\xfe";
    const std::string picked = folder + "/riff\xff.txt";
    fs::create_directories(folder);
    std::ofstream(picked) << "The riff, as picked";
    show();
    presenter->openAnswers.push_back({Platform::ViewKit::LocalPath::fromBytes(QByteArray::fromStdString(picked))});
    bar->attachFiles();
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !chat->attachments().empty(); }, 30)) << "nothing was read";
    ASSERT_EQ(chat->attachments().size(), 1u);
    // The name shown is lossy, with one mark for the one FF byte, so it cannot tell which file was
    // read. The text checked next does.
    EXPECT_EQ(chat->attachments()[0].filename.toStdString(), "riff\uFFFD.txt");
    EXPECT_EQ(std::get<VornChatAttachment::Text>(chat->attachments()[0].payload).text, "The riff, as picked");
    const auto removes = bar->findChildren<ChipButton*>("panel.vorny.chip.remove");
    ASSERT_EQ(removes.size(), 1);
    EXPECT_EQ(removes[0]->accessibleName().toStdString(), "Remove riff\uFFFD.txt");
    StudioTest::settle();
    grab("chip-not-utf8");
}

TEST_F(Composer, AttachedFilesAndPastes)
{
    auto presenter = std::make_shared<Platform::ViewKit::ScriptedPresenter>();
    Platform::ViewKit::ScopedPresenter scoped(presenter);
    const fs::path files = StudioTest::scratch("zorlo-attach");
    std::ofstream(files / "lyrics.txt") << "Verse one";
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(QString::fromStdString((files / "amp.png").string())));
    const fs::path huge = files / "session.wav";
    // Four bytes are written, and resize_file() then extends the length to 5,000,000,000. A file
    // system with sparse files needs almost no room for that, and the test writes no gigabytes
    // itself.
    std::ofstream(huge, std::ios::binary) << "RIFF";
    fs::resize_file(huge, 5ull * 1000 * 1000 * 1000);
    show();
    // The focus is taken away here so that the later check can show that attaching brings it back.
    bar->field()->clearFocus();
    // Of the four paths, gone.txt was never written. It is left out without stopping the others,
    // and the remaining three keep the order in which they were picked.
    presenter->openAnswers.push_back({QString::fromStdString((files / "lyrics.txt").string()), QString::fromStdString((files / "gone.txt").string()),
                                      QString::fromStdString((files / "amp.png").string()), QString::fromStdString(huge.string())});
    bar->attachFiles();
    ASSERT_TRUE(StudioTest::waitUntil([&] { return chat->attachments().size() == 3; }, 30));
    ASSERT_EQ(presenter->openPanels.size(), 1);
    EXPECT_EQ(presenter->openPanels[0].title, "Attach to Zorlo");
    EXPECT_TRUE(presenter->openPanels[0].multiple);
    EXPECT_FALSE(presenter->openPanels[0].directories);
    EXPECT_EQ(chat->attachments()[0].filename, "lyrics.txt");
    EXPECT_EQ(chat->attachments()[1].filename, "amp.png");
    EXPECT_TRUE(std::holds_alternative<VornChatAttachment::Other>(chat->attachments()[2].payload)) << "five gigabytes: by name";
    StudioTest::settle();
    EXPECT_TRUE(bar->field()->hasFocus());
    EXPECT_TRUE(bar->chips()->isVisible());

    // Text and a picture together: the text wins.
    auto* both = new QMimeData;
    // The clipboard takes ownership of the data handed to setMimeData(), so it is not deleted
    // here.
    both->setText("from the web");
    both->setImageData(photo);
    QApplication::clipboard()->setMimeData(both);
    EXPECT_FALSE(bar->pasteImage());
    // A large picture alone: staged, shrunk to 1568 on its long side.
    QImage big(4000, 3000, QImage::Format_RGB32);
    big.fill(Qt::darkRed);
    auto* picture = new QMimeData;
    picture->setImageData(big);
    QApplication::clipboard()->setMimeData(picture);
    QTest::keyClick(bar->field(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(chat->attachments().size(), 4u);
    const auto& pasted = chat->attachments()[3];
    EXPECT_EQ(pasted.filename, "Pasted image.tiff");
    const QString url = std::get<VornChatAttachment::Image>(pasted.payload).dataURL;
    QImage staged;
    // A data URL keeps its base64 after the first comma, so decoding starts one character past it.
    ASSERT_TRUE(staged.loadFromData(QByteArray::fromBase64(url.mid(url.indexOf(u',') + 1).toLatin1())));
    // The factor is 1568 / 4000 = 0.392, and 3000 times 0.392 is 1176, so the picture keeps its
    // proportions.
    EXPECT_EQ(staged.size(), QSize(1568, 1176));

    // 4,001 characters become a chip that comes back; 4,000 stay in the field.
    bar->field()->insertPlainText(QString(4001, u'a'));
    EXPECT_TRUE(chat->draft().isEmpty());
    ASSERT_EQ(chat->attachments().size(), 5u);
    EXPECT_EQ(chat->attachments()[4].filename, "Pasted text \u00B7 4 KB");
    StudioTest::settle();
    grab("chips");
    // The strip stands over the composer's box, as wide as it is, on the bar's own ground.
    auto* strip = bar->findChild<QScrollArea*>();
    // Climbs from the field to the ancestor that is the bar's direct child, which is the box the
    // strip is measured against. It ends as null if the field is not inside the bar.
    QWidget* box = bar->field();
    while (box && box->parentWidget() != bar.get())
        box = box->parentWidget();
    ASSERT_TRUE(strip && box);
    EXPECT_EQ(strip->geometry().left(), box->geometry().left());
    EXPECT_EQ(strip->width(), box->width());
    // Reads the picture that the grab named "chips" has just saved, so it has to come after that
    // grab and use the same name.
    const QImage dark(QString::fromStdString((StudioTest::pictures(pictures) / "chips-dark.png").string()));
    ASSERT_FALSE(dark.isNull());
    // The picture can have more pixels than the bar has points. If a bar 720 wide gives a picture
    // 1440 wide, the scale is 2, and the point at x = 3 is read at pixel 6.
    const qreal scale = dark.width() / qreal(bar->width());
    // One point lies near the strip's right end, the other at the left edge of the bar, both at
    // mid-height. A strip that kept a light ground of its own would fail at the first.
    for (const QPoint at : {QPoint(strip->geometry().right() - 2, strip->geometry().center().y()), QPoint(3, strip->geometry().center().y())})
        EXPECT_LT(dark.pixelColor(at * scale).lightness(), 100) << at.x() << "," << at.y();
    auto* putBack = bar->findChild<ChipButton*>("panel.vorny.chip.putBack");
    ASSERT_TRUE(putBack);
    EXPECT_EQ(putBack->accessibleName(), "Put back in the field");
    // The 4,001 characters are still over the limit, but putting them back must not turn them into
    // a chip again: the draft holds them all, and the chips go from five to four.
    putBack->click();
    StudioTest::settle();
    EXPECT_EQ(chat->draft().size(), 4001);
    EXPECT_EQ(chat->attachments().size(), 4u);
    EXPECT_EQ(bar->field()->height(), bar->field()->heightFor(12)) << "the text put back grows the field to twelve lines";
    EXPECT_EQ(bar->field()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded) << "and the rest scrolls";
    bar->field()->clear();
    bar->field()->insertPlainText(QString(4000, u'b'));
    EXPECT_EQ(chat->draft().size(), 4000);
    auto removes = bar->findChildren<ChipButton*>("panel.vorny.chip.remove");
    // The two files that were read, the large one known by name and the pasted picture are left;
    // the chip for the pasted text went when it was put back.
    ASSERT_EQ(removes.size(), 4);
    EXPECT_EQ(removes[0]->accessibleName(), "Remove lyrics.txt");
    QAccessibleInterface* remove = QAccessible::queryAccessibleInterface(removes[0]);
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->text(QAccessible::Name), "Remove lyrics.txt");
    EXPECT_EQ(remove->role(), QAccessible::Button);
}

// ----- the chats face

struct Panel : ::testing::Test, Screen {
    // The panel's idea of the present, fixed at noon, so that day headings and ages do not depend
    // on when the tests run.
    QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0));
    std::unique_ptr<VornyPanel> panel;

    // Builds a new panel on each call and gives it the fixed clock before it is shown. The clock
    // reads this fixture's now, so a test can move the time by changing that member.
    VornyPanel& show(QSize size = {320, 560})
    {
        panel = std::make_unique<VornyPanel>(*store);
        // On its own, the panel follows the appearance as the assistant's screen around it does.
        followStudioScheme(panel.get());
        panel->setClock([this] { return now; });
        StudioTest::shown(*panel, size);
        return *panel;
    }
    // Adds a chat holding one question, dated as asked. The parameter hides the helper of the same
    // name, which is why the call is written ZorloTest::ask.
    std::shared_ptr<VornChat> chatAt(const QString& ask, const QDateTime& when)
    {
        const auto chat = store->startChat();
        chat->setTranscript({ZorloTest::ask(ask)});
        chat->setUpdatedAt(when);
        return chat;
    }
};

TEST_F(Panel, TheListByDayItsFilterAndTheGreeting)
{
    show();
    EXPECT_TRUE(panel->findChild<VornGreetingHero*>()) << "nothing to list: the greeting";
    StudioTest::grabBothAppearances(*panel, pictures, "panel-greeting");
    // Seen from noon, five past midnight is today although nearly twelve hours back, and five to
    // midnight is yesterday although only ten minutes older. The headings go by the calendar day,
    // not by the hours passed.
    chatAt("Tone of the verse", QDateTime(QDate(2026, 3, 10), QTime(0, 5)));
    chatAt("Bridge drums", QDateTime(QDate(2026, 3, 9), QTime(23, 55)));
    const auto old = chatAt("Old mix", QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    // The title given here does not contain "old mix", so the filter below can find this chat by
    // its question alone.
    old->setStoredTitle(QStringLiteral("Mix notes"));
    // An empty chat is now in the store as well. It must not take the first row of Today, which
    // the title check below would show.
    store->startChat();
    panel->rebuildList();
    for (const char* id : {"panel.vorny.list.bucket.Today", "panel.vorny.list.bucket.Yesterday", "panel.vorny.list.bucket.Earlier",
                           "panel.vorny.list.row.Today.0", "panel.vorny.list.row.Yesterday.0", "panel.vorny.list.row.Earlier.0"})
        EXPECT_TRUE(one(*panel, id)) << id;
    auto* today = panel->findChild<VornDocKit::VornRow*>("panel.vorny.list.row.Today.0");
    ASSERT_TRUE(today);
    EXPECT_EQ(today->title(), "Tone of the verse");
    // From 00:05 to 12:00 is 11 hours and 55 minutes; the age counts whole hours and does not
    // round up to 12.
    EXPECT_EQ(today->props().subtitle, "11 hours ago");
    StudioTest::grabBothAppearances(*panel, pictures, "panel-days");
    // A filter found only in the first question lists the chat.
    QTest::keyClicks(panel->filterField(), "old mix");
    EXPECT_TRUE(one(*panel, "panel.vorny.list.row.Earlier.0"));
    EXPECT_FALSE(one(*panel, "panel.vorny.list.row.Today.0"));
    // The field is emptied before the next keys because typing adds to what is there; the filter
    // would otherwise read "old mixzzz".
    panel->filterField()->setText(QString());
    QTest::keyClicks(panel->filterField(), "zzz");
    EXPECT_TRUE(one(*panel, "panel.vorny.list.empty"));
    StudioTest::grabBothAppearances(*panel, pictures, "panel-nomatches");
    static_cast<QAbstractButton*>(one(*panel, "panel.vorny.filter.clear"))->click();
    // The filter's text is kept in the store, so the button has to clear it there and not just in
    // the field.
    EXPECT_TRUE(store->listFilter().isEmpty());
    StudioTest::shown(*panel, {90, 560});
    EXPECT_TRUE(panel->newChatButton()->text().isEmpty()) << "narrow: the symbol alone";
    StudioTest::grabBothAppearances(*panel, pictures, "panel-narrow");
}

// The open chat's emblem shows at full strength; every other chat's at 0.55 over the same ground.
TEST_F(Panel, TheChatsNotOpenShowTheirEmblemDimmed)
{
    // The open chat is dated an hour after this one. The list puts the newest first, so the open
    // chat is row 0 and this one row 1.
    chatAt("Bridge drums", QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
    store->makeCurrent(chatAt("Tone of the verse", QDateTime(QDate(2026, 3, 10), QTime(9, 0))));
    show();
    panel->rebuildList();
    StudioTest::settle();
    // An ASSERT returns nothing and so cannot stand in a function that returns an image. A failed
    // lookup is noted with EXPECT and gives a null image, which the ASSERT after the two calls
    // catches.
    const auto emblem = [&](const char* row) {
        auto* shown = panel->findChild<VornDocKit::VornRow*>(QString::fromLatin1(row));
        EXPECT_TRUE(shown) << row;
        auto* icon = shown ? shown->findChild<PanelIconView*>() : nullptr;
        EXPECT_TRUE(icon) << row;
        return icon ? icon->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    };
    ASSERT_EQ(store->current()->title(), "Tone of the verse");
    const QImage open = emblem("panel.vorny.list.row.Today.0");
    const QImage other = emblem("panel.vorny.list.row.Today.1");
    ASSERT_FALSE(open.isNull());
    ASSERT_EQ(open.size(), other.size());
    // The corner is taken as the bare ground, so this works only while no emblem reaches the pixel
    // at 0, 0.
    const QRgb ground = open.pixel(0, 0);
    int drawn = 0, off = 0;
    for (int y = 0; y < open.height(); ++y)
        for (int x = 0; x < open.width(); ++x) {
            const QRgb full = open.pixel(x, y), dim = other.pixel(x, y);
            drawn += full != ground;
            // The shifts pick out red, green and blue. With a ground of 20 and a full value of
            // 220, the dimmed one should be 20 + 0.55 * 200 = 130; 127 to 133 pass, which leaves
            // room for rounding in the blend.
            for (const int shift : {16, 8, 0}) {
                const auto channel = [shift](QRgb pixel) { return int((pixel >> shift) & 0xff); };
                off += std::abs(channel(dim) - (channel(ground) + 0.55 * (channel(full) - channel(ground)))) > 3;
            }
        }
    // Without this check two blank pictures would pass, since ground over ground is the same at
    // any strength.
    EXPECT_GT(drawn, 20) << "the emblem is drawn";
    EXPECT_EQ(off, 0) << "the other chat's emblem is the open one's at 0.55";
}

TEST_F(Panel, ALongListHoldsRowsOnlyWhereItShows)
{
    // Each take is one second older than the one before: Take 0 lies 60 seconds back and Take 299
    // lies 359, so all 300 fall under Today, in the order of their numbers.
    for (int n = 0; n < 300; ++n)
        chatAt(QStringLiteral("Take %1").arg(n), now.addSecs(-60 - n));
    store->setHistory({{"conv-1", QStringLiteral("Take of the past"), "2026-03-01T09:00:00Z"}});
    show();
    VornyChatList* list = panel->list();
    QScrollBar* scroll = list->verticalScrollBar();
    // Looked up anew at each call, because row widgets come and go as the list scrolls or is
    // filtered.
    const auto rows = [&] { return panel->findChildren<VornDocKit::VornRow*>(); };
    EXPECT_EQ(list->lineCount(), 303) << "two headings, 300 chats and a past conversation";
    // A row is a widget, and only those near the visible part exist. The bound of 40 is well above
    // what fits in the panel's height and far below the 300 chats.
    EXPECT_LT(rows().size(), 40);
    // The scroll bar has to cover the lines that have no widget too, so its range comes from the
    // height of the whole content and not from the rows that exist.
    EXPECT_EQ(scroll->maximum(), list->contentHeight() - list->viewport()->height());
    auto* first = panel->findChild<VornDocKit::VornRow*>("panel.vorny.list.row.Today.0");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title(), store->listSections(now)[0].chats[0]->title());
    // At the end: the last lines are there, the first have gone.
    scroll->setValue(scroll->maximum());
    EXPECT_FALSE(one(*panel, "panel.vorny.list.row.Today.0"));
    auto* past = panel->findChild<VornDocKit::VornRow*>("panel.vorny.list.history.Earlier.0");
    ASSERT_TRUE(past);
    // The bottom() of a QRect is its last pixel inside, top + height - 1, so 1 is added to reach
    // the row's edge and then the 6 of the margin.
    EXPECT_EQ(past->geometry().bottom() + 1 + 6, list->viewport()->height()) << "the last row above the list's margin";
    // Its number is counted within the whole day and not among the rows on show: the last of the
    // 300 chats is 299 even when few rows exist.
    auto* last = panel->findChild<VornDocKit::VornRow*>("panel.vorny.list.row.Today.299");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->title(), store->listSections(now)[0].chats[299]->title());
    EXPECT_LT(rows().size(), 40);
    // A filter brings the list back to what it finds, from the top.
    QTest::keyClicks(panel->filterField(), "take 29");
    StudioTest::settle();
    EXPECT_EQ(list->lineCount(), 1 + 11) << "Take 29 and Take 290 to 299";
    EXPECT_EQ(scroll->value(), 0);
    // The 11 chats found all fit, so each has a row. The past conversation does not contain "take
    // 29" and goes together with its heading.
    EXPECT_EQ(rows().size(), 11);
    auto* found = panel->findChild<VornDocKit::VornRow*>("panel.vorny.list.row.Today.0");
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->title().startsWith("Take 29"));
    EXPECT_TRUE(found->isVisible());
}

TEST_F(Panel, NewChatTwiceReusesTheEmptyOneAndABlankRenameRestoresTheTitle)
{
    const auto chat = chatAt("Tune the low E", now);
    show();
    panel->newChatButton()->click();
    const auto fresh = store->current();
    // The second press finds the current chat still empty and stays on it, so repeated presses do
    // not pile up blank chats.
    panel->newChatButton()->click();
    EXPECT_EQ(store->current(), fresh);
    EXPECT_EQ(store->leftFace(), VornChatStore::LeftFace::thread);
    auto presenter = std::make_shared<Platform::ViewKit::ScriptedPresenter>();
    Platform::ViewKit::ScopedPresenter scoped(presenter);
    chat->setStoredTitle(QStringLiteral("Tuning"));
    presenter->promptAnswers.push_back(QStringLiteral("   "));
    // A name of blanks alone counts as none: the stored title "Tuning" is dropped and the title
    // falls back to the chat's first question.
    store->rename(chat, "   ");
    EXPECT_EQ(chat->title(), "Tune the low E");
}

TEST_F(Panel, ASecondPastConversationWaitsForTheFirst)
{
    store->setHistory({{"conv-1", QStringLiteral("Verse tones"), "2026-03-10T09:00:00Z"}, {"conv-2", QStringLiteral("Drums"), "2026-03-10T08:00:00Z"}});
    server.script = [](const OxbaneStudio::Test::ScriptedRequest&) {
        OxbaneStudio::Test::ScriptedAnswer answer{200, R"({"messages":[]})", "application/json"};
        // Held, so that the first conversation is still opening when the second one is clicked.
        answer.hold = true;
        return answer;
    };
    show();
    ASSERT_TRUE(one(*panel, "panel.vorny.list.history.Today.0"));
    panel->openHistory(store->history()[0]);
    EXPECT_EQ(panel->openingHistory(), "conv-1");
    EXPECT_TRUE(one(*panel, "panel.vorny.list.history.Today.0.streaming"));
    StudioTest::grabBothAppearances(*panel, pictures, "panel-opening");
    panel->openHistory(store->history()[1]);
    EXPECT_EQ(panel->openingHistory(), "conv-1") << "the second click is ignored";
    panel.reset(); // closing the panel while it opens touches nothing later
    StudioTest::settle();
}

// Picks `item` in the menu the row opens, as a person would.
void pickInRowMenu(VornDocKit::VornRow* row, const QString& item)
{
    // The menu runs a loop of its own, and the signal sent below returns only when it closes, so
    // the pick is queued first and made from inside that loop. The item must match the action's
    // text exactly; Return then triggers the action that was made active.
    QTimer::singleShot(0, [item] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions())
            if (action->text() == item)
                menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    emit row->customContextMenuRequested(QPoint(4, 4));
}

// The list is rebuilt once the chat is gone, so the caller must not use the row after this
// returns.
void deleteThroughMenu(VornDocKit::VornRow* row)
{
    pickInRowMenu(row, QStringLiteral("Delete Chat"));
}

// "Rename\u2026" in a row's menu opens the prompt over the panel's window: its title, its field with
// the chat's title and, emptied, the placeholder; what is typed there names the chat.
TEST_F(Panel, TheRenamePromptOffersTheTitleAndItsPlaceholder)
{
    const auto chat = chatAt("Tune the low E", now.addSecs(-60));
    Platform::ViewKit::ScopedPresenter scoped(std::make_shared<Platform::ViewKit::WidgetPresenter>());
    show();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        setStudioPalette(panel->window(), dark ? StudioPalette::dark() : StudioPalette::light());
        // The name has to differ from the title the chat has at that moment, since the wait below
        // ends only when the title changes. The second pass starts from "Low E" and so types
        // another.
        const QString name = dark ? QStringLiteral("Low E, dark") : QStringLiteral("Low E");
        const QString before = chat->title();
        struct Seen {
            QString title, text, placeholder, ok, cancel;
            bool placeholderShown = false; // the field emptied by the keys
        };
        std::optional<Seen> seen;
        // The prompt runs its own loop: it is read, typed into and accepted from there.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before any key is typed: handling the keys can run events, and another tick
            // would start on the same dialog again.
            poll.stop();
            auto* field = dialog->findChild<QLineEdit*>();
            // Rejecting ends the dialog's loop, so a prompt without a field fails the test instead
            // of holding it up for good.
            if (!field)
                return dialog->reject();
            Seen read{dialog->windowTitle(), field->text(), field->placeholderText()};
            for (auto* button : dialog->findChildren<QPushButton*>())
                (button->text() == QStringLiteral("Rename") ? read.ok : read.cancel) = button->text();
            QWidget* focus = dialog->focusWidget();
            // Selecting all and deleting empties the field by keys alone, so the picture shows the
            // placeholder as a person would see it.
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(focus, Qt::Key_Backspace);
            read.placeholderShown = field->text().isEmpty();
            const QString file = QString::fromStdString((StudioTest::pictures(pictures) / (std::string("panel-rename-") + (dark ? "dark" : "light") + ".png")).string());
            dialog->grab().save(file);
            // Noted before the name is typed, because Return closes the dialog and its field can
            // no longer be read after that.
            seen = read;
            QTest::keyClicks(dialog->focusWidget(), name);
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        });
        poll.start();
        // Fetched in each pass and not kept, as a rename can rebuild the list and replace the row.
        auto* row = panel->findChild<VornDocKit::VornRow*>("panel.vorny.list.row.Today.0");
        ASSERT_TRUE(row);
        pickInRowMenu(row, QStringLiteral("Rename\u2026"));
        ASSERT_TRUE(StudioTest::until([&] { return seen && chat->title() != before; })) << "no prompt, or no new name";
        EXPECT_EQ(seen->title, "Name this chat");
        EXPECT_EQ(seen->text, before);
        EXPECT_EQ(seen->placeholder, "New chat");
        EXPECT_TRUE(seen->placeholderShown);
        EXPECT_EQ(seen->ok, "Rename");
        EXPECT_EQ(seen->cancel, "Cancel");
        EXPECT_EQ(chat->title(), name);
    }
}

TEST_F(Panel, DeletingABoundChatThroughItsMenuDeletesItsConversationOnTheServer)
{
    const auto chat = chatAt("Verse tones", now.addSecs(-60));
    // The id ties the chat to a conversation on the server; with it set, deleting the chat has to
    // reach the server too.
    chat->conversationID = QStringLiteral("conv-7");
    server.script = [](const OxbaneStudio::Test::ScriptedRequest&) {
        return OxbaneStudio::Test::ScriptedAnswer{200, "{}", "application/json"};
    };
    show();
    auto* row = panel->findChild<VornDocKit::VornRow*>("panel.vorny.list.row.Today.0");
    ASSERT_TRUE(row);
    // "Delete Chat" picked in the row's menu: the list is rebuilt without the row that opened it.
    deleteThroughMenu(row);
    // The request is sent through the event loop, so it may come after the menu has closed. All
    // requests are searched, since others can arrive before it.
    ASSERT_TRUE(StudioTest::waitUntil([&] {
        for (const auto& request : server.requests)
            if (request.method == "DELETE" && request.target.endsWith("/conv-7"))
                return true;
        return false;
    }, 10)) << "the conversation is deleted on the server";
    EXPECT_TRUE(std::none_of(store->chats().begin(), store->chats().end(), [&](const auto& kept) { return kept == chat; }));
    EXPECT_FALSE(one(*panel, "panel.vorny.list.row.Today.0"));
}

TEST_F(Panel, ARowShownForAnotherChatOfTheSameTitleActsOnThatChat)
{
    const auto first = chatAt("alpha", now.addSecs(-60));
    const auto second = chatAt("beta", now.addSecs(-120));
    // Equal titles are the point here: "alpha" is row 0 and "beta" row 1, both shown as "Verse".
    // The filter leaves "beta" alone in row 0, so a row reused by place and title would still act
    // on "alpha".
    first->setStoredTitle(QStringLiteral("Verse"));
    second->setStoredTitle(QStringLiteral("Verse"));
    show();
    // The filter leaves one chat, whose row takes the same place and title as the other's had.
    const QString chosen = store->listSections(now)[0].chats[1]->firstAsk().value();
    QTest::keyClicks(panel->filterField(), chosen);
    auto* row = panel->findChild<VornDocKit::VornRow*>("panel.vorny.list.row.Today.0");
    ASSERT_TRUE(row);
    deleteThroughMenu(row);
    StudioTest::settle();
    // The chat left must be "alpha". The count is asserted first, because the next line reads the
    // only element.
    ASSERT_EQ(store->chats().size(), 1u);
    EXPECT_NE(store->chats()[0]->firstAsk(), chosen) << "the chat the row showed went, not the other";
}

// ----- the model menu and the pill

TEST_F(Composer, TheModelMenuPicksMarksAndRetries)
{
    // One device for each state the menu can show. The first two offer the same model id, so the
    // pick has to be kept by device and model together. The 7200 seconds since "Old box" was seen
    // are two hours.
    store->setDevices({{.id = "a", .name = "Studio PC", .baseURL = server.url().toString(), .isOnline = true, .isThisMachine = true, .beatIsFresh = true},
                       {.id = "b", .name = "Laptop", .baseURL = server.url().toString(), .isOnline = true, .beatIsFresh = true},
                       {.id = "c", .name = "Old box", .isOnline = false, .secondsSinceSeen = 7200},
                       {.id = "d", .name = "Attic", .baseURL = server.url().toString(), .isOnline = true, .beatIsFresh = true},
                       {.id = "e", .name = "Garage", .baseURL = server.url().toString(), .isOnline = true, .beatIsFresh = true},
                       {.id = "f", .name = "Loft", .baseURL = server.url().toString(), .isOnline = true, .beatIsFresh = true}});
    store->hasRoster = true;
    // "Garage" has a list that was read and is empty, which is not the same as "Loft", which has
    // no entry at all: the first has no models to list, the second is still being read.
    store->setDeviceCatalogs({{"a", VornCatalogLoaded<std::vector<VornDeviceModel>>{{{"org/tiny-7b", {}, {}}}}},
                              {"b", VornCatalogLoaded<std::vector<VornDeviceModel>>{{{"org/tiny-7b", {}, {}}}}},
                              {"d", VornCatalogFailed{"Attic did not answer."}},
                              {"e", VornCatalogLoaded<std::vector<VornDeviceModel>>{{}}}});
    // Counts calls of the callback given to the menu. Within this test the name hides the
    // fixture's settings.
    int settings = 0;
    VornModelMenuRows menu(*store, true, [&] { ++settings; });
    followStudioScheme(&menu);
    StudioTest::shown(menu, {300, 560});
    auto* onA = static_cast<QAbstractButton*>(one(menu, "panel.vorny.model.device.a.org/tiny-7b"));
    ASSERT_TRUE(onA);
    onA->click();
    StudioTest::settle();
    // The row is looked up again and not reached through onA, which a rebuild of the menu after
    // the click could have destroyed.
    EXPECT_TRUE(static_cast<QAbstractButton*>(one(menu, "panel.vorny.model.device.a.org/tiny-7b"))->isChecked());
    EXPECT_FALSE(static_cast<QAbstractButton*>(one(menu, "panel.vorny.model.device.b.org/tiny-7b"))->isChecked())
        << "the same model on another server is not the pick";
    EXPECT_FALSE(static_cast<QAbstractButton*>(one(menu, "panel.vorny.model.auto"))->isChecked());
    {
        QAccessibleInterface* picked = QAccessible::queryAccessibleInterface(one(menu, "panel.vorny.model.device.a.org/tiny-7b"));
        QAccessibleInterface* other = QAccessible::queryAccessibleInterface(one(menu, "panel.vorny.model.device.b.org/tiny-7b"));
        ASSERT_TRUE(picked && other);
        EXPECT_EQ(picked->text(QAccessible::Name), "tiny-7b");
        EXPECT_EQ(picked->role(), QAccessible::MenuItem);
        EXPECT_TRUE(picked->state().checkable && picked->state().checked) << "the pick reads as checked, as a menu's pick does";
        EXPECT_TRUE(other->state().checkable);
        EXPECT_FALSE(other->state().checked);
    }
    // Offline, failed, empty and still loading ("Loft": no list read yet), beside the loaded ones.
    for (const char* text : {"Old box is offline", "Attic did not answer.", "No models to list.", "Reading this server's models"}) {
        bool found = false;
        // Part of the text is enough for a match: the sentence for a list being read ends in an
        // ellipsis that is left out above.
        for (auto* label : menu.findChildren<QLabel*>())
            found = found || label->text().contains(QString::fromUtf8(text));
        EXPECT_TRUE(found) << text;
    }
    StudioTest::grabBothAppearances(menu, pictures, "menu-devices");
    static_cast<QAbstractButton*>(one(menu, "panel.vorny.model.addLocalAI"))->click();
    EXPECT_EQ(settings, 1);
    // "Try again" reads that device's list again, and only that one.
    server.script = [](const OxbaneStudio::Test::ScriptedRequest&) {
        return OxbaneStudio::Test::ScriptedAnswer{200, R"({"data":[{"id":"org/attic-3b"}]})", "application/json"};
    };
    static_cast<QAbstractButton*>(one(menu, "panel.vorny.model.retry.d"))->click();
    // Asked straight after the click: had the retry read every list again, this one could have
    // gone back to loading.
    EXPECT_TRUE(std::holds_alternative<VornCatalogLoaded<std::vector<VornDeviceModel>>>(store->deviceCatalog("b")));

    VornyModelPill pill(*store);
    store->select(VornModelChoice::Auto{});
    EXPECT_EQ(pill.title(), "Zorlo");
    // No list holds this id, so the title comes from the pick itself. It is longer than the pill
    // has room for, and the text shown is cut with an ellipsis.
    store->select(VornModelChoice::Device{"a", "org/a-very-long-model-name-that-goes-on-and-on-and-on-7b-instruct"});
    EXPECT_TRUE(pill.shownTitle().contains(u'\u2026'));
    StudioTest::shown(pill, pill.sizeHint());
    StudioTest::grabBothAppearances(pill, pictures, "pill-long");
}

} // namespace zorlo_composer
