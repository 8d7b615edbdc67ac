/*
 * Plays the part of a small git host for each app. Work flows from addBranch through commitFiles
 * and openPR to merge, and they share four maps keyed by app and then branch or ref: branchCode
 * for live files, branchBase for the fork snapshot, commitLog for history, and seed.appCode for
 * main's files, which has no branch key. tree and head are the common readers, and changes
 * compares a branch with its snapshot. A method that writes files must also keep the log and the
 * snapshot in step, or later diffs and merges go wrong.
 */
#include "VornAPIKit/Memory/MemoryState.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/CodeDiffer.h"

#include <algorithm>

// Apps' code in memory: a file map per branch ("main" in the seed's own code), the snapshot each
// branch was forked from, a commit log per ref, pull requests and the merge that writes a head's
// changes onto its base. Contents compare as exact text throughout: a change of spelling that
// reads the same (a composed letter against a decomposed one) is still a change of the file.

namespace VornAPIKit {

namespace {

const QString mainBranch = QStringLiteral("main");

using FileMap = std::map<QString, QString>;

// An absent file gives nullopt, which differs from an empty file. The merge relies on this to tell
// a deletion from a file whose content was cleared.
std::optional<QString> fileIn(const FileMap &files, const QString &path)
{
    const auto found = files.find(path);
    return found == files.end() ? std::nullopt : std::optional<QString>(found->second);
}

[[noreturn]] void refuse(int status, const char *code)
{
    throw VornError::rejected(status, QString::fromLatin1(code));
}

[[noreturn]] void refuse(int status, DeliveryRefusal refusal)
{
    throw VornError::rejected(status, rawValue(refusal));
}

QString authorOf(const UserProfile &profile)
{
    return profile.username ? *profile.username : profile.email;
}

JSONValue prHint(const QString &app, int64_t number)
{
    return JSONValue::object({{QStringLiteral("app_id"), app}, {QStringLiteral("pr_number"), number}});
}

} // namespace

// Searches the home workspace's apps only. An app without a provisioned repository, or without an
// entry in appCode, is refused with its own code. The result refers into seed.apps, so it must not
// be held across a change to that list.
const VornApp &MemoryState::Turn::codeApp(const QString &key) const
{
    const QList<VornApp> &apps = fields.seed.apps;
    const auto found = std::find_if(apps.begin(), apps.end(), [&](const VornApp &a) { return a.id == key || a.slug == key; });
    if (found == apps.end())
        refuse(404, "not_found");
    if (!found->repoProvisioned || !fields.seed.appCode.contains(found->id))
        refuse(404, "repo_not_provisioned");
    return *found;
}

// A ref without a file map of its own, null included, reads as the seed's code. The map is
// returned by value, so callers can edit it without changing the store.
FileMap MemoryState::Turn::tree(const QString &app, const std::optional<QString> &ref) const
{
    if (ref)
        if (const auto branches = fields.branchCode.find(app); branches != fields.branchCode.end())
            if (const auto files = branches->second.find(*ref); files != branches->second.end())
                return files->second;
    const auto seeded = fields.seed.appCode.find(app);
    return seeded == fields.seed.appCode.end() ? FileMap{} : seeded->second;
}

// Logs are kept newest first, and head() relies on that by taking the first entry. Only the first
// line of the message is logged: "Fix\nDetails" becomes "Fix".
QString MemoryState::Turn::recordCommit(const QString &app, const QString &ref, const QString &subject)
{
    const QString sha = QStringLiteral("mem-") + nextId(QStringLiteral("sha"));
    const qsizetype lineBreak = subject.indexOf(u'\n');
    fields.commitLog[app][ref].prepend(CodeCommitInfo::make(sha, authorOf(fields.seed.profile), stamp(),
                                                            lineBreak < 0 ? subject : subject.left(lineBreak)));
    return sha;
}

// Returns false and changes nothing if the name is already listed. An app with no stored branch
// list is treated as having just main.
bool MemoryState::Turn::addBranch(const QString &app, const QString &name, const std::optional<QString> &from)
{
    const auto stored = fields.appBranches.find(app);
    QStringList branches = stored == fields.appBranches.end() ? QStringList{mainBranch} : stored->second;
    if (branches.contains(name))
        return false;
    branches.append(name);
    fields.appBranches[app] = branches;
    // The same files are stored twice on purpose. branchCode moves on with each commit, while
    // branchBase stays as the fork point until a merge renews it.
    const FileMap files = tree(app, from);
    fields.branchCode[app][name] = files;
    fields.branchBase[app][name] = files;
    QList<CodeCommitInfo> log;
    if (const auto logs = fields.commitLog.find(app); logs != fields.commitLog.end())
        if (const auto source = logs->second.find(from.value_or(mainBranch)); source != logs->second.end())
            log = source->second;
    // The source's log is copied too, so until its first commit the new branch has the same head
    // sha as its source.
    fields.commitLog[app][name] = log;
    return true;
}

// A ref with no commits gets a fixed sha made from the app id, so callers always have a value to
// compare. The first recorded commit replaces it.
QString MemoryState::Turn::head(const QString &app, const std::optional<QString> &ref) const
{
    if (const auto logs = fields.commitLog.find(app); logs != fields.commitLog.end())
        if (const auto log = logs->second.find(ref.value_or(mainBranch));
            log != logs->second.end() && !log->second.isEmpty())
            return log->second.first().sha;
    return QStringLiteral("mem-root-") + app;
}

// Committing to an unknown branch creates it from main first. Writes are applied before deletes,
// so a path given in both ends up absent. A commit is recorded even if no content changed.
QString MemoryState::Turn::commitFiles(const QString &app, const QString &branch, const QString &message,
                                       const QList<CodeCommitFile> &files, const QStringList &deletes)
{
    if (branch != mainBranch) {
        const auto branches = fields.branchCode.find(app);
        if (branches == fields.branchCode.end() || !branches->second.contains(branch))
            addBranch(app, branch, std::nullopt);
    }
    FileMap current = tree(app, branch);
    for (const CodeCommitFile &file : files)
        current[file.path] = file.content;
    for (const QString &path : deletes)
        current.erase(path);
    if (branch == mainBranch)
        fields.seed.appCode[app] = std::move(current);
    else
        fields.branchCode[app][branch] = std::move(current);
    return recordCommit(app, branch, message);
}

// The fork snapshot is preferred over the base's current files, so work that reached the base
// after the fork isn't shown as the head's own. Base is used only for a head without a snapshot.
QList<CodeFileDiff> MemoryState::Turn::changes(const QString &app, const QString &base, const QString &head) const
{
    if (const auto bases = fields.branchBase.find(app); bases != fields.branchBase.end())
        if (const auto snapshot = bases->second.find(head); snapshot != bases->second.end())
            return CodeDiffer::diff(snapshot->second, tree(app, head));
    return CodeDiffer::diff(tree(app, base), tree(app, head));
}

OpenedPR MemoryState::Turn::openPR(const QString &app, const QString &base, const QString &head,
                                   const std::optional<QString> &title)
{
    if (base.isEmpty() || head.isEmpty() || base == head)
        refuse(400, "bad_branch");
    const QList<CodeFileDiff> changed = changes(app, base, head);
    if (changed.isEmpty())
        refuse(400, DeliveryRefusal::noChanges);

    // New numbers are one above the highest in use: with 3 and 7 listed the next is 8, and the
    // first pull request of an app is 1.
    QList<AppPR> &prs = fields.seed.appPRs[app];
    int64_t number = 0;
    for (const AppPR &pr : prs)
        number = std::max(number, pr.prNumber);
    ++number;
    const QString trimmed = title ? title->trimmed() : QString();
    // A missing or blank title falls back to a generated one. A given title is cut at 200
    // graphemes, so a combined character isn't split.
    const QString named = trimmed.isEmpty() ? QStringLiteral("Merge %1 into %2").arg(head, base)
                                            : graphemePrefix(trimmed, 200);
    const UserProfile profile = fields.seed.profile;
    prs.prepend({number, named, QStringLiteral("open"), head, base, head.startsWith(u"dyra/"), authorOf(profile)});

    // The parameter hides the method of the same name, hence this->head. Each run is tied to this
    // sha, and merge ignores runs for another sha, so a later commit on the head leaves these runs
    // behind.
    const QString headSha = this->head(app, head);
    QList<PRCheckRun> runs;
    if (const auto names = fields.seed.appChecks.find(app); names != fields.seed.appChecks.end())
        for (const QString &name : names->second) {
            PRCheckRun run;
            run.id = nextId(QStringLiteral("check"));
            run.prNumber = number;
            run.headSha = headSha;
            run.name = name;
            run.status = QStringLiteral("queued");
            run.createdAt = stamp();
            runs.append(std::move(run));
        }
    QList<PRCheckRun> &stored = fields.prChecks[app];
    // Newer runs go in front of those of earlier pull requests.
    stored = runs + stored;
    emitChange(QStringLiteral("pr.opened"), QStringLiteral("pr"), app + u':' + QString::number(number), std::nullopt,
               prHint(app, number));
    return {number, this->head(app, base), headSha, int64_t(changed.size())};
}

// Every refusal comes before the first write, so a refused merge leaves files, logs and the pull
// request as they were. The order is: pull request found, branches match, still open, checks,
// review, then file conflicts. Keep new checks above the point where the base's files are stored.
MergeOutcome MemoryState::Turn::merge(const VornApp &found, const QString &base, const QString &head,
                                      std::optional<int> prNumber)
{
    const QString &app = found.id;
    const QString headSha = this->head(app, head);
    const BranchRule baseRule = rule(app, base);
    AppPR *pr = nullptr;
    if (prNumber) {
        const auto prs = fields.seed.appPRs.find(app);
        if (prs == fields.seed.appPRs.end())
            refuse(404, "not_found");
        const auto row = std::find_if(prs->second.begin(), prs->second.end(),
                                      [&](const AppPR &p) { return p.prNumber == *prNumber; });
        if (row == prs->second.end())
            refuse(404, "not_found");
        if (row->baseBranch != base || row->headBranch != head)
            refuse(409, DeliveryRefusal::branchMismatch);
        if (row->state != u"open")
            refuse(409, DeliveryRefusal::notOpen);
        QList<PRCheckRun> runs;
        // Only runs for the head's current commit count, so an old success can't vouch for newer
        // code.
        for (const PRCheckRun &run : MemoryState::entriesOf(fields.prChecks, app))
            if (run.prNumber == *prNumber && run.headSha == headSha)
                runs.append(run);
        const std::optional<QString> status = rollUpChecks(baseRule.requiredChecks, runs);
        if (status == u"failure")
            refuse(409, DeliveryRefusal::checksFailed);
        if (status == u"pending")
            refuse(409, DeliveryRefusal::checksPending);
        if (baseRule.requireReview) {
            // For each reviewer only the first listed review of this commit counts. One approval
            // is enough, but a single request for changes blocks it: one "approved" and one
            // "changes_requested" from two people is refused.
            QStringList seen;
            bool approved = false, changesRequested = false;
            for (const PRReview &review : MemoryState::entriesOf(fields.prReviews, app)) {
                if (review.prNumber != *prNumber || review.headSha != headSha || seen.contains(review.reviewerId))
                    continue;
                seen.append(review.reviewerId);
                approved = approved || review.state == u"approved";
                changesRequested = changesRequested || review.state == u"changes_requested";
            }
            if (!approved || changesRequested)
                refuse(409, DeliveryRefusal::reviewRequired);
        }
        // Points into the app's stored list, so nothing may add to or remove from that list before
        // the state is set to merged below.
        pr = &*row;
    } else if (baseRule.stored && (!baseRule.requiredChecks.isEmpty() || baseRule.requireReview)) {
        // Naming no pull request must not be a way round the checks and review the base's rule
        // asks of every change.
        refuse(409, DeliveryRefusal::protectedBase);
    }

    std::optional<FileMap> forked;
    if (const auto bases = fields.branchBase.find(app); bases != fields.branchBase.end())
        if (const auto stored = bases->second.find(head); stored != bases->second.end())
            forked = stored->second;
    // Without a snapshot the base's own files stand in for it. No conflict can then arise, and the
    // merge counts as a fast-forward.
    const FileMap snapshot = forked ? *forked : tree(app, base);
    const FileMap baseTree = tree(app, base), headTree = tree(app, head);

    // Walks the paths of both sides, so files the head added, edited or deleted are all found. The
    // contains test keeps a path present on both sides from being listed twice.
    QStringList changed;
    for (const FileMap *side : std::initializer_list<const FileMap *>{&snapshot, &headTree})
        for (const auto &entry : *side)
            if (!changed.contains(entry.first) && fileIn(snapshot, entry.first) != fileIn(headTree, entry.first))
                changed.append(entry.first);
    if (changed.isEmpty())
        return {this->head(app, base), false, true};
    for (const QString &path : changed) {
        const std::optional<QString> ours = fileIn(baseTree, path);
        // Whole files are compared, not lines. With "a" in the snapshot and "c" in the head, a
        // base still at "a" or already at "c" is fine, but a base at "b" is a conflict.
        if (ours != fileIn(snapshot, path) && ours != fileIn(headTree, path))
            refuse(409, DeliveryRefusal::mergeConflict);
    }

    // Decided by file contents, not by commit history: the base counts as unmoved if its files
    // equal the snapshot.
    const bool fastForward = baseTree == snapshot;
    // Starts from the base and replays just the changed paths, so edits the base made to other
    // files survive.
    FileMap merged = baseTree;
    for (const QString &path : changed) {
        if (const std::optional<QString> theirs = fileIn(headTree, path))
            merged[path] = *theirs;
        else
            merged.erase(path);
    }
    if (base == mainBranch)
        fields.seed.appCode[app] = merged;
    else
        fields.branchCode[app][base] = merged;
    QString sha;
    // On a fast-forward the base takes over the head's log, and so its sha. Otherwise the base's
    // log gains one merge commit of its own.
    if (fastForward) {
        QList<CodeCommitInfo> log;
        if (const auto logs = fields.commitLog.find(app); logs != fields.commitLog.end())
            if (const auto headLog = logs->second.find(head); headLog != logs->second.end())
                log = headLog->second;
        fields.commitLog[app][base] = log;
        sha = headSha;
    } else {
        sha = recordCommit(app, base, QStringLiteral("Merge %1 into %2").arg(head, base));
    }
    // The head is moved to the merged files and given a new fork point. With the old snapshot
    // kept, changes() would show the merged work again on the next pull request.
    fields.branchCode[app][head] = merged;
    fields.branchBase[app][head] = merged;

    if (pr) {
        pr->state = QStringLiteral("merged");
        emitChange(QStringLiteral("pr.merged"), QStringLiteral("pr"), app + u':' + QString::number(*prNumber),
                   std::nullopt, prHint(app, *prNumber));
    }
    // Only a merge into main queues a deployment, with or without a pull request. The newest goes
    // first, and its id is what setDeployment later looks up.
    if (base == mainBranch && fields.seed.deployOnMerge) {
        const QString id = nextId(QStringLiteral("deploy"));
        fields.deployments[app].prepend({id, std::nullopt, sha.left(8), QStringLiteral("queued"), sha, std::nullopt,
                                         stamp(), std::nullopt});
        emitChange(QStringLiteral("deploy.created"), QStringLiteral("deployment"), id, std::nullopt,
                   JSONValue::object({{QStringLiteral("app_id"), app},
                                      {QStringLiteral("deployment_id"), id},
                                      {QStringLiteral("status"), QStringLiteral("queued")}}));
    }
    return {sha, fastForward, false};
}

} // namespace VornAPIKit
