/*
 * Builds the short delivery calls on the full paged commits(), and supplies a service that refuses
 * the full operations. A short call goes through the virtual overload, so it reads from whichever
 * service it is called on. On the refusing service, headSha() therefore fails at its await, before
 * its own check.
 */
#include "VornAPIKit/Services/DeliveryService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/CodeRecords.h"

namespace VornAPIKit {

QCoro::Task<CodeCommitPage> DeliveryService::commits(QString app, std::optional<QString> ref)
{
    // The third argument selects the virtual overload; without it this would call itself forever.
    return commits(std::move(app), std::move(ref), 1);
}

QCoro::Task<QString> DeliveryService::headSha(QString app, QString ref)
{
    // The ref is wrapped in a set optional, so even an empty string is passed on as a given ref,
    // not as none.
    const CodeCommitPage page = co_await commits(std::move(app), std::optional<QString>(std::move(ref)), 1);
    // The empty test must come first, since first() may not be called on an empty list. A page
    // with shas "a" and "b" yields "a".
    if (page.commits.isEmpty() || page.commits.first().sha.isEmpty())
        throw VornError::rejected(404, QStringLiteral("ref_not_found"));
    co_return page.commits.first().sha;
}

QCoro::Task<CodeCommitPage> UnavailableDeliveryService::commits(QString, std::optional<QString>, int)
{
    return refuse<CodeCommitPage>(notFound());
}

QCoro::Task<CodeDiff> UnavailableDeliveryService::diff(QString, std::optional<QString>, QString)
{
    return refuse<CodeDiff>(notFound());
}

QCoro::Task<CodeCommit> UnavailableDeliveryService::commit(QString, QString, QString, QList<CodeCommitFile>, QList<QString>, std::optional<QString>)
{
    return refuse<CodeCommit>(notFound());
}

QCoro::Task<OpenedPR> UnavailableDeliveryService::openPR(QString, QString, QString, std::optional<QString>)
{
    return refuse<OpenedPR>(notFound());
}

QCoro::Task<MergeOutcome> UnavailableDeliveryService::merge(QString, QString, QString, std::optional<int>)
{
    return refuse<MergeOutcome>(notFound());
}

QCoro::Task<QList<PRReview>> UnavailableDeliveryService::reviews(QString, int, std::optional<QString>)
{
    return refuse<QList<PRReview>>(notFound());
}

QCoro::Task<PRReview> UnavailableDeliveryService::review(QString, int, PRReviewVerdict, QString, std::optional<QString>)
{
    return refuse<PRReview>(notFound());
}

QCoro::Task<PRChecks> UnavailableDeliveryService::checks(QString, int, std::optional<QString>)
{
    return refuse<PRChecks>(notFound());
}

QCoro::Task<BranchRule> UnavailableDeliveryService::branchRule(QString, QString)
{
    return refuse<BranchRule>(notFound());
}

} // namespace VornAPIKit
