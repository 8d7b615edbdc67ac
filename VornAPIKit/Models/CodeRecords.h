#pragma once

#include "VornAPIKit/Models/ServiceEnums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <exception>
#include <optional>

namespace VornAPIKit {

class JSONDecoder;

// Records of apps' code: listings, files, diffs, commit logs, pull requests, reviews, check runs
// and branch rules. Each reads itself tolerantly as its table says (`decode`) and writes its
// keys in the platform's order (`toWire`).

// --- Listings, files and the small answers around them ---

struct CodeTreeEntry {
    QString name;
    QString path;
    QString kind; // "dir" or "file"
    std::optional<int64_t> size;

    bool isDirectory() const { return kind == u"dir"; }

    static CodeTreeEntry decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const CodeTreeEntry &) const = default;
};

struct CodeTree {
    QString ref;
    QString path;
    QList<CodeTreeEntry> entries;

    static CodeTree decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const CodeTree &) const = default;
};

struct CodeBlob {
    QString path;
    int64_t size = 0;
    bool isBinary = false;
    bool tooLarge = false;
    QString text;
    QString language;

    static CodeBlob decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const CodeBlob &) const = default;
};

struct CodeSummary {
    QString repoFullName;
    QString defaultBranch;
    QStringList branches;
    QStringList protectedBranches;
    bool provisioned = false;

    static CodeSummary decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const CodeSummary &) const = default;
};

QString rawValue(AppPRState state);
std::optional<AppPRState> appPRState(const QString &raw);
inline constexpr std::array<AppPRState, 4> allAppPRStates{AppPRState::open, AppPRState::closed, AppPRState::merged,
                                                           AppPRState::all};

struct AppPR {
    int64_t prNumber = 0;
    QString title;
    QString state;
    QString headBranch;
    QString baseBranch;
    bool isDyra = false;
    std::optional<QString> author;

    int64_t id() const { return prNumber; }

    static AppPR decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppPR &) const = default;
};

struct AppPRsEnvelope {
    QList<AppPR> prs;
    static AppPRsEnvelope decode(const JSONDecoder &decoder);
};

struct CodeBranch {
    QString name; // read from "branch", else "name"; written as "branch"
    QString sha;
    bool created = false;

    static CodeBranch decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const CodeBranch &) const = default;
};

struct CodeCommitFile {
    QString path;
    QString content;

    static CodeCommitFile decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const CodeCommitFile &) const = default;
};

struct CodeCommit {
    QString sha;
    QString branch;

    static CodeCommit decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const CodeCommit &) const = default;
};

struct AppRepoCreated {
    QString appId;
    QString status; // "created" or "exists"
    bool repoProvisioned = false;
    std::optional<QString> cloneUrl;
    std::optional<QString> exportSha;

    static AppRepoCreated decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const AppRepoCreated &) const = default;
};

// --- Diffs and commit logs ---

struct CodeDiffLine {
    enum class Kind { add, del, ctx };
    Kind kind = Kind::ctx;
    QString content; // without its line feed

    static QString word(Kind kind);
    // A kind read on its own accepts only its three words.
    static Kind decodeKind(const JSONDecoder &decoder);

    static CodeDiffLine decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    // Texts compare under canonical equivalence.
    bool operator==(const CodeDiffLine &other) const;
};

struct CodeDiffHunk {
    QString header; // "@@ -a,b +c,d @@", never parsed
    QList<CodeDiffLine> lines;

    static CodeDiffHunk decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    // Texts compare under canonical equivalence.
    bool operator==(const CodeDiffHunk &other) const;
};

struct CodeFileDiff {
    std::optional<QString> oldPath; // absent for an added file
    std::optional<QString> newPath; // absent for a deleted file
    QString status = QStringLiteral("unknown");
    QList<CodeDiffHunk> hunks;

    QString path() const { return newPath.value_or(oldPath.value_or(QString())); }
    // old path → new path, either side empty when absent.
    QString id() const;
    int64_t additions() const;
    int64_t deletions() const;

    static CodeFileDiff decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    // Texts compare under canonical equivalence.
    bool operator==(const CodeFileDiff &other) const;
};

struct CodeDiff {
    QString base;
    QString head;
    QList<CodeFileDiff> files;

    bool isEmpty() const { return files.isEmpty(); }
    int64_t additions() const;
    int64_t deletions() const;

    static CodeDiff decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    // Texts compare under canonical equivalence.
    bool operator==(const CodeDiff &other) const;
};

struct CodeCommitInfo {
    QString sha;
    QString shortSha;
    QString author;
    QString timestamp;
    QString subject;

    // The short sha people see when none is given: the first eight characters.
    static QString shortened(const QString &sha) { return sha.left(8); }
    static CodeCommitInfo make(QString sha, QString author, QString timestamp, QString subject)
    {
        QString shortSha = shortened(sha);
        return {std::move(sha), std::move(shortSha), std::move(author), std::move(timestamp), std::move(subject)};
    }
    const QString &id() const { return sha; }

    static CodeCommitInfo decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    // Texts compare under canonical equivalence.
    bool operator==(const CodeCommitInfo &other) const;
};

struct CodeCommitPage {
    QString ref;
    int64_t page = 1;
    bool hasMore = false;
    QList<CodeCommitInfo> commits;

    static CodeCommitPage decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    // Texts compare under canonical equivalence.
    bool operator==(const CodeCommitPage &other) const;
};

