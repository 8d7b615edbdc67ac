// The open chat on the real chat store: a long answer streamed from the scripted model server shows
// block by block under a throttled parser; the transcript follows its tail until the user scrolls
// away; the approval card and Escape answer through the store; and dropped files are read off the
// main thread within their limits.

#include "ZorloViewSupport.h"

#include "OxbaneStudio/Views/ZorloView/VornChatAnswerRow.h"
#include "OxbaneStudio/Views/ZorloView/VornChatCards.h"
#include "OxbaneStudio/Views/ZorloView/VornChatReply.h"
#include "OxbaneStudio/Views/ZorloView/VornChatView.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"
#include "OxbaneStudio/Model/Zorlo/VornChatAttachmentReader.h"

#include "VornDocKit/Blocks/Markdown/MarkdownBlockView.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"
#include "VornDocKit/tests/EveryKindAnswer.h"
#include "VornAPIKit/tests/PeakMemory.h"
#include "Platform/ViewKit/tests/EventLoopTurns.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

using namespace OxbaneStudio;
using namespace ZorloTest;
namespace fs = std::filesystem;

namespace zorlo_stream {

struct OpenChat : ::testing::Test, Screen {
    std::shared_ptr<VornChat> chat = store->current();
    std::unique_ptr<VornChatView> view;

    void show(QSize size = {720, 520})
    {
        view = std::make_unique<VornChatView>(chat, true, *store);
        StudioTest::shown(*view, size);
    }

    // A chat of `pairs` asks and answers, then the newest ask with an answer still empty; returns
    // that ask.
    VornChatEntry chatEndingInAnAsk(int pairs)
    {
        std::vector<VornChatEntry> rows;
        for (int i = 0; i < pairs; ++i) {
            rows.push_back(ask(QStringLiteral("Ask %1").arg(i)));
            rows.push_back(answer(QStringLiteral("Answer %1").arg(i)));
        }
        VornChatEntry latest = ask("The newest ask");
        rows.push_back(latest);
        rows.push_back(answer(QString()));
        chat->setTranscript(rows);
        return latest;
    }

    // The newest answer grows to `letters` letters in words of forty, as a stream grows it.
    void growTheAnswer(int letters)
    {
        chat->editTranscript([&](auto& entries) {
            entries.back().text = QString(letters, QLatin1Char('w')).replace(QRegularExpression("(w{40})"), "\\1 ");
        });
        chat->bumpScroll(true);
    }

    // The two ways a long answer comes: at once (64 KB deltas) and streamed in 8 KB deltas some
    // 100 ms apart.
    struct Delivery {
        const char* name;
        qsizetype delta;
        int pauseMs;
    };
    static constexpr Delivery deliveries[] = {{"answered at once", 64 * 1024, 0}, {"streamed in 8 KB deltas", 8 * 1024, 97}};

    // The model server answers the next turn with `whole`, cut in deltas as `way` says; the chat is
    // emptied and shown.
    void answerNextIn(const QString& whole, const Delivery& way)
    {
        QStringList deltas;
        for (qsizetype at = 0; at < whole.size(); at += way.delta)
            deltas << whole.mid(at, way.delta);
        const QByteArray body = streamed(deltas);
        server.script = [body, chunk = body.size() / deltas.size() + 1, pauseMs = way.pauseMs](const OxbaneStudio::Test::ScriptedRequest&) {
            OxbaneStudio::Test::ScriptedAnswer answer{200, body};
            answer.chunk = chunk;
            answer.pauseMs = pauseMs;
            return answer;
        };
        chat->setTranscript({});
        show();
    }

    // True while `row` stands at the top of the transcript.
    bool standsAtTheTop(QWidget* row) const
    {
        return std::abs(row->mapTo(view->transcript()->widget(), QPoint()).y() - view->transcript()->verticalScrollBar()->value()) <= 1;
    }

