#pragma once
// The alternatives table: options in rows under a shaded header row, the verdict column tinted by each
// cell's own words. The grid is painted, and only the cells in view are drawn: columns are measured
// once over the cells the table holds, so a table's memory and time follow its size, however ragged it
// is. A table wider than its place scrolls sideways; one narrower is stretched to it.
#include "VornDocKit/Blocks/Alternatives/VornAlternativesStyle.h"
#include "VornDocKit/Primitives/VornDocPaintedTable.h"

#include <QWidget>

#include <vector>

class QScrollArea;

namespace VornDocKit {

class VornDocChromeEmptyState;

class VornAlternativesGrid final : public QWidget {
public:
    explicit VornAlternativesGrid(QWidget* parent = nullptr);

    void setStyle(VornAlternativesStyle style);
    const VornAlternativesStyle& resolved() const { return style_; }
    // The grid laid out at least `width` wide: the extra shared evenly by the columns.
    void fitTo(int width);
    double naturalWidth() const { return natural_; }
    double rowHeight() const { return rowHeight_; }
    // A cell's box: row -1 is the header row.
    QRectF cellRect(int row, qsizetype column) const;
    bool hasHeaderRow() const { return !style_.headers.isEmpty(); }
    // The colour a body cell is drawn in, and whether it is the semibold verdict cell.
    QColor cellColor(int row, qsizetype column) const;
    bool isVerdictCell(qsizetype column) const { return style_.verdictColumn && *style_.verdictColumn == column; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double columnLeft(qsizetype column) const;
    double rowTop(int row) const;

    VornAlternativesStyle style_;
    // Left edge of every column at its natural width, and one past the last.
    std::vector<double> lefts_;
    double natural_ = 0;
    double extraPerColumn_ = 0;
    double rowHeight_ = 0;
    QFont regular_;
    QFont semibold_;
};

class VornAlternatives : public QWidget, public VornDocPaintedTable {
    Q_OBJECT
public:
    struct Props {
        QStringList headers;
        QList<QStringList> rows;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornAlternatives(Props props, QWidget* parent = nullptr);
    // The empty table: the placard.
    explicit VornAlternatives(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornAlternativesStyle style() const { return VornAlternativesStyle::resolve(props_.headers, props_.rows); }

    VornAlternativesGrid* grid() const { return grid_; }
    QScrollArea* strip() const { return strip_; }
    VornDocChromeEmptyState* placard() const { return placard_; }

    // The table's spoken summary; a screen reader meets the table as one table of this name whose cells
    // are its children, each read as its display text.
    const QString& accessibleLabel() const { return label_; }

    bool tableShown() const override { return !placard_; }
    QString tableName() const override { return label_; }
    int tableRowCount() const override;
    qsizetype tableCellCount(int row) const override;
    QString tableCellName(int row, qsizetype column) const override;
    QRect tableCellRect(int row, qsizetype column) const override;
    // Counts every change of the contents, so cells made for a reader follow the contents they read.
    quint64 tableGeneration() const override { return generation_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void fit();

    Props props_;
    QString label_;
    quint64 generation_ = 0;
    QScrollArea* strip_;
    VornAlternativesGrid* grid_;
    QWidget* outline_;
    VornDocChromeEmptyState* placard_ = nullptr;
};

} // namespace VornDocKit
