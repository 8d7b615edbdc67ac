// The assistant screen and its chat: each state grabbed in both appearances (the empty chat in its
// three greeting layouts, a chat of every row kind, every fault, the approval card, the queued ask,
// the find bar, the jump button, the chats face), the identifiers, the links and the wiring.

#include "ZorloViewSupport.h"

#include "FileReadWatch.h"

#include "../support/UserInput.h"

#include "OxbaneStudio/Model/Zorlo/ZorloConnection.h"
#include "OxbaneStudio/Model/Zorlo/ZorloKeychain.h"
#include "OxbaneStudio/Views/ZorloView/VornChatActionStrip.h"
#include "OxbaneStudio/Views/ZorloView/VornChatAnswerRow.h"
#include "OxbaneStudio/Views/ZorloView/VornChatCards.h"
#include "OxbaneStudio/Views/ZorloView/VornChatChrome.h"
#include "OxbaneStudio/Views/ZorloView/VornChatGroupView.h"
#include "OxbaneStudio/Views/ZorloView/VornChatReadyCard.h"
#include "OxbaneStudio/Views/ZorloView/VornChatReply.h"
#include "OxbaneStudio/Views/ZorloView/VornChatStepsView.h"
#include "OxbaneStudio/Views/ZorloView/VornChatView.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"
#include "OxbaneStudio/Views/ZorloView/ZorloPlacement.h"
#include "OxbaneStudio/Views/ZorloView/ZorloView.h"
#include "OxbaneStudio/Views/Shell/BrandMark.h"
#include "OxbaneStudio/Views/Shell/ReadingOrder.h"
#include "VornDocKit/Blocks/Row/VornRow.h"

#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "Platform/ViewKit/tests/PaintedTexts.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"
#include "VornDocKit/tests/EveryKindAnswer.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"
#include "Platform/ViewKit/tests/ThreadTimes.h"

#include "Platform/Settings/SettingsStore.h"

#include <QApplication>
#include <QPointer>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <malloc.h>
#include <unistd.h>
#include <time.h>

using namespace OxbaneStudio;
using namespace ZorloTest;
namespace fs = std::filesystem;

namespace zorlo_screen {

const char* folder = "ZorloView";

const QString richAnswer = QStringLiteral(
    "Here is what the board holds right now.\n\n"
    "| Pedal | Knob | Set |\n| --- | --- | --- |\n| Drive | Gain | 6 |\n| Delay | Time | 380 ms |\n\n"
    "To nudge the delay, ask me or run:\n\n"
    "```sh\noxb set delay.time 420\n```\n\n"
    "And the drive's curve:\n\n"
    "```\ngain = 0.6\n```\n");

struct ChatScreen : ::testing::Test, Screen {
    std::shared_ptr<VornChat> chat = store->current();
    std::unique_ptr<VornChatView> view;

    VornChatView& show(QSize size = {720, 640})
    {
        view = std::make_unique<VornChatView>(chat, true, *store);
        StudioTest::shown(*view, size);
        return *view;
    }

    // Waits until every reply of the view has drawn its blocks.
    bool repliesDrawn()
    {
        return StudioTest::waitUntil([&] {
            for (auto* row : view->findChildren<VornChatAnswerRow*>())
                if (!row->entry().text.isEmpty() && !row->reply()->showsBlocks())
                    return false;
            return true;
        }, 30);
    }
};

TEST_F(ChatScreen, TheEmptyChatGreetsInTheLayoutThatFits)
{
    store->setDisplayName(QStringLiteral("  Mara Quist"));
    struct Case {
        QSize size;
        int layout;
        const char* state;
    } cases[] = {{{720, 640}, 0, "empty-large"}, {{720, 360}, 1, "empty-medium"}, {{720, 250}, 2, "empty-small"}};
    for (const Case& c : cases) {
        show(c.size);
        auto* hero = view->findChild<VornGreetingHero*>("panel.vorny.greeting");
        ASSERT_TRUE(hero);
        EXPECT_EQ(hero->layoutShown(), c.layout) << c.state << " hero " << hero->height();
        EXPECT_EQ(hero->greetingLine()->fullText(), "Hi Mara,");
        QWidget* starters = one(*view, "panel.vorny.starters");
        ASSERT_TRUE(starters);
        for (const char* id : {"board", "song", "sitting", "explain"})
            EXPECT_TRUE(one(*view, QStringLiteral("panel.vorny.starter.") + id)) << id;
        StudioTest::grabBothAppearances(*view, folder, c.state);
    }
}

TEST_F(ChatScreen, StartersFillTheDraftHideWhileTypingAndContinueTheLastChat)
{
    const auto other = store->startChat();
    // The blank chat is handed out again: make another one with a row.
    other->setTranscript({ask("Verse tones")});
    chat = store->startChat();
    ASSERT_NE(chat->id, other->id);
    show();
    EXPECT_TRUE(one(*view, "panel.vorny.starter.last"));
    EXPECT_FALSE(one(*view, "panel.vorny.starter.explain"));
    QTest::mouseClick(one(*view, "panel.vorny.starter.board"), Qt::LeftButton);
    EXPECT_EQ(chat->draft(), "What is on the board right now, and what does each knob do?");
    EXPECT_TRUE(chat->transcript().empty()) << "a starter sends nothing";
    EXPECT_FALSE(one(*view, "panel.vorny.starters")->isVisible());
    chat->setDraft({});
    EXPECT_TRUE(one(*view, "panel.vorny.starters")->isVisible());
}

TEST_F(ChatScreen, AChatOfEveryRowKind)
{
    using O = VornChatEntry;
    VornChatEntry thinking = answer(richAnswer);
    thinking.thought = QStringLiteral("The user wants the board. Read it, then show the knobs as a table.");
    thinking.thoughtSeconds = 4;
    VornChatEntry app = tool(VornChatEntry::Role::app, {});
    app.app = VornChatAppRef{"a1", "Set list", QStringLiteral("set-list"), QStringLiteral("https://set-list.vorn.test"), std::nullopt};
    VornChatEntry doc = tool(VornChatEntry::Role::doc, {});
    doc.doc = VornChatDocRef{"d-42", QStringLiteral("tour-notes"), "Tour notes"};
    VornChatEntry receipt = tool(VornChatEntry::Role::receipt, {}, QStringLiteral("Board saved · 3 pedals"));
    VornChatEntry reference = tool(VornChatEntry::Role::reference, QStringLiteral("https://docs.vorn.test/delay"), QStringLiteral("Delay manual"));
    chat->setTranscript({
        ask("What is on the board, and what does each knob do?", {"board.png", "notes.txt"}),
        step("read_board", O::Done{}, "{\"pedals\":3}"),
        step("read_knobs  Drive", O::Done{}),
        step("read_knobs  Delay", O::Failed{"The delay did not answer."}),
        thinking,
        receipt,
        ask("Open the delay manual and make me a set list app"),
        reference,
        step("make_app  Set list", O::Running{}),
        app,
        doc,
        answer("Both are ready."),
    });
    show({720, 1500});
    ASSERT_TRUE(repliesDrawn());
    StudioTest::settle();
    const auto groups = VornChatGroup::groups(chat->transcript());
    ASSERT_EQ(groups.size(), 9u);

    auto steps = view->findChildren<VornChatStepsView*>();
    ASSERT_EQ(steps.size(), 2u);
    VornChatStepsView* folded = steps[0]->summary()->isVisible() ? steps[0] : steps[1];
    VornChatStepsView* open = folded == steps[0] ? steps[1] : steps[0];
    EXPECT_FALSE(folded->listShown());
    EXPECT_EQ(folded->summaryMark(), "failed");
    EXPECT_TRUE(open->listShown());
    EXPECT_EQ(open->summaryMark(), "running");
    EXPECT_EQ(open->rows().size(), 2);
    StudioTest::grabBothAppearances(*view, folder, "chat-folded");

    folded->toggle();
    for (VornChatStepRow* row : folded->rows())
        if (row->hasDetail())
            QTest::mouseClick(row->header(), Qt::LeftButton);
    auto answers = view->findChildren<VornChatAnswerRow*>();
    ASSERT_EQ(answers.size(), 2u);
    VornChatAnswerRow* rich = answers[0]->entry().text == richAnswer ? answers[0] : answers[1];
    QTest::mouseClick(rich->thought()->header(), Qt::LeftButton);
    EXPECT_TRUE(rich->thought()->disclosed());
    ASSERT_EQ(rich->copyCodeButtons().size(), 2);
    EXPECT_EQ(rich->copyCodeButtons()[0]->text(), "Copy code \u00B7 sh");
    EXPECT_EQ(rich->copyCodeButtons()[1]->text(), "Copy code");
    QTest::mouseClick(rich->copyCodeButtons()[0], Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "oxb set delay.time 420");
    EXPECT_EQ(rich->copyCodeButtons()[0]->text(), "Copied");
    StudioTest::settle();
    StudioTest::grabBothAppearances(*view, folder, "chat-open");

    // The identifiers of rows, steps and cards.
    for (const char* id : {"panel.vorny.chat", "panel.vorny.transcript", "panel.vorny.row.user", "panel.vorny.row.assistant",
                           "panel.vorny.row.tool", "panel.vorny.step", "panel.vorny.steps", "panel.vorny.step.open", "panel.vorny.thought",
                           "panel.vorny.copyCode.0", "panel.vorny.copyCode.1", "panel.vorny.appReady", "panel.vorny.appReady.title",
                           "panel.vorny.appReady.url", "panel.vorny.appReady.browser", "panel.vorny.docReady", "panel.vorny.docReady.title",
                           "panel.vorny.docReady.url", "panel.vorny.tail"})
        EXPECT_TRUE(one(*view, id)) << id;
    EXPECT_FALSE(one(*view, "panel.vorny.docReady.browser"));
}

TEST_F(ChatScreen, AStreamingAnswerWithItsWorkingLineStopAndQueuedAsk)
{
    VornChatEntry streaming = answer(QStringLiteral("Reading the board"));
    streaming.thought = QStringLiteral("Which pedals are on?");
    chat->setTranscript({ask("What is on the board?"), streaming});
    chat->setTurning(true);
    chat->setStreamingEntryID(streaming.id);
    chat->setWorkingLine(QStringLiteral("Reading the board"));
    chat->setTurnStartedAt(QDateTime::currentDateTime().addSecs(-65));
    chat->setLiveStatus(QStringLiteral("Zorlo is working"));
    chat->setQueued(VornChatQueuedAsk{{}, {VornChatAttachment{QUuid::createUuid(), "riff.wav", VornChatAttachment::Other{}},
                                           VornChatAttachment{QUuid::createUuid(), "lyrics.txt", VornChatAttachment::Text{"la"}}}});
    show();
    ASSERT_TRUE(repliesDrawn());
    auto* row = view->findChild<VornChatAnswerRow*>();
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isStreaming());
    EXPECT_TRUE(row->stopButton()->isVisible());
    EXPECT_FALSE(row->strip()->isVisible());
    // Stop lies over the row's corner, never over its text.
    const QRect stop(row->stopButton()->mapTo(row, QPoint()), row->stopButton()->size());
    for (QWidget* text : {static_cast<QWidget*>(row->reply()), static_cast<QWidget*>(row->findChild<VornChatThoughtBlock*>())}) {
        ASSERT_TRUE(text);
        EXPECT_FALSE(stop.intersects(QRect(text->mapTo(row, QPoint()), text->size()))) << text->metaObject()->className();
    }
    auto* working = view->findChild<VornChatWorkingLine*>("panel.vorny.workingLine");
    ASSERT_TRUE(working && working->isVisible());
    EXPECT_TRUE(working->elapsedText().startsWith("1 m 0")) << working->elapsedText().toStdString();
    // The clock is written in digits of one width, so it does not jitter as it counts.
    bool clockSeen = false;
    for (const QLabel* label : working->findChildren<QLabel*>()) {
        if (label->text() != working->elapsedText()) continue;
        clockSeen = true;
        const QFontMetrics metrics(label->font());
        for (char digit = '1'; digit <= '9'; ++digit)
            EXPECT_EQ(metrics.horizontalAdvance(QChar(digit)), metrics.horizontalAdvance(QChar('0'))) << digit;
    }
    EXPECT_TRUE(clockSeen);
    EXPECT_TRUE(one(*view, "panel.vorny.liveStatus")->isVisible());
    auto* queued = one(*view, "panel.vorny.queued");
    ASSERT_TRUE(queued && queued->isVisible());
    EXPECT_TRUE(one(*view, "panel.vorny.queued.takeBack"));
    StudioTest::grabBothAppearances(*view, folder, "streaming-queued");
    QTest::mouseClick(one(*view, "panel.vorny.queued.takeBack"), Qt::LeftButton);
    EXPECT_FALSE(chat->queued());
}