    // True once the view's own animated scroll has run to its end (or none runs).
    bool scrollEnded() const
    {
        auto* animation = view->findChild<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
        return animation && animation->state() == QAbstractAnimation::Stopped;
    }
};

// 2,000 deltas: paragraphs, a table and two fences, a few words each.
QStringList longAnswer()
{
    QString text;
    for (int p = 0; p < 40; ++p) {
        text += QStringLiteral("Paragraph %1 talks about the tone of the verse, the drive's gain and where the delay sits in the mix.\n\n").arg(p);
        if (p % 4 == 3)
            text += QStringLiteral("::divider\n::\n\n");
        if (p == 10)
            text += QStringLiteral("| Pedal | Knob | Set |\n| --- | --- | --- |\n| Drive | Gain | 6 |\n| Delay | Time | 380 ms |\n\n");
        if (p == 20)
            text += QStringLiteral("```sh\noxb set delay.time 420\n```\n\n");
        if (p == 30)
            text += QStringLiteral("```\ngain = 0.6\n```\n\n");
    }
    QStringList deltas;
    const qsizetype size = text.size() / 2000;
    for (qsizetype i = 0; i < 2000; ++i)
        deltas << text.mid(i * size, i == 1999 ? -1 : size);
    return deltas;
}

TEST_F(OpenChat, ALongAnswerStreamsBlockByBlockUnderAThrottledParse)
{
    useTheModelServer();
    const QStringList deltas = longAnswer();
    ASSERT_EQ(deltas.size(), 2000);
    const QString whole = deltas.join(QString());
    const QByteArray body = streamed(deltas);
    // About three seconds of stream: a delta's frame every millisecond and a half.
    server.script = [&](const OxbaneStudio::Test::ScriptedRequest&) {
        OxbaneStudio::Test::ScriptedAnswer answer{200, body};
        answer.chunk = body.size() / 2000;
        answer.pauseMs = 1;
        return answer;
    };
    show();
    chat->setDraft(QStringLiteral("Tell me about the tone"));
    ASSERT_TRUE(store->send(chat));

    std::set<int> blockCounts;
    QWidget* firstBlock = nullptr;
    bool copyButtonsWhileStreaming = false;
    VornChatAnswerRow* row = nullptr;
    // When each parse is asked for, read on the main thread as the reply asks: the parser's own start
    // on its worker comes later by however long the pool takes to wake, which a loaded machine
    // stretches past any margin. The reading itself comes after the reply chose to parse, late by
    // however long the thread was kept from a core in between, so each ask also keeps when the wait
    // below last looked before it: the reply chose after that look, never before.
    QElapsedTimer clock;
    clock.start();
    struct Ask {
        qint64 ms = 0, lookedBeforeMs = 0;
    };
    std::vector<Ask> asks;
    qint64 lastLookMs = 0;
    // Let go of the count before it goes out of scope, however the test ends.
    struct Disconnect {
        QMetaObject::Connection connection;
        ~Disconnect() { QObject::disconnect(connection); }
    } asking;
    ASSERT_TRUE(StudioTest::waitUntil([&] {
        lastLookMs = clock.elapsed();
        if (!row) {
            row = view->findChild<VornChatAnswerRow*>();
            if (row) {
                VornDocKit::VornDocViewModel& model = row->reply()->viewModel();
                // Only parses asked while the answer streams wait for the window: the one after the
                // stream has ended comes at once.
                asking.connection = QObject::connect(&model, &VornDocKit::VornDocViewModel::changed, view.get(),
                                 [&model, &asks, &clock, &lastLookMs, streaming = row, wasParsing = model.isParsing()]() mutable {
                                     if (model.isParsing() && !wasParsing && streaming->isStreaming())
                                         asks.push_back({clock.elapsed(), lastLookMs});
                                     wasParsing = model.isParsing();
                                 });
            }
        }
        if (row) {
            VornDocKit::VornDocInlineRenderer* renderer = row->reply()->renderer();
            if (row->reply()->showsBlocks()) {
                blockCounts.insert(renderer->blockCount());
                if (!firstBlock)
                    firstBlock = renderer->blockView(0);
                EXPECT_EQ(renderer->blockView(0), firstBlock) << "the first block keeps its widget";
            }
            if (row->isStreaming() && !row->copyCodeButtons().isEmpty())
                copyButtonsWhileStreaming = true;
        }
        return !chat->isTurning();
    }, 120));
    ASSERT_TRUE(row);
    EXPECT_EQ(chat->transcript().back().text, whole);
    // The trailing parse of the last delta shows the whole answer.
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !parts.parser->taken().empty() && parts.parser->taken().back().length == whole.size(); }, 30));
    StudioTest::settle();
    const auto parses = parts.parser->taken();
    EXPECT_GT(blockCounts.size(), 3u) << "blocks appeared as the text grew";
    EXPECT_GE(parses.size(), 3u);
    ASSERT_GE(asks.size(), 2u);
    // The reply counts its window in whole milliseconds on its own clock and its timer may wake a
    // millisecond early: ten milliseconds of slack, far less than a missing throttle would show with
    // a delta every millisecond and a half. Counted from the look before the previous ask, which
    // comes before the reply's choice to make it, and within a few milliseconds of it.
    const qint64 window = qint64(VornChatReply::window * 1000) - 10;
    for (std::size_t i = 1; i < asks.size(); ++i)
        EXPECT_GE(asks[i].ms - asks[i - 1].lookedBeforeMs, window)
            << "parse " << i << " asked too soon after the one before (" << asks[i].ms - asks[i - 1].ms << " ms after it)";
    EXPECT_EQ(parses.back().length, whole.size());
    EXPECT_EQ(row->reply()->renderer()->blockView(0), firstBlock);
    EXPECT_FALSE(copyButtonsWhileStreaming) << "fences get their buttons when the stream ends";
    EXPECT_FALSE(row->isStreaming());
    ASSERT_EQ(row->copyCodeButtons().size(), 2);
    EXPECT_EQ(row->copyCodeButtons()[0]->text(), "Copy code \u00B7 sh");
}

