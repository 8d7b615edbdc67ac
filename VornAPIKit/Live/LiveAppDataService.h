#pragma once

#include "VornAPIKit/Services/AppDataService.h"

#include <memory>

namespace VornAPIKit {

class HTTPTransport;
class VornHTTPClient;

// An app owner's rows over HTTP, under /api/apps/{app}/data/{model}, with the owner's sign-in.
class LiveAppDataService final : public AppDataService {
public:
    explicit LiveAppDataService(std::shared_ptr<VornHTTPClient> client, std::shared_ptr<HTTPTransport> siteTransport = {})
        : client(std::move(client)), siteTransport(std::move(siteTransport))
    {
    }

    using AppDataService::aggregate;
    using AppDataService::query;

    // "/api/apps/" + app + "/data/" + model, each percent-encoded, then the tail as it stands.
    static QString path(const QString &app, const QString &model, const QString &tail = {});
    // The count an answer's "deleted" gives: true 1, a number its integer part, anything else 0.
    static int64_t deletedCount(const JSONValue &deleted);

    QCoro::Task<AppDataPage> query(QString app, QString model, AppDataQuery query) override;
    QCoro::Task<JSONValue> get(QString app, QString model, QString id) override;
    QCoro::Task<JSONValue> create(QString app, QString model, JSONValue row) override;
    QCoro::Task<JSONValue> update(QString app, QString model, QString id, JSONValue patch) override;
    QCoro::Task<> delete_(QString app, QString model, QString id) override;
    QCoro::Task<int64_t> deleteAll(QString app, QString model) override;
    QCoro::Task<AppAggregateRows> aggregate(QString app, QString model, QString shape, AppDataQuery query) override;
    // An end user's session at a published app's origin (LiveAppSiteSession), over the site
    // transport when one is set (every session then shares it), else over a transport of its own.
    std::shared_ptr<AppSiteSession> site(QUrl origin) override;

    std::shared_ptr<VornHTTPClient> client;
    std::shared_ptr<HTTPTransport> siteTransport;
};

} // namespace VornAPIKit
