/*
 * Covers the board in three layers. The style functions are checked as plain values: resolved
 * state, skeleton lanes, drag payloads and lane widths. A document is then drawn and must come out
 * as a skeleton board. Last, boards are built directly from lanes and checked for layout, drops
 * and selection, where a payload made by `encodeMove` goes through `drop` to the host's callback.
 */
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/Board/BoardBlockView.h"
#include "VornDocKit/Primitives/VornDocBindingPreview.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"

#include <QAccessible>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

// Divides a drag payload into its two parts: source lane title first, card title after.
const QChar us(0x1F);

TEST(BoardStyle, ResolveCountsAndLabels)
{
    const VornBoardCard card{"1", "UX", 0x2F80ED, "Fix login", "ada", std::nullopt, "doc", std::nullopt};
    // The middle lane has neither a count nor cards, so the total of 5 cards below is 2 + 0 + 3.
    const QList<VornBoardLane> lanes{{"a", "To do", 2, {card, card}}, {"b", "Doing", std::nullopt, {}}, {"c", "Done", 3, {card, card, card}}};
    const VornBoardStyle live = VornBoardStyle::resolve(lanes, "  /api/tasks/board ", std::nullopt, false, false, true, true, false);
    EXPECT_EQ(live.mode, VornBoardMode::lanes);
    EXPECT_EQ(live.laneCount, 3);
    EXPECT_EQ(live.cardCount, 5);
    EXPECT_FALSE(live.isEmpty);
    // The source was passed with blanks around it. It is trimmed once, and the source line and the
    // spoken label both show the trimmed text.
    EXPECT_EQ(live.source, QStringLiteral("/api/tasks/board"));
    EXPECT_EQ(live.sourceLine, QStringLiteral("/api/tasks/board"));
    EXPECT_EQ(live.accessibilityLabel, QStringLiteral("Board of /api/tasks/board"));
    EXPECT_EQ(live.laneTitles, (QStringList{"To do", "Doing", "Done"}));
    EXPECT_TRUE(live.isDraggable);
    EXPECT_FALSE(live.isSelectable);
    EXPECT_TRUE(live.preload);
    // A source of blanks only counts as no source: there is no source line, and the spoken label
    // falls back to "data".
    const VornBoardStyle empty = VornBoardStyle::resolve({}, "  ", std::nullopt, true, true, false, false, false);
    EXPECT_EQ(empty.mode, VornBoardMode::skeleton);
    EXPECT_TRUE(empty.isStacked);
    EXPECT_TRUE(empty.isEmpty);
    EXPECT_EQ(empty.cardCount, 0);
    EXPECT_EQ(empty.sourceLine, std::nullopt);
    EXPECT_EQ(empty.accessibilityLabel, QStringLiteral("Board of data"));
    EXPECT_EQ(empty.label, QStringLiteral("Board"));

    // A template is shown on one line: split at line breaks, each part trimmed, blank parts
    // dropped, the rest joined with " / ". So "a\n b " becomes "a / b", and a template with
    // nothing left becomes nullopt, not an empty string.
    const std::pair<std::optional<QString>, std::optional<QString>> templates[] = {
        {std::nullopt, std::nullopt}, {QString(), std::nullopt}, {"\n\n", std::nullopt}, {"a\n b ", "a / b"},
        {"{{title}}\n\n  {{assignee}}  ", "{{title}} / {{assignee}}"}};
    for (const auto& [text, line] : templates) EXPECT_EQ(VornBoardStyle::templateLine(text), line);

    QStringList titles;
    for (const VornBoardLane& lane : VornBoardStyle::skeletonLanes({})) titles << lane.id + u':' + lane.title;
    EXPECT_EQ(titles, (QStringList{"0:To do", "1:In progress", "2:Done"}));
    // Blank column names count as undeclared, so three of them give the same number of lanes as an
    // empty list. The three here are the defaults and not the three blanks.
    EXPECT_EQ(VornBoardStyle::skeletonLanes({"", " \t", "  "}).size(), 3);
    const QList<VornBoardLane> doing = VornBoardStyle::skeletonLanes({"", " Doing "});
    ASSERT_EQ(doing.size(), 1);
    // Ids are numbered after blanks are dropped: " Doing " is second in the list, yet its lane
    // gets id "0".
    EXPECT_EQ(doing[0], (VornBoardLane{"0", "Doing", std::nullopt, {}}));
    // Mode names match by exact case, and an unknown one gives nullopt, leaving the fallback to
    // the caller.
    EXPECT_EQ(VornBoardModes::fromRaw(u"Lanes"), std::nullopt);
    EXPECT_EQ(VornBoardModes::fromRaw(u"lanes"), VornBoardMode::lanes);
}

