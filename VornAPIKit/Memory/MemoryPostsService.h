#pragma once

#include "VornAPIKit/Services/PostsService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// The workspace's social posts in the in-memory platform: drafts, the approval flow, schedules
// and immediate publication on the seeded posts and accounts. Every operation, the reading ones
// included, first asks for a signed-in user; every stored change is one locked step of the state.
class MemoryPostsService final : public PostsService {
public:
    MemoryPostsService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    QCoro::Task<PostPage> list(std::optional<VornPostStatus> status, int limit, int offset) override;
    QCoro::Task<VornPostDetail> get(QString id) override;
    QCoro::Task<VornPostDetail> create(VornPostDraft draft, VornPostAction action) override;
    QCoro::Task<VornPostDetail> update(QString id, int version, VornPostPatch patch) override;
    QCoro::Task<VornPostDetail> submit(QString id, int version) override;
    QCoro::Task<VornPostDetail> approve(QString id, int version) override;
    // The reason is taken and not kept.
    QCoro::Task<VornPostDetail> reject(QString id, int version, std::optional<QString> reason) override;
    QCoro::Task<VornPostDetail> cancel(QString id, int version) override;
    QCoro::Task<VornPostDetail> retry(QString id, int version) override;
    QCoro::Task<VornPostsAccounts> accounts() override;
    // The account stays listed, revoked, and stays a valid target; no frame is emitted.
    QCoro::Task<> disconnect(QString account) override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

} // namespace VornAPIKit
