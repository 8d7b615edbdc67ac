#pragma once

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/JSONValue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Records of an app's data backend as the platform sends them: its models and their typed
// fields, schema changes waiting for the owner, the request log, end users and scheduled jobs.
// Times stay the texts the platform writes; nothing here parses them.

// One row of a model: column name to value.
using AppRow = JSONValue::Object;

struct AppBackendField {
    QString name;
    QString kind = QStringLiteral("string");
    bool required = false;
    std::optional<QString> computed;

    // The lower-cased word before the first "(": "enum(a,b)" is "enum", "list(Report)" is "list".
    QString baseKind() const;
    // The allowed values of an enum kind, in their case; empty for any other kind.
    QStringList values() const;
    // Whether seed rows may carry a value: not computed, not a list, not set by the platform.
    bool seedable() const;
    // The problem sentence for a value (no final period), or nothing when it passes. A missing
    // value and JSON null are a problem only for a required field.
    std::optional<QString> problem(const std::optional<JSONValue> &value) const;

    static AppBackendField decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppBackendField &) const = default;
};

struct AppBackendModel {
    QString name;
    QString table; // the name in lower case unless the platform names another
    QString owner = QStringLiteral("viewer");
    QList<AppBackendField> fields;
    std::optional<int64_t> rowCount;

    AppBackendModel() = default;
    AppBackendModel(QString name, std::optional<QString> table, QString owner, QList<AppBackendField> fields,
                    std::optional<int64_t> rowCount);

    // The first field whose name is exactly this one.
    std::optional<AppBackendField> field(const QString &name) const;
    QList<AppBackendField> seedableFields() const;
    // The column names of a table of the model's rows, in display order: "id", the declared
    // fields that are no relation list, then the three columns the platform sets.
    QStringList columns() const;

    static AppBackendModel decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppBackendModel &) const = default;
};

struct AppBackendPending {
    QString id;
    QString kind = QStringLiteral("destructive"); // a change whose kind is not stated may drop data
    QString ddl;
    std::optional<QString> createdAt;

    static AppBackendPending decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppBackendPending &) const = default;
};

struct AppBackend {
    QList<AppBackendModel> models;
    QList<AppBackendPending> pending;
    QString status = QStringLiteral("none");
    std::optional<QString> schema;
    std::optional<QString> appliedAt;

    // Any status word but exactly "none".
    bool hasBackend() const { return status != QLatin1String("none"); }
    // The first model whose name or table matches, ignoring case and the blanks around the name.
    std::optional<AppBackendModel> model(const QString &name) const;

    static AppBackend decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppBackend &) const = default;
};

// The answer to applying or previewing the pending changes. "pending" is read twice: as the
// changes still waiting when it holds them, else as their count.
struct AppBackendApply {
    int64_t ran = 0;
    QString message;
    QList<AppBackendPending> pendingRows;
    int64_t pendingCount = 0;
    std::optional<QString> status;
    QStringList snapshots;
    std::optional<QString> error;
    std::optional<QString> schema;

    AppBackendApply() = default;
    AppBackendApply(int64_t ran, QString message, QList<AppBackendPending> pendingRows,
                    std::optional<int64_t> pendingCount, std::optional<QString> status, QStringList snapshots,
                    std::optional<QString> error, std::optional<QString> schema);

    // Only a preview of what would run.
    bool isPlan() const { return !status && ran == 0; }

    static AppBackendApply decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppBackendApply &) const = default;
};

// One page of a model's rows; elements that are no JSON object are dropped when read.
struct AppModelPage {
    QList<AppRow> rows;
    std::optional<QString> nextCursor;

    static AppModelPage decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppModelPage &) const = default;
};

struct AppBackendLogRow {
    std::optional<QString> at;
    QString method = QStringLiteral("GET");
    QString path;
    int64_t status = 0;
    int64_t ms = 0;
    std::optional<QString> userId;

    static AppBackendLogRow decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppBackendLogRow &) const = default;
};

struct AppUserRow {
    QString email;
    std::optional<QString> verifiedAt; // absent while unverified
    std::optional<QString> lastSignInAt;

    static AppUserRow decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppUserRow &) const = default;
};

// A scheduled job. The id and the name stand in for each other; the schedule is read from
// "every", else "cron", else "schedule", and always written as "every".
struct AppScheduleRow {
    QString id;
    QString name;
    std::optional<QString> every;
    std::optional<QString> nextAt;
    std::optional<QString> lastAt;
    QString status = QStringLiteral("scheduled");

    AppScheduleRow() = default;
    AppScheduleRow(QString id, std::optional<QString> name, std::optional<QString> every, std::optional<QString> nextAt,
                   std::optional<QString> lastAt, QString status = QStringLiteral("scheduled"));

    static AppScheduleRow decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppScheduleRow &) const = default;
};

// What checking (and, when written, inserting) seed rows for one model found. No wire form.
struct AppSeedReport {
    QString model;
    int64_t count = 0;
    std::optional<AppRow> first;
    QStringList problems;
    int64_t inserted = 0;
    bool confirmed = false;

    // Rows to write and nothing wrong with them: the only report a caller writes from.
    bool ok() const { return count > 0 && problems.isEmpty(); }
    bool operator==(const AppSeedReport &) const = default;
};

// The log, users and schedules lists: a bare array, or an object holding the list under "log",
// "users", "schedules" or "rows" (the first present, non-null one).
template<typename Row>
struct AppBackendListEnvelope {
    QList<Row> rows;

    static AppBackendListEnvelope decode(const JSONDecoder &decoder);
};

size_t qHash(const AppBackendField &field, size_t seed = 0);
size_t qHash(const AppBackendModel &model, size_t seed = 0);
size_t qHash(const AppBackendPending &pending, size_t seed = 0);
size_t qHash(const AppBackend &backend, size_t seed = 0);

namespace AppBackendEnvelopes {
// The object's list member: the first of "log", "users", "schedules" and "rows" present and not
// null; nothing when none is. A body that is no object fails.
std::optional<JSONDecoder> listIn(const JSONDecoder &decoder);
} // namespace AppBackendEnvelopes

template<typename Row>
AppBackendListEnvelope<Row> AppBackendListEnvelope<Row>::decode(const JSONDecoder &decoder)
{
    if (decoder.isArray()) {
        try {
            AppBackendListEnvelope envelope;
            for (size_t index = 0; index < decoder.count(); ++index)
                envelope.rows.append(Row::decode(decoder.element(index)));
            return envelope;
        } catch (const DecodingError &) {
            // An array of something else: the object form below refuses it with its path.
        }
    }
    const std::optional<JSONDecoder> member = AppBackendEnvelopes::listIn(decoder);
    AppBackendListEnvelope envelope;
    if (member)
        for (size_t index = 0; index < member->count(); ++index)
            envelope.rows.append(Row::decode(member->element(index)));
    return envelope;
}

} // namespace VornAPIKit
