/*
 * Tests the in-memory delivery service through its life cycle of commits, pull requests, checks,
 * reviews, merges and deployments. Calls go through the service, while direct turns on the same
 * shared state set up cases and inspect results. A refusal is judged by the code it carries and,
 * in several tests, by comparing snapshots taken before and after, since a refused call must write
 * nothing. The last test leaves the memory service aside and checks what the delivery interface
 * itself builds on top of its commits call.
 */
#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryDeliveryService.h"
#include "VornAPIKit/Memory/MemoryState.h"

#include "ServiceFakes.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The code side of the state, compared whole to show a refusal wrote nothing.
struct CodeState {
    std::map<QString, QStringList> branches;
    std::map<QString, std::map<QString, std::map<QString, QString>>> code, bases;
    std::map<QString, std::map<QString, QList<CodeCommitInfo>>> logs;
    std::map<QString, std::map<QString, QString>> appCode;
    std::map<QString, QList<AppPR>> prs;
    std::map<QString, QList<PRCheckRun>> checks;
    std::map<QString, QList<PRReview>> reviews;
    std::map<QString, QList<AppDeployment>> deployments;
    int64_t events = 0;
    QString nextId;
    bool operator==(const CodeState &) const = default;
};

// Copies the fields within one turn, so they belong to a single moment; the event number is read
// in a second call once that turn has ended. With it in the snapshot, a refusal that still sent an
// event shows up as a difference.
CodeState codeState(MemoryState &state)
{
    CodeState out = state.transact([](MemoryState::Turn &turn) {
        const MemoryState::Fields &f = turn.fields;
        return CodeState{f.appBranches, f.branchCode, f.branchBase, f.commitLog, f.seed.appCode, f.seed.appPRs,
                         f.prChecks, f.prReviews, f.deployments, 0, {}};
    });
    out.events = state.eventSeq();
    return out;
}

// Members are built in the order written and later ones use earlier ones, so the order must stay:
// the backend takes the store, and the service takes the backend's state and that same store.
// Clearing the store thus signs the service out, and changes made through state() are visible to
// it.
struct World {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    MemoryBackend backend{MemorySeed::makeDefault(DemoSecrets{}), store, QUrl("https://harbex.test")};
    MemoryDeliveryService delivery{backend.state(), store};
    MemoryState &state() { return *backend.state(); }
};

QString codeOf(const VornError &error) { return error.text(); }

} // namespace

