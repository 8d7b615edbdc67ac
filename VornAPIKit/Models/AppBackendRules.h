#pragma once

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Models/AppBackendRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace VornAPIKit {

// The columns every model's table carries besides its declared fields, filled by the platform.
inline const QStringList appBackendAutoColumns{QStringLiteral("id"), QStringLiteral("owner_id"),
                                               QStringLiteral("created_at"), QStringLiteral("updated_at")};

// Pure rules over an app backend's records: page requests for a model's rows and the check of
// seed rows before they are written. Problems are sentences, never errors.
namespace AppBackendRules {

inline constexpr int64_t maxLimit = 200;

// The query items of one page request, in the order filter, sort, limit, cursor; blank texts give
// none. A limit outside 1 to 200 is refused (400 "invalid_limit") before anything is sent.
QueryPairs query(const std::optional<QString> &filter, const std::optional<QString> &sort,
                 std::optional<int64_t> limit, const std::optional<QString> &cursor);

// "The seed has no rows." for none; nothing without a model; else each row's key problems in
// key order, then its missing required fields, row after row.
QStringList seedProblems(const QList<AppRow> &rows, const std::optional<AppBackendModel> &model);

// A report for rows not yet written.
AppSeedReport seedPreview(const QList<AppRow> &rows, const std::optional<AppBackendModel> &model,
                          const std::optional<QString> &modelName);

} // namespace AppBackendRules

} // namespace VornAPIKit
