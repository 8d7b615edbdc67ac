#pragma once

#include "VornAPIKit/Core/JSONValue.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace VornAPIKit::MemoryRowQuery {

// The pieces both in-memory row stores page with: the app sites' data and the owner's backend
// tables. They differ in how a value reads as text and how two values order, so those come in.

using Row = JSONValue::Object;
using Before = std::function<bool(const std::optional<JSONValue> &, const std::optional<JSONValue> &)>;
using Matches = std::function<bool(const std::optional<JSONValue> &, const QString &)>;

std::optional<JSONValue> valueAt(const Row &row, const QString &key);

// Texts order by their Unicode scalar values after canonical composition.
bool textBefore(const QString &a, const QString &b);

// Equality clauses split at ",", each trimmed and cut at its first "="; a clause without one is
// ignored. Only the rows every clause holds for stay, in their order.
QList<Row> filtered(const QList<Row> &rows, const std::optional<QString> &filter, const Matches &matches);

// A stable sort by one key; a leading "-" sorts descending, the exact reverse of ascending.
// An empty key leaves the rows as they are.
void sortRows(QList<Row> &rows, const QString &sort, const Before &before);

// Rows to skip: a signed decimal integer; anything else is none, a negative one none too, and one
// past the 64-bit range skips everything.
int64_t offsetOf(const std::optional<QString> &cursor);

struct Slice {
    QList<Row> rows;
    std::optional<QString> nextCursor;
};

// At most `limit` rows from `offset` on, and the cursor of the page after when rows are left.
Slice slice(const QList<Row> &rows, int64_t offset, int64_t limit);

} // namespace VornAPIKit::MemoryRowQuery
