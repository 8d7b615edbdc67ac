/*
 * Turns a selection rectangle into tab-separated lines and counts the data rows written and those
 * outside the loaded window. The rectangle is first cut to the columns that have headings, then
 * each line is built from quoted cells, and the counts feed the sentence shown after a copy.
 */
#include "VornDocKit/Profiles/Workbook/SheetTSV.h"

#include <algorithm>

namespace VornDocKit::SheetTSV {

QString cell(const QString& value)
{
    const bool quote = std::any_of(value.cbegin(), value.cend(), [](QChar c) {
        return c == u'\t' || c == u'\n' || c == u'\r' || c == u'"';
    });
    if (!quote) return value;
    QString field = value;
    // Inner quotes are doubled before the outer pair goes on, so a"b becomes "a""b".
    field.replace(u'"', QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

Block block(const SheetRect& rect, const Source& source)
{
    const int first = std::max(rect.left, 0);
    const int last = std::min(rect.right, static_cast<int>(source.headers.size()) - 1);
    if (last < first) return {};
    Block result;
    QStringList lines;
    const auto line = [&](const QStringList& cells) {
        QString text;
        for (int c = first; c <= last; ++c) {
            if (c > first) text += u'\t';
            // value() yields an empty string past the end of a short row, which keeps the columns
            // aligned.
            text += cell(cells.value(c));
        }
        return text;
    };
    int firstRow = rect.top;
    if (rect.top < 0) {
        lines << line(source.headers);
        firstRow = 0;
    }
    const auto loaded = source.rows.size();
    // The 64-bit counter can step past the largest int bottom, so the loop ends.
    for (qint64 r = firstRow; r <= rect.bottom; ++r) {
        // With rowOffset 100, sheet row 105 reads index 5, while row 99 gives −1 and is skipped.
        const qint64 index = r - source.rowOffset;
        if (index < 0 || index >= loaded) {
            ++result.skipped;
            continue;
        }
        ++result.rows;
        lines << line(source.rows[index]);
    }
    result.text = lines.join(u'\n');
    return result;
}

QString text(const SheetRect& rect, const Source& source) { return block(rect, source).text; }

QString sentence(const Block& block)
{
    if (block.rows <= 0 && block.skipped <= 0) return QStringLiteral("Nothing to copy.");
    QString text = QStringLiteral("Copied %1 row").arg(block.rows);
    if (block.rows != 1) text += u's';
    if (block.skipped >= 1) text += QStringLiteral(" · %1 not loaded yet, so not copied").arg(block.skipped);
    return text;
}

}  // namespace VornDocKit::SheetTSV
