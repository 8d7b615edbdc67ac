/*
 * Translates code-browsing, diff, pull request, review and check records between JSON and plain
 * structs, and holds the small rules that interpret them. Each decode reads named keys through a
 * WireReader into an aggregate, and the matching toWire chains a WireWriter. Enumerations go to
 * and from text through one word function per type, searched backwards for parsing. On top of the
 * records, line counts are summed from hunks to files to whole diffs, errors are mapped to
 * refusals, and required checks are folded into one result. The equality and hash functions at the
 * end must agree on how they treat text.
 */
#include "VornAPIKit/Models/CodeRecords.h"

#include "VornAPIKit/Core/CanonicalText.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

// --- Listings, files and the small answers around them ---

CodeTreeEntry CodeTreeEntry::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // As in the other decoders here, the values fill the struct by position. Swapping two reads of
    // the same type would still compile and put the texts in the wrong fields.
    return {r.text("name"), r.text("path"), r.text("kind"), r.optionalInteger("size")};
}

nlohmann::ordered_json CodeTreeEntry::toWire() const
{
    // The calls set the order of the keys in the output, since ordered_json keeps insertion order.
    // That order is independent of the field order in the struct.
    return WireWriter().text("name", name).text("path", path).text("kind", kind).integer("size", size).done();
}

CodeTree CodeTree::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("ref"), r.text("path"), r.list<CodeTreeEntry>("entries")};
}

nlohmann::ordered_json CodeTree::toWire() const
{
    return WireWriter().text("ref", ref).text("path", path).records("entries", entries).done();
}

CodeBlob CodeBlob::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // All six reads come without a fallback, unlike those of AppPR, where most fields name the
    // value to use when the key is missing.
    return {r.text("path"), r.integer("size"), r.flag("is_binary"), r.flag("too_large"), r.text("text"), r.text("language")};
}

nlohmann::ordered_json CodeBlob::toWire() const
{
    return WireWriter()
        .text("path", path)
        .integer("size", size)
        .flag("is_binary", isBinary)
        .flag("too_large", tooLarge)
        .text("text", text)
        .text("language", language)
        .done();
}

CodeSummary CodeSummary::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("repo_full_name"), r.text("default_branch"), r.texts("branches"), r.textsOr("protected_branches"),
            r.flag("provisioned")};
}

nlohmann::ordered_json CodeSummary::toWire() const
{
    return WireWriter()
        .text("repo_full_name", repoFullName)
        .text("default_branch", defaultBranch)
        .texts("branches", branches)
        .texts("protected_branches", protectedBranches)
        .flag("provisioned", provisioned)
        .done();
}

// The single spelling of each state. appPRState() searches these words, so a new state needs a
// case here and an entry in allAppPRStates before it can be parsed.
QString rawValue(AppPRState state)
{
    switch (state) {
    case AppPRState::open:
        return QStringLiteral("open");
    case AppPRState::closed:
        return QStringLiteral("closed");
    case AppPRState::merged:
        return QStringLiteral("merged");
    case AppPRState::all:
        return QStringLiteral("all");
    }
    // Reached only by a value outside the enumerators, which gives empty text.
    return {};
}

// The match is exact, so "Open" gives none rather than open.
std::optional<AppPRState> appPRState(const QString &raw)
{
    for (const AppPRState state : allAppPRStates)
        if (rawValue(state) == raw)
            return state;
    return std::nullopt;
}

AppPR AppPR::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Missing numbers, texts and flags become 0, empty and false, while author stays optional and
    // can be told apart from an empty name. The state is kept as text, so a word that appPRState()
    // does not know is carried through unchanged.
    return {r.integer("pr_number", 0), r.text("title", {}),       r.text("state", {}),  r.text("head_branch", {}),
            r.text("base_branch", {}), r.flag("is_dyra", false), r.optionalText("author")};
}

nlohmann::ordered_json AppPR::toWire() const
{
    return WireWriter()
        .integer("pr_number", prNumber)
        .text("title", title)
        .text("state", state)
        .text("head_branch", headBranch)
        .text("base_branch", baseBranch)
        .flag("is_dyra", isDyra)
        .text("author", author)
        .done();
}