TEST(MemoryCode, BranchesHeadsAndCommits)
{
    World w;
    MemoryState &state = w.state();
    state.transact([](MemoryState::Turn &turn) {
        // An app without commits still has a head, a root name made from its id. Leaving out the
        // branch means main.
        EXPECT_EQ(turn.head("a-3", std::nullopt), "mem-root-a-3");
        EXPECT_EQ(turn.head("a-3", QString("main")), "mem-root-a-3");
        // main exists without being stored, so adding it is refused and writes nothing. The first
        // real branch then stores both names, main in front.
        EXPECT_FALSE(turn.addBranch("a-3", "main", std::nullopt));
        EXPECT_TRUE(turn.fields.appBranches.empty());
        EXPECT_TRUE(turn.addBranch("a-3", "feature", std::nullopt));
        EXPECT_FALSE(turn.addBranch("a-3", "feature", QString("main")));
        EXPECT_EQ(turn.fields.appBranches.at("a-3"), (QStringList{"main", "feature"}));
        EXPECT_EQ(turn.head("a-3", QString("feature")), "mem-root-a-3");
    });
    // Asking for an id uses one up, and mid(2) cuts the "x-" off to leave the number. If this
    // gives 41, the commit below must be mem-sha-42, which also shows that a commit takes exactly
    // one id.
    const int64_t before = state.transact([](MemoryState::Turn &turn) { return turn.nextId("x").mid(2).toLongLong(); });
    const QString first = state.transact([](MemoryState::Turn &turn) {
        // The same path appears twice and the later content wins. Deleting a file that is not
        // there is no error. Only the first line of the message becomes the subject.
        return turn.commitFiles("a-3", "main", "Add notes\nwith a body", {{"notes.md", "n\n"}, {"notes.md", "m\n"}},
                                {"README.md", "absent.txt"});
    });
    EXPECT_EQ(first, QStringLiteral("mem-sha-%1").arg(before + 1));
    state.transact([&](MemoryState::Turn &turn) {
        const CodeCommitInfo &logged = turn.fields.commitLog.at("a-3").at("main").first();
        EXPECT_EQ(logged.subject, "Add notes");
        // The short form is the first eight characters, which for these made-up names is just the
        // prefix and tells no two commits apart.
        EXPECT_EQ(logged.shortSha, "mem-sha-");
        EXPECT_EQ(logged.author, turn.fields.seed.profile.username.value_or(turn.fields.seed.profile.email));
        const auto main = turn.tree("a-3", std::nullopt);
        EXPECT_EQ(main.at("notes.md"), "m\n");
        EXPECT_FALSE(main.contains("README.md"));
        EXPECT_EQ(turn.tree("a-3", QString("main")), main);
        // The branch made before the commit kept its copy of the old files and log.
        EXPECT_TRUE(turn.tree("a-3", QString("feature")).contains("README.md"));
        EXPECT_EQ(turn.head("a-3", QString("feature")), "mem-root-a-3");
        // A commit on a branch never made starts it from main, log and all.
        const QString sha = turn.commitFiles("a-3", "fresh", "", {{"x", "1\n"}}, {});
        const QList<CodeCommitInfo> &log = turn.fields.commitLog.at("a-3").at("fresh");
        ASSERT_EQ(log.size(), 2);
        EXPECT_EQ(log[0].sha, sha);
        EXPECT_EQ(log[0].subject, "");
        EXPECT_EQ(log[1].sha, first);
        EXPECT_EQ(turn.head("a-3", QString("main")), first);
        EXPECT_FALSE(turn.tree("a-3", QString("main")).contains("x"));
        // An unknown app has empty maps and a root.
        EXPECT_TRUE(turn.tree("nobody", std::nullopt).empty());
    });
    state.transact([](MemoryState::Turn &turn) { turn.fields.seed.profile.username.reset(); });
    // With the user name gone the author falls back to the email. The first turn clears the name,
    // so this one already sees the changed profile.
    state.transact([](MemoryState::Turn &turn) {
        turn.recordCommit("a-3", "main", "s");
        EXPECT_EQ(turn.fields.commitLog.at("a-3").at("main").first().author, turn.fields.seed.profile.email);
    });
}

// The cases share one world, and the first snapshot serves them all. That works only because no
// refusal writes: a case that did would fail its own comparison and those after it.
TEST(MemoryDelivery, RefusalsInOrderLeaveTheStateEqual)
{
    World w;
    const CodeState start = codeState(w.state());
    // Several calls break more than one rule, and the code shows which is tested first. The commit
    // without a branch also has no files and a wrong expected head, yet gives bad_branch; with a
    // branch named it gives empty_commit, and only with a file does it reach stale. Likewise a
    // merged pull request is reported as not_open.
    const struct {
        const char *name;
        std::function<VornError()> call;
        int status;
        QString code;
    } cases[] = {
        {"no such app", [&] { return errorOf(w.delivery.commits("nope", std::nullopt, 1)); }, 404, "not_found"},
        {"not provisioned", [&] { return errorOf(w.delivery.diff("a-4", std::nullopt, "x")); }, 404, "repo_not_provisioned"},
        {"diff without head", [&] { return errorOf(w.delivery.diff("a-3", std::nullopt, "")); }, 400, "head_required"},
        {"commit without branch", [&] { return errorOf(w.delivery.commit("a-3", "", "m", {}, {}, QString("x"))); }, 400, "bad_branch"},
        {"empty commit", [&] { return errorOf(w.delivery.commit("a-3", "main", "m", {}, {}, QString("x"))); }, 400, "empty_commit"},
        {"stale", [&] { return errorOf(w.delivery.commit("a-3", "main", "m", {{"a", "b"}}, {}, QString("mem-sha-1"))); }, 409, "stale"},
        {"open into itself", [&] { return errorOf(w.delivery.openPR("a-3", "main", "main", std::nullopt)); }, 400, "bad_branch"},
        {"open with no changes", [&] { return errorOf(w.delivery.openPR("beach-report", "main", "nothing", std::nullopt)); }, 400, "no_changes"},
        {"merge of an unknown pull request", [&] { return errorOf(w.delivery.merge("a-3", "main", "vorny/banner", 99)); }, 404, "not_found"},
        {"merge into the wrong base", [&] { return errorOf(w.delivery.merge("a-3", "dev", "vorny/banner", 12)); }, 409, "pr_branch_mismatch"},
        {"merge of a merged one", [&] { return errorOf(w.delivery.merge("a-3", "main", "fix/tide", 9)); }, 409, "not_open"},
        {"merge past the required check", [&] { return errorOf(w.delivery.merge("a-3", "main", "vorny/banner", 12)); }, 409, "checks_pending"},
        {"merge with no number into a protected base", [&] { return errorOf(w.delivery.merge("a-3", "main", "vorny/banner", std::nullopt)); }, 409, "protected_base"},
        {"blank review head", [&] { return errorOf(w.delivery.review("a-3", 12, PRReviewVerdict::approved, " \t", std::nullopt)); }, 400, "empty_head_sha"},
    };
    for (const auto &c : cases) {
        const VornError error = c.call();
        EXPECT_EQ(error.status(), c.status) << c.name;
        EXPECT_EQ(codeOf(error), c.code) << c.name;
        EXPECT_EQ(codeState(w.state()), start) << c.name;
    }
    // Signing out comes last, since the cases above need the credentials. The error is then of the
    // unauthorized kind.
    w.store->clear();
    EXPECT_EQ(errorOf(w.delivery.branchRule("a-3", "main")).kind(), VornError::Kind::unauthorized);
}