TEST(BoardStyle, PayloadLaneWidthsAndRadii)
{
    // The arguments and the payload run in opposite orders: the card title is passed first, but
    // the lane title is written first.
    EXPECT_EQ(VornBoardStyle::encodeMove("Fix login", "To do"), QStringLiteral("To do") + us + QStringLiteral("Fix login"));
    struct Move {
        QString payload;
        std::optional<VornBoardMove> move;
    };
    // Decoding splits at the first separator only, so a title that contains one survives: "a", "b"
    // and "c" joined by it give lane "a" and the rest as title. An empty lane is accepted, while
    // an empty title or a missing separator gives no move. The target "Done" is supplied by the
    // caller and is not in the payload.
    const Move moves[] = {
        {QStringLiteral("To do") + us + QStringLiteral("Fix login"), VornBoardMove{"Fix login", "To do", "Done"}},
        {us + QStringLiteral("Fix"), VornBoardMove{"Fix", "", "Done"}},
        {QStringLiteral("To do") + us, std::nullopt},
        {QStringLiteral("plain text"), std::nullopt},
        {QStringLiteral("a") + us + QStringLiteral("b") + us + QStringLiteral("c"), VornBoardMove{QStringLiteral("b") + us + QStringLiteral("c"), "a", "Done"}},
    };
    for (const Move& m : moves) EXPECT_EQ(VornBoardStyle::decodeMove(m.payload, "Done"), m.move) << m.payload.toStdString();

    // The rows fit one rule: take 46 off the available width, share the rest between the lanes,
    // and go no lower than 226. So 1000 for 3 lanes gives 954 / 3 = 318, while 300 for 2 lanes
    // gives 127 and is raised to 226. With no lanes the result is 226, so the count must not be
    // divided by blindly.
    const std::tuple<double, int, double> widths[] = {{1000, 3, 318}, {1000, 0, 226}, {300, 2, 226}, {300, 1, 254}, {1000, 6, 226}};
    for (const auto& [available, count, width] : widths) EXPECT_EQ(VornBoardStyle::laneWidth(available, count), width);
    // The limit of 767 is inclusive, and widths are compared as fractions: half a point more no
    // longer stacks.
    EXPECT_TRUE(VornBoardStyle::stacksLanes(767));
    EXPECT_FALSE(VornBoardStyle::stacksLanes(767.5));
    // Exactly 999 is a marker that is replaced, by 8 for a well and by 10 for a column. It is not
    // an upper limit, as 1000 passes through unchanged.
    EXPECT_EQ(VornBoardStyle::wellRadius(999), 8);
    EXPECT_EQ(VornBoardStyle::wellRadius(12), 12);
    EXPECT_EQ(VornBoardStyle::wellRadius(1000), 1000);
    EXPECT_EQ(VornBoardStyle::columnRadius(999), 10);
    EXPECT_EQ(VornBoardStyle::tileColor(0x2F80ED), QColor(47, 128, 237));
    // The top byte is ignored and not read as alpha, so the colour stays opaque. A comparison of
    // colours includes alpha and would notice the difference.
    EXPECT_EQ(VornBoardStyle::tileColor(0xAAFF0000), QColor(255, 0, 0));
    EXPECT_DOUBLE_EQ(VornBoardStyle::titleLineSpacing, 2.6);
}

