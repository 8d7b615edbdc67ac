/*
 * Checks seed rows against a model's fields and builds the query items for a page of rows. A
 * field's kind is a text such as "enum(a,b)"; baseKind and values parse it on each call, and
 * problem uses both to judge one value. seedProblems applies that to whole rows and adds the row
 * number and the final period, and seedPreview wraps the outcome in a report. Bad rows come back
 * as sentences, while a bad page limit throws.
 */
#include "VornAPIKit/Models/AppBackendRules.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"

#include <cmath>

namespace VornAPIKit {

namespace {

// The automatic columns a row may never set.
bool isPlatformSet(const QString &name)
{
    // "id" is left out although appBackendAutoColumns holds it: a model that declares its own "id"
    // field may have it seeded.
    return name == QLatin1String("owner_id") || name == QLatin1String("created_at") || name == QLatin1String("updated_at");
}

bool isWhole(double value)
{
    // Infinity equals its own floor, so the finite test is what refuses it; 3.0 passes and 2.5
    // does not.
    return std::isfinite(value) && std::floor(value) == value;
}

void addTrimmed(QueryPairs &items, const char *name, const std::optional<QString> &text)
{
    if (!text)
        return;
    const QString trimmed = trimmedHorizontal(*text);
    if (!trimmed.isEmpty())
        items.emplace_back(QString::fromLatin1(name), trimmed);
}

} // namespace

QString AppBackendField::baseKind() const
{
    const QStringList pieces = kind.split(u'(', Qt::SkipEmptyParts);
    // No piece is left when the kind is empty or made only of opening parentheses, and first()
    // must not be called on an empty list.
    if (pieces.isEmpty())
        return kind.toLower();
    return trimmedHorizontal(pieces.first()).toLower();
}

QStringList AppBackendField::values() const
{
    const QString trimmed = trimmedHorizontal(kind);
    if (!trimmed.toLower().startsWith(QLatin1String("enum(")) || !trimmed.endsWith(u')'))
        return {};
    QStringList values;
    // Five characters go at the front for "enum(" and one at the end for ")". For "enum(a, b)",
    // ten characters long, mid(5, 4) gives "a, b" and the loop yields "a" and "b". The prefix test
    // ignores case, but the pieces are cut from the unchanged text, so values keep theirs.
    for (const QString &piece : trimmed.mid(5, trimmed.size() - 6).split(u',', Qt::SkipEmptyParts)) {
        const QString value = trimmedHorizontal(piece);
        if (!value.isEmpty())
            values.append(value);
    }
    return values;
}

bool AppBackendField::seedable() const
{
    return !computed && baseKind() != QLatin1String("list") && !isPlatformSet(name);
}

std::optional<QString> AppBackendField::problem(const std::optional<JSONValue> &value) const
{
    // Null is settled before any kind is looked at, so an optional enum or number may be null.
    if (!value || value->isNull()) {
        if (required)
            return name + QStringLiteral(" is required");
        return std::nullopt;
    }
    const QString base = baseKind();
    const JSONValue::Kind kindOfValue = value->kind();
    if (base == QLatin1String("number") || base == QLatin1String("range")) {
        if (kindOfValue != JSONValue::Kind::number)
            return name + QStringLiteral(" must be a number");
    } else if (base == QLatin1String("integer")) {
        // The kind test must stay on the left: it guards the dereference of doubleValue, which a
        // text value would not fill.
        if (kindOfValue != JSONValue::Kind::number || !isWhole(*value->doubleValue()))
            return name + QStringLiteral(" must be a whole number");
    } else if (base == QLatin1String("boolean")) {
        if (kindOfValue != JSONValue::Kind::boolean)
            return name + QStringLiteral(" must be true or false");
    } else if (base == QLatin1String("json")) {
        return std::nullopt;
    } else if (base == QLatin1String("enum")) {
        const QStringList allowed = values();
        const std::optional<QString> text = value->stringValue();
        // Exactly one of the values: no case folding and no canonical equivalence.
        if (!text || !std::any_of(allowed.begin(), allowed.end(), [&](const QString &v) { return v == *text; }))
            return name + QStringLiteral(" must be one of ") + allowed.join(QStringLiteral(", "));
    } else if (kindOfValue != JSONValue::Kind::string) {
        // Every base not named above lands here, so a kind this code doesn't know accepts text
        // only.
        return name + QStringLiteral(" must be text");
    }
    return std::nullopt;
}

QList<AppBackendField> AppBackendModel::seedableFields() const
{
    QList<AppBackendField> seedable;
    for (const AppBackendField &candidate : fields)
        if (candidate.seedable())
            seedable.append(candidate);
    return seedable;
}

QStringList AppBackendModel::columns() const
{
    // A model that declares its own "id" shows it at its declared place, once.
    QStringList columns;
    if (!field(QStringLiteral("id")))
        columns.append(QStringLiteral("id"));
    for (const AppBackendField &candidate : fields) {
        if (candidate.baseKind() == QLatin1String("list"))
            continue;
        // Declared copies of the platform's columns are skipped because they are appended after
        // the loop. Fields title, created_at and a list give id, title, owner_id, created_at,
        // updated_at, with no column twice.
        if (candidate.name != QLatin1String("id") && appBackendAutoColumns.contains(candidate.name))
            continue;
        columns.append(candidate.name);
    }
    columns.append({QStringLiteral("owner_id"), QStringLiteral("created_at"), QStringLiteral("updated_at")});
    return columns;
}

QueryPairs AppBackendRules::query(const std::optional<QString> &filter, const std::optional<QString> &sort,
                                  std::optional<int64_t> limit, const std::optional<QString> &cursor)
{
    QueryPairs items;
    addTrimmed(items, "filter", filter);
    addTrimmed(items, "sort", sort);
    // Without a limit no item is added; no default is put in its place.
    if (limit) {
        if (*limit < 1 || *limit > maxLimit)
            throw VornError::rejected(400, QStringLiteral("invalid_limit"));
        items.emplace_back(QStringLiteral("limit"), QString::number(*limit));
    }
    addTrimmed(items, "cursor", cursor);
    return items;
}

QStringList AppBackendRules::seedProblems(const QList<AppRow> &rows, const std::optional<AppBackendModel> &model)
{
    if (rows.isEmpty())
        return {QStringLiteral("The seed has no rows.")};
    // With no model there is nothing to check against, so rows pass with no problems and the
    // report's ok() holds for them.
    if (!model)
        return {};
    QStringList problems;
    const QList<AppBackendField> seedable = model->seedableFields();
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const AppRow &row = rows[index];
        const QString prefix = QStringLiteral("Row %1: ").arg(index + 1);
        // The row's keys come in ascending order: the map holds them so.
        for (const auto &[key, value] : row) {
            // The chain gives at most one sentence per key, and the lookup comes first because the
            // later branches dereference the field. A key such as "owner_id" is reported as set by
            // the platform only when the model declares it; otherwise it is not a field of the
            // model.
            const std::optional<AppBackendField> field = model->field(key);
            if (!field)
                problems.append(prefix + key + QStringLiteral(" is not a field of ") + model->name + u'.');
            else if (field->computed)
                problems.append(prefix + key + QStringLiteral(" is computed - leave it out."));
            else if (field->baseKind() == QLatin1String("list") || isPlatformSet(field->name))
                problems.append(prefix + key + QStringLiteral(" is set by the platform - leave it out."));
            else if (const std::optional<QString> problem = field->problem(value))
                problems.append(prefix + *problem + u'.');
        }
        // Only keys wholly absent from the row are reported here. A required field that is present
        // as null already got its sentence from problem() in the loop above, and testing for null
        // again would report it twice. Computed, list and platform fields are not in this list, so
        // they are never demanded.
        for (const AppBackendField &field : seedable)
            if (field.required && row.find(field.name) == row.end())
                problems.append(prefix + field.name + QStringLiteral(" is required."));
    }
    return problems;
}

AppSeedReport AppBackendRules::seedPreview(const QList<AppRow> &rows, const std::optional<AppBackendModel> &model,
                                           const std::optional<QString> &modelName)
{
    AppSeedReport report;
    // The given name wins even when a model is present. The report's inserted and confirmed
    // members keep their defaults, since nothing has been written yet.
    report.model = modelName ? *modelName : model ? model->name : QString();
    report.count = rows.size();
    if (!rows.isEmpty())
        report.first = rows.first();
    report.problems = seedProblems(rows, model);
    return report;
}

} // namespace VornAPIKit
