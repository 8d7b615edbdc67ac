// Code delivery and repositories over HTTP against the scripted loopback server.
#include "LiveTestSupport.h"

#include "CapturedMessages.h"

#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/CodeRecords.h"
#include "VornAPIKit/Services/DeliveryService.h"
#include "VornAPIKit/Services/ReposService.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Adds the two services to the shared server fixture. Both come from one backend, which is
// declared first because their initialisers call it.
class LiveDeliveryTest : public ScriptedServerTest {
protected:
    // The failure of a call made once the route answers so; the call starts its request at once.
    template<typename F>
    VornError refusalOf(const QString &route, int status, const QByteArray &body, F call)
    {
        // The answer must be in place before the call is made. That is why the call arrives as a
        // callable: a task built by the caller would already have sent its request under the
        // previous script.
        scriptRoutes(*server, {{route, {status, body}}});
        return errorOf(call());
    }

    std::shared_ptr<LiveBackend> backend = liveBackend();
    std::shared_ptr<DeliveryService> delivery = backend->delivery();
    std::shared_ptr<ReposService> repos = backend->repos();
};

using DeliveryCall = Call<DeliveryService>;
// The result type comes first so that it can be written out while the lambda's type is deduced.
// Rows with different results then share one table.
template<typename T, typename F>
std::function<QCoro::Task<>(DeliveryService &)> deliver(F call)
{
    return callOf<DeliveryService, T>(call);
}

using ReposCall = Call<ReposService>;
template<typename T, typename F>
std::function<QCoro::Task<>(ReposService &)> repo(F call)
{
    return callOf<ReposService, T>(call);
}

// Serves both review rows, including the one that requests changes. Those rows check the request,
// so the verdict in the answer need not match the one sent.
const QByteArray reviewAnswer = R"({"review": {"id": "r-1", "pr_number": 3, "reviewer_id": "u-1", "state": "approved", "head_sha": "s"}})";

} // namespace

