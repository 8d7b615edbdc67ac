#pragma once

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/JSONValue.h"

#include <QHash>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// The records of an app's rows as its owner and its site's end users read them, and the rules of
// an end user's sign-in at an app site.

// A page or aggregate query. Every field absent asks for the backend's defaults.
struct AppDataQuery {
    static constexpr int64_t listMax = 200; // the backend's page bound, AppBackendRules::maxLimit

    std::optional<QString> filter; // clauses "key op value" joined by ","; see `filterFrom`
    std::optional<QString> sort;   // a column, optionally signed and with one dotted sub-field
    std::optional<int64_t> limit;  // 1 to listMax
    std::optional<QString> cursor;

    // The query items in the order filter, sort, limit, cursor; blank texts give none. A bad sort
    // (400 "invalid_sort") is refused before a bad limit (400 "invalid_limit").
    QueryPairs pairs() const;
    // A filter text from (key, value) pairs: a key of the grammar, its operator attached or "="
    // added; values used as given but never holding ",". Refused with 400 "invalid_filter".
    static QString filterFrom(const QList<std::pair<QString, QString>> &pairs);

    bool operator==(const AppDataQuery &) const = default;
};

// One page of rows; the rows need not be objects here.
struct AppDataPage {
    QList<JSONValue> rows;
    std::optional<QString> nextCursor; // a "next_cursor" that is no string gives none

    static AppDataPage decode(const JSONDecoder &decoder);
    bool operator==(const AppDataPage &) const = default;
};

struct AppAggregateRows {
    QList<JSONValue> rows;

    static AppAggregateRows decode(const JSONDecoder &decoder);
    bool operator==(const AppAggregateRows &) const = default;
};

struct AppComputeValue {
    JSONValue value; // required, null included

    static AppComputeValue decode(const JSONDecoder &decoder);
};

struct AppDeletedBody {
    JSONValue deleted; // required; the HTTP service turns it into a count

    static AppDeletedBody decode(const JSONDecoder &decoder);
};

// One end user of one app site.
struct AppUser {
    QString id;
    QString appId;
    QString email;
    bool verified = false;
    std::optional<QString> createdAt;

    static AppUser decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppUser &) const = default;
};

size_t qHash(const AppUser &user, size_t seed = 0);

// Who is signed in at an app site. A "user" that does not read as an end user is no user.
struct AppAuthMe {
    std::optional<AppUser> user;
    bool member = false;
    std::optional<QString> userId;

    // A member counts as signed in without an end-user record.
    bool signedIn() const { return user ? true : member; }

    static AppAuthMe decode(const JSONDecoder &decoder);
    bool operator==(const AppAuthMe &) const = default;
};

struct AppUserEnvelope {
    AppUser user;

    static AppUserEnvelope decode(const JSONDecoder &decoder);
};

struct AppSentBody {
    std::optional<bool> sent;

    static AppSentBody decode(const JSONDecoder &decoder);
};

// The checks and bodies of an end user's registration, sign-in and verification. Every session
// builds its bodies here, so refused input never reaches a site.
namespace AppUserRules {

inline constexpr int passwordMin = 8;

// Trimmed of spaces and tabs and lower-cased.
QString normalisedEmail(const QString &email);
// {"email", "password"[, "share"]}; 400 "email_invalid", then 400 "password_too_short" (fewer
// than eight user-perceived characters, the password as typed).
JSONValue registerBody(const QString &email, const QString &password, const std::optional<QString> &share = {});
// {"email", "password"}: the site refuses what is wrong.
JSONValue loginBody(const QString &email, const QString &password);
// {"code"}: six numeric characters of any script once trimmed, else 400 "code_invalid".
JSONValue verifyBody(const QString &code);

} // namespace AppUserRules

} // namespace VornAPIKit