// Hashes for the records that serve as keys of hashed sets and maps: every field, so equal
// records hash equal (the diff records' texts by their canonical form).
size_t qHash(const CodeTreeEntry &entry, size_t seed = 0);
size_t qHash(const AppPR &pr, size_t seed = 0);
size_t qHash(const CodeDiffLine &line, size_t seed = 0);
size_t qHash(const CodeDiffHunk &hunk, size_t seed = 0);
size_t qHash(const CodeFileDiff &file, size_t seed = 0);
size_t qHash(const CodeCommitInfo &commit, size_t seed = 0);

// --- Pull requests, merges and refusals ---

struct OpenedPR {
    int64_t number = 0;
    QString baseSha;
    QString headSha;
    int64_t filesChanged = 0;

    static OpenedPR decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const OpenedPR &) const = default;
};

struct MergeOutcome {
    QString sha;
    bool fastForward = false;
    bool alreadyMerged = false;

    static MergeOutcome decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const MergeOutcome &) const = default;
};

// Why the platform turned down a merge, a pull request or a save of files, with the sentence a
// client shows for it.
enum class DeliveryRefusal {
    notOpen,
    protectedBase,
    protectedBranch,
    role,
    checksPending,
    checksFailed,
    reviewRequired,
    mergeConflict,
    stale,
    branchMismatch,
    gateUnavailable,
    noChanges,
};
inline constexpr std::array<DeliveryRefusal, 12> allDeliveryRefusals{
    DeliveryRefusal::notOpen,       DeliveryRefusal::protectedBase, DeliveryRefusal::protectedBranch,
    DeliveryRefusal::role,          DeliveryRefusal::checksPending, DeliveryRefusal::checksFailed,
    DeliveryRefusal::reviewRequired, DeliveryRefusal::mergeConflict, DeliveryRefusal::stale,
    DeliveryRefusal::branchMismatch, DeliveryRefusal::gateUnavailable, DeliveryRefusal::noChanges};

QString rawValue(DeliveryRefusal refusal);
QString message(DeliveryRefusal refusal);
std::optional<DeliveryRefusal> deliveryRefusal(const QString &raw);
// The refusal a thrown error stands for: only a rejection whose code is one of the twelve, under
// any status.
std::optional<DeliveryRefusal> deliveryRefusal(std::exception_ptr error);
std::optional<DeliveryRefusal> deliveryRefusal(const std::exception &error);

// --- Reviews, check runs and branch rules ---

QString rawValue(PRReviewVerdict verdict);
std::optional<PRReviewVerdict> prReviewVerdict(const QString &raw);
// A verdict read on its own accepts only its two words.
PRReviewVerdict decodePRReviewVerdict(const JSONDecoder &decoder);
inline constexpr std::array<PRReviewVerdict, 2> allPRReviewVerdicts{PRReviewVerdict::approved,
                                                                     PRReviewVerdict::changesRequested};

struct PRReview {
    QString id;
    int64_t prNumber = 0;
    QString reviewerId;
    QString state; // the verdict's word; any other word is carried unchanged
    QString headSha;
    std::optional<QString> body;
    QString createdAt;

    bool isApproval() const { return state == u"approved"; }

    static PRReview decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const PRReview &) const = default;
};

struct PRReviewsEnvelope {
    QList<PRReview> reviews;
    static PRReviewsEnvelope decode(const JSONDecoder &decoder);
};

struct PRReviewEnvelope {
    PRReview review;
    static PRReviewEnvelope decode(const JSONDecoder &decoder);
};

// Where a check run stands.
enum class PRCheckPhase { queued, running, passed, failed, cancelled, skipped };

struct PRCheckRun {
    QString id;
    std::optional<int64_t> prNumber;
    QString headSha;
    QString name;
    QString status;
    std::optional<QString> conclusion;
    std::optional<QString> buildJobId;
    std::optional<QString> logUrl;
    std::optional<QString> startedAt;
    std::optional<QString> completedAt;
    QString createdAt;

    PRCheckPhase phase() const;

    static PRCheckRun decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const PRCheckRun &) const = default;
};

size_t qHash(const PRReview &review, size_t seed = 0);
size_t qHash(const PRCheckRun &run, size_t seed = 0);

// "done" ends a run: success passes, cancelled and skipped say so, anything else (or no
// conclusion) failed. "running" runs; every other status waits in the queue.
PRCheckPhase checkPhase(const PRCheckRun &run);

// The required checks of a base branch rolled up over a pull request's runs, the first run of
// each name counting: none when nothing is required, "failure" when any failed or was cancelled,
// "success" when every one passed or was skipped, "pending" otherwise.
std::optional<QString> rollUpChecks(const QStringList &required, const QList<PRCheckRun> &runs);

// The runs of a pull request with the roll-up of its base branch's required checks.
struct PRChecks {
    QList<PRCheckRun> checks;
    std::optional<QString> ciStatus;

    static PRChecks decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const PRChecks &) const = default;
};

struct BranchRule {
    QString baseBranch;
    QStringList requiredChecks;
    bool requireReview = false;
    bool autoMergeOnGreen = false;
    QStringList mergeRoles;
    bool stored = false;

    static BranchRule decode(const JSONDecoder &decoder);
    nlohmann::ordered_json toWire() const;
    bool operator==(const BranchRule &) const = default;
};

// The rule of a branch that has none stored: nothing required, admins and editors merge.
BranchRule defaultBranchRule(const QString &branch);

struct BranchRulesEnvelope {
    std::optional<BranchRule> effective;
    static BranchRulesEnvelope decode(const JSONDecoder &decoder);
};

} // namespace VornAPIKit
