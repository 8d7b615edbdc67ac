/*
 * Reads and writes the JSON records of an app backend, and fills in what the platform leaves out.
 * The decode methods supply fallbacks for absent keys, and the constructors derive members from
 * one another, so a record that is decoded and written again can carry values its source did not
 * state. Lookups by name and the hash functions work on the finished records. The rules for seed
 * rows and page queries are defined apart from this conversion code.
 */
#include "VornAPIKit/Models/AppBackendRecords.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

namespace {

nlohmann::ordered_json rowWire(const AppRow &row)
{
    return nlohmann::ordered_json(JSONValue(row).toNlohmann());
}

} // namespace

AppBackendField AppBackendField::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // These fallbacks repeat the member defaults in the struct, so a field built in code and one
    // read from a bare name compare equal.
    return {r.text("name"), r.text("kind", QStringLiteral("string")), r.flag("required", false), r.optionalText("computed")};
}

nlohmann::ordered_json AppBackendField::toWire() const
{
    return WireWriter().text("name", name).text("kind", kind).flag("required", required).text("computed", computed).done();
}

// The name is copied, not moved, because the table's initializer still reads the parameter: a
// model "Report" without a table gets "report". An empty table text counts as given and is kept.
AppBackendModel::AppBackendModel(QString name, std::optional<QString> table, QString owner, QList<AppBackendField> fields,
                                 std::optional<int64_t> rowCount)
    : name(name), table(table ? *table : name.toLower()), owner(std::move(owner)), fields(std::move(fields)),
      rowCount(rowCount)
{
}

AppBackendModel AppBackendModel::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("name"), r.optionalText("table"), r.text("owner", QStringLiteral("viewer")),
            r.listOr<AppBackendField>("fields"), r.optionalInteger("row_count")};
}

nlohmann::ordered_json AppBackendModel::toWire() const
{
    return WireWriter()
        .text("name", name)
        .text("table", table)
        .text("owner", owner)
        .records("fields", fields)
        .integer("row_count", rowCount)
        .done();
}

// Case matters here, unlike in AppBackend::model, and the caller gets a copy, so changing the
// result leaves the model as it was.
std::optional<AppBackendField> AppBackendModel::field(const QString &fieldName) const
{
    for (const AppBackendField &candidate : fields)
        if (candidate.name == fieldName)
            return candidate;
    return std::nullopt;
}

AppBackendPending AppBackendPending::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("id"), r.text("kind", QStringLiteral("destructive")), r.text("ddl", QString()), r.optionalText("created_at")};
}

nlohmann::ordered_json AppBackendPending::toWire() const
{
    return WireWriter().text("id", id).text("kind", kind).text("ddl", ddl).text("created_at", createdAt).done();
}

std::optional<AppBackendModel> AppBackend::model(const QString &name) const
{
    // Only the wanted name is trimmed; the candidates are just lower-cased. " Report " becomes
    // "report" and finds a model named "Report" or one whose table is "REPORT". Name and table are
    // tested together per model, so an earlier model matching by table wins over a later one
    // matching by name.
    const QString wanted = trimmedHorizontal(name).toLower();
    for (const AppBackendModel &candidate : models)
        if (candidate.name.toLower() == wanted || candidate.table.toLower() == wanted)
            return candidate;
    return std::nullopt;
}

AppBackend AppBackend::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.listOr<AppBackendModel>("models"), r.listOr<AppBackendPending>("pending"),
            r.text("status", QStringLiteral("none")), r.optionalText("schema"), r.optionalText("applied_at")};
}

nlohmann::ordered_json AppBackend::toWire() const
{
    return WireWriter()
        .records("models", models)
        .records("pending", pending)
        .text("status", status)
        .text("schema", schema)
        .text("applied_at", appliedAt)
        .done();
}

// The count falls back to the number of rows. It must read this->pendingRows, since the parameter
// of that name has already been moved from, and it relies on pendingRows being declared before
// pendingCount, because members are initialized in declaration order.
AppBackendApply::AppBackendApply(int64_t ran, QString message, QList<AppBackendPending> pendingRows,
                                 std::optional<int64_t> pendingCount, std::optional<QString> status,
                                 QStringList snapshots, std::optional<QString> error, std::optional<QString> schema)
    : ran(ran), message(std::move(message)), pendingRows(std::move(pendingRows)),
      pendingCount(pendingCount ? *pendingCount : this->pendingRows.size()), status(std::move(status)),
      snapshots(std::move(snapshots)), error(std::move(error)), schema(std::move(schema))
{
}

AppBackendApply AppBackendApply::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    const int64_t ran = r.lenientInteger("applied", 0);
    QString message = r.text("message", QString());
    QList<AppBackendPending> rows;
    std::optional<int64_t> count;
    // A list of two valid changes gives two rows and the count 2; a plain 3 gives no rows and the
    // count 3. An empty list sets the count to 0, which is still a count, so the fallback below is
    // skipped.
    if (const std::optional<nlohmann::json> pending = r.find("pending"); pending && pending->is_array()) {
        try {
            rows = r.list<AppBackendPending>("pending");
            count = rows.size();
        } catch (const DecodingError &) {
            rows.clear(); // one bad change: the list is no list of changes, and no count either
        }
    }
    if (!count)
        count = r.lenientInteger("pending", 0);
    return {ran,
            std::move(message),
            std::move(rows),
            count,
            r.optionalText("status"),
            r.textsOr("snapshots"),
            r.optionalText("error"),
            r.optionalText("schema")};
}

