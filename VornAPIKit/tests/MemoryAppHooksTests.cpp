#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryState.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;

namespace {

MemoryBackend backendOver(MemorySeed seed)
{
    return MemoryBackend(std::move(seed), std::make_shared<MemoryCredentialStore>(), QUrl("https://harbex.test"));
}

MemoryBackend demoBackend() { return backendOver(MemorySeed::makeDefault(DemoSecrets{})); }

PRCheckRun checkRun(const QString &id, int pr, const QString &head, const QString &name, const QString &status,
               std::optional<QString> conclusion = std::nullopt)
{
    PRCheckRun row;
    row.id = id;
    row.prNumber = pr;
    row.headSha = head;
    row.name = name;
    row.status = status;
    row.conclusion = std::move(conclusion);
    row.createdAt = "Sep 13, 2026 09:00";
    return row;
}

std::vector<EventsChange> changes(MemoryState &state)
{
    std::vector<EventsChange> out;
    for (const EventsFrame &frame : state.ring())
        if (frame.change())
            out.push_back(*frame.change());
    return out;
}

} // namespace

TEST(MemoryBackend, AppsOfAWorkspace)
{
    const MemoryBackend home = demoBackend();
    EXPECT_EQ(home.appsIn("ws-harbex").size(), 4);
    EXPECT_TRUE(home.appsIn("ws-team").isEmpty());
    EXPECT_TRUE(home.appsIn("ws-nowhere").isEmpty());

    const MemoryBackend recipient = backendOver(MemorySeed::asHandoffRecipient(DemoSecrets{}));
    EXPECT_TRUE(recipient.appsIn(DemoPeople::recipientWorkspace).isEmpty());
    ASSERT_EQ(recipient.appsIn("ws-team").size(), 1);
    EXPECT_EQ(recipient.appsIn("ws-team").first().id, "a-team");
    EXPECT_EQ(recipient.appOffers().size(), 1);
    EXPECT_TRUE(recipient.appShares().isEmpty());
    EXPECT_TRUE(recipient.appBranches().empty());
}

TEST(MemoryBackend, OnlyActiveShareLinksOpenAndNeverShowTheirToken)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    const auto link = [&](const QString &token, QDateTime expires, std::optional<QDateTime> revoked) {
        return MemoryShareRow{"share-" + token, token, "a-3", "ws-harbex", "viewer", DemoPeople::userId,
                              now.addDays(-1), expires, revoked, std::nullopt, 0};
    };
    seed.appShares = {link("live", now.addDays(1), std::nullopt), link("old", now.addSecs(-1), std::nullopt),
                      link("gone", now.addDays(1), now.addSecs(-60)), link("live", now.addDays(1), std::nullopt)};
    MemoryBackend backend = backendOver(seed);

    const struct {
        const char *token;
        bool opens;
    } cases[] = {{"live", true}, {"old", false}, {"gone", false}, {"nothing", false}};
    for (const auto &c : cases) {
        const std::optional<AppShare> share = backend.openShare(c.token);
        EXPECT_EQ(share.has_value(), c.opens) << c.token;
        if (share) {
            EXPECT_EQ(share->status, "active");
            EXPECT_EQ(share->opens, 1);
            EXPECT_TRUE(share->lastOpenedAt);
            EXPECT_FALSE(share->token);
            EXPECT_FALSE(share->url);
        }
    }
    EXPECT_EQ(backend.openShare("live")->opens, 2);
    const QList<MemoryShareRow> rows = backend.appShares();
    EXPECT_EQ(rows[0].opens, 2);
    EXPECT_EQ(rows[1].opens, 0);
    EXPECT_EQ(rows[2].opens, 0);
    EXPECT_EQ(rows[3].opens, 0); // the first row with the token answers
    EXPECT_EQ(rows[2].status(now.addYears(1)), "revoked");
}

