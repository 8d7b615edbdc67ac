/*
 * Checks a read-only chat thread, from the functions that resolve its words and styles up to the
 * drawn widget. The table tests feed in sides, reactions and message lists and compare whole style
 * values, with the case name printed on a failure. The document tests draw markup, then measure
 * rows, sample pixels and read accessible names from the result. Both draw twice within one test,
 * so they also cover how a thread takes on changed content.
 */
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/ChatThread/ChatThreadBlockView.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

using Reaction = VornChatBubbleStyle::Reaction;
using Fill = VornChatBubbleStyle::Fill;

// Builds a message from the other side. The time comes last here, although the message stores it
// before the text, so that cases without one can leave it off. Own messages are written out in
// full, since the side is fixed.
VornChatMessage them(const char* sender, const char* text, QList<VornChatReaction> reactions = {}, std::optional<QString> time = {})
{
    return {VornChatSide::them, QString::fromUtf8(sender), std::move(time), QString::fromUtf8(text), std::move(reactions)};
}

TEST(ChatThreadStyle, SidesAndReactionWords)
{
    // Only "own" and "me" mean the viewer, whatever their case or outer whitespace. Everything
    // else lands on the other side without an error, including "you", "self" and a missing word.
    const struct {
        std::optional<QString> word;
        VornChatSide side;
    } sides[] = {{"own", VornChatSide::own},   {"Own", VornChatSide::own},   {"  ME \n", VornChatSide::own},
                 {"them", VornChatSide::them}, {"you", VornChatSide::them},  {"self", VornChatSide::them},
                 {"", VornChatSide::them},     {std::nullopt, VornChatSide::them}};
    for (const auto& c : sides) {
        EXPECT_EQ(VornChatSides::from(c.word), c.side) << c.word.value_or("(none)").toStdString();
        // The block view has its own test for the side, and it must agree with the shared reader
        // on every word in the table.
        EXPECT_EQ(ChatThreadBlockView::isOwn(c.word), c.side == VornChatSide::own);
    }
    EXPECT_EQ(VornChatSides::fromRaw(u"own"), VornChatSide::own);
    // The raw reader is exact about case and gives nothing for an unknown spelling, unlike the
    // lenient one above.
    EXPECT_EQ(VornChatSides::fromRaw(u"Own"), std::nullopt);
    EXPECT_EQ(VornChatSides::rawValue(VornChatSide::them), QStringLiteral("them"));

    // A count is printed from 2 upward, so 1, 0 and a missing count all leave the bare label. The
    // last row is the largest 32-bit unsigned value, which would come out wrong if it passed
    // through a signed int.
    const struct {
        const char* label;
        std::optional<std::uint32_t> count;
        const char* text;
    } labels[] = {{"Love", 2, "Love 2"}, {"+1", 4, "+1 4"}, {"Love", 1, "Love"}, {"Love", 0, "Love"}, {"Love", std::nullopt, "Love"},
                  {"Love", 4294967295u, "Love 4294967295"}};
    for (const auto& c : labels) EXPECT_EQ(ChatThreadBlockView::reactionLabel(c.label, c.count), QString::fromUtf8(c.text));
}

