#pragma once
// What the comparison matrix decides before it draws: the placard or the grid, how many columns and rows,
// and which column is picked out; with the rules for padding short rows, finding the picked column by
// its header, and what a reader hears for a cell. Pure.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace VornDocKit {

namespace VornComparisonMetrics {
inline constexpr qreal columnSpacing = 16;
inline constexpr qreal cellPaddingHorizontal = 8;
inline constexpr qreal cellPaddingVertical = 8;
inline constexpr qreal cornerRadius = 8;
inline constexpr qreal borderWidth = 0.5;
inline constexpr qreal highlightFillOpacity = 0.08;
inline constexpr qreal highlightEdgeOpacity = 0.35;
inline constexpr qreal highlightEdgeWidth = 1;
inline constexpr qreal placeholderHeight = 60;
// The least cell width once the columns no longer fit side by side.
inline constexpr qreal scrollingCellMinWidth = 140;
} // namespace VornComparisonMetrics

struct VornComparisonStyle {
    bool showsPlaceholder = true;
    int columnCount = 0;
    int rowCount = 0;
    std::optional<int> highlightIndex;

    static VornComparisonStyle resolve(const QStringList& headers, const QList<QStringList>& rows, const std::optional<QString>& highlight);
    // A row shorter than `columns` gets empty cells up to it; a longer one keeps its extra cells.
    static QStringList paddedRow(const QStringList& row, qsizetype columns);
    // The first header equal to the highlight, both trimmed of white space and compared case-insensitively.
    static std::optional<int> index(const std::optional<QString>& highlight, const QStringList& headers);

    bool isHighlighted(qsizetype column) const { return highlightIndex && *highlightIndex == column; }
    // "<header> highlighted: <cell>" for a cell of the picked column, else the cell's own text (raw).
    QString accessibilityLabel(qsizetype column, const QString& cell, const QStringList& headers) const;

    friend bool operator==(const VornComparisonStyle&, const VornComparisonStyle&) = default;
};

} // namespace VornDocKit