TEST(MemoryBackend, SetCheckAdvancesRunsAndRollsTheRuleUp)
{
    MemoryBackend backend = demoBackend();
    MemoryState &state = *backend.state();
    state.transact([](MemoryState::Turn &turn) {
        turn.fields.prChecks["a-3"] = {checkRun("ck-1", 12, "old", "unit", "done", "failure"), checkRun("ck-2", 12, "new", "unit", "queued"),
                                       checkRun("ck-3", 12, "new", "lint", "queued")};
    });

    backend.setCheck("a-9", 12, "unit", "running", std::nullopt); // no runs for the app
    backend.setCheck("a-3", 13, "unit", "running", std::nullopt); // no run of that pull request
    EXPECT_TRUE(changes(state).empty());

    // ck-1 is the first "unit" run of pull request 12, on the old head.
    backend.setCheck("a-3", 12, "unit", "done", "success");
    backend.setCheck("a-3", 12, "unit", "done", "success"); // no change: no event, but stamped again
    backend.setCheck("a-3", 12, "lint", "done", "failure"); // not required by the rule of "main"
    const auto events = changes(state);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, "check.updated");
    EXPECT_EQ(events[0].entity, "pr");
    EXPECT_EQ(events[0].id, "a-3:12");
    EXPECT_EQ(events[0].hint, JSONValue::object({{"app_id", "a-3"}, {"pr_number", 12}, {"ci_status", "success"}}));
    // Only runs of the lint run's head count: the queued "unit" run there keeps it pending.
    EXPECT_EQ(events[1].hint, JSONValue::object({{"app_id", "a-3"}, {"pr_number", 12}, {"ci_status", "pending"}}));

    state.transact([](MemoryState::Turn &turn) {
        const PRCheckRun &done = turn.fields.prChecks.at("a-3")[0];
        EXPECT_TRUE(done.startedAt);
        EXPECT_TRUE(done.completedAt);
    });
    backend.setCheck("a-3", 12, "unit", "running", std::nullopt);
    state.transact([](MemoryState::Turn &turn) {
        const PRCheckRun &reopened = turn.fields.prChecks.at("a-3")[0];
        EXPECT_TRUE(reopened.startedAt);
        EXPECT_FALSE(reopened.completedAt);
        EXPECT_FALSE(reopened.conclusion);
    });

    // An app without a rule for the base branch requires nothing: the roll-up is null.
    state.transact([](MemoryState::Turn &turn) { turn.fields.prChecks["a-1"] = {checkRun("ck-9", 3, "h", "unit", "queued")}; });
    backend.setCheck("a-1", 3, "unit", "running", std::nullopt);
    EXPECT_EQ(changes(state).back().hint, JSONValue::object({{"app_id", "a-1"}, {"pr_number", 3}, {"ci_status", nullptr}}));
}

TEST(MemoryBackend, SetDeploymentStampsFinishingStatusesAndAnnouncesChanges)
{
    MemoryBackend backend = demoBackend();
    MemoryState &state = *backend.state();
    state.transact([](MemoryState::Turn &turn) {
        turn.fields.deployments["a-3"] = {{"dep-1", std::nullopt, "v1", "queued", std::nullopt, std::nullopt, "now", std::nullopt}};
    });
    backend.setDeployment("a-3", "dep-9", "running", std::nullopt);
    backend.setDeployment("a-1", "dep-1", "running", std::nullopt);
    EXPECT_TRUE(changes(state).empty());

    backend.setDeployment("a-3", "dep-1", "failed", "build broke");
    backend.setDeployment("a-3", "dep-1", "failed", "still broken"); // same status: stored, not announced
    auto events = changes(state);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "deploy.updated");
    EXPECT_EQ(events[0].entity, "deployment");
    EXPECT_EQ(events[0].id, "dep-1");
    EXPECT_EQ(events[0].hint, JSONValue::object({{"app_id", "a-3"}, {"deployment_id", "dep-1"}, {"status", "failed"}}));
    state.transact([](MemoryState::Turn &turn) {
        const AppDeployment &deployment = turn.fields.deployments.at("a-3")[0];
        EXPECT_EQ(deployment.error, "still broken");
        EXPECT_TRUE(deployment.completedAt);
    });
    backend.setDeployment("a-3", "dep-1", "building", std::nullopt);
    state.transact([](MemoryState::Turn &turn) {
        const AppDeployment &deployment = turn.fields.deployments.at("a-3")[0];
        EXPECT_FALSE(deployment.error);
        EXPECT_FALSE(deployment.completedAt);
    });
    EXPECT_EQ(changes(state).size(), 2u);
}

TEST(CheckRuns, PhaseAndRollUp)
{
    const struct {
        const char *status;
        std::optional<QString> conclusion;
        PRCheckPhase phase;
    } phases[] = {
        {"done", std::nullopt, PRCheckPhase::failed},    {"done", "success", PRCheckPhase::passed},
        {"done", "Success", PRCheckPhase::failed},       {"done", "cancelled", PRCheckPhase::cancelled},
        {"done", "skipped", PRCheckPhase::skipped},      {"done", "neutral", PRCheckPhase::failed},
        {"running", std::nullopt, PRCheckPhase::running}, {"queued", std::nullopt, PRCheckPhase::queued},
        {"", std::nullopt, PRCheckPhase::queued},        {"Running", std::nullopt, PRCheckPhase::queued},
    };
    for (const auto &c : phases)
        EXPECT_EQ(checkPhase(checkRun("x", 1, "h", "a", c.status, c.conclusion)), c.phase) << c.status;

    const PRCheckRun passedA = checkRun("1", 1, "h", "A", "done", "success");
    const struct {
        QList<PRCheckRun> runs;
        std::optional<QString> expected;
    } rollUps[] = {
        {{passedA}, "pending"},
        {{passedA, checkRun("2", 1, "h", "B", "done", "cancelled")}, "failure"},
        {{passedA, checkRun("2", 1, "h", "B", "done", "skipped")}, "success"},
        {{passedA, checkRun("2", 1, "h", "B", "done", "skipped"), checkRun("3", 1, "h", "B", "done", "failure")}, "success"},
    };
    for (const auto &c : rollUps)
        EXPECT_EQ(rollUpChecks({"A", "B"}, c.runs), c.expected);
    EXPECT_EQ(rollUpChecks({}, {passedA}), std::nullopt);
    EXPECT_EQ(defaultBranchRule("dev"), (BranchRule{"dev", {}, false, false, {"admin", "editor"}, false}));
}
