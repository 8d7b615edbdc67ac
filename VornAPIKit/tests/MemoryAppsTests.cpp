// The in-memory apps service: lookup, list order, visibility, moves, share links and the backend.
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryAppsService.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AppBackendRecords.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/WorkspaceAdminRecords.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Both the seed and the share clock start from this whole-second UTC instant, so the tests can
// spell out expiry and revocation times as exact strings.
const QDateTime appsBuiltAt = QDateTime::fromString("2026-10-01T12:00:00Z", Qt::ISODate);

VornError appsRefusal(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

// One in-memory state on a hand-stepped share clock.
struct AppsWorld {
    // The store starts out holding a token pair, so a fresh world is already signed in; clearing
    // the store is all it takes to sign out.
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    std::shared_ptr<MemoryState> state = MemoryState::create(MemorySeed::makeDefault(DemoSecrets{}, appsBuiltAt));
    QDateTime clock = appsBuiltAt;
    // Built from state and store, so it has to stay declared below them: members are initialised
    // in declaration order.
    MemoryAppsService apps{state, store};

    AppsWorld()
    {
        // The lambda captures this and reads clock at each call, so assigning to clock moves time
        // for the share code at once. A copy of the world would share the state but still be timed
        // by the first world's clock.
        state->setSharesClock([this] { return clock; });
    }
    void edit(const std::function<void(MemoryState::Fields &)> &change)
    {
        // The change gets the live fields by reference inside one transaction, so edits bypass the
        // checks the service makes.
        state->transact([&](MemoryState::Turn &turn) { change(turn.fields); });
    }
    MemoryState::Fields fields()
    {
        // The lambda's deduced return type drops the reference, so the caller gets a copy: a
        // snapshot taken before an operation stays as it was and can be compared afterwards.
        return state->transact([](MemoryState::Turn &turn) { return turn.fields; });
    }
    // The signed-in user keeps their workspaces but administers none of them.
    void demote()
    {
        // The user id and the roles are changed together in one transaction. The workspaces
        // themselves stay listed, so a later refusal comes from the missing right and not from a
        // missing workspace.
        edit([](MemoryState::Fields &f) {
            f.seed.profile.userId = QStringLiteral("u-guest");
            for (Workspace &w : f.seed.workspaces)
                w.role = WorkspaceRole::member;
        });
    }
    QStringList ids(const QList<VornApp> &list)
    {
        QStringList out;
        for (const VornApp &app : list)
            out << app.id;
        return out;
    }
};

} // namespace

// Several calls carry a second mistake, such as an unknown app, a wrongly cased word, 0 days or a
// limit of 0. Getting unauthorized for them shows that the sign-in check runs before arguments are
// looked at.
TEST(MemoryApps, SignedOutEveryOperationIsUnauthorizedBeforeAnyCheck)
{
    AppsWorld world;
    world.store->clear();
    const std::function<VornError(AppsService &)> calls[] = {
        [](AppsService &s) { return errorOf(s.list()); },
        [](AppsService &s) { return errorOf(s.get("nothing")); },
        [](AppsService &s) { return errorOf(s.setVisibility("nothing", "Public")); },
        [](AppsService &s) { return errorOf(s.transferPreview("a-1", "ws-x")); },
        [](AppsService &s) { return errorOf(s.handoff("a-1")); },
        [](AppsService &s) { return errorOf(s.shares("a-1")); },
        [](AppsService &s) { return errorOf(s.createShare("a-1", AppShareRole::tester, 0)); },
        [](AppsService &s) { return errorOf(s.revokeShare("a-1", "share-1")); },
        [](AppsService &s) { return errorOf(s.backend("a-3")); },
        [](AppsService &s) { return errorOf(s.queryModel("a-3", "report", {}, {}, 0, {})); },
        [](AppsService &s) { return errorOf(s.backendLog("a-3")); },
    };
    const MemoryState::Fields before = world.fields();
    for (const auto &call : calls)
        EXPECT_EQ(call(world.apps).kind(), VornError::Kind::unauthorized);
    // The calls include making and revoking a share, so an unchanged share list shows that a
    // refused call has no side effect there.
    EXPECT_EQ(world.fields().seed.appShares, before.seed.appShares);
}

