#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/AppDataRecords.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>

namespace VornAPIKit {

// One end user's session with one published app site, named by the site's origin: it signs the
// user up, in and out, and reads and writes that site's rows as the user. It never carries the
// platform's own credentials.
class AppSiteSession {
public:
    virtual ~AppSiteSession() = default;

    virtual QUrl origin() const = 0;
    virtual QCoro::Task<AppUser> registerUser(QString email, QString password, std::optional<QString> share) = 0;
    virtual QCoro::Task<AppUser> signIn(QString email, QString password) = 0;
    virtual QCoro::Task<AppUser> verify(QString code) = 0;
    virtual QCoro::Task<bool> resendCode() = 0;
    virtual QCoro::Task<AppAuthMe> me() = 0;
    virtual QCoro::Task<> signOut() = 0;
    virtual QCoro::Task<AppDataPage> query(QString model, AppDataQuery query) = 0;
    virtual QCoro::Task<JSONValue> get(QString model, QString id) = 0;
    virtual QCoro::Task<JSONValue> create(QString model, JSONValue row) = 0;
    virtual QCoro::Task<JSONValue> update(QString model, QString id, JSONValue patch) = 0;
    // The user's own row of the model, updated, or made when there is none.
    virtual QCoro::Task<JSONValue> upsert(QString model, JSONValue patch) = 0;
    virtual QCoro::Task<> delete_(QString model, QString id) = 0;
    virtual QCoro::Task<int64_t> deleteAll(QString model) = 0;
    virtual QCoro::Task<AppAggregateRows> aggregate(QString model, QString shape, AppDataQuery query) = 0;
    // An arithmetic expression whose names stand for the numbers `fields` (an object) gives them.
    virtual QCoro::Task<JSONValue> compute(QString expr, JSONValue fields) = 0;

    QCoro::Task<AppUser> registerUser(QString email, QString password);
    QCoro::Task<AppDataPage> query(QString model);
    QCoro::Task<AppAggregateRows> aggregate(QString model, QString shape);
    QCoro::Task<JSONValue> compute(QString expr);
};

// The session of a site whose data service is not offered: it knows its origin and refuses the
// rest with status 404.
class UnavailableAppSiteSession final : public AppSiteSession {
public:
    explicit UnavailableAppSiteSession(QUrl origin) : origin_(std::move(origin)) {}

    using AppSiteSession::aggregate;
    using AppSiteSession::compute;
    using AppSiteSession::query;
    using AppSiteSession::registerUser;

    QUrl origin() const override { return origin_; }
    QCoro::Task<AppUser> registerUser(QString email, QString password, std::optional<QString> share) override;
    QCoro::Task<AppUser> signIn(QString email, QString password) override;
    QCoro::Task<AppUser> verify(QString code) override;
    QCoro::Task<bool> resendCode() override;
    QCoro::Task<AppAuthMe> me() override;
    QCoro::Task<> signOut() override;
    QCoro::Task<AppDataPage> query(QString model, AppDataQuery query) override;
    QCoro::Task<JSONValue> get(QString model, QString id) override;
    QCoro::Task<JSONValue> create(QString model, JSONValue row) override;
    QCoro::Task<JSONValue> update(QString model, QString id, JSONValue patch) override;
    QCoro::Task<JSONValue> upsert(QString model, JSONValue patch) override;
    QCoro::Task<> delete_(QString model, QString id) override;
    QCoro::Task<int64_t> deleteAll(QString model) override;
    QCoro::Task<AppAggregateRows> aggregate(QString model, QString shape, AppDataQuery query) override;
    QCoro::Task<JSONValue> compute(QString expr, JSONValue fields) override;

private:
    QUrl origin_;
};

// An app owner's access to the rows of the app's data models, as the signed-in workspace user.
class AppDataService {
public:
    virtual ~AppDataService() = default;

    virtual QCoro::Task<AppDataPage> query(QString app, QString model, AppDataQuery query) = 0;
    virtual QCoro::Task<JSONValue> get(QString app, QString model, QString id) = 0;
    virtual QCoro::Task<JSONValue> create(QString app, QString model, JSONValue row) = 0;
    virtual QCoro::Task<JSONValue> update(QString app, QString model, QString id, JSONValue patch) = 0;
    virtual QCoro::Task<> delete_(QString app, QString model, QString id) = 0;
    // Removes the caller's rows of the model; answers how many went.
    virtual QCoro::Task<int64_t> deleteAll(QString app, QString model) = 0;
    // Grouped counts and sums: the shape names the column to group by, or is "summary".
    virtual QCoro::Task<AppAggregateRows> aggregate(QString app, QString model, QString shape, AppDataQuery query) = 0;
    // The end-user session with the published site at that origin; never fails.
    virtual std::shared_ptr<AppSiteSession> site(QUrl origin) = 0;

    QCoro::Task<AppDataPage> query(QString app, QString model);
    QCoro::Task<AppAggregateRows> aggregate(QString app, QString model, QString shape);
};

// Refuses every data operation with status 404; its site sessions know their origin only.
class UnavailableAppDataService final : public AppDataService {
public:
    using AppDataService::aggregate;
    using AppDataService::query;

    QCoro::Task<AppDataPage> query(QString app, QString model, AppDataQuery query) override;
    QCoro::Task<JSONValue> get(QString app, QString model, QString id) override;
    QCoro::Task<JSONValue> create(QString app, QString model, JSONValue row) override;
    QCoro::Task<JSONValue> update(QString app, QString model, QString id, JSONValue patch) override;
    QCoro::Task<> delete_(QString app, QString model, QString id) override;
    QCoro::Task<int64_t> deleteAll(QString app, QString model) override;
    QCoro::Task<AppAggregateRows> aggregate(QString app, QString model, QString shape, AppDataQuery query) override;
    std::shared_ptr<AppSiteSession> site(QUrl origin) override;
};

} // namespace VornAPIKit