// Each row holds a call, the route to script, the answer, and the expected request as one line of
// method, path with query, and body. A request without a body still ends in the separating space,
// so the trailing blank in the GET rows is part of the comparison.
TEST_F(LiveDeliveryTest, EveryDeliveryOperationSendsOneRequestShapedAsThePlatformReadsIt)
{
    // The smallest commit page these rows need. Its content is not compared, but it has to decode
    // or the call fails.
    const QByteArray page = R"({"ref": "main", "page": 1, "has_more": false, "commits": []})";
    // Optional values are left out when they say nothing: page 1, a null or empty ref, a blank
    // title or review text, an empty list of deletes. The list of files is sent even when empty.
    // Titles and review texts are trimmed, so " Tide\n" becomes "Tide", whereas a sha such as " s
    // " goes out unchanged. Files keep the caller's order, "b" before "a", while the keys within
    // each object are in alphabetical order.
    const DeliveryCall calls[] = {
        {deliver<CodeCommitPage>([](DeliveryService &s) { return s.commits("a-1", QString("main"), 1); }), "/api/apps/a-1/code/commits",
         page, "GET /api/apps/a-1/code/commits?ref=main "},
        {deliver<CodeCommitPage>([](DeliveryService &s) { return s.commits("a 1", QString(""), 3); }), "/api/apps/a%201/code/commits",
         page, "GET /api/apps/a%201/code/commits?page=3 "},
        {deliver<CodeCommitPage>([](DeliveryService &s) { return s.commits("a-1._~", std::nullopt); }), "/api/apps/a-1._~/code/commits",
         page, "GET /api/apps/a-1._~/code/commits "},
        {deliver<CodeDiff>([](DeliveryService &s) { return s.diff("a-1", std::nullopt, "dev"); }), "/api/apps/a-1/code/diff",
         wireOf<CodeDiff>(), "GET /api/apps/a-1/code/diff?head=dev "},
        {deliver<CodeDiff>([](DeliveryService &s) { return s.diff("a-1", QString("main"), "a b"); }), "/api/apps/a-1/code/diff",
         wireOf<CodeDiff>(), "GET /api/apps/a-1/code/diff?base=main&head=a%20b "},
        {deliver<CodeCommit>([](DeliveryService &s) { return s.commit("a-1", "dev", "Fix", {{"b", "2"}, {"a", "1"}}, {}, QString()); }),
         "/api/apps/a-1/code/commit", wireOf<CodeCommit>(),
         R"(POST /api/apps/a-1/code/commit {"branch":"dev","files":[{"content":"2","path":"b"},{"content":"1","path":"a"}],"message":"Fix"})"},
        {deliver<CodeCommit>([](DeliveryService &s) { return s.commit("a-1", "dev", "", {}, {"x", "y"}, QString(" s ")); }),
         "/api/apps/a-1/code/commit", wireOf<CodeCommit>(),
         R"(POST /api/apps/a-1/code/commit {"branch":"dev","deletes":["x","y"],"expected_base_sha":" s ","files":[],"message":""})"},
        {deliver<OpenedPR>([](DeliveryService &s) { return s.openPR("a-1", "main", "dev", QString(" \n ")); }), "/api/apps/a-1/code/pr",
         wireOf<OpenedPR>(), R"(POST /api/apps/a-1/code/pr {"base":"main","head":"dev"})"},
        {deliver<OpenedPR>([](DeliveryService &s) { return s.openPR("a-1", "main", "dev", QString(" Tide\n")); }), "/api/apps/a-1/code/pr",
         wireOf<OpenedPR>(), R"(POST /api/apps/a-1/code/pr {"base":"main","head":"dev","title":"Tide"})"},
        {deliver<MergeOutcome>([](DeliveryService &s) { return s.merge("a-1", "main", "dev", std::nullopt); }), "/api/apps/a-1/code/merge",
         wireOf<MergeOutcome>(), R"(POST /api/apps/a-1/code/merge {"base":"main","head":"dev"})"},
        {deliver<MergeOutcome>([](DeliveryService &s) { return s.merge("a-1", "main", "dev", 12); }), "/api/apps/a-1/code/merge",
         wireOf<MergeOutcome>(), R"(POST /api/apps/a-1/code/merge {"base":"main","head":"dev","pr_number":12})"},
        {deliver<QList<PRReview>>([](DeliveryService &s) { return s.reviews("a-1", 3, QString()); }), "/api/apps/a-1/prs/3/reviews",
         R"({"reviews": []})", "GET /api/apps/a-1/prs/3/reviews "},
        {deliver<QList<PRReview>>([](DeliveryService &s) { return s.reviews("a-1", 3, QString("s 1")); }), "/api/apps/a-1/prs/3/reviews",
         R"({"reviews": []})", "GET /api/apps/a-1/prs/3/reviews?head_sha=s%201 "},
        {deliver<PRReview>([](DeliveryService &s) { return s.review("a-1", 3, PRReviewVerdict::approved, " s ", QString(" \t")); }),
         "/api/apps/a-1/prs/3/reviews", reviewAnswer, R"(POST /api/apps/a-1/prs/3/reviews {"head_sha":" s ","state":"approved"})"},
        {deliver<PRReview>([](DeliveryService &s) { return s.review("a-1", 3, PRReviewVerdict::changesRequested, "s", QString(" No.\n")); }),
         "/api/apps/a-1/prs/3/reviews", reviewAnswer,
         R"(POST /api/apps/a-1/prs/3/reviews {"body":"No.","head_sha":"s","state":"changes_requested"})"},
        {deliver<PRChecks>([](DeliveryService &s) { return s.checks("a-1", 3, QString("")); }), "/api/apps/a-1/prs/3/checks",
         R"({"checks": []})", "GET /api/apps/a-1/prs/3/checks "},
        {deliver<PRChecks>([](DeliveryService &s) { return s.checks("a-1", 3, QString("s")); }), "/api/apps/a-1/prs/3/checks",
         R"({"checks": []})", "GET /api/apps/a-1/prs/3/checks?head_sha=s "},
        {deliver<BranchRule>([](DeliveryService &s) { return s.branchRule("a-1", "feature/x"); }), "/api/apps/a-1/branch-rules",
         R"({"effective": null})", "GET /api/apps/a-1/branch-rules?branch=feature%2Fx "},
    };
    // The rows share one service, and each scripts its own route, so their order does not matter.
    for (const DeliveryCall &call : calls)
        expectSent(*delivery, call);
}

