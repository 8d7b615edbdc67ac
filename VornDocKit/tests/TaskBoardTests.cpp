/*
 * Takes the task board from a flat list of blocks to the host's callbacks: the list is split into
 * chrome, lanes and trailing blocks, lanes turn into numbered cards, and a shown board reports
 * drops and clicks. The small builders make the blocks the split tells apart, and the value tests
 * compare results built from them without a window. The fixture near the end puts a real board on
 * the document window's renderer and gives it callbacks through setHost. A move reaches the host
 * after the drop has returned, so the tests settle events before they read what was heard.
 */
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/Board/TaskBoardBlockViews.h"

#include <QAccessible>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

// The smallest block that isStageHead accepts: one item of kind "text", whose label becomes the
// head of a lane.
NativeBlock boardStageHead(const char* label)
{
    block::Toolbar toolbar;
    VorndocRender::NativeToolbarItem item;
    item.kind = QStringLiteral("text");
    item.label = QString::fromUtf8(label);
    toolbar.items.push_back(item);
    return NativeBlock(toolbar);
}

// A left-out icon or description becomes an empty string, while a left-out href stays nullopt, so
// the card made from the row carries no link.
NativeBlock boardRow(const char* title, const char* icon = "", const char* description = "", std::optional<QString> href = std::nullopt)
{
    block::Row row;
    row.title = QString::fromUtf8(title);
    row.icon = QString::fromUtf8(icon);
    row.description = QString::fromUtf8(description);
    row.href = std::move(href);
    return NativeBlock(row);
}

// Neither a head nor a row: before the first head it is chrome, and after one it ends the lane's
// run of cards.
NativeBlock boardProse(const char* words)
{
    block::Markdown markdown;
    markdown.content = QString::fromUtf8(words);
    return NativeBlock(markdown);
}

