#pragma once

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Services/DeliveryService.h"

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// An app's code delivery over HTTP, under /api/apps/<app id>: one request per call, optional
// values left out when absent or blank. A 409 answer to a commit, an opening or a merge that
// flags a stale base or a conflict is refused as "stale" or "merge_conflict" whatever else it
// says; every other failure is the client's. A branch without a rule of its own gets the default.
class LiveDeliveryService final : public DeliveryService {
public:
    explicit LiveDeliveryService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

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

    // "/api/apps/", the app id as one segment, "/" and the suffix as it stands.
    static QString route(const QString &app, const QString &suffix);

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