// A 409 from commit, pull request or merge can carry flags instead of an error code. The test
// fixes their precedence: stale wins over conflict, and either wins over "error", so the first row
// reads as "stale" and not "other". A flag counts only when it is true and the status is 409; the
// 422 row keeps its own code despite stale being set.
TEST_F(LiveDeliveryTest, FlaggedConflictsAndTheDefaultRule)
{
    const struct {
        const char *name;
        QByteArray body;
        int status;
        // A flag of the wrong type ("yes") and a body that is not JSON both end here, because
        // neither gives a usable code.
        QString code; // empty: a plain HTTP failure
    } answers[] = {
        {"both flags", R"({"stale": true, "conflict": true, "error": "other"})", 409, "stale"},
        {"conflict alone", R"({"conflict": true})", 409, "merge_conflict"},
        {"flags false fall through", R"({"stale": false, "conflict": false, "error": "not_open"})", 409, "not_open"},
        {"flags of the wrong type", R"({"stale": "yes"})", 409, ""},
        {"no JSON", "busy", 409, ""},
        {"another status", R"({"stale": true, "error": "checks_pending"})", 422, "checks_pending"},
    };
    // The three operations must read a conflict alike, so each of the six answers goes through
    // every one of them, eighteen cases in total. The captures are references, which is fine
    // because the functions do not outlive the test.
    const std::function<VornError(const QByteArray &, int)> calls[] = {
        [&](const QByteArray &body, int status) {
            return refusalOf("/api/apps/a-1/code/commit", status, body,
                             [&] { return delivery->commit("a-1", "dev", "m", {{"a", "b"}}, {}, QString("s")); });
        },
        [&](const QByteArray &body, int status) {
            return refusalOf("/api/apps/a-1/code/pr", status, body, [&] { return delivery->openPR("a-1", "main", "dev", std::nullopt); });
        },
        [&](const QByteArray &body, int status) {
            return refusalOf("/api/apps/a-1/code/merge", status, body, [&] { return delivery->merge("a-1", "main", "dev", 1); });
        },
    };
    for (const auto &answer : answers)
        for (const auto &call : calls) {
            const VornError error = call(answer.body, answer.status);
            // Checked apart from the error itself, so that a failure shows whether the status or
            // the code went wrong.
            EXPECT_EQ(error.status(), answer.status) << answer.name;
            EXPECT_EQ(error, answer.code.isEmpty() ? VornError::http(answer.status) : VornError::rejected(answer.status, answer.code))
                << answer.name;
        }
    // A 2xx answer that is not the record is a decoding failure.
    scriptRoutes(*server, {{"/api/apps/a-1/code/merge", {200, R"({"fast_forward": "yes"})"}}});
    // The string "yes" stands where fast_forward needs a boolean. A 200 does not turn an
    // unreadable outcome into a merge that succeeded.
    EXPECT_EQ(errorOf(delivery->merge("a-1", "main", "dev", std::nullopt)).kind(), VornError::Kind::decoding);

    // What the client supplies when the platform has no rule: it names the branch that was asked
    // for and lists the admin and editor roles. A change to the default in the service has to be
    // repeated here.
    BranchRule fallback{"dev", {}, false, false, {"admin", "editor"}, false};
    // A null "effective" and a missing one mean the same thing, so both must give the default
    // rule.
    for (const QByteArray& body : {QByteArray(R"({"effective": null})"), QByteArray("{}")}) {
        scriptRoutes(*server, {{"/api/apps/a-1/branch-rules", {200, body}}});
        EXPECT_EQ(run(delivery->branchRule("a-1", "dev")), fallback) << body.toStdString();
    }
    // Differs from the default in its branch, its roles and several other fields, so returning the
    // default by mistake cannot pass.
    const BranchRule stored{"main", {"unit"}, true, false, {"admin"}, true};
    // The answer is built from the record itself, so the comparison covers writing the rule out
    // and reading it back.
    scriptRoutes(*server, {{"/api/apps/a-1/branch-rules", {200, "{\"effective\": " + wireOf(stored) + "}"}}});
    EXPECT_EQ(run(delivery->branchRule("a-1", "main")), stored);
}

