#pragma once
// The comparison matrix: a shaded header row over feature rows, one column picked out with an accent
// tint and a thin accent line down its leading edge. The grid shares the width it is given among its
// columns and scrolls sideways, with every cell at least 140 points wide, only when the columns cannot
// fit. The grid is painted and only the rows in view are drawn, so a matrix of any size costs its height.
// Without rows it draws a short line of text instead.
#include "VornDocKit/Blocks/Comparison/VornComparisonStyle.h"
#include "VornDocKit/Primitives/VornDocGridOverflow.h"
#include "VornDocKit/Primitives/VornDocPaintedTable.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QFont>
#include <QWidget>

#include <vector>

class QScrollArea;

namespace VornDocKit {

class VornComparison;

class VornComparisonGrid final : public QWidget {
public:
    explicit VornComparisonGrid(VornComparison* owner);

    // Takes the cells and the pick anew; measurements made for the old cells are dropped.
    void reload();
    void setCellMinWidth(double width);
    // Grid columns: the headers, or the longest row when it is longer.
    qsizetype columnCount() const { return columns_; }
    // Laid out at `width`: the width of every column, and the top of every row (row 0 the header row),
    // one past the last.
    double columnWidth(double width) const;
    const std::vector<double>& rowTops(double width) const;
    // A cell's box at the grid's present width: row -1 is the header row.
    QRectF cellRect(int row, qsizetype column) const;
    // The least width the grid needs: its columns at their least width.
    int leastWidth() const;
    // The href of a link at `point`, empty where there is none.
    QString linkAt(QPoint point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {leastWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Row -1 is the header row.
    const QString& rawCell(int row, qsizetype column) const;
    VornDocAttributedText cellText(int row, qsizetype column) const;
    const QFont& cellFont(int row) const { return row < 0 ? headerFont_ : bodyFont_; }
    double cellHeight(int row, qsizetype column, double textWidth) const;
    // The cell under `point`, or none.
    std::optional<std::pair<int, qsizetype>> cellAt(QPointF point) const;

    VornComparison* owner_;
    qsizetype columns_ = 0;
    double cellMinWidth_ = 0;
    QFont headerFont_;
    QFont bodyFont_;
    QFont codeFont_;
    // The row tops at the last few widths asked for: a layout pass asks at more than one width, and
    // measuring every cell of a large matrix is the dear part.
    mutable std::vector<std::pair<double, std::vector<double>>> measured_;
    QString pressedLink_;
};

// The placard line: "No comparison rows" on the card ground.
class VornComparisonPlacard final : public QWidget {
public:
    explicit VornComparisonPlacard(QWidget* parent = nullptr);
    static QString text();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

class VornComparison : public QWidget, public VornDocPaintedTable {
    Q_OBJECT
public:
    struct Props {
        QStringList headers;
        QList<QStringList> rows;
        std::optional<QString> highlight;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornComparison(Props props, QWidget* parent = nullptr);

    // New cells; the measured width is kept.
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornComparisonStyle style() const { return VornComparisonStyle::resolve(props_.headers, props_.rows, props_.highlight); }
    VornDocGridOverflow overflow() const;
    double availableWidth() const { return availableWidth_; }
    // How many times the width probe has written a new width.
    int widthWrites() const { return widthWrites_; }
    VornDocWidthProbe* widthProbe() const { return probe_; }
    // A cell as drawn: hard-wrapped lines joined, read as inline Markdown; plain when it will not read.
    static VornDocAttributedText attributed(const QString& text);

    VornComparisonGrid* grid() const { return grid_; }
    // Present while the grid scrolls.
    QScrollArea* scrollArea() const { return scroll_; }
    VornComparisonPlacard* placard() const { return placard_; }
    // The style as of the last reload: what the grid draws.
    const VornComparisonStyle& resolved() const { return resolved_; }

    // Read as one table: the header cells, then every row padded to the headers; a cell of the picked
    // column says so.
    bool tableShown() const override { return grid_ != nullptr; }
    int tableRowCount() const override { return resolved_.rowCount; }
    qsizetype tableCellCount(int row) const override;
    QString tableCellName(int row, qsizetype column) const override;
    QRect tableCellRect(int row, qsizetype column) const override;
    quint64 tableGeneration() const override { return generation_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuild();
    void arrange();
    void place();

    Props props_;
    VornComparisonStyle resolved_;
    quint64 generation_ = 0;
    double availableWidth_ = VornDocGridOverflowMetrics::unmeasured;
    int widthWrites_ = 0;
    VornDocWidthProbe* probe_;
    VornComparisonGrid* grid_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    VornComparisonPlacard* placard_ = nullptr;
    // The hairline frame over the grid and its scroll area.
    QWidget* outline_ = nullptr;
};

} // namespace VornDocKit