// Two orderings are checked first, then how get assembles an app from the stored record, its pull
// requests and its deployments, and last what a change of active workspace does to each.
TEST(MemoryApps, ListsSortCopiesAndGetReadsTheHomeListWithItsRepository)
{
    AppsWorld world;
    world.edit([](MemoryState::Fields &f) {
        f.seed.apps[3].name = QStringLiteral("Zephyr");
        // The twin keeps the name and creation time of a-2 and is stored after it, which makes a
        // tie under either ordering. A sort that is not stable could put a-twin ahead of a-2.
        f.seed.apps.append(f.seed.apps[1]);
        f.seed.apps.last().id = QStringLiteral("a-twin");
    });
    // A capital first letter sorts before every lower-case one; equal names keep their stored order.
    EXPECT_EQ(world.ids(run(world.apps.list())), (QStringList{"a-4", "a-1", "a-3", "a-2", "a-twin"}));
    EXPECT_EQ(world.ids(run(world.apps.list(AppListOrder::created))), (QStringList{"a-2", "a-twin", "a-3", "a-1", "a-4"}));
    // The stored list still begins with a-1 although neither listing did, so list sorts a copy.
    EXPECT_EQ(world.ids(world.fields().seed.apps).first(), "a-1");

    world.edit([](MemoryState::Fields &f) {
        // The slug serves twice: get accepts it in place of the id, and it becomes the last part
        // of the repository name expected below.
        f.seed.apps[0].slug = QStringLiteral("portal");
        // These stored values must not come through: for a-4 the answer has no repository name and
        // an empty default branch.
        f.seed.apps[3].repoFullName = QStringLiteral("someone/else");
        f.seed.apps[3].defaultBranch = QStringLiteral("trunk");
        AppPR open, merged;
        open.prNumber = 1;
        open.state = QStringLiteral("open");
        merged.prNumber = 2;
        merged.state = QStringLiteral("merged");
        // The merged request is stored first on purpose. If get merely took the first entry,
        // number 2 would come back instead of the open number 1.
        f.seed.appPRs[QStringLiteral("a-1")] = {merged, open};
        AppDeployment recorded;
        recorded.id = QStringLiteral("deploy-9");
        // Recorded deployments are kept beside the seed, keyed by app id; get puts this one at the
        // front of the app's own list.
        f.deployments[QStringLiteral("a-1")] = {recorded};
    });
    const VornApp bySlug = run(world.apps.get("portal"));
    EXPECT_EQ(bySlug, run(world.apps.get("a-1")));
    ASSERT_EQ(bySlug.prs.size(), 1);
    EXPECT_EQ(bySlug.prs[0].prNumber, 1);
    ASSERT_FALSE(bySlug.deployments.isEmpty());
    EXPECT_EQ(bySlug.deployments[0].id, "deploy-9");
    EXPECT_EQ(bySlug.repoFullName, "harbex/portal");
    EXPECT_EQ(bySlug.defaultBranch, "main");
    const VornApp unprovisioned = run(world.apps.get("a-4"));
    EXPECT_FALSE(unprovisioned.repoFullName);
    EXPECT_EQ(unprovisioned.defaultBranch, "");
    EXPECT_EQ(errorOf(world.apps.get("a-404")), appsRefusal(404, "not_found"));

    // Another workspace active: its list shows, while get still reads only the home list.
    world.edit([](MemoryState::Fields &f) { f.activeWorkspaceId = QStringLiteral("ws-elsewhere"); });
    EXPECT_TRUE(run(world.apps.list()).isEmpty());
    EXPECT_EQ(run(world.apps.get("a-1")).id, "a-1");
}

