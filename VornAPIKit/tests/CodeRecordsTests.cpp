/*
 * Pins down how the code records read and write JSON, and how they compare and hash. Each test
 * decodes small JSON texts or builds records directly, then checks which absent or null fields
 * fall back to a default, which make decoding fail, and which keys the written form has. Further
 * tables map error codes to delivery refusals and check states to phases. The tests share no state
 * and can run in any order.
 */
#include "VornAPIKit/Models/CodeRecords.h"

#include "WireChecks.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

// Leniency differs by field: a null protected_branches becomes an empty list, but a tree without
// entries is refused, and so is a blob without text, even a binary one. Kinds match by exact case,
// so "Dir" is not a directory.
TEST(CodeRecords, ListingsFilesAndSummaries)
{
    const CodeTreeEntry dir = decodeText<CodeTreeEntry>(R"({"name": "src", "path": "src", "kind": "dir", "size": null})");
    EXPECT_TRUE(dir.isDirectory());
    EXPECT_FALSE(dir.size);
    EXPECT_FALSE(decodeText<CodeTreeEntry>(R"({"name": "src", "path": "src", "kind": "Dir"})").isDirectory());
    EXPECT_TRUE(failsToDecode<CodeTree>(R"({"ref": "main", "path": ""})"));
    EXPECT_TRUE(decodeText<CodeTree>(R"({"ref": "main", "path": "", "entries": []})").entries.isEmpty());
    EXPECT_TRUE(failsToDecode<CodeBlob>(R"({"path": "a.png", "size": 3, "is_binary": true, "too_large": false, "language": ""})"));

    const CodeSummary summary = decodeText<CodeSummary>(
        R"({"repo_full_name": "o/r", "default_branch": "main", "branches": ["main"], "protected_branches": null, "provisioned": true})");
    EXPECT_TRUE(summary.protectedBranches.isEmpty());
    expectWrittenAs<CodeSummary>(
        {{summary, {"repo_full_name", "default_branch", "branches", "protected_branches", "provisioned"}}});
    // `dir` has no size, so the key is left out of the written form instead of appearing as null.
    expectWrittenAs<CodeTreeEntry>({{dir, {"name", "path", "kind"}}});
    // The braces fill fields by position: name, path, kind, size. Reordering the struct's members
    // would change what these values mean.
    const CodeTree tree{"main", "", {dir, {"a.txt", "a.txt", "file", 12}}};
    EXPECT_EQ(fromWire<CodeTree>(wireBytes(tree)), tree);
    const CodeBlob blob{"a.txt", 12, false, false, "hello", "Text"};
    expectWrittenAs<CodeBlob>({{blob, {"path", "size", "is_binary", "too_large", "text", "language"}}});
}

// A missing or null number reads as 0, but a value of the wrong type, such as "1" in quotes, fails
// instead of being converted.
TEST(CodeRecords, PullRequestsBranchesAndCommits)
{
    const AppPR empty = decodeText<AppPR>("{}");
    EXPECT_EQ(empty, AppPR{});
    EXPECT_EQ(decodeText<AppPR>(R"({"pr_number": null})").prNumber, 0);
    EXPECT_TRUE(failsToDecode<AppPR>(R"({"pr_number": "1"})"));
    const AppPR a{4, "A", "open", "h", "main", false, std::nullopt};
    const AppPR b{4, "B", "open", "h", "main", false, std::nullopt};
    // The two differ in title alone: enough to make them unequal, yet they keep one id, so the id
    // must not be used to detect a change in content.
    EXPECT_NE(a, b);
    EXPECT_EQ(a.id(), b.id());
    EXPECT_TRUE(failsToDecode<AppPRsEnvelope>("{}"));
    EXPECT_TRUE(decodeText<AppPRsEnvelope>(R"({"prs": []})").prs.isEmpty());
    EXPECT_EQ(appPRState("all"), AppPRState::all);
    EXPECT_FALSE(appPRState("ALL"));
    EXPECT_FALSE(appPRState("Open"));

    // "branch" takes precedence over "name" whenever it is present, even as an empty string;
    // "name" is used only when "branch" is absent. Writing uses "branch" alone, as the check after
    // the loop shows.
    struct Branch {
        const char *text;
        const char *name;
    } branches[] = {{R"({"name": "n", "branch": "b"})", "b"}, {R"({"name": "n"})", "n"}, {R"({"branch": "", "name": "n"})", ""}, {"{}", ""}};
    for (const Branch &c : branches)
        EXPECT_EQ(decodeText<CodeBranch>(c.text).name, c.name) << c.text;
    expectWrittenAs<CodeBranch>({{{"feature", "abc", true}, {"branch", "sha", "created"}}});
    EXPECT_EQ(decodeText<CodeCommit>("{}"), CodeCommit{});
    EXPECT_TRUE(failsToDecode<CodeCommitFile>(R"({"path": "a"})"));
    const AppRepoCreated created = decodeText<AppRepoCreated>(R"({"app_id": "a", "status": "created", "repo_provisioned": true})");
    // Both are optionals, so the condition is true as soon as either holds a value. Unlike them,
    // repo_provisioned is required, and leaving it out fails the next decode.
    EXPECT_FALSE(created.cloneUrl || created.exportSha);
    EXPECT_TRUE(failsToDecode<AppRepoCreated>(R"({"app_id": "a", "status": "created"})"));
    expectWrittenAs<AppRepoCreated>({{created, {"status", "app_id", "repo_provisioned"}}});
    expectWrittenAs<AppPR>({{a, {"pr_number", "title", "state", "head_branch", "base_branch", "is_dyra"}}});
}