// Walks one pull request through its gates, clearing one at a time: pending check, failed check,
// missing review, then the merge. A refused merge changes nothing, so the same call can be
// repeated after each step.
TEST(MemoryDelivery, MergeGatesInTheirOrder)
{
    World w;
    // A pull request of a branch with a real change; its one required check and review gate it.
    run(w.delivery.commit("a-3", "feature", "Tide", {{"tide.txt", "high\n"}}, {}, std::nullopt));
    // A title of blanks counts as none and is replaced by one made from the two branch names. The
    // base is still the root, because main has had no commit.
    const OpenedPR opened = run(w.delivery.openPR("a-3", "main", "feature", QString("   ")));
    EXPECT_EQ(opened.filesChanged, 1);
    EXPECT_EQ(opened.baseSha, "mem-root-a-3");
    const AppPR pr = w.state().transact([](MemoryState::Turn &turn) { return turn.fields.seed.appPRs.at("a-3").first(); });
    EXPECT_EQ(pr.prNumber, 13);
    EXPECT_EQ(pr.title, "Merge feature into main");
    const int number = int(opened.number);
    const auto mergeCode = [&] { return codeOf(errorOf(w.delivery.merge("a-3", "main", "feature", number))); };

    EXPECT_EQ(mergeCode(), "checks_pending");
    EXPECT_EQ(run(w.delivery.checks("a-3", number, opened.headSha)).ciStatus, "pending");
    // Reporting "unit" again replaces its earlier result, so the later success lifts the failure
    // and the merge moves on to the review gate.
    w.backend.setCheck("a-3", number, "unit", "done", QString("failure"));
    EXPECT_EQ(mergeCode(), "checks_failed");
    w.backend.setCheck("a-3", number, "unit", "done", QString("success"));
    EXPECT_EQ(run(w.delivery.checks("a-3", number, opened.headSha)).ciStatus, "success");
    EXPECT_EQ(mergeCode(), "review_required");

    // One reviewer asks for changes, another approves: refused; the first then approves.
    run(w.delivery.review("a-3", number, PRReviewVerdict::changesRequested, opened.headSha, std::nullopt));
    // Reviews are filed under the profile's current user id, so changing it here lets a second
    // person review. The change request of the first reviewer still stands beside this approval
    // and holds the merge back.
    w.state().transact([&](MemoryState::Turn &turn) { turn.fields.seed.profile.userId = "u-other"; });
    run(w.delivery.review("a-3", number, PRReviewVerdict::approved, opened.headSha, std::nullopt));
    // An approval of another head does not count for this one: it is listed when no head is given,
    // three in total, but not among the two for the current head.
    run(w.delivery.review("a-3", number, PRReviewVerdict::approved, "an-older-head", std::nullopt));
    EXPECT_EQ(mergeCode(), "review_required");
    EXPECT_EQ(run(w.delivery.reviews("a-3", number, opened.headSha)).size(), 2);
    EXPECT_EQ(run(w.delivery.reviews("a-3", number, std::nullopt)).size(), 3);
    w.state().transact([&](MemoryState::Turn &turn) { turn.fields.seed.profile.userId = pr.author.value_or("") + "x"; });
    // The last entry for this head is the earliest review, so this is the reviewer who asked for
    // changes. Only a new verdict under that same id can lift the block.
    const QString first = run(w.delivery.reviews("a-3", number, opened.headSha)).last().reviewerId;
    w.state().transact([&](MemoryState::Turn &turn) { turn.fields.seed.profile.userId = first; });
    run(w.delivery.review("a-3", number, PRReviewVerdict::approved, opened.headSha, std::nullopt));

    // Taken just before the merge so that the loop below skips the events of the commits, checks
    // and reviews.
    const int64_t seq = w.state().eventSeq();
    const MergeOutcome merged = run(w.delivery.merge("a-3", "main", "feature", number));
    // main has not moved since feature was started from it, so the merge only advances main to the
    // head's own commit and makes no new one.
    EXPECT_TRUE(merged.fastForward);
    EXPECT_FALSE(merged.alreadyMerged);
    EXPECT_EQ(merged.sha, opened.headSha);
    std::vector<QString> kinds;
    for (const EventsFrame &frame : w.state().ring())
        if (frame.seq() > seq && frame.change())
            kinds.push_back(frame.change()->kind);
    EXPECT_EQ(kinds, (std::vector<QString>{"pr.merged", "deploy.created"}));
    w.state().transact([&](MemoryState::Turn &turn) {
        const AppDeployment &deployment = turn.fields.deployments.at("a-3").first();
        EXPECT_EQ(deployment.version, merged.sha.left(8));
        EXPECT_EQ(deployment.status, "queued");
        EXPECT_EQ(turn.tree("a-3", std::nullopt).at("tide.txt"), "high\n");
    });
    EXPECT_EQ(mergeCode(), "not_open");
    // main now holds the same files as feature, so nothing is left to compare.
    EXPECT_TRUE(run(w.delivery.diff("a-3", std::nullopt, "feature")).files.isEmpty());
}