AppPRsEnvelope AppPRsEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<AppPR>("prs")};
}

CodeBranch CodeBranch::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // "branch" wins whenever it is there, even empty.
    QString name = r.has("branch") ? r.text("branch", {}) : r.text("name", {});
    return {std::move(name), r.text("sha", {}), r.flag("created", false)};
}

nlohmann::ordered_json CodeBranch::toWire() const
{
    // Written under "branch" whichever key it was read from, so a record that came with "name"
    // goes out with "branch".
    return WireWriter().text("branch", name).text("sha", sha).flag("created", created).done();
}

CodeCommitFile CodeCommitFile::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("path"), r.text("content")};
}

nlohmann::ordered_json CodeCommitFile::toWire() const
{
    return WireWriter().text("path", path).text("content", content).done();
}

CodeCommit CodeCommit::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("sha", {}), r.text("branch", {})};
}

nlohmann::ordered_json CodeCommit::toWire() const
{
    return WireWriter().text("sha", sha).text("branch", branch).done();
}

AppRepoCreated AppRepoCreated::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The reads follow the struct, app_id first, while toWire() puts status first. Neither order
    // may be copied onto the other.
    return {r.text("app_id"), r.text("status"), r.flag("repo_provisioned"), r.optionalText("clone_url"),
            r.optionalText("export_sha")};
}

nlohmann::ordered_json AppRepoCreated::toWire() const
{
    return WireWriter()
        .text("status", status)
        .text("app_id", appId)
        .flag("repo_provisioned", repoProvisioned)
        .text("clone_url", cloneUrl)
        .text("export_sha", exportSha)
        .done();
}

// --- Diffs and commit logs ---

QString CodeDiffLine::word(Kind kind)
{
    switch (kind) {
    case Kind::add:
        return QStringLiteral("add");
    case Kind::del:
        return QStringLiteral("del");
    case Kind::ctx:
        break;
    }
    return QStringLiteral("ctx");
}

// The strict reading of a lone kind: a word such as "moved" throws, with the coding path and the
// text in the error. CodeDiffLine::decode() does not use it and is lenient instead.
CodeDiffLine::Kind CodeDiffLine::decodeKind(const JSONDecoder &decoder)
{
    const QString text = decoder.string();
    for (const Kind kind : {Kind::add, Kind::del, Kind::ctx})
        if (word(kind) == text)
            return kind;
    throw DecodingError(DecodingError::Kind::dataCorrupted, decoder.codingPath(),
                        QStringLiteral("Cannot initialize Kind from invalid String value ") + text);
}

CodeDiffLine CodeDiffLine::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    const QString kind = r.text("kind", {});
    // Any word other than "add" or "del", and a missing one, becomes a context line. Such a line
    // is still shown but adds nothing to the addition and deletion counts, and toWire() then
    // writes it as "ctx".
    return {kind == u"add" ? Kind::add : kind == u"del" ? Kind::del : Kind::ctx, r.text("content", {})};
}

nlohmann::ordered_json CodeDiffLine::toWire() const
{
    return WireWriter().text("kind", word(kind)).text("content", content).done();
}

CodeDiffHunk CodeDiffHunk::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The header is taken as text and not checked against the lines, so code that changes the
    // lines must also renew the header.
    return {r.text("header", {}), r.listOr<CodeDiffLine>("lines")};
}

nlohmann::ordered_json CodeDiffHunk::toWire() const
{
    return WireWriter().text("header", header).records("lines", lines).done();
}

// Joins both paths with an arrow, an absent side counting as empty. An added a.txt has nothing
// before the arrow and a deleted one nothing after it, so the two ids differ for the same path.
QString CodeFileDiff::id() const
{
    return oldPath.value_or(QString()) + QChar(0x2192) + newPath.value_or(QString());
}

