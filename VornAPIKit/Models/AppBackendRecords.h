#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Records of apps' data backends.
// Their readers come with their domains; these hold what the service signatures and the demo
// data name.

struct AppBackend {
    JSONValue models;
    JSONValue pending;
    QString status;
    JSONValue schema;
    QString appliedAt;
    bool operator==(const AppBackend &) const = default;
};

struct AppBackendApply {
    bool ran = false;
    QString message;
    JSONValue pendingRows;
    int pendingCount = 0;
    QString status;
    JSONValue snapshots;
    QString error;
    JSONValue schema;
    bool operator==(const AppBackendApply &) const = default;
};

struct AppBackendLogRow {
    std::optional<QString> at;
    QString method = QStringLiteral("GET");
    QString path;
    int status = 0;
    int ms = 0;
    std::optional<QString> userId;
    bool operator==(const AppBackendLogRow &) const = default;
};

struct AppDataQuery {
    std::optional<JSONValue> filter;
    std::optional<JSONValue> sort;
    std::optional<int> limit;
    std::optional<QString> cursor;
    bool operator==(const AppDataQuery &) const = default;
};

struct AppModelPage {
    JSONValue rows;
    QString nextCursor;
    bool operator==(const AppModelPage &) const = default;
};

struct AppScheduleRow {
    QString id;
    QString name;
    QString every;
    QString nextAt;
    QString lastAt;
    QString status;
    bool operator==(const AppScheduleRow &) const = default;
};

struct AppSeedReport {
    QString model;
    int count = 0;
    JSONValue first;
    JSONValue problems;
    int inserted = 0;
    bool confirmed = false;
    bool operator==(const AppSeedReport &) const = default;
};

struct AppUserRow {
    QString email;
    std::optional<QString> verifiedAt; // absent while unverified
    std::optional<QString> lastSignInAt;
    bool operator==(const AppUserRow &) const = default;
};

} // namespace VornAPIKit