TEST(ChatThreadStyle, ThreadResolve)
{
    // The three numbers in the expected style are messages, own messages and reactions. One
    // message from each side, with "Love" and "+1" on the first, gives 2, 1, 2: reactions are
    // counted as entries, so their own counts of 2 and 4 are not added up. The leading flag is
    // true when there are no messages.
    const struct {
        const char* name;
        // The expected action names follow this order and not their values: "b", "c" and "a" still
        // give action, react, doc-open. A value of spaces is dropped, while a lone line break is
        // kept as a value.
        std::optional<QString> source, onAction, onReact, onDocOpen;
        QList<VornChatMessage> messages;
        VornChatThreadStyle style;
    } cases[] = {
        {"placard, bound, one action", "dyra.conversation", "run_action", {}, {}, {},
         {true, "Chat thread", "source: dyra.conversation", true, {"action"}, 0, 0, 0, false}},
        {"placard, unbound", {}, {}, {}, {}, {}, {true, "Chat thread", std::nullopt, false, {}, 0, 0, 0, false}},
        {"blank source and action; a line-break action counts", "   ", "  ", "\n", {}, {},
         {true, "Chat thread", std::nullopt, false, {"react"}, 0, 0, 0, false}},
        {"fixed action order", {}, "b", "c", "a", {}, {true, "Chat thread", std::nullopt, false, {"action", "react", "doc-open"}, 0, 0, 0, false}},
        {"counts", {}, {}, {}, {},
         {them("Pellor", "Hi", {{"Love", 2, true}, {"+1", 4, false}}), {VornChatSide::own, {}, {}, QStringLiteral("On it"), {}}},
         {false, "Chat thread", std::nullopt, false, {}, 2, 1, 2, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VornChatThreadStyle::resolve(c.source, c.onAction, c.onReact, c.onDocOpen, c.messages), c.style) << c.name;
}

TEST(ChatThreadStyle, BubbleResolve)
{
    // Sender and time are trimmed, and a time of spaces becomes no time. The message text stays as
    // authored: "**Done** " keeps its markers and its last space in the spoken line. An own
    // message keeps its sender in the style but does not show it, and is spoken as "You".
    const struct {
        const char* name;
        VornChatMessage message;
        VornChatBubbleStyle style;
    } cases[] = {
        {"other side with a sender", them(" Pellor ", "Hi", {}, QString("  1:42 PM ")),
         {VornChatSide::them, false, "Pellor", true, QString("1:42 PM"), {}, "Pellor: Hi"}},
        {"blank sender", them("  ", "Hi", {}, QString("   ")), {VornChatSide::them, false, "", false, std::nullopt, {}, "Hi"}},
        {"own never shows its sender", {VornChatSide::own, QString("Ada"), {}, QStringLiteral("**Done** "), {}},
         {VornChatSide::own, true, "Ada", false, std::nullopt, {}, "You: **Done** "}},
        {"reactions", them("", "x", {{"Love", 2, true}, {"+1", std::nullopt, false}}),
         {VornChatSide::them, false, "", false, std::nullopt,
          {Reaction{"Love 2", true, Fill::accentSoft, 0}, Reaction{"+1", false, Fill::tertiary, 1}}, "x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(VornChatBubbleStyle::resolve(c.message), c.style) << c.name;
    // The viewer's own reaction is otherwise marked by its fill, so the spoken label adds words
    // for it. Another person's reaction is read as its text alone.
    EXPECT_EQ((Reaction{"Love 2", true, Fill::accentSoft, 0}.accessibilityLabel()), QStringLiteral("Love 2, your reaction"));
    EXPECT_EQ((Reaction{"+1", false, Fill::tertiary, 1}.accessibilityLabel()), QStringLiteral("+1"));
}

// Draws a document with one thread and returns the widget, which lets a test compare rows across
// two draws.
class ChatThreadDocument : public KitDocumentWindow {
protected:
    ChatThreadDocument() : KitDocumentWindow(400, 600) {}
    // Gives null when the document holds no thread block, so the first result needs a check before
    // use.
    VornChatThread* draw(const QString& markup)
    {
        drawDocument(markup);
        auto* view = renderer->findChild<ChatThreadBlockView*>(QStringLiteral("vorndoc.chatThread"));
        return view ? view->thread() : nullptr;
    }
};

TEST_F(ChatThreadDocument, AuthoredMessagesDrawAsBubbles)
{
    // In the reactions attribute a bar separates entries and colons split label, count and the
    // viewer's mark. "Love:2:mine|+1:4" thus gives two reactions, the first of them the viewer's.
    VornChatThread* thread = draw(QStringLiteral(
        "::chat-thread[source=dyra.conversation on-react=react_to]\n"
        "- them[sender=\"Pellor\" time=\"1:42 PM\" reactions=\"Love:2:mine|+1:4\"] Shipping the **review** round today.\n"
        "- them[sender=\"Pellor\"] Second note.\n"
        "- own[time=\"1:45 PM\"] On it — the ledger is green.\n::\n"));
    ASSERT_NE(thread, nullptr);
    const VornChatThreadStyle style = thread->style();
    EXPECT_EQ(style, (VornChatThreadStyle{false, "Chat thread", "source: dyra.conversation", true, {"react"}, 3, 1, 2, true}));
    // Must stop the test on a wrong count, because the rows are taken by index right after it.
    ASSERT_EQ(thread->bubbles().size(), 3);
    VornChatBubble* first = thread->bubbles()[0];
    VornChatBubble* second = thread->bubbles()[1];
    VornChatBubble* own = thread->bubbles()[2];
    EXPECT_EQ(first->message().reactions, (QList<VornChatReaction>{{"Love", 2, true}, {"+1", 4, false}}));
    // No grouping: the same sender twice shows its line twice.
    EXPECT_FALSE(first->senderRect().isEmpty());
    EXPECT_FALSE(second->senderRect().isEmpty());
    // An empty rectangle means the part is not drawn; this message has neither reactions nor a
    // time.
    EXPECT_TRUE(second->reactionRects().isEmpty());
    EXPECT_TRUE(second->timeRect().isEmpty());
    // The other side hugs the leading edge, the own side the trailing edge, each leaving 40 free.
    EXPECT_EQ(first->bubbleRect().left(), 0);
    // The bubble's rectangle is in floating point, where the right edge is exactly left plus
    // width, so it can be compared with the row width directly. The row gap two lines down uses
    // integer geometry and has to take off one pixel.
    EXPECT_DOUBLE_EQ(own->bubbleRect().right(), own->width());
    EXPECT_LE(first->bubbleRect().width(), first->width() - 40);
    EXPECT_EQ(second->y() - first->geometry().bottom() - 1, 8);
    ASSERT_EQ(first->reactionRects().size(), 2);
    EXPECT_EQ(first->reactionRects()[1].left() - first->reactionRects()[0].right(), 4);
    EXPECT_EQ(first->reactionRects()[0].top() - first->bubbleRect().bottom(), 4);

    // Pixels: the own bubble on the accent, the other on the document card, the viewer's reaction on
    // the accent at 0.18.
    const QImage image = thread->grab().toImage();
    const VornTheme theme = VornDocEnvironment::of(thread).vornTheme;
    // The point lies 4 in from the bubble's edge at half height, clear of the rounded corners and
    // meant to hit plain ground instead of text. It is mapped to the thread because the image was
    // grabbed from the thread and not from the row.
    const QPoint ownInside = own->mapTo(thread, own->bubbleRect().topLeft().toPoint() + QPoint(4, own->bubbleRect().height() / 2));
    EXPECT_EQ(image.pixelColor(ownInside).rgb(), theme.accent.rgb());
    const QColor card = VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(thread);
    const QPoint firstInside = first->mapTo(thread, first->bubbleRect().topLeft().toPoint() + QPoint(4, first->bubbleRect().height() / 2));
    EXPECT_EQ(image.pixelColor(firstInside).rgb(), card.rgb());

    // One element each, read as speaker and authored text.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(first);
    // The name carries the authored markers unrendered. Having no children means that sender, time
    // and reactions are not offered as elements of their own.
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Pellor: Shipping the **review** round today."));
    EXPECT_EQ(spoken->childCount(), 0);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(own)->text(QAccessible::Name), QStringLiteral("You: On it — the ledger is green."));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(thread)->text(QAccessible::Name), QStringLiteral("Chat thread"));

    // Taps do nothing: no button anywhere.
    QTest::mouseClick(first, Qt::LeftButton, {}, first->bubbleRect().center().toPoint());
    EXPECT_EQ(spoken->role(), QAccessible::StaticText);
    grabOnSchemeGround(*window, "vorndockit-chat-thread", "document");

    // A re-parse that changes one message keeps every row.
    const QList<VornChatBubble*> before = thread->bubbles();
    thread = draw(QStringLiteral(
        "::chat-thread[source=dyra.conversation on-react=react_to]\n"
        "- them[sender=\"Pellor\" time=\"1:42 PM\" reactions=\"Love:3:mine|+1:4\"] Shipping the **review** round today.\n"
        "- them[sender=\"Pellor\"] Second note.\n"
        "- own[time=\"1:45 PM\"] On it — the ledger is green.\n::\n"));
    EXPECT_EQ(thread->bubbles(), before);
    // Shows that the kept row took the new data, which the pointer comparison alone would not
    // tell.
    EXPECT_EQ(thread->bubbles()[0]->style().reactions[0].text, QStringLiteral("Love 3"));
}

// With no messages the thread shows a placard instead, naming its source and still resolving its
// actions.
TEST_F(ChatThreadDocument, NoMessagesDrawsThePlacard)
{
    VornChatThread* thread = draw(QStringLiteral("::chat-thread[source=dyra.conversation on-action=run_action]\n::\n"));
    ASSERT_NE(thread, nullptr);
    ASSERT_NE(thread->placard(), nullptr);
    EXPECT_EQ(thread->placard()->icon(), QStringLiteral("bubble.left.and.bubble.right"));
    EXPECT_EQ(thread->placard()->label(), QStringLiteral("Chat thread"));
    EXPECT_EQ(thread->placard()->detail(), QStringLiteral("source: dyra.conversation"));
    EXPECT_EQ(thread->style().actions, QStringList{"action"});
    grabOnSchemeGround(*window, "vorndockit-chat-thread", "placard");
    thread = draw(QStringLiteral("::chat-thread\n::\n"));
    ASSERT_NE(thread->placard(), nullptr);
    // The second document names no source, so the detail must be gone and not left over from the
    // first draw.
    EXPECT_EQ(thread->placard()->detail(), std::nullopt);
}

} // namespace
