/*
 * Puts hostile text into conversation blocks and a board, and checks that they still draw, keep
 * the text plain and take input. One helper builds the string of control characters and image
 * markup. The first test sets it into one long document, draws that in the fixture's window and
 * then finds the blocks by widget type to press further. The second builds a board directly with
 * ten thousand cards and drops one through its encoded payload.
 */
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Board/VornBoard.h"
#include "VornDocKit/Blocks/ChatThread/ChatThreadBlockView.h"
#include "VornDocKit/Blocks/ChipInput/ChipInputBlockView.h"
#include "VornDocKit/Blocks/RecipientPicker/RecipientPickerBlockView.h"
#include "VornDocKit/Blocks/Turn/TurnBlockView.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

class ConversationHostile : public KitDocumentWindow {
protected:
    ConversationHostile() : KitDocumentWindow(520, 1600) {}
};

// Every control character but the line break, the unit separator a board drag splits at, and markup a
// rich-text reader would take for an image.
QString hostileWords()
{
    QString words;
    // Starts at 1, so NUL is not among them: 31 values less the line break leave 30 characters. A
    // line break would end the row of block markup the words are set into.
    for (char16_t c = 1; c < 0x20; ++c)
        if (c != u'\n') words += QChar(c);
    return words + QStringLiteral(" <img src=\"file:///etc/passwd\" onerror=x> <b>bold</b>");
}

TEST_F(ConversationHostile, LongTextsControlCharactersAndMarkupDrawAsPlainText)
{
    const QString words = hostileWords();
    // 65536 letters without a space, so word wrapping finds no place to break the run.
    const QString huge = QString(64 * 1024, u'W');
    QString markup;
    markup += QStringLiteral("::chat-input-simple[placeholder=\"") + huge + QStringLiteral("\"]\n::\n\n");
    markup += QStringLiteral("::chat-thread[source=\"") + words + QStringLiteral("\"]\n- them[sender=\"") + words +
              QStringLiteral("\" reactions=\"") + words + QStringLiteral(":4294967295:mine\"] ") + huge + words +
              QStringLiteral("\n- own ") + words + QStringLiteral("\n::\n\n");
    markup += QStringLiteral("::chat-input[action=/api/chat]\nmodes: ") + words + QStringLiteral(" | ") + huge + QStringLiteral("\n::\n\n");
    markup += QStringLiteral("::turn[participant=\"") + words + QStringLiteral("\" model=\"") + huge + QStringLiteral("\"]\n") + words +
              QStringLiteral("\n::\n\n");
    markup += QStringLiteral("::chip-input[label=\"") + words + QStringLiteral("\" source=\"") + huge + QStringLiteral("\"]\n- ") + words +
              QStringLiteral("\n- ") + huge + QStringLiteral("\n::\n\n");
    markup += QStringLiteral("::recipient-picker[source=\"") + words + QStringLiteral("\" mode=\"") + huge +
              QStringLiteral("\" on-submit=\"/") + huge + QStringLiteral("\"]\n::\n\n");
    markup += QStringLiteral("::board[source=/api/tasks]\ncolumns: ") + words + QStringLiteral(" | ") + huge +
              QStringLiteral("\ncard-template: ") + huge + QStringLiteral("\n::\n\n");
    markup += QStringLiteral("::qr[mode=\"") + words + QStringLiteral("\"]\n::\n");
    drawDocument(markup);
    // Rendering into a pixmap runs the paint code here and now, whatever paint events the window
    // has had.
    window->grab();
    // The pattern is matched against object names, so a single widget named with this prefix fails
    // the check.
    EXPECT_TRUE(window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^vorndoc\\.placeholder\\."))).isEmpty());
    // No text the reader sees is read as rich text: no <img> reaches a document loader.
    for (QLabel* label : window->findChildren<QLabel*>()) EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    ASSERT_NE(window->findChild<ChipInputBlockView*>(), nullptr);
    VornChipInput* chips = window->findChild<ChipInputBlockView*>()->input();
    // One chip for each of the two authored rows, the control characters and the huge run.
    EXPECT_EQ(chips->committed().size(), 2);
    // The last 12 characters are a space and the bold markup, all of them printable, so they can
    // be typed as keys.
    QTest::keyClicks(chips->field(), words.right(12));
    QTest::keyClick(chips->field(), Qt::Key_Return);
    EXPECT_EQ(chips->committed().size(), 3);
    ASSERT_NE(window->findChild<TurnBlockView*>(), nullptr);
    ASSERT_NE(window->findChild<RecipientPickerBlockView*>(), nullptr);
    // The mode authored above is the huge run of letters, which must not be taken for the multiple
    // mode.
    EXPECT_FALSE(window->findChild<RecipientPickerBlockView*>()->picker()->style().isMulti);
    // Draws once more, now with the chip that was typed in.
    window->grab();
}

TEST(ConversationHostileBoard, TenThousandCardsDraw)
{
    // There is no fixture here, and a QWidget needs the application object before it is built.
    kitTestApp();
    QList<VornBoardCard> cards;
    cards.reserve(10000);
    const QString words = hostileWords();
    for (int i = 0; i < 10000; ++i)
        cards << VornBoardCard{QString::number(i), QStringLiteral("BUG"), 0xB91C1C, words + QString::number(i), words, QStringLiteral("High"),
                               QStringLiteral("bug"), QStringLiteral("javascript:alert(1)")};
    // Declared before the board because its callback holds a reference to this counter; the board
    // is destroyed first.
    int moves = 0;
    VornBoard board({.lanes = {{QStringLiteral("0"), words, 10000, cards}, {QStringLiteral("1"), QStringLiteral("DONE"), 0, {}}},
                     .onMove = [&](const VornBoardMove&) { ++moves; }});
    board.resize(560, 340);
    board.show();
    Platform::ViewKit::Testing::settleEvents();
    board.grab();
    EXPECT_EQ(board.style().cardCount, 10000);
    // A drag whose lane and card titles both hold the separator still hands the host one move.
    EXPECT_TRUE(board.drop(VornBoardStyle::encodeMove(cards[0].title, words), QStringLiteral("DONE")));
    // The return value alone would not show that the callback ran, or that it ran just once.
    EXPECT_EQ(moves, 1);
}

} // namespace
