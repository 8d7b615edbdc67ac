#include "VornAPIKit/Memory/MemoryAppData.h"

#include "VornAPIKit/Core/CanonicalText.h"
#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryRowQuery.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySettings.h"
#include "Platform/Settings/SettingsStore.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace VornAPIKit {

namespace {

using Row = JSONValue::Object;
using MemoryRowQuery::textBefore;
using MemoryRowQuery::valueAt;

[[noreturn]] void refuse(int status, const char *code)
{
    throw VornError::rejected(status, QString::fromLatin1(code));
}

const QStringList &automaticColumns()
{
    static const QStringList columns{QStringLiteral("id"), QStringLiteral("owner_id"), QStringLiteral("created_at"),
                                     QStringLiteral("updated_at")};
    return columns;
}

std::optional<QString> textAt(const Row &row, const QString &key)
{
    const auto it = row.find(key);
    return it == row.end() ? std::nullopt : it->second.stringValue();
}

bool textIs(const Row &row, const char *key, const QString &wanted)
{
    const std::optional<QString> text = textAt(row, QString::fromLatin1(key));
    return text && canonicallyEqual(*text, wanted);
}

bool ownedBy(const Row &row, const std::optional<QString> &owner)
{
    return owner && textIs(row, "owner_id", *owner);
}

// Whether x goes before y: numbers, then texts in their orders, then nulls, then missing keys.
bool valueBefore(const JSONValue *x, const JSONValue *y)
{
    using Kind = JSONValue::Kind;
    if (!x)
        return false;
    if (!y)
        return true;
    const Kind a = x->kind(), b = y->kind();
    if (a == Kind::number && b == Kind::number)
        return *x->doubleValue() < *y->doubleValue();
    if (a == Kind::number && b == Kind::null)
        return true;
    if (a == Kind::string && b == Kind::string)
        return textBefore(*x->stringValue(), *y->stringValue());
    if (a == Kind::null)
        return false;
    if (b == Kind::null)
        return true;
    return false;
}

QString shortestNumber(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

QList<Row> &tableOf(MemoryAppDataBackend &backend, const MemoryAppModel &model)
{
    return backend.rows[model.table];
}

MemoryAppField field(const char *name, const char *kind, bool required, bool computed = false, QStringList values = {})
{
    return {QString::fromLatin1(name), QString::fromLatin1(kind), required, computed, std::move(values)};
}

Row seededRow(const char *id, Row columns, const char *created)
{
    columns[QStringLiteral("id")] = id;
    columns[QStringLiteral("owner_id")] = DemoPeople::userId;
    columns[QStringLiteral("created_at")] = created;
    columns[QStringLiteral("updated_at")] = created;
    return columns;
}

bool matchesText(const JSONValue *value, const QString &wanted)
{
    if (const QString *text = value ? value->stringIf() : nullptr)
        return canonicallyEqual(*text, wanted);
    return canonicallyEqual(MemoryAppDataStore::matchText(MemoryRowQuery::optionalValue(value)), wanted);
}

QList<const Row *> filtered(const QList<Row> &rows, const std::optional<QString> &filter)
{
    return MemoryRowQuery::filtered(rows, filter, matchesText);
}

template<typename Item>
void sortRows(QList<Item> &rows, const QString &sort)
{
    MemoryRowQuery::sortRows(rows, sort, valueBefore);
}

} // namespace

MemoryAppModel::MemoryAppModel(QString name, QString owner, QList<MemoryAppField> fields)
    : name(name), table(name.toLower()), owner(std::move(owner)), fields(std::move(fields))
{
}

const MemoryAppField *MemoryAppModel::field(const QString &fieldName) const
{
    for (const MemoryAppField &candidate : fields)
        if (candidate.name == fieldName)
            return &candidate;
    return nullptr;
}

std::map<QString, MemoryAppDataBackend> MemoryAppDataStore::defaults()
{
    MemoryAppDataBackend beach;
    beach.models = {
        MemoryAppModel(QStringLiteral("Report"), QStringLiteral("viewer"),
                       {field("spot", "string", true), field("height", "number", true),
                        field("wind", "enum(offshore,onshore,cross)", false, false, {"offshore", "onshore", "cross"}),
                        field("date", "date", true), field("rating", "integer", false, true), field("notes", "text", false)}),
        MemoryAppModel(QStringLiteral("Spot"), QStringLiteral("public"),
                       {field("name", "string", true), field("lat", "number", true), field("lng", "number", true),
                        field("reports", "list(Report)", false)}),
    };
    beach.rows[QStringLiteral("report")] = {
        seededRow("r-1",
                  {{QStringLiteral("spot"), "Blacks"}, {QStringLiteral("height"), 4.5}, {QStringLiteral("wind"), "offshore"},
                   {QStringLiteral("date"), "2026-09-27"}, {QStringLiteral("rating"), 9}, {QStringLiteral("notes"), nullptr}},
                  "2026-09-27T14:00:00Z"),
        seededRow("r-2",
                  {{QStringLiteral("spot"), "Windansea"}, {QStringLiteral("height"), 2}, {QStringLiteral("wind"), "onshore"},
                   {QStringLiteral("date"), "2026-09-28"}, {QStringLiteral("rating"), 4}, {QStringLiteral("notes"), "Choppy."}},
                  "2026-09-28T15:30:00Z"),
    };
    beach.rows[QStringLiteral("spot")] = {
        seededRow("s-1", {{QStringLiteral("name"), "Blacks"}, {QStringLiteral("lat"), 32.889}, {QStringLiteral("lng"), -117.253}},
                  "2026-09-27T13:00:00Z"),
    };
    return {{QStringLiteral("a-3"), beach}};
}

MemoryAppDataStore MemoryAppDataStore::seeded(const Platform::Settings::SettingsStore *settings)
{
    const Platform::Settings::SettingsStore &source = settingsOr(settings);
    MemoryAppDataStore store{defaults()};
    store.verifyCode = source.value(verifyCodeKey, store.verifyCode).toString();
    bool number = false;
    const int rounds = source.value(passwordRoundsKey, store.passwordRounds).toInt(&number);
    if (number && rounds > 0)
        store.passwordRounds = rounds;
    return store;
}

AppUser MemoryAppDataStore::appRegister(const QString &app, const QString &email, const QString &verifier,
                                        const QString &now)
{
    const auto backend = backends.find(app);
    if (backend == backends.end())
        refuse(404, "no_backend");
    for (const MemoryAppPerson &person : backend->second.people)
        if (canonicallyEqual(person.user.email, email))
            refuse(409, "email_taken");
    ++nextRow;
    const AppUser user{QStringLiteral("au-") + QString::number(nextRow), app, email, false, now};
    backend->second.people.append({user, verifier});
    return user;
}

QList<MemoryAppPerson> MemoryAppDataStore::appPeople(const QString &app, const QString &email) const
{
    QList<MemoryAppPerson> found;
    if (const auto backend = backends.find(app); backend != backends.end())
        for (const MemoryAppPerson &person : backend->second.people)
            if (canonicallyEqual(person.user.email, email))
                found.append(person);
    return found;
}

AppUser MemoryAppDataStore::appVerify(const QString &app, const QString &userId, const QString &code)
{
    if (code != verifyCode)
        refuse(400, "code_invalid");
    const auto backend = backends.find(app);
    if (backend != backends.end())
        for (MemoryAppPerson &person : backend->second.people)
            if (person.user.id == userId) {
                person.user.verified = true;
                return person.user;
            }
    refuse(401, "sign_in_required");
}

const MemoryAppModel &MemoryAppDataStore::model(const QString &app, const QString &name) const
{
    const auto backend = backends.find(app);
    if (backend == backends.end())
        refuse(404, "no_backend");
    const QString wanted = name.toLower();
    for (const MemoryAppModel &candidate : backend->second.models)
        if (candidate.name.toLower() == wanted || candidate.table == wanted)
            return candidate;
    refuse(404, "model_not_found");
}

QList<JSONValue::Object> MemoryAppDataStore::visible(const QString &app, const QString &name,
                                                      const MemoryAppCaller &caller) const
{
    const MemoryAppModel &found = model(app, name);
    const auto &tables = backends.at(app).rows;
    const auto table = tables.find(found.table);
    const QList<Row> rows = table == tables.end() ? QList<Row>{} : table->second;
    if (found.owner == QLatin1String("public"))
        return rows;
    if (!caller.owner)
        refuse(401, "sign_in_required");
    if (found.owner == QLatin1String("workspace")) {
        if (!caller.member)
            refuse(403, "member_required");
        return rows;
    }
    QList<Row> own;
    for (const Row &row : rows)
        if (ownedBy(row, caller.owner))
            own.append(row);
    return own;
}

JSONValue MemoryAppDataStore::rowById(const QString &app, const QString &name, const QString &id,
                                      const MemoryAppCaller &caller) const
{
    for (const Row &row : visible(app, name, caller))
        if (textIs(row, "id", id))
            return JSONValue(row);
    refuse(404, "not_found");
}

QString MemoryAppDataStore::matchText(const std::optional<JSONValue> &value)
{
    if (!value)
        return {};
    switch (value->kind()) {
    case JSONValue::Kind::boolean:
        return *value->boolValue() ? QStringLiteral("true") : QStringLiteral("false");
    case JSONValue::Kind::number: {
        const double number = *value->doubleValue();
        if (std::isfinite(number) && std::floor(number) == number && std::abs(number) < 1e15)
            return QString::number(int64_t(number));
        return shortestNumber(number);
    }
    case JSONValue::Kind::string:
        return *value->stringValue();
    default:
        return {};
    }
}

AppDataPage MemoryAppDataStore::page(const QList<JSONValue::Object> &rows, const AppDataQuery &query)
{
    query.pairs(); // the sort and limit checks of the query items, with their refusals
    QList<const Row *> kept = filtered(rows, query.filter);
    sortRows(kept, query.sort.value_or(QString()));
    const MemoryRowQuery::Slice slice = MemoryRowQuery::slice(kept, MemoryRowQuery::offsetOf(query.cursor), query.limit.value_or(50));
    AppDataPage page;
    for (Row row : slice.rows)
        page.rows.append(JSONValue(std::move(row)));
    page.nextCursor = slice.nextCursor;
    return page;
}

AppAggregateRows MemoryAppDataStore::aggregate(const QString &app, const QString &name, const QString &shape,
                                              const AppDataQuery &query, const MemoryAppCaller &caller) const
{
    const QList<Row> seen = visible(app, name, caller);
    QList<const Row *> rows = filtered(seen, query.filter);
    if (rows.size() > 200)
        rows.resize(200);
    const std::optional<QString> groupField =
        shape == QLatin1String("summary") ? std::nullopt : std::optional<QString>(shape);

    QList<std::pair<QString, QList<const Row *>>> groups;
    for (const Row *row : rows) {
        const QString key = groupField ? matchText(MemoryRowQuery::optionalValue(valueAt(*row, *groupField))) : QString();
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto &g) { return canonicallyEqual(g.first, key); });
        if (group == groups.end())
            groups.append({key, {row}});
        else
            group->second.append(row);
    }

    QList<Row> results;
    for (const auto &[key, members] : groups) {
        Row result{{QStringLiteral("count"), int64_t(members.size())}};
        if (groupField)
            result[*groupField] = key;
        for (const auto &[column, value] : *members.first()) {
            if (column == QLatin1String("id") || value.kind() != JSONValue::Kind::number)
                continue;
            double sum = 0, least = std::numeric_limits<double>::infinity(), most = -least;
            int64_t numbers = 0;
            for (const Row *member : members)
                if (const auto it = member->find(column); it != member->end() && it->second.kind() == JSONValue::Kind::number) {
                    const double number = *it->second.doubleValue();
                    sum += number;
                    least = std::min(least, number);
                    most = std::max(most, number);
                    ++numbers;
                }
            result[QStringLiteral("sum_") + column] = sum;
            result[QStringLiteral("avg_") + column] = sum / double(numbers);
            result[QStringLiteral("min_") + column] = least;
            result[QStringLiteral("max_") + column] = most;
        }
        results.append(std::move(result));
    }
    const QString sort = trimmedHorizontal(query.sort.value_or(QString()));
    sortRows(results, !sort.isEmpty() ? sort : groupField.value_or(QString()));
    AppAggregateRows answer;
    for (const Row &result : results)
        answer.rows.append(JSONValue(result));
    return answer;
}