namespace {

// The comparison adds 1 or 0 for each line. A replaced line is a removal plus an addition, so it
// counts once in each total.
int64_t countLines(const QList<CodeDiffHunk> &hunks, CodeDiffLine::Kind kind)
{
    int64_t count = 0;
    for (const CodeDiffHunk &hunk : hunks)
        for (const CodeDiffLine &line : hunk.lines)
            count += line.kind == kind;
    return count;
}

} // namespace

// Counted afresh from the hunks on each call, as are the deletions, so the figures follow any
// change to the hunks without a stored total to update.
int64_t CodeFileDiff::additions() const
{
    return countLines(hunks, CodeDiffLine::Kind::add);
}

int64_t CodeFileDiff::deletions() const
{
    return countLines(hunks, CodeDiffLine::Kind::del);
}

CodeFileDiff CodeFileDiff::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // A missing status becomes the word "unknown" rather than empty text, and toWire() then writes
    // that word out.
    return {r.optionalText("old_path"), r.optionalText("new_path"), r.text("status", QStringLiteral("unknown")),
            r.listOr<CodeDiffHunk>("hunks")};
}

nlohmann::ordered_json CodeFileDiff::toWire() const
{
    return WireWriter()
        .text("old_path", oldPath)
        .text("new_path", newPath)
        .text("status", status)
        .records("hunks", hunks)
        .done();
}

// Walks all files, hunks and lines on each call. With files of 3 and 4 added lines the sum is 7,
// and a diff without files gives 0.
int64_t CodeDiff::additions() const
{
    int64_t sum = 0;
    for (const CodeFileDiff &file : files)
        sum += file.additions();
    return sum;
}

int64_t CodeDiff::deletions() const
{
    int64_t sum = 0;
    for (const CodeFileDiff &file : files)
        sum += file.deletions();
    return sum;
}

CodeDiff CodeDiff::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("base", {}), r.text("head", {}), r.listOr<CodeFileDiff>("files")};
}

nlohmann::ordered_json CodeDiff::toWire() const
{
    return WireWriter().text("base", base).text("head", head).records("files", files).done();
}

CodeCommitInfo CodeCommitInfo::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The sha is read into a local first because the short form falls back to a shortened copy of
    // it. Both must be ready before the return moves the sha away.
    QString sha = r.text("sha", {});
    QString shortSha = r.text("short_sha", shortened(sha));
    return {std::move(sha), std::move(shortSha), r.text("author", {}), r.text("timestamp", {}), r.text("subject", {})};
}

// Writes the short form held in the record, so one that was derived in decode() goes out as if it
// had been sent.
nlohmann::ordered_json CodeCommitInfo::toWire() const
{
    return WireWriter()
        .text("sha", sha)
        .text("short_sha", shortSha)
        .text("author", author)
        .text("timestamp", timestamp)
        .text("subject", subject)
        .done();
}

CodeCommitPage CodeCommitPage::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Without these keys the record reads as page 1 with nothing after it, so a caller that
    // follows has_more stops there.
    return {r.text("ref", {}), r.integer("page", 1), r.flag("has_more", false), r.listOr<CodeCommitInfo>("commits")};
}

nlohmann::ordered_json CodeCommitPage::toWire() const
{
    return WireWriter().text("ref", ref).integer("page", page).flag("has_more", hasMore).records("commits", commits).done();
}

// --- Pull requests, merges and refusals ---

OpenedPR OpenedPR::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Missing numbers read as 0 and missing texts as empty, so a pull request number of 0 can mean
    // that none came.
    return {r.integer("number", 0), r.text("base_sha", {}), r.text("head_sha", {}), r.integer("files_changed", 0)};
}

nlohmann::ordered_json OpenedPR::toWire() const
{
    return WireWriter()
        .integer("number", number)
        .text("base_sha", baseSha)
        .text("head_sha", headSha)
        .integer("files_changed", filesChanged)
        .done();
}

MergeOutcome MergeOutcome::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Both flags fall back to false, so an answer with just a sha reads as neither a fast forward
    // nor already merged.
    return {r.text("sha", {}), r.flag("fast_forward", false), r.flag("already_merged", false)};
}

