#include "VornAPIKit/Models/CodeRecords.h"

namespace VornAPIKit {

PRCheckPhase checkPhase(const PRCheckRun &run)
{
    if (run.status == u"done") {
        if (!run.conclusion)
            return PRCheckPhase::failed;
        if (*run.conclusion == u"success")
            return PRCheckPhase::passed;
        if (*run.conclusion == u"cancelled")
            return PRCheckPhase::cancelled;
        if (*run.conclusion == u"skipped")
            return PRCheckPhase::skipped;
        return PRCheckPhase::failed;
    }
    return run.status == u"running" ? PRCheckPhase::running : PRCheckPhase::queued;
}

std::optional<QString> rollUpChecks(const QStringList &required, const QList<PRCheckRun> &runs)
{
    if (required.isEmpty())
        return std::nullopt;
    bool allGreen = true;
    for (const QString &name : required) {
        const auto run = std::find_if(runs.begin(), runs.end(), [&](const PRCheckRun &r) { return r.name == name; });
        if (run == runs.end()) {
            allGreen = false;
            continue;
        }
        const PRCheckPhase phase = checkPhase(*run);
        if (phase == PRCheckPhase::failed || phase == PRCheckPhase::cancelled)
            return QStringLiteral("failure");
        allGreen = allGreen && (phase == PRCheckPhase::passed || phase == PRCheckPhase::skipped);
    }
    return allGreen ? QStringLiteral("success") : QStringLiteral("pending");
}

BranchRule defaultBranchRule(const QString &branch)
{
    return {branch, {}, false, false, {QStringLiteral("admin"), QStringLiteral("editor")}, false};
}

} // namespace VornAPIKit