// A model server streams 50 MB (800 chunks of 64 KB, one endless word) into the open chat: the turn
// ends at the 1 MiB limit within 5 s of the last byte, and the window keeps answering until the cut
// answer stands in blocks.
TEST_F(OpenChat, AFiftyMegabyteAnswerIsCutAndTheWindowKeepsAnswering)
{
    useTheModelServer();
    const QByteArray piece = R"(data: {"choices":[{"delta":{"content":")" + QByteArray(64 * 1024, 'x') + R"("}}]})" "\n\n";
    QByteArray body;
    for (int i = 0; i < 800; ++i)
        body += piece;
    body += "data: [DONE]\n\n";
    server.script = [&](const OxbaneStudio::Test::ScriptedRequest&) {
        return OxbaneStudio::Test::ScriptedAnswer{200, body, "text/event-stream", false, -1, false, 64 * 1024, 0};
    };
    show();
    // The longest the main thread goes without turning its event loop, read off a timer of 20 ms.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0;
    qint64 longestStall = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    tick.start(20);
    chat->setDraft(QStringLiteral("Tell me everything"));
    ASSERT_TRUE(store->send(chat));
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !chat->isTurning(); }, 60));
    const auto ended = std::chrono::steady_clock::now();
    ASSERT_TRUE(server.lastWrite);
    EXPECT_LT(ended - *server.lastWrite, std::chrono::seconds(5));
    ASSERT_TRUE(chat->fault());
    EXPECT_EQ(chat->fault()->message, "The answer was cut at 1 MiB.");
    EXPECT_EQ(chat->transcript().back().text.size(), 1 << 20);
    auto* row = view->findChild<VornChatAnswerRow*>();
    ASSERT_TRUE(row);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return row->reply()->showsBlocks() && !row->reply()->viewModel().isParsing(); }, 120));
    StudioTest::settle();
    EXPECT_LT(longestStall, 5000) << "the window stood still for " << longestStall << " ms";
}

// A long answer rich in blocks (every kind's sample twelve times over, then 3,000 paragraphs), answered
// at once or streamed in 8 KB deltas some 100 ms apart: no turn of the loop, the stream's end included,
// holds the window for more than 200 ms of its thread's time on a core (a loaded machine does not
// lengthen that), the answer shows as blocks from its top while the rest is drawn, never as its raw
// markup, and in the end every block is drawn.
TEST_F(OpenChat, ALongAnswerRichInBlocksIsDrawnInShortTurns)
{
    useTheModelServer();
    const QString whole = everykind::answer(12, 3000);
    for (const Delivery& way : deliveries) {
        SCOPED_TRACE(way.name);
        answerNextIn(whole, way);
        Platform::ViewKit::Testing::EventLoopTurns turns;
        ASSERT_TRUE(turns.works()) << "no schedstat for the main thread";
        chat->setDraft(QStringLiteral("Show me every block you can draw"));
        ASSERT_TRUE(store->send(chat));
        VornChatAnswerRow* row = nullptr;
        bool rawWhileBlocks = false;
        bool topUndrawn = false;
        const auto drawnWhole = [&] {
            if (!row)
                row = view->findChild<VornChatAnswerRow*>();
            if (!row)
                return false;
            VornChatReply* reply = row->reply();
            if (reply->showsBlocks()) {
                rawWhileBlocks |= reply->rawText()->isVisible();
                topUndrawn |= !reply->renderer()->isVisible() || reply->renderer()->drawnCount() == 0
                              || reply->renderer()->blockView(0)->height() <= 0;
            }
            return !chat->isTurning() && !parts.parser->taken().empty() && parts.parser->taken().back().length == whole.size()
                   && !reply->viewModel().isParsing() && reply->showsBlocks()
                   && reply->renderer()->drawnCount() == reply->renderer()->blockCount();
        };
        ASSERT_TRUE(StudioTest::waitUntil(drawnWhole, 240));
        StudioTest::settle();
        const auto& longest = turns.longest();
        std::printf("%s: %d blocks; %d turns, the longest %.1f ms on a core (%.1f ms wall), the longest by the wall %.1f ms\n",
                    way.name, row->reply()->renderer()->blockCount(), turns.turns(), longest.running, longest.wall,
                    turns.longestWall().wall);
        EXPECT_GT(row->reply()->renderer()->blockCount(), 2000);
        EXPECT_LE(longest.running, 200) << "a turn " << longest.at << " ms in held the window";
        EXPECT_FALSE(rawWhileBlocks) << "the raw markup showed beside the blocks";
        EXPECT_FALSE(topUndrawn) << "the answer's top was not drawn while the rest was";
        view.reset();
    }
}

