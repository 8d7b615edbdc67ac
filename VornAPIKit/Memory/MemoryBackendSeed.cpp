#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"

namespace VornAPIKit::MemoryBackendSeed {

namespace {

JSONValue field(const char *name, const char *kind, bool required, const char *computed = nullptr)
{
    JSONValue::Object row{{QStringLiteral("name"), name}, {QStringLiteral("kind"), kind}, {QStringLiteral("required"), required}};
    if (computed)
        row[QStringLiteral("computed")] = computed;
    return JSONValue(std::move(row));
}

JSONValue model(const char *name, const char *table, const char *owner, int rowCount, JSONValue::Array fields)
{
    return JSONValue::object({{QStringLiteral("name"), name},
                              {QStringLiteral("table"), table},
                              {QStringLiteral("owner"), owner},
                              {QStringLiteral("fields"), JSONValue(std::move(fields))},
                              {QStringLiteral("row_count"), rowCount}});
}

// A stored row of the demo user: its columns, its id and one time for both stamps.
JSONValue row(const char *id, JSONValue::Object columns, const char *created)
{
    columns[QStringLiteral("id")] = id;
    columns[QStringLiteral("owner_id")] = DemoPeople::userId;
    columns[QStringLiteral("created_at")] = created;
    columns[QStringLiteral("updated_at")] = created;
    return JSONValue(std::move(columns));
}

} // namespace

const std::map<QString, MemoryBackendRow> &defaults()
{
    static const std::map<QString, MemoryBackendRow> rows = [] {
        MemoryBackendRow beach;
        beach.status = QStringLiteral("pending");
        beach.schema = schema;
        beach.appliedAt = QStringLiteral("2026-09-28T16:00:00Z");
        beach.models = JSONValue::array({
            model("Report", "report", "viewer", 2,
                  {field("spot", "string", true), field("height", "number", true),
                   field("wind", "enum(offshore,onshore,cross)", false), field("date", "date", true),
                   field("rating", "integer", false, "round(height * 2)"), field("notes", "text", false)}),
            model("Spot", "spot", "public", 1,
                  {field("name", "string", true), field("lat", "number", true), field("lng", "number", true),
                   field("reports", "list(Report)", false)}),
        });
        beach.pending = JSONValue::array({JSONValue::object({
            {QStringLiteral("id"), "mig-1"},
            {QStringLiteral("kind"), "destructive"},
            {QStringLiteral("ddl"), QStringLiteral("ALTER TABLE \"%1\".\"report\" DROP COLUMN \"swell\"").arg(schema)},
            {QStringLiteral("created_at"), "2026-09-29T09:00:00Z"},
        })});
        beach.rows[QStringLiteral("report")] = {
            row("r-1",
                {{QStringLiteral("spot"), "Blacks"}, {QStringLiteral("height"), 4.5}, {QStringLiteral("wind"), "offshore"},
                 {QStringLiteral("date"), "2026-09-27"}, {QStringLiteral("rating"), 9}, {QStringLiteral("notes"), nullptr}},
                "2026-09-27T14:00:00Z"),
            row("r-2",
                {{QStringLiteral("spot"), "Windansea"}, {QStringLiteral("height"), 2}, {QStringLiteral("wind"), "onshore"},
                 {QStringLiteral("date"), "2026-09-28"}, {QStringLiteral("rating"), 4}, {QStringLiteral("notes"), "Choppy."}},
                "2026-09-28T15:30:00Z"),
        };
        beach.rows[QStringLiteral("spot")] = {
            row("s-1", {{QStringLiteral("name"), "Blacks"}, {QStringLiteral("lat"), 32.889}, {QStringLiteral("lng"), -117.253}},
                "2026-09-27T13:00:00Z"),
        };
        const QString user = DemoPeople::userId;
        beach.log = {{QStringLiteral("2026-09-28T15:30:00Z"), QStringLiteral("POST"), QStringLiteral("/_api/Report"), 201, 12, user},
                     {QStringLiteral("2026-09-28T15:31:00Z"), QStringLiteral("GET"), QStringLiteral("/_api/Report?sort=-date"), 200,
                      4, user}};
        beach.users = {{QStringLiteral("surfer@example.org"), QStringLiteral("2026-09-27T13:00:00Z"),
                        QStringLiteral("2026-09-28T15:30:00Z")},
                       {QStringLiteral("lurker@example.org"), std::nullopt, std::nullopt}};
        return std::map<QString, MemoryBackendRow>{{appId, beach}};
    }();
    return rows;
}

} // namespace VornAPIKit::MemoryBackendSeed
