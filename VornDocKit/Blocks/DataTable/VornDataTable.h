#pragma once
// The data table: a caption above a rounded, outlined grid of a header band, zebra body rows and a
// total band, and, for tables longer than the preview, a footer that counts the rows and, when a host
// takes tables, opens the whole one as a spreadsheet. Header cells sort the body when the table is
// sortable. At most 20 body rows are laid out, and only the cells in view are painted, so a table of
// any length costs its preview.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/DataTable/TableGridLayout.h"
#include "VornDocKit/Blocks/DataTable/VornDataTableStyle.h"
#include "VornDocKit/Blocks/Markdown/VornDocProsePieces.h"
#include "VornDocKit/Primitives/VornDocPaintedTable.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QAbstractButton>
#include <QCollator>
#include <QHash>
#include <QTextLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScrollArea;

namespace VornDocKit {

class VornDataTable;
class VornDocProseText;

// The hit area of one sortable header cell; the grid paints its words and chevron.
class VornDataTableSortButton final : public QAbstractButton {
public:
    VornDataTableSortButton(int column, const QString& header, QWidget* parent);
    int column() const { return column_; }

protected:
    void paintEvent(QPaintEvent*) override {}

private:
    int column_;
};

// The preview footer: its words, a plain button when a host takes the table.
class VornDataTableFooter final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    explicit VornDataTableFooter(QWidget* parent = nullptr);
    void setContent(const QString& text, const QFont& font, std::function<void()> action);
    const QString& text() const { return text_; }
    bool isButton() const { return static_cast<bool>(action_); }

    QAccessible::Role accessibleRole() const override { return isButton() ? QAccessible::Button : QAccessible::StaticText; }
    QString accessibleLabel() const override { return text_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString text_;
    QFont font_;
    std::function<void()> action_;
};

// A screen reader meets the painted grid as a table of its cells, the sortable headers as their buttons.
class VornDataTableGrid final : public QWidget, public VornDocPaintedTable {
public:
    enum class Band { header, body, total };
    explicit VornDataTableGrid(VornDataTable* table);

    bool tableShown() const override { return true; }
    int tableRowCount() const override;
    qsizetype tableCellCount(int row) const override;
    QString tableCellName(int row, qsizetype column) const override;
    QRect tableCellRect(int row, qsizetype column) const override;
    quint64 tableGeneration() const override { return generation_; }
    QWidget* accessibleItemWidget(qsizetype item) const override;

    // Takes the cells anew from the table: the header row, the visible rows, the total row.
    void reload();
    void setFitWidth(std::optional<double> width);
    const TableGridLayout& layout() const { return layout_; }
    const TableGridLayout::Metrics& metrics() const;
    // The height of the grid laid out for a table `width` wide (the fit width it would get).
    double heightFor(double width) const;
    bool scrolls() const;
    // Whether the columns scroll when fitted into `width`.
    bool scrollsAt(std::optional<double> width) const;
    qsizetype rowCount() const { return rows_; }
    // A cell's box, and what it shows.
    QRectF cellRect(qsizetype row, qsizetype column) const;
    Band band(qsizetype row) const;
    const QString& cellText(qsizetype row, qsizetype column) const;
    // The cell's fill in the scheme in force; a clear cell is transparent.
    QColor cellFill(qsizetype row) const;
    const std::vector<VornDataTableSortButton*>& sortButtons() const { return buttons_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Cells;
    // A cell of more characters than one layout holds: its text and the pieces it is drawn in.
    struct LongCell {
        VornDocAttributedText text;
        std::unique_ptr<VornDocProsePieces> pieces;
    };
    QTextLayout* textLayout(qsizetype index) const;
    // The cell's pieces; null for a cell within the bound.
    const LongCell* longCell(qsizetype index) const;
    QSizeF measure(qsizetype index, std::optional<double> width) const;
    const QFont& fontOf(Band band) const;
    double chevronRoom(qsizetype index) const;
    void placeButtons();

    VornDataTable* table_;
    TableGridLayout layout_;
    mutable TableGridLayout::Cache cache_;
    std::unique_ptr<Cells> cells_;
    qsizetype rows_ = 0;
    bool hasHeader_ = false;
    bool hasTotal_ = false;
    QFont headerFont_, cellFont_, totalFont_;
    mutable QHash<qsizetype, std::shared_ptr<QTextLayout>> layouts_;
    mutable QHash<qsizetype, double> laidOutAt_;
    mutable QHash<qsizetype, std::shared_ptr<LongCell>> longCells_;
    std::vector<VornDataTableSortButton*> buttons_;
    quint64 generation_ = 0;
};

class VornDataTable : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::vector<QString> headers;
        std::vector<std::vector<QString>> rows;
        std::optional<QString> caption;
        std::vector<QString> total;
        bool sortable = false;
        std::function<void()> onOpenAsSpreadsheet;
    };
    struct Sort {
        int column = 0;
        bool ascending = true;
        friend bool operator==(const Sort&, const Sort&) = default;
    };

    explicit VornDataTable(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornDataTableStyle style() const;
    int columnCount() const;
    const std::optional<Sort>& sort() const { return sort_; }
    double offeredWidth() const { return offeredWidth_; }
    // The body rows drawn, as indices into the source rows, in drawn order.
    const std::vector<qsizetype>& shownRows() const { return shown_; }

    // The rows in the order a sort puts them (a stable sort under the natural-order comparison).
    static std::vector<std::vector<QString>> sorted(const std::vector<std::vector<QString>>& rows, const std::optional<Sort>& sort);
    // The first `limit` rows of that order, as source indices, without sorting the rest.
    static std::vector<qsizetype> sortedFirst(const std::vector<std::vector<QString>>& rows, const std::optional<Sort>& sort,
                                              qsizetype limit);
    // The natural order of two cells: runs of digits by value, case ignored.
    static int compareCells(const QString& a, const QString& b);
    // The natural order of cells (runs of digits by value, letters without regard to case), shared by
    // every table and sheet that sorts.
    static const QCollator& collator();
    static VornDocAttributedText inlineAttributed(const QString& text, const QFont& font);
    // The sort after a click on column `column`'s header: ascending, descending, none.
    static std::optional<Sort> nextSort(const std::optional<Sort>& current, int column);

    void clickHeader(int column);

    VornDocProseText* caption() const { return caption_; }
    QWidget* frame() const { return frame_; }
    QScrollArea* strip() const { return strip_; }
    VornDataTableGrid* grid() const { return grid_; }
    VornDataTableFooter* footer() const { return footer_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class VornDataTableGrid;
    void refresh();
    void fit();
    int stripHeight(double gridHeight, bool scrolls) const;

    Props props_;
    std::optional<Sort> sort_;
    double offeredWidth_ = -1;
    VornDocReadingStyle reading_ = VornDocReadingStyle::standard;
    VornDataTableStyle style_;
    int columnCount_ = 0;
    std::vector<qsizetype> shown_;
    VornDocProseText* caption_ = nullptr;
    QWidget* frame_;
    QScrollArea* strip_;
    VornDataTableGrid* grid_;
    QWidget* outline_;
    VornDataTableFooter* footer_;
};

} // namespace VornDocKit
