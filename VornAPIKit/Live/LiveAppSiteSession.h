#pragma once

#include "VornAPIKit/Services/AppDataService.h"

#include <memory>

namespace VornAPIKit {

class HTTPTransport;
class VornHTTPClient;

// An end user of a published app, over HTTP to the app site's own origin under "/_api/". The
// session holds no token: the site's cookies, kept by the transport, are the sign-in. Its client is
// its own, with an empty credential store, so no platform bearer ever reaches a site; no call is
// repeated and no 401 starts a refresh. Passwords and codes go to https origins only (plain http
// to loopback alone), refused before anything is sent. Copies share the client.
class LiveAppSiteSession final : public AppSiteSession {
public:
    // Give it URLSessionTransport::siteSessions() (or a transport of the same cookie rule) when
    // sessions of several sites share one.
    LiveAppSiteSession(QUrl origin, std::shared_ptr<HTTPTransport> transport);

    using AppSiteSession::aggregate;
    using AppSiteSession::compute;
    using AppSiteSession::query;
    using AppSiteSession::registerUser;

    // "/_api/" + the model percent-encoded + the tail as it stands.
    static QString model(const QString &model, const QString &tail = {});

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

    const std::shared_ptr<VornHTTPClient> &client() const { return client_; }

private:
    QCoro::Task<AppUser> account(QString path, JSONValue body);
    template<typename T>
    QCoro::Task<T> call(QString method, QString path, QueryPairs query = {}, std::optional<JSONValue> body = std::nullopt);

    QUrl origin_;
    std::shared_ptr<VornHTTPClient> client_;
};

} // namespace VornAPIKit
