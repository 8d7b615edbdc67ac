/*
 * Sets the contract for an app's code delivery, from reading commits and diffs to opening,
 * reviewing and merging pull requests, with one implementation that refuses. Implementations
 * override the full operations only; the two short forms are not virtual and reach them through
 * the three-argument commits().
 */
#pragma once

#include "VornAPIKit/Models/ServiceEnums.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Incomplete here on purpose: callers that await these results must include the header that
// defines them.
struct BranchRule;
struct CodeCommit;
struct CodeCommitFile;
struct CodeCommitPage;
struct CodeDiff;
struct MergeOutcome;
struct OpenedPR;
struct PRChecks;
struct PRReview;

// An app's code delivery: commits, diffs, pull requests, reviews, checks and branch rules.
class DeliveryService {
public:
    virtual ~DeliveryService() = default;

    virtual QCoro::Task<CodeCommitPage> commits(QString app, std::optional<QString> ref, int page) = 0;
    // The base may be left out, the head may not. Here and in openPR() and merge() base comes
    // before head, and both accept a QString, so swapping them compiles without a warning.
    virtual QCoro::Task<CodeDiff> diff(QString app, std::optional<QString> base, QString head) = 0;
    // Files to write and entries to delete travel in separate lists, and both must be passed, if
    // only as empty lists.
    virtual QCoro::Task<CodeCommit> commit(QString app, QString branch, QString message, QList<CodeCommitFile> files, QList<QString> deletes, std::optional<QString> expectedBaseSha) = 0;
    virtual QCoro::Task<OpenedPR> openPR(QString app, QString base, QString head, std::optional<QString> title) = 0;
    virtual QCoro::Task<MergeOutcome> merge(QString app, QString base, QString head, std::optional<int> prNumber) = 0;
    virtual QCoro::Task<QList<PRReview>> reviews(QString app, int pr, std::optional<QString> headSha) = 0;
    // Unlike reviews() and checks(), where headSha may be nullopt, a verdict must name the head
    // sha it is given for.
    virtual QCoro::Task<PRReview> review(QString app, int pr, PRReviewVerdict verdict, QString headSha, std::optional<QString> body) = 0;
    virtual QCoro::Task<PRChecks> checks(QString app, int pr, std::optional<QString> headSha) = 0;
    virtual QCoro::Task<BranchRule> branchRule(QString app, QString branch) = 0;

    // Shorter forms on top of the full operations. Page 1 of a ref's log; and the sha of its first
    // commit there, refused with 404 "ref_not_found" when the page holds none or that sha is empty.
    QCoro::Task<CodeCommitPage> commits(QString app, std::optional<QString> ref);
    // A coroutine that awaits one page, so its 404 arrives through the task and not at the call.
    QCoro::Task<QString> headSha(QString app, QString ref);
};

// Refuses every operation with status 404.
class UnavailableDeliveryService final : public DeliveryService {
public:
    using DeliveryService::commits;
    // On its own this override would hide the inherited two-argument commits(); the using line
    // above keeps both callable on this class. Another subclass needs the same line.
    QCoro::Task<CodeCommitPage> commits(QString app, std::optional<QString> ref, int page) override;
    QCoro::Task<CodeDiff> diff(QString app, std::optional<QString> base, QString head) override;
    QCoro::Task<CodeCommit> commit(QString app, QString branch, QString message, QList<CodeCommitFile> files, QList<QString> deletes, std::optional<QString> expectedBaseSha) override;
    QCoro::Task<OpenedPR> openPR(QString app, QString base, QString head, std::optional<QString> title) override;
    QCoro::Task<MergeOutcome> merge(QString app, QString base, QString head, std::optional<int> prNumber) override;
    QCoro::Task<QList<PRReview>> reviews(QString app, int pr, std::optional<QString> headSha) override;
    QCoro::Task<PRReview> review(QString app, int pr, PRReviewVerdict verdict, QString headSha, std::optional<QString> body) override;
    QCoro::Task<PRChecks> checks(QString app, int pr, std::optional<QString> headSha) override;
    QCoro::Task<BranchRule> branchRule(QString app, QString branch) override;
};

} // namespace VornAPIKit
