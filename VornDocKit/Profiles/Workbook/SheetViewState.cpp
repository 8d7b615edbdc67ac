/*
 * Works out what a sheet shows from its stored settings. projected() is the whole path: it sorts
 * the full rows, picks the ones that pass the filter and cuts those to the visible columns, in
 * that order, because sort and filter both address cells by data column. toggleSort() changes the
 * object it is called on; the other steps return new values. The text helpers at the end fold case
 * and accents for the filter and trim the pieces that parseHidden() reads.
 */
#include "VornDocKit/Profiles/Workbook/SheetViewState.h"

#include "VornDocKit/Blocks/DataTable/VornDataTable.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace VornDocKit {

const SheetViewState& SheetViewState::untouched()
{
    static const SheetViewState state;
    return state;
}

void SheetViewState::toggleSort(int column)
{
    std::optional<VornDataTable::Sort> current;
    if (sortColumn) current = VornDataTable::Sort{*sortColumn, ascending};
    const auto next = VornDataTable::nextSort(current, column);
    sortColumn = next ? std::optional<int>(next->column) : std::nullopt;
    // Back in source order the direction must read ascending again: the comparison with
    // untouched() covers this field even when no column is sorted, so a leftover false would keep
    // the state from counting as untouched.
    ascending = next ? next->ascending : true;
}

SheetViewState SheetViewState::nextSort(const SheetViewState& state, int column)
{
    SheetViewState next = state;
    next.toggleSort(column);
    return next;
}

QList<int> SheetViewState::visibleColumns(int count) const
{
    QList<int> columns;
    // The hidden set may hold numbers the sheet has no column for, and they change nothing here: a
    // count of 4 with 1 and 9 hidden gives 0, 2, 3.
    for (int c = 0; c < count; ++c)
        if (!hidden.contains(c)) columns << c;
    return columns;
}

SheetRows SheetViewState::sorted(const SheetRows& rows, std::optional<int> column, bool ascending)
{
    if (!column) return rows;
    const int c = *column;
    // One sort key per row, made once: comparing keys is a byte comparison, where comparing the texts
    // themselves would collate each pair again for every comparison of the sort.
    const QCollator& collator = VornDataTable::collator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<size_t>(rows.size()));
    // A short row still gets a key, that of an empty text, so keys and rows stay in step by
    // position.
    for (const QStringList& row : rows) keys.push_back(collator.sortKey(c < row.size() ? row[c] : QString()));
    std::vector<qsizetype> order(static_cast<size_t>(rows.size()));
    std::iota(order.begin(), order.end(), qsizetype{0});
    // The sort moves positions, not rows. Descending flips the comparison instead of reversing the
    // result, which keeps ties in input order: cells b, a, b give positions 1, 0, 2 ascending and
    // 0, 2, 1 descending, where a reversal would give 2, 0, 1.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int result = keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]);
        return ascending ? result < 0 : result > 0;
    });
    SheetRows result;
    result.reserve(rows.size());
    for (const qsizetype index : order) result.append(rows[index]);
    return result;
}

namespace {
// The rows that pass the filter, as positions; all of them when the text is blank.
std::optional<std::vector<qsizetype>> matching(const SheetRows& rows, const QString& text, const QList<int>& visible)
{
    const QString needle = SheetText::trimmedLines(text);
    // No value means that no filter applies; an empty vector means that one ran and no row passed.
    // Both callers rely on the difference.
    if (needle.isEmpty()) return std::nullopt;
    const QString foldedNeedle = SheetText::folded(needle);
    std::vector<qsizetype> kept;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        // A text that stands only in a hidden column does not keep its row. The break lists a row
        // once, however many of its cells match.
        for (const int v : visible) {
            if (v < row.size() && SheetText::containsFolded(row[v], foldedNeedle)) {
                kept.push_back(i);
                break;
            }
        }
    }
    return kept;
}
}  // namespace

SheetRows SheetViewState::filtered(const SheetRows& rows, const QString& text, const QList<int>& visible)
{
    const auto kept = matching(rows, text, visible);
    if (!kept) return rows;
    SheetRows result;
    result.reserve(static_cast<qsizetype>(kept->size()));
    for (const qsizetype i : *kept) result.append(rows[i]);
    return result;
}

