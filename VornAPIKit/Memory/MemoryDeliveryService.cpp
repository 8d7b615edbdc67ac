/*
 * Serves the code delivery calls from in-memory state. Every operation passes a lambda to withApp,
 * which checks the credentials, opens one turn on the state and looks the app up before the lambda
 * runs. Tests and writes therefore share a turn, and a refusal leaves as a VornError thrown from
 * inside it. Logs, reviews and checks are keyed by the id of the app that was found, not by the
 * text the caller passed, which may be a slug. The order of the stored reviews matters: review()
 * puts new ones in front, and reviews() relies on that to pick the newest.
 */
#include "VornAPIKit/Memory/MemoryDeliveryService.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/CodeRecords.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

const QString deliveryMain = QStringLiteral("main");

// The reviews at one head, the newest of each reviewer.
QList<PRReview> currentReviews(const QList<PRReview> &reviews)
{
    // Keeps the first entry seen for a reviewer, which is the newest only while the input runs
    // newest first. For example, A approves, B comments, A older rejects gives A approves, B
    // comments.
    QList<PRReview> out;
    QStringList seen;
    for (const PRReview &review : reviews)
        if (!seen.contains(review.reviewerId)) {
            seen.append(review.reviewerId);
            out.append(review);
        }
    return out;
}

} // namespace

template<typename F>
auto MemoryDeliveryService::withApp(const QString &app, F &&work)
{
    // The gate comes before the turn, so a caller it refuses never reaches the state or learns
    // whether the app exists.
    MemoryGate{credentials}.require();
    return state->transact([&](MemoryState::Turn &turn) { return work(turn, turn.codeApp(app)); });
}

QCoro::Task<CodeCommitPage> MemoryDeliveryService::commits(QString app, std::optional<QString> ref, int page)
{
    // Only a missing ref falls back to the main branch; an empty text is kept as the name and
    // looked up as such.
    const QString name = ref.value_or(deliveryMain);
    co_return withApp(app, [&](MemoryState::Turn &turn, const VornApp &found) {
        QList<CodeCommitInfo> list;
        // The whole log is served as the first page. Page 0 gives the full list and reports itself
        // as page 1, while page 3 gives an empty list and reports 3.
        if (page < 2) {
            // An app or branch without a log is no error: the list stays empty and the answer
            // holds just the root commit appended below.
            if (const auto logs = turn.fields.commitLog.find(found.id); logs != turn.fields.commitLog.end())
                if (const auto log = logs->second.find(name); log != logs->second.end())
                    list = log->second;
            // The root commit is made up on each call and not stored. Its id is built from the app
            // id, so it stays the same between calls.
            list.append(CodeCommitInfo::make(QStringLiteral("mem-root-") + found.id, QStringLiteral("Vorn"), QString(),
                                             QStringLiteral("Initial commit")));
        }
        return CodeCommitPage{name, std::max(page, 1), false, list};
    });
}

QCoro::Task<CodeDiff> MemoryDeliveryService::diff(QString app, std::optional<QString> base, QString head)
{
    co_return withApp(app, [&](MemoryState::Turn &turn, const VornApp &found) {
        if (head.isEmpty())
            throw VornError::rejected(400, QStringLiteral("head_required"));
        const QString from = base.value_or(deliveryMain);
        return CodeDiff{from, head, turn.changes(found.id, from, head)};
    });
}

QCoro::Task<CodeCommit> MemoryDeliveryService::commit(QString app, QString branch, QString message,
                                                      QList<CodeCommitFile> files, QList<QString> deletes,
                                                      std::optional<QString> expectedBaseSha)
{
    co_return withApp(app, [&](MemoryState::Turn &turn, const VornApp &found) {
        if (branch.isEmpty())
            throw VornError::rejected(400, QStringLiteral("bad_branch"));
        // A commit that only deletes files is accepted; it takes both lists being empty to refuse
        // it.
        if (files.isEmpty() && deletes.isEmpty())
            throw VornError::rejected(400, QStringLiteral("empty_commit"));
        // A missing or empty expected sha skips the comparison. The head is read in the same turn
        // that writes the commit, so the two must stay together for the 409 to guard the write.
        if (expectedBaseSha && !expectedBaseSha->isEmpty() && *expectedBaseSha != turn.head(found.id, branch))
            throw VornError::rejected(409, rawValue(DeliveryRefusal::stale));
        return CodeCommit{turn.commitFiles(found.id, branch, message, files, deletes), branch};
    });
}