nlohmann::ordered_json AppBackendApply::toWire() const
{
    // Only the count is written under "pending", never the rows, so reading this output back gives
    // the same count with an empty row list.
    return WireWriter()
        .integer("applied", ran)
        .text("message", message)
        .integer("pending", pendingCount)
        .text("status", status)
        .texts("snapshots", snapshots)
        .text("error", error)
        .text("schema", schema)
        .done();
}

AppModelPage AppModelPage::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    AppModelPage page;
    if (r.has("rows")) {
        const JSONDecoder rows = r.at("rows");
        for (size_t index = 0; index < rows.count(); ++index) {
            const JSONDecoder element = rows.element(index);
            // The object test comes first because objectValue gives an optional that is
            // dereferenced at once. Skipped elements leave no gap, so a row's place in the page
            // can differ from its index in the JSON array.
            if (element.isObject())
                page.rows.append(*JSONValue::decode(element).objectValue());
        }
    }
    page.nextCursor = r.optionalText("next_cursor");
    return page;
}

nlohmann::ordered_json AppModelPage::toWire() const
{
    // Starting from an explicit array makes a page without rows write [], where a default
    // ordered_json would be null.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const AppRow &row : rows)
        array.push_back(rowWire(row));
    return WireWriter().value("rows", std::move(array)).text("next_cursor", nextCursor).done();
}

AppBackendLogRow AppBackendLogRow::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Missing numbers become 0, so a status of 0 can mean that the log entry stated none.
    return {r.optionalText("at"),       r.text("method", QStringLiteral("GET")), r.text("path", QString()),
            r.integer("status", 0),     r.integer("ms", 0),                      r.optionalText("user_id")};
}

nlohmann::ordered_json AppBackendLogRow::toWire() const
{
    return WireWriter()
        .text("at", at)
        .text("method", method)
        .text("path", path)
        .integer("status", status)
        .integer("ms", ms)
        .text("user_id", userId)
        .done();
}

AppUserRow AppUserRow::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("email"), r.optionalText("verified_at"), r.optionalText("last_sign_in_at")};
}

nlohmann::ordered_json AppUserRow::toWire() const
{
    return WireWriter().text("email", email).text("verified_at", verifiedAt).text("last_sign_in_at", lastSignInAt).done();
}

// The id is copied, not moved, since the name's initializer falls back to the same parameter.
AppScheduleRow::AppScheduleRow(QString id, std::optional<QString> name, std::optional<QString> every,
                               std::optional<QString> nextAt, std::optional<QString> lastAt, QString status)
    : id(id), name(name ? *name : id), every(std::move(every)), nextAt(std::move(nextAt)), lastAt(std::move(lastAt)),
      status(std::move(status))
{
}

AppScheduleRow AppScheduleRow::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    const std::optional<QString> id = r.optionalText("id");
    const std::optional<QString> name = r.optionalText("name");
    std::optional<QString> every;
    // The first key present decides, and the loop stops there even if its text comes back
    // empty-handed: with both "cron" and "schedule" in the object, "schedule" is not looked at.
    for (const char *key : {"every", "cron", "schedule"})
        if (r.has(key)) {
            every = r.optionalText(key);
            break;
        }
    // With only the name "nightly", both id and name become "nightly"; with only an id, the name
    // takes it. When both are absent, both end up as empty texts rather than failing the row.
    const QString theId = id ? *id : name.value_or(QString());
    return {theId,
            name ? *name : theId,
            std::move(every),
            r.optionalText("next_at"),
            r.optionalText("last_at"),
            r.text("status", QStringLiteral("scheduled"))};
}

nlohmann::ordered_json AppScheduleRow::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("name", name)
        .text("every", every)
        .text("next_at", nextAt)
        .text("last_at", lastAt)
        .text("status", status)
        .done();
}

std::optional<JSONDecoder> AppBackendEnvelopes::listIn(const JSONDecoder &decoder)
{
    // An array whose rows failed to decode also arrives here from the envelope's decode, and is
    // refused because it is no object.
    if (!decoder.isObject())
        decoder.typeMismatch("Object");
    for (const char *key : {"log", "users", "schedules", "rows"})
        if (std::optional<JSONDecoder> member = decoder.optionalMember(QString::fromLatin1(key)))
            return member;
    return std::nullopt;
}

size_t qHash(const AppBackendField &field, size_t seed)
{
    // The extra flag keeps an absent text apart from an empty one, which value_or alone would
    // merge. Equality compares these two as different, so the hash spreads them as well. Equal
    // records must give equal hashes: only members that operator== compares may be mixed in.
    return qHashMulti(seed, field.name, field.kind, field.required, field.computed.value_or(QString()), bool(field.computed));
}

size_t qHash(const AppBackendModel &model, size_t seed)
{
    // The flag separates an absent row count from a stored -1. The result then seeds the hash of
    // each field in turn, which makes the order of the fields count, as it does for equality.
    seed = qHashMulti(seed, model.name, model.table, model.owner, model.rowCount.value_or(-1), bool(model.rowCount));
    for (const AppBackendField &field : model.fields)
        seed = qHash(field, seed);
    return seed;
}

size_t qHash(const AppBackendPending &pending, size_t seed)
{
    return qHashMulti(seed, pending.id, pending.kind, pending.ddl, pending.createdAt.value_or(QString()),
                      bool(pending.createdAt));
}

size_t qHash(const AppBackend &backend, size_t seed)
{
    for (const AppBackendModel &model : backend.models)
        seed = qHash(model, seed);
    for (const AppBackendPending &pending : backend.pending)
        seed = qHash(pending, seed);
    return qHashMulti(seed, backend.status, backend.schema.value_or(QString()), bool(backend.schema),
                      backend.appliedAt.value_or(QString()), bool(backend.appliedAt));
}

} // namespace VornAPIKit