TEST(CodeRecords, DiffsAndCommitLogs)
{
    // With neither path given, the path is empty and the id shrinks to the bare arrow U+2192. An
    // absent or null page number counts as 1, not 0.
    const CodeFileDiff bare = decodeText<CodeFileDiff>("{}");
    EXPECT_EQ(bare.status, "unknown");
    EXPECT_TRUE(bare.path().isEmpty());
    EXPECT_EQ(bare.id(), QString(QChar(0x2192)));
    const CodeCommitPage page = decodeText<CodeCommitPage>(R"({"page": null, "has_more": null})");
    EXPECT_EQ(page.page, 1);
    EXPECT_FALSE(page.hasMore);
    EXPECT_EQ(decodeText<CodeDiffLine>("{}"), CodeDiffLine{});

    // An unknown or differently cased kind falls back to context when a whole line is decoded. The
    // fallback covers strings only: the number 1 fails, and takes the enclosing hunk, file and
    // diff with it. Calling decodeKind directly is strict and throws for the same "context" that a
    // line accepts.
    for (const char *kind : {"ADD", "context", "ctx"})
        EXPECT_EQ(decodeText<CodeDiffLine>((QByteArray(R"({"kind": ")") + kind + "\"}").constData()).kind, CodeDiffLine::Kind::ctx);
    EXPECT_TRUE(failsToDecode<CodeDiff>(R"({"files": [{"hunks": [{"lines": [{"kind": 1}]}]}]})"));
    EXPECT_THROW(CodeDiffLine::decodeKind(JSONDecoder(nlohmann::json("context"))), DecodingError);

    // Without short_sha the first eight characters of sha are used, or all of it when shorter:
    // "0123456789abcdef" gives "01234567" and "abc" stays "abc". A short_sha that is present wins,
    // even when empty.
    struct Short {
        const char *text;
        const char *shortSha;
    } shorts[] = {{R"({"sha": "0123456789abcdef"})", "01234567"}, {R"({"sha": "abc"})", "abc"}, {R"({"sha": "abc", "short_sha": ""})", ""}, {"{}", ""}};
    for (const Short &c : shorts)
        EXPECT_EQ(decodeText<CodeCommitInfo>(c.text).shortSha, c.shortSha) << c.text;

    const CodeFileDiff added = decodeText<CodeFileDiff>(R"({"new_path": "a.txt", "status": "added",
        "hunks": [{"header": "@@ -0,0 +1,2 @@", "lines": [{"kind": "add", "content": "x"}, {"kind": "add", "content": "y"}]}]})");
    EXPECT_EQ(added.path(), "a.txt");
    EXPECT_EQ(added.additions(), 2);
    const CodeFileDiff modified = decodeText<CodeFileDiff>(R"({"old_path": "b", "new_path": "b", "status": "modified"})");
    EXPECT_EQ(modified.additions() + modified.deletions(), 0);
    // The totals add up over the files: two added lines in the first and none in the second, which
    // has no hunks, make 2. A file without hunks still makes the diff non-empty.
    const CodeDiff diff{"main", "feature", {added, modified}};
    EXPECT_FALSE(diff.isEmpty());
    EXPECT_EQ(diff.additions(), 2);
    expectWrittenAs<CodeFileDiff>({{added, {"new_path", "status", "hunks"}}});
    expectWrittenAs<CodeDiff>({{diff, {"base", "head", "files"}}});
    const CodeCommitPage log{"main", 2, true, {CodeCommitInfo::make("0123456789", "ana", "now", "Fix")}};
    expectWrittenAs<CodeCommitPage>({{log, {"ref", "page", "has_more", "commits"}}});
    EXPECT_EQ(log.commits[0].shortSha, "01234567");
}