// A turn's working line counts its seconds on the window's thread from the clock alone: Qt's local
// time would have the C library look at the machine's time zone file at every second's tick.
TEST_F(ChatScreen, TheWorkingLinesClockTicksWithoutLookingAtTheTimeZone)
{
    VornChatEntry streaming = answer(QStringLiteral("Reading the board"));
    chat->setTranscript({ask("What is on the board?"), streaming});
    chat->setTurning(true);
    chat->setStreamingEntryID(streaming.id);
    chat->setWorkingLine(QStringLiteral("Reading the board"));
    // As a turn sets it, from the UTC clock.
    chat->setTurnStartedAt(QDateTime::currentDateTimeUtc().addSecs(-65));
    FileReadWatch::zoneLooksOnGUIThread = 0;
    show();
    ASSERT_TRUE(repliesDrawn());
    auto* working = view->findChild<VornChatWorkingLine*>("panel.vorny.workingLine");
    ASSERT_TRUE(working && working->isVisible());
    EXPECT_TRUE(working->elapsedText().startsWith("1 m 0")) << working->elapsedText().toStdString();
    const QString before = working->elapsedText();
    ASSERT_TRUE(StudioTest::waitUntil([&] { return working->elapsedText() != before; }, 10)) << "the clock never ticked";
    EXPECT_EQ(FileReadWatch::zoneLooksOnGUIThread, 0) << "the window's thread asked for the time zone as the clock ticked";
}

// What a screen reader meets walking the chat through the accessibility interface: the showing
// elements, depth first, as "role | name" lines.
struct HeardElement {
    QAccessible::Role role;
    QString name;
    QString objectName;
};

void hear(QAccessibleInterface* node, std::vector<HeardElement>& heard, int depth = 0)
{
    if (!node || !node->isValid() || node->state().invisible || depth > 64)
        return;
    const QObject* object = node->object();
    heard.push_back({node->role(), node->text(QAccessible::Name), object ? object->objectName() : QString()});
    for (int i = 0; i < node->childCount(); ++i)
        hear(node->child(i), heard, depth + 1);
}

bool soundsLikeAnIdentifier(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^(panel|studio|vorndoc)\\.[A-Za-z0-9_.-]+$"));
    return identifier.match(name).hasMatch();
}

TEST_F(ChatScreen, AScreenReaderHearsWordsNeverIdentifiers)
{
    using O = VornChatEntry;
    VornChatEntry app = tool(VornChatEntry::Role::app, {});
    app.app = VornChatAppRef{"a1", "Set list", QStringLiteral("set-list"), QStringLiteral("https://set-list.vorn.test"), std::nullopt};
    VornChatEntry thinking = answer(richAnswer + everykind::answer(1));
    thinking.thought = QStringLiteral("Read the board, then show the knobs as a table.");
    thinking.thoughtSeconds = 4;
    VornChatEntry streaming = answer(QStringLiteral("Reading the board"));
    struct State {
        const char* name;
        std::vector<VornChatEntry> transcript;
        bool turning;
    } states[] = {
        {"finished", {ask("What is on the board?", {"board.png"}), step("read_board", O::Done{}, "{\"pedals\":3}"),
                      step("read_knobs  Delay", O::Failed{"The delay did not answer."}), thinking,
                      tool(VornChatEntry::Role::receipt, {}, QStringLiteral("Board saved \u00B7 3 pedals")), app},
         false},
        {"streaming", {ask("And now?"), streaming}, true},
    };
    const QStringList interactive = {QStringLiteral("panel.vorny.row.stop"), QStringLiteral("panel.vorny.copyCode.0"),
                                     QStringLiteral("panel.vorny.thought"), QStringLiteral("panel.vorny.steps")};
    for (State& state : states) {
        chat->setTranscript(state.transcript);
        chat->setTurning(state.turning);
        if (state.turning) {
            chat->setStreamingEntryID(streaming.id);
            chat->setWorkingLine(QStringLiteral("Reading the board"));
            chat->setQueued(VornChatQueuedAsk{QStringLiteral("Then the delay"), {}});
        }
        show({720, 1500});
        ASSERT_TRUE(repliesDrawn()) << state.name;
        StudioTest::settle();
        std::vector<HeardElement> heard;
        hear(QAccessible::queryAccessibleInterface(view.get()), heard);
        ASSERT_FALSE(heard.empty());
        // The walk as heard, kept beside the pictures.
        QFile walk(QString::fromStdString((Platform::ViewKit::Testing::picturesFolder(folder)
                                           / (std::string("heard-") + state.name + ".txt")).string()));
        ASSERT_TRUE(walk.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        for (const HeardElement& element : heard)
            walk.write((QString::number(int(element.role), 16) + QStringLiteral(" | ") + element.objectName + QStringLiteral(" | ")
                        + element.name + u'\n').toUtf8());
        walk.close();

        for (const HeardElement& element : heard)
            EXPECT_FALSE(soundsLikeAnIdentifier(element.name)) << state.name << ": " << element.name.toStdString();
        // Every row and control of the chat reads as words.
        for (const HeardElement& element : heard) {
            // A document's own text areas in the answer read their text, not a name.
            const bool own = element.objectName.startsWith(QStringLiteral("panel.")) || element.objectName.startsWith(QStringLiteral("studio."));
            const bool control = element.role == QAccessible::Button || element.role == QAccessible::CheckBox
                              || element.role == QAccessible::Link || (own && element.role == QAccessible::EditableText);
            const bool row = element.objectName.startsWith(QStringLiteral("panel.vorny.row.")) || element.objectName.startsWith(QStringLiteral("panel.vorny.starter."));
            if (control || row || interactive.contains(element.objectName))
                EXPECT_FALSE(element.name.trimmed().isEmpty()) << state.name << ": " << element.objectName.toStdString() << " role "
                                                               << int(element.role) << " reads nothing";
        }
        const auto nameOf = [&](const QString& objectName) {
            for (const HeardElement& element : heard)
                if (element.objectName == objectName)
                    return element.name;
            return QStringLiteral("(not heard)");
        };
        if (state.turning) {
            EXPECT_EQ(nameOf(QStringLiteral("panel.vorny.row.stop")), QStringLiteral("Stop"));
            EXPECT_EQ(nameOf(QStringLiteral("panel.vorny.queued.takeBack")), QStringLiteral("Take back"));
            continue;
        }
        EXPECT_EQ(nameOf(QStringLiteral("panel.vorny.copyCode.0")), QStringLiteral("Copy code \u00B7 sh"));
        EXPECT_EQ(nameOf(QStringLiteral("panel.vorny.appReady")), QStringLiteral("\u201CSet list\u201D is ready"));
        // The answer's table reaches the reader as a table whose cells read their text.
        QStringList cells;
        bool inTable = false;
        for (const HeardElement& element : heard) {
            if (element.role == QAccessible::Table) {
                if (inTable) break;
                inTable = true;
            } else if (inTable && (element.role == QAccessible::Cell || element.role == QAccessible::ColumnHeader)) {
                cells << element.name;
            }
        }
        EXPECT_EQ(cells.mid(0, 9), (QStringList{"Pedal", "Knob", "Set", "Drive", "Gain", "6", "Delay", "Time", "380 ms"}))
            << cells.join(u'|').toStdString();
    }
}

TEST_F(ChatScreen, EveryFaultWithItsRemedy)
{
    Platform::ViewKit::ScopedLinkService links(std::make_shared<Platform::ViewKit::RecordingLinkService>());
    auto* recording = static_cast<Platform::ViewKit::RecordingLinkService*>(&Platform::ViewKit::LinkService::current());
    using F = VornChatFault;
    chat->setTranscript({ask("Mix it"), answer("Half a mix")});
    int settingsOpened = 0;
    struct Case {
        VornChatFault fault;
        const char* state;
        QString title;
    } cases[] = {
        {{"Out of Zorlo credits \u2014 top up to keep going.", F::TopUp{"/settings/billing"}}, "fault-topup", "Top up"},
        {{"Signed out \u2014 paste a fresh token under Settings \u203A Zorlo.", F::SignIn{}}, "fault-signin", "Sign in"},
        {{"Zorlo could not take that turn (HTTP 503).", F::TryAgain{}}, "fault-tryagain", "Try again"},
        {{"The picked model cannot serve this chat.", F::PickAnotherModel{}}, "fault-pickmodel", "Pick another model"},
        {{"The answer was cut off part-way.", F::ContinueTurn{}}, "fault-continue", "Continue"},
        {{"Something went wrong with a very long explanation that wraps inside the card and keeps going so that the remedy "
          "has to stay on the first line at the trailing side of the card.",
          std::nullopt},
         "fault-none", {}},
    };
    for (const Case& c : cases) {
        chat->setFault(c.fault);
        show({900, 420});
        view->setOpenSettings([&] { ++settingsOpened; });
        auto* card = view->findChild<VornChatFaultCard*>();
        ASSERT_TRUE(card) << c.state;
        EXPECT_EQ(card->message()->fullText(), c.fault.message);
        EXPECT_EQ(bool(card->action()), !c.title.isEmpty());
        if (card->action())
            EXPECT_EQ(card->action()->text(), c.title);
        QWidget* frame = one(*view, "panel.vorny.fault");
        EXPECT_EQ(frame->width(), 760) << "at most 760 wide in a 900 window";
        StudioTest::grabBothAppearances(*view, folder, c.state);
    }
    // Top up opens a path on the platform's site and a whole upgrade address as the refusal gave it,
    // both through the link policy; a path with no web origin opens the settings. Sign in opens the
    // settings.
    struct TopUp {
        std::optional<QUrl> webBase;
        QString path;
        std::optional<QUrl> opened;
        int settings;
    } topUps[] = {
        {QUrl("https://vorn.test"), "/settings/billing", QUrl("https://vorn.test/settings/billing"), 0},
        {QUrl("https://vorn.test"), "https://pay.vorn.test/upgrade", QUrl("https://pay.vorn.test/upgrade"), 0},
        {std::nullopt, "https://pay.vorn.test/upgrade?plan=pro", QUrl("https://pay.vorn.test/upgrade?plan=pro"), 0},
        {std::nullopt, "/settings/billing", std::nullopt, 1},
        {QUrl("file:///etc"), "/settings/billing", std::nullopt, 0},
        {QUrl("https://vorn.test"), "file:///etc/passwd", std::nullopt, 0},
        {QUrl("https://vorn.test"), "javascript:alert(1)", std::nullopt, 0},
    };
    for (const TopUp& c : topUps) {
        SCOPED_TRACE(c.path.toStdString());
        store->webBase = c.webBase;
        chat->setFault(VornChatFault{cases[0].fault.message, F::TopUp{c.path}});
        show();
        recording->opened.clear();
        settingsOpened = 0;
        view->setOpenSettings([&] { ++settingsOpened; });
        QTest::mouseClick(view->findChild<VornChatFaultCard*>()->action(), Qt::LeftButton);
        EXPECT_EQ(recording->opened, c.opened ? QList<QUrl>{*c.opened} : QList<QUrl>{});
        EXPECT_EQ(settingsOpened, c.settings);
    }
    settingsOpened = 0;
    chat->setFault(cases[1].fault);
    show();
    view->setOpenSettings([&] { ++settingsOpened; });
    QTest::mouseClick(view->findChild<VornChatFaultCard*>()->action(), Qt::LeftButton);
    EXPECT_EQ(settingsOpened, 1);
    // Try again waits for the running turn.
    chat->setFault(cases[2].fault);
    show();
    chat->setTurning(true);
    EXPECT_FALSE(view->findChild<VornChatFaultCard*>()->action()->isEnabled());
    chat->setTurning(false);
    EXPECT_TRUE(view->findChild<VornChatFaultCard*>()->action()->isEnabled());
    // Pick another model drops the model menu down from the remedy, even while a turn runs.
    store->setDevices({{.id = "a", .name = "Studio PC", .baseURL = server.url().toString(), .isOnline = true, .isThisMachine = true, .beatIsFresh = true},
                       {.id = "c", .name = "Old box", .isOnline = false, .secondsSinceSeen = 7200}});
    store->hasRoster = true;
    store->setDeviceCatalogs({{"a", VornCatalogLoaded<std::vector<VornDeviceModel>>{{{"org/tiny-7b", {}, {}}, {"org/small-3b", {}, {}}}}}});
    chat->setFault(cases[3].fault);
    show();
    chat->setTurning(true);
    auto* remedy = view->findChild<VornChatFaultCard*>();
    ASSERT_TRUE(remedy->action()->isEnabled());
    QTest::mouseClick(remedy->action(), Qt::LeftButton);
    auto* menu = view->findChild<QMenu*>("panel.vorny.fault.menu");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return menu->isVisible(); }, 10));
    EXPECT_TRUE(one(*menu, "panel.vorny.model.device.a.org/tiny-7b"));
    StudioTest::grabBothAppearances(*menu, folder, "fault-pickmodel-menu");
    menu->close();
    chat->setTurning(false);
}

