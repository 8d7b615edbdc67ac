/*
 * Splits a shell's children into lanes and draws them as a live board. Partition groups the
 * blocks, lanes turns each group into board data, and rebuild passes that data with the two host
 * callbacks to a single child board. New columns or changed callbacks lead back to rebuild, so the
 * stored members must be updated before it is called.
 */
#include "VornDocKit/Blocks/Board/TaskBoardBlockViews.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/Words.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

QString VornDocTaskBoardColumn::title() const { return VornDocTaskBoardPartition::columnTitle(head); }

std::optional<qint64> VornDocTaskBoardColumn::count() const { return VornDocTaskBoardPartition::columnCount(head); }

bool VornDocTaskBoardPartition::isStageHead(const NativeBlock& block)
{
    const auto* toolbar = block.get_if<block::Toolbar>();
    // The size test comes before the item is read, so an empty toolbar is simply not a head.
    return toolbar && toolbar->items.size() == 1 && toolbar->items[0].kind == u"text";
}

namespace {

QString stageHeadText(const NativeBlock& head)
{
    // Callers must have checked isStageHead first: the toolbar and its first item are taken as
    // present.
    const VorndocRender::NativeToolbarItem& item = head.get_if<block::Toolbar>()->items[0];
    // A label present wins even when it is empty.
    if (item.label) return *item.label;
    return item.value.value_or(QString());
}

} // namespace

// Walks the children once with at most one lane open. For heading, head A, row, paragraph, row,
// head B: the heading goes to chrome, A takes the first row, the paragraph closes A and goes to
// trailing, the second row follows it there because no lane is open, and B ends as a lane without
// cards.
VornDocTaskBoardPartition VornDocTaskBoardPartition::partition(const std::vector<NativeBlock>& children)
{
    VornDocTaskBoardPartition split;
    std::optional<VornDocTaskBoardColumn> open;
    const auto outside = [&](const NativeBlock& child) { (split.columns.empty() ? split.chrome : split.trailing).push_back(child); };
    for (const NativeBlock& child : children) {
        if (isStageHead(child)) {
            if (open) split.columns.push_back(std::move(*open));
            open = VornDocTaskBoardColumn{stageHeadText(child), {}};
        } else if (child.kind() == NativeBlock::Case::row) {
            if (open) open->cards.push_back(child);
            else outside(child);
        } else {
            if (open) {
                // The lane is stored before outside runs, since outside picks trailing only once a
                // column exists. The reset is needed because a moved-from optional still holds a
                // value, and later rows would join it.
                split.columns.push_back(std::move(*open));
                open.reset();
            }
            outside(child);
        }
    }
    // No later block closes a lane that runs to the end, so it is stored here.
    if (open) split.columns.push_back(std::move(*open));
    return split;
}

QString VornDocTaskBoardPartition::columnTitle(const QString& head)
{
    const QStringView trimmed = trimBlanks(head);
    // The last bracket is the one that counts: "Review (QA) (3)" is titled "Review (QA)".
    const qsizetype open = trimmed.lastIndexOf(u'(');
    if (trimmed.endsWith(u')') && open >= 0) return trimBlanks(trimmed.left(open)).toString();
    return trimmed.toString();
}