std::pair<QStringList, SheetRows> SheetViewState::projected(const QStringList& headers, const SheetRows& rows, bool sortable) const
{
    const QList<int> visible = visibleColumns(static_cast<int>(headers.size()));
    // Sorted before anything is cut, since the stored column number counts the sheet's own
    // headings and may even name a hidden one. An unsortable sheet ignores the stored sort without
    // clearing it.
    const SheetRows ordered = sorted(rows, sortable ? sortColumn : std::nullopt, ascending);
    // These are positions in the sorted rows, so they index ordered below, not rows.
    const auto kept = matching(ordered, filter, visible);
    QStringList projectedHeaders;
    projectedHeaders.reserve(visible.size());
    for (const int v : visible) projectedHeaders << headers[v];

    // A sheet with every column shown and rows as long as its headings needs no cutting: its rows are
    // shared as they are instead of copied cell by cell.
    bool cut = visible.size() != headers.size();
    if (!cut)
        for (const QStringList& row : ordered)
            if (row.size() != headers.size()) {
                cut = true;
                break;
            }
    const auto project = [&](const QStringList& row) {
        if (!cut) return row;
        QStringList cells;
        cells.reserve(visible.size());
        // value() reads an empty text past a row's end: with three headings, column 1 hidden and a
        // row of the single cell "a", the result is "a" and an empty cell.
        for (const int v : visible) cells << row.value(v);
        return cells;
    };
    SheetRows projectedRows;
    if (kept) {
        projectedRows.reserve(static_cast<qsizetype>(kept->size()));
        for (const qsizetype i : *kept) projectedRows.append(project(ordered[i]));
    } else if (!cut) {
        projectedRows = ordered;
    } else {
        projectedRows.reserve(ordered.size());
        for (const QStringList& row : ordered) projectedRows.append(project(row));
    }
    return {projectedHeaders, projectedRows};
}

QSet<int> SheetViewState::parseHidden(const std::optional<QString>& text)
{
    QSet<int> result;
    if (!text) return result;
    // A bad piece is dropped on its own and the rest still count: "1, x,+3,-2,7x" reads as 1 and
    // 3.
    for (const QStringView piece : QStringView(*text).split(u',', Qt::SkipEmptyParts)) {
        const QStringView trimmed = SheetText::trimmedSpaces(piece);
        if (trimmed.isEmpty()) continue;
        qsizetype i = 0;
        if (trimmed[0] == u'+' || trimmed[0] == u'-') ++i;
        if (i == trimmed.size()) continue;
        bool digits = true;
        for (qsizetype k = i; k < trimmed.size(); ++k)
            if (trimmed[k] < u'0' || trimmed[k] > u'9') digits = false;
        if (!digits) continue;
        bool ok = false;
        const qlonglong value = trimmed.toLongLong(&ok);
        // Column numbers past an int's range name no column a sheet can have.
        if (ok && value >= 0 && value <= std::numeric_limits<int>::max()) result.insert(static_cast<int>(value));
    }
    return result;
}

QString SheetViewState::serializeHidden(const QSet<int>& hidden)
{
    QList<int> ordered(hidden.cbegin(), hidden.cend());
    // A set has no fixed order, so sorting is what makes equal sets give equal text.
    std::sort(ordered.begin(), ordered.end());
    QStringList parts;
    for (const int c : ordered) parts << QString::number(c);
    return parts.join(u',');
}

namespace SheetText {
namespace {
bool isSpaceOrTab(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }
bool isSpaceOrLineEnd(QChar c) { return isSpaceOrTab(c) || (c >= u'\n' && c <= u'\r') || c == QChar(0x85); }
// The result is a view into the caller's characters, valid only while they live. On blank text the
// first loop reaches the end and the view is empty.
template <typename Pred>
QStringView trimmedBy(QStringView text, Pred pred)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && pred(text[start])) ++start;
    while (end > start && pred(text[end - 1])) --end;
    return text.mid(start, end - start);
}
bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}
}  // namespace

QString trimmedLines(const QString& text) { return trimmedBy(QStringView(text), isSpaceOrLineEnd).toString(); }
QStringView trimmedSpaces(QStringView text) { return trimmedBy(text, isSpaceOrTab); }

QString folded(QStringView text)
{
    if (isAscii(text)) return text.toString().toLower();
    // Decomposition turns an accented letter into the letter and a separate mark, which the loop
    // then drops, so the composed and the decomposed spelling of a word fold alike.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const auto category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing)
            continue;
        kept += c;
    }
    return kept.toCaseFolded();
}

bool containsFolded(QStringView haystack, QStringView foldedNeedle)
{
    // Plain ASCII has no marks to drop, and folding its case is the ASCII one: searched in place, without
    // a folded copy of the cell.
    if (isAscii(haystack) && isAscii(foldedNeedle)) return haystack.contains(foldedNeedle, Qt::CaseInsensitive);
    // Reached as soon as either side leaves ASCII: the needle "resume" finds the cell "Résumé"
    // here, because the cell is folded to the same letters first.
    return folded(haystack).contains(foldedNeedle);
}
}  // namespace SheetText

}  // namespace VornDocKit
