/*
 * Checks the chat input block at three levels: the style functions that work out modes, sentences
 * and sends from plain values, the widget as a parsed document draws it, and the widget built
 * directly with a send handler. The style test pins the rules that the widget tests then see at
 * work through clicks, keys and label text. Without a handler the composer still takes text and
 * mode choices but reports nothing; with one, each send lands in a list that the test compares.
 * Steps within a widget test build on each other, since the draft, the chosen mode and the list of
 * sends carry over.
 */
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/RoutedChatInput/RoutedChatInputBlockView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
using RoutedStyle = VornRoutedChatInputStyle;

namespace {

TEST(RoutedChatInputStyle, ModesSelectionAndSentences)
{
    // Entries are trimmed and blank ones dropped, but duplicates stay: five entries become three,
    // with "ask" twice.
    EXPECT_EQ(RoutedStyle::cleanedModes({" ask ", "", "ask", "plan", " \n"}), (QStringList{"ask", "ask", "plan"}));
    // An index outside the modes falls back to the first instead of being clamped to the last: 7
    // of 3 gives 0, and so does 3 of 3, one past the end. With a count of zero or less there is
    // nothing to choose, so the result is empty.
    const struct {
        int index, count;
        std::optional<int> chosen;
    } selections[] = {{1, 3, 1}, {7, 3, 0}, {-1, 3, 0}, {3, 3, 0}, {0, 0, std::nullopt}, {2, -1, std::nullopt}};
    for (const auto& c : selections) EXPECT_EQ(RoutedStyle::selection(c.index, c.count), c.chosen) << c.index << "/" << c.count;

    // Each expected style is compared whole, so a new field in it has to be filled in here too. A
    // draft of three spaces counts as blank, just like an empty one: the flag after the
    // placeholder is true and the one after the sentence is false, while "hi" turns both round.
    const struct {
        const char* name;
        QString action;
        std::optional<QString> placeholder;
        QStringList modes;
        int index;
        QString draft;
        RoutedStyle style;
    } cases[] = {
        {"blank prompt, no action", "", " \n ", {}, 0, "   ",
         {"Type a message…", true, {}, std::nullopt, std::nullopt, "", false, "no action — the parser dropped an external target", false,
          "Chat input — no action — the parser dropped an external target"}},
        {"padded prompt and action", " /api/chat ", "  Ask Vorny  ", {"ask", "build", "plan"}, 1, "hi",
         {"Ask Vorny", false, {"ask", "build", "plan"}, 1, "build", "/api/chat", true, "posts to /api/chat", true,
          "Chat input — posts to /api/chat"}},
        {"an index past the modes is the first", "/api/chat", {}, {"ask", "build", "plan"}, 7, "",
         {"Type a message…", true, {"ask", "build", "plan"}, 0, "ask", "/api/chat", true, "posts to /api/chat", false,
          "Chat input — posts to /api/chat"}},
    };
    for (const auto& c : cases) EXPECT_EQ(RoutedStyle::resolve(c.action, c.placeholder, c.modes, c.index, c.draft), c.style) << c.name;
    // With index and draft left out, the single mode is the selected one.
    EXPECT_EQ(RoutedChatInputBlockView::style("/api/chat", std::nullopt, {"ask"}).selectedMode, QStringLiteral("ask"));

    QList<VornRoutedChatSend> heard;
    const RoutedStyle::OnSend record = [&](const VornRoutedChatSend& sent) { heard << sent; };
    // The trimmed message is both returned and passed to the handler.
    EXPECT_EQ(RoutedStyle::send("  Ship it\n", QString("build"), record), (VornRoutedChatSend{"Ship it", "build"}));
    EXPECT_EQ(RoutedStyle::send("   ", QString("build"), record), std::nullopt);
    // Without a handler nothing counts as sent, even though the draft has text.
    EXPECT_EQ(RoutedStyle::send("Ship it", std::nullopt, {}), std::nullopt);
    // One entry after three calls shows that the blank draft never reached the handler.
    EXPECT_EQ(heard, (QList<VornRoutedChatSend>{{"Ship it", "build"}}));
}

class RoutedChatInputHost : public KitDocumentWindow {
protected:
    RoutedChatInputHost() : KitDocumentWindow(440, 300) {}
    VornRoutedChatInput* draw(const QString& markup)
    {
        drawDocument(markup);
        // The view is looked up by type and object name, and null is returned if the markup drew
        // none. Fetch the input again after each draw, as the tests do, because a pointer from an
        // earlier draw may not be the one on show.
        auto* view = renderer->findChild<RoutedChatInputBlockView*>(QStringLiteral("vorndoc.chatInput"));
        return view ? view->input() : nullptr;
    }
};

TEST_F(RoutedChatInputHost, ADocumentDrawsTheInertComposer)
{
    VornRoutedChatInput* input = draw(QStringLiteral("::chat-input[action=/api/chat placeholder=\"Ask Vorny\"]\nmodes: ask | build | plan\n::\n"));
    ASSERT_NE(input, nullptr);
    // Stops the test here on a wrong count, as the lines below index into the chips.
    ASSERT_EQ(input->chips().size(), 3);
    EXPECT_TRUE(input->chips()[0]->isChecked());
    EXPECT_EQ(input->field()->placeholderText(), QStringLiteral("Ask Vorny"));
    EXPECT_EQ(input->stateRow()->text(), QStringLiteral("posts to /api/chat"));
    // The action comes from the document, so the label must show any markup in it literally.
    EXPECT_EQ(input->stateRow()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(input->sendButton()->isEnabled());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(input)->text(QAccessible::Name), QStringLiteral("Chat input — posts to /api/chat"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(input->field())->text(QAccessible::Name), QStringLiteral("Message input"));
    // Geometry: 14 around, 10 between the rows, 6 between chips, 8 between field and button.
    EXPECT_EQ(input->chips()[0]->mapTo(input, QPoint()), QPoint(14, 14));
    // QRect::right() is x plus width minus 1, hence the extra 1: a chip at 14 that is 40 wide has
    // its right at 53, and with the next at 60 the gap is 60 - 53 - 1 = 6.
    EXPECT_EQ(input->chips()[1]->x() - input->chips()[0]->geometry().right() - 1, 6);
    EXPECT_EQ(input->sendButton()->x() - input->well()->geometry().right() - 1, 8);
    EXPECT_EQ(input->sendButton()->size(), QSize(18, 18));
    grabOnSchemeGround(*window, "vorndockit-routed-chat-input", "document");

    // Unbound: the reader may type and choose; Return keeps the draft and the button empties it.
    QTest::mouseClick(input->chips()[1], Qt::LeftButton);
    EXPECT_TRUE(input->chips()[1]->isChecked());
    EXPECT_FALSE(input->chips()[0]->isChecked());
    QTest::keyClicks(input->field(), QStringLiteral("Ship it"));
    QTest::keyClick(input->field(), Qt::Key_Return);
    EXPECT_EQ(input->field()->text(), QStringLiteral("Ship it"));
    // Only the draft decides this: the button is enabled although no handler is bound.
    EXPECT_TRUE(input->sendButton()->isEnabled());
    QTest::mouseClick(input->sendButton(), Qt::LeftButton);
    EXPECT_TRUE(input->field()->text().isEmpty());

    // A re-parse with fewer modes keeps the raw choice and falls back to the first chip.
    input->choose(2);
    input = draw(QStringLiteral("::chat-input[action=/api/chat]\nmodes: ask\n::\n"));
    // The index reported is the raw choice, not the checked chip: 2 is kept, but with one mode it
    // resolves to 0.
    EXPECT_EQ(input->selectedIndex(), 2);
    EXPECT_TRUE(input->chips()[0]->isChecked());

    // An external target was dropped by the parser: the sentence says so.
    input = draw(QStringLiteral("::chat-input[action=https://elsewhere.example/chat]\n::\n"));
    // A dropped target reads the same as an action that was blank from the start.
    EXPECT_EQ(input->stateRow()->text(), QStringLiteral("no action — the parser dropped an external target"));
    EXPECT_TRUE(input->chips().isEmpty());
    EXPECT_EQ(input->field()->placeholderText(), QStringLiteral("Type a message…"));
}

TEST_F(RoutedChatInputHost, ABoundComposerSendsTheTrimmedDraftWithTheChosenMode)
{
    // Declared before the inputs, whose handlers hold it by reference, so that it outlives them.
    QList<VornRoutedChatSend> heard;
    VornRoutedChatInput input({QStringLiteral("/api/chat"), std::nullopt, {"ask", "build", "plan"},
                               [&](const VornRoutedChatSend& sent) { heard << sent; }});
    input.resize(420, input.sizeHint().height());
    input.show();
    QTest::mouseClick(input.chips()[1], Qt::LeftButton);
    QTest::keyClicks(input.field(), QStringLiteral("  Ship it"));
    QTest::keyClick(input.field(), Qt::Key_Return);
    EXPECT_EQ(heard, (QList<VornRoutedChatSend>{{"Ship it", "build"}}));
    // Unlike the unbound composer, Return clears the field here, while the chosen mode stays for
    // the next message.
    EXPECT_TRUE(input.field()->text().isEmpty());
    EXPECT_TRUE(input.chips()[1]->isChecked());
    // A blank draft on Return empties the field and sends nothing.
    QTest::keyClicks(input.field(), QStringLiteral("   "));
    QTest::keyClick(input.field(), Qt::Key_Return);
    // Still the one earlier send.
    EXPECT_EQ(heard.size(), 1);
    EXPECT_TRUE(input.field()->text().isEmpty());

    VornRoutedChatInput modeless({QStringLiteral("/api/chat"), std::nullopt, {}, [&](const VornRoutedChatSend& sent) { heard << sent; }});
    modeless.show();
    QTest::keyClicks(modeless.field(), QStringLiteral("hello"));
    QTest::mouseClick(modeless.sendButton(), Qt::LeftButton);
    // The list is shared with the first composer, so this send is its second entry; the check also
    // guards the index below.
    ASSERT_EQ(heard.size(), 2);
    // With no modes the message carries an empty mode, not an empty string.
    EXPECT_EQ(heard[1], (VornRoutedChatSend{"hello", std::nullopt}));

    // Built with no arguments, it falls back to the same placeholder as a document that gives
    // none.
    VornRoutedChatInput plain;
    EXPECT_TRUE(plain.chips().isEmpty());
    EXPECT_EQ(plain.field()->placeholderText(), QStringLiteral("Type a message…"));
    EXPECT_FALSE(plain.sendButton()->isEnabled());
}

} // namespace
