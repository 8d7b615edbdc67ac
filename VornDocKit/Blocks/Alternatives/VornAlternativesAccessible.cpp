/*
 * Presents the painted table to a screen reader as a flat run of cells, numbered from 0 through
 * the headers and then through each row. The table interface turns a position into a row and
 * column by searching a list of running totals, makes that cell on first request and registers it
 * with Qt, keeping only its id. A new generation number from the table throws away totals and
 * cells together, so the methods that read the totals call follow() first. While the placard is
 * up, child queries go to the ordinary widget behaviour instead.
 */
#include "VornDocKit/Blocks/Alternatives/VornAlternativesAccessible.h"

#include "VornDocKit/Blocks/Alternatives/VornAlternatives.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

namespace VornDocKit {

namespace {

// One cell, read from the grid each time it is asked: row -1 is the header row.
class AlternativesCellAccessible final : public QAccessibleInterface {
public:
    AlternativesCellAccessible(VornAlternatives* table, int row, qsizetype column) : table_(table), row_(row), column_(column) {}

    // A reader may hold a cell longer than the table holds its contents, so validity is worked out
    // afresh on each call: the table must be alive and still reach this row and column.
    bool isValid() const override { return table_ && !text().isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table_ ? table_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return table_ ? QAccessible::queryAccessibleInterface(table_.data()) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text() : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!table_) return {};
        VornAlternativesGrid* grid = table_->grid();
        // The painted box has fractional edges; toAlignedRect rounds outwards so that no part of
        // the cell is cut off. Mapping through the grid makes the result follow the grid's present
        // place on screen.
        const QRect box = grid->cellRect(row_, column_).toAlignedRect();
        return QRect(grid->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override { return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.selectableText = true;
        if (table_ && !table_->isVisible()) state.invisible = true;
        return state;
    }

private:
    // The display text, or a null string once the table no longer holds the cell.
    QString text() const
    {
        if (!table_) return {};
        const VornAlternativesStyle& style = table_->grid()->resolved();
        // Row -1 takes the headers. A row past the end gives no list, and a column past the end of
        // a short row is caught below, since rows keep their authored lengths.
        const QStringList* cells = row_ < 0 ? &style.headers : (row_ < style.rows.size() ? &style.rows[row_] : nullptr);
        if (!cells || column_ >= cells->size()) return {};
        const QString& cell = (*cells)[column_];
        // A blank authored cell may be stored as a null string; it is returned as empty but not
        // null, because isValid() takes null to mean that the cell is gone.
        return cell.isNull() ? QStringLiteral("") : cell;
    }

    // Clears itself when the table is destroyed, so a cell that is still held finds null here
    // rather than a dangling pointer.
    QPointer<VornAlternatives> table_;
    int row_;
    qsizetype column_;
};

class AlternativesTableAccessible final : public QAccessibleWidget {
public:
    explicit AlternativesTableAccessible(VornAlternatives* table) : QAccessibleWidget(table, QAccessible::Table) {}
    // The cells are registered with Qt on their own, so they would outlast this interface if they
    // were not deleted here.
    ~AlternativesTableAccessible() override { dropCells(); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return table()->accessibleLabel();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override
    {
        if (table()->placard()) return QAccessibleWidget::childCount();
        follow();
        // follow() leaves at least two entries in starts_, so back() is valid even for a table
        // without cells. Qt counts children in int, hence the clamp.
        return static_cast<int>(std::min<qsizetype>(starts_.back(), std::numeric_limits<int>::max()));
    }
    QAccessibleInterface* child(int index) const override
    {
        if (table()->placard()) return QAccessibleWidget::child(index);
        follow();
        if (index < 0 || index >= childCount()) return nullptr;
        if (auto found = cells_.find(index); found != cells_.end()) return QAccessible::accessibleInterface(found->second);
        // The row whose cells hold this position: the last start at or before it.
        const auto after = std::upper_bound(starts_.begin(), starts_.end(), qsizetype(index));
        // With 3 headers and rows of 3, 3, 3 and 2 cells, starts_ is 0, 3, 6, 9, 12, 14. Position
        // 13 gives slot 4, so row 3, column 13 - 12 = 1. Rows without cells repeat a start, and
        // taking the last equal one steps over them.
        const qsizetype slot = (after - starts_.begin()) - 1;
        const int row = static_cast<int>(slot) - 1;
        auto* cell = new AlternativesCellAccessible(table(), row, index - starts_[static_cast<size_t>(slot)]);
        // Registering hands the cell to Qt, which owns it until dropCells() deletes it by id.
        cells_[index] = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (table()->placard()) return QAccessibleWidget::indexOfChild(child);
        // Searches only the cells already made; an interface that did not come from child(), or
        // was dropped since, gives -1.
        for (const auto& [index, id] : cells_)
            if (QAccessible::accessibleInterface(id) == child) return index;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (table()->placard()) return QAccessibleWidget::childAt(x, y);
        VornAlternativesGrid* grid = table()->grid();
        const QPoint at = grid->mapFromGlobal(QPoint(x, y));
        const VornAlternativesStyle& style = grid->resolved();
        follow();
        for (int row = grid->hasHeaderRow() ? -1 : 0; row < style.rows.size(); ++row) {
            const QStringList& cells = row < 0 ? style.headers : style.rows[row];
            // Goes over authored cells only, so a point on the blank end of a short row matches
            // nothing.
            for (qsizetype column = 0; column < cells.size(); ++column)
                if (grid->cellRect(row, column).contains(at))
                    return child(static_cast<int>(starts_[static_cast<size_t>(row + 1)] + column));
        }
        return nullptr;
    }

private:
    VornAlternatives* table() const { return static_cast<VornAlternatives*>(widget()); }

    // Positions follow the table's present contents: new contents drop every cell made for the old.
    void follow() const
    {
        // The empty test forces the first build, as seen_ starts at 0 and could equal the table's
        // number before anything was counted.
        if (!starts_.empty() && seen_ == table()->contentsGeneration()) return;
        dropCells();
        seen_ = table()->contentsGeneration();
        const VornAlternativesStyle& style = table()->grid()->resolved();
        starts_.assign(1, 0);
        // Pushed even when there are no headers (a second 0), so that row r is found at r + 1 in
        // either case.
        starts_.push_back(style.headers.size());
        for (const QStringList& row : style.rows) starts_.push_back(starts_.back() + row.size());
    }
    void dropCells() const
    {
        for (const auto& [index, id] : cells_) QAccessible::deleteAccessibleInterface(id);
        cells_.clear();
    }

    // starts_[0] is 0 and starts_[1] the header count: starts_[r + 1] is the first position of row r's
    // cells (row -1 the headers), and the last entry the number of cells.
    mutable std::vector<qsizetype> starts_;
    mutable quint64 seen_ = 0;
    // Position to Qt id for the cells made so far; mutable, like the totals, because Qt's const
    // queries fill it.
    mutable std::unordered_map<int, QAccessible::Id> cells_;
};

QAccessibleInterface* alternativesFactory(const QString&, QObject* object)
{
    // Null for any other object leaves it to Qt's remaining factories.
    if (auto* table = qobject_cast<VornAlternatives*>(object)) return new AlternativesTableAccessible(table);
    return nullptr;
}

} // namespace

void installAlternativesAccessibility()
{
    // The static's initialiser runs once however many tables are constructed, so the factory is
    // not installed again for each.
    static const bool installed = [] {
        QAccessible::installFactory(alternativesFactory);
        return true;
    }();
    (void)installed;
}

} // namespace VornDocKit