void MemoryAppDataStore::validate(const MemoryAppModel &model, const JSONValue &row, bool partial)
{
    const std::optional<Row> members = row.objectValue();
    if (!members)
        refuse(400, "invalid_json");
    for (const auto &[key, value] : *members) {
        const MemoryAppField *declared = model.field(key);
        const bool problem = automaticColumns().contains(key) || !declared || declared->computed
            || declared->kind.startsWith(QLatin1String("list(")) || (!declared->values.isEmpty() && value.stringValue()
                                                                     && !declared->values.contains(*value.stringValue()));
        if (problem)
            refuse(400, "validation_failed");
    }
    if (partial)
        return;
    for (const MemoryAppField &declared : model.fields) {
        const bool wanted = declared.required && !declared.computed && !declared.kind.startsWith(QLatin1String("list("))
            && declared.name != QLatin1String("id") && declared.name != QLatin1String("created_at")
            && declared.name != QLatin1String("updated_at");
        if (wanted && members->find(declared.name) == members->end())
            refuse(400, "validation_failed");
    }
}

namespace {

// The write checks every change runs first: sign-in, then member rights for a workspace model.
const MemoryAppModel &writable(const MemoryAppDataStore &store, const QString &app, const QString &name,
                               const MemoryAppCaller &caller)
{
    const MemoryAppModel &found = store.model(app, name);
    if (!caller.owner)
        refuse(401, "sign_in_required");
    if (found.owner == QLatin1String("workspace") && !caller.member)
        refuse(403, "member_required");
    return found;
}

// The first row with that id the caller may change: any in a workspace model, else an own one.
qsizetype changeable(const QList<Row> &rows, const MemoryAppModel &model, const QString &id, const MemoryAppCaller &caller)
{
    for (qsizetype at = 0; at < rows.size(); ++at)
        if (textIs(rows[at], "id", id) && (model.owner == QLatin1String("workspace") || ownedBy(rows[at], caller.owner)))
            return at;
    refuse(404, "not_found");
}

} // namespace

