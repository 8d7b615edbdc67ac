#pragma once
// A grid of cells in rows: as many columns as fit side by side at a least column width (or a fixed
// count), sharing the width equally, filled in order row by row. A narrow place wraps the cells onto
// more rows instead of overflowing. Each row is as tall as its tallest cell at the column width; cells
// sit at the top of their row. The stat tiles, the stat band and the columns block lay out through it.
#include <QList>
#include <QWidget>

namespace VornDocKit {

class VornDocAdaptiveGrid final : public QWidget {
public:
    struct Look {
        // The least width of a column; ignored when `fixedColumns` is set.
        double columnMinimum = 0;
        // A fixed number of columns.
        int fixedColumns = 0;
        double columnSpacing = 0;
        double rowSpacing = 0;
        // Every cell at least this wide: the grid then asks for that width and scrolls in its host.
        double cellMinimum = 0;
    };

    explicit VornDocAdaptiveGrid(Look look, QWidget* parent = nullptr);

    // Takes the cells over (reparents them), in reading order; earlier cells are deleted.
    void setCells(const QList<QWidget*>& cells);
    const QList<QWidget*>& cells() const { return cells_; }
    void setLook(Look look);
    const Look& look() const { return look_; }

    // The largest n ≥ 1 with n columns of `columnMinimum` and their spacing within `width`.
    static int adaptiveColumns(double width, double columnMinimum, double spacing);
    int columnsAt(double width) const;
    int columns() const { return columnsAt(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Places the cells at `width`; returns the height they take.
    int arrange(int width, bool place) const;

    Look look_;
    QList<QWidget*> cells_;
};

} // namespace VornDocKit