// The word is checked before the app: with both wrong the answer is 400, and 404 appears only once
// the word is valid. Words are matched exactly, so a capital letter or a leading space is refused.
TEST(MemoryApps, VisibilityIsCheckedInOrderAndKeepsTheWorkspaceAccess)
{
    AppsWorld world;
    const struct {
        const char *id;
        const char *word;
        VornError error;
    } refused[] = {
        {"a-404", "Public", appsRefusal(400, "invalid_visibility")},
        {"a-1", " public", appsRefusal(400, "invalid_visibility")},
        {"a-404", "public", appsRefusal(404, "not_found")},
    };
    world.edit([](MemoryState::Fields &f) { f.seed.apps[0].slug = QStringLiteral("portal"); });
    for (const auto &c : refused)
        EXPECT_EQ(errorOf(world.apps.setVisibility(c.id, c.word)), c.error) << c.id << " " << c.word;
    // Unlike get, setVisibility finds an app by id only, so the slug that was just set gives 404.
    EXPECT_EQ(errorOf(world.apps.setVisibility("portal", "public")), appsRefusal(404, "not_found"));

    // Sets a known access level first, so that a change which rebuilt the permissions from scratch
    // would show up as a lost value.
    world.edit([](MemoryState::Fields &f) { f.seed.apps[0].permissions.workspaceAccess = PermissionsAccess::view; });
    const VornApp changed = run(world.apps.setVisibility("a-1", "private"));
    EXPECT_EQ(changed.visibility, "private");
    // The plain word private is mirrored in the permissions as restricted, so the two fields have
    // to be changed together.
    EXPECT_EQ(changed.permissions.visibility, PermissionsVisibility::restricted);
    EXPECT_EQ(changed.permissions.workspaceAccess, PermissionsAccess::view);
    EXPECT_EQ(run(world.apps.get("a-1")).permissions, changed.permissions);

    world.demote();
    // Comparing the whole list, not just a-1, shows that the refused change altered no app at all.
    const QList<VornApp> before = world.fields().seed.apps;
    EXPECT_EQ(errorOf(world.apps.setVisibility("a-1", "public")), appsRefusal(403, "admin_role_required"));
    EXPECT_EQ(world.fields().seed.apps, before);
}

TEST(MemoryApps, APreviewMovesNothingAndTheMoveThenMovesTheApp)
{
    AppsWorld world;
    // A target must differ from the active workspace and be one the user administers. An empty
    // string means none was found, and the assertion below then stops the test before it tries a
    // move.
    const QString target = world.state->transact([](MemoryState::Turn &turn) {
        for (const Workspace &w : turn.fields.seed.workspaces)
            if (w.id != turn.fields.activeWorkspaceId && w.role == WorkspaceRole::admin)
                return w.id;
        return QString();
    });
    ASSERT_FALSE(target.isEmpty()) << "the demo user administers a second workspace";
    // The preview has to come before the move, since afterwards a-4 is gone from the home list and
    // could not be looked up. Its destination must agree with the one the move reports.
    const TransferReport preview = run(world.apps.transferPreview("a-4", target));
    EXPECT_EQ(world.ids(world.fields().seed.apps).contains("a-4"), true);
    const TransferReport moved = run(world.apps.transfer("a-4", target));
    EXPECT_EQ(moved.to, preview.to);
    EXPECT_FALSE(world.ids(world.fields().seed.apps).contains("a-4"));
    EXPECT_EQ(errorOf(world.apps.get("a-4")), appsRefusal(404, "not_found"));
}