TEST_F(ChatScreen, TheApprovalCardWithItsDetail)
{
    chat->setTranscript({ask("Record four bars on track 2"), answer("Arming track 2.")});
    chat->setPendingApproval(VornDeviceApproval{{"c1", "record", R"({"track":"Track 2"})"}, "record", "it records over the armed tracks",
                                                "Track 2"});
    show({720, 420});
    QWidget* card = one(*view, "panel.vorny.approval");
    ASSERT_TRUE(card);
    auto* lead = view->findChild<ChromeLabel*>("panel.vorny.approval.lead");
    ASSERT_TRUE(lead);
    EXPECT_EQ(lead->fullText(), "Zorlo wants to run record \u2014 it records over the armed tracks.");
    EXPECT_TRUE(one(*view, "panel.vorny.approval.detail"));
    for (const char* id : {"panel.vorny.approval.deny", "panel.vorny.approval.allowForChat", "panel.vorny.approval.allow"})
        EXPECT_TRUE(one(*view, id)) << id;
    StudioTest::grabBothAppearances(*view, folder, "approval");
}

TEST_F(ChatScreen, FindCountsStepsAndWraps)
{
    chat->setTranscript({ask("the amp first"), answer("The AMP sits left."), ask("drums"), answer("amp and drums are level.")});
    show();
    chat->requestFind();
    ASSERT_TRUE(view->showsFind());
    EXPECT_EQ(view->findCount()->fullText(), "");
    QTest::keyClicks(view->findField(), "zzz");
    EXPECT_EQ(view->findCount()->fullText(), "No matches");
    view->findField()->clear();
    QTest::keyClicks(view->findField(), "amp");
    EXPECT_EQ(view->findCount()->fullText(), "1 of 3");
    QTest::keyClick(view->findField(), Qt::Key_Return);
    EXPECT_EQ(view->findCount()->fullText(), "2 of 3");
    view->step(+1);
    view->step(+1);
    EXPECT_EQ(view->findCount()->fullText(), "1 of 3");
    view->step(-1);
    EXPECT_EQ(view->findCount()->fullText(), "3 of 3");
    // The count is written in digits of one width, so the buttons beside it stay put as it steps.
    const auto countFont = Platform::ViewKit::Testing::paintedFont(*view->findCount(), QStringLiteral("3 of 3"));
    ASSERT_TRUE(countFont);
    EXPECT_TRUE(Platform::ViewKit::Testing::figuresOfOneWidth(*countFont, QApplication::font().family()));
    StudioTest::grabBothAppearances(*view, folder, "find");
    view->findField()->setText("drums");
    EXPECT_EQ(view->findCount()->fullText(), "1 of 2");
    view->findField()->setText("AMP sits");
    EXPECT_EQ(view->findCount()->fullText(), "1 of 1");
    // Escape with no turn closes the bar.
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_FALSE(view->showsFind());
}

TEST_F(ChatScreen, TheJumpButtonCountsWhatArrived)
{
    std::vector<VornChatEntry> rows;
    for (int i = 0; i < 12; ++i) {
        rows.push_back(ask(QStringLiteral("Ask %1").arg(i)));
        rows.push_back(answer(QStringLiteral("Answer %1 with a few words to fill a line or two of the transcript.").arg(i)));
    }
    chat->setTranscript(rows);
    chat->setTailPin({false, 3});
    show({720, 480});
    ASSERT_TRUE(repliesDrawn());
    StudioTest::settle();
    ASSERT_TRUE(view->jumpButton()->isVisible());
    EXPECT_EQ(view->jumpButton()->text(), "Jump to latest \u00B7 3");
    const QRect area = view->transcript()->parentWidget()->rect();
    const QRect button = view->jumpButton()->geometry();
    EXPECT_EQ(area.right() - button.right(), 12);
    EXPECT_EQ(area.bottom() - button.bottom(), 12);
    StudioTest::grabBothAppearances(*view, folder, "jump");
    QTest::mouseClick(view->jumpButton(), Qt::LeftButton);
    EXPECT_TRUE(chat->tailPin().isPinned);
    EXPECT_EQ(chat->tailPin().unseen, 0);
    EXPECT_FALSE(view->jumpButton()->isVisible());
}

// A chat of many questions opens on its newest rows and stays on them while the older rows are made
// above them over the following turns; a find asked meanwhile counts and reaches every row.
TEST_F(ChatScreen, ALongChatOpensOnItsNewestRowsWhileTheOlderOnesComeAbove)
{
    std::vector<VornChatEntry> rows;
    constexpr int turns = 120;
    for (int i = 0; i < turns; ++i) {
        rows.push_back(ask(QStringLiteral("Ask %1").arg(i)));
        rows.push_back(answer(QStringLiteral("Answer %1: **double-track** the riff and pan the takes apart.\n\n"
                                             "- Arm the track\n- Record it twice\n").arg(i)));
    }
    chat->setTranscript(rows);
    show({720, 480});
    const auto groups = VornChatGroup::groups(chat->transcript());
    ASSERT_EQ(groups.size(), std::size_t(2 * turns));
    QScrollBar* bar = view->transcript()->verticalScrollBar();
    ASSERT_TRUE(StudioTest::waitUntil([&] {
        for (const VornChatGroup& group : groups)
            if (!view->groupView(group.id()))
                return false;
        return true;
    }, 30)) << "not every row of the chat was made";
    ASSERT_TRUE(repliesDrawn());
    StudioTest::settle();
    EXPECT_EQ(bar->value(), bar->maximum()) << "the chat did not stay on its newest rows";
    QWidget* newest = view->groupView(groups.back().id());
    const QRect shown = view->transcript()->viewport()->rect();
    EXPECT_TRUE(QRect(newest->mapTo(view->transcript()->viewport(), QPoint()), newest->size()).intersects(shown));

    // Opened again with find asked at once: every row is there for it.
    view.reset();
    show({720, 480});
    chat->requestFind();
    QTest::keyClicks(view->findField(), "Ask 0");
    EXPECT_EQ(view->findCount()->fullText(), "1 of 1");
    for (const VornChatGroup& group : groups)
        EXPECT_NE(view->groupView(group.id()), nullptr);
}

