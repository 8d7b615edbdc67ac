#include "VornAPIKit/Live/LiveAppsService.h"

namespace VornAPIKit {

namespace {

std::optional<QString> trimmedName(const std::optional<QString> &name)
{
    if (!name)
        return std::nullopt;
    QString trimmed = name->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

QueryPairs LiveAppsService::transferQuery(const QString &target, const std::optional<QString> &newName)
{
    QueryPairs pairs{{QStringLiteral("to"), target}};
    if (auto name = trimmedName(newName))
        pairs.emplace_back(QStringLiteral("new_name"), *name);
    return pairs;
}

JSONValue::Object LiveAppsService::transferBody(const QString &target, const std::optional<QString> &newName)
{
    JSONValue::Object body{{QStringLiteral("to"), target}};
    if (auto name = trimmedName(newName))
        body.emplace(QStringLiteral("new_name"), *name);
    return body;
}

QueryPairs LiveAppsService::refPath(const std::optional<QString> &ref, const QString &path)
{
    QueryPairs pairs;
    if (ref && !ref->isEmpty())
        pairs.emplace_back(QStringLiteral("ref"), *ref);
    pairs.emplace_back(QStringLiteral("path"), path);
    return pairs;
}

} // namespace VornAPIKit
