/*
 * Gives the painted matrix a set of readable cells, made on demand. Qt asks the factory for a
 * table interface, which numbers the cells row by row and makes a cell interface when its position
 * is first asked for. A cell keeps only its row and column and reads the matrix afresh on each
 * call. The numbering and the cells made under it hold for one contents generation of the matrix;
 * the next call that counts cells after a change drops both.
 */
#include "VornDocKit/Blocks/Comparison/VornComparisonAccessible.h"

#include "VornDocKit/Blocks/Comparison/VornComparison.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

namespace VornDocKit {

namespace {

// An empty cell still reads (as nothing); only a cell that is gone is null.
QString present(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

// One cell, read from the matrix each time it is asked: row -1 is the header row.
class ComparisonCellAccessible final : public QAccessibleInterface {
public:
    ComparisonCellAccessible(VornComparison* table, int row, qsizetype column) : table_(table), row_(row), column_(column) {}

    // Validity rests on the label: a null string means the position is gone, while an empty one is
    // a real, blank cell.
    bool isValid() const override { return table_ && table_->grid() && !label().isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return table_ ? table_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return table_ ? QAccessible::queryAccessibleInterface(table_.data()) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? label() : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!table_ || !table_->grid()) return {};
        VornComparisonGrid* grid = table_->grid();
        // The box comes in the grid's own coordinates with fractions, so it is widened to whole
        // pixels. Mapping from the grid, not the table, takes in how far the grid has been
        // scrolled.
        const QRect box = grid->cellRect(row_, column_).toAlignedRect();
        return QRect(grid->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::Role role() const override { return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        if (table_ && !table_->isVisible()) state.invisible = true;
        return state;
    }

private:
    // The cell's label, or a null string once the matrix no longer holds the cell.
    QString label() const
    {
        if (!table_) return {};
        const VornComparison::Props& props = table_->props();
        if (row_ < 0) return column_ < props.headers.size() ? present(props.headers[column_]) : QString();
        if (row_ >= props.rows.size()) return {};
        const QStringList& cells = props.rows[row_];
        // This bound must agree with the row lengths counted in follow(). A one-cell row under
        // four headers has columns 0 to 3: column 0 reads its text, 1 to 3 read as blank, and 4 is
        // null.
        if (column_ >= std::max(cells.size(), props.headers.size())) return {};
        const QString cell = column_ < cells.size() ? present(cells[column_]) : QStringLiteral("");
        return table_->resolved().accessibilityLabel(column_, cell, props.headers);
    }

    // Clears itself when the widget is destroyed, so a cell a reader still holds turns invalid
    // instead of dangling.
    QPointer<VornComparison> table_;
    int row_;
    qsizetype column_;
};

class ComparisonTableAccessible final : public QAccessibleWidget {
public:
    explicit ComparisonTableAccessible(VornComparison* table) : QAccessibleWidget(table, QAccessible::Table) {}
    ~ComparisonTableAccessible() override { dropCells(); }

    int childCount() const override
    {
        // With no grid there are no cells to number, so the plain widget's answers stand, here and
        // in the overrides below.
        if (!table()->grid()) return QAccessibleWidget::childCount();
        follow();
        return static_cast<int>(std::min<qsizetype>(starts_.back(), std::numeric_limits<int>::max()));
    }
    QAccessibleInterface* child(int index) const override
    {
        if (!table()->grid()) return QAccessibleWidget::child(index);
        // childCount() runs follow() first, so cells made for old contents are gone before the
        // lookup below can find one.
        if (index < 0 || index >= childCount()) return nullptr;
        if (auto found = cells_.find(index); found != cells_.end()) return QAccessible::accessibleInterface(found->second);
        // Finds the last row starting at or before the index; empty rows share a start and are
        // passed over. With three headers and one three-cell row the starts are 0, 3, 6: index 4
        // stops at 6, giving slot 1, which is row 0, column 4 - 3 = 1.
        const auto after = std::upper_bound(starts_.begin(), starts_.end(), qsizetype(index));
        const qsizetype slot = (after - starts_.begin()) - 1;
        auto* cell = new ComparisonCellAccessible(table(), static_cast<int>(slot) - 1, index - starts_[static_cast<size_t>(slot)]);
        // Registering hands the cell to Qt's cache, which owns it from here; only the id is kept,
        // and dropCells() deletes by it.
        cells_[index] = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!table()->grid()) return QAccessibleWidget::indexOfChild(child);
        for (const auto& [index, id] : cells_)
            if (QAccessible::accessibleInterface(id) == child) return index;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!table()->grid()) return QAccessibleWidget::childAt(x, y);
        for (int i = 0, n = childCount(); i < n && i < 4096; ++i)
            if (QAccessibleInterface* cell = child(i); cell && cell->rect().contains(x, y)) return cell;
        return nullptr;
    }

private:
    VornComparison* table() const { return static_cast<VornComparison*>(widget()); }

    // Positions follow the matrix's present cells: new cells drop every reader cell made for the old.
    void follow() const
    {
        // The emptiness test forces the first build, as the starting value of seen_ could equal
        // the matrix's generation.
        if (!starts_.empty() && seen_ == table()->contentsGeneration()) return;
        dropCells();
        seen_ = table()->contentsGeneration();
        const VornComparison::Props& props = table()->props();
        starts_.assign(1, 0);
        starts_.push_back(props.headers.size());
        for (const QStringList& row : props.rows) starts_.push_back(starts_.back() + std::max(row.size(), props.headers.size()));
    }
    void dropCells() const
    {
        for (const auto& [index, id] : cells_) QAccessible::deleteAccessibleInterface(id);
        cells_.clear();
    }

    // starts_[r + 1] is the first position of row r's cells (row -1 the headers); the last entry counts them all.
    mutable std::vector<qsizetype> starts_;
    mutable quint64 seen_ = 0;
    mutable std::unordered_map<int, QAccessible::Id> cells_;
};

QAccessibleInterface* comparisonFactory(const QString&, QObject* object)
{
    if (auto* table = qobject_cast<VornComparison*>(object)) return new ComparisonTableAccessible(table);
    return nullptr;
}

} // namespace

void installComparisonAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(comparisonFactory);
        return true;
    }();
    (void)installed;
}

} // namespace VornDocKit
