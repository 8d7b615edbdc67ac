#include "VornDocKit/Primitives/VornDocPaintedTable.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

namespace VornDocKit {

namespace {

// One cell, read from the grid each time it is asked.
class PaintedCellAccessible final : public QAccessibleInterface {
public:
    PaintedCellAccessible(QWidget* view, const VornDocPaintedTable* table, int row, qsizetype column)
        : view_(view), table_(table), row_(row), column_(column)
    {
    }

    bool isValid() const override { return view_ && table_->tableShown() && !name().isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? name() : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return view_ && table_->tableShown() ? table_->tableCellRect(row_, column_) : QRect(); }
    QAccessible::Role role() const override { return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.selectableText = true;
        if (view_ && !view_->isVisible()) state.invisible = true;
        return state;
    }

private:
    QString name() const { return view_ ? table_->tableCellName(row_, column_) : QString(); }

    QPointer<QWidget> view_;
    const VornDocPaintedTable* table_;
    int row_;
    qsizetype column_;
};

class PaintedTableAccessible final : public QAccessibleWidget {
public:
    PaintedTableAccessible(QWidget* view, const VornDocPaintedTable* table) : QAccessibleWidget(view, QAccessible::Table), table_(table) {}
    ~PaintedTableAccessible() override { dropCells(); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && table_->tableShown()) return table_->tableName();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override
    {
        if (!table_->tableShown()) return QAccessibleWidget::childCount();
        follow();
        return static_cast<int>(std::min<qsizetype>(starts_.back(), std::numeric_limits<int>::max()));
    }
    QAccessibleInterface* child(int index) const override
    {
        if (!table_->tableShown()) return QAccessibleWidget::child(index);
        if (index < 0 || index >= childCount()) return nullptr;
        if (auto found = cells_.find(index); found != cells_.end()) return QAccessible::accessibleInterface(found->second);
        // The row whose cells hold this position: the last start at or before it.
        const auto after = std::upper_bound(starts_.begin(), starts_.end(), qsizetype(index));
        const qsizetype slot = (after - starts_.begin()) - 1;
        auto* cell = new PaintedCellAccessible(widget(), table_, static_cast<int>(slot) - 1, index - starts_[static_cast<size_t>(slot)]);
        cells_[index] = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!table_->tableShown()) return QAccessibleWidget::indexOfChild(child);
        for (const auto& [index, id] : cells_)
            if (QAccessible::accessibleInterface(id) == child) return index;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!table_->tableShown()) return QAccessibleWidget::childAt(x, y);
        follow();
        for (int row = -1; row < table_->tableRowCount(); ++row)
            for (qsizetype column = 0; column < table_->tableCellCount(row); ++column)
                if (table_->tableCellRect(row, column).contains(x, y))
                    return child(static_cast<int>(std::min<qsizetype>(starts_[static_cast<size_t>(row + 1)] + column, std::numeric_limits<int>::max())));
        return nullptr;
    }

private:
    // Positions follow the grid's present cells: new cells drop every reader cell made for the old.
    void follow() const
    {
        if (!starts_.empty() && seen_ == table_->tableGeneration()) return;
        dropCells();
        seen_ = table_->tableGeneration();
        starts_.assign(1, 0);
        for (int row = -1; row < table_->tableRowCount(); ++row) starts_.push_back(starts_.back() + table_->tableCellCount(row));
    }
    void dropCells() const
    {
        for (const auto& [index, id] : cells_) QAccessible::deleteAccessibleInterface(id);
        cells_.clear();
    }

    const VornDocPaintedTable* table_;
    // starts_[r + 1] is the first position of row r's cells (row -1 the headers); the last entry counts them all.
    mutable std::vector<qsizetype> starts_;
    mutable quint64 seen_ = 0;
    mutable std::unordered_map<int, QAccessible::Id> cells_;
};

QAccessibleInterface* paintedTableFactory(const QString&, QObject* object)
{
    auto* view = qobject_cast<QWidget*>(object);
    auto* table = dynamic_cast<VornDocPaintedTable*>(object);
    if (!view || !table) return nullptr;
    return new PaintedTableAccessible(view, table);
}

} // namespace

void installPaintedTableAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(paintedTableFactory);
        return true;
    }();
    (void)installed;
}

} // namespace VornDocKit