// The prose block a renderer's block view is or holds, null for none.
VornDocKit::MarkdownBlockView* proseBlock(QWidget* block)
{
    if (!block)
        return nullptr;
    if (auto* prose = dynamic_cast<VornDocKit::MarkdownBlockView*>(block))
        return prose;
    for (QWidget* inside : block->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* prose = dynamic_cast<VornDocKit::MarkdownBlockView*>(inside))
            return prose;
    return nullptr;
}

// One long run of prose (5,000 paragraphs, some 500 KB, all one block), answered at once and streamed in
// 8 KB deltas: no turn of the loop holds the window for more than 200 ms of its thread's time on a core,
// the answer's top shows drawn while the rest is, and in the end the block holds every paragraph, in
// order, each drawn from the text it stands for.
TEST_F(OpenChat, OneLongRunOfProseIsDrawnInShortTurns)
{
    useTheModelServer();
    const QString whole = everykind::prose(5000);
    for (const Delivery& way : deliveries) {
        SCOPED_TRACE(way.name);
        answerNextIn(whole, way);
        Platform::ViewKit::Testing::EventLoopTurns turns;
        ASSERT_TRUE(turns.works()) << "no schedstat for the main thread";
        chat->setDraft(QStringLiteral("Write me a long essay on the verse tone"));
        ASSERT_TRUE(store->send(chat));
        VornChatAnswerRow* row = nullptr;
        VornDocKit::MarkdownBlockView* prose = nullptr;
        bool topUndrawn = false;
        const auto drawnWhole = [&] {
            if (!row)
                row = view->findChild<VornChatAnswerRow*>();
            if (!row || !row->reply()->showsBlocks())
                return false;
            prose = proseBlock(row->reply()->renderer()->blockView(0));
            topUndrawn |= !prose || prose->drawnCount() == 0 || !prose->isVisible() || prose->height() <= 0;
            return prose && !chat->isTurning() && !parts.parser->taken().empty()
                   && parts.parser->taken().back().length == whole.size() && !row->reply()->viewModel().isParsing()
                   && prose->segmentCount() == 5000 && prose->drawnCount() == prose->segmentCount();
        };
        ASSERT_TRUE(StudioTest::waitUntil(drawnWhole, 240))
            << "turning " << chat->isTurning() << ", parsed " << (parts.parser->taken().empty() ? -1 : parts.parser->taken().back().length)
            << " of " << whole.size() << ", segments " << (prose ? prose->segmentCount() : -1) << ", drawn "
            << (prose ? prose->drawnCount() : -1);
        StudioTest::settle();
        const auto& longest = turns.longest();
        std::printf("%s: %d segments; %d turns, the longest %.1f ms on a core (%.1f ms wall), the longest by the wall %.1f ms\n",
                    way.name, prose->segmentCount(), turns.turns(), longest.running, longest.wall, turns.longestWall().wall);
        EXPECT_EQ(row->reply()->renderer()->blockCount(), 1);
        ASSERT_EQ(prose->segmentCount(), 5000);
        EXPECT_EQ(prose->segments(), VornDocKit::MarkdownSegment::parse(prose->content(), false))
            << "the text read on from where it changed reads as the whole text read at once";
        for (const int at : {0, 1234, 4999}) {
            auto* text = dynamic_cast<VornDocKit::VornDocProseText*>(prose->segmentView(at));
            ASSERT_TRUE(text) << at;
            EXPECT_TRUE(text->plainText().startsWith(QStringLiteral("Paragraph %1 walks").arg(at))) << at;
            EXPECT_GT(text->height(), 0) << at;
        }
        EXPECT_LE(longest.running, 200) << "a turn " << longest.at << " ms in held the window";
        EXPECT_FALSE(topUndrawn) << "the answer's top was not drawn while the rest was";
        view.reset();
    }
}