TEST(MemoryDelivery, MergesWithoutAPullRequest)
{
    World w;
    // The protected base refuses a merge that names no pull request and writes nothing; a base
    // with no stored rule takes the same branch.
    run(w.delivery.commit("a-3", "feature", "Tide", {{"tide.txt", "high\n"}}, {}, std::nullopt));
    const CodeState before = codeState(w.state());
    EXPECT_EQ(codeOf(errorOf(w.delivery.merge("a-3", "main", "feature", std::nullopt))), "protected_base");
    EXPECT_EQ(codeState(w.state()), before);
    EXPECT_EQ(w.state().eventSeq(), before.events);

    // develop starts from main and gets a commit of its own, so it and feature have parted. The
    // merge cannot be a fast forward and needs its own commit, and the result must hold the files
    // of both.
    run(w.delivery.commit("a-3", "develop", "Dev", {{"dev.txt", "d\n"}}, {}, std::nullopt));
    const MergeOutcome merged = run(w.delivery.merge("a-3", "develop", "feature", std::nullopt));
    EXPECT_FALSE(merged.fastForward);
    EXPECT_FALSE(merged.alreadyMerged);
    w.state().transact([&](MemoryState::Turn &turn) {
        const auto develop = turn.tree("a-3", QString("develop"));
        EXPECT_EQ(develop.at("tide.txt"), "high\n");
        EXPECT_EQ(develop.at("dev.txt"), "d\n");
        EXPECT_EQ(turn.fields.commitLog.at("a-3").at("develop").first().subject, "Merge feature into develop");
        EXPECT_FALSE(turn.fields.deployments.contains("a-3"));
    });
    // A second merge has nothing to bring in and reports that instead of failing.
    const MergeOutcome again = run(w.delivery.merge("a-3", "develop", "feature", std::nullopt));
    EXPECT_TRUE(again.alreadyMerged);

    // An app whose main has no stored rule merges into main without a pull request.
    const MergeOutcome portal = [&] {
        // The commit names the app by id and the merge by its other name; both lead to the same
        // app, or the branch would not be found.
        run(w.delivery.commit("a-1", "feature", "x", {{"x", "1\n"}}, {}, std::nullopt));
        return run(w.delivery.merge("art-show-portal", "main", "feature", std::nullopt));
    }();
    EXPECT_TRUE(portal.fastForward);
}