// Absent fields take the defaults of a freshly built record, so "{}" equals OpenedPR{}. Numbers
// and booleans in the wrong JSON type are refused, not converted.
TEST(CodeRecords, OpenedPullRequestsAndMerges)
{
    EXPECT_EQ(decodeText<OpenedPR>("{}"), OpenedPR{});
    EXPECT_EQ(decodeText<MergeOutcome>("{}"), MergeOutcome{});
    EXPECT_EQ(decodeText<OpenedPR>(R"({"number": null, "files_changed": 3})"), (OpenedPR{0, "", "", 3}));
    EXPECT_TRUE(failsToDecode<OpenedPR>(R"({"number": "3"})"));
    EXPECT_TRUE(failsToDecode<MergeOutcome>(R"({"fast_forward": "yes"})"));
    expectWrittenAs<OpenedPR>({{{5, "b", "h", 2}, {"number", "base_sha", "head_sha", "files_changed"}}});
    expectWrittenAs<MergeOutcome>({{{"s", true, false}, {"sha", "fast_forward", "already_merged"}}});
}

TEST(CodeRecords, RefusalsFromErrors)
{
    // The lookup takes the full wire code in exact case; neither the enumerator's name nor a code
    // without its "pr_" prefix will do.
    EXPECT_EQ(deliveryRefusal(QStringLiteral("pr_branch_mismatch")), DeliveryRefusal::branchMismatch);
    for (const char *code : {"branch_mismatch", "Stale", ""})
        EXPECT_FALSE(deliveryRefusal(QString::fromLatin1(code))) << code;

    // A refusal is recognised by the code inside a rejected VornError, whatever the status:
    // "stale" counts with 400 as with 409. A bare 409 carries no code, and a std::runtime_error
    // saying "stale" is of the wrong type, so neither yields a refusal.
    struct Case {
        const char *what;
        std::exception_ptr error;
        std::optional<DeliveryRefusal> refusal;
    } cases[] = {
        {"stale 409", std::make_exception_ptr(VornError::rejected(409, "stale")), DeliveryRefusal::stale},
        {"stale 400", std::make_exception_ptr(VornError::rejected(400, "stale")), DeliveryRefusal::stale},
        {"other code", std::make_exception_ptr(VornError::rejected(409, "name_taken")), std::nullopt},
        {"status only", std::make_exception_ptr(VornError::http(409)), std::nullopt},
        {"transport", std::make_exception_ptr(VornError::transport("down")), std::nullopt},
        {"foreign", std::make_exception_ptr(std::runtime_error("stale")), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(deliveryRefusal(c.error), c.refusal) << c.what;

    // Twelve refusals make eleven sentences because protectedBase and protectedBranch share one. A
    // new refusal changes both numbers, and its raw value must lead back to itself in the loop
    // below. The first and last entries also fix part of the list's order.
    EXPECT_EQ(allDeliveryRefusals.size(), 12u);
    EXPECT_EQ(allDeliveryRefusals.front(), DeliveryRefusal::notOpen);
    EXPECT_EQ(allDeliveryRefusals.back(), DeliveryRefusal::noChanges);
    EXPECT_EQ(message(DeliveryRefusal::protectedBase), message(DeliveryRefusal::protectedBranch));
    QSet<QString> sentences;
    for (const DeliveryRefusal refusal : allDeliveryRefusals) {
        sentences.insert(message(refusal));
        EXPECT_EQ(deliveryRefusal(rawValue(refusal)), refusal);
    }
    EXPECT_EQ(sentences.size(), 11);
}

// Only a "done" run looks at its conclusion: success, cancelled and skipped have their own phases,
// and anything else, even "Success" or none at all, is failed. A "running" run ignores a
// conclusion it already has, and any other status, including "Done", counts as queued.
TEST(CodeRecords, CheckPhasesByStatusAndConclusion)
{
    using P = PRCheckPhase;
    const std::optional<QString> none;
    struct Case {
        const char *status;
        std::optional<QString> conclusion;
        P phase;
    } cases[] = {
        {"done", none, P::failed},       {"done", "success", P::passed},   {"done", "cancelled", P::cancelled},
        {"done", "skipped", P::skipped}, {"done", "Success", P::failed},   {"done", "timed_out", P::failed},
        {"running", none, P::running},   {"running", "success", P::running}, {"queued", none, P::queued},
        {"", none, P::queued},           {"Done", "success", P::queued},   {"waiting", none, P::queued},
    };
    for (const Case &c : cases) {
        PRCheckRun run;
        run.status = c.status;
        run.conclusion = c.conclusion;
        EXPECT_EQ(run.phase(), c.phase) << c.status << ' ' << c.conclusion.value_or("-").toStdString();
    }
}

// A review record accepts the state "commented", but decodePRReviewVerdict throws for it. A null
// pr_number also reads differently by type: 0 in a review, no value in a check run. The review
// envelopes insist on their content, while branch rules may have a null effective rule.
TEST(CodeRecords, ReviewsChecksAndRules)
{
    const PRReview review = decodeText<PRReview>(R"({"state": "commented", "pr_number": null})");
    EXPECT_EQ(review.prNumber, 0);
    EXPECT_FALSE(review.isApproval());
    EXPECT_TRUE(decodeText<PRReview>(R"({"state": "approved"})").isApproval());
    EXPECT_THROW(decodePRReviewVerdict(JSONDecoder(nlohmann::json("commented"))), DecodingError);
    EXPECT_EQ(decodePRReviewVerdict(JSONDecoder(nlohmann::json("changes_requested"))), PRReviewVerdict::changesRequested);
    EXPECT_FALSE(decodeText<PRCheckRun>(R"({"pr_number": null})").prNumber);
    EXPECT_TRUE(failsToDecode<PRReviewsEnvelope>("{}"));
    EXPECT_TRUE(failsToDecode<PRReviewEnvelope>(R"({"review": null})"));
    EXPECT_FALSE(decodeText<BranchRulesEnvelope>(R"({"effective": null})").effective);

    const BranchRule empty = decodeText<BranchRule>("{}");
    EXPECT_EQ(empty, BranchRule{});
    const BranchRule main = defaultBranchRule("main");
    EXPECT_EQ(main.mergeRoles, (QStringList{"admin", "editor"}));
    EXPECT_EQ(main.baseBranch, "main");
    EXPECT_FALSE(main.stored);

    const PRChecks checks = decodeText<PRChecks>("{}");
    EXPECT_TRUE(checks.checks.isEmpty());
    EXPECT_FALSE(checks.ciStatus);
    PRCheckRun run = decodeText<PRCheckRun>(R"({"id": "c1", "name": "build", "status": "done", "conclusion": "success", "pr_number": 3})");
    // The list of checks is written even when empty, while ci_status appears only once it has a
    // value.
    expectWrittenAs<PRChecks>({{checks, {"checks"}}, {{{run}, "success"}, {"checks", "ci_status"}}});
    // head_sha and created_at are written although the decoded text had neither; the unset
    // completion time is not.
    expectWrittenAs<PRCheckRun>({{run, {"id", "name", "status", "conclusion", "pr_number", "head_sha", "created_at"}}});
    expectWrittenAs<BranchRule>({{main, {"stored", "base_branch", "required_checks", "require_review", "auto_merge_on_green", "merge_roles"}}});
    // `review` was decoded without a body, so one is filled in to bring that key into the written
    // form.
    PRReview full = review;
    full.body = "Looks good";
    expectWrittenAs<PRReview>({{full, {"id", "state", "body", "pr_number", "reviewer_id", "head_sha", "created_at"}}});
}

// "é" composed and "e" with a combining accent are the same text to the diff records, in
// equality and in hashed sets; every other record compares its texts as they stand.
TEST(CodeRecords, DiffTextsCompareAndHashUnderCanonicalEquivalence)
{
    const QString composed = QString::fromUtf8("caf\xC3\xA9");
    const QString decomposed = QString::fromUtf8("cafe\xCC\x81");
    // QString compares code units, so the spellings must differ here. Were they the same string,
    // the equalities below would hold without showing anything about canonical comparison.
    ASSERT_NE(composed, decomposed);

    const CodeDiffLine line{CodeDiffLine::Kind::add, composed};
    const CodeDiffLine lineApart{CodeDiffLine::Kind::add, decomposed};
    // The decomposed spelling sits in the path and again in a line inside the hunk, so equality
    // has to hold at every level of nesting.
    const CodeFileDiff file{composed, std::nullopt, QStringLiteral("deleted"), {{QStringLiteral("@@"), {line}}}};
    const CodeFileDiff fileApart{decomposed, std::nullopt, QStringLiteral("deleted"),
                                 {{QStringLiteral("@@"), {lineApart}}}};
    const CodeCommitInfo commit = CodeCommitInfo::make(QStringLiteral("abc"), composed, {}, composed);
    const CodeCommitInfo commitApart = CodeCommitInfo::make(QStringLiteral("abc"), decomposed, {}, decomposed);

    EXPECT_EQ(line, lineApart);
    EXPECT_EQ(qHash(line), qHash(lineApart));
    EXPECT_EQ(file, fileApart);
    EXPECT_EQ(qHash(file), qHash(fileApart));
    EXPECT_EQ(commit, commitApart);
    EXPECT_EQ(qHash(commit), qHash(commitApart));
    EXPECT_EQ((CodeDiff{QStringLiteral("main"), composed, {file}}), (CodeDiff{QStringLiteral("main"), decomposed, {fileApart}}));
    EXPECT_EQ((CodeCommitPage{composed, 1, false, {commit}}), (CodeCommitPage{decomposed, 1, false, {commitApart}}));
    // A set merges the two only if they both hash alike and compare equal; equal records with
    // different hashes could end up as two entries.
    EXPECT_EQ((QSet<CodeDiffLine>{line, lineApart}.size()), 1);

    // Differences that matter still count: kind, an absent against an empty path, order of lines.
    EXPECT_NE(line, (CodeDiffLine{CodeDiffLine::Kind::del, composed}));
    EXPECT_NE(file, (CodeFileDiff{QString(), std::nullopt, QStringLiteral("deleted"), file.hunks}));
    // The same path on the old side and on the new side stands for different changes, so the two
    // must not compare equal.
    EXPECT_NE((CodeFileDiff{std::nullopt, composed, {}, {}}), (CodeFileDiff{composed, std::nullopt, {}, {}}));
    const CodeDiffLine other{CodeDiffLine::Kind::ctx, QStringLiteral("x")};
    EXPECT_NE((CodeDiffHunk{{}, {line, other}}), (CodeDiffHunk{{}, {other, line}}));

    // Records outside the diffs keep exact equality.
    EXPECT_NE((AppPR{1, composed}), (AppPR{1, decomposed}));
}

// Equal records hash equal, and the hashable records serve as keys of hashed sets.
TEST(CodeRecords, HashableRecordsKeyHashedSets)
{
    const PRCheckRun run = PRCheckRun::decode(JSONDecoder(nlohmann::json::parse(
        R"({"id":"c1","pr_number":4,"head_sha":"abc","name":"build","status":"done","conclusion":"success","created_at":"t"})")));
    // The copy differs in completedAt alone, so the set keeps two entries: the repeated `run`
    // collapses into one and `later` stays apart. Equality therefore has to take the completion
    // time into account.
    PRCheckRun later = run;
    later.completedAt = QStringLiteral("t2");
    EXPECT_EQ((QSet<PRCheckRun>{run, run, later}.size()), 2);

    const PRReview review{QStringLiteral("r1"), 4, QStringLiteral("u"), QStringLiteral("approved"), QStringLiteral("abc"),
                          std::nullopt, QStringLiteral("t")};
    PRReview withBody = review;
    withBody.body = QString();
    EXPECT_EQ(qHash(review), qHash(PRReview(review)));
    EXPECT_EQ((QSet<PRReview>{review, withBody}.size()), 2); // no body and an empty body differ

    const CodeTreeEntry entry{QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("file"), 3};
    // A size of 3 and no size are different entries, although name, path and kind agree.
    EXPECT_EQ((QSet<CodeTreeEntry>{entry, entry, {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("file"), std::nullopt}}.size()), 2);
    EXPECT_EQ((QSet<AppPR>{{1, QStringLiteral("t")}, {1, QStringLiteral("t")}, {2, QStringLiteral("t")}}.size()), 2);
}
