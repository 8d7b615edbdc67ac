#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/AppDataRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>

namespace Platform::Settings {
class SettingsStore;
}

namespace VornAPIKit {

// The rows of every published app's data backend in the in-memory platform, with the access rule
// of each model and the automatic columns only the store writes. The platform state holds one
// store and runs each operation whole under its lock; a refused operation changes nothing.

struct MemoryAppField {
    QString name;
    QString kind;
    bool required = false;
    bool computed = false; // the backend's to fill: never written by callers
    QStringList values;    // the allowed words of an enumeration

    bool operator==(const MemoryAppField &) const = default;
};

struct MemoryAppModel {
    QString name;
    QString table; // always the name in lower case
    QString owner; // "public", "workspace", or any other word for rows private to their owner
    QList<MemoryAppField> fields;

    MemoryAppModel() = default;
    MemoryAppModel(QString name, QString owner, QList<MemoryAppField> fields);

    const MemoryAppField *field(const QString &name) const;
    bool operator==(const MemoryAppModel &) const = default;
};

// An end user of one app site, with the salted one-way hash of the password (PasswordDigest).
struct MemoryAppPerson {
    AppUser user;
    QString verifier;
    bool operator==(const MemoryAppPerson &) const = default;
};

struct MemoryAppDataBackend {
    QList<MemoryAppModel> models;
    std::map<QString, QList<JSONValue::Object>> rows; // by table, in stored order
    QList<MemoryAppPerson> people;

    bool operator==(const MemoryAppDataBackend &) const = default;
};

// Who asks: the caller's user id (none when nobody is signed in) and whether the caller has
// member rights in the app's workspace. The owner's data service is a member; an app site's end
// user never is.
struct MemoryAppCaller {
    std::optional<QString> owner;
    bool member = false;
};

struct MemoryAppDataStore {
    std::map<QString, MemoryAppDataBackend> backends;
    int64_t nextRow = 100; // the last number handed out, to rows and end users alike

    // Settings held only by the in-memory platform: the one verification code its app sites
    // accept and the rounds of the end users' password hashes.
    static inline const QString verifyCodeKey = QStringLiteral("VornAppSiteVerifyCode");
    static inline const QString passwordRoundsKey = QStringLiteral("VornAppSitePasswordRounds");
    QString verifyCode = QStringLiteral("580274");
    int passwordRounds = 600000;

    // The seeded beach app: Report (private to each owner) and Spot (public) with three rows.
    static std::map<QString, MemoryAppDataBackend> defaults();
    // The seeded store with the settings of the application, or of `settings` when given.
    static MemoryAppDataStore seeded(const Platform::Settings::SettingsStore *settings = nullptr);

    // End users of an app site. Registering refuses 404 "no_backend" and 409 "email_taken" (the
    // address as normalised); the verifier is made by the caller, outside the platform's lock.
    AppUser appRegister(const QString &app, const QString &email, const QString &verifier, const QString &now);
    // The app's end users with this address, with their verifiers, for the caller to check.
    QList<MemoryAppPerson> appPeople(const QString &app, const QString &email) const;
    // 400 "code_invalid" for any code but the accepted one, then 401 "sign_in_required" for an
    // unknown app or user.
    AppUser appVerify(const QString &app, const QString &userId, const QString &code);

    // Case-insensitive by name or table: 404 "no_backend", then 404 "model_not_found".
    const MemoryAppModel &model(const QString &app, const QString &model) const;
    // The model's rows the caller may read, in stored order, after the read rule's refusals.
    QList<JSONValue::Object> visible(const QString &app, const QString &model, const MemoryAppCaller &caller) const;
    // The first visible row with that id, else 404 "not_found".
    JSONValue rowById(const QString &app, const QString &model, const QString &id, const MemoryAppCaller &caller) const;

    // Filter (equality clauses only), stable sort, offset from the cursor, a limit of 50 unless given.
    static AppDataPage page(const QList<JSONValue::Object> &rows, const AppDataQuery &query);
    AppAggregateRows aggregate(const QString &app, const QString &model, const QString &shape, const AppDataQuery &query,
                               const MemoryAppCaller &caller) const;

    // `now` stamps the automatic columns: UTC, whole seconds, a trailing "Z".
    JSONValue create(const QString &app, const QString &model, const JSONValue &row, const MemoryAppCaller &caller,
                     const QString &now);
    JSONValue update(const QString &app, const QString &model, const QString &id, const JSONValue &patch,
                     const MemoryAppCaller &caller, const QString &now);
    // The caller's newest own row updated, else a row created.
    JSONValue upsert(const QString &app, const QString &model, const JSONValue &patch, const MemoryAppCaller &caller,
                     const QString &now);
    void delete_(const QString &app, const QString &model, const QString &id, const MemoryAppCaller &caller);
    // Only the caller's own rows go, in any model; answers how many.
    int64_t deleteAll(const QString &app, const QString &model, const MemoryAppCaller &caller);

    // 400 "invalid_json" for no object, 400 "validation_failed" for automatic columns, unknown,
    // computed or list fields, a word outside an enumeration, and (unless partial) a required
    // field left out.
    static void validate(const MemoryAppModel &model, const JSONValue &row, bool partial);

    // The text a filter or a group compares a value by.
    static QString matchText(const std::optional<JSONValue> &value);

    bool operator==(const MemoryAppDataStore &) const = default;
};

} // namespace VornAPIKit