TEST_F(ChatScreen, LinksOpenOnlyThroughThePolicy)
{
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService links(recording);
    store->webBase = QUrl("https://vorn.test");
    struct Case {
        QString text;
        std::optional<QUrl> opened;
    } cases[] = {
        {"https://docs.vorn.test/delay", QUrl("https://docs.vorn.test/delay")},
        {"/docs/delay", QUrl("https://vorn.test/docs/delay")},
        {"file:///etc/passwd", std::nullopt},
        {"smb://nas/share", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
    };
    for (const Case& c : cases) {
        recording->opened.clear();
        openReference(c.text, *store);
        if (c.opened) {
            ASSERT_EQ(recording->opened.size(), 1) << c.text.toStdString();
            EXPECT_EQ(recording->opened[0], *c.opened);
        } else {
            EXPECT_TRUE(recording->opened.isEmpty()) << c.text.toStdString();
        }
    }
    // A card's "Open in Browser" goes the same way.
    for (const auto& [address, opens] : {std::pair{QStringLiteral("https://set-list.vorn.test"), true},
                                         std::pair{QStringLiteral("file:///home/me/app"), false},
                                         std::pair{QStringLiteral("smb://nas/app"), false}}) {
        recording->opened.clear();
        std::unique_ptr<VornChatReadyCard> card(appReadyCard(VornChatAppRef{"a", "App", std::nullopt, address, std::nullopt}));
        ASSERT_TRUE(card->browserButton()) << address.toStdString();
        card->browserButton()->click();
        EXPECT_EQ(recording->opened.size(), opens ? 1 : 0) << address.toStdString();
    }
}

TEST_F(ChatScreen, StripsCopyEditAndBranch)
{
    VornChatEntry first = ask("Tune the low E");
    VornChatEntry reply = answer("Tuned.");
    chat->setTranscript({first, reply, ask("Thanks")});
    show();
    auto* user = view->findChildren<VornChatUserRow*>().first();
    EXPECT_FALSE(user->strip()->shown());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(user, &enter);
    EXPECT_TRUE(user->strip()->shown());
    user->strip()->buttons()[0]->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "Tune the low E");
    EXPECT_TRUE(user->strip()->buttons()[0]->confirmed());
    EXPECT_EQ(user->strip()->buttons()[0]->toolTip(), "Copied");
    EXPECT_EQ(user->strip()->buttons()[0]->accessibleName(), "Copy");
    chat->setTurning(true);
    EXPECT_FALSE(user->strip()->buttons()[1]->isEnabled()) << "Edit & resend waits for the turn";
    chat->setTurning(false);
    // Branch from the answer: a new chat of two rows, current, its composer asked for.
    auto* row = view->findChild<VornChatAnswerRow*>();
    row->strip()->buttons()[2]->click();
    const auto branched = store->current();
    ASSERT_NE(branched->id, chat->id);
    EXPECT_EQ(branched->transcript().size(), 2u);
    EXPECT_EQ(store->leftFace(), VornChatStore::LeftFace::thread);
    EXPECT_EQ(branched->composerFocusRequests(), 1);
}

