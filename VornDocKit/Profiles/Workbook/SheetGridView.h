#pragma once
// The sheet grid, drawn by hand: a column-letters row and a heading row pinned to the top of the visible
// area, a row-number gutter and the frozen columns pinned to its left, banded cells under 1-point lines,
// the selection and the sort mark. It is the viewport of a SheetGridScrollView and paints in content
// coordinates shifted by the scroll offset, so a sheet of any length costs only what is on screen.
// The grid changes only its selection itself; sort clicks, edge drags, selection changes, copies and
// the approach to the end of the loaded rows go out through its five callbacks.
#include "VornDocKit/Profiles/Workbook/SheetGridGeometry.h"
#include "VornDocKit/Profiles/Workbook/SheetTSV.h"
#include "VornDocKit/VornChrome.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QWidget>

#include <functional>
#include <optional>

namespace VornDocKit {

class SheetGridScrollView;

class SheetGridView final : public QWidget {
    Q_OBJECT
public:
    enum class Role : quint8 { cell, heading, letter, gutter };
    struct TextKey {
        QString text;
        Role role;
        friend bool operator==(const TextKey&, const TextKey&) = default;
    };
    // The colours of one draw, resolved from the chrome and scheme.
    struct Colors {
        QColor ground, band, panel, line, selectionFill, selectionOutline, text, heading, letter;
    };

    // The grab width of a column edge, and the distance from the end of the loaded rows at which the
    // grid asks for more.
    static constexpr qreal handle = 6;
    static constexpr int nearEndRows = 20;
    static constexpr qreal minimumDragWidth = 48;
    static constexpr int textCacheLimit = 6000;

    explicit SheetGridView(QWidget* parent = nullptr);

    const QStringList& headers() const { return headers_; }
    void setHeaders(QStringList headers);
    const SheetRows& rows() const { return rows_; }
    void setRows(SheetRows rows);
    int rowOffset() const { return rowOffset_; }
    void setRowOffset(int offset) { rowOffset_ = offset; }
    int totalRows() const { return totalRows_; }
    void setTotalRows(int total) { totalRows_ = total; }
    const SheetGridGeometry& gridGeometry() const { return geometry_; }
    void setGridGeometry(SheetGridGeometry geometry);
    std::optional<int> sortColumn() const { return sortColumn_; }
    bool sortAscending() const { return sortAscending_; }
    void setSort(std::optional<int> column, bool ascending);
    bool wrap() const { return wrap_; }
    void setWrap(bool wrap);
    const VornChrome& chrome() const { return chrome_; }
    void setChrome(const VornChrome& chrome);
    Platform::ViewKit::Scheme scheme() const { return scheme_; }
    void setScheme(Platform::ViewKit::Scheme scheme);
    const SheetSelection& selection() const { return selection_; }
    // Empties the styled-text cache and redraws.
    void invalidateText();
    qsizetype cachedTextCount() const { return textCache_.size(); }

    // The size the scroll view scrolls over (the geometry's content size, set by the wrapper).
    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(QSizeF size);
    // The visible area in content coordinates: the scroll view's, else the view's own bounds.
    QRectF visibleArea() const;

    // One height per data row for wrapped text, cached under a key of every input.
    QList<qreal> wrappedRowHeights(const SheetRows& rows, const QList<qreal>& widths, int rowOffset, int rowCount);
    int pageRows() const;
    SheetGridBounds selectionBounds() const;
    void noteNearEnd();
    // Hands the selection's tab-separated block to onCopy.
    void copySelection();
    void copy() { copySelection(); }
    Colors colors() const;
    // Whether a point of the view shows the resize cursor.
    bool showsResizeCursor(QPointF viewPoint) const;

    std::function<void(int)> onSort;
    std::function<void(int, qreal)> onResize;
    std::function<void(const SheetSelection&)> onSelectionChange;
    std::function<void(const SheetTSV::Block&)> onCopy;
    std::function<void()> onNearEnd;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class SheetGridScrollView;
    struct CachedText {
        QStaticText text;
        qreal width = 0;
    };
    void select(const SheetSelection& selection);
    QPointF contentPoint(QPointF viewPoint) const;
    void drawText(QPainter& painter, const QString& text, const QRectF& rect, Role role, const QColor& color);
    void drawWrapped(QPainter& painter, const QString& text, const QRectF& rect, const QColor& color) const;
    void drawBand(QPainter& painter, int row, SheetSpan columns, const QRectF& dirty, const Colors& colors);
    void drawLines(QPainter& painter, SheetSpan rows, SheetSpan columns, const Colors& colors) const;
    void drawSelection(QPainter& painter, const Colors& colors) const;
    void drawPanel(QPainter& painter, const QRectF& visible, const Colors& colors);
    void drawHeader(QPainter& painter, const QRectF& visible, const Colors& colors);
    void drawHeaderCells(QPainter& painter, int column, qreal x, const QRectF& visible, const Colors& colors);

    SheetGridScrollView* scroller_ = nullptr;
    QStringList headers_;
    SheetRows rows_;
    int rowOffset_ = 0;
    int totalRows_ = 0;
    SheetGridGeometry geometry_;
    std::optional<int> sortColumn_;
    bool sortAscending_ = true;
    VornChrome chrome_;
    Platform::ViewKit::Scheme scheme_ = Platform::ViewKit::Scheme::dark;
    SheetSelection selection_;
    bool wrap_ = false;
    QSizeF contentSize_;
    QHash<TextKey, CachedText> textCache_;
    size_t heightCacheKey_ = 0;
    QList<qreal> measuredHeights_;
    std::optional<int> resizingColumn_;
    qreal resizeStartX_ = 0;
    qreal resizeStartWidth_ = 0;
    bool dragging_ = false;
    QFont cellFont_, headingFont_, letterFont_, gutterFont_;
};
size_t qHash(const SheetGridView::TextKey& key, size_t seed = 0);

// The scroll view that carries the grid: both scroll bars always shown, and every scroll redraws the
// whole visible area, since the pinned header and panel move with it.
class SheetGridScrollView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    SheetGridScrollView();
    SheetGridView* grid() const { return grid_; }
    // Passes the chrome and scheme to the grid and grounds the scroll view in the grid's ground colour.
    void apply(const VornChrome& chrome, Platform::ViewKit::Scheme scheme);
    QRectF visibleArea() const;
    // Scrolls the least so that `rect` (content coordinates) is in view, its top-left first.
    void scrollToVisible(const QRectF& rect);
    void scrollTo(QPointF origin);

protected:
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class SheetGridView;
    void updateRanges();
    SheetGridView* grid_;
};

}  // namespace VornDocKit