QCoro::Task<OpenedPR> MemoryDeliveryService::openPR(QString app, QString base, QString head, std::optional<QString> title)
{
    co_return withApp(app, [&](MemoryState::Turn &turn, const VornApp &found) {
        return turn.openPR(found.id, base, head, title);
    });
}

QCoro::Task<MergeOutcome> MemoryDeliveryService::merge(QString app, QString base, QString head, std::optional<int> prNumber)
{
    co_return withApp(app, [&](MemoryState::Turn &turn, const VornApp &found) {
        return turn.merge(found, base, head, prNumber);
    });
}

QCoro::Task<QList<PRReview>> MemoryDeliveryService::reviews(QString app, int pr, std::optional<QString> headSha)
{
    co_return withApp(app, [&](MemoryState::Turn &turn, const VornApp &found) {
        QList<PRReview> list;
        // An empty sha counts as no sha, so it selects every head instead of matching nothing.
        const bool atHead = headSha && !headSha->isEmpty();
        for (const PRReview &review : MemoryState::entriesOf(turn.fields.prReviews, found.id))
            if (review.prNumber == pr && (!atHead || review.headSha == *headSha))
                list.append(review);
        // At one head the answer is one standing review per reviewer; without a head it is the
        // full history of the pull request, repeated reviews included.
        return atHead ? currentReviews(list) : list;
    });
}

QCoro::Task<PRReview> MemoryDeliveryService::review(QString app, int pr, PRReviewVerdict verdict, QString headSha,
                                                    std::optional<QString> body)
{
    co_return withApp(app, [&](MemoryState::Turn &turn, const VornApp &found) {
        // The trimmed text is used for this test alone. The sha is stored as given, and reviews()
        // later compares it exactly.
        if (trimmedHorizontal(headSha).isEmpty())
            throw VornError::rejected(400, QStringLiteral("empty_head_sha"));
        PRReview review;
        review.id = turn.nextId(QStringLiteral("review"));
        review.prNumber = pr;
        review.reviewerId = turn.fields.seed.profile.userId;
        review.state = rawValue(verdict);
        review.headSha = headSha;
        review.body = body;
        review.createdAt = MemoryState::stamp();
        // Prepending keeps the list newest first, which currentReviews needs. Appending would make
        // it return a reviewer's oldest verdict. The index operator creates the list on an app's
        // first review.
        turn.fields.prReviews[found.id].prepend(review);
        return review;
    });
}

QCoro::Task<PRChecks> MemoryDeliveryService::checks(QString app, int pr, std::optional<QString> headSha)
{
    co_return withApp(app, [&](MemoryState::Turn &turn, const VornApp &found) {
        QList<PRCheckRun> runs;
        const bool atHead = headSha && !headSha->isEmpty();
        for (const PRCheckRun &run : MemoryState::entriesOf(turn.fields.prChecks, found.id))
            if (run.prNumber == pr && (!atHead || run.headSha == *headSha))
                runs.append(run);
        // Without a head the runs may belong to several commits, so they are listed with no
        // combined result.
        if (!atHead)
            return PRChecks{runs, std::nullopt};
        // The required checks come from the rule of the branch the pull request targets. If no
        // stored pull request has this number, the rule of the main branch is used.
        QString base = deliveryMain;
        for (const AppPR &row : MemoryState::entriesOf(turn.fields.seed.appPRs, found.id))
            if (row.prNumber == pr) {
                base = row.baseBranch;
                break;
            }
        // The runs were already narrowed to the asked head, so a pass on an earlier commit does
        // not count towards the result.
        return PRChecks{runs, rollUpChecks(turn.rule(found.id, base).requiredChecks, runs)};
    });
}

QCoro::Task<BranchRule> MemoryDeliveryService::branchRule(QString app, QString branch)
{
    co_return withApp(app, [&](MemoryState::Turn &turn, const VornApp &found) { return turn.rule(found.id, branch); });
}

} // namespace VornAPIKit