JSONValue MemoryAppDataStore::create(const QString &app, const QString &name, const JSONValue &row,
                                     const MemoryAppCaller &caller, const QString &now)
{
    const MemoryAppModel found = writable(*this, app, name, caller);
    validate(found, row, false);
    Row stored = *row.objectValue();
    ++nextRow;
    stored[QStringLiteral("id")] = found.table + u'-' + QString::number(nextRow);
    stored[QStringLiteral("owner_id")] = *caller.owner;
    stored[QStringLiteral("created_at")] = now;
    stored[QStringLiteral("updated_at")] = now;
    tableOf(backends.at(app), found).append(stored);
    return JSONValue(std::move(stored));
}

JSONValue MemoryAppDataStore::update(const QString &app, const QString &name, const QString &id, const JSONValue &patch,
                                     const MemoryAppCaller &caller, const QString &now)
{
    const MemoryAppModel found = writable(*this, app, name, caller);
    validate(found, patch, true);
    QList<Row> empty;
    const auto table = backends.at(app).rows.find(found.table);
    QList<Row> &rows = table == backends.at(app).rows.end() ? empty : table->second;
    const qsizetype at = changeable(rows, found, id, caller);
    const Row members = *patch.objectValue(); // a copy: the optional it comes in is a temporary
    for (const auto &[key, value] : members)
        rows[at][key] = value;
    rows[at][QStringLiteral("updated_at")] = now;
    return JSONValue(rows[at]);
}