TEST(MemoryDelivery, ConflictsAndSpellingsOfOneLetter)
{
    World w;
    // The two strings look alike but differ in code points: one has a single accented letter, the
    // other a plain e and a combining accent. A comparison that normalized them would lose the
    // change.
    const QString composed = QString::fromUtf8("caf\u00e9\n"), decomposed = QString::fromUtf8("cafe\u0301\n");
    run(w.delivery.commit("a-1", "main", "c", {{"menu.txt", composed}, {"gone.txt", "g\n"}, {"both.txt", "b\n"}}, {}, std::nullopt));
    const struct {
        const char *name;
        QList<CodeCommitFile> headFiles;
        QStringList headDeletes;
        QList<CodeCommitFile> baseFiles;
        QStringList baseDeletes;
        QString outcome; // "merged", "already", or a refusal code
    } cases[] = {
        {"only the spelling of one letter changes", {{"menu.txt", decomposed}}, {}, {}, {}, "merged"},
        {"both delete one file", {}, {"gone.txt"}, {}, {"gone.txt"}, "merged"},
        {"base deletes what head edits", {{"gone.txt", "edited\n"}}, {}, {}, {"gone.txt"}, "merge_conflict"},
        {"both edit one file differently", {{"both.txt", "h\n"}}, {}, {{"both.txt", "m\n"}}, {}, "merge_conflict"},
        {"both edit one file alike", {{"both.txt", "s\n"}}, {}, {{"both.txt", "s\n"}}, {}, "merged"},
        {"the base's own change is kept", {{"new.txt", "n\n"}}, {}, {{"both.txt", "m\n"}}, {}, "merged"},
    };
    int round = 0;
    for (const auto &c : cases) {
        // A fresh pair of branches per case keeps the cases apart. Both names get the same number,
        // as the count goes up only after the second is made.
        const QString base = QStringLiteral("base-%1").arg(round), head = QStringLiteral("head-%1").arg(round++);
        w.state().transact([&](MemoryState::Turn &turn) {
            // The head branch is made from the base before either side commits, so both start from
            // the same files and any later difference is a change by one side.
            turn.addBranch("a-1", base, std::nullopt);
            turn.addBranch("a-1", head, base);
        });
        run(w.delivery.commit("a-1", head, "h", c.headFiles, c.headDeletes, std::nullopt));
        // A side without changes makes no commit, since a commit with no files and no deletes is
        // refused.
        if (!c.baseFiles.isEmpty() || !c.baseDeletes.isEmpty())
            run(w.delivery.commit("a-1", base, "b", c.baseFiles, c.baseDeletes, std::nullopt));
        const CodeState before = codeState(w.state());
        try {
            const MergeOutcome outcome = run(w.delivery.merge("a-1", base, head, std::nullopt));
            EXPECT_EQ(outcome.alreadyMerged ? "already" : "merged", c.outcome) << c.name;
        } catch (const VornError &error) {
            EXPECT_EQ(error.text(), c.outcome) << c.name;
            // A conflict must be found before the first write, so the snapshot from just before
            // the merge still matches.
            EXPECT_EQ(codeState(w.state()), before) << c.name;
            continue;
        }
        const auto merged = w.state().transact([&](MemoryState::Turn &turn) { return turn.tree("a-1", base); });
        const auto headFiles = w.state().transact([&](MemoryState::Turn &turn) { return turn.tree("a-1", head); });
        EXPECT_EQ(merged, headFiles) << c.name;
        for (const CodeCommitFile &file : c.headFiles)
            EXPECT_EQ(merged.at(file.path), file.content) << c.name;
        for (const QString &path : c.headDeletes)
            EXPECT_FALSE(merged.contains(path)) << c.name;
        // A path that the head wrote too is skipped, as the loop over the head's files has already
        // checked it.
        for (const CodeCommitFile &file : c.baseFiles)
            if (!std::any_of(c.headFiles.begin(), c.headFiles.end(), [&](const CodeCommitFile &f) { return f.path == file.path; }))
                EXPECT_EQ(merged.at(file.path), file.content) << c.name;
    }
    // The diff of the decomposed spelling shows the change.
    const QString head = "spelling";
    // main kept the first spelling because the cases above merged only into their own base
    // branches. The changed line counts as one removed and one added.
    run(w.delivery.commit("a-1", head, "s", {{"menu.txt", decomposed}}, {}, std::nullopt));
    const CodeDiff diff = run(w.delivery.diff("a-1", std::nullopt, head));
    ASSERT_EQ(diff.files.size(), 1);
    EXPECT_EQ(diff.files[0].additions(), 1);
    EXPECT_EQ(diff.files[0].deletions(), 1);
}