// Same row layout as the delivery table. After the table come the answers for an unreadable list,
// an empty list and an unknown repository.
TEST_F(LiveDeliveryTest, EveryRepositoryOperationSendsOneRequestShapedAsThePlatformReadsIt)
{
    // An id and a name are enough for both the short and the detailed repository record to decode.
    const QByteArray repoAnswer = R"({"id": "r-1", "name": "tide"})";
    const QByteArray page = R"({"ref": "main", "page": 1, "has_more": false, "commits": []})";
    // Similar inputs are treated differently on purpose of the call. Creating trims the name, and
    // a blank one is still sent as "", but github_full_name keeps its spaces; linking trims
    // full_name, so " O/x\n" becomes "O/x". The tree request sends "path=" even for the root,
    // while an empty ref is dropped. Pages 0 and -2 are left out and 2 is sent. Listing pull
    // requests without a state sends no query, and the clone grant posts an empty object.
    const ReposCall calls[] = {
        {repo<QList<Repo>>([](ReposService &s) { return s.list(); }), "/api/repos", R"({"repos": []})", "GET /api/repos "},
        {repo<RepoDetail>([](ReposService &s) { return s.get("a/b c"); }), "/api/repos/a%2Fb%20c", repoAnswer, "GET /api/repos/a%2Fb%20c "},
        {repo<Repo>([](ReposService &s) { return s.create(" Tide Log\n"); }), "/api/repos", repoAnswer,
         R"(POST /api/repos {"name":"Tide Log"})"},
        {repo<Repo>([](ReposService &s) { return s.create("  ", QString(""), QString()); }), "/api/repos", repoAnswer,
         R"(POST /api/repos {"name":""})"},
        {repo<Repo>([](ReposService &s) { return s.create("x", QString("github"), QString(" O/x ")); }), "/api/repos", repoAnswer,
         R"(POST /api/repos {"github_full_name":" O/x ","name":"x","provider":"github"})"},
        {repo<Repo>([](ReposService &s) { return s.link(" O/x\n", QString("")); }), "/api/repos/link", repoAnswer,
         R"(POST /api/repos/link {"full_name":"O/x"})"},
        {repo<Repo>([](ReposService &s) { return s.link("O/x", QString("a-1")); }), "/api/repos/link", repoAnswer,
         R"(POST /api/repos/link {"app_id":"a-1","full_name":"O/x"})"},
        {repo<GitHubStatus>([](ReposService &s) { return s.githubStatus(); }), "/api/github/status", "{}", "GET /api/github/status "},
        {repo<QList<GitHubRepo>>([](ReposService &s) { return s.githubRepos(); }), "/api/github/repos", R"({"repos": []})",
         "GET /api/github/repos "},
        {repo<CodeTree>([](ReposService &s) { return s.tree("a 1", std::nullopt, ""); }), "/api/apps/a%201/code/tree", wireOf<CodeTree>(),
         "GET /api/apps/a%201/code/tree?path= "},
        {repo<CodeTree>([](ReposService &s) { return s.tree("a-1", QString(""), "src"); }), "/api/apps/a-1/code/tree", wireOf<CodeTree>(),
         "GET /api/apps/a-1/code/tree?path=src "},
        {repo<CodeBlob>([](ReposService &s) { return s.blob("a-1", QString("dev"), "a.md"); }), "/api/apps/a-1/code/blob",
         wireOf<CodeBlob>(), "GET /api/apps/a-1/code/blob?ref=dev&path=a.md "},
        {repo<CodeSummary>([](ReposService &s) { return s.summary("a-1"); }), "/api/apps/a-1/code/summary", wireOf<CodeSummary>(),
         "GET /api/apps/a-1/code/summary "},
        {repo<CodeCommitPage>([](ReposService &s) { return s.commits("a-1", std::nullopt, 0); }), "/api/apps/a-1/code/commits", page,
         "GET /api/apps/a-1/code/commits "},
        {repo<CodeCommitPage>([](ReposService &s) { return s.commits("a-1", QString("dev"), -2); }), "/api/apps/a-1/code/commits", page,
         "GET /api/apps/a-1/code/commits?ref=dev "},
        {repo<CodeCommitPage>([](ReposService &s) { return s.commits("a-1", std::nullopt, 2); }), "/api/apps/a-1/code/commits", page,
         "GET /api/apps/a-1/code/commits?page=2 "},
        {repo<QList<AppPR>>([](ReposService &s) { return s.prs("a-1"); }), "/api/apps/a-1/prs", R"({"prs": []})", "GET /api/apps/a-1/prs "},
        {repo<QList<AppPR>>([](ReposService &s) { return s.prs("a-1", AppPRState::all); }), "/api/apps/a-1/prs", R"({"prs": []})",
         "GET /api/apps/a-1/prs?state=all "},
        {repo<CloneGrant>([](ReposService &s) { return s.cloneGrant("a/1"); }), "/api/apps/a%2F1/code/clone-grant",
         R"({"clone_url": "https://vorn.example.com/code/x.git", "token": "t"})", "POST /api/apps/a%2F1/code/clone-grant {}"},
    };
    for (const ReposCall &call : calls)
        expectSent(*repos, call);

    // The "repos" key is required: an object without it is a decoding failure, so a malformed
    // answer is not mistaken for an account with no repositories. An empty array is the valid way
    // to say that.
    scriptRoutes(*server, {{"/api/repos", {200, "{}"}}});
    EXPECT_EQ(errorOf(repos->list()).kind(), VornError::Kind::decoding);
    scriptRoutes(*server, {{"/api/repos", {200, R"({"repos": []})"}}});
    EXPECT_TRUE(run(repos->list()).isEmpty());
    // The id is asked for and scripted under the same path, and the 404 must keep the platform's
    // code instead of becoming a plain HTTP error.
    EXPECT_EQ(refusalOf("/api/repos/r-9", 404, R"({"error": "not_found"})", [&] { return repos->get("r-9"); }),
              VornError::rejected(404, "not_found"));
}

// Covers both ways a token could reach the log: an answer that decodes, and one that fails while
// holding the token.
TEST_F(LiveDeliveryTest, AGrantedCloneTokenIsNeverLogged)
{
    // Long and distinctive, so that a match in a message can only come from this answer.
    const QString token = QStringLiteral("vg_clone-secret-4471");
    // Capturing starts before the first request, so the messages of both calls are collected.
    CapturedMessages messages;
    scriptRoutes(*server, {{"/api/apps/a-1/code/clone-grant",
                            {200, R"({"clone_url": "https://vorn.example.com/code/x.git", "username": "vorn", "token": ")" + token.toUtf8() + "\"}"}}});
    // The caller must still receive the token in full; keeping it out of the messages must not
    // alter the grant.
    const CloneGrant grant = run(repos->cloneGrant("a-1"));
    EXPECT_EQ(grant.token, token);
    // The same answer that does not decode fails without repeating what it held.
    scriptRoutes(*server, {{"/api/apps/a-1/code/clone-grant", {200, R"({"token": ")" + token.toUtf8() + "\"}"}}});
    // This answer holds the token but lacks clone_url, so decoding fails with the token in the
    // rejected body.
    const VornError broken = errorOf(repos->cloneGrant("a-1"));
    EXPECT_EQ(broken.kind(), VornError::Kind::decoding);
    // The error's text is checked separately, because a host may show or log it long after the
    // call.
    EXPECT_FALSE(broken.text().contains(token));
    // Read once both calls are over, so the search covers the successful grant and the failed one.
    for (const QString &message : messages.take())
        EXPECT_FALSE(message.contains(token)) << message.toStdString();
}
