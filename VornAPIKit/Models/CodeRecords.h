#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/ServiceEnums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Records of apps' code, pull requests and branch rules.
// Their readers come with their domains; these hold what the service signatures and the demo
// data name.

struct AppPR {
    int prNumber = 0;
    QString title;
    QString state;
    QString headBranch;
    QString baseBranch;
    bool isDyra = false;
    std::optional<QString> author;
    bool operator==(const AppPR &) const = default;
};

struct BranchRule {
    QString baseBranch;
    QStringList requiredChecks;
    bool requireReview = false;
    bool autoMergeOnGreen = false;
    QStringList mergeRoles;
    bool stored = false;
    bool operator==(const BranchRule &) const = default;
};

struct CodeBlob {
    QString path;
    int64_t size = 0;
    bool isBinary = false;
    bool tooLarge = false;
    std::optional<QString> text;
    std::optional<QString> language;
    bool operator==(const CodeBlob &) const = default;
};

struct CodeBranch {
    QString name;
    QString sha;
    bool created = false;
    bool operator==(const CodeBranch &) const = default;
};

struct CodeCommit {
    QString sha;
    QString branch;
    bool operator==(const CodeCommit &) const = default;
};

struct CodeCommitFile {
    QString path;
    QString content;
    bool operator==(const CodeCommitFile &) const = default;
};

struct CodeCommitPage {
    QString ref;
    int page = 0;
    bool hasMore = false;
    JSONValue commits;
    bool operator==(const CodeCommitPage &) const = default;
};

struct CodeSummary {
    QString repoFullName;
    QString defaultBranch;
    JSONValue branches;
    JSONValue protectedBranches;
    bool provisioned = false;
    bool operator==(const CodeSummary &) const = default;
};

struct CodeTree {
    QString ref;
    QString path;
    JSONValue entries;
    bool operator==(const CodeTree &) const = default;
};

struct PRReview {
    QString id;
    int prNumber = 0;
    QString reviewerId;
    QString state;
    QString headSha;
    QString body;
    QString createdAt;
    bool operator==(const PRReview &) const = default;
};

// The line changes between two refs of an app's code.
struct CodeDiff {
    QString base, head;
    JSONValue files;
    bool operator==(const CodeDiff &) const = default;
};

// What a merge did: the merged pull request's number and the new head.
struct CodeMerge {
    std::optional<int> prNumber;
    QString sha;
    bool merged = false;
    bool operator==(const CodeMerge &) const = default;
};

// One check run of a pull request.
struct PRCheckRun {
    QString id;
    std::optional<int> prNumber;
    QString headSha;
    QString name;
    QString status;
    std::optional<QString> conclusion;
    std::optional<QString> buildJobId;
    std::optional<QString> logUrl;
    std::optional<QString> startedAt;
    std::optional<QString> completedAt;
    QString createdAt;
    bool operator==(const PRCheckRun &) const = default;
};

// Where a check run stands.
enum class PRCheckPhase { queued, running, passed, failed, cancelled, skipped };

// "done" ends a run: success passes, cancelled and skipped say so, anything else (or no
// conclusion) failed. "running" runs; every other status waits in the queue.
PRCheckPhase checkPhase(const PRCheckRun &run);

// The required checks of a base branch rolled up over a pull request's runs, the first run of
// each name counting: none when nothing is required, "failure" when any failed or was cancelled,
// "success" when every one passed or was skipped, "pending" otherwise.
std::optional<QString> rollUpChecks(const QStringList &required, const QList<PRCheckRun> &runs);

// The rule of a branch that has none stored: nothing required, admins and editors merge.
BranchRule defaultBranchRule(const QString &branch);

// One entry of an app's commit log.
struct CodeCommitInfo {
    QString sha;
    QString shortSha;
    QString author;
    QString timestamp;
    QString subject;
    bool operator==(const CodeCommitInfo &) const = default;
};

} // namespace VornAPIKit