// Gives the document a fixed 560 by 340 window, on which the column width measured below depends.
class BoardDocument : public KitDocumentWindow {
protected:
    BoardDocument() : KitDocumentWindow(560, 340) {}
};

TEST_F(BoardDocument, ADocumentDrawsTheBindingSkeleton)
{
    drawDocument(QStringLiteral("::board[source=\"/api/tasks/board\" preload=true]\ncolumns: To do | Doing | Done\n"
                                "card-template: {{title}} — {{assignee}}\n::\n"));
    // The document yields a block view, which owns the way to the board itself. The assertion
    // stops the test before a missing view is used.
    auto* view = renderer->findChild<BoardBlockView*>(QStringLiteral("vorndoc.board"));
    ASSERT_NE(view, nullptr);
    VornBoard* board = view->board();
    const VornBoardStyle style = board->style();
    EXPECT_EQ(style.mode, VornBoardMode::skeleton);
    EXPECT_EQ(style.laneTitles, (QStringList{"To do", "Doing", "Done"}));
    EXPECT_TRUE(style.preload);
    EXPECT_EQ(board->head()->label()->text(), QStringLiteral("Board"));
    EXPECT_EQ(board->head()->source()->text(), QStringLiteral("/api/tasks/board"));
    EXPECT_EQ(board->templateFootnote()->text(), QStringLiteral("{{title}} — {{assignee}}"));
    ASSERT_EQ(board->laneViews().size(), 3);
    EXPECT_EQ(board->laneViews()[0]->width(), 160);
    // In Qt a rectangle's right edge is x + width - 1, so the extra 1 is taken off to get the true
    // gap: with a width of 160, the next column starts 170 further on, and 170 - 159 - 1 = 10.
    EXPECT_EQ(board->laneViews()[1]->x() - board->laneViews()[0]->geometry().right() - 1, 10);
    EXPECT_EQ(board->head()->mapTo(board, QPoint()), QPoint(16, 16));
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(board);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Board of /api/tasks/board"));
    // A screen reader meets the skeleton as one element with one name, so the placeholder columns
    // must not appear as children.
    EXPECT_EQ(spoken->childCount(), 0);
    // A well's dashed outline: separator ink on its edge, the inset ground inside.
    const QImage column = board->laneViews()[0]->grab().toImage();
    const QColor inset = VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docInset)}.resolve(board);
    // The column is 160 wide, so x = 80 is its middle, and 32 up from the bottom lands within the
    // last well, clear of its outline.
    EXPECT_EQ(column.pixelColor(80, column.height() - 10 - 22).rgb(), inset.rgb());
    grabOnSchemeGround(*window, "vorndockit-board", "document-skeleton");

    // Every field is present but blank, and must behave as if it were missing: default lanes, no
    // source text, no footnote.
    drawDocument(QStringLiteral("::board[source=\"  \"]\ncolumns:  |  \ncard-template: \n::\n"));
    // Looked up again because the document was redrawn, and the earlier pointer may no longer
    // belong to what is on screen.
    board = renderer->findChild<BoardBlockView*>(QStringLiteral("vorndoc.board"))->board();
    EXPECT_EQ(board->style().laneTitles, (QStringList{"To do", "In progress", "Done"}));
    EXPECT_FALSE(board->head()->source()->isVisible());
    EXPECT_FALSE(board->templateFootnote()->isVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(board)->text(QAccessible::Name), QStringLiteral("Board of data"));
}