// ----- following the tail

void wheel(QWidget* viewport, int pixels)
{
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(0, pixels), QPoint(0, pixels * 8 / 5), Qt::NoButton, Qt::NoModifier,
                      Qt::ScrollUpdate, false);
    QApplication::sendEvent(viewport, &event);
}

TEST_F(OpenChat, ScrollingUpUnpinsAndCountsTheRowsThatArrive)
{
    std::vector<VornChatEntry> rows;
    for (int i = 0; i < 20; ++i) {
        rows.push_back(ask(QStringLiteral("Ask %1").arg(i)));
        rows.push_back(answer(QStringLiteral("Answer %1, a line or two of words about the song.").arg(i)));
    }
    chat->setTranscript(rows);
    show({720, 420});
    ASSERT_TRUE(StudioTest::waitUntil([&] { return view->transcript()->verticalScrollBar()->maximum() > 400; }, 30));
    StudioTest::settle();
    QScrollBar* bar = view->transcript()->verticalScrollBar();
    bar->setValue(bar->maximum());
    StudioTest::settle();
    ASSERT_TRUE(chat->tailPin().isPinned);
    ASSERT_EQ(view->tailDistance(), 0);

    // A turn runs: rows arrive while the user reads further up.
    chat->setTurning(true);
    wheel(view->transcript()->viewport(), 65);
    EXPECT_EQ(view->tailDistance(), 65);
    EXPECT_FALSE(chat->tailPin().isPinned) << "65 points up unpins";
    EXPECT_TRUE(view->jumpButton()->isVisible());
    for (int i = 0; i < 3; ++i) {
        chat->editTranscript([&](auto& entries) { entries.push_back(step(QStringLiteral("tool %1").arg(i), VornChatEntry::Done{})); });
        chat->rowArrived();
    }
    StudioTest::settle();
    EXPECT_EQ(view->jumpButton()->text(), "Jump to latest \u00B7 3");
    EXPECT_FALSE(chat->tailPin().isPinned) << "the bumps of arriving rows do not scroll an unpinned view";

    // Back within 64 points of the end pins again, without the button.
    wheel(view->transcript()->viewport(), -(int(view->tailDistance()) - 60));
    EXPECT_LE(view->tailDistance(), 64);
    EXPECT_TRUE(chat->tailPin().isPinned);
    EXPECT_FALSE(view->jumpButton()->isVisible());

    // The view's own animated scroll that ends far from the tail (a find match up top) never unpins.
    chat->setTurning(false);
    chat->requestFind();
    view->findField()->setText(QStringLiteral("Ask 0"));
    ASSERT_TRUE(StudioTest::waitUntil([&] { return view->tailDistance() > 300; }, 10));
    ASSERT_TRUE(StudioTest::waitUntil([&] { return scrollEnded(); }, 10)) << "the scroll ran to its end";
    StudioTest::settle();
    EXPECT_GT(view->tailDistance(), 300);
    EXPECT_TRUE(chat->tailPin().isPinned);
}

TEST_F(OpenChat, ANewAskStaysAtTheTopUntilTheTailIsReached)
{
    const VornChatEntry latest = chatEndingInAnAsk(10);
    show({720, 360});
    StudioTest::settle();
    chat->setTurning(true);
    chat->setTurnAnchorID(latest.id);
    EXPECT_FALSE(view->tailReached());
    growTheAnswer(2000);
    QWidget* askRow = view->rowOf(latest.id);
    ASSERT_TRUE(askRow);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return standsAtTheTop(askRow); }, 10)) << "the ask stands at the top";
}