TEST_F(ChatScreen, PanelIconsAndTheLoader)
{
    PanelIconView task({PanelIcon::Kind::asset, "hx-task"}, 20, QFont::Medium, Chrome::text);
    EXPECT_EQ(task.size(), QSize(20, 20));
    EXPECT_EQ(task.drawnSymbol(), "checkmark.circle");
    EXPECT_DOUBLE_EQ(task.symbolSize(), 17.2);
    PanelIconView small({PanelIcon::Kind::emblem, {}}, 32, QFont::Medium, Chrome::text);
    ASSERT_TRUE(small.emblem());
    EXPECT_TRUE(small.emblem()->small());
    PanelIconView full({PanelIcon::Kind::asset, "hx-vorny-hero"}, 33, QFont::Medium, Chrome::text);
    ASSERT_TRUE(full.emblem());
    EXPECT_FALSE(full.emblem()->small());
    QWidget outside;
    EXPECT_EQ(panelSlotWidth(&outside), 0);

    VornSwimLoader loader(32);
    EXPECT_EQ(loader.width(), 32);
    EXPECT_EQ(loader.height(), 22) << "32 / 1.473 rounds to 22";
    EXPECT_TRUE(loader.animates()) << "the mascot asset decodes";
    const auto frames = VornSwimFrames::shared();
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->images.size(), 12u);
    EXPECT_NEAR(frames->delays[0], 1.0 / 12, 1e-9);
    struct Case {
        double elapsed;
        std::size_t frame;
    } cases[] = {{0.3, 1}, {0.75, 2}, {1.1, 0}, {2.0, 0}, {-0.1, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(VornSwimFrames::frameIndex(c.elapsed, {0.25, 0.25, 0.5}), c.frame) << c.elapsed;
    EXPECT_EQ(VornSwimFrames::frameIndex(3, {}), 0u);
    EXPECT_FALSE(VornSwimFrames::decode("not a png"));
}

TEST(SwimFrames, AFrameWithoutDelayShowsForATwelfthAndACutFileKeepsWholeFrames)
{
    QFile file(":/zorlo/vorny-swim-96.apng");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // Zero the first frame's delay numerator (fcTL right after acTL: 8 + 25 + 20 bytes in, +20 into its data).
    const qsizetype fctl = bytes.indexOf("fcTL");
    ASSERT_GT(fctl, 0);
    QByteArray noDelay = bytes;
    noDelay[fctl + 4 + 20] = 0;
    noDelay[fctl + 4 + 21] = 0;
    const auto decoded = VornSwimFrames::decode(noDelay);
    ASSERT_TRUE(decoded);
    EXPECT_NEAR(decoded->delays[0], 1.0 / 12, 1e-9);
    const auto cut = VornSwimFrames::decode(bytes.left(bytes.size() / 2));
    ASSERT_TRUE(cut);
    EXPECT_GE(cut->images.size(), 1u);
    EXPECT_LT(cut->images.size(), 12u);
}

// ----- the model menu

// The head sheet is as tall as its rows: nothing but its margin lies below the last row, also after
// a server's model list loads while it is open; a list longer than the screen's room scrolls inside
// a sheet that ends above the screen's edge.
TEST_F(ChatScreen, TheModelMenuIsAsTallAsItsRows)
{
    struct Case {
        const char* name;
        int models;
        bool scrolls;
    };
    for (const Case& c : {Case{"two models", 2, false}, Case{"forty models", 40, true}}) {
        SCOPED_TRACE(c.name);
        store->setDevices({{.id = "a", .name = "Studio PC", .baseURL = server.url().toString(), .isOnline = true, .isThisMachine = true,
                            .beatIsFresh = true}});
        store->hasRoster = true;
        store->setDeviceCatalogs({{"a", VornCatalogLoading{}}});
        QWidget window;
        auto* button = new VornyHeadButton(*store, {}, {}, &window);
        button->move(200, 8);
        button->resize(button->sizeHint());
        StudioTest::shown(window, {720, 480});
        user::click(button);
        ASSERT_TRUE(button->showsSheet());
        QWidget* popover = button->sheet();
        auto* sheet = popover->findChild<VornyHeadSheet*>();
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(StudioTest::waitUntil([&] { return popover->isVisible(); }, 10));
        StudioTest::settle();
        const auto bandBelowTheLastRow = [&] {
            QWidget* add = one(*sheet, "panel.vorny.model.addLocalAI");
            QWidget* viewport = sheet->rowsArea()->viewport();
            return viewport->mapTo(sheet, QPoint(0, viewport->height())).y() - add->mapTo(sheet, QPoint(0, add->height())).y();
        };
        const auto fits = [&] {
            return popover->size() == sheet->size() && sheet->width() == 300 && sheet->height() - sheet->rowsArea()->geometry().bottom() - 1 == 10;
        };
        EXPECT_TRUE(fits()) << sheet->width() << "x" << sheet->height() << " in " << popover->width() << "x" << popover->height();
        EXPECT_EQ(bandBelowTheLastRow(), 0) << "while the list is read";
        const int reading = sheet->height();

        std::vector<VornDeviceModel> models;
        for (int i = 0; i < c.models; ++i)
            models.push_back({QStringLiteral("org/model-%1b").arg(i + 1), {}, {}});
        store->setDeviceCatalogs({{"a", VornCatalogLoaded<std::vector<VornDeviceModel>>{models}}});
        ASSERT_TRUE(StudioTest::waitUntil([&] { return one(*sheet, "panel.vorny.model.device.a.org/model-1b") && sheet->height() > reading && fits(); }, 10))
            << "the sheet grows with its rows";
        StudioTest::settle();
        EXPECT_TRUE(fits());
        const QRect room = button->screen()->availableGeometry();
        EXPECT_LE(popover->geometry().bottom(), room.bottom()) << "the sheet ends on the screen";
        QScrollBar* bar = sheet->rowsArea()->verticalScrollBar();
        EXPECT_EQ(bar->maximum() > 0, c.scrolls);
        if (c.scrolls)
            bar->setValue(bar->maximum());
        StudioTest::settle();
        EXPECT_EQ(bandBelowTheLastRow(), 0) << "at the list's end";

        // The ground below the last row is the sheet's own in both appearances: light, then dark.
        const std::string state = c.scrolls ? "model-menu-long" : "model-menu-loaded";
        StudioTest::grabBothAppearances(*popover, folder, state);
        const QPoint margin(sheet->width() / 2, sheet->height() - 4);
        for (const auto& [appearance, light] : {std::pair{"light", true}, std::pair{"dark", false}}) {
            const QImage picture(QString::fromStdString((StudioTest::pictures(folder) / (state + "-" + appearance + ".png")).string()));
            ASSERT_FALSE(picture.isNull()) << appearance;
            const int lightness = picture.pixelColor(sheet->mapTo(popover, margin) * (picture.width() / qreal(popover->width()))).lightness();
            if (light)
                EXPECT_GT(lightness, 200) << appearance;
            else
                EXPECT_LT(lightness, 100) << appearance;
        }
        button->closeSheet();
        StudioTest::settle();
    }
}

// The menu's rows are built again while it stands: the servers' model lists are read each time it
// opens and land a moment later. A click at an item where the person saw it lands on that item at
// every turn of the event loop the rebuild takes to settle (the popover takes the rows' new height
// a turn after they do), and a row pressed as a list lands keeps its click.
TEST_F(ChatScreen, AClickOnTheModelMenuLandsOnItsItemWhileTheRowsAreBuiltAgain)
{
    using Models = VornCatalogLoaded<std::vector<VornDeviceModel>>;
    const Models two{{{"org/tiny-7b", {}, {}}, {"org/small-13b", {}, {}}}};
    const Models three{{{"org/tiny-7b", {}, {}}, {"org/small-13b", {}, {}}, {"org/large-70b", {}, {}}}};
    const char* chats = "studio.zorlo.chats";
    const char* newChat = "studio.zorlo.newChat";
    const auto opened = [&](QWidget& window, std::function<void()> showChats) {
        store->setDevices({{.id = "a", .name = "Studio PC", .baseURL = server.url().toString(), .isOnline = true, .isThisMachine = true,
                            .beatIsFresh = true}});
        store->hasRoster = true;
        store->select(VornModelChoice::Auto{});
        auto* button = new VornyHeadButton(*store, {}, std::move(showChats), &window);
        button->move(200, 8);
        button->resize(button->sizeHint());
        StudioTest::shown(window, {720, 480});
        user::click(button);
        return button;
    };

    struct Case {
        const char* name;
        VornDeviceCatalogState before;              // the server's list as the menu opens
        std::vector<VornDeviceCatalogState> landing; // what lands after, one straight after the other
        const char* item;                           // clicked where it stood as the menu opened
        int turns;                                  // turns of the event loop between the landing and the click
    };
    const Case cases[] = {
        {"Chats, the list landing as it is read, at once", VornCatalogLoading{}, {two}, chats, 0},
        {"Chats, one turn after", VornCatalogLoading{}, {two}, chats, 1},
        {"Chats, two turns after", VornCatalogLoading{}, {two}, chats, 2},
        {"Chats, three turns after", VornCatalogLoading{}, {two}, chats, 3},
        {"New chat, one turn after", VornCatalogLoading{}, {two}, newChat, 1},
        {"Chats, the list read again, one turn after", two, {VornCatalogLoading{}, two}, chats, 1},
        {"Chats, the list grown by a model, one turn after", two, {three}, chats, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->setDeviceCatalogs({{"a", c.before}});
        int chatLists = 0;
        QWidget window;
        VornyHeadButton* button = opened(window, [&] { ++chatLists; });
        ASSERT_TRUE(button->showsSheet());
        QWidget* popover = button->sheet();
        ASSERT_TRUE(StudioTest::waitUntil([&] { return popover->isVisible(); }, 10));
        StudioTest::settle();
        QWidget* item = one(*popover, c.item);
        ASSERT_TRUE(item) << c.item;
        const QPoint at = item->mapTo(popover, item->rect().center());
        // A chat with a question in it, which New chat leaves for a new one.
        const std::shared_ptr<VornChat> before = store->current();
        before->setTranscript({ask("Which take?"), answer("The second.")});

        for (const VornDeviceCatalogState& state : c.landing)
            store->setDeviceCatalogs({{"a", state}});
        for (int turn = 0; turn < c.turns; ++turn)
            QCoreApplication::processEvents();
        QTest::mouseClick(popover->windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(StudioTest::waitUntil([&] { return !button->showsSheet(); }, 10)) << "the menu still stands after the click";
        if (c.item == chats)
            EXPECT_EQ(chatLists, 1) << "the click on Chats did not show the chats";
        else
            EXPECT_NE(store->current(), before) << "the click on New chat started no chat";
        StudioTest::settle();
    }

    // Pressed on a model's row and let go there, a longer list landing between the press and the
    // release: the row pressed is the one picked.
    store->setDeviceCatalogs({{"a", two}});
    QWidget window;
    VornyHeadButton* button = opened(window, {});
    ASSERT_TRUE(button->showsSheet());
    QWidget* popover = button->sheet();
    ASSERT_TRUE(StudioTest::waitUntil([&] { return popover->isVisible(); }, 10));
    StudioTest::settle();
    QWidget* row = one(*popover, "panel.vorny.model.device.a.org/small-13b");
    ASSERT_TRUE(row);
    const QPoint at = row->mapTo(popover, row->rect().center());
    QTest::mousePress(popover->windowHandle(), Qt::LeftButton, {}, at);
    store->setDeviceCatalogs({{"a", three}});
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseRelease(popover->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(store->choice(), (VornModelChoice{VornModelChoice::Device{"a", "org/small-13b"}})) << "the click on the pressed row picked nothing";
    EXPECT_TRUE(StudioTest::waitUntil([&] { return !button->showsSheet(); }, 10)) << "a pick closes the menu";
    StudioTest::settle();
}

// ----- the screen on the studio

struct StudioScreen : ChatScreen {
    Platform::Settings::SettingsStore connectionSettings{QString::fromStdString((dir / "connection.ini").string()), QSettings::IniFormat};
    ZorloConnection connection{connectionSettings, std::make_shared<MemoryKeychain>()};
};

TEST_F(StudioScreen, ShownItWiresTheToolsAndFollowsTheSettings)
{
    ASSERT_FALSE(store->studioTools);
    ZorloView screen(model, rack, *store, connection);
    int opened = 0;
    screen.setOpenSettings([&] { ++opened; });
    StudioTest::shown(screen, {760, 620});
    ASSERT_TRUE(store->studioTools) << "the screen gives the store the studio's tools";
    EXPECT_TRUE(store->studioTools->names().contains("arm_track"));
    const auto signature = store->connectionSignature;
    ASSERT_TRUE(signature);
    EXPECT_EQ(screen.face(), "thread");
    EXPECT_EQ(screen.accessibleValueText(), "thread");
    for (const char* id : {"studio.zorlo.root", "studio.zorlo.head", "panel.vornychat.model", "panel.vorny.chat"})
        EXPECT_TRUE(one(screen, id)) << id;
    EXPECT_EQ(panelSlotWidth(screen.chatView()), 760);
    EXPECT_EQ(screen.headButton()->toolTip(), QStringLiteral("Zorlo: ") + store->headerLabel());
    StudioTest::grabBothAppearances(screen, folder, "screen-thread");

    connection.setLocalModelServer(server.url().toString());
    EXPECT_NE(store->connectionSignature, signature) << "a saved change is applied again";

    screen.headButton()->click();
    ASSERT_TRUE(screen.headButton()->showsSheet());
    QWidget* sheet = one(*screen.headButton()->sheet(), "studio.zorlo.sheet");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->width(), 300);
    for (const char* id : {"studio.zorlo.chats", "studio.zorlo.newChat"})
        EXPECT_TRUE(one(*sheet, id)) << id;
    // Pictured once this computer's server has answered (it lists no models): the rows are final.
    ASSERT_TRUE(StudioTest::waitUntil([&] {
        for (QWidget* row : sheet->findChildren<QWidget*>())
            if (row->objectName().startsWith("panel.vorny.model.retry.") && row->isVisible())
                return true;
        return false;
    }, 10));
    StudioTest::settle();
    StudioTest::grabBothAppearances(*screen.headButton()->sheet(), folder, "model-menu");
    // The faces cross-fade over 0.18 s when the user turns them, on a clock the test moves.
    auto clock = std::make_shared<Platform::ViewKit::ManualClock>();
    Platform::ViewKit::AnimationClock::install(clock);
    struct Restore {
        ~Restore() { Platform::ViewKit::AnimationClock::install(nullptr); }
    } restore;
    StudioTest::settle();
    const QImage thread = screen.grab().toImage().convertToFormat(QImage::Format_RGB32);
    static_cast<QAbstractButton*>(one(*sheet, "studio.zorlo.chats"))->click();
    StudioTest::settle();
    EXPECT_FALSE(screen.headButton() && screen.headButton()->showsSheet());
    EXPECT_EQ(screen.face(), "chats");
    EXPECT_TRUE(one(screen, "studio.zorlo.chats.back"));
    EXPECT_TRUE(one(screen, "panel.vorny.root"));
    ASSERT_TRUE(screen.fade()) << "the thread fades out over the chat list";
    EXPECT_EQ(screen.fade()->geometry(), screen.rect());
    EXPECT_DOUBLE_EQ(screen.fade()->opacity(), 1);
    EXPECT_EQ(screen.fade()->grab().toImage().convertToFormat(QImage::Format_RGB32), thread)
        << "the fade starts from the thread as the window showed it";
    clock->advance(0.09);
    EXPECT_NEAR(screen.fade()->opacity(), 0.5, 1e-6) << "half way on the ease-in-out curve";
    StudioTest::grabBothAppearances(screen, folder, "screen-chats-fading");
    clock->advance(0.1);
    screen.grab(); // the next frame drawn
    EXPECT_FALSE(screen.fade()) << "the fade is gone once it has run";
    StudioTest::grabBothAppearances(screen, folder, "screen-chats");
    static_cast<QAbstractButton*>(one(screen, "studio.zorlo.chats.back"))->click();
    EXPECT_EQ(screen.face(), "thread");
    ASSERT_TRUE(screen.fade()) << "back to the thread fades too";
    clock->advance(0.2);
    screen.grab(); // the next frame drawn
    EXPECT_FALSE(screen.fade());
    // Turned by the store (a chat opened from the list) or under reduce motion: at once.
    store->showChats();
    EXPECT_EQ(screen.face(), "chats");
    EXPECT_FALSE(screen.fade());
    setVornReduceMotion(true);
    static_cast<QAbstractButton*>(one(screen, "studio.zorlo.chats.back"))->click();
    setVornReduceMotion(false);
    EXPECT_EQ(screen.face(), "thread");
    EXPECT_FALSE(screen.fade());

    // New chat: an empty chat current, its composer focused.
    store->current()->setTranscript({ask("Hello")});
    screen.headButton()->click();
    static_cast<QAbstractButton*>(one(*screen.headButton()->sheet(), "studio.zorlo.newChat"))->click();
    StudioTest::settle();
    EXPECT_TRUE(store->current()->transcript().empty());
    EXPECT_EQ(store->current()->composerFocusRequests(), 1);
}

// The main thread's own time on a core, which a loaded machine does not lengthen.
double onCoreMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Says how the turns of `way` went (`took` ms on a core in all) and holds each within 200 ms on a core.
void holdsEveryTurnShort(const char* way, double took, const Platform::ViewKit::Testing::EventLoopTurns& turns)
{
    const auto& longest = turns.longest();
    std::printf("%s: %.1f ms on a core in %d turns, the longest %.1f ms on a core (%.1f ms wall), the longest by the wall %.1f ms at %.1f\n",
                way, took, turns.turns(), longest.running, longest.wall, turns.longestWall().wall, longest.at);
    EXPECT_LE(longest.running, 200) << "a turn " << longest.at << " ms in held the window";
}

// A long answer rich in blocks (every kind's sample twelve times over, then 3,000 paragraphs) stands
// drawn in the chat; the user closes the chat from the head's sheet, for the chat list or a new chat: no
// turn of the loop holds the window for more than 200 ms of its thread's time on a core while the
// answer's widgets go, nor takes the most part of their going, and all of them go. The window closed in the middle of it (a quit) takes what is
// left at once, within a second.
TEST_F(StudioScreen, ClosingAChatWithALongAnswerHoldsTheWindowNoTurnLong)
{
    const QString long_ = everykind::answer(12, 3000);
    const struct {
        const char* name;
        const char* button;
        bool quitMidway;
    } ways[] = {{"to the chat list", "studio.zorlo.chats", false},
                {"to a new chat", "studio.zorlo.newChat", false},
                {"to a new chat, then quit", "studio.zorlo.newChat", true}};
    setVornReduceMotion(true);
    struct Restore {
        ~Restore() { setVornReduceMotion(false); }
    } restore;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        store->showThread();
        store->current()->setTranscript({ask("Show me every block you can draw"), answer(long_)});
        auto screen = std::make_unique<ZorloView>(model, rack, *store, connection);
        StudioTest::shown(*screen, {760, 620});
        VornDocKit::VornDocInlineRenderer* renderer = nullptr;
        ASSERT_TRUE(StudioTest::waitUntil([&] {
            auto* row = screen->chatView() ? screen->chatView()->findChild<VornChatAnswerRow*>() : nullptr;
            if (!row || !row->reply()->showsBlocks() || row->reply()->viewModel().isParsing())
                return false;
            renderer = row->reply()->renderer();
            return renderer->blockCount() > 2000 && renderer->drawnCount() == renderer->blockCount();
        }, 240));
        StudioTest::settle();
        QPointer<QWidget> first = renderer->blockView(0);
        QPointer<QWidget> last = renderer->blockView(renderer->blockCount() - 1);
        Platform::ViewKit::Testing::EventLoopTurns turns;
        ASSERT_TRUE(turns.works()) << "no schedstat for the main thread";
        const double closing = onCoreMs();
        user::click(screen->headButton());
        ASSERT_TRUE(StudioTest::waitUntil([&] { return screen->headButton() && screen->headButton()->showsSheet(); }, 10));
        user::click(one(*screen->headButton()->sheet(), way.button));
        if (way.quitMidway) {
            ASSERT_TRUE(StudioTest::waitUntil([&] { return screen->face() != "thread" || store->current()->transcript().empty(); }, 10));
            // The window's own time: the wall less what the thread stood ready for a core, which
            // on a loaded machine is the machine's (1,134 ms by the clock once, on two busy cores).
            const std::optional<double> gone = PlatformViewKitTest::heldBy([&] { screen.reset(); });
            ASSERT_TRUE(gone.has_value()) << "no schedstat for the main thread";
            EXPECT_LT(*gone, 1000.0) << "the window took long to go";
            EXPECT_TRUE(first.isNull() && last.isNull());
            // What would have gone in later turns is gone with the window: nothing is left to go.
            StudioTest::settle();
            continue;
        }
        ASSERT_TRUE(StudioTest::waitUntil([&] { return first.isNull() && last.isNull(); }, 120)) << "the answer never went";
        const double closed = onCoreMs() - closing;
        StudioTest::settle();
        holdsEveryTurnShort(way.name, closed, turns);
        const auto& longest = turns.longest();
        // The widgets went over many turns: one turn deleting them all took most of the close, however
        // fast the machine.
        EXPECT_LT(longest.running, closed / 2) << "one turn " << longest.at << " ms into the close did most of it";
        // Nothing of the closed chat is left in the window.
        int rows = 0;
        for (QWidget* widget : screen->findChildren<QWidget*>())
            rows += widget->objectName() == QStringLiteral("vorndoc.renderer.chunk");
        EXPECT_EQ(rows, 0) << "chunks of the closed answer stayed";
    }
}

// The heap the process has in use, in MiB (what the allocator has handed out and not had back, in
// every arena): what something still holds, whatever the allocator keeps free for later.
double heldMiB()
{
    const struct mallinfo2 heap = ::mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

// The process's resident memory, in MiB.
double residentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A whole number from the environment, or `otherwise` when it is not set.
int fromEnvironment(const char* name, int otherwise)
{
    const char* given = std::getenv(name);
    return given ? std::atoi(given) : otherwise;
}

// The user goes from a chat holding a long answer to the chat list and back to it, over and over:
// each visit draws the whole answer again and each leaving takes it down, and from the second visit
// on the process holds no more than it did after it (nothing of an answer drawn and taken down is
// kept: a parse keeps what it made for the next one on the parses' one thread, a document's worth
// once, not once for every thread a visit's parse happened to land on). Half a megabyte, eight
// visits in the suite; by hand OXB_CHAT_VISITS=100 OXB_CHAT_VISIT_KIB=1024 for the figures given.
TEST_F(StudioScreen, VisitingALongChatAgainAndAgainKeepsNothingOfTheVisitsBefore)
{
    const int visits = std::max(3, fromEnvironment("OXB_CHAT_VISITS", 8));
    const double bytes = 1024.0 * fromEnvironment("OXB_CHAT_VISIT_KIB", 512);
    const QString long_ = everykind::answer(bytes / double(everykind::answer(1).toUtf8().size()));
    ASSERT_GT(long_.toUtf8().size(), bytes * 0.95);
    setVornReduceMotion(true);
    struct Restore {
        ~Restore() { setVornReduceMotion(false); }
    } restore;
    store->showThread();
    const auto chat = store->startChat();
    chat->setTranscript({ask("Show me every block you can draw"), answer(long_)});
    ZorloView screen(model, rack, *store, connection);
    StudioTest::shown(screen, {760, 620});
    std::vector<double> held;
    for (int visit = 0; visit < visits; ++visit) {
        SCOPED_TRACE(visit);
        QPointer<QWidget> first, last;
        ASSERT_TRUE(StudioTest::waitUntil([&] {
            auto* row = screen.chatView() ? screen.chatView()->findChild<VornChatAnswerRow*>() : nullptr;
            if (!row || !row->reply()->showsBlocks() || row->reply()->viewModel().isParsing())
                return false;
            auto* renderer = row->reply()->renderer();
            if (renderer->blockCount() < 500 || renderer->drawnCount() != renderer->blockCount())
                return false;
            first = renderer->blockView(0);
            last = renderer->blockView(renderer->blockCount() - 1);
            return true;
        }, 240)) << "the answer was never drawn whole";
        // To the chat list, from the head's sheet.
        user::click(screen.headButton());
        ASSERT_TRUE(StudioTest::waitUntil([&] { return screen.headButton() && screen.headButton()->showsSheet(); }, 10));
        user::click(one(*screen.headButton()->sheet(), "studio.zorlo.chats"));
        ASSERT_TRUE(StudioTest::waitUntil([&] { return first.isNull() && last.isNull(); }, 120)) << "the answer never went";
        StudioTest::settle();
        held.push_back(heldMiB());
        if (visit < 2 || visit % 10 == 9)
            std::printf("after visit %d: %.1f MiB held, %.1f MiB resident\n", visit + 1, held.back(), residentMiB());
        // Back to the chat: its row in the list.
        ASSERT_TRUE(StudioTest::waitUntil([&] { return one(screen, "panel.vorny.list.row.Today.0"); }, 10));
        user::click(one(screen, "panel.vorny.list.row.Today.0"));
        ASSERT_TRUE(StudioTest::waitUntil([&] { return screen.face() == "thread"; }, 10)) << "the chat did not open";
    }
    // The first visit fills what stays for good (fonts, pictures, the parses' thread, the allocator's
    // own); the second what the first let go of. A few MiB leave room for the allocator's own
    // bookkeeping; a visit kept up to 10 MiB of this answer when each parse kept its own.
    const double second = held[1];
    const auto most = std::max_element(held.begin() + 2, held.end());
    std::printf("held after visit 2: %.1f MiB, most after: %.1f MiB (visit %d), after the last: %.1f MiB\n", second,
                *most, int(most - held.begin()) + 1, held.back());
    EXPECT_LT(*most - second, 3.0) << "visit " << (most - held.begin()) + 1 << " held " << *most - second
                                   << " MiB more than the second";
}

// The chat's face leaving for the chat list is out of Tab's walk the moment it starts to go: Tab reads
// nothing moved out of the window, whose buttons would act on the chat just left. The list's chat row
// that Tab reaches opens on Space as on Return, and neither plays the song.
TEST_F(StudioScreen, TabPassesALeavingFaceByAndAChatRowOpensFromTheKeyboard)
{
    store->showThread();
    const auto chat = store->startChat();
    chat->setTranscript({ask("Which pickup for the solo?"), answer(QStringLiteral("The bridge one."))});
    ZorloView screen(model, rack, *store, connection);
    StudioTest::shown(screen, {760, 620});
    ASSERT_TRUE(StudioTest::waitUntil([&] { return screen.chatView() != nullptr; }, 10));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        user::click(screen.headButton());
        ASSERT_TRUE(StudioTest::waitUntil([&] { return screen.headButton() && screen.headButton()->showsSheet(); }, 10));
        user::click(one(*screen.headButton()->sheet(), "studio.zorlo.chats"));
        // Before the face has gone: what Tab walks stands in the screen.
        for (QWidget* stop : ReadingOrder::stops(&screen))
            EXPECT_GE(stop->mapTo(&screen, QPoint()).x(), 0) << stop->objectName().toStdString() << " stands out of sight";
        ASSERT_TRUE(StudioTest::waitUntil([&] { return one(screen, "panel.vorny.list.row.Today.0"); }, 10));
        QWidget* row = one(screen, "panel.vorny.list.row.Today.0");
        for (int i = 0; i < 60 && QApplication::focusWidget() != row; ++i)
            user::key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), row) << "Tab never reached the chat's row";
        user::key(key);
        ASSERT_TRUE(StudioTest::waitUntil([&] { return screen.face() == "thread"; }, 10)) << "the chat did not open";
        EXPECT_FALSE(model.isPlaying);
    }
}