nlohmann::ordered_json MergeOutcome::toWire() const
{
    return WireWriter().text("sha", sha).flag("fast_forward", fastForward).flag("already_merged", alreadyMerged).done();
}

// These words are what deliveryRefusal() looks for. They can't be derived from the enumerator
// names: branchMismatch is "pr_branch_mismatch", with a prefix the others lack.
QString rawValue(DeliveryRefusal refusal)
{
    switch (refusal) {
    case DeliveryRefusal::notOpen:
        return QStringLiteral("not_open");
    case DeliveryRefusal::protectedBase:
        return QStringLiteral("protected_base");
    case DeliveryRefusal::protectedBranch:
        return QStringLiteral("protected_branch");
    case DeliveryRefusal::role:
        return QStringLiteral("role");
    case DeliveryRefusal::checksPending:
        return QStringLiteral("checks_pending");
    case DeliveryRefusal::checksFailed:
        return QStringLiteral("checks_failed");
    case DeliveryRefusal::reviewRequired:
        return QStringLiteral("review_required");
    case DeliveryRefusal::mergeConflict:
        return QStringLiteral("merge_conflict");
    case DeliveryRefusal::stale:
        return QStringLiteral("stale");
    case DeliveryRefusal::branchMismatch:
        return QStringLiteral("pr_branch_mismatch");
    case DeliveryRefusal::gateUnavailable:
        return QStringLiteral("gate_unavailable");
    case DeliveryRefusal::noChanges:
        return QStringLiteral("no_changes");
    }
    return {};
}

// The text to show for a refusal. The two protected cases share one sentence, so a message can't
// be mapped back to its refusal; rawValue() keeps them apart.
QString message(DeliveryRefusal refusal)
{
    switch (refusal) {
    case DeliveryRefusal::notOpen:
        return QStringLiteral("This pull request is no longer open.");
    case DeliveryRefusal::protectedBase:
    case DeliveryRefusal::protectedBranch:
        return QStringLiteral("This branch is protected \u2014 a workspace admin merges into it.");
    case DeliveryRefusal::role:
        return QStringLiteral("Your role in this workspace may not merge into this branch.");
    case DeliveryRefusal::checksPending:
        return QStringLiteral("Required checks are still running.");
    case DeliveryRefusal::checksFailed:
        return QStringLiteral("A required check failed.");
    case DeliveryRefusal::reviewRequired:
        return QStringLiteral("An approving review is required before this can merge.");
    case DeliveryRefusal::mergeConflict:
        return QStringLiteral("The branches conflict. Nothing was merged.");
    case DeliveryRefusal::stale:
        return QStringLiteral("The branch moved since this file was opened. Reload, then save again.");
    case DeliveryRefusal::branchMismatch:
        return QStringLiteral("The pull request's branches changed. Reload it.");
    case DeliveryRefusal::gateUnavailable:
        return QStringLiteral("The merge check could not be read. Nothing was merged \u2014 try again.");
    case DeliveryRefusal::noChanges:
        return QStringLiteral("There is nothing to merge: the branch has no changes.");
    }
    return {};
}

// A code that matches no word exactly gives none, so the caller needs its own message for that
// case. A refusal left out of allDeliveryRefusals would not be found here even with its word
// defined.
std::optional<DeliveryRefusal> deliveryRefusal(const QString &raw)
{
    for (const DeliveryRefusal refusal : allDeliveryRefusals)
        if (rawValue(refusal) == raw)
            return refusal;
    return std::nullopt;
}

// Turns the error into a VornError first and looks at its text only for the rejected kind. Another
// kind whose text happens to be "stale" is therefore not taken for a refusal, and a rejection with
// an unlisted text gives none as well.
std::optional<DeliveryRefusal> deliveryRefusal(std::exception_ptr error)
{
    const VornError platform = VornError::from(error);
    if (platform.kind() != VornError::Kind::rejected)
        return std::nullopt;
    return deliveryRefusal(platform.text());
}

