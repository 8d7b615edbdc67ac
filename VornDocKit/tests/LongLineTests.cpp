// One line far wider than any screen: prose, a callout's title and a table cell are laid out in pieces no longer
// than the bound, drawn where they are seen, and selected, copied and clicked as one text.
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/Callout/VornCallout.h"
#include "VornDocKit/Blocks/DataTable/VornDataTable.h"
#include "VornDocKit/Blocks/Details/VornDetails.h"
#include "VornDocKit/Blocks/Markdown/VornDocProsePieces.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"

#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

constexpr qsizetype bound = VornDocProsePieces::bound;

QString longLine(qsizetype characters)
{
    const QString words = QStringLiteral("the low end sits under the kick and the bass sits beside it ");
    QString line;
    while (line.size() < characters) line += words;
    return line.trimmed();
}

TEST(ProsePieces, CutAtABreakASpaceOrTheBoundNeverInsideACharacter)
{
    const QString pair = QStringLiteral("\U0001F3B8");  // a guitar: one character in two halves
    struct Case {
        const char* name;
        QString text;
        std::vector<QString> pieces;
    };
    const Case cases[] = {
        {"within the bound", QStringLiteral("0123456789"), {QStringLiteral("0123456789")}},
        {"a paragraph break in the second half is the end and belongs to neither",
         QStringLiteral("abcdefg\nhijklmnop"), {QStringLiteral("abcdefg"), QStringLiteral("hijklmnop")}},
        {"after the last space", QStringLiteral("abc defg hijklm"), {QStringLiteral("abc defg "), QStringLiteral("hijklm")}},
        {"a break in the first half only: the space", QStringLiteral("ab\ncdef ghijklm"),
         {QStringLiteral("ab\ncdef "), QStringLiteral("ghijklm")}},
        {"no space: at the bound", QStringLiteral("abcdefghijklmnopqrstuvwxy"),
         {QStringLiteral("abcdefghij"), QStringLiteral("klmnopqrst"), QStringLiteral("uvwxy")}},
        {"a pair across the bound stays whole", QStringLiteral("abcdefghi") + pair + QStringLiteral("jkl"),
         {QStringLiteral("abcdefghi"), pair + QStringLiteral("jkl")}},
        {"a combining mark stays with its letter", QStringLiteral("abcdefghie\u0301jkl"),
         {QStringLiteral("abcdefghi"), QStringLiteral("e\u0301jkl")}},
    };
    for (const Case& c : cases) {
        std::vector<QString> pieces;
        for (const auto& [start, end] : VornDocProsePieces::split(c.text, 10)) pieces.push_back(c.text.mid(start, end - start));
        EXPECT_EQ(pieces, c.pieces) << c.name;
    }
}

class LongLine : public KitDocumentWindow {
protected:
    LongLine() : KitDocumentWindow(600, 700) {}
    // The first view of type T the document draws (the kit's views carry no meta-object of their own).
    template <typename T> T* drawn(const QString& markup)
    {
        drawDocument(markup);
        for (QWidget* child : renderer->findChildren<QWidget*>())
            if (auto* view = dynamic_cast<T*>(child)) return view;
        return nullptr;
    }
};

TEST_F(LongLine, AProseLineIsDrawnInPiecesAndCopiesWhole)
{
    const QString line = longLine(12 * bound);
    auto* prose = drawn<VornDocProseText>(line);
    ASSERT_NE(prose, nullptr);
    ASSERT_EQ(prose->plainText(), line);
    EXPECT_GE(prose->pieceCount(), 12);
    // Only what is in view was shaped, and no layout holds more than the bound.
    EXPECT_GT(prose->longestLayout(), 0);
    EXPECT_LE(prose->longestLayout(), bound);
    // As tall as its lines: some seventy characters to a line of 600 points.
    const int tall = prose->heightForWidth(prose->width());
    EXPECT_GT(tall, line.size() / 120 * QFontMetrics(prose->style().font).height());
    grabOnSchemeGround(*window, "vorndockit-long-line", "prose");

    // A drag from the top line down through several pieces selects what lies between, across them.
    const QPoint top(prose->contentsRect().left() + 40, prose->contentsRect().top() + 4);
    const QPoint far(prose->contentsRect().left() + 200, tall / 2);
    QTest::mousePress(prose, Qt::LeftButton, {}, top);
    QTest::mouseMove(prose, far);
    QTest::mouseRelease(prose, Qt::LeftButton, {}, far);
    const QString dragged = prose->selectedText();
    EXPECT_GT(dragged.size(), 4 * bound);
    EXPECT_EQ(line.mid(line.indexOf(dragged.left(200)), dragged.size()), dragged);
    EXPECT_LE(prose->longestLayout(), bound);

    // All of it, copied, is the whole line.
    QTest::keyClick(prose, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(prose, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), line);
}