std::optional<qint64> VornDocTaskBoardPartition::columnCount(const QString& head)
{
    const QStringView trimmed = trimBlanks(head);
    const qsizetype open = trimmed.lastIndexOf(u'(');
    if (!trimmed.endsWith(u')') || open < 0) return std::nullopt;
    // Drops both brackets: in "Doing (2)" the size is 9 and the bracket is at 6, so one character
    // is taken from position 7.
    const QStringView inside = trimBlanks(trimmed.mid(open + 1, trimmed.size() - open - 2));
    if (inside.isEmpty()) return std::nullopt;
    // A sign, then ASCII digits only: toLongLong alone would also take spaces and other digit forms.
    const QStringView digits = inside.front() == u'+' || inside.front() == u'-' ? inside.mid(1) : inside;
    if (digits.isEmpty()) return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9') return std::nullopt;
    bool ok = false;
    // A plus is dropped and a minus kept, so "(+3)" gives 3 and "(-3)" gives -3. Digits too large
    // for 64 bits clear ok and give no count.
    const qint64 value = (inside.front() == u'+' ? digits : inside).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

namespace VornDocTaskBoardCard {

const QSet<QString>& priorities()
{
    static const QSet<QString> words{QStringLiteral("urgent"), QStringLiteral("high"), QStringLiteral("medium"), QStringLiteral("low")};
    return words;
}

std::pair<QString, quint32> tile(const QString& forIcon)
{
    const QString icon = forIcon.toLower();
    if (icon == u"bug") return {QStringLiteral("BUG"), 0xB91C1C};
    if (icon == u"feature") return {QStringLiteral("FEAT"), 0x16A34A};
    if (icon == u"request") return {QStringLiteral("REQ"), 0xC026D3};
    return {QStringLiteral("TASK"), 0x4B5563};
}

std::pair<std::optional<QString>, QString> meta(const QString& from)
{
    const QString separator = QStringLiteral(" \u00B7 ");
    QStringList pieces;
    for (const QString& piece : from.split(separator)) pieces << trimBlanks(piece).toString();
    // Split returns at least one piece even for empty text, so first has something to read. "High
    // · API · 3d" gives "High", in its own case, and "API · 3d".
    if (!priorities().contains(pieces.first().toLower())) return {std::nullopt, from};
    const QString priority = pieces.takeFirst();
    return {priority, pieces.join(separator)};
}

} // namespace VornDocTaskBoardCard

MacTaskBoardView::MacTaskBoardView(std::vector<VornDocTaskBoardColumn> columns, bool stacked, QWidget* parent)
    : QWidget(parent), columns_(std::move(columns)), stacked_(stacked)
{
    setObjectName(QStringLiteral("mac.taskBoard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The callbacks are read before the first rebuild, which builds the board's handlers from
    // them.
    const VornDocHostValues host = VornDocEnvironment::of(this).host;
    onMove_ = host.taskBoardMove;
    onRowSelect_ = host.rowSelect;
    rebuild();
}

void MacTaskBoardView::setColumns(std::vector<VornDocTaskBoardColumn> columns, bool stacked)
{
    if (columns == columns_ && stacked == stacked_) return;
    columns_ = std::move(columns);
    stacked_ = stacked;
    rebuild();
}

QList<VornBoardLane> MacTaskBoardView::lanes(const std::vector<VornDocTaskBoardColumn>& columns)
{
    QList<VornBoardLane> lanes;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const VornDocTaskBoardColumn& column = columns[i];
        VornBoardLane lane{QString::number(i), column.title(), column.count(), {}};
        for (std::size_t j = 0; j < column.cards.size(); ++j) {
            const auto* row = column.cards[j].get_if<block::Row>();
            if (!row) continue;
            const auto [tag, hex] = VornDocTaskBoardCard::tile(row->icon);
            const auto [priority, meta] = VornDocTaskBoardCard::meta(row->description);
            // The id is lane and position, such as "1.0" for the first card of the second lane. A
            // skipped block still uses up its position, so ids keep matching the column's card
            // list.
            lane.cards << VornBoardCard{QStringLiteral("%1.%2").arg(i).arg(j), tag, hex, row->title, meta, priority, row->icon, row->href};
        }
        lanes << lane;
    }
    return lanes;
}

bool MacTaskBoardView::event(QEvent* event)
{
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) {
        const VornDocHostValues host = VornDocEnvironment::of(this).host;
        // An environment change may concern other values, so the board is rebuilt only when one of
        // its two callbacks differs.
        if (!(host.taskBoardMove == onMove_) || !(host.rowSelect == onRowSelect_)) {
            onMove_ = host.taskBoardMove;
            onRowSelect_ = host.rowSelect;
            rebuild();
        }
    }
    return QWidget::event(event);
}

std::function<void(const VornBoardMove&)> MacTaskBoardView::moveHandler() const
{
    if (!onMove_) return {};
    // The callback and the move's fields are copied, because the queued call runs after this one
    // returns. Its context is the application, so it is still delivered if this view has been
    // destroyed.
    return [onMove = onMove_](const VornBoardMove& move) {
        // The host applies the move and rebuilds the shell, this board with it: it hears the move from
        // the event loop, never from inside the drop that is still running in the board's well.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [onMove, moved = VornDocTaskBoardMove{move.cardTitle, move.fromColumn, move.toColumn}] { onMove(moved); },
            Qt::QueuedConnection);
    };
}

std::function<void(const VornBoardCard&)> MacTaskBoardView::selectHandler() const
{
    if (!onRowSelect_) return {};
    // Unlike a move, a selection reaches the host directly, within the board's own call.
    return [onRowSelect = onRowSelect_](const VornBoardCard& card) { onRowSelect(VornDocRowSelection{card.title, card.icon, card.href}); };
}

void MacTaskBoardView::rebuild()
{
    VornBoard::Props props{lanes(columns_)};
    props.stacked = stacked_;
    props.onMove = moveHandler();
    props.onSelect = selectHandler();
    // Later rebuilds reuse the board, so the pointer from board() stays the same while this view
    // lives.
    if (board_) {
        board_->setProps(std::move(props));
        return;
    }
    board_ = new VornBoard(std::move(props), this);
    layout()->addWidget(board_);
}

} // namespace VornDocKit
