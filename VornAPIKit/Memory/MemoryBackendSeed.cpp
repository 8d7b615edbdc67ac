/*
 * Builds one seeded app backend and answers reads over its rows. defaults() holds the pending
 * backend of a single app with its models, tables, request log and users; view() turns such a row
 * into the record a caller gets, and page() filters, sorts and cuts one table. page() relies on
 * text() to decide what a filter matches and on compare() to order rows, so a change to either
 * shifts what a page shows.
 */
#include "VornAPIKit/Core/CanonicalText.h"
#include "VornAPIKit/Memory/MemoryAppData.h"
#include "VornAPIKit/Memory/MemoryRowQuery.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Models/AppBackendRules.h"

#include <stdexcept>

namespace VornAPIKit::MemoryBackendSeed {

namespace {

AppBackendField backendField(const char *name, const char *kind, bool required, const char *computed = nullptr)
{
    // A null computed becomes an empty optional rather than an empty text, which keeps a plain
    // field apart from one with a formula.
    return {QString::fromLatin1(name), QString::fromLatin1(kind), required,
            computed ? std::optional<QString>(QString::fromLatin1(computed)) : std::nullopt};
}

// A stored row of the demo user: its columns, its id and one time for both stamps.
AppRow backendRow(const char *id, AppRow columns, const char *created)
{
    // These four keys are written after the given columns, so they win over a column of the same
    // name. Both stamps take the creation time: a seeded row has never been updated.
    columns[QStringLiteral("id")] = id;
    columns[QStringLiteral("owner_id")] = DemoPeople::userId;
    columns[QStringLiteral("created_at")] = created;
    columns[QStringLiteral("updated_at")] = created;
    return columns;
}

std::optional<QString> checkedItem(const QueryPairs &items, const char *name)
{
    // The first pair with this name wins. An absent name gives no value instead of an empty text,
    // and page() picks its own fallback for the sort.
    for (const auto &[key, value] : items)
        if (key == QLatin1String(name))
            return value;
    return std::nullopt;
}

} // namespace

const std::map<QString, MemoryBackendRow> &defaults()
{
    // Built once, on the first call, and then shared as a constant; a caller that wants to change
    // rows must work on a copy.
    static const std::map<QString, MemoryBackendRow> rows = [] {
        const QList<AppBackendModel> models{
            {QStringLiteral("Report"), QStringLiteral("report"), QStringLiteral("viewer"),
             {backendField("spot", "string", true), backendField("height", "number", true),
              backendField("wind", "enum(offshore,onshore,cross)", false), backendField("date", "date", true),
              backendField("rating", "integer", false, "round(height * 2)"), backendField("notes", "text", false)},
             2},
            {QStringLiteral("Spot"), QStringLiteral("spot"), QStringLiteral("public"),
             {backendField("name", "string", true), backendField("lat", "number", true), backendField("lng", "number", true),
              backendField("reports", "list(Report)", false)},
             1},
        };
        const QList<AppBackendPending> pending{
            {QStringLiteral("mig-1"), QStringLiteral("destructive"),
             QStringLiteral("ALTER TABLE \"%1\".\"report\" DROP COLUMN \"swell\"").arg(schema),
             QStringLiteral("2026-09-29T09:00:00Z")}};
        // The keys must equal each model's table value ("report", not "Report"), because view()
        // finds the rows by it and counts 0 when the key is absent.
        std::map<QString, QList<AppRow>> tables;
        // The ratings are stored values that follow the field's formula round(height * 2): height
        // 4.5 gives 9 and height 2 gives 4. Nothing here computes them, so a changed height needs
        // its rating changed by hand.
        tables[QStringLiteral("report")] = {
            backendRow("r-1",
                       {{QStringLiteral("spot"), "Blacks"}, {QStringLiteral("height"), 4.5}, {QStringLiteral("wind"), "offshore"},
                        {QStringLiteral("date"), "2026-09-27"}, {QStringLiteral("rating"), 9}, {QStringLiteral("notes"), nullptr}},
                       "2026-09-27T14:00:00Z"),
            backendRow("r-2",
                       {{QStringLiteral("spot"), "Windansea"}, {QStringLiteral("height"), 2}, {QStringLiteral("wind"), "onshore"},
                        {QStringLiteral("date"), "2026-09-28"}, {QStringLiteral("rating"), 4}, {QStringLiteral("notes"), "Choppy."}},
                       "2026-09-28T15:30:00Z"),
        };
        tables[QStringLiteral("spot")] = {
            backendRow("s-1", {{QStringLiteral("name"), "Blacks"}, {QStringLiteral("lat"), 32.889}, {QStringLiteral("lng"), -117.253}},
                       "2026-09-27T13:00:00Z"),
        };
        const QString user = DemoPeople::userId;
        QList<AppBackendLogRow> log{
            {QStringLiteral("2026-09-28T15:30:00Z"), QStringLiteral("POST"), QStringLiteral("/_api/Report"), 201, 12, user},
            {QStringLiteral("2026-09-28T15:31:00Z"), QStringLiteral("GET"), QStringLiteral("/_api/Report?sort=-date"), 200, 4, user}};
        QList<AppUserRow> users{
            {QStringLiteral("surfer@example.org"), QStringLiteral("2026-09-27T13:00:00Z"), QStringLiteral("2026-09-28T15:30:00Z")},
            {QStringLiteral("lurker@example.org"), std::nullopt, std::nullopt}};
        return std::map<QString, MemoryBackendRow>{
            {appId, MemoryBackendRow(QStringLiteral("pending"), schema, QStringLiteral("2026-09-28T16:00:00Z"), models, pending,
                                     std::move(tables), std::move(log), std::move(users), {})}};
    }();
    return rows;
}

AppBackend view(const MemoryBackendRow &row)
{
    AppBackend backend;
    // Each model is taken by value so that its count can be set without touching the row. The
    // counts written in the seed are replaced by the real table size, so they can't drift from the
    // rows.
    for (AppBackendModel model : row.models) {
        const auto table = row.rows.find(model.table);
        model.rowCount = table == row.rows.end() ? 0 : int64_t(table->second.size());
        backend.models.append(std::move(model));
    }
    // The tables, the log and the users stay behind; the view carries only the models with their
    // counts, the pending changes, status, schema and apply time.
    backend.pending = row.pending;
    backend.status = row.status;
    backend.schema = row.schema;
    backend.appliedAt = row.appliedAt;
    return backend;
}

// The text a filter is matched against and mixed values are ordered by. Arrays and objects become
// their JSON text; everything else, a missing value included, goes through the matchText of the
// app data store.
QString text(const std::optional<JSONValue> &value)
{
    if (!value || (value->kind() != JSONValue::Kind::array && value->kind() != JSONValue::Kind::object))
        return MemoryAppDataStore::matchText(value);
    try {
        return QString::fromUtf8(value->data());
    } catch (const std::domain_error &) {
        return {}; // a number JSON cannot write
    }
}

int compare(const std::optional<JSONValue> &a, const std::optional<JSONValue> &b)
{
    const auto missing = [](const std::optional<JSONValue> &value) { return !value || value->isNull(); };
    // Absent and JSON null count as the same. Two such values tie, and one on the left against a
    // present value gives 1, which puts it last.
    if (missing(a))
        return missing(b) ? 0 : 1;
    // Numbers compare by value, not by their digits: 9 comes before 10, while as text "10" would
    // come first. A number against a string falls through to the text comparison.
    if (b->kind() == JSONValue::Kind::number && a->kind() == JSONValue::Kind::number) {
        const double x = *a->doubleValue(), y = *b->doubleValue();
        return x < y ? -1 : (x == y ? 0 : 1);
    }
    if (missing(b))
        return -1;
    const QString x = text(a), y = text(b);
    // Texts that canonicallyEqual takes as the same tie here, before textBefore gets to put one
    // ahead of the other.
    if (canonicallyEqual(x, y))
        return 0;
    return MemoryRowQuery::textBefore(x, y) ? -1 : 1;
}

AppModelPage page(const QList<AppRow> &rows, const std::optional<QString> &filter, const std::optional<QString> &sort,
                  std::optional<int64_t> limit, const std::optional<QString> &cursor)
{
    // The page request's own check: blank texts dropped, the others trimmed, the limit bounded.
    const QueryPairs checked = AppBackendRules::query(filter, sort, limit, cursor);
    // The list holds pointers into rows, so sorting moves pointers and leaves the caller's rows in
    // their order.
    QList<const AppRow *> kept = MemoryRowQuery::filtered(rows, checkedItem(checked, "filter"),
                                                  [](const JSONValue *value, const QString &wanted) {
                                                      return text(MemoryRowQuery::optionalValue(value)) == wanted;
                                                  });
    MemoryRowQuery::sortRows(kept, checkedItem(checked, "sort").value_or(QString()),
                             [](const JSONValue *x, const JSONValue *y) {
                                 return compare(MemoryRowQuery::optionalValue(x), MemoryRowQuery::optionalValue(y)) < 0;
                             });
    // Cutting comes last because the cursor reads back as an offset into the filtered and sorted
    // list; it fits only a request with the same filter and sort. A request without a limit is cut
    // at 50 rows.
    MemoryRowQuery::Slice slice =
        MemoryRowQuery::slice(kept, MemoryRowQuery::offsetOf(checkedItem(checked, "cursor")), limit.value_or(50));
    return {std::move(slice.rows), std::move(slice.nextCursor)};
}

} // namespace VornAPIKit::MemoryBackendSeed
