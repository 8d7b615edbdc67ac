#pragma once
// The grid as a view value: one sheet's projected headings and loaded rows, widths, sort mark, wrap and
// the five callbacks. The widget makes its scroll view and grid once and pushes every new value into
// them in place, so the grid's selection and drag survive each update; the chrome and scheme come from
// the document environment. Column numbers here are drawn columns.
#include "VornDocKit/Profiles/Workbook/SheetGridView.h"

#include <QWidget>

namespace VornDocKit {

struct VornSheetGridProps {
    QStringList headers;
    SheetRows rows;
    QList<qreal> widths; // one per heading, else the automatic widths
    int frozenColumns = 1;
    std::optional<int> sortColumn;
    bool sortAscending = true;
    int rowOffset = 0;
    int totalRows = 0;
    bool wrap = false;
    std::function<void(int)> onSort;
    std::function<void(int, qreal)> onResize;
    std::function<void(const SheetSelection&)> onSelectionChange;
    std::function<void(const SheetTSV::Block&)> onCopy;
    std::function<void()> onNearEnd;
};

class VornSheetGrid final : public QWidget {
    Q_OBJECT
public:
    using Props = VornSheetGridProps;

    explicit VornSheetGrid(Props props = {}, QWidget* parent = nullptr);
    // The update step: pushes the new value into the grid.
    void setProps(Props props);
    const Props& props() const { return props_; }
    SheetGridScrollView* scrollView() const { return scroll_; }
    SheetGridView* grid() const { return scroll_->grid(); }

    // The widths a push gives the grid: the given ones when there is one per heading, else automatic.
    static QList<qreal> effectiveWidths(const Props& props);

protected:
    bool event(QEvent* event) override;

private:
    void push();
    Props props_;
    SheetGridScrollView* scroll_;
};

}  // namespace VornDocKit