class BoardBand : public ::testing::Test {
protected:
    void SetUp() override { kitTestApp(); }
    static QList<VornBoardLane> lanes()
    {
        // The data holds the edge cases on purpose of the checks below: the first card has an
        // empty meta and an empty but present priority, and it alone carries a link. The second
        // lane declares 3 cards and holds none.
        return {{"1", "TO DO", 2,
                 {{"c1", "UX", 0xFF0000, "Fix login", "", QString(), "doc", "https://oxbane.example/1"},
                  {"c2", "API", 0x2F80ED, "Ship the row", "ada · task", "high", "doc", std::nullopt}}},
                {"2", "DONE", 3, {}}};
    }
    // Builds a board with no parent, owned by the caller. Events are settled before it is
    // returned, because lane positions and sizes are read straight away and are not final until
    // the layout has run.
    std::unique_ptr<VornBoard> shown(VornBoard::Props props, QSize size = {1000, 340})
    {
        auto board = std::make_unique<VornBoard>(std::move(props));
        board->resize(size);
        board->show();
        Platform::ViewKit::Testing::settleEvents();
        return board;
    }
};

TEST_F(BoardBand, LanesShareTheWidthAndCardsDrawTheirFaces)
{
    auto board = shown({lanes()});
    ASSERT_NE(board->band(), nullptr);
    EXPECT_EQ(board->band()->objectName(), QStringLiteral("mac.tasks.board"));
    ASSERT_EQ(board->laneViews().size(), 2);
    // Two lanes share 1000 less 46, so each is 954 / 2 = 477. The first starts at 23, half of
    // those 46.
    EXPECT_EQ(board->laneViews()[0]->width(), 477);
    EXPECT_EQ(board->laneViews()[0]->x(), 23);
    EXPECT_GE(board->height(), 320);
    // The label shows the declared count of 3 although the lane has no cards, and the lane still
    // draws its empty text. The two do not have to agree.
    auto* count = board->laneViews()[1]->findChild<QLabel*>(QStringLiteral("board.lane.count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), QStringLiteral("3"));
    EXPECT_NE(board->laneViews()[1]->findChild<QLabel*>(QStringLiteral("board.empty")), nullptr);
    const auto cards = board->laneViews()[0]->findChildren<QWidget*>(QStringLiteral("board.card"));
    ASSERT_EQ(cards.size(), 2);
    // The card's meta is an empty string, which is drawn as "unassigned" and not left blank.
    EXPECT_EQ(cards[0]->findChild<QLabel*>(QStringLiteral("board.card.meta"))->text(), QStringLiteral("unassigned"));
    // An empty priority still draws its pill; the tile takes the tag's colour.
    EXPECT_NE(cards[0]->findChild<QWidget*>(QStringLiteral("board.priority")), nullptr);
    const QImage tile = cards[0]->findChild<QWidget*>(QStringLiteral("board.tile"))->grab().toImage();
    // Sampled 3 pixels in from the left edge, since a point on the tag's letters would return
    // their ink and not the tile's colour.
    EXPECT_EQ(tile.pixelColor(3, 14).rgb(), QColor(255, 0, 0).rgb());
    // Read-only: no button, no hint.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(cards[0])->role(), QAccessible::StaticText);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(cards[0])->text(QAccessible::Name), QStringLiteral("Fix login"));

    // Six lanes no longer fit: each is 226 and the band scrolls across.
    QList<VornBoardLane> six;
    for (int i = 0; i < 6; ++i) six << VornBoardLane{QString::number(i), QStringLiteral("L%1").arg(i), std::nullopt, {}};
    // Assigning the new board deletes the first one, so the label and cards found above must not
    // be used from here on.
    board = shown({six});
    for (QWidget* lane : board->laneViews()) EXPECT_EQ(lane->width(), 226);
    // Six lanes of 226 need at least 1356, more than the 1000 of the whole board, so the content
    // is wider than the visible part.
    EXPECT_GT(board->band()->widget()->width(), board->band()->viewport()->width());
}

TEST_F(BoardBand, MovesAndSelectionsReachTheHostOnly)
{
    // Takes the place of the link service while the test runs, so that any link a card opened
    // would be listed and not launched.
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(recording);
    // Both lists are captured by reference in the callbacks, so they are declared before the board
    // and outlive it.
    QList<VornBoardMove> moves;
    QStringList selected;
    VornBoard::Props props{lanes()};
    props.onMove = [&](const VornBoardMove& move) { moves << move; };
    props.onSelect = [&](const VornBoardCard& card) { selected << card.title; };
    auto board = shown(props);
    const QString payload = VornBoardStyle::encodeMove("Fix login", "TO DO");
    // Stands in for a drag hovering over the lane, so that the check after the drop can show the
    // highlight being cleared.
    board->setOverLane("DONE");
    EXPECT_TRUE(board->drop(payload, "DONE"));
    EXPECT_EQ(board->overLane(), std::nullopt);
    // A card dropped on the lane it came from is no move. The next two payloads fail to decode,
    // one for lack of a separator and one for lack of a title. None of the three reaches the host,
    // which is why the list still holds a single move.
    EXPECT_FALSE(board->drop(payload, "TO DO"));
    EXPECT_FALSE(board->drop(QStringLiteral("Fix login"), "DONE"));
    EXPECT_FALSE(board->drop(QStringLiteral("TO DO") + us, "DONE"));
    EXPECT_EQ(moves, (QList<VornBoardMove>{{"Fix login", "TO DO", "DONE"}}));

    // Wells take only the board's own drag type: plain text from elsewhere is refused.
    auto* well = board->laneViews()[1]->findChild<QWidget*>(QStringLiteral("board.well"));
    ASSERT_NE(well, nullptr);
    EXPECT_TRUE(well->acceptDrops());
    QMimeData foreign;
    // The text is a valid payload, so the refusal below can only come from its type and not from
    // its content.
    foreign.setText(payload);
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &foreign, Qt::LeftButton, {});
    QApplication::sendEvent(well, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(board->overLane(), std::nullopt);
    QMimeData own;
    // The same payload under the board's own type, as UTF-8 bytes. The events below only point to
    // this object, so it has to live until the drop has been handled.
    own.setData(vornBoardMoveMimeType, payload.toUtf8());
    QDragEnterEvent ownEnter(QPoint(5, 5), Qt::MoveAction, &own, Qt::LeftButton, {});
    QApplication::sendEvent(well, &ownEnter);
    EXPECT_EQ(board->overLane(), QStringLiteral("DONE"));
    QDropEvent dropped(QPointF(5, 5), Qt::MoveAction, &own, Qt::LeftButton, {});
    QApplication::sendEvent(well, &dropped);
    // One move from the direct call and one from the drop event. They are identical and both are
    // reported, so the board does not filter repeats.
    EXPECT_EQ(moves.size(), 2);
    EXPECT_EQ(board->overLane(), std::nullopt);

    // A tap selects; the card's link is never opened.
    auto* card = board->laneViews()[0]->findChild<QWidget*>(QStringLiteral("board.card"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(card)->role(), QAccessible::Button);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(card)->text(QAccessible::Description), QStringLiteral("Opens the card"));
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    // Queued work is run before the checks, so a link opened late would still be recorded.
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(selected, QStringList{"Fix login"});
    EXPECT_TRUE(recording->opened.isEmpty());

    // Without onMove no well takes drops and no drop is taken.
    auto readOnly = shown({lanes()});
    EXPECT_FALSE(readOnly->laneViews()[1]->findChild<QWidget*>(QStringLiteral("board.well"))->acceptDrops());
    EXPECT_FALSE(readOnly->drop(payload, "DONE"));
}

TEST_F(BoardBand, StackedLanesSpanTheWidthAndPictures)
{
    VornBoard::Props props{lanes()};
    props.stacked = true;
    auto board = shown(props, {560, 340});
    // Stacked lanes are not placed in the scrolling band, so `band()` is null here and callers
    // have to check it. Each lane takes the full 560, without the 46 that side by side lanes give
    // up.
    EXPECT_EQ(board->band(), nullptr);
    for (QWidget* lane : board->laneViews()) EXPECT_EQ(lane->width(), 560);
    grabOnSchemeGround(*board, "vorndockit-board", "stacked");
    auto scrolling = shown({lanes()}, {560, 340});
    grabOnSchemeGround(*scrolling, "vorndockit-board", "scrolling");
}

} // namespace
