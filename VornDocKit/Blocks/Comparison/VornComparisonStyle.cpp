/*
 * Turns the headers, rows and highlight into a plain value: resolve() takes its counts through
 * clampedCount() and its picked column through index(), and accessibilityLabel() later reads that
 * column back through isHighlighted().
 */
#include "VornDocKit/Blocks/Comparison/VornComparisonStyle.h"

#include <limits>

namespace VornDocKit {

namespace {

int clampedCount(qsizetype count) { return static_cast<int>(std::min<qsizetype>(count, std::numeric_limits<int>::max())); }

} // namespace

VornComparisonStyle VornComparisonStyle::resolve(const QStringList& headers, const QList<QStringList>& rows, const std::optional<QString>& highlight)
{
    // The placard depends on the rows alone, so a table with headers and no rows still shows it.
    return {rows.isEmpty(), clampedCount(headers.size()), clampedCount(rows.size()), index(highlight, headers)};
}

QStringList VornComparisonStyle::paddedRow(const QStringList& row, qsizetype columns)
{
    QStringList padded = row;
    while (padded.size() < columns) padded.append(QString());
    return padded;
}

std::optional<int> VornComparisonStyle::index(const std::optional<QString>& highlight, const QStringList& headers)
{
    if (!highlight) return std::nullopt;
    const QString wanted = highlight->trimmed().toLower();
    // A blank highlight picks nothing, so it cannot match a column whose header is blank too.
    if (wanted.isEmpty()) return std::nullopt;
    for (qsizetype i = 0; i < headers.size() && i < std::numeric_limits<int>::max(); ++i)
        if (headers[i].trimmed().toLower() == wanted) return static_cast<int>(i);
    return std::nullopt;
}

QString VornComparisonStyle::accessibilityLabel(qsizetype column, const QString& cell, const QStringList& headers) const
{
    // The headers are passed in again rather than stored, so the bound covers a list shorter than
    // the one resolved.
    if (isHighlighted(column) && column < headers.size()) return headers[column] + QStringLiteral(" highlighted: ") + cell;
    return cell;
}

} // namespace VornDocKit