// One world runs through the whole life of three links, so the steps depend on each other: ids,
// clock positions and open counts carry over from one block to the next.
TEST(MemoryApps, ShareLinksAreMadeListedRevokedAndOpenedByTheClock)
{
    AppsWorld world;
    // Refusals in order, and none uses up a number.
    const struct {
        const char *app;
        std::optional<int> days;
        VornError error;
    } refused[] = {
        {"a-404", 0, appsRefusal(404, "not_found")},
        {"a-1", 0, appsRefusal(400, "invalid_expiry")},
        {"a-1", 366, appsRefusal(400, "invalid_expiry")},
        {"a-1", -3, appsRefusal(400, "invalid_expiry")},
    };
    for (const auto &c : refused)
        EXPECT_EQ(errorOf(world.apps.createShare(c.app, AppShareRole::viewer, c.days)), c.error) << c.app;
    EXPECT_TRUE(world.fields().seed.appShares.isEmpty());

    const AppShare first = run(world.apps.createShare("a-1", AppShareRole::tester));
    // Each link takes two numbers, one for its id and the next for its token: 101 and 102 here,
    // then 103 and 104, then 105 and 106. Had a refusal above used a number, this id would be
    // higher.
    EXPECT_EQ(first.id, "share-101");
    EXPECT_EQ(first.token, "share-token-102");
    EXPECT_EQ(first.url, MemoryState::defaultAppShareHost + "/a/share-token-102");
    EXPECT_EQ(first.role, "tester");
    EXPECT_EQ(first.status, "active");
    EXPECT_EQ(first.createdAt, "2026-10-01T12:00:00Z");
    EXPECT_EQ(first.expiresAt, "2026-10-31T12:00:00Z"); // 30 days, 2,592,000 seconds
    // This is share-103, good for one day only; the expiry steps below rely on it.
    EXPECT_EQ(run(world.apps.createShare("a-1", AppShareRole::viewer, 1)).expiresAt, "2026-10-02T12:00:00Z");
    // The upper bound itself is accepted, while 366 was refused above.
    EXPECT_EQ(run(world.apps.createShare("a-1", AppShareRole::viewer, 365)).id, "share-105");

    // Made in one instant: the greater id first; a listing never shows the token.
    const QList<AppShare> listed = run(world.apps.shares("a-1"));
    QStringList order;
    for (const AppShare &share : listed) {
        order << share.id;
        EXPECT_FALSE(share.token);
        EXPECT_FALSE(share.url);
    }
    EXPECT_EQ(order, (QStringList{"share-105", "share-103", "share-101"}));
    EXPECT_TRUE(run(world.apps.shares("a-2")).isEmpty());

    // Opening counts only while the link is active; its expiry instant is already expired.
    EXPECT_EQ(world.state->transact([](MemoryState::Turn &t) { return t.openShare("share-token-102"); })->opens, 1);
    // Sixty seconds on, the second open must stamp the new time, which tells lastOpenedAt apart
    // from the creation time.
    world.clock = appsBuiltAt.addSecs(60);
    const std::optional<AppShare> again = world.state->transact([](MemoryState::Turn &t) { return t.openShare("share-token-102"); });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->opens, 2);
    EXPECT_EQ(again->lastOpenedAt, "2026-10-01T12:01:00Z");
    // Lands exactly on the expiry of share-103. The listing has it at index 1, between share-105
    // and share-101, and its token is number 104.
    world.clock = appsBuiltAt.addDays(1);
    EXPECT_EQ(run(world.apps.shares("a-1"))[1].status, "expired");
    EXPECT_FALSE(world.state->transact([](MemoryState::Turn &t) { return t.openShare("share-token-104"); }));

    // Revoking twice keeps the first time; an expired link is revoked all the same.
    EXPECT_EQ(run(world.apps.revokeShare("a-1", "share-103")).revokedAt, "2026-10-02T12:00:00Z");
    // A day later than the first revocation, so a second one that stamped the time again would
    // show 2026-10-03.
    world.clock = appsBuiltAt.addDays(2);
    const AppShare twice = run(world.apps.revokeShare("a-1", "share-103"));
    EXPECT_EQ(twice.status, "revoked");
    EXPECT_EQ(twice.revokedAt, "2026-10-02T12:00:00Z");
    EXPECT_EQ(run(world.apps.revokeShare("a-1", "share-101")).status, "revoked");
    // share-101 would have run until the end of October, so it is the revocation that closes it
    // here. The refused open leaves its count at 2.
    EXPECT_FALSE(world.state->transact([](MemoryState::Turn &t) { return t.openShare("share-token-102"); }));
    EXPECT_EQ(world.fields().seed.appShares[0].opens, 2);
    // The link exists but belongs to a-1; naming another app gives the same 404 as an unknown
    // link.
    EXPECT_EQ(errorOf(world.apps.revokeShare("a-2", "share-105")), appsRefusal(404, "not_found"));

    // Links of another workspace are neither listed nor revocable, but their tokens still open.
    world.edit([](MemoryState::Fields &f) { f.seed.appShares[2].workspaceId = QStringLiteral("ws-other"); });
    // Stored links are in creation order, so index 2 was share-105, and the two older links
    // remain.
    EXPECT_EQ(run(world.apps.shares("a-1")).size(), 2);
    EXPECT_EQ(errorOf(world.apps.revokeShare("a-1", "share-105")), appsRefusal(404, "not_found"));
    EXPECT_TRUE(world.state->transact([](MemoryState::Turn &t) { return t.openShare("share-token-106"); }));

    // Without the admin right: listing still works, changes are refused after the app lookup.
    world.demote();
    EXPECT_EQ(run(world.apps.shares("a-1")).size(), 2);
    EXPECT_EQ(errorOf(world.apps.createShare("a-1", AppShareRole::viewer)), appsRefusal(403, "admin_role_required"));
    EXPECT_EQ(errorOf(world.apps.revokeShare("a-1", "share-101")), appsRefusal(403, "admin_role_required"));
    // The user lacks the right here too, yet an unknown app still answers 404, so the lookup
    // precedes the role check.
    EXPECT_EQ(errorOf(world.apps.createShare("a-404", AppShareRole::viewer)), appsRefusal(404, "not_found"));
}

