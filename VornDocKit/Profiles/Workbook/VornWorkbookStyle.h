#pragma once
// The workbook's display decisions (strip, About drawer, empty placard, status text) and the numbers
// its sheets and grid share: estimated column widths, column offsets, the note on rows not loaded and
// the row-count format. Pure: nothing here draws or reads the process's locale.
#include "VornDocKit/Profiles/Workbook/SheetCSV.h"

#include <QMap>

#include <optional>

namespace VornDocKit {

namespace VornWorkbookMetrics {
inline constexpr qreal rowHeight = 32;
inline constexpr qreal gutterWidth = 56;
inline constexpr qreal minColumnWidth = 48;
inline constexpr qreal autoMinColumnWidth = 96;
inline constexpr qreal maxColumnWidth = 360;
inline constexpr qreal lettersRowHeight = 20;
inline constexpr qreal headingRowHeight = 32;
inline constexpr qreal stripHeight = 30;
inline constexpr qreal statusHeight = 24;
inline constexpr qreal cellPaddingHorizontal = 8;
inline constexpr qreal resizeHandleWidth = 6;
inline constexpr qreal characterWidth = 7.2;
inline constexpr qreal autoWidthPadding = 22;
inline constexpr qreal inlinePreviewRows = 20;
inline constexpr qreal nearEndRows = 20;
inline constexpr qreal frozenColumns = 1;
inline constexpr qreal tabMaxWidth = 180;
inline constexpr qreal wrapMaxLines = 6;
inline constexpr qreal wrapLineHeight = 16;
inline constexpr qreal wrapRowPadding = 16;
inline constexpr qreal wrapMaxRowHeight = wrapMaxLines * wrapLineHeight + wrapRowPadding;
// The rows the automatic widths look at.
inline constexpr int widthSample = 200;
}  // namespace VornWorkbookMetrics

struct VornWorkbookStyle {
    bool showsStrip = false;
    bool showsAbout = false;
    bool showsEmptyState = true;
    QString statusText;
    friend bool operator==(const VornWorkbookStyle&, const VornWorkbookStyle&) = default;

    struct SortedBy {
        QString column;
        bool ascending = true;
    };
    // What the status line describes.
    struct Status {
        int totalRows = 0;
        int from = 0;
        int loadedRows = 0;
        std::optional<SortedBy> sortedBy;
        QString filter;
        int hiddenColumns = 0;
        bool wrap = false;
        std::optional<QString> sourceNote;
        std::optional<QString> note;
    };

    static VornWorkbookStyle resolve(int sheetCount, bool hasAbout, const Status& status);
    // "12,400 rows · showing 1–200 · sorted by Region desc · filtered by “north” · …"
    static QString status(const Status& status);
    // "200 of 12,400 rows — the rest live on the server"; none when every row is loaded.
    static std::optional<QString> sourceNote(int loaded, int total);
    // Decimal with "," between groups of three digits.
    static QString formatted(qint64 value);
    // From the longest text of each column among its heading and the first `sample` rows, in
    // characters: round(n × 7.2) + 22, within 96 … 360.
    static QList<qreal> autoColumnWidths(const QStringList& headers, const SheetRows& rows, int sample);
    // The automatic widths with the reader's own laid over them (never below 48, never capped).
    static QList<qreal> widths(const QStringList& headers, const SheetRows& rows, const QMap<int, qreal>& overrides);
    static QList<qreal> columnOffsets(const QList<qreal>& widths);
};

}  // namespace VornDocKit