// The same mapping for an exception already caught by reference. The two overloads must keep the
// same kind test, or one error would be judged differently by how it was caught.
std::optional<DeliveryRefusal> deliveryRefusal(const std::exception &error)
{
    const VornError platform = VornError::from(error);
    if (platform.kind() != VornError::Kind::rejected)
        return std::nullopt;
    return deliveryRefusal(platform.text());
}

// --- Reviews, check runs and branch rules ---

QString rawValue(PRReviewVerdict verdict)
{
    return verdict == PRReviewVerdict::approved ? QStringLiteral("approved") : QStringLiteral("changes_requested");
}

std::optional<PRReviewVerdict> prReviewVerdict(const QString &raw)
{
    for (const PRReviewVerdict verdict : allPRReviewVerdicts)
        if (rawValue(verdict) == raw)
            return verdict;
    return std::nullopt;
}

// Throws on an unlisted word instead of falling back, as no verdict would be a neutral default.
// PRReview::decode() keeps its state as plain text and so accepts words that this refuses.
PRReviewVerdict decodePRReviewVerdict(const JSONDecoder &decoder)
{
    const QString text = decoder.string();
    if (const auto verdict = prReviewVerdict(text))
        return *verdict;
    throw DecodingError(DecodingError::Kind::dataCorrupted, decoder.codingPath(),
                        QStringLiteral("Cannot initialize PRReviewVerdict from invalid String value ") + text);
}

PRReview PRReview::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The reads follow the struct while toWire() writes state and body ahead of the number. Only
    // body is optional here; the other missing texts become empty.
    return {r.text("id", {}),       r.integer("pr_number", 0), r.text("reviewer_id", {}),     r.text("state", {}),
            r.text("head_sha", {}), r.optionalText("body"),    r.text("created_at", {})};
}

nlohmann::ordered_json PRReview::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("state", state)
        .text("body", body)
        .integer("pr_number", prNumber)
        .text("reviewer_id", reviewerId)
        .text("head_sha", headSha)
        .text("created_at", createdAt)
        .done();
}

PRReviewsEnvelope PRReviewsEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<PRReview>("reviews")};
}

PRReviewEnvelope PRReviewEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).record<PRReview>("review")};
}

// The conclusion counts only once the status is "done". "running" with a conclusion of "success"
// is still running.
PRCheckPhase PRCheckRun::phase() const
{
    if (status == u"done") {
        // A finished run without a conclusion counts as failed, and so does one with an unlisted
        // word such as "neutral", so neither can turn a required check green.
        if (!conclusion)
            return PRCheckPhase::failed;
        if (*conclusion == u"success")
            return PRCheckPhase::passed;
        if (*conclusion == u"cancelled")
            return PRCheckPhase::cancelled;
        if (*conclusion == u"skipped")
            return PRCheckPhase::skipped;
        return PRCheckPhase::failed;
    }
    // Any other status, the empty text of a missing one included, reads as queued. That keeps
    // rollUpChecks() pending instead of failing it.
    return status == u"running" ? PRCheckPhase::running : PRCheckPhase::queued;
}

PRCheckPhase checkPhase(const PRCheckRun &run)
{
    return run.phase();
}

PRCheckRun PRCheckRun::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The number, conclusion, job id, log address and both run times stay optional, so a run that
    // has not started differs from one with an empty time. A missing conclusion matters to
    // phase().
    return {r.text("id", {}),
            r.optionalInteger("pr_number"),
            r.text("head_sha", {}),
            r.text("name", {}),
            r.text("status", {}),
            r.optionalText("conclusion"),
            r.optionalText("build_job_id"),
            r.optionalText("log_url"),
            r.optionalText("started_at"),
            r.optionalText("completed_at"),
            r.text("created_at", {})};
}

nlohmann::ordered_json PRCheckRun::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("name", name)
        .text("status", status)
        .text("conclusion", conclusion)
        .integer("pr_number", prNumber)
        .text("head_sha", headSha)
        .text("build_job_id", buildJobId)
        .text("log_url", logUrl)
        .text("started_at", startedAt)
        .text("completed_at", completedAt)
        .text("created_at", createdAt)
        .done();
}

