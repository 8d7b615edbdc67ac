/*
 * Gives assistive technologies a table object for the grid that reports a name, counts and column
 * headings, and answers that it has no children, cells or selection. Counts and headings are read
 * from the live view at each call, so nothing here needs updating when the sheet changes. Qt
 * reaches the class through the factory, which has to be installed before Qt asks for the grid's
 * interface.
 */
#include "VornDocKit/Profiles/Workbook/SheetGridAccessibility.h"

#include "VornDocKit/Profiles/Workbook/SheetGridView.h"

#include <QAccessibleWidget>

namespace VornDocKit {

namespace {
class AccessibleSheetGrid final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit AccessibleSheetGrid(SheetGridView* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return QStringLiteral("Sheet grid");
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast to the second base class has to be written out: the result is a void pointer,
        // and that base lies at a different address within the object than the first.
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The table interface: counts only.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int, int) const override { return nullptr; }
    int rowCount() const override { return grid()->gridGeometry().rowCount; }
    int columnCount() const override { return grid()->gridGeometry().columnCount(); }
    // A column without a heading yields an empty string.
    QString columnDescription(int column) const override { return grid()->headers().value(column); }
    QString rowDescription(int) const override { return {}; }
    int selectedCellCount() const override { return 0; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // The cast fits because the constructor accepts only a SheetGridView.
    SheetGridView* grid() const { return static_cast<SheetGridView*>(widget()); }
};

QAccessibleInterface* sheetGridFactory(const QString&, QObject* object)
{
    // A null result tells Qt that this factory does not handle the object.
    if (auto* grid = qobject_cast<SheetGridView*>(object)) return new AccessibleSheetGrid(grid);
    return nullptr;
}
}  // namespace

void installSheetGridAccessibility()
{
    // A local static is initialised once, so calling this for each new view adds no second
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(sheetGridFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace VornDocKit