// When the stream ends, a reader still following sees the answer's last line instead of its ask; one
// who scrolled away during it stays where they are.
TEST_F(OpenChat, AtTheStreamsEndTheFollowedTranscriptShowsTheLastLine)
{
    for (const bool scrolledAway : {false, true}) {
        SCOPED_TRACE(scrolledAway ? "scrolled away" : "following");
        const VornChatEntry latest = chatEndingInAnAsk(6);
        chat->setTailPin({true, 0});
        show({720, 360});
        StudioTest::settle();
        chat->setTurning(true);
        chat->setTurnAnchorID(latest.id);
        growTheAnswer(4000);
        QScrollBar* bar = view->transcript()->verticalScrollBar();
        QWidget* askRow = view->rowOf(latest.id);
        ASSERT_TRUE(askRow);
        // Once the scroll there has ended: a reader who scrolls away stops it.
        ASSERT_TRUE(StudioTest::waitUntil([&] { return standsAtTheTop(askRow) && scrollEnded(); }, 10));
        if (scrolledAway)
            chat->setTailPin({false, 0});
        const int before = bar->value();
        chat->setTurning(false);
        chat->setTurnAnchorID(std::nullopt);
        if (scrolledAway) {
            StudioTest::settle();
            EXPECT_EQ(bar->value(), before);
        } else {
            ASSERT_GT(bar->maximum(), before) << "the answer reaches below the view";
            EXPECT_TRUE(StudioTest::waitUntil([&] { return bar->value() == bar->maximum(); }, 10)) << bar->value() << " of " << bar->maximum();
        }
    }
}

// A long block-rich answer given at once whose parse ends after its turn and the view's follow at the
// turn's end: once every block is drawn, over the turns after, the view still shows the answer's start,
// as it did when the turn ended, never swept down to its end by the rows made below. Its rows come
// before the turn's end, or (as on a busy machine) during the turn's end's 200-ms scroll to the end,
// which does not follow them down though their raw start is taller than the view.
TEST_F(OpenChat, ALongAnswerGivenAtOnceReadsFromItsStartOnceDrawn)
{
    struct Case {
        const char* name;
        int height;
        bool rowsDuringTheScroll;
    };
    // The tall view holds the answer's raw start, a paragraph of prose, which stands in for its blocks
    // until they come.
    for (const Case& c : {Case{"rows before the turn's end", 1100, false}, Case{"rows during the turn's end scroll", 360, true}}) {
        SCOPED_TRACE(c.name);
        const VornChatEntry latest = chatEndingInAnAsk(0);
        chat->setTailPin({true, 0});
        show({720, c.height});
        StudioTest::settle();
        parts.parser->hold();
        struct LetGo {
            CountingParser& parser;
            ~LetGo() { parser.letGo(); }
        } letGo{*parts.parser};
        chat->setTurning(true);
        chat->setTurnAnchorID(latest.id);
        const QString answer = QStringLiteral("The first take keeps the bass low. ").repeated(120) + "\n\n" + everykind::answer(12, 3000);
        const auto giveTheAnswer = [&] {
            chat->editTranscript([&](auto& entries) { entries.back().text = answer; });
            chat->bumpScroll(true);
        };
        if (!c.rowsDuringTheScroll)
            giveTheAnswer();
        chat->setTurning(false);
        chat->setTurnAnchorID(std::nullopt);
        if (c.rowsDuringTheScroll) {
            ASSERT_FALSE(scrollEnded()) << "the turn's end scrolls to the transcript's end";
            giveTheAnswer();
        }
        VornChatAnswerRow* row = nullptr;
        ASSERT_TRUE(StudioTest::waitUntil([&] {
            row = view->findChild<VornChatAnswerRow*>();
            return row && !parts.parser->taken().empty() && scrollEnded();
        }, 30));
        StudioTest::settle();
        const QScrollBar* bar = view->transcript()->verticalScrollBar();
        QWidget* viewport = view->transcript()->viewport();
        const auto firstLineShows = [&](const QWidget* start) {
            const int top = start->mapTo(viewport, QPoint()).y();
            return top >= 0 && top < viewport->height();
        };
        if (c.rowsDuringTheScroll)
            ASSERT_GT(row->reply()->rawText()->height(), viewport->height()) << "the raw start reaches below the view";
        ASSERT_TRUE(firstLineShows(row->reply()->rawText()))
            << "the answer's start did not show as its turn ended; the view stands at " << bar->value() << " of " << bar->maximum();
        parts.parser->letGo();
        ASSERT_TRUE(StudioTest::waitUntil([&] {
            VornChatReply* reply = row->reply();
            return !reply->viewModel().isParsing() && reply->showsBlocks()
                   && reply->renderer()->drawnCount() == reply->renderer()->blockCount();
        }, 240));
        StudioTest::settle();
        ASSERT_GT(bar->maximum(), 10 * viewport->height()) << "the answer reaches far below the view";
        EXPECT_TRUE(firstLineShows(row->reply()->renderer()->blockView(0)))
            << "the answer's first block stands outside the view, which stands at " << bar->value() << " of " << bar->maximum();
    }
}

