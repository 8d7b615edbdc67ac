/*
 * Turns row counts, a sort, a filter and cell text into the workbook's visibility flags, its
 * status line and its column geometry. The resolve function takes its text from status, which
 * formats the total through formatted. Column layout runs in two steps: widths lays overrides over
 * the estimates from autoColumnWidths, and columnOffsets sums such a list into x positions.
 * Nothing is kept between calls.
 */
#include "VornDocKit/Profiles/Workbook/VornWorkbookStyle.h"

#include "VornDocKit/Profiles/Workbook/SheetViewState.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace {
// User-perceived characters; plain ASCII is one per code unit and needs no boundary search.
qsizetype characterCount(const QString& text)
{
    // A carriage return leaves the fast path because CR LF is two code units but a single
    // grapheme.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80 && c != u'\r'; })) return text.size();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (graphemes.toNextBoundary() != -1) ++count;
    return count;
}
}  // namespace

VornWorkbookStyle VornWorkbookStyle::resolve(int sheetCount, bool hasAbout, const Status& s)
{
    return {sheetCount > 0, hasAbout, sheetCount == 0, status(s)};
}

QString VornWorkbookStyle::status(const Status& s)
{
    QStringList parts;
    parts << formatted(s.totalRows) + QStringLiteral(" row") + (s.totalRows == 1 ? QString() : QStringLiteral("s"));
    // The offset is zero-based and the display one-based: from 0 with 200 loaded rows reads
    // "1–200", and an empty sheet reads "0–0". Widening to 64 bits keeps the sum below from
    // overflowing int.
    const qint64 first = s.loadedRows >= 1 ? qint64(s.from) + 1 : 0;
    parts << QStringLiteral("showing %1–%2").arg(first).arg(qint64(s.from) + s.loadedRows);
    if (s.sortedBy)
        parts << QStringLiteral("sorted by ") + s.sortedBy->column + (s.sortedBy->ascending ? QStringLiteral(" asc") : QStringLiteral(" desc"));
    else
        parts << QStringLiteral("unsorted");
    const QString filter = SheetText::trimmedLines(s.filter);
    if (!filter.isEmpty()) parts << QStringLiteral("filtered by “") + filter + QStringLiteral("”");
    if (s.hiddenColumns > 0)
        parts << QStringLiteral("%1 column%2 hidden").arg(s.hiddenColumns).arg(s.hiddenColumns == 1 ? QString() : QStringLiteral("s"));
    if (s.wrap) parts << QStringLiteral("wrapped");
    if (s.sourceNote && !s.sourceNote->isEmpty()) parts << *s.sourceNote;
    if (s.note && !s.note->isEmpty()) parts << *s.note;
    return parts.join(QStringLiteral(" · "));
}

std::optional<QString> VornWorkbookStyle::sourceNote(int loaded, int total)
{
    if (loaded >= total) return std::nullopt;
    return formatted(loaded) + QStringLiteral(" of ") + formatted(total) + QStringLiteral(" rows — the rest live on the server");
}

QString VornWorkbookStyle::formatted(qint64 value)
{
    // The smallest qint64 has no positive counterpart, so one is added before negating and
    // restored as unsigned: -5 becomes 4, then 5.
    const QString digits = QString::number(value < 0 ? -(value + 1) + 1ULL : quint64(value));
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in 12400 that is at i =
        // 2, with three left. The i > 0 test stops 400 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += u',';
        grouped += digits[i];
    }
    return value < 0 ? u'-' + grouped : grouped;
}

QList<qreal> VornWorkbookStyle::autoColumnWidths(const QStringList& headers, const SheetRows& rows, int sample)
{
    QList<qreal> result;
    result.reserve(headers.size());
    // A negative sample counts as zero, which leaves the headings alone to decide.
    const qsizetype sampled = std::min<qsizetype>(rows.size(), std::max(sample, 0));
    for (qsizetype i = 0; i < headers.size(); ++i) {
        qsizetype longest = characterCount(headers[i]);
        for (qsizetype r = 0; r < sampled; ++r)
            if (i < rows[r].size()) longest = std::max(longest, characterCount(rows[r][i]));
        // 10 characters give 72 + 22 = 94, raised to 96; 20 give 166; 50 give 382, cut to 360.
        const qreal estimate = std::round(double(longest) * VornWorkbookMetrics::characterWidth) + VornWorkbookMetrics::autoWidthPadding;
        result << std::clamp(estimate, VornWorkbookMetrics::autoMinColumnWidth, VornWorkbookMetrics::maxColumnWidth);
    }
    return result;
}

QList<qreal> VornWorkbookStyle::widths(const QStringList& headers, const SheetRows& rows, const QMap<int, qreal>& overrides)
{
    QList<qreal> result = autoColumnWidths(headers, rows, VornWorkbookMetrics::widthSample);
    // Overrides for columns this sheet lacks are skipped.
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        if (it.key() >= 0 && it.key() < result.size()) result[it.key()] = std::max(it.value(), VornWorkbookMetrics::minColumnWidth);
    return result;
}

QList<qreal> VornWorkbookStyle::columnOffsets(const QList<qreal>& widths)
{
    QList<qreal> offsets;
    offsets.reserve(widths.size());
    // Columns start right of the gutter: widths 96 and 166 give offsets 56 and 152.
    qreal x = VornWorkbookMetrics::gutterWidth;
    for (const qreal w : widths) {
        offsets << x;
        x += w;
    }
    return offsets;
}

}  // namespace VornDocKit
