/*
 * Tests the handing of an app from one workspace to another, both as a direct move and as an offer
 * that an invited person takes up through a link. A HandoffWorld holds one in-memory state, a
 * credential store, a clock and the service under test; the sender's side calls the offer and
 * transfer stores directly, and the recipient's side mostly goes through the service with a link
 * token. Tests prepare states by editing the seed, then compare results or whole seed snapshots to
 * show what changed. The last test builds its own state and runs invites and offers from eight
 * threads against the same rules.
 */
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryHandoffsService.h"
#include "VornAPIKit/Memory/MemoryOfferStore.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Memory/MemoryTransfer.h"
#include "VornAPIKit/Memory/MemoryWorkspaceStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <set>
#include <thread>
#include <vector>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// The fixed moment that the seeds are built for and the hand-stepped clock starts at. Both must
// use the same one, or the seeded offer's expiry would not line up with the clock.
const QDateTime builtAt = QDateTime::fromString("2026-10-01T12:00:00Z", Qt::ISODate);
const QString teamWs = MemoryWorkspacesSeed::teamId;
const QString teamApp = MemoryTransferSeed::teamAppId;
const QString juno = DemoPeople::recipientWorkspace;
const QString seededToken = MemoryTransferSeed::offerToken;

// The default seed works from the company workspace; the team seed from "ws-team", which the
// user administers; the recipient seed is the person the team's app is offered to.
enum class Start { standard, team, recipient };

// Each seed is built for builtAt. The standard case leaves the switch and uses the final return,
// so the function returns a value on every path.
MemorySeed seedOf(Start seed)
{
    switch (seed) {
    case Start::team:
        return MemorySeed::withTeamWorkspace(DemoSecrets{}, builtAt);
    case Start::recipient:
        return MemorySeed::asHandoffRecipient(DemoSecrets{}, builtAt);
    case Start::standard:
        break;
    }
    return MemorySeed::makeDefault(DemoSecrets{}, builtAt);
}

VornError offerError(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

// One in-memory state on a hand-stepped clock, signed in by hand so the id counter is fresh.
struct HandoffWorld {
    // Declared ahead of handoffs because members are built in declaration order, and the service
    // is constructed from both the state and the store.
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    std::shared_ptr<MemoryState> state;
    QDateTime clock = builtAt;
    MemoryHandoffsService handoffs;

    explicit HandoffWorld(Start seed = Start::team) : state(MemoryState::create(seedOf(seed))), handoffs(state, store)
    {
        // The callback reads clock through this, so assigning world.clock moves time for the state
        // at once. It also ties the state to this object's address: a HandoffWorld must not be
        // copied or moved, and must outlive calls on its state.
        state->setWorkspacesClock([this] { return clock; });
        if (seed == Start::team)
            state->transact([](MemoryState::Turn &turn) { turn.fields.activeWorkspaceId = teamWs; });
    }

    template<typename F>
    auto offers(F &&work)
    {
        return withOffers(*state, std::forward<F>(work));
    }
    template<typename F>
    auto transfers(F &&work)
    {
        return withTransfers(*state, std::forward<F>(work));
    }
    // The error `work` on the offer store ends with.
    VornError offerRefusal(const std::function<void(MemoryOfferStore &)> &work)
    {
        try {
            offers(work);
        } catch (const VornError &error) {
            return error;
        }
        // Reaching this point means nothing was refused. The returned transport error matches no
        // rejection that the callers compare with, so that comparison fails as well.
        ADD_FAILURE() << "the operation succeeded";
        return VornError::transport(QStringLiteral("no error"));
    }
    // Changes the seed behind the stores' checks, which lets a test set up states that the
    // operations themselves would refuse to make.
    void edit(const std::function<void(MemorySeed &)> &change)
    {
        state->transact([&](MemoryState::Turn &turn) { change(turn.fields.seed); });
    }
    // Returned by value, so the result is a snapshot: tests keep one from before a call and
    // compare it with one from after.
    MemorySeed seed()
    {
        return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed; });
    }
    QList<VornApp> appsIn(const QString &workspace)
    {
        return transfers([&](MemoryTransferStore &s) { return s.appsIn(workspace); });
    }
    QStringList appIds(const QString &workspace)
    {
        QStringList ids;
        for (const VornApp &app : appsIn(workspace))
            ids << app.id;
        return ids;
    }
    MemoryOfferRow offerRow(const QString &id)
    {
        // seed() returns a temporary, but binding the loop to a member of it keeps the whole
        // temporary alive until the loop ends.
        for (const MemoryOfferRow &row : seed().appOffers)
            if (row.id == id)
                return row;
        ADD_FAILURE() << "no offer " << id.toStdString();
        return {};
    }
    // The two flags passed on say that the mover administers the source workspace and that no
    // offer is behind the move.
    TransferReport move(const QString &app, const QString &from, const QString &to, std::optional<QString> newName = {},
                        bool dryRun = false)
    {
        return transfers([&](MemoryTransferStore &s) {
            return s.runTransfer(app, from, to, DemoPeople::userId, true, false, newName, dryRun);
        });
    }
};

QString stamp(const QDateTime &at) { return at.toString(Qt::ISODate); }

} // namespace

