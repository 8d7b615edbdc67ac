/*
 * Moves check runs and deployments to a new status, and finds the app list and branch rule that
 * other Turn methods work from. Both setters follow one path: find the stored row, remember its
 * old state, write the new values, and emit a change only if the state differs. A missing app or
 * row makes them return without writing. setCheck also works out the pull request's combined
 * status, which depends on the rule of its base branch.
 */
#include "VornAPIKit/Memory/MemoryState.h"

#include <QDateTime>

#include <algorithm>

// The state's own operations on apps that the host's hooks reach: the app lists of workspaces,
// and check runs and deployments advanced from outside.

namespace VornAPIKit {

namespace {

bool finishing(const QString &status)
{
    return status == u"succeeded" || status == u"failed" || status == u"cancelled";
}

} // namespace

// The home workspace keeps its apps in seed.apps, apart from the otherApps map, so its id is
// tested first. An unknown workspace gives an empty list.
QList<VornApp> MemoryState::Turn::appsIn(const QString &workspace) const
{
    if (workspace == fields.homeWorkspaceId)
        return fields.seed.apps;
    const auto found = fields.seed.otherApps.find(workspace);
    return found == fields.seed.otherApps.end() ? QList<VornApp>{} : found->second;
}

// The first stored rule with a matching base branch wins. Without one the caller gets the default
// for that branch, so there is always a rule to read.
BranchRule MemoryState::Turn::rule(const QString &app, const QString &branch) const
{
    if (const auto rules = fields.seed.branchRules.find(app); rules != fields.seed.branchRules.end())
        for (const BranchRule &rule : rules->second)
            if (rule.baseBranch == branch)
                return rule;
    return defaultBranchRule(branch);
}

void MemoryState::Turn::setCheck(const QString &app, int pr, const QString &name, const QString &status,
                                 const std::optional<QString> &conclusion)
{
    const auto checks = fields.prChecks.find(app);
    if (checks == fields.prChecks.end())
        return;
    QList<PRCheckRun> &runs = checks->second;
    const auto found = std::find_if(runs.begin(), runs.end(),
                                    [&](const PRCheckRun &run) { return run.prNumber == pr && run.name == name; });
    if (found == runs.end())
        return;
    const PRCheckRun before = *found;
    found->status = status;
    found->conclusion = conclusion;
    if (!found->startedAt)
        found->startedAt = stamp();
    // startedAt is set once and then kept, but completedAt follows the status: going from "done"
    // back to another status clears it.
    found->completedAt = status == u"done" ? std::optional<QString>(stamp()) : std::nullopt;
    if (before.status == status && before.conclusion == conclusion)
        return;

    // A pull request that isn't listed for the app is judged by the rule for main.
    QString base = QStringLiteral("main");
    if (const auto prs = fields.seed.appPRs.find(app); prs != fields.seed.appPRs.end())
        for (const AppPR &row : prs->second)
            if (row.prNumber == pr) {
                base = row.baseBranch;
                break;
            }
    // Only runs for the same commit as the changed run count, so results for another head don't
    // affect this status.
    QList<PRCheckRun> head;
    for (const PRCheckRun &run : runs)
        if (run.prNumber == pr && run.headSha == found->headSha)
            head.append(run);
    const std::optional<QString> ciStatus = rollUpChecks(rule(app, base).requiredChecks, head);
    emitChange(QStringLiteral("check.updated"), QStringLiteral("pr"), app + u':' + QString::number(pr), std::nullopt,
               JSONValue::object({{QStringLiteral("app_id"), app},
                                  {QStringLiteral("pr_number"), pr},
                                  {QStringLiteral("ci_status"), ciStatus ? JSONValue(*ciStatus) : JSONValue(nullptr)}}));
}

void MemoryState::Turn::setDeployment(const QString &app, const QString &id, const QString &status,
                                      const std::optional<QString> &error)
{
    const auto list = fields.deployments.find(app);
    if (list == fields.deployments.end())
        return;
    const auto found = std::find_if(list->second.begin(), list->second.end(),
                                    [&](const AppDeployment &deployment) { return deployment.id == id; });
    if (found == list->second.end())
        return;
    const QString before = found->status;
    found->status = status;
    found->error = error;
    // A deployment that goes from "failed" back to "queued" loses its completion time here.
    found->completedAt = finishing(status) ? std::optional<QString>(stamp()) : std::nullopt;
    // A new error text under the same status is stored without a change being emitted.
    if (before == status)
        return;
    emitChange(QStringLiteral("deploy.updated"), QStringLiteral("deployment"), id, std::nullopt,
               JSONValue::object({{QStringLiteral("app_id"), app},
                                  {QStringLiteral("deployment_id"), id},
                                  {QStringLiteral("status"), status}}));
}

} // namespace VornAPIKit