// An answer of many fences, each with a language, streamed into a transcript narrower than their copy
// buttons in one line: when the stream ends the buttons wrap inside the row, and the reply keeps the
// width it streamed at (a reply any wider lays its whole answer out again).
TEST_F(OpenChat, AtTheStreamsEndTheAnswerKeepsItsWidth)
{
    // Rows enough above that the transcript scrolls all along: its scroll bar showing up would narrow it.
    chatEndingInAnAsk(12);
    show({720, 520});
    StudioTest::settle();
    ASSERT_TRUE(view->transcript()->verticalScrollBar()->isVisible());
    chat->setTurning(true);
    chat->setStreamingEntryID(chat->transcript().back().id);
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("Step %1 sets the delay.\n\n```python\ndelay.time = %1\n```\n\n").arg(i);
    chat->editTranscript([&](auto& entries) { entries.back().text = text; });
    VornChatAnswerRow* row = nullptr;
    ASSERT_TRUE(StudioTest::waitUntil([&] {
        const auto rows = view->findChildren<VornChatAnswerRow*>();
        row = rows.isEmpty() ? nullptr : rows.back();
        return row && row->isStreaming() && row->reply()->showsBlocks() && !row->reply()->viewModel().isParsing();
    }, 30));
    StudioTest::settle();
    const int streamedAt = row->reply()->width();
    QWidget* viewport = view->transcript()->viewport();
    ASSERT_GT(streamedAt, 0);

    chat->setStreamingEntryID(std::nullopt);
    chat->setTurning(false);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !row->isStreaming() && row->copyCodeButtons().size() == 12; }, 10));
    StudioTest::settle();
    EXPECT_EQ(row->reply()->width(), streamedAt);
    EXPECT_LE(row->width(), viewport->width());
    const QRect inside = row->rect();
    int lines = 0;
    int lastTop = -1;
    for (ChipButton* button : row->copyCodeButtons()) {
        const QRect at(button->mapTo(row, QPoint()), button->size());
        EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
        EXPECT_TRUE(inside.contains(at)) << button->objectName().toStdString() << " stands outside its row";
        if (at.top() != lastTop)
            ++lines;
        lastTop = at.top();
    }
    EXPECT_GT(lines, 1) << "the buttons wrap";
    StudioTest::grabBothAppearances(*row, "ZorloView", "answer-many-fences");
}

// ----- approvals

struct CardTools : VornStudioToolPort {
    QStringList ran;
    QStringList names() const override { return {"wipe_take"}; }
    std::vector<VornClientToolDef> clientToolDefs() const override { return {}; }
    std::vector<VornAPIKit::JSONValue> schemas() const override { return {}; }
    std::optional<QString> refusal(const QString&, const Arguments&) const override { return std::nullopt; }
    std::optional<QString> approval(const QString&, const Arguments&) const override { return QStringLiteral("it deletes a take"); }
    QString stepTitle(const VornDeviceToolCall& call) const override { return call.name; }
    std::optional<QString> detail(const VornDeviceToolCall&) const override { return QStringLiteral("Track 2"); }
    QCoro::Task<VornDeviceToolResult> execute(QString tool, Arguments) override
    {
        ran << tool;
        co_return VornDeviceToolResult::success("wiped", std::nullopt);
    }
};