// Blocks before the first head are chrome, rows included. After a head, rows fill its lane until
// another kind of block comes; that block and the rows behind it trail until the next head opens a
// lane. In the second case "after" closes "To do", so row C trails although it is a row.
TEST(TaskBoardPartition, SplitsChromeLanesAndTrailing)
{
    using Column = VornDocTaskBoardColumn;
    const struct {
        const char* name;
        std::vector<NativeBlock> children;
        VornDocTaskBoardPartition split;
    } cases[] = {
        {"heads and rows", {boardStageHead("To do"), boardRow("A"), boardRow("B"), boardStageHead("Done (0)")},
         {{}, {Column{"To do", {boardRow("A"), boardRow("B")}}, Column{"Done (0)", {}}}, {}}},
        {"chrome, a lane, trailing", {boardProse("intro"), boardRow("A"), boardStageHead("To do"), boardRow("B"), boardProse("after"), boardRow("C")},
         {{boardProse("intro"), boardRow("A")}, {Column{"To do", {boardRow("B")}}}, {boardProse("after"), boardRow("C")}}},
        {"a block between heads trails", {boardStageHead("A"), boardProse("between"), boardStageHead("B"), boardRow("C")},
         {{}, {Column{"A", {}}, Column{"B", {boardRow("C")}}}, {boardProse("between")}}},
        {"no head: all chrome", {boardProse("intro"), boardRow("A")}, {{boardProse("intro"), boardRow("A")}, {}, {}}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole split is compared, so a block that is lost or lands in two groups fails as
        // surely as one in the wrong group.
        EXPECT_EQ(VornDocTaskBoardPartition::partition(c.children), c.split);
    }
    EXPECT_EQ(VornDocTaskBoardPartition::partition({boardProse("a"), boardRow("b")}).columns.size(), 0u);
}

// The item's kind is matched with its case, so "Text" makes no head, and the item must be the only
// one: two text items, or none, leave an ordinary toolbar.
TEST(TaskBoardPartition, StageHeadsAreOneTextItemToolbars)
{
    // Labels stay optional here because an absent label and an empty one give different heads. The
    // one value is given to every item.
    const auto toolbar = [](std::vector<std::pair<QString, std::optional<QString>>> items, std::optional<QString> value = std::nullopt) {
        block::Toolbar bar;
        for (auto& [kind, label] : items) {
            VorndocRender::NativeToolbarItem item;
            item.kind = kind;
            item.label = label;
            item.value = value;
            bar.items.push_back(item);
        }
        return NativeBlock(bar);
    };
    EXPECT_TRUE(VornDocTaskBoardPartition::isStageHead(toolbar({{"text", QString("To do")}})));
    EXPECT_FALSE(VornDocTaskBoardPartition::isStageHead(toolbar({{"Text", QString("To do")}})));
    EXPECT_FALSE(VornDocTaskBoardPartition::isStageHead(toolbar({{"button", QString("To do")}})));
    EXPECT_FALSE(VornDocTaskBoardPartition::isStageHead(toolbar({{"text", QString("A")}, {"text", QString("B")}})));
    EXPECT_FALSE(VornDocTaskBoardPartition::isStageHead(toolbar({})));
    EXPECT_FALSE(VornDocTaskBoardPartition::isStageHead(boardRow("To do")));
    // A present label wins even when empty; the value stands in only without one.
    const auto heads = [](const NativeBlock& head) { return VornDocTaskBoardPartition::partition({head}).columns.at(0).head; };
    // QString() fills the optional with an empty string, so "Backlog" is not consulted; only
    // nullopt, as in the next check, lets the value through.
    EXPECT_EQ(heads(toolbar({{"text", QString()}}, QString("Backlog"))), QString());
    EXPECT_EQ(heads(toolbar({{"text", std::nullopt}}, QString("Backlog"))), QStringLiteral("Backlog"));
    // With neither label nor value the toolbar still opens a lane, under an empty head; at(0)
    // would throw if it did not.
    EXPECT_EQ(heads(toolbar({{"text", std::nullopt}})), QString());
    // A one-item button toolbar is an ordinary block: chrome before any lane.
    const auto split = VornDocTaskBoardPartition::partition({toolbar({{"button", QString("Add")}}), boardStageHead("To do")});
    EXPECT_EQ(split.chrome.size(), 1u);
    EXPECT_EQ(split.columns.size(), 1u);
}

// The head is trimmed and cut at its last "(" when it ends in ")": "A (b) (3)" gives "A (b)" and
// 3. The title loses the brackets even when their content is no number, so "Review (blocked)"
// gives "Review" and no count. A sign and inner spaces are accepted. The count must fit 64 signed
// bits: 9223372036854775807 is the largest that does, and the twenty-digit case gives nullopt
// rather than a wrapped number.
TEST(TaskBoardPartition, ColumnTitleAndCount)
{
    const struct {
        const char* head;
        const char* title;
        std::optional<qint64> count;
    } cases[] = {
        {"  Doing (2)  ", "Doing", 2},  {"A (b) (3)", "A (b)", 3},         {"(3)", "", 3},
        {"Doing (+4)", "Doing", 4},     {"Doing ( 5 )", "Doing", 5},       {"Doing (2x)", "Doing", std::nullopt},
        {"x)", "x)", std::nullopt},     {"Doing ()", "Doing", std::nullopt}, {"Review (blocked)", "Review", std::nullopt},
        {"To do", "To do", std::nullopt}, {"Done (-1)", "Done", -1},       {"Done (+)", "Done", std::nullopt},
        {"Done (99999999999999999999)", "Done", std::nullopt},             {"Done (9223372036854775807)", "Done", 9223372036854775807},
        {"Done (\xd9\xa3)", "Done", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        const QString head = QString::fromUtf8(c.head);
        EXPECT_EQ(VornDocTaskBoardPartition::columnTitle(head), QString::fromUtf8(c.title));
        EXPECT_EQ(VornDocTaskBoardPartition::columnCount(head), c.count);
        // The column is built without cards, so its count can come only from the words of its
        // head, not from how many blocks it holds.
        EXPECT_EQ((VornDocTaskBoardColumn{head, {}}.count()), c.count);
    }
}

TEST(TaskBoardCard, TileAndMeta)
{
    // Icons are matched without regard to case, and an empty or unknown one falls back to the TASK
    // tile.
    const struct {
        const char* icon;
        const char* tag;
        quint32 hex;
    } tiles[] = {{"bug", "BUG", 0xB91C1C},     {"BUG", "BUG", 0xB91C1C},  {"Bug", "BUG", 0xB91C1C},      {"feature", "FEAT", 0x16A34A},
                 {"request", "REQ", 0xC026D3}, {"", "TASK", 0x4B5563}, {"folder", "TASK", 0x4B5563}};
    for (const auto& t : tiles)
        EXPECT_EQ(VornDocTaskBoardCard::tile(QString::fromUtf8(t.icon)), std::make_pair(QString::fromUtf8(t.tag), t.hex)) << t.icon;

    // Only the first part between the dots can be a priority: "Bug · high" keeps both words as
    // meta. A priority is lifted out in the case it was written in and the rest is trimmed, so "
    // high  ·   Bug  " gives "high" and "Bug". Without a priority the description comes back
    // untouched, outer spaces included.
    const struct {
        const char* description;
        std::optional<QString> priority;
        const char* meta;
    } metas[] = {
        {"High · Bug · QZ", "High", "Bug · QZ"},    {"Bug · QZ", std::nullopt, "Bug · QZ"},
        {"low", "low", ""},                        {"Urgent · Feature · QZ", "Urgent", "Feature · QZ"},
        {"  high  ·   Bug  ", "high", "Bug"},       {"Bug · high", std::nullopt, "Bug · high"},
        {"  not a word ", std::nullopt, "  not a word "}, {"", std::nullopt, ""},
    };
    for (const auto& m : metas)
        EXPECT_EQ(VornDocTaskBoardCard::meta(QString::fromUtf8(m.description)), std::make_pair(m.priority, QString::fromUtf8(m.meta)))
            << m.description;
    // The set holds lower-case words, yet "High" and "Urgent" match above, so a word must be
    // folded before it is looked up.
    EXPECT_EQ(VornDocTaskBoardCard::priorities(), (QSet<QString>{"urgent", "high", "medium", "low"}));
}

TEST(TaskBoardCard, LanesNumberLanesAndCardsBySourcePosition)
{
    // The first head carries a count and the second does not; the prose block stands where a card
    // would, to show that it makes none.
    const std::vector<VornDocTaskBoardColumn> columns{
        {"To do (2)", {boardRow("Fix login", "BUG", "High · Bug · QZ", QString("https://oxbane.example/1"))}},
        {"Doing", {boardProse("not a card"), boardRow("Ship", "feature", "Feature · AL")}},
    };
    const QList<VornBoardLane> lanes = MacTaskBoardView::lanes(columns);
    ASSERT_EQ(lanes.size(), 2);
    // A card carries the row's icon as written besides the tag derived from it, because the host
    // is told the icon and not the tag.
    EXPECT_EQ(lanes[0], (VornBoardLane{"0", "To do", 2,
                                       {{"0.0", "BUG", 0xB91C1C, "Fix login", "Bug · QZ", QString("High"), "BUG",
                                         QString("https://oxbane.example/1")}}}));
    // A skipped block still counts its position.
    EXPECT_EQ(lanes[1], (VornBoardLane{"1", "Doing", std::nullopt, {{"1.1", "FEAT", 0x16A34A, "Ship", "Feature · AL", std::nullopt, "feature", std::nullopt}}}));
}

// Shows a board on the window's renderer, where the values installed by setHost reach it.
class TaskBoardHost : public KitDocumentWindow {
protected:
    TaskBoardHost() : KitDocumentWindow(560, 340) {}
    // The last lane is empty, which makes it a drop target without cards in the way.
    static std::vector<VornDocTaskBoardColumn> columns()
    {
        return {{"To do (2)", {boardRow("Fix login", "bug", "High · Bug · QZ", QString("/tasks/fix-login")), boardRow("Write notes", "", "AL")}},
                {"Doing (1)", {boardRow("Board drag", "feature", "Medium · Feature")}},
                {"Done", {}}};
    }
    // Events are settled before the view is handed back, so callers can look for lane and card
    // widgets at once. The pointer is a bare one, and both tests delete a board through it.
    MacTaskBoardView* shown(bool stacked)
    {
        auto* view = new MacTaskBoardView(columns(), stacked, renderer);
        view->setGeometry(0, 0, 560, 340);
        view->show();
        Platform::ViewKit::Testing::settleEvents();
        return view;
    }
};

TEST_F(TaskBoardHost, MovesAndTapsReachTheHostSeamsOnly)
{
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    // The recorder stands in for the link service while this scope lasts; the shared pointer is
    // kept to read what was opened.
    Platform::ViewKit::ScopedLinkService scoped(recording);
    MacTaskBoardView* view = shown(false);
    // Without seams: nothing drags, nothing selects.
    EXPECT_FALSE(view->board()->style().isDraggable);
    EXPECT_FALSE(view->board()->style().isSelectable);
    EXPECT_FALSE(view->board()->drop(VornBoardStyle::encodeMove("Fix login", "To do"), "Doing"));

    QList<VornDocTaskBoardMove> moves;
    QList<VornDocRowSelection> selections;
    setHost([&](VornDocHostValues& host) {
        host.taskBoardMove = HostCallback<const VornDocTaskBoardMove&>([&](const VornDocTaskBoardMove& move) { moves << move; });
        host.rowSelect = HostCallback<const VornDocRowSelection&>([&](const VornDocRowSelection& selection) { selections << selection; });
    });
    // The board shown before setHost becomes draggable without being built again.
    EXPECT_TRUE(view->board()->style().isDraggable);
    // Lane titles come without their counts.
    EXPECT_EQ(view->board()->style().laneTitles, (QStringList{"To do", "Doing", "Done"}));
    EXPECT_TRUE(view->board()->drop(VornBoardStyle::encodeMove("Fix login", "To do"), "Doing"));
    // A drop on the lane the card came from is refused, so just one move is recorded below.
    EXPECT_FALSE(view->board()->drop(VornBoardStyle::encodeMove("Fix login", "To do"), "To do"));
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(moves, (QList<VornDocTaskBoardMove>{{"Fix login", "To do", "Doing"}}));

    auto* card = view->board()->laneViews()[0]->findChild<QWidget*>(QStringLiteral("board.card"));
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 20));
    Platform::ViewKit::Testing::settleEvents();
    // A click hands the host the title, raw icon and href; the link itself is not opened, as the
    // empty recorder shows next.
    EXPECT_EQ(selections, (QList<VornDocRowSelection>{{"Fix login", "bug", QString("/tasks/fix-login")}}));
    EXPECT_TRUE(recording->opened.isEmpty());
    const auto cards = view->board()->laneViews()[0]->findChildren<QWidget*>(QStringLiteral("board.card"));
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0]->findChild<QLabel*>(QStringLiteral("board.card.meta"))->text(), QStringLiteral("Bug · QZ"));
    grabOnSchemeGround(*view, "vorndockit-task-board", "host-scrolling");
    delete view;
    grabOnSchemeGround(*shown(true), "vorndockit-task-board", "host-stacked");
}

