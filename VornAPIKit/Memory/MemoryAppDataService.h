#pragma once

#include "VornAPIKit/Services/AppDataService.h"

#include <QUrl>

#include <memory>
#include <mutex>
#include <optional>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;
struct MemoryAppCaller;

// An app owner's rows in the in-memory platform: the signed-in workspace user with member rights,
// behind the platform's sign-in gate.
class MemoryAppDataService final : public AppDataService {
public:
    MemoryAppDataService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials);

    using AppDataService::aggregate;
    using AppDataService::query;

    QCoro::Task<AppDataPage> query(QString app, QString model, AppDataQuery query) override;
    QCoro::Task<JSONValue> get(QString app, QString model, QString id) override;
    QCoro::Task<JSONValue> create(QString app, QString model, JSONValue row) override;
    QCoro::Task<JSONValue> update(QString app, QString model, QString id, JSONValue patch) override;
    QCoro::Task<> delete_(QString app, QString model, QString id) override;
    QCoro::Task<int64_t> deleteAll(QString app, QString model) override;
    QCoro::Task<AppAggregateRows> aggregate(QString app, QString model, QString shape, AppDataQuery query) override;
    // A new session each call, for the app named by the host's first label.
    std::shared_ptr<AppSiteSession> site(QUrl origin) override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

// One end user's session with a simulated app site: no platform tokens, never member rights.
class MemoryAppSiteSession final : public AppSiteSession {
public:
    MemoryAppSiteSession(std::shared_ptr<MemoryState> state, QUrl origin);

    using AppSiteSession::aggregate;
    using AppSiteSession::compute;
    using AppSiteSession::query;
    using AppSiteSession::registerUser;

    QUrl origin() const override { return origin_; }
    const QString &app() const { return app_; }
    // A copy of the signed-in end user.
    std::optional<AppUser> user() const;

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
    MemoryAppCaller caller() const;
    void setCurrent(std::optional<AppUser> user);

    std::shared_ptr<MemoryState> state_;
    QString app_;
    QUrl origin_;
    mutable std::mutex lock_; // guards current_ only; never held across a call into the state
    std::optional<AppUser> current_;
};

} // namespace VornAPIKit
