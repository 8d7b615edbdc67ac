#pragma once

#include "VornAPIKit/Services/DeliveryService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;
struct VornApp;

// An app's code delivery in the in-memory platform: commit logs, diffs between refs, commits
// against an expected head, pull requests with their queued checks, reviews and the merge behind
// the base branch's rule. Every operation asks for a signed-in user and an app, named by id or
// slug, with a repository; every write happens in one step with the tests that guard it.
class MemoryDeliveryService final : public DeliveryService {
public:
    MemoryDeliveryService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    using DeliveryService::commits;
    QCoro::Task<CodeCommitPage> commits(QString app, std::optional<QString> ref, int page) override;
    QCoro::Task<CodeDiff> diff(QString app, std::optional<QString> base, QString head) override;
    QCoro::Task<CodeCommit> commit(QString app, QString branch, QString message, QList<CodeCommitFile> files, QList<QString> deletes, std::optional<QString> expectedBaseSha) override;
    QCoro::Task<OpenedPR> openPR(QString app, QString base, QString head, std::optional<QString> title) override;
    QCoro::Task<MergeOutcome> merge(QString app, QString base, QString head, std::optional<int> prNumber) override;
    QCoro::Task<QList<PRReview>> reviews(QString app, int pr, std::optional<QString> headSha) override;
    QCoro::Task<PRReview> review(QString app, int pr, PRReviewVerdict verdict, QString headSha, std::optional<QString> body) override;
    QCoro::Task<PRChecks> checks(QString app, int pr, std::optional<QString> headSha) override;
    QCoro::Task<BranchRule> branchRule(QString app, QString branch) override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;

private:
    // The gate, then the app with a repository; runs `work` on the state with the app in the same step.
    template<typename F>
    auto withApp(const QString &app, F &&work);
};

} // namespace VornAPIKit