// A host that applies the move by rebuilding the shell drops this board from inside the move it hears:
// the board's drop has long returned by then.
TEST_F(TaskBoardHost, AHostMayReplaceTheBoardFromTheMove)
{
    // QPointer turns null when the board is destroyed, which proves the deletion at the end and
    // would make a second delete in the callback a no-op.
    QPointer<MacTaskBoardView> view = shown(false);
    int heard = 0;
    setHost([&](VornDocHostValues& host) {
        host.taskBoardMove = HostCallback<const VornDocTaskBoardMove&>([&](const VornDocTaskBoardMove&) {
            ++heard;
            delete view.data();
        });
    });
    // The drop comes the way a drag brings it: as an event to the lane's well, which runs on after the
    // board has taken the move.
    QWidget* well = view->board()->laneViews()[2]->findChild<QWidget*>(QStringLiteral("board.well"));
    ASSERT_NE(well, nullptr);
    // The events keep only a pointer to the payload, so it must outlive both of them.
    QMimeData payload;
    payload.setData(vornBoardMoveMimeType, VornBoardStyle::encodeMove("Fix login", "To do").toUtf8());
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &payload, Qt::LeftButton, {});
    QApplication::sendEvent(well, &enter);
    QDropEvent dropped(QPointF(5, 5), Qt::MoveAction, &payload, Qt::LeftButton, {});
    QApplication::sendEvent(well, &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    // sendEvent returns after the well's handler has finished, and the host has still heard
    // nothing. Calling the host inside the drop would let it delete the board, and the well with
    // it, under the running handler.
    EXPECT_EQ(heard, 0);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(view.isNull());
}

} // namespace