// Folds the runs of the required names into one word. With build and test required, a passed build
// and no test run give "pending", a cancelled test gives "failure", and a skipped one gives
// "success". Runs of names that are not required have no effect.
std::optional<QString> rollUpChecks(const QStringList &required, const QList<PRCheckRun> &runs)
{
    // No requirement gives none rather than "success", so callers can tell that nothing was asked
    // for. Without this the loop would be skipped and the result would be "success".
    if (required.isEmpty())
        return std::nullopt;
    bool allGreen = true;
    for (const QString &name : required) {
        // Takes the first run of that name in list order, so when a name occurs more than once the
        // order of runs decides the result.
        const auto run = std::find_if(runs.begin(), runs.end(), [&](const PRCheckRun &r) { return r.name == name; });
        if (run == runs.end()) {
            // A missing run rules out success but does not end the loop, because a later required
            // check may have failed and failure outranks pending.
            allGreen = false;
            continue;
        }
        const PRCheckPhase phase = run->phase();
        if (phase == PRCheckPhase::failed || phase == PRCheckPhase::cancelled)
            return QStringLiteral("failure");
        allGreen = allGreen && (phase == PRCheckPhase::passed || phase == PRCheckPhase::skipped);
    }
    return allGreen ? QStringLiteral("success") : QStringLiteral("pending");
}

PRChecks PRChecks::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The ci_status is taken from the wire and not worked out with rollUpChecks(), so it may be
    // absent while checks are listed.
    return {r.listOr<PRCheckRun>("checks"), r.optionalText("ci_status")};
}

nlohmann::ordered_json PRChecks::toWire() const
{
    return WireWriter().records("checks", checks).text("ci_status", ciStatus).done();
}

BranchRule BranchRule::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The stored flag is read last but written first by toWire(). The three flags fall back to
    // false, so a rule without them asks for no review and merges nothing by itself.
    return {r.text("base_branch", {}),         r.textsOr("required_checks"), r.flag("require_review", false),
            r.flag("auto_merge_on_green", false), r.textsOr("merge_roles"),     r.flag("stored", false)};
}

nlohmann::ordered_json BranchRule::toWire() const
{
    return WireWriter()
        .flag("stored", stored)
        .text("base_branch", baseBranch)
        .texts("required_checks", requiredChecks)
        .flag("require_review", requireReview)
        .flag("auto_merge_on_green", autoMergeOnGreen)
        .texts("merge_roles", mergeRoles)
        .done();
}

// Positional like the decoder: no required checks, no review, no automatic merge, the two merge
// roles, and stored false. Its empty check list makes rollUpChecks() return none.
BranchRule defaultBranchRule(const QString &branch)
{
    return {branch, {}, false, false, {QStringLiteral("admin"), QStringLiteral("editor")}, false};
}

BranchRulesEnvelope BranchRulesEnvelope::decode(const JSONDecoder &decoder)
{
    // Read as an optional record, so a caller has to handle an envelope that holds no rule.
    return {WireReader(decoder).optionalRecord<BranchRule>("effective")};
}

// --- Equality and hashes ---

bool CodeDiffLine::operator==(const CodeDiffLine &other) const
{
    return kind == other.kind && canonicallyEqual(content, other.content);
}

bool CodeDiffHunk::operator==(const CodeDiffHunk &other) const
{
    // Lines compare in order through CodeDiffLine's operator, so its text rule holds for hunks,
    // and in turn for files and whole diffs.
    return canonicallyEqual(header, other.header) && lines == other.lines;
}

bool CodeFileDiff::operator==(const CodeFileDiff &other) const
{
    return canonicallyEqual(oldPath, other.oldPath) && canonicallyEqual(newPath, other.newPath)
           && canonicallyEqual(status, other.status) && hunks == other.hunks;
}

bool CodeDiff::operator==(const CodeDiff &other) const
{
    return canonicallyEqual(base, other.base) && canonicallyEqual(head, other.head) && files == other.files;
}

