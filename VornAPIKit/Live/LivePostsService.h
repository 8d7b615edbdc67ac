#pragma once

#include "VornAPIKit/Services/PostsService.h"

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// Social posts over HTTP under "/api/posts". Every change names the version the caller holds;
// whether it is stale is the platform's decision, and its refusal reaches the caller unchanged.
class LivePostsService final : public PostsService {
public:
    static inline const QString prefix = QStringLiteral("/api/posts");

    explicit LivePostsService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    // "/api/posts/", the encoded id, then the suffix.
    static QString path(const QString &id, const QString &suffix = {});

    // The limit held to 1...50 and a negative offset sent as 0; a status without a wire word adds nothing.
    QCoro::Task<PostPage> list(std::optional<VornPostStatus> status, int limit, int offset) override;
    QCoro::Task<VornPostDetail> get(QString id) override;
    QCoro::Task<VornPostDetail> create(VornPostDraft draft, VornPostAction action) override;
    QCoro::Task<VornPostDetail> update(QString id, int version, VornPostPatch patch) override;
    QCoro::Task<VornPostDetail> submit(QString id, int version) override;
    QCoro::Task<VornPostDetail> approve(QString id, int version) override;
    // A reason is sent trimmed, and only when something is left of it.
    QCoro::Task<VornPostDetail> reject(QString id, int version, std::optional<QString> reason) override;
    QCoro::Task<VornPostDetail> cancel(QString id, int version) override;
    QCoro::Task<VornPostDetail> retry(QString id, int version) override;
    QCoro::Task<VornPostsAccounts> accounts() override;
    QCoro::Task<> disconnect(QString account) override;

    std::shared_ptr<VornHTTPClient> client;

private:
    // The four verbs that carry nothing but the version.
    QCoro::Task<VornPostDetail> transition(const QString &verb, const QString &id, int version);
};

} // namespace VornAPIKit