JSONValue MemoryAppDataStore::upsert(const QString &app, const QString &name, const JSONValue &patch,
                                     const MemoryAppCaller &caller, const QString &now)
{
    const MemoryAppModel found = model(app, name);
    if (!caller.owner)
        refuse(401, "sign_in_required");
    QList<Row> own;
    if (const auto table = backends.at(app).rows.find(found.table); table != backends.at(app).rows.end())
        for (const Row &row : table->second)
            if (ownedBy(row, caller.owner))
                own.append(row);
    std::stable_sort(own.begin(), own.end(), [](const Row &a, const Row &b) {
        return textBefore(textAt(b, QStringLiteral("created_at")).value_or(QString()),
                          textAt(a, QStringLiteral("created_at")).value_or(QString()));
    });
    if (!own.isEmpty())
        if (const std::optional<QString> id = textAt(own.first(), QStringLiteral("id")))
            return update(app, name, *id, patch, caller, now);
    return create(app, name, patch, caller, now);
}

void MemoryAppDataStore::delete_(const QString &app, const QString &name, const QString &id, const MemoryAppCaller &caller)
{
    const MemoryAppModel found = writable(*this, app, name, caller);
    const auto table = backends.at(app).rows.find(found.table);
    if (table == backends.at(app).rows.end())
        refuse(404, "not_found");
    table->second.removeAt(changeable(table->second, found, id, caller));
}

int64_t MemoryAppDataStore::deleteAll(const QString &app, const QString &name, const MemoryAppCaller &caller)
{
    const MemoryAppModel found = model(app, name);
    if (!caller.owner)
        refuse(401, "sign_in_required");
    auto table = backends.at(app).rows.find(found.table);
    if (table == backends.at(app).rows.end())
        return 0;
    return table->second.removeIf([&](const Row &row) { return ownedBy(row, caller.owner); });
}

} // namespace VornAPIKit