// Eight threads commit different files against one expected head. Comparing the head and moving it
// has to be a single step: the first commit makes the head stale for the other seven. Were the two
// apart, several could pass the comparison before one of them wrote.
TEST(MemoryDelivery, EightCommittersWithOneExpectedHead)
{
    World w;
    const QString head = run(w.delivery.commits("a-2", std::nullopt, 1)).commits.first().sha;
    std::atomic<int> committed = 0, stale = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            try {
                run(w.delivery.commit("a-2", "main", "m", {{QStringLiteral("f%1").arg(i), "x\n"}}, {}, head));
                ++committed;
            } catch (const VornError &error) {
                // Only stale refusals are counted, so one for another reason would leave the total
                // below seven and fail the test.
                if (error.text() == "stale")
                    ++stale;
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(committed, 1);
    EXPECT_EQ(stale, 7);
    EXPECT_EQ(run(w.delivery.commits("a-2", std::nullopt, 1)).commits.size(), 2);
}

TEST(MemoryDelivery, CommitLogsAndRules)
{
    World w;
    // Page 0 is read as page 1, and no branch as main. An app without commits lists its root as
    // the one entry, while a page past the end is empty and not an error.
    const CodeCommitPage empty = run(w.delivery.commits("a-2", std::nullopt, 0));
    EXPECT_EQ(empty.page, 1);
    EXPECT_EQ(empty.ref, "main");
    ASSERT_EQ(empty.commits.size(), 1);
    EXPECT_EQ(empty.commits[0].shortSha, "mem-root");
    EXPECT_EQ(empty.commits[0].subject, "Initial commit");
    EXPECT_TRUE(run(w.delivery.commits("a-2", std::nullopt, 2)).commits.isEmpty());
    EXPECT_TRUE(run(w.delivery.branchRule("a-3", "main")).stored);
    // A branch without a stored rule gets the default one made for its name, so callers need not
    // handle a missing rule.
    EXPECT_EQ(run(w.delivery.branchRule("a-3", "dev")), defaultBranchRule("dev"));
    const PRChecks all = run(w.delivery.checks("a-3", 12, std::nullopt));
    // Without a head sha there is no single commit to sum the checks up for, so the overall status
    // stays unset.
    EXPECT_FALSE(all.ciStatus);
}

TEST(DeliveryForms, HeadShaAsksPageOneAndNeedsAFirstSha)
{
    RecordingDeliveryService fake;
    DeliveryService &delivery = fake;
    run(delivery.commits("a", std::nullopt));
    EXPECT_EQ(fake.log.last(), "commits(\"a\", none, 1)");

    const CodeCommitInfo later = CodeCommitInfo::make(" sha-2 ", "me", "", "later");
    const struct {
        const char *name;
        QList<CodeCommitInfo> commits;
        std::optional<QString> sha; // none: refused as ref_not_found
    } cases[] = {
        {"an empty page", {}, std::nullopt},
        {"an empty first sha before a real one", {CodeCommitInfo::make("", "me", "", "s"), later}, std::nullopt},
        {"the first sha as it stands", {later, CodeCommitInfo::make("sha-1", "me", "", "s")}, QString(" sha-2 ")},
    };
    // The head is the first commit on the page, taken untrimmed, so " sha-2 " keeps its blanks. An
    // empty first sha is refused even when a usable one follows, because a later entry would be an
    // older commit and not the head.
    for (const auto &c : cases) {
        fake.page.commits = c.commits;
        if (c.sha) {
            EXPECT_EQ(run(delivery.headSha("a", "dev")), *c.sha) << c.name;
        } else {
            const VornError error = errorOf(delivery.headSha("a", "dev"));
            EXPECT_EQ(error.status(), 404) << c.name;
            EXPECT_EQ(error.text(), "ref_not_found") << c.name;
        }
        EXPECT_EQ(fake.log.last(), "commits(\"a\", \"dev\", 1)") << c.name;
    }

    UnavailableDeliveryService unavailable;
    for (const VornError &error : {errorOf(unavailable.headSha("", "main")), errorOf(unavailable.commits("a", QString("x")))}) {
        EXPECT_EQ(error.kind(), VornError::Kind::http);
        EXPECT_EQ(error.status(), 404);
    }
}