TEST_F(LongLine, ALinkAtTheEndOfTheLineIsFoundInItsPiece)
{
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scope(recording);
    const QString line = longLine(5 * bound) + QStringLiteral(" [the manual](https://oxbane.example/manual)");
    auto* prose = drawn<VornDocProseText>(line);
    ASSERT_NE(prose, nullptr);
    EXPECT_GE(prose->pieceCount(), 5);
    // The link is on the last line: look for it from the bottom up.
    std::optional<QPoint> link;
    const int tall = prose->heightForWidth(prose->width());
    for (int y = tall - 1; y > tall - 400 && !link; y -= 2)
        for (int x = 0; x < prose->width() && !link; x += 4)
            if (prose->linkAt({x, y}) == QStringLiteral("https://oxbane.example/manual")) link = QPoint(x, y);
    ASSERT_TRUE(link);
    EXPECT_TRUE(prose->linkAt({link->x(), 6}).isEmpty());
    QTest::mouseClick(prose, Qt::LeftButton, {}, *link);
    ASSERT_EQ(recording->opened.size(), 1);
    EXPECT_EQ(recording->opened[0], QUrl("https://oxbane.example/manual"));
    EXPECT_LE(prose->longestLayout(), bound);
}

TEST_F(LongLine, ACalloutTitleOfMegabytesIsProseInPiecesAnOrdinaryOneALabel)
{
    const QString title = longLine(6 * bound);
    auto* callout = drawn<VornCallout>(QStringLiteral("::callout[type=info title=\"%1\"]\nBody.\n::\n").arg(title));
    ASSERT_NE(callout, nullptr);
    ASSERT_NE(callout->longTitle(), nullptr);
    EXPECT_TRUE(callout->titleLabel()->isHidden());
    EXPECT_TRUE(callout->titleLabel()->text().isEmpty());
    EXPECT_EQ(callout->longTitle()->plainText(), title);
    EXPECT_EQ(callout->longTitle()->style().font, callout->titleLabel()->font());
    EXPECT_GE(callout->longTitle()->pieceCount(), 6);
    EXPECT_LE(callout->longTitle()->longestLayout(), bound);
    // The title stands between the symbol and the right edge, above the body.
    EXPECT_GT(callout->longTitle()->x(), callout->symbolMark()->geometry().right());
    EXPECT_LT(callout->longTitle()->geometry().bottom(), callout->body()->y());
    grabOnSchemeGround(*window, "vorndockit-long-line", "callout-title");

    callout = drawn<VornCallout>(QStringLiteral("::callout[type=info title=\"Heads up\"]\nBody.\n::\n"));
    ASSERT_NE(callout, nullptr);
    EXPECT_EQ(callout->longTitle(), nullptr);
    EXPECT_EQ(callout->titleLabel()->text(), QStringLiteral("Heads up"));
    EXPECT_FALSE(callout->titleLabel()->isHidden());
}

// A disclosure's long title is prose in pieces too, and a click on it still opens the disclosure.
TEST_F(LongLine, ADisclosureTitleOfMegabytesIsProseInPiecesAndItsRowStillOpens)
{
    const QString title = longLine(3 * bound);
    auto* details = drawn<VornDetails>(QStringLiteral(":::details[title=\"%1\"]\nThe sends go post-fader.\n:::\n").arg(title));
    ASSERT_NE(details, nullptr);
    ASSERT_NE(details->longTitle(), nullptr);
    EXPECT_TRUE(details->titleLabel()->isHidden());
    EXPECT_EQ(details->longTitle()->plainText(), title);
    EXPECT_LE(details->longTitle()->longestLayout(), bound);
    ASSERT_FALSE(details->isExpanded());
    // A click where the title stands goes where Qt routes it: to the disclosure's row.
    const QPoint at = details->longTitle()->mapTo(window.get(), QPoint(20, 8));
    QWidget* target = window->childAt(at);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window.get(), at));
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_TRUE(details->isExpanded());
}

// A cell of megabytes wraps in a reading column as tall as its lines, instead of one line millions of
// points wide; its neighbours keep their own widths.
TEST_F(LongLine, ATableCellOfMegabytesWrapsInItsColumn)
{
    const QString cell = longLine(4 * bound);
    auto* table = drawn<VornDataTable>(QStringLiteral("| Take | Notes |\n|---|---|\n| 1 | %1 |\n| 2 | short |\n").arg(cell));
    ASSERT_NE(table, nullptr);
    VornDataTableGrid* grid = table->grid();
    ASSERT_EQ(grid->cellText(1, 1), cell);
    const QRectF notes = grid->cellRect(1, 1);
    EXPECT_LE(notes.width(), 700);
    const qreal line = QFontMetricsF(table->style().cellFont()).height();
    EXPECT_GT(notes.height(), cell.size() / 150 * line);
    EXPECT_LT(grid->cellRect(2, 1).height(), 3 * line);
    // Drawn where it is seen, the first lines of the cell show ink.
    const QImage image = grid->grab(QRect(notes.topLeft().toPoint(), QSize(int(notes.width()), 60))).toImage();
    int inked = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) inked += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(inked, 100);
}

} // namespace
