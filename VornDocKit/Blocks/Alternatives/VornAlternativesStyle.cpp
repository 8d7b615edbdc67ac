/*
 * Turns authored headers and rows into what the table shows, in one pass made by resolve(). Cells
 * are cleaned first, then the verdict column is chosen from the headers, then each row's cell in
 * that column is sorted into a kind by its words. The rows found selected also supply the names in
 * the spoken summary.
 */
#include "VornDocKit/Blocks/Alternatives/VornAlternativesStyle.h"

#include "VornDocKit/Words.h"

namespace VornDocKit {

QString VornAlternativesStyle::rawValue(VerdictKind kind)
{
    switch (kind) {
    case VerdictKind::selected: return QStringLiteral("selected");
    case VerdictKind::rejected: return QStringLiteral("rejected");
    case VerdictKind::considered: return QStringLiteral("considered");
    case VerdictKind::open: return QStringLiteral("open");
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new kind is not handled.
    return QStringLiteral("open");
}

std::optional<VornAlternativesStyle::VerdictKind> VornAlternativesStyle::verdictKindFromRaw(const QString& raw)
{
    // The match is exact: "selected" is found, "Selected" is not.
    for (VerdictKind kind : allVerdictKinds)
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

QString VornAlternativesStyle::displayText(const QString& cell)
{
    QString text = cell;
    // Markers go before the trim, so that the spaces inside "** GTK4 **" are trimmed too. Single
    // asterisks stay.
    text.remove(QStringLiteral("**"));
    return trimSpacesTabsAndNewlines(text).toString();
}

// Only lengthens: a row already longer than `columns` comes back whole.
QStringList VornAlternativesStyle::padded(const QStringList& row, qsizetype columns)
{
    QStringList out = row;
    while (out.size() < columns) out.append(QString());
    return out;
}

std::optional<qsizetype> VornAlternativesStyle::verdictColumnOf(const QStringList& headers)
{
    if (headers.isEmpty()) return std::nullopt;
    for (qsizetype index = 0; index < headers.size(); ++index)
        if (trimSpacesTabsAndNewlines(headers[index]).compare(u"verdict", Qt::CaseInsensitive) == 0) return index;
    return headers.size() - 1;
}

VornAlternativesStyle::VerdictKind VornAlternativesStyle::verdictKind(const QString& cell)
{
    const QString folded = cell.toLower();
    const auto has = [&](const char* word) { return folded.contains(QLatin1String(word)); };
    // Stems are matched anywhere in the lowered text and the first group to match wins, so
    // "Considered, then rejected" is rejected.
    if (has("select") || has("chosen") || has("accept")) return VerdictKind::selected;
    if (has("reject") || has("declin")) return VerdictKind::rejected;
    if (has("consider") || has("defer")) return VerdictKind::considered;
    return VerdictKind::open;
}

VornAlternativesStyle VornAlternativesStyle::resolve(const QStringList& headers, const QList<QStringList>& rows)
{
    VornAlternativesStyle style;
    style.columnCount = headers.size();
    // The widest of the headers and all rows: 3 headers and a row of 5 cells make 5 columns.
    for (const QStringList& row : rows) style.columnCount = std::max(style.columnCount, row.size());
    style.headers.reserve(headers.size());
    for (const QString& header : headers) style.headers.append(displayText(header));
    style.rows.reserve(rows.size());
    for (const QStringList& row : rows) {
        QStringList shown;
        shown.reserve(row.size());
        for (const QString& cell : row) shown.append(displayText(cell));
        style.rows.append(std::move(shown));
    }
    style.verdictColumn = verdictColumnOf(headers);
    style.verdicts.reserve(style.rows.size());
    QStringList selected;
    for (const QStringList& row : std::as_const(style.rows)) {
        // An entry is added even without a verdict column, which keeps verdicts at one per row, in
        // row order.
        if (!style.verdictColumn) {
            style.verdicts.append(std::nullopt);
            continue;
        }
        const VerdictKind kind = verdictKind(cellAt(row, *style.verdictColumn));
        style.verdicts.append(kind);
        // The summary names an option by its first cell, as in "Alternatives — 2 options,
        // selected: GTK4".
        if (kind == VerdictKind::selected) selected.append(row.isEmpty() ? QString() : row.first());
    }
    const qsizetype count = style.rows.size();
    style.accessibilityLabel = QStringLiteral("Alternatives — ") +
                               (count == 1 ? QStringLiteral("1 option") : QString::number(count) + QStringLiteral(" options"));
    if (!selected.isEmpty()) style.accessibilityLabel += QStringLiteral(", selected: ") + selected.join(QStringLiteral(", "));
    // Looks at the lists, not the text, so a single blank row is enough to make the table not
    // empty.
    style.isEmpty = rows.isEmpty() && headers.isEmpty();
    return style;
}

} // namespace VornDocKit
