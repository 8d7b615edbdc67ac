#pragma once
// A grid of cells in rows: as many columns as fit side by side at a least column width (or a fixed
// count), sharing the width equally, filled in order row by row. A narrow place wraps the cells onto
// more rows instead of overflowing. Each row is as tall as its tallest cell at the column width; cells
// sit at the top of their row. The stat tiles, the stat band and the columns block lay out through it.
#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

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
    static int columnsAt(const Look& look, double width);
    int columnsAt(double width) const { return columnsAt(look_, width); }
    // Where `count` cells lie at `width`, each as tall as `height(cell, its width)` and at the top of its
    // row; `total` receives the grid's height. For views that draw their cells themselves. Without
    // `placing`, only the rows' heights are measured and the boxes are left out.
    static std::vector<QRect> boxes(const Look& look, qsizetype count, int width, const std::function<int(qsizetype, int)>& height,
                                    int* total = nullptr, bool placing = true);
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