TEST_F(OpenChat, TheApprovalCardAnswersThroughTheStore)
{
    auto tools = std::make_shared<CardTools>();
    store->studioTools = tools;
    chat->setTranscript({ask("Wipe the take on track 2")});
    show();
    struct Case {
        const char* button; // none: Escape
        QStringList ran;
        bool remembered;
    } cases[] = {
        {"panel.vorny.approval.deny", {}, false},
        {nullptr, {}, false},
        {"panel.vorny.approval.allow", {"wipe_take"}, false},
        {"panel.vorny.approval.allowForChat", {"wipe_take"}, true},
    };
    for (const Case& c : cases) {
        tools->ran.clear();
        chat->setTurning(true);
        auto task = store->execute({"c1", "wipe_take", R"({"track":"Track 2"})"}, chat);
        ASSERT_TRUE(StudioTest::waitUntil([&] { return one(*view, "panel.vorny.approval") != nullptr; }, 10)) << (c.button ? c.button : "escape");
        if (c.button)
            QTest::mouseClick(one(*view, c.button), Qt::LeftButton);
        else
            QTest::keyClick(view.get(), Qt::Key_Escape);
        ASSERT_TRUE(StudioTest::waitUntil([&] { return task.isReady(); }, 10));
        EXPECT_FALSE(chat->pendingApproval());
        EXPECT_EQ(tools->ran, c.ran) << (c.button ? c.button : "escape");
        EXPECT_EQ(chat->approvedTools().contains("wipe_take"), c.remembered);
        StudioTest::settle();
        EXPECT_FALSE(one(*view, "panel.vorny.approval")) << "the card goes with the answer";
        chat->setTurning(false);
    }
    // Allowed for the chat: the next call runs without a card.
    tools->ran.clear();
    auto task = store->execute({"c2", "wipe_take", "{}"}, chat);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return task.isReady(); }, 10));
    EXPECT_EQ(tools->ran, QStringList{"wipe_take"});
}

// ----- drops

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

TEST_F(OpenChat, ADropReadsOnlyWhatAnAttachmentHoldsOffTheMainThread)
{
    const fs::path files = StudioTest::scratch("zorlo-drop");
    {
        std::ofstream(files / "notes.txt") << "Verse: palm-muted, drive at 6.\n";
    }
    const fs::path fifo = files / "pipe.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path take = files / "take.wav";
    {
        std::ofstream wav(take, std::ios::binary);
        wav << "RIFF";
    }
    fs::resize_file(take, 2ull * 1024 * 1024 * 1024); // sparse: two gigabytes of nothing on disk
    const fs::path missing = files / "gone.txt";      // unreadable: not there any more
    // A name that is not UTF-8, as a file manager's drop names it: its bytes percent-encoded.
    fs::create_directories(files.string() + "/bad\xff\xfe");
    std::ofstream(files.string() + "/bad\xff\xfe/chords\xff.txt") << "Am F C G\n";
    const QUrl notUtf8 = QUrl::fromEncoded(QUrl::fromLocalFile(QString::fromStdString(files.string())).toEncoded() +
                                           "/bad%FF%FE/chords%FF.txt");
    show();

    const long before = residentKiB();
    qint64 longestStall = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, sinceTick.restart());
    });
    ticker.start(5);
    const QList<QUrl> urls{QUrl::fromLocalFile(QString::fromStdString((files / "notes.txt").string())), notUtf8,
                           QUrl::fromLocalFile(QString::fromStdString(missing.string())),
                           QUrl::fromLocalFile(QString::fromStdString(fifo.string())),
                           QUrl::fromLocalFile(QString::fromStdString(take.string())), QUrl("https://example.com/riff.wav")};
    sinceTick.restart();
    ASSERT_TRUE(view->takeDrop(urls));
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !view->isReadingDrop(); }, 30));
    ticker.stop();
    const long grown = residentKiB() - before;

    ASSERT_EQ(chat->attachments().size(), 3u);
    EXPECT_EQ(chat->attachments()[0].filename, "notes.txt");
    EXPECT_EQ(std::get<VornChatAttachment::Text>(chat->attachments()[0].payload).text, "Verse: palm-muted, drive at 6.\n");
    EXPECT_EQ(chat->attachments()[1].filename.toStdString(), "chords\uFFFD.txt");
    EXPECT_EQ(std::get<VornChatAttachment::Text>(chat->attachments()[1].payload).text, "Am F C G\n");
    EXPECT_EQ(chat->attachments()[2].filename, "take.wav");
    EXPECT_TRUE(std::holds_alternative<VornChatAttachment::Other>(chat->attachments()[2].payload));
    if (PeakMemory::peaksAreTheProgramsOwn)
        EXPECT_LT(grown, 10 * 1024) << "KiB grown while reading";
    EXPECT_LE(longestStall, 50) << "ms the event loop stood still";
    // A text past the limit is cut to what an attachment holds, read no further.
    {
        std::ofstream big(files / "big.md");
        for (int i = 0; i < 60'000; ++i)
            big << "éé\n";
    }
    const auto attachment = VornChatAttachmentReader::readOne(QUrl::fromLocalFile(QString::fromStdString((files / "big.md").string())));
    ASSERT_TRUE(attachment);
    EXPECT_EQ(std::get<VornChatAttachment::Text>(attachment->payload).text.size(), VornChatAttachment::textLimit);
}

} // namespace zorlo_stream
