#pragma once

#include "VornAPIKit/Core/JSONValue.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace VornAPIKit::MemoryRowQuery {

// The pieces both in-memory row stores page with: the app sites' data and the owner's backend
// tables. They differ in how a value reads as text and how two values order, so those come in.

using Row = JSONValue::Object;
// Values are read in place: null for a key the row lacks.
using Before = std::function<bool(const JSONValue *, const JSONValue *)>;
using Matches = std::function<bool(const JSONValue *, const QString &)>;

const JSONValue *valueAt(const Row &row, const QString &key);
std::optional<JSONValue> optionalValue(const JSONValue *value);

// The sort text without the blanks around it.
QString trimmedKey(const QString &sort);

// Texts order by their Unicode scalar values after canonical composition.
bool textBefore(const QString &a, const QString &b);

// Equality clauses split at ",", each trimmed and cut at its first "="; a clause without one is
// ignored. The rows every clause holds for stay, in their order, pointed at in place.
QList<const Row *> filtered(const QList<Row> &rows, const std::optional<QString> &filter, const Matches &matches);

inline const Row &rowOf(const Row &row) { return row; }
inline const Row &rowOf(const Row *row) { return *row; }

// A stable sort by one key; a leading "-" sorts descending, the exact reverse of ascending.
// An empty key leaves the rows as they are. Each row's value is looked up once.
template<typename Item>
void sortRows(QList<Item> &rows, const QString &sort, const Before &before)
{
    QString key = trimmedKey(sort);
    if (key.isEmpty())
        return;
    const bool descending = key.startsWith(u'-');
    if (descending)
        key.remove(0, 1);
    std::vector<std::pair<const JSONValue *, qsizetype>> order;
    order.reserve(size_t(rows.size()));
    for (qsizetype at = 0; at < rows.size(); ++at)
        order.emplace_back(valueAt(rowOf(rows[at]), key), at);
    std::stable_sort(order.begin(), order.end(), [&](const auto &a, const auto &b) {
        return descending ? before(b.first, a.first) : before(a.first, b.first);
    });
    QList<Item> sorted;
    sorted.reserve(rows.size());
    for (const auto &entry : order)
        sorted.append(std::move(rows[entry.second]));
    rows = std::move(sorted);
}

// Rows to skip: a signed decimal integer; anything else is none, a negative one none too, and one
// past the 64-bit range skips everything.
int64_t offsetOf(const std::optional<QString> &cursor);

struct Slice {
    QList<Row> rows;
    std::optional<QString> nextCursor;
};

// At most `limit` rows from `offset` on, copied out, and the cursor of the page after when rows are left.
Slice slice(const QList<const Row *> &rows, int64_t offset, int64_t limit);

} // namespace VornAPIKit::MemoryRowQuery
