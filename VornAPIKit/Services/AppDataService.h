#pragma once

#include "VornAPIKit/Core/JSONValue.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <memory>
#include <memory>

namespace VornAPIKit {

struct AppDataQuery;
struct AppModelPage;
class AppSiteSession;

// One end user's session with a published app site.
class AppSiteSession {
public:
    virtual ~AppSiteSession() = default;
    virtual QUrl origin() const = 0;
};

// The session of a site whose data service is not offered: it knows its origin and nothing else.
class UnavailableAppSiteSession final : public AppSiteSession {
public:
    explicit UnavailableAppSiteSession(QUrl origin) : origin_(std::move(origin)) {}
    QUrl origin() const override { return origin_; }

private:
    QUrl origin_;
};

// An app owner's access to the rows of the app's data models.
class AppDataService {
public:
    virtual ~AppDataService() = default;

    virtual QCoro::Task<AppModelPage> query(QString app, QString model, AppDataQuery query) = 0;
    virtual QCoro::Task<JSONValue> get(QString app, QString model, QString id) = 0;
    virtual QCoro::Task<JSONValue> create(QString app, QString model, JSONValue row) = 0;
    virtual QCoro::Task<JSONValue> update(QString app, QString model, QString id, JSONValue patch) = 0;
    virtual QCoro::Task<> delete_(QString app, QString model, QString id) = 0;
    virtual QCoro::Task<int> deleteAll(QString app, QString model) = 0;
    virtual QCoro::Task<JSONValue> aggregate(QString app, QString model, QString shape, AppDataQuery query) = 0;
    virtual std::shared_ptr<AppSiteSession> site(QUrl origin) = 0;
};

// Refuses every data operation with status 404; a site session answers its origin and refuses the rest.
class UnavailableAppDataService final : public AppDataService {
public:
    QCoro::Task<AppModelPage> query(QString app, QString model, AppDataQuery query) override;
    QCoro::Task<JSONValue> get(QString app, QString model, QString id) override;
    QCoro::Task<JSONValue> create(QString app, QString model, JSONValue row) override;
    QCoro::Task<JSONValue> update(QString app, QString model, QString id, JSONValue patch) override;
    QCoro::Task<> delete_(QString app, QString model, QString id) override;
    QCoro::Task<int> deleteAll(QString app, QString model) override;
    QCoro::Task<JSONValue> aggregate(QString app, QString model, QString shape, AppDataQuery query) override;
    std::shared_ptr<AppSiteSession> site(QUrl origin) override;
};

} // namespace VornAPIKit