bool CodeCommitInfo::operator==(const CodeCommitInfo &other) const
{
    // All five texts take part, the short form included. Two commits with the same sha but
    // different short forms are not equal.
    return canonicallyEqual(sha, other.sha) && canonicallyEqual(shortSha, other.shortSha)
           && canonicallyEqual(author, other.author) && canonicallyEqual(timestamp, other.timestamp)
           && canonicallyEqual(subject, other.subject);
}

bool CodeCommitPage::operator==(const CodeCommitPage &other) const
{
    return canonicallyEqual(ref, other.ref) && page == other.page && hasMore == other.hasMore
           && commits == other.commits;
}

namespace {

// Absent text hashes to 0, while present text is mixed with 1, so an empty path and an absent one
// take different routes.
size_t canonicalHash(const std::optional<QString> &text)
{
    // The namespace must be spelled out. Unqualified, the name would find this function first, a
    // QString would convert to an optional, and the call would recurse without end.
    return text ? hashCombine(1, VornAPIKit::canonicalHash(*text)) : 0;
}

} // namespace

size_t qHash(const CodeTreeEntry &entry, size_t seed)
{
    // The fields go in as they are, without canonicalHash(), unlike those of the diff types below.
    // This has to match how CodeTreeEntry compares its texts.
    return hashCombine(seed, fieldsHash(entry.name, entry.path, entry.kind, entry.size));
}

size_t qHash(const AppPR &pr, size_t seed)
{
    return hashCombine(seed, fieldsHash(pr.prNumber, pr.title, pr.state, pr.headBranch, pr.baseBranch, pr.isDyra,
                                        pr.author));
}

size_t qHash(const CodeDiffLine &line, size_t seed)
{
    // Covers the same two fields as the equality operator, the content in its canonical hash.
    return hashCombine(seed, fieldsHash(line.kind, canonicalHash(line.content)));
}

size_t qHash(const CodeDiffHunk &hunk, size_t seed)
{
    size_t hash = canonicalHash(hunk.header);
    // Each line is hashed with the result so far as its seed, so the order of the lines counts as
    // it does in the comparison.
    for (const CodeDiffLine &line : hunk.lines)
        hash = qHash(line, hash);
    return hashCombine(seed, hash);
}

size_t qHash(const CodeFileDiff &file, size_t seed)
{
    // The three texts go through canonicalHash() because operator== compares them canonically. The
    // hunks are then chained on in order, each seeded with the hash before it.
    size_t hash = fieldsHash(canonicalHash(file.oldPath), canonicalHash(file.newPath), canonicalHash(file.status));
    for (const CodeDiffHunk &hunk : file.hunks)
        hash = qHash(hunk, hash);
    return hashCombine(seed, hash);
}

size_t qHash(const CodeCommitInfo &commit, size_t seed)
{
    // Uses the same five fields as operator==, so a field added to one must be added to the other.
    return hashCombine(seed, fieldsHash(canonicalHash(commit.sha), canonicalHash(commit.shortSha),
                                        canonicalHash(commit.author), canonicalHash(commit.timestamp),
                                        canonicalHash(commit.subject)));
}

size_t qHash(const PRReview &review, size_t seed)
{
    // Takes the seven fields that decode() reads. If a field were left out of the comparison but
    // kept here, equal reviews could get different hashes.
    return hashCombine(seed, fieldsHash(review.id, review.prNumber, review.reviewerId, review.state, review.headSha,
                                        review.body, review.createdAt));
}

size_t qHash(const PRCheckRun &run, size_t seed)
{
    // Covers the status, conclusion and times as well as the id, so a run that moves on gets a new
    // hash. One held as a key in a hash must be inserted again after such a change.
    return hashCombine(seed, fieldsHash(run.id, run.prNumber, run.headSha, run.name, run.status, run.conclusion,
                                        run.buildJobId, run.logUrl, run.startedAt, run.completedAt, run.createdAt));
}

} // namespace VornAPIKit
