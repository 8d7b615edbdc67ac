/*
 * Carries the shared steps for paging through lists of JSON rows: a filter text narrows the rows,
 * then a cursor and a limit cut out one page. The filtered list points into the caller's rows, so
 * these must stay alive and unmoved until slice has copied the page out. A cursor is just an
 * offset written as decimal text, so nothing is remembered between two pages.
 */
#include "VornAPIKit/Memory/MemoryRowQuery.h"

#include "VornAPIKit/Core/TextRules.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace VornAPIKit::MemoryRowQuery {

const JSONValue *valueAt(const Row &row, const QString &key)
{
    const auto it = row.find(key);
    return it == row.end() ? nullptr : &it->second;
}

std::optional<JSONValue> optionalValue(const JSONValue *value)
{
    return value ? std::optional<JSONValue>(*value) : std::nullopt;
}

bool textBefore(const QString &a, const QString &b)
{
    // Code points rather than UTF-16 units are compared: U+FF5E sorts before U+1F600, while by
    // units the surrogate 0xD83D would come first.
    const QList<uint> x = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> y = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

QList<const Row *> filtered(const QList<Row> &rows, const std::optional<QString> &filter, const Matches &matches)
{
    QList<std::pair<QString, QString>> clauses;
    for (const QString &piece : filter.value_or(QString()).split(u',', Qt::SkipEmptyParts)) {
        const QString clause = trimmedHorizontal(piece);
        const qsizetype equals = clause.indexOf(u'=');
        if (clause.isEmpty() || equals < 0)
            continue;
        // Later "=" signs belong to the value: "a=b=c" asks for key "a" with value "b=c".
        clauses.append({trimmedHorizontal(clause.left(equals)), trimmedHorizontal(clause.mid(equals + 1))});
    }
    QList<const Row *> kept;
    // Without clauses all_of is true, so every row stays.
    for (const Row &row : rows)
        if (std::all_of(clauses.begin(), clauses.end(),
                        [&](const auto &clause) { return matches(valueAt(row, clause.first), clause.second); }))
            kept.append(&row);
    return kept;
}

QString trimmedKey(const QString &sort) { return trimmedHorizontal(sort); }

int64_t offsetOf(const std::optional<QString> &cursor)
{
    static const QRegularExpression integer(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!cursor || !integer.match(*cursor).hasMatch())
        return 0;
    bool fits = false;
    const qlonglong value = cursor->toLongLong(&fits);
    // The pattern has already matched, so a failed conversion can only mean overflow, and the sign
    // tells which end.
    if (!fits)
        return cursor->startsWith(u'-') ? 0 : std::numeric_limits<int64_t>::max();
    return std::max<qlonglong>(value, 0);
}

Slice slice(const QList<const Row *> &rows, int64_t offset, int64_t limit)
{
    Slice page;
    const int64_t count = rows.size();
    // offsetOf can return the largest int64_t, and adding the limit to that would overflow.
    if (offset > std::numeric_limits<int64_t>::max() - limit)
        return page; // past every row and past the range a next cursor could name
    for (int64_t at = offset; at < std::min(count, offset + limit); ++at)
        page.rows.append(*rows[qsizetype(at)]);
    // With 25 rows and a limit of 10, offset 10 yields the cursor "20"; offset 20 yields five rows
    // and no cursor.
    if (offset + limit < count)
        page.nextCursor = QString::number(offset + limit);
    return page;
}

} // namespace VornAPIKit::MemoryRowQuery