// App a-3 has a stored backend and a-1 has none, which separates an empty answer from a refusal.
TEST(MemoryApps, TheBackendIsReadAndPagedFromTheStoredOne)
{
    AppsWorld world;
    const AppBackend backend = run(world.apps.backend("a-3"));
    EXPECT_EQ(backend.status, "pending");
    ASSERT_EQ(backend.models.size(), 2);
    EXPECT_EQ(backend.models[0].name, "Report");
    // An app without a backend answers with a default record and empty lists; only an unknown app
    // is a 404.
    EXPECT_EQ(run(world.apps.backend("a-1")), AppBackend{});
    EXPECT_EQ(errorOf(world.apps.backend("a-404")), appsRefusal(404, "not_found"));
    EXPECT_EQ(run(world.apps.backendUsers("a-3")).size(), 2);
    EXPECT_TRUE(run(world.apps.backendSchedules("a-1")).isEmpty());

    // The seed may already hold log rows, so the checks below count from here instead of from
    // zero.
    const qsizetype logged = run(world.apps.backendLog("a-3")).size();
    // The model name is trimmed and matched in any case, so this finds Report. A limit of 1 leaves
    // rows over, which is why a next cursor is expected.
    const AppModelPage page = run(world.apps.queryModel("a-3", " REPORT\t", {}, QString("-date"), 1, {}));
    ASSERT_EQ(page.rows.size(), 1);
    EXPECT_EQ(page.rows[0].at("spot"), JSONValue("Windansea"));
    EXPECT_TRUE(page.nextCursor);
    const QList<AppBackendLogRow> log = run(world.apps.backendLog("a-3"));
    ASSERT_EQ(log.size(), logged + 1);
    // The logged path carries the stored spelling of the model, not the text the caller passed.
    EXPECT_EQ(log.last().path, "/_api/Report");
    EXPECT_EQ(log.last().status, 200);

    const struct {
        const char *app;
        const char *model;
        std::optional<int> limit;
        VornError error;
    } refused[] = {
        {"a-404", "report", {}, appsRefusal(404, "not_found")},
        {"a-1", "report", {}, appsRefusal(404, "not_found")},
        {"a-3", "reports", {}, appsRefusal(404, "not_found")},
        {"a-3", "report", 201, appsRefusal(400, "invalid_limit")},
    };
    for (const auto &c : refused)
        EXPECT_EQ(errorOf(world.apps.queryModel(c.app, c.model, {}, {}, c.limit, {})), c.error) << c.app << " " << c.model;
    // Still one row more than at the start: the refused queries added nothing to the log.
    EXPECT_EQ(run(world.apps.backendLog("a-3")).size(), logged + 1);
}