// Delete Chat from the context menu of the first chat of the list the screen shows.
void deleteTheFirstListedChat(ZorloView& screen)
{
    ASSERT_TRUE(StudioTest::waitUntil([&] { return one(screen, "panel.vorny.list.row.Today.0"); }, 10));
    auto* listed = qobject_cast<VornDocKit::VornRow*>(one(screen, "panel.vorny.list.row.Today.0"));
    ASSERT_TRUE(listed);
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Delete Chat"))
                menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    emit listed->customContextMenuRequested(QPoint(4, 4));
}

// Half a megabyte of blocks (every kind's sample over and over) stands drawn in the chat, and the user leaves
// it: to the chat list (the faces cross-fading) or a new chat from the head's sheet, to another chat, Stop
// while it still streams, or to the chat list while it still streams and Delete Chat in its row there,
// the rows of the chats not open dimmed. No turn of the loop holds the
// window for more than 200 ms of its thread's time on a core (a loaded machine does not lengthen that),
// none takes the most part of the answer's going, and all of it goes; after Stop the answer stays,
// whole and finished.
TEST_F(StudioScreen, LeavingALongAnswerHoldsTheWindowNoTurnLong)
{
    const QString long_ = everykind::answer(548.0 * 1024 / double(everykind::answer(1).toUtf8().size()));
    ASSERT_GT(long_.toUtf8().size(), 548'000);
    enum class Way { toTheList, toAnotherChat, toANewChat, stop, deleteWhileStreaming };
    const struct {
        const char* name;
        Way way;
        // The old face fading out over the new one, as it does unless the user reduced motion.
        bool motion = false;
    } ways[] = {{"to the chat list, the faces cross-fading", Way::toTheList, true},
                {"to another chat", Way::toAnotherChat},
                {"to a new chat", Way::toANewChat},
                {"Stop while it streams", Way::stop},
                {"Delete Chat while it streams", Way::deleteWhileStreaming}};
    struct Restore {
        ~Restore() { setVornReduceMotion(false); }
    } restore;
    // Streamed: the whole answer in one write, the stream's end a minute later.
    QStringList deltas;
    for (qsizetype at = 0; at < long_.size(); at += 64 * 1024)
        deltas << long_.mid(at, 64 * 1024);
    const QByteArray body = streamed(deltas);
    const qsizetype beforeTheEnd = body.indexOf(R"(data: {"choices":[{"delta":{},"finish_reason")");
    server.script = [&](const OxbaneStudio::Test::ScriptedRequest&) {
        OxbaneStudio::Test::ScriptedAnswer answer{200, body};
        answer.chunk = beforeTheEnd;
        answer.pauseMs = 60'000;
        return answer;
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        setVornReduceMotion(!way.motion);
        const bool streaming = way.way == Way::stop || way.way == Way::deleteWhileStreaming;
        store->showThread();
        const auto other = store->startChat();
        other->setTranscript({ask("Hello"), answer("Hello, what shall we play?")});
        const auto chat = store->startChat();
        if (!streaming)
            chat->setTranscript({ask("Show me every block you can draw"), answer(long_)});
        auto screen = std::make_unique<ZorloView>(model, rack, *store, connection);
        StudioTest::shown(*screen, {760, 620});
        if (streaming) {
            // The screen chose its source from the settings as it showed: the turn goes to the scripted
            // model server instead.
            store->source = source;
            useTheModelServer();
            chat->setDraft(QStringLiteral("Show me every block you can draw"));
            ASSERT_TRUE(store->send(chat));
        }
        QPointer<VornChatAnswerRow> row;
        VornDocKit::VornDocInlineRenderer* renderer = nullptr;
        const auto drawnWhole = [&] {
            // Looked for once it is there: a walk of the answer's widgets at every look slowed its drawing.
            if (!row && screen->chatView())
                row = screen->chatView()->findChild<VornChatAnswerRow*>();
            if (!row || !row->reply()->showsBlocks() || row->reply()->viewModel().isParsing() || parts.parser->taken().empty()
                || parts.parser->taken().back().length != long_.size())
                return false;
            renderer = row->reply()->renderer();
            return renderer->drawnCount() == renderer->blockCount();
        };
        ASSERT_TRUE(StudioTest::waitUntil(drawnWhole, 240));
        StudioTest::settle();
        ASSERT_EQ(chat->isTurning(), streaming);
        ASSERT_GT(renderer->blockCount(), 5'000);
        QPointer<QWidget> first = renderer->blockView(0);
        QPointer<QWidget> last = renderer->blockView(renderer->blockCount() - 1);
        const auto fromTheSheet = [&](const char* button) {
            user::click(screen->headButton());
            ASSERT_TRUE(StudioTest::waitUntil([&] { return screen->headButton() && screen->headButton()->showsSheet(); }, 10));
            user::click(one(*screen->headButton()->sheet(), button));
        };
        Platform::ViewKit::Testing::EventLoopTurns turns;
        ASSERT_TRUE(turns.works()) << "no schedstat for the main thread";
        const double leaving = onCoreMs();
        switch (way.way) {
        case Way::toTheList:
        case Way::deleteWhileStreaming: ASSERT_NO_FATAL_FAILURE(fromTheSheet("studio.zorlo.chats")); break;
        case Way::toANewChat: ASSERT_NO_FATAL_FAILURE(fromTheSheet("studio.zorlo.newChat")); break;
        case Way::toAnotherChat: store->makeCurrent(other); break;
        case Way::stop: user::click(one(*screen, "panel.vorny.stop")); break;
        }
        if (way.way == Way::deleteWhileStreaming) {
            ASSERT_NO_FATAL_FAILURE(deleteTheFirstListedChat(*screen));
            ASSERT_TRUE(StudioTest::waitUntil([&] {
                return std::none_of(store->chats().begin(), store->chats().end(), [&](const auto& held) { return held->id == chat->id; });
            }, 10)) << "the chat stayed";
        }
        if (way.way == Way::stop)
            ASSERT_TRUE(StudioTest::waitUntil([&] { return drawnWhole() && !chat->isTurning() && !row->isStreaming(); }, 120));
        else
            ASSERT_TRUE(StudioTest::waitUntil([&] { return first.isNull() && last.isNull(); }, 120)) << "the answer never went";
        const double took = onCoreMs() - leaving;
        StudioTest::settle();
        holdsEveryTurnShort(way.name, took, turns);
        const auto& longest = turns.longest();
        // Nothing of the answer left is left in the window (the chat shown now has chunks of its own).
        int chunks = 0;
        for (QWidget* widget : screen->findChildren<QWidget*>(QStringLiteral("vorndoc.renderer.chunk")))
            chunks += !screen->chatView() || !screen->chatView()->isAncestorOf(widget);
        if (way.way == Way::stop) {
            EXPECT_EQ(chat->transcript().back().text, long_) << "the answer shown stays";
            ASSERT_TRUE(row);
            EXPECT_EQ(first.data(), row->reply()->renderer()->blockView(0)) << "the answer was drawn again";
            continue;
        }
        EXPECT_LT(longest.running, took / 2) << "one turn " << longest.at << " ms in did most of it";
        EXPECT_EQ(chunks, 0) << "chunks of the answer left stayed";
    }
}

// A block-rich answer of over a megabyte streams in 8 KB pieces, and while its blocks still arrive the
// user leaves it every way there is: to the chat list or a new chat from the head's sheet, to another
// chat, Stop, Delete Chat from the list, the Settings screen taking the screen's place, and the window
// closed (a quit), each early in the stream and late in it, the faces cross-fading where they do. The
// studio stays up (under the address sanitizer nothing of a leaving answer is laid out once gone), the
// stream's turn ends, and the answer left is gone from the window, or stays whole where the user stayed
// with it.
TEST_F(StudioScreen, LeavingWhileABlockRichAnswerStreamsNeverLaysOutWhatWent)
{
    const QString long_ = everykind::answer(1.1 * 1024 * 1024 / double(everykind::answer(1).toUtf8().size()));
    ASSERT_GT(long_.toUtf8().size(), 1'100'000);
    QStringList deltas;
    const qsizetype piece = 8 * 1024;
    for (qsizetype at = 0; at < long_.size(); at += piece)
        deltas << long_.mid(at, piece);
    const QByteArray body = streamed(deltas);
    // The server holds the rest of the answer back once the share the test waits for went out, until
    // the user has left: the answer is still arriving as they leave, however slow the machine runs.
    qsizetype holdAt = -1;
    server.script = [&](const OxbaneStudio::Test::ScriptedRequest&) {
        OxbaneStudio::Test::ScriptedAnswer answer{200, body};
        answer.chunk = body.size() / deltas.size() + 1;
        answer.pauseMs = 15;
        answer.holdAt = holdAt;
        return answer;
    };
    enum class Way { toTheList, toANewChat, toAnotherChat, stop, deleteChat, settings, quit };
    const struct {
        const char* name;
        Way way;
    } ways[] = {{"to the chat list", Way::toTheList}, {"to a new chat", Way::toANewChat},
                {"to another chat", Way::toAnotherChat}, {"Stop", Way::stop},
                {"Delete Chat", Way::deleteChat}, {"the Settings screen", Way::settings},
                {"the window closed", Way::quit}};
    struct Restore {
        ~Restore() { setVornReduceMotion(false); }
    } restore;
    for (const auto& way : ways)
        for (const double share : {0.2, 0.7}) {
            SCOPED_TRACE(std::string(way.name) + (share < 0.5 ? ", early" : ", late"));
            // The fewest pieces that bring the share: the stream stops at the first frame after them,
            // so the share is there only once the server holds.
            const qsizetype wanted = qsizetype(share * double(long_.size()));
            const qsizetype before = (wanted + piece - 1) / piece;
            ASSERT_LT(before, deltas.size());
            holdAt = streamed(deltas.mid(0, before)).size() - streamed({}).size();
            // The faces cross-fade when the user turns them from the sheet, unless motion is reduced.
            setVornReduceMotion(way.way != Way::toTheList && way.way != Way::toANewChat);
            store->showThread();
            const auto other = store->startChat();
            other->setTranscript({ask("Hello"), answer("Hello, what shall we play?")});
            const auto chat = store->startChat();
            auto screen = std::make_unique<ZorloView>(model, rack, *store, connection);
            StudioTest::shown(*screen, {760, 620});
            store->source = source;
            useTheModelServer();
            chat->setDraft(QStringLiteral("Show me every block you can draw"));
            ASSERT_TRUE(store->send(chat));
            // Left once that share of the answer came, its blocks drawn and the rest on its way.
            QPointer<VornChatAnswerRow> row;
            QPointer<QWidget> first;
            ASSERT_TRUE(StudioTest::waitUntil([&] {
                if (!row && screen->chatView())
                    row = screen->chatView()->findChild<VornChatAnswerRow*>();
                if (!row || !row->reply()->showsBlocks() || chat->transcript().empty())
                    return false;
                first = row->reply()->renderer()->blockView(0);
                return chat->transcript().back().text.size() >= wanted;
            }, 120)) << "the answer never streamed that far";
            ASSERT_TRUE(chat->isTurning());
            const auto fromTheSheet = [&](const char* button) {
                user::click(screen->headButton());
                ASSERT_TRUE(StudioTest::waitUntil([&] { return screen->headButton() && screen->headButton()->showsSheet(); }, 10));
                user::click(one(*screen->headButton()->sheet(), button));
            };
            switch (way.way) {
            case Way::toTheList:
            case Way::deleteChat: ASSERT_NO_FATAL_FAILURE(fromTheSheet("studio.zorlo.chats")); break;
            case Way::toANewChat: ASSERT_NO_FATAL_FAILURE(fromTheSheet("studio.zorlo.newChat")); break;
            case Way::toAnotherChat: store->makeCurrent(other); break;
            case Way::stop: user::click(one(*screen, "panel.vorny.stop")); break;
            case Way::settings: screen->hide(); break;
            case Way::quit: screen.reset(); break;
            }
            if (way.way == Way::deleteChat) {
                ASSERT_NO_FATAL_FAILURE(deleteTheFirstListedChat(*screen));
            }
            // The rest of the stream comes (or its turn ends), drawn or not, with the face leaving.
            server.resume();
            ASSERT_TRUE(StudioTest::waitUntil([&] { return !chat->isTurning(); }, 120)) << "the turn never ended";
            if (way.way == Way::settings)
                screen->show();
            StudioTest::settle();
            if (way.way == Way::stop || way.way == Way::settings) {
                ASSERT_TRUE(row) << "the answer the user stayed with went";
                ASSERT_TRUE(StudioTest::waitUntil([&] {
                    return !row->isStreaming() && !row->reply()->viewModel().isParsing()
                           && row->reply()->renderer()->drawnCount() == row->reply()->renderer()->blockCount();
                }, 120));
                EXPECT_EQ(first.data(), row->reply()->renderer()->blockView(0)) << "the answer was drawn again";
            } else {
                ASSERT_TRUE(StudioTest::waitUntil([&] { return row.isNull() && first.isNull(); }, 120)) << "the answer left never went";
            }
            if (screen) {
                int chunks = 0;
                for (QWidget* widget : screen->findChildren<QWidget*>(QStringLiteral("vorndoc.renderer.chunk")))
                    chunks += !screen->chatView() || !screen->chatView()->isAncestorOf(widget);
                EXPECT_EQ(chunks, 0) << "chunks of the answer left stayed";
            }
            screen.reset();
            StudioTest::settle();
        }
}

// Whether any widget of an answer was painted in another appearance than `scheme`: its document's scheme
// or its chunk's colours not yet the new ones.
class OldAppearancePaints : public QObject {
public:
    OldAppearancePaints(const QWidget* renderer, Platform::ViewKit::Scheme scheme) : renderer_(renderer), scheme_(scheme)
    {
        qApp->installEventFilter(this);
    }
    ~OldAppearancePaints() override { qApp->removeEventFilter(this); }
    // Paints count from the switch on.
    bool switched = false;
    int paints = 0;
    int old = 0;
    std::string first;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!switched || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // The answer's renderer goes when the chat makes its rows again; its paints end with it.
        if (!renderer_ || widget == renderer_ || !renderer_->isAncestorOf(widget))
            return false;
        ++paints;
        const QWidget* chunk = widget;
        while (chunk->parentWidget() != renderer_)
            chunk = chunk->parentWidget();
        if (VornDocKit::VornDocEnvironment::of(widget).scheme() != scheme_ || chunk->palette() != renderer_->palette()) {
            if (!old++)
                first = (widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName()).toStdString();
        }
        return false;
    }

private:
    QPointer<const QWidget> renderer_;
    Platform::ViewKit::Scheme scheme_;
};

// Drags the scroll bar's handle to `fraction` of its groove, as the user does with the mouse.
void dragTo(QScrollBar* bar, double fraction)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    QWindow* window = user::windowOf(bar);
    const QPoint from = bar->mapTo(bar->window(), handle.center());
    const QPoint to = bar->mapTo(bar->window(), QPoint(handle.center().x(), groove.top() + int(groove.height() * fraction)));
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, (from + to) / 2);
    QTest::mouseMove(window, to);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
}