TEST(MemoryTransfers, SlugNamesByCharacterProperties)
{
    // A slug has 1 to 63 characters, starts with a lower-case letter or a number, and goes on with
    // those or hyphens. Letters outside ASCII count too. Length is in code points, not UTF-16
    // units: 62 x's and one digit outside the basic plane make 64 units but 63 characters, and
    // pass.
    const struct {
        QString name;
        bool slug;
    } cases[] = {
        {"team-app", true},
        {"a", true},
        {"9lives", true},
        {"trailing-", true},
        {QString(63, u'x'), true},
        {QString(64, u'x'), false},
        {"", false},
        {"-lead", false},
        {"Team-app", false}, // a capital passes as the first letter and fails as a lower-case one
        {"team app", false},
        {"team_app", false},
        {QString::fromUtf8("caf\u00e9-stra\u00dfe"), true},
        {QString::fromUtf8("\u0663-x"), true}, // an Arabic-Indic digit is a number
        {QString::fromUtf8("\u00dcber"), false},
        {QString::fromUtf8("\U0001F3B8"), false},
        {QString::fromUtf8("x\U0001D7D8"), true}, // a digit outside the basic plane counts once
        {QString(62, u'x') + QString::fromUtf8("\U0001D7D8"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(MemoryTransfer::isSlug(c.name), c.slug);
    }
}

TEST(MemoryTransfers, AdministratorsByDetailThenRosterThenOwnList)
{
    const QString other = "u-other";
    const QString self = DemoPeople::userId;
    // Three sources answer in turn. The detail can only say yes, when the user is the owner;
    // otherwise the user's first roster row decides, yes or no; with no such row the workspace
    // list is asked, and that holds for the signed-in user alone. So the roster's MEMBER beats the
    // list's ADMIN in the third case.
    const struct {
        const char *label;
        std::optional<QString> owner; // the stored detail's owner; no detail when absent
        QList<std::pair<QString, QString>> roster; // user id, role; no roster when empty
        QString listRole;             // the user's own list row's role; no row when empty
        QString user;
        bool administers;
    } cases[] = {
        {"owner by the detail, a member by the roster", self, {{self, "MEMBER"}}, "", self, true},
        {"someone else owns: the roster answers", other, {{self, "ADMIN"}}, "", self, true},
        {"the roster's member is no administrator, whatever the list says", other, {{self, "MEMBER"}}, "ADMIN", self, false},
        {"the first roster row answers", std::nullopt, {{self, "READ_ONLY"}, {self, "ADMIN"}}, "", self, false},
        {"not on the roster: the list answers", other, {{other, "ADMIN"}}, "ADMIN", self, true},
        {"the list answers for the signed-in user alone", std::nullopt, {}, "ADMIN", other, false},
        {"the list's member role", std::nullopt, {}, "MEMBER", self, false},
        {"nothing at all", std::nullopt, {}, "", self, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        HandoffWorld world(Start::standard);
        world.edit([&](MemorySeed &seed) {
            const QString id = "ws-probe";
            // An absent owner leaves out the whole detail row, not just the owner, so those cases
            // start at the roster.
            if (c.owner)
                seed.workspaceDetails[id] = {std::nullopt, "team", c.owner, 5, "free", "2026-06-01T09:00:00Z", {}, {}};
            for (const auto &[user, role] : c.roster)
                seed.workspaceRosters[id].append({user, "Someone", "someone@example.org", std::nullopt, role, "2026-06-01T09:00:00Z"});
            if (!c.listRole.isEmpty())
                seed.workspaces.append({id, "Probe", std::nullopt, c.listRole, std::nullopt, false});
        });
        EXPECT_EQ(world.transfers([&](MemoryTransferStore &s) { return s.administers(c.user, "ws-probe"); }), c.administers);
        // Asking makes nothing on first use.
        EXPECT_EQ(world.seed().workspaceRosters.count("ws-probe"), c.roster.isEmpty() ? 0u : 1u);
    }
}

TEST(MemoryTransfers, TargetsPutPersonalWorkspacesFirstThenNamesInAnyCase)
{
    HandoffWorld world(Start::standard);
    world.edit([](MemorySeed &seed) {
        seed.workspaceDetails.clear();
        seed.workspaces = {
            {"ws-b", "Bravo", QString("#111111"), "ADMIN", std::nullopt, false},
            {"ws-m", "Aardvark", std::nullopt, "MEMBER", std::nullopt, false},
            {"ws-a", "alpha", std::nullopt, "ADMIN", std::nullopt, false},
            {"ws-z", "Zed", std::nullopt, "ADMIN", std::nullopt, true},
            {"ws-a2", "Alpha", std::nullopt, "ADMIN", std::nullopt, false},
        };
    });
    // Aardvark is missing from the result because the user is a plain member there. Zed comes
    // first as the personal one despite its name, and alpha and Alpha tie once case is set aside.
    const QList<HandoffTarget> targets = world.transfers([](MemoryTransferStore &s) { return s.adminTargets(); });
    QStringList ids;
    for (const HandoffTarget &t : targets)
        ids << t.id;
    // Equal names keep their list order.
    EXPECT_EQ(ids, (QStringList{"ws-z", "ws-a", "ws-a2", "ws-b"}));
    EXPECT_EQ(targets[0], (HandoffTarget{"ws-z", "Zed", std::nullopt, true, "ADMIN"}));
    EXPECT_EQ(targets[3].color, "#111111");
}

TEST(MemoryTransfers, AMoveReportsWhatGoesAndPutsTheAppFirst)
{
    HandoffWorld world;
    world.edit([](MemorySeed &seed) {
        VornApp &app = seed.otherApps[teamWs][0];
        app.webDocId = "doc-site";
        app.visibility = "public";
        app.permissions = {PermissionsVisibility::public_, PermissionsAccess::view};
        VornDomain domain;
        domain.appId = teamApp;
        seed.domains << domain << domain;
    });
    const QStringList homeBefore = world.appIds("ws-personal");

    // A dry run reports the same move and changes nothing.
    const MemorySeed before = world.seed();
    // The new name is only white space and counts as none given. That is why this preview can
    // equal the report of the real move below, which passes no name, once the executed flag is
    // set.
    const TransferReport preview = world.move("team-app", teamWs, "ws-personal", QString("  "), true);
    EXPECT_EQ(world.seed(), before);
    EXPECT_FALSE(preview.executed);

    const TransferReport report = world.move("team-app", teamWs, "ws-personal");
    EXPECT_EQ(report.appId, teamApp); // found by its slug
    EXPECT_EQ(report.from, (TransferWorkspaceRef{teamWs, "The walk's team"}));
    EXPECT_EQ(report.to, (TransferWorkspaceRef{"ws-personal", "Personal"}));
    EXPECT_EQ(report.nameBefore, "team-app");
    EXPECT_EQ(report.nameAfter, "team-app");
    EXPECT_TRUE(report.executed);
    EXPECT_EQ(report.moved, (TransferMoved{1, 1, 2, 15}));
    EXPECT_EQ(report.unlinked, TransferUnlinked{});
    EXPECT_EQ(report.stays, TransferStays{});
    EXPECT_EQ(report.cloneUrl, world.seed().cloneUrl("team-app"));
    TransferReport dry = preview;
    dry.executed = true;
    EXPECT_EQ(dry, report);

    // Into the home workspace is into the seed's own list, first; kept as it was without a new name.
    EXPECT_EQ(world.appIds("ws-personal"), QStringList{teamApp} + homeBefore);
    // The home workspace's apps live in seed.apps and the team's in otherApps, so a move into or
    // out of home crosses between two lists.
    EXPECT_EQ(world.seed().apps.first().id, teamApp);
    EXPECT_TRUE(world.appsIn(teamWs).isEmpty());
    const VornApp kept = world.appsIn("ws-personal").first();
    EXPECT_EQ(kept.visibility, "public");
    EXPECT_EQ(kept.permissions, (Permissions{PermissionsVisibility::public_, PermissionsAccess::view}));

    // Out of the home workspace under a new name: a new address, shared as a new app.
    const TransferReport renamed = world.move(teamApp, "ws-personal", teamWs, QString(" crew-app\n"));
    // White space around the new name is dropped. Name, slug and clone address follow it,
    // visibility and permissions go back to those of a new app, and the display name and web
    // document stay.
    EXPECT_EQ(renamed.nameAfter, "crew-app");
    EXPECT_EQ(renamed.cloneUrl, world.seed().cloneUrl("crew-app"));
    EXPECT_EQ(world.appIds("ws-personal"), homeBefore);
    const VornApp moved = world.appsIn(teamWs).first();
    EXPECT_EQ(moved.name, "crew-app");
    EXPECT_EQ(moved.slug, "crew-app");
    EXPECT_EQ(moved.cloneUrl, world.seed().cloneUrl("crew-app"));
    EXPECT_EQ(moved.visibility, std::nullopt);
    EXPECT_EQ(moved.permissions, Permissions{});
    EXPECT_EQ(moved.displayName, "Team App");
    EXPECT_EQ(moved.webDocId, "doc-site");

    // Without a repository there is no clone address to report; a rename clears the old one.
    world.edit([](MemorySeed &seed) {
        for (VornApp &app : seed.apps)
            if (app.id == "a-4")
                app.cloneUrl = "https://elsewhere.example/old.git";
    });
    const TransferReport bare = world.move("a-4", "ws-personal", teamWs, QString("notes"));
    EXPECT_EQ(bare.cloneUrl, std::nullopt);
    EXPECT_EQ(bare.moved, (TransferMoved{0, 0, 0, 15}));
    EXPECT_EQ(world.appsIn(teamWs).first().cloneUrl, std::nullopt);
    // The app moved last stands first, ahead of the one that arrived earlier.
    EXPECT_EQ(world.appIds(teamWs), (QStringList{"a-4", teamApp}));
    // Moved back without a new name, it keeps the address it has.
    world.edit([](MemorySeed &seed) { seed.otherApps[teamWs][0].cloneUrl = "https://elsewhere.example/old.git"; });
    world.move("a-4", teamWs, "ws-personal");
    // The stored address is unlike the ones the seed builds from a name, so keeping it can be told
    // apart from making it anew.
    EXPECT_EQ(world.appsIn("ws-personal").first().cloneUrl, "https://elsewhere.example/old.git");
}

TEST(MemoryHandoffs, TheSeededOfferFromOutsideTheTeam)
{
    HandoffWorld world(Start::recipient);
    world.store->clear();
    // Looking at the link needs no sign-in.
    const HandoffPreview preview = run(world.handoffs.byToken(seededToken));
    EXPECT_EQ(preview.id, MemoryTransferSeed::offerId);
    EXPECT_EQ(preview.app, (HandoffApp{teamApp, "team-app", std::nullopt, "ocean"}));
    EXPECT_EQ(preview.fromWorkspace, (HandoffFromWorkspace{"The walk's team", QString("#F59E0B")}));
    EXPECT_EQ(preview.offeredByName, DemoPeople::userName);
    EXPECT_EQ(preview.message, "It is yours now.");
    EXPECT_EQ(preview.email, DemoPeople::recipientEmail);
    // The seeded offer was last sent a day before the moment it is built for, and a link lives for
    // seven days, which leaves six.
    EXPECT_EQ(preview.expiresAt, stamp(builtAt.addDays(6)));
    EXPECT_FALSE(preview.needsAccount);
    ASSERT_TRUE(preview.targets);
    // Targets are given because the profile's address is the one invited; being signed out makes
    // no difference to them.
    EXPECT_EQ(*preview.targets, (QList<HandoffTarget>{{juno, "Personal", QString("#10B981"), true, "ADMIN"}}));

    const MemorySeed before = world.seed();
    // A valid token does not replace the sign-in for these three, not even for the preview that
    // changes nothing.
    EXPECT_EQ(errorOf(world.handoffs.preview(seededToken, juno)), VornError::unauthorized());
    EXPECT_EQ(errorOf(world.handoffs.accept(seededToken, juno)), VornError::unauthorized());
    EXPECT_EQ(errorOf(world.handoffs.decline(seededToken)), VornError::unauthorized());
    EXPECT_EQ(world.seed(), before);

    // Someone else looking: no targets; an address without an account needs one.
    world.edit([](MemorySeed &seed) {
        // Two edits with separate effects: another profile address takes the targets away, and
        // removing the invited person's account makes needsAccount true.
        seed.profile.email = DemoPeople::userEmail;
        seed.accounts.removeFirst();
    });
    const HandoffPreview other = run(world.handoffs.byToken(seededToken));
    EXPECT_FALSE(other.targets);
    EXPECT_TRUE(other.needsAccount);
}

TEST(MemoryHandoffs, AcceptingMovesTheAppAndSpendsTheLink)
{
    HandoffWorld world(Start::recipient);
    // The target is trimmed before it is judged, so white space alone counts as no target. Below,
    // the same trimming lets a padded workspace id through.
    EXPECT_EQ(errorOf(world.handoffs.accept(seededToken, " \n")), offerError(400, "to_required"));

    const MemorySeed before = world.seed();
    const TransferReport preview = run(world.handoffs.preview(seededToken, juno));
    EXPECT_FALSE(preview.executed);
    EXPECT_EQ(world.seed(), before);

    const TransferReport report = run(world.handoffs.accept(seededToken, QString(" %1 ").arg(juno)));
    EXPECT_TRUE(report.executed);
    EXPECT_EQ(report.appId, teamApp);
    EXPECT_EQ(report.from, (TransferWorkspaceRef{teamWs, "The walk's team"}));
    EXPECT_EQ(report.to, (TransferWorkspaceRef{juno, "Personal"}));
    EXPECT_EQ(report.moved, (TransferMoved{0, 0, 0, 15}));
    EXPECT_EQ(report.cloneUrl, world.seed().cloneUrl("team-app"));
    EXPECT_EQ(world.appIds(juno), QStringList{teamApp});
    EXPECT_TRUE(world.appsIn(teamWs).isEmpty());
    const MemoryOfferRow row = world.offerRow(MemoryTransferSeed::offerId);
    EXPECT_EQ(row.status, "accepted");
    EXPECT_EQ(row.acceptedToTeamId, juno);

    // A spent link answers 410 for all three calls, which tells it apart from a token that no
    // offer holds, answered with 404.
    for (const VornError &error : {errorOf(world.handoffs.byToken(seededToken)), errorOf(world.handoffs.accept(seededToken, juno)),
                                   errorOf(world.handoffs.decline(seededToken))})
        EXPECT_EQ(error, offerError(410, "offer_gone"));
    EXPECT_EQ(errorOf(world.handoffs.byToken("no-such-link")), offerError(404, "not_found"));
}

TEST(MemoryHandoffs, AnOfferIsGoneOnceItsAppOrItsSenderIs)
{
    {
        HandoffWorld world(Start::recipient);
        world.edit([](MemorySeed &seed) { seed.otherApps[teamWs].clear(); });
        EXPECT_EQ(errorOf(world.handoffs.byToken(seededToken)), offerError(410, "offer_gone"));
        EXPECT_EQ(errorOf(world.handoffs.preview(seededToken, juno)), offerError(410, "offer_gone"));
        EXPECT_EQ(errorOf(world.handoffs.decline(seededToken)), offerError(410, "offer_gone"));
        // Resolving never marks the row.
        EXPECT_EQ(world.offerRow(MemoryTransferSeed::offerId).status, "pending");
    }
    {
        // The person who made the offer no longer administers the team.
        HandoffWorld world(Start::recipient);
        // Both places have to change, because owning the team in the detail or being ADMIN on the
        // roster would each be enough. Looking at the link still works, as it does not ask about
        // the sender; previewing the move and accepting do.
        world.edit([](MemorySeed &seed) {
            seed.workspaceDetails[teamWs].ownerId = "u-elsewhere";
            seed.workspaceRosters[teamWs][0].role = "MEMBER";
        });
        EXPECT_NO_THROW(run(world.handoffs.byToken(seededToken)));
        EXPECT_EQ(errorOf(world.handoffs.preview(seededToken, juno)), offerError(410, "offer_gone"));
        EXPECT_EQ(errorOf(world.handoffs.accept(seededToken, juno)), offerError(410, "offer_gone"));
        EXPECT_EQ(world.offerRow(MemoryTransferSeed::offerId).status, "pending");
        EXPECT_EQ(world.appIds(teamWs), QStringList{teamApp});
    }
    {
        HandoffWorld world(Start::recipient);
        // Exactly the expiry moment already counts as expired; a link is open only before it.
        world.clock = builtAt.addDays(6);
        EXPECT_EQ(errorOf(world.handoffs.byToken(seededToken)), offerError(410, "offer_gone"));
        EXPECT_EQ(world.offerRow(MemoryTransferSeed::offerId).status, "pending");
    }
    {
        HandoffWorld world(Start::recipient);
        EXPECT_EQ(run(world.handoffs.decline(seededToken)).status, "declined");
        EXPECT_EQ(errorOf(world.handoffs.accept(seededToken, juno)), offerError(410, "offer_gone"));
    }
}

TEST(MemoryHandoffs, OfferingResendingAndCancelling)
{
    HandoffWorld world;
    EXPECT_EQ(world.offers([](MemoryOfferStore &s) { return s.pendingOffer(teamApp); }), std::nullopt);

    // The address is trimmed and lower-cased before it is stored, and a message of white space
    // alone becomes none.
    const HandoffOffer made = world.offers([](MemoryOfferStore &s) { return s.createOffer("team-app", " Juno@Example.ORG\n", QString(" \t ")); });
    EXPECT_EQ(made.id, "offer-101");
    EXPECT_EQ(made.appId, teamApp); // the slug found it; the row keeps the id
    EXPECT_EQ(made.email, "juno@example.org");
    EXPECT_EQ(made.message, std::nullopt);
    EXPECT_EQ(made.offeredBy, DemoPeople::userId);
    EXPECT_EQ(made.offeredByName, DemoPeople::userName);
    EXPECT_EQ(made.status, "pending");
    EXPECT_EQ(made.createdAt, stamp(builtAt));
    EXPECT_EQ(made.lastSentAt, stamp(builtAt));
    EXPECT_EQ(made.expiresAt, stamp(builtAt.addDays(7)));
    const MemoryOfferRow row = world.offerRow("offer-101");
    // Ids and link tokens draw from one counter, so offer-101 is followed by link 102.
    EXPECT_EQ(row.token, "handoff-link-102");
    EXPECT_EQ(row.fromTeamId, teamWs);
    EXPECT_EQ(world.offers([](MemoryOfferStore &s) { return s.pendingOffer("team-app"); }), made);
    EXPECT_EQ(world.offerRefusal([](MemoryOfferStore &s) { s.createOffer(teamApp, "else@example.org", {}); }),
              offerError(409, "handoff_pending"));

    // Re-sending waits ten minutes from the last send, then mints a new link.
    world.clock = builtAt.addSecs(599);
    // 599 seconds is one short. The refusal keeps the old link and spends no number: the resend at
    // 600 seconds gets 103, next after 102.
    EXPECT_EQ(world.offerRefusal([](MemoryOfferStore &s) { s.resendOffer(teamApp, "offer-101"); }), offerError(429, "rate_limited"));
    world.clock = builtAt.addSecs(600);
    const HandoffOffer resent = world.offers([](MemoryOfferStore &s) { return s.resendOffer("team-app", "offer-101"); });
    EXPECT_EQ(resent.expiresAt, stamp(builtAt.addSecs(600).addDays(7)));
    EXPECT_EQ(resent.lastSentAt, stamp(builtAt.addSecs(600)));
    EXPECT_EQ(resent.createdAt, made.createdAt);
    EXPECT_EQ(world.offerRow("offer-101").token, "handoff-link-103");
    // The old token is overwritten, not marked, so it is unknown (404) rather than gone (410).
    EXPECT_EQ(errorOf(world.handoffs.byToken("handoff-link-102")), offerError(404, "not_found"));
    EXPECT_EQ(run(world.handoffs.byToken("handoff-link-103")).id, "offer-101");

    EXPECT_EQ(world.offers([](MemoryOfferStore &s) { return s.cancelOffer(teamApp, "offer-101"); }).status, "cancelled");
    EXPECT_EQ(world.offerRefusal([](MemoryOfferStore &s) { s.cancelOffer(teamApp, "offer-101"); }), offerError(410, "offer_gone"));
    EXPECT_EQ(world.offerRefusal([](MemoryOfferStore &s) { s.resendOffer(teamApp, "offer-101"); }), offerError(410, "offer_gone"));

    // A note of 500 characters goes; its surrounding white space does not count.
    const QString note = QString(500, u'n');
    // With the line break and the space the text is 502 characters long, but the limit applies to
    // the trimmed 500.
    const HandoffOffer second = world.offers([&](MemoryOfferStore &s) { return s.createOffer(teamApp, "juno@example.org", "\n" + note + " "); });
    EXPECT_EQ(second.message, note);

    // Past its expiry, nobody swept it: it can still be cancelled.
    world.clock = builtAt.addDays(8);
    // This offer was made 600 seconds after the start and ran out seven days later, so on day 8
    // its link is closed. The sender can cancel it all the same.
    EXPECT_EQ(errorOf(world.handoffs.byToken(world.offerRow(second.id).token)), offerError(410, "offer_gone"));
    EXPECT_EQ(world.offers([&](MemoryOfferStore &s) { return s.cancelOffer(teamApp, second.id); }).status, "cancelled");

    // The next offer sweeps an expired one first, and is made.
    const HandoffOffer third = world.offers([](MemoryOfferStore &s) { return s.createOffer(teamApp, "juno@example.org", {}); });
    // The third offer was made on day 8 and ends on day 15. On day 16 its row still says pending,
    // since time alone changes no row; making the next offer is what marks it expired, which frees
    // the app for a new one.
    world.clock = builtAt.addDays(16);
    EXPECT_EQ(world.offerRow(third.id).status, "pending");
    const HandoffOffer fourth = world.offers([](MemoryOfferStore &s) { return s.createOffer(teamApp, "juno@example.org", {}); });
    EXPECT_EQ(world.offerRow(third.id).status, "expired");
    EXPECT_EQ(world.offers([](MemoryOfferStore &s) { return s.pendingOffer(teamApp); }), fourth);
    // Rows stay in the list after they end, in the order they were made.
    QStringList statuses;
    for (const MemoryOfferRow &r : world.seed().appOffers)
        statuses << r.status;
    EXPECT_EQ(statuses, (QStringList{"cancelled", "cancelled", "expired", "pending"}));
}

TEST(MemoryHandoffs, AnOfferMadeHereIsTakenUpByItsInvitee)
{
    // The team makes the offer; the person it names signs in on the same platform and takes it.
    HandoffWorld world;
    world.edit([](MemorySeed &seed) { seed.accounts.append({DemoPeople::recipientEmail, "kelp"}); });
    world.offers([](MemoryOfferStore &s) { return s.createOffer(teamApp, DemoPeople::recipientEmail, QString("Yours")); });
    const QString token = world.offerRow("offer-101").token;
    // Holding the token is not enough: the signed-in profile still has the sender's address, so
    // accepting and declining are both refused.
    EXPECT_EQ(errorOf(world.handoffs.accept(token, "ws-personal")), offerError(403, "email_mismatch"));
    EXPECT_EQ(errorOf(world.handoffs.decline(token)), offerError(403, "email_mismatch"));

    world.edit([](MemorySeed &seed) { seed.profile.email = DemoPeople::recipientEmail.toUpper(); });
    const HandoffPreview preview = run(world.handoffs.byToken(token));
    EXPECT_FALSE(preview.needsAccount);
    ASSERT_TRUE(preview.targets);
    EXPECT_EQ(preview.targets->first().id, "ws-personal");
    // The refused attempt leaves the offer open, so the next call can still accept it under a new
    // name.
    EXPECT_EQ(errorOf(world.handoffs.accept(token, teamWs)), offerError(400, "same_workspace"));
    const TransferReport report = run(world.handoffs.accept(token, "ws-personal", QString("my-team-app")));
    EXPECT_EQ(report.nameAfter, "my-team-app");
    EXPECT_EQ(world.appsIn("ws-personal").first().name, "my-team-app");
    EXPECT_EQ(world.offerRow("offer-101").acceptedToTeamId, "ws-personal");
}

TEST(MemoryHandoffs, EveryRefusalOfOffersAndMovesLeavesTheStateAsItWas)
{
    // Wraps a store call as a function from world to error, so the table can hold it and run it
    // later. The call is captured by value because it must outlive this expression.
    const auto offer = [](auto call) { return [call](HandoffWorld &w) { return w.offerRefusal(call); }; };
    // The strings are captured by value for the same reason. The move goes through the offer
    // store's transfers member, which lets offerRefusal catch the error here too. The last
    // argument, false, makes it a real move, not a dry run.
    const auto transfer = [](QString app, QString from, QString to, bool sourceAdmin, bool viaOffer, std::optional<QString> name = {}) {
        return [=](HandoffWorld &w) {
            return w.offerRefusal([&](MemoryOfferStore &s) {
                s.transfers.runTransfer(app, from, to, DemoPeople::userId, sourceAdmin, viaOffer, name, false);
            });
        };
    };
    // A status of "building" is what makes an app count as deploying.
    const auto busy = [](MemorySeed &seed) { seed.otherApps[teamWs][0].status = "building"; };
    // Removes the user as owner and as roster administrator; leaving either would still grant the
    // right.
    const auto notAdmin = [](MemorySeed &seed) {
        seed.workspaceDetails[teamWs].ownerId = "u-elsewhere";
        seed.workspaceRosters[teamWs][0].role = "MEMBER";
    };
    // Leaves two rows: the open seeded offer and a changed copy of it that was accepted. The copy
    // gets its own id and token so that each can be addressed alone. The list holds its own copy
    // of row, so the later edits don't reach the first entry.
    const auto pending = [](MemorySeed &seed) {
        MemoryOfferRow row = MemoryTransferSeed::offer(builtAt);
        seed.appOffers = {row};
        row.id = "offer-done";
        row.token = "done-link";
        row.status = "accepted";
        seed.appOffers.append(row);
    };
    // Takes the name in the home workspace, which is where the move that trips over it is headed.
    const auto nameTaken = [](MemorySeed &seed) { seed.apps[0].name = "team-app"; };
    const auto badName = [](MemorySeed &seed) { seed.otherApps[teamWs][0].name = "Team App"; };
    const auto none = [](MemorySeed &) {};
    const QString longNote(501, u'n');
    // Checks in their order: each case passes the checks before the one it trips.
    const struct {
        const char *label;
        Start seed;
        std::function<void(MemorySeed &)> setup;
        std::function<VornError(HandoffWorld &)> call;
        VornError error;
    } cases[] = {
        {"create, app elsewhere", Start::team, none, offer([](auto &s) { s.createOffer("a-1", "x@y.org", {}); }), offerError(404, "not_found")},
        {"create, not an administrator", Start::team, notAdmin, offer([](auto &s) { s.createOffer(teamApp, "x", {}); }), offerError(403, "admin_role_required")},
        {"create, no dot in the domain", Start::team, none, offer([](auto &s) { s.createOffer(teamApp, "x@localhost", {}); }), offerError(400, "bad_request")},
        {"create, 501 characters", Start::team, none, offer([&](auto &s) { s.createOffer(teamApp, "x@y.org", longNote); }), offerError(400, "bad_request")},
        {"create, to oneself", Start::team, busy, offer([](auto &s) { s.createOffer(teamApp, DemoPeople::userEmail.toUpper(), {}); }), offerError(409, "self_handoff")},
        {"create, to a member", Start::team, busy, offer([](auto &s) { s.createOffer(teamApp, "SOL@example.org", {}); }), offerError(409, "already_member")},
        {"create, deploying", Start::team, busy, offer([](auto &s) { s.createOffer(teamApp, "x@y.org", {}); }), offerError(409, "deploy_in_flight")},
        {"create, one pending", Start::team, pending, offer([](auto &s) { s.createOffer(teamApp, "x@y.org", {}); }), offerError(409, "handoff_pending")},
        {"cancel, app elsewhere", Start::team, pending, offer([](auto &s) { s.cancelOffer("a-1", "offer-team-1"); }), offerError(404, "not_found")},
        {"cancel, not an administrator", Start::team, notAdmin, offer([](auto &s) { s.cancelOffer(teamApp, "offer-none"); }), offerError(403, "admin_role_required")},
        {"cancel, another app's offer", Start::standard, pending, offer([](auto &s) { s.cancelOffer("a-1", "offer-team-1"); }), offerError(404, "not_found")},
        {"cancel, accepted", Start::team, pending, offer([](auto &s) { s.cancelOffer(teamApp, "offer-done"); }), offerError(410, "offer_gone")},
        {"resend, accepted", Start::team, pending, offer([](auto &s) { s.resendOffer(teamApp, "offer-done"); }), offerError(410, "offer_gone")},
        {"resend, too soon", Start::team, [](MemorySeed &seed) { seed.appOffers = {MemoryTransferSeed::offer(builtAt.addSecs(86400 - 599))}; },
         offer([](auto &s) { s.resendOffer(teamApp, "offer-team-1"); }), offerError(429, "rate_limited")},
        {"preview, no such link", Start::recipient, none, offer([](auto &s) { s.handoffPreview("none"); }), offerError(404, "not_found")},
        {"preview, taken up", Start::team, pending, offer([](auto &s) { s.handoffPreview("done-link"); }), offerError(410, "offer_gone")},
        {"accept, someone else", Start::team, pending, offer([](auto &s) { s.acceptOffer(seededToken, "", {}, false); }), offerError(403, "email_mismatch")},
        {"accept, nowhere", Start::recipient, none, offer([](auto &s) { s.acceptOffer(seededToken, " ", {}, false); }), offerError(400, "to_required")},
        {"accept, into a team the person is outside", Start::recipient, none, offer([](auto &s) { s.acceptOffer(seededToken, teamWs, {}, false); }), offerError(400, "unknown_target")},
        {"decline, someone else", Start::team, pending, offer([](auto &s) { s.declineOffer(seededToken); }), offerError(403, "email_mismatch")},
        {"move, a workspace without apps", Start::team, none, transfer(teamApp, "ws-none", teamWs, false, false), offerError(404, "not_found")},
        {"move, no such app", Start::team, none, transfer("a-none", teamWs, "ws-personal", false, true), offerError(404, "not_found")},
        {"move, the sender lost the team", Start::team, none, transfer(teamApp, teamWs, "ws-none", false, true), offerError(410, "offer_gone")},
        {"move, the mover is no administrator", Start::team, none, transfer(teamApp, teamWs, "ws-none", false, false), offerError(403, "admin_role_required")},
        {"move, outside the list before the same one", Start::recipient, none, transfer(teamApp, teamWs, teamWs, true, true), offerError(400, "unknown_target")},
        {"move, the same workspace", Start::team, none, transfer(teamApp, teamWs, teamWs, true, false, QString("Bad Name")), offerError(400, "same_workspace")},
        {"move, no right in the target", Start::team, notAdmin, transfer("a-1", "ws-personal", teamWs, true, false, QString("Bad Name")), offerError(403, "target_admin_role_required")},
        {"move, a capital", Start::team, busy, transfer(teamApp, teamWs, "ws-personal", true, false, QString("Crew")), offerError(400, "invalid_name")},
        {"move, 64 characters", Start::team, none, transfer(teamApp, teamWs, "ws-personal", true, false, QString(64, u'c')), offerError(400, "invalid_name")},
        {"move, an old name that is no slug", Start::team, badName, transfer(teamApp, teamWs, "ws-personal", true, false), offerError(400, "invalid_name")},
        {"move, deploying", Start::team, [&](MemorySeed &seed) { busy(seed); nameTaken(seed); }, transfer(teamApp, teamWs, "ws-personal", true, false), offerError(409, "deploy_in_flight")},
        {"move, the name is taken", Start::team, nameTaken, transfer(teamApp, teamWs, "ws-personal", true, false, QString(" \n")), offerError(409, "name_taken")},
    };
    // Several rows are broken in more than one way to fix which check wins. Offering to oneself
    // while the app is building gives self_handoff, not deploy_in_flight; a deploying app whose
    // name is also taken gives deploy_in_flight; and moving to the same workspace under a bad name
    // gives same_workspace.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A new world per case also restarts the id counter, so the probe at the end must get 101,
        // the first number, if the refused call took none.
        HandoffWorld world(c.seed);
        world.edit(c.setup);
        const MemorySeed before = world.seed();
        EXPECT_EQ(c.call(world), c.error);
        EXPECT_EQ(world.seed(), before);
        // No id was spent either.
        EXPECT_EQ(world.state->nextId("probe"), "probe-101");
    }

    // Only the refusal of a second offer has swept an expired one first.
    HandoffWorld world;
    // An offer has six days left at the moment it is built for, so one built for eight days ago
    // ran out two days ago. Making a third offer marks it expired, then meets the live one and is
    // refused, and the mark stays.
    world.edit([](MemorySeed &seed) {
        seed.appOffers = {MemoryTransferSeed::offer(builtAt.addDays(-8)), MemoryTransferSeed::offer(builtAt)};
        seed.appOffers[1].id = "offer-live";
        seed.appOffers[1].token = "live-link";
    });
    EXPECT_EQ(world.offerRefusal([](MemoryOfferStore &s) { s.createOffer(teamApp, "x@y.org", {}); }), offerError(409, "handoff_pending"));
    EXPECT_EQ(world.seed().appOffers[0].status, "expired");
    EXPECT_EQ(world.seed().appOffers[1].status, "pending");
}

TEST(MemoryHandoffs, TheBackendHandsOutTheService)
{
    // On the real clock: the seed built now holds an offer open for six days from now.
    MemoryBackend backend(MemorySeed::asHandoffRecipient(DemoSecrets{}), std::make_shared<MemoryCredentialStore>(),
                          QUrl("https://harbex.test"));
    EXPECT_EQ(run(backend.handoffs()->byToken(seededToken)).id, MemoryTransferSeed::offerId);
    EXPECT_EQ(errorOf(backend.handoffs()->accept(seededToken, juno)), VornError::unauthorized());
    // The service reads this same credential store, so saving tokens signs it in without building
    // a new backend.
    backend.credentials()->save({"a", "r", 1});
    EXPECT_TRUE(run(backend.handoffs()->accept(seededToken, juno)).executed);
    EXPECT_EQ(backend.appsIn(juno).first().id, teamApp);
}

TEST(MemoryHandoffs, EightThreadsKeepTheMemberLimitUniqueIdsAndOnePendingOfferPerApp)
{
    // The team workspace (five places: two members and the seeded invite) with four apps; every
    // thread invites, revokes its own invites, changes the second member's role, offers apps and
    // calls its own offers off, and after each step reads the rules back in one turn.
    MemorySeed seed = seedOf(Start::team);
    QStringList apps{teamApp};
    // Each copy of the team's app gets its own id, because the limit of one pending offer is kept
    // per app id. Three copies and the original make four.
    for (int i = 1; i < 4; ++i) {
        VornApp app = MemoryTransferSeed::teamApp(seed);
        app.id = teamApp + QString::number(i);
        app.name = app.slug = QStringLiteral("team-app-%1").arg(i);
        seed.otherApps[teamWs].append(app);
        apps << app.id;
    }
    const auto state = MemoryState::create(seed);
    // Time stands still, so no offer runs out during the test; an app is freed for a new offer
    // only by a cancel.
    state->setWorkspacesClock([] { return builtAt; });
    state->transact([](MemoryState::Turn &turn) { turn.fields.activeWorkspaceId = teamWs; });

    constexpr int threadCount = 8;
    constexpr int steps = 2000;
    std::atomic<int> brokenRules{0}, unexpected{0}, invitesMade{0}, offersMade{0};
    // One list per thread, created before the threads start. Each thread appends only to its own,
    // so no lock is needed.
    std::vector<QStringList> minted(threadCount);
    const QStringList roles{"ADMIN", "MEMBER", "READ_ONLY"};
    // The two refusals that random play is expected to meet. Another one, or another kind of
    // error, is counted as unexpected.
    const QSet<QString> expectedRefusals{"member_limit", "handoff_pending"};

    const auto worker = [&](int index) {
        // A fixed seed per thread makes its random choices repeatable, though the interleaving of
        // the threads still varies.
        std::mt19937 random(index + 1);
        QStringList openInvites;
        QList<std::pair<QString, QString>> openOffers; // app, offer
        for (int step = 0; step < steps; ++step) {
            // Thread and step make each address unique, so no call meets an address used in an
            // earlier step.
            const QString address = QStringLiteral("t%1-%2@example.org").arg(index).arg(step);
            try {
                switch (random() % 5) {
                case 0: {
                    const WorkspaceInvite made = withWorkspaceStore(*state, [&](MemoryWorkspaceStore &s) { return s.createInvite(teamWs, address, "MEMBER"); });
                    // Reached only when the invite was made: a refusal throws first, so the ids
                    // and the count cover successes alone.
                    openInvites << made.id;
                    minted[index] << made.id;
                    ++invitesMade;
                    break;
                }
                case 1:
                    // takeLast removes the id from this thread's own list, so no thread revokes an
                    // invite twice or one made by another.
                    if (!openInvites.isEmpty())
                        withWorkspaceStore(*state, [&](MemoryWorkspaceStore &s) { s.revokeInvite(teamWs, openInvites.takeLast()); });
                    break;
                case 2:
                    withWorkspaceStore(*state, [&](MemoryWorkspaceStore &s) {
                        return s.setMemberRole(teamWs, MemoryWorkspacesSeed::secondMemberId, roles[int(random() % 3)]);
                    });
                    break;
                case 3: {
                    const QString app = apps[int(random() % apps.size())];
                    const HandoffOffer made = withOffers(*state, [&](MemoryOfferStore &s) { return s.createOffer(app, address, {}); });
                    openOffers.append({app, made.id});
                    minted[index] << made.id;
                    ++offersMade;
                    break;
                }
                default:
                    if (!openOffers.isEmpty()) {
                        const auto [app, offer] = openOffers.takeLast();
                        withOffers(*state, [&](MemoryOfferStore &s) { return s.cancelOffer(app, offer); });
                    }
                }
            } catch (const VornError &error) {
                // Errors are counted here and asserted on the main thread after the join. An
                // exception of another type would leave the thread function and end the program.
                if (error.kind() != VornError::Kind::rejected || !expectedRefusals.contains(error.text()))
                    ++unexpected;
            }
            // Runs in one turn, so no other thread can change the state between the two counts.
            // Members and open invites share the places: two members and the seeded invite take
            // three of five, leaving room for two more invites.
            const bool kept = withOffers(*state, [&](MemoryOfferStore &s) {
                qsizetype taken = s.workspaces.roster(teamWs).size();
                for (const MemoryInviteRow &row : s.turn.fields.seed.workspaceInvites[teamWs])
                    taken += s.workspaces.isOpen(row) ? 1 : 0;
                // Offers that are no longer pending add 0, so an app may appear here without an
                // open offer; only a sum above 1 breaks the rule.
                std::map<QString, int> pending;
                for (const MemoryOfferRow &row : s.turn.fields.seed.appOffers)
                    pending[row.appId] += row.status == u"pending" ? 1 : 0;
                return taken <= s.workspaces.workspaceDetailRows(teamWs).maxMembers
                       && std::all_of(pending.begin(), pending.end(), [](const auto &entry) { return entry.second <= 1; });
            });
            if (!kept)
                ++brokenRules;
        }
    };
    std::vector<std::thread> threads;
    for (int index = 0; index < threadCount; ++index)
        threads.emplace_back(worker, index);
    // Joining first makes the threads' writes visible here, so the minted lists can be read
    // without a lock.
    for (std::thread &thread : threads)
        thread.join();

    EXPECT_EQ(brokenRules.load(), 0);
    EXPECT_EQ(unexpected.load(), 0);
    // Both kinds ran often enough to meet their limits.
    EXPECT_GT(invitesMade.load(), 100);
    EXPECT_GT(offersMade.load(), 100);
    std::set<QString> ids, tokens;
    size_t idCount = 0;
    // A set drops repeats, so its size equals the number of ids only if no two are the same,
    // across threads and across invites and offers alike.
    for (const QStringList &list : minted) {
        idCount += size_t(list.size());
        ids.insert(list.begin(), list.end());
    }
    EXPECT_EQ(ids.size(), idCount);
    const MemorySeed after = state->transact([](MemoryState::Turn &turn) { return turn.fields.seed; });
    // Tokens are counted over the rows left in the state, the seeded invite's among them, and
    // invites and offers share one set.
    size_t tokenCount = 0;
    for (const MemoryInviteRow &row : after.workspaceInvites.at(teamWs)) {
        tokens.insert(row.token);
        ++tokenCount;
    }
    for (const MemoryOfferRow &row : after.appOffers) {
        tokens.insert(row.token);
        ++tokenCount;
    }
    EXPECT_EQ(tokens.size(), tokenCount);
    // Cancelling keeps the row and the team seed starts with no offers, so the list holds exactly
    // one row per offer made.
    EXPECT_EQ(size_t(after.appOffers.size()), size_t(offersMade.load()));
}