// Half a megabyte of blocks (every kind's sample over and over) stands drawn in the chat, and the user
// switches the studio's appearance to dark, then back to light, and while the answer takes it drags the
// scroll bar far down the answer: no turn of the loop holds the window for more than 200 ms of its
// thread's time on a core, no row of the answer is painted in the appearance it left, rows far from the
// screen taking it on later turns included, and in the end the rows look as in an answer drawn in that
// appearance from the start.
TEST_F(StudioScreen, SwitchingTheAppearanceWithALongAnswerHoldsTheWindowNoTurnLong)
{
    using Platform::ViewKit::Scheme;
    const QString long_ = everykind::answer(548.0 * 1024 / double(everykind::answer(1).toUtf8().size()));
    const AppearanceSetting stored = Appearance::stored();
    struct Restore {
        AppearanceSetting stored;
        ~Restore() { Appearance::store(stored); }
    } restore{stored};
    Appearance::store(AppearanceSetting::light);
    store->current()->setTranscript({ask("Show me every block you can draw"), answer(long_)});
    std::unique_ptr<ZorloView> screen;
    VornDocKit::VornDocInlineRenderer* renderer = nullptr;
    const auto drawnAnew = [&] {
        screen = std::make_unique<ZorloView>(model, rack, *store, connection);
        StudioTest::shown(*screen, {760, 620});
        renderer = nullptr;
        ASSERT_TRUE(StudioTest::waitUntil([&] {
            auto* row = screen->chatView() ? screen->chatView()->findChild<VornChatAnswerRow*>() : nullptr;
            if (!row || !row->reply()->showsBlocks() || row->reply()->viewModel().isParsing())
                return false;
            renderer = row->reply()->renderer();
            return renderer->blockCount() > 5'000 && renderer->drawnCount() == renderer->blockCount();
        }, 240));
        StudioTest::settle();
    };
    ASSERT_NO_FATAL_FAILURE(drawnAnew());
    const int blocks = renderer->blockCount();
    const auto heldIn = [&](Scheme scheme) {
        for (int i = 0; i < blocks; ++i)
            if (VornDocKit::VornDocEnvironment::of(renderer->blockView(i)).scheme() != scheme)
                return false;
        return true;
    };
    for (const auto& [name, setting, scheme] : {std::tuple{"to dark", AppearanceSetting::dark, Scheme::dark},
                                                std::tuple{"to light", AppearanceSetting::light, Scheme::light}}) {
        SCOPED_TRACE(name);
        QScrollArea* transcript = screen->chatView()->transcript();
        QScrollBar* bar = transcript->verticalScrollBar();
        bar->setValue(bar->maximum());
        StudioTest::settle();
        OldAppearancePaints watch(renderer, scheme);
        Platform::ViewKit::Testing::EventLoopTurns turns;
        ASSERT_TRUE(turns.works()) << "no schedstat for the main thread";
        const double switching = onCoreMs();
        // As the setting's control stores the choice, in a turn of the loop.
        QTimer::singleShot(0, [&watch, setting = setting] {
            watch.switched = true;
            Appearance::store(setting);
        });
        ASSERT_TRUE(StudioTest::waitUntil([&] { return Platform::ViewKit::ColorScheme::shared().effective() == scheme; }, 10));
        ASSERT_NE(VornDocKit::VornDocEnvironment::of(renderer->blockView(blocks / 2)).scheme(), scheme)
            << "the middle of the answer, far from the screen, took the appearance at once";
        ASSERT_NO_FATAL_FAILURE(dragTo(bar, 0.5));
        // A row the drag brought on screen, and the top and the end of the answer.
        int dragged = -1;
        for (int i = 0; i < blocks && dragged < 0; ++i) {
            const QWidget* view = renderer->blockView(i);
            if (QRect(view->mapTo(transcript->viewport(), QPoint()), view->size()).intersects(transcript->viewport()->rect()))
                dragged = i;
        }
        ASSERT_GT(dragged, blocks / 4) << "the drag left the middle of the answer off the screen";
        const int rows[] = {0, dragged, blocks - 1};
        ASSERT_TRUE(StudioTest::waitUntil([&] { return heldIn(scheme); }, 60)) << "the answer never took the appearance";
        const double took = onCoreMs() - switching;
        // Every view of the answer, not only its rows, as in an answer drawn in the appearance anew.
        int stale = 0;
        for (const QWidget* view : renderer->findChildren<QWidget*>())
            stale += VornDocKit::VornDocEnvironment::of(view).scheme() != scheme;
        EXPECT_EQ(stale, 0) << "views of the answer kept the appearance left";
        StudioTest::settle();
        holdsEveryTurnShort(name, took, turns);
        EXPECT_GT(watch.paints, 0) << "nothing of the answer was painted";
        EXPECT_EQ(watch.old, 0) << watch.first << " was painted in the appearance left";
        const std::string state = std::string("long-answer-switched-") + (scheme == Scheme::dark ? "dark" : "light");
        EXPECT_TRUE(screen->grab().save(QString::fromStdString((StudioTest::pictures(folder) / (state + ".png")).string())));
        std::vector<QImage> switched;
        for (const int row : rows)
            switched.push_back(renderer->blockView(row)->grab().toImage());
        // The same answer drawn in the appearance from the start.
        ASSERT_NO_FATAL_FAILURE(drawnAnew());
        ASSERT_EQ(renderer->blockCount(), blocks);
        for (std::size_t i = 0; i < std::size(rows); ++i)
            EXPECT_EQ(renderer->blockView(rows[i])->grab().toImage(), switched[i]) << "row " << rows[i] << " is not drawn as anew";
    }
}

} // namespace zorlo_screen
