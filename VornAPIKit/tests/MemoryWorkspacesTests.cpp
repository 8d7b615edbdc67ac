/*
 * Checks the in-memory workspaces service against fixed answers: names, ids, dates, error codes
 * and the state left behind. A test builds a WorkspacesWorld, which ties one state, one credential
 * store and a settable clock to the service, then calls it through run() for a result or errorOf()
 * for a refusal. What the service does not return, such as the active workspace or an invite
 * token, is read from the state inside transact(). Expected ids like ws-101 depend on how many ids
 * the same world spent earlier, so adding or moving a call can shift the numbers after it.
 */
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Memory/MemoryWorkspaceStore.h"
#include "VornAPIKit/Memory/MemoryWorkspacesService.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Expected dates are worked out from this moment: invites expire 7 days later (2026-10-08) and a
// deleted workspace is purged after 30 (2026-10-31). Changing it means changing those texts as
// well.
const QDateTime seededAt = QDateTime::fromString("2026-10-01T12:00:00Z", Qt::ISODate);
const QString team = MemoryWorkspacesSeed::teamId;

enum class Seed { standard, team };

// One in-memory state on a hand-stepped clock, signed in by hand (so the id counter is fresh).
struct WorkspacesWorld {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    std::shared_ptr<MemoryState> state;
    QDateTime clock = seededAt;
    // Declared after state and store, because members are initialised in declaration order and
    // this one is built from both.
    MemoryWorkspacesService workspaces;

    explicit WorkspacesWorld(Seed seed = Seed::standard)
        : state(MemoryState::create(seed == Seed::team ? MemorySeed::withTeamWorkspace(DemoSecrets{}, seededAt)
                                                       : MemorySeed::makeDefault(DemoSecrets{}, seededAt))),
          workspaces(state, store, QUrl("https://harbex.test"))
    {
        // The callback reads the clock field of this very world, so the world has to stay in place
        // while the state is in use. Assigning a new time to clock takes effect from the next
        // reading on.
        state->setWorkspacesClock([this] { return clock; });
    }

    struct Snapshot {
        QList<Workspace> list;
        std::map<QString, MemoryWorkspaceDetail> details;
        std::map<QString, QList<MemoryRosterRow>> rosters;
        std::map<QString, QList<MemoryInviteRow>> invites;
        std::map<QString, WorkspaceProfile> profiles;
        QString active;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot()
    {
        // Copies the fields out within one transaction, so the result stays as it was while later
        // calls change the state. Values are matched to members by position.
        return state->transact([](MemoryState::Turn &turn) {
            const MemorySeed &s = turn.fields.seed;
            return Snapshot{s.workspaces,        s.workspaceDetails, s.workspaceRosters, s.workspaceInvites,
                            s.workspaceProfiles, turn.fields.activeWorkspaceId};
        });
    }
    // Details and rosters are made on first use; made here, they do not count as a change.
    void touchEveryWorkspace()
    {
        withWorkspaceStore(*state, [](MemoryWorkspaceStore &s) {
            for (const Workspace &w : QList<Workspace>(s.turn.fields.seed.workspaces))
                s.workspaceDetail(w.id);
        });
    }
    // Reads the token from the stored row, for tests that follow an invite's link. An unknown
    // invite id gives an empty string. The lookup by operator[] adds an empty list for an unknown
    // workspace, which a later snapshot would show as a change.
    QString inviteToken(const QString &workspace, const QString &inviteId)
    {
        return state->transact([&](MemoryState::Turn &turn) {
            for (const MemoryInviteRow &row : turn.fields.seed.workspaceInvites[workspace])
                if (row.id == inviteId)
                    return row.token;
            return QString();
        });
    }
};

VornError workspaceRefused(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

} // namespace

// The standard seed gives ws-harbex a roster of three with the user first, and ws-personal the
// user alone. The detail read at the end has to agree with the roster: three rows, memberCount 3.
TEST(MemoryWorkspaces, LookupsBuildDetailsAndRostersOnFirstUse)
{
    WorkspacesWorld world;
    const QList<WorkspaceMember> members = run(world.workspaces.members("ws-harbex"));
    ASSERT_EQ(members.size(), 3);
    EXPECT_EQ(members[0].id, DemoPeople::userId);
    EXPECT_EQ(members[0].role, "ADMIN");
    EXPECT_TRUE(members[0].isSelf);
    EXPECT_TRUE(members[0].isOwner);
    EXPECT_EQ(members[1].role, "MEMBER");
    EXPECT_EQ(members[2].joinedAt, "2026-06-01T09:00:00Z");

    const QList<WorkspaceMember> alone = run(world.workspaces.members("ws-personal"));
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(alone[0].id, DemoPeople::userId);

    // "ws-team" is outside the default list: refused, yet its outside row reads from the detail.
    EXPECT_EQ(errorOf(world.workspaces.get(team)), workspaceRefused(404, "not_found"));
    const Workspace outside = withWorkspaceStore(*world.state, [](MemoryWorkspaceStore &s) { return s.outsideRow(team, "MEMBER"); });
    EXPECT_EQ(outside, (Workspace{team, "The walk's team", QString("#F59E0B"), "MEMBER", std::nullopt, false}));

    const WorkspaceDetail detail = run(world.workspaces.get("ws-harbex"));
    EXPECT_EQ(detail.memberCount, 3);
    EXPECT_EQ(detail.maxMembers, 25);
    EXPECT_EQ(detail.plan, "ultra");
    EXPECT_TRUE(detail.isOwner);
    // The URL is put together from the base address and the id without a membership check, so it
    // works even for the workspace that get() has just refused.
    EXPECT_EQ(world.workspaces.exportURL(team).toString(), "https://harbex.test/api/workspaces/ws-team/export");
}

TEST(MemoryWorkspaces, CreatingAndAdministering)
{
    WorkspacesWorld world;
    const WorkspaceDetail made = run(world.workspaces.create("  Crew \n", QString("")));
    EXPECT_EQ(made.id, "ws-101");
    EXPECT_EQ(made.name, "Crew");
    EXPECT_EQ(made.color, std::nullopt);
    // An image takes its id from the same counter as workspaces, so these two uploads get 102 and
    // 103. Empty name and data are accepted; it is the type that gets refused in the table below.
    EXPECT_EQ(run(world.workspaces.setImage(made.id, "any", "any.png", "image/png")).imageUrl, "/images/mem-ws-image-102/file");
    EXPECT_EQ(run(world.workspaces.setImage(made.id, "", "", "image/png")),
              (WorkspaceImage{std::nullopt, QString("/images/mem-ws-image-103/file")}));
    EXPECT_EQ(run(world.workspaces.list()).last().id, "ws-101");

    // The same name again is the same workspace, made active, with no id spent.
    run(world.workspaces.create("Personal"));
    EXPECT_EQ(world.snapshot().active, "ws-personal");
    EXPECT_EQ(run(world.workspaces.create("Crew", QString("#123456"))).id, "ws-101");
    EXPECT_EQ(world.snapshot().active, "ws-101");
    // 101 went to Crew, 102 and 103 to its images, and the two repeated creates took none, so the
    // next id is 104. The colour keeps its mixed case, unlike a profile's accent, which is
    // lowered.
    EXPECT_EQ(run(world.workspaces.create("Other", QString("#a1B2c3"))).id, "ws-104");
    EXPECT_EQ(run(world.workspaces.get("ws-104")).color, "#a1B2c3");

    // For colour and description an empty string clears the value, while nullopt passes no new
    // one. A name cannot be cleared this way: an empty one is refused as invalid_name.
    const WorkspaceDetail updated = run(world.workspaces.update("ws-104", QString("Renamed"), QString(""), QString("")));
    EXPECT_EQ(updated.name, "Renamed");
    EXPECT_EQ(updated.color, std::nullopt);
    EXPECT_EQ(updated.description, std::nullopt);
    EXPECT_EQ(run(world.workspaces.update("ws-104", std::nullopt, std::nullopt, QString(" About "))).description, "About");
    EXPECT_EQ(run(world.workspaces.removeImage("ws-101")), (WorkspaceImage{QString("ws-101"), std::nullopt}));

    EXPECT_EQ(run(world.workspaces.profile("ws-101")), WorkspaceProfile{});
    WorkspaceProfile profile;
    // Outer blanks go and the inner run of three spaces becomes one. Reading the profile back
    // later must give this cleaned form and not the input.
    profile.businessName = "  Walk   Co ";
    profile.accent = "#ABCDEF";
    const WorkspaceProfile stored = run(world.workspaces.setProfile("ws-101", profile));
    EXPECT_EQ(stored.businessName, "Walk Co");
    EXPECT_EQ(stored.accent, "#abcdef");
    EXPECT_EQ(run(world.workspaces.profile("ws-101")), stored);

    // Deleting a workspace that is not active keeps the active one.
    run(world.workspaces.create("Crew"));
    // Creating Crew again has just made ws-101 active, so ws-104 is the one not in use. The purge
    // date is the clock plus 30 days: 1 October 12:00 becomes 31 October 12:00.
    const WorkspaceDeleted deleted = run(world.workspaces.delete_("ws-104"));
    EXPECT_EQ(deleted.currentWorkspaceId, "ws-101");
    EXPECT_EQ(deleted.purgeAfter, "2026-10-31T12:00:00Z");
    EXPECT_EQ(run(world.workspaces.list()).last().id, "ws-101");
    // Deleting the active one moves to the personal workspace.
    EXPECT_EQ(run(world.workspaces.delete_("ws-101")).currentWorkspaceId, "ws-personal");
}

// Follows ownership from the user to the second member. The order counts: a transfer needs another
// administrator as its target, so the promotion comes first, and leaving is refused until
// ownership has gone.
TEST(MemoryWorkspaces, OwnershipAndLeavingOnTheTeamSeed)
{
    WorkspacesWorld world(Seed::team);
    EXPECT_EQ(world.snapshot().active, "ws-personal");
    const QString second = MemoryWorkspacesSeed::secondMemberId;
    EXPECT_EQ(errorOf(world.workspaces.transfer(team, second)), workspaceRefused(409, "not_admin_target"));
    EXPECT_EQ(errorOf(world.workspaces.transfer(team, DemoPeople::userId)), workspaceRefused(409, "not_admin_target"));
    EXPECT_EQ(errorOf(world.workspaces.leave(team)), workspaceRefused(409, "owner_protected"));

    // The owner stays protected even beside another administrator.
    EXPECT_EQ(run(world.workspaces.setRole(team, second, "ADMIN")).role, "ADMIN");
    EXPECT_EQ(errorOf(world.workspaces.setRole(team, DemoPeople::userId, "MEMBER")), workspaceRefused(409, "owner_protected"));
    EXPECT_EQ(run(world.workspaces.transfer(team, second)), (WorkspaceTransfer{team, second}));
    EXPECT_EQ(errorOf(world.workspaces.transfer(team, second)), workspaceRefused(403, "forbidden"));
    EXPECT_EQ(errorOf(world.workspaces.delete_(team)), workspaceRefused(403, "forbidden"));

    run(world.workspaces.create("Elsewhere"));
    // Whatever workspace was active after the create, leaving ends in ws-personal, in the answer
    // as in the state. Deleting differs: there an active workspace that was not the one deleted
    // stayed active.
    const WorkspaceLeft left = run(world.workspaces.leave(team));
    EXPECT_EQ(left.currentWorkspaceId, "ws-personal");
    EXPECT_EQ(world.snapshot().active, "ws-personal");
    const auto ids = [&] {
        QStringList list;
        for (const Workspace &w : run(world.workspaces.list()))
            list << w.id;
        return list;
    }();
    EXPECT_FALSE(ids.contains(team));
    const auto rosters = world.snapshot().rosters;
    EXPECT_EQ(rosters.at(team).size(), 1);
    EXPECT_EQ(rosters.at(team)[0].userId, second);
}

// An owner who is also the last administrator gets owner_protected, as the test above shows, so
// last_admin can be reached here just because the user is no longer the owner.
TEST(MemoryWorkspaces, TheLastAdministratorStays)
{
    WorkspacesWorld world(Seed::team);
    const QString second = MemoryWorkspacesSeed::secondMemberId;
    // A workspace the user administers without owning it: the roster's only administrator.
    world.state->transact([](MemoryState::Turn &turn) { turn.fields.seed.workspaceDetails[team].ownerId = "u-elsewhere"; });
    EXPECT_EQ(errorOf(world.workspaces.setRole(team, DemoPeople::userId, "MEMBER")), workspaceRefused(409, "last_admin"));
    EXPECT_EQ(errorOf(world.workspaces.leave(team)), workspaceRefused(409, "last_admin"));
    // Removing yourself is a bad request here, yet for an owner the same call gives
    // owner_protected in the refusal table, so the owner check comes before this one.
    EXPECT_EQ(errorOf(world.workspaces.removeMember(team, DemoPeople::userId)), workspaceRefused(400, "bad_request"));
    run(world.workspaces.setRole(team, second, "ADMIN"));
    EXPECT_EQ(run(world.workspaces.setRole(team, DemoPeople::userId, "READ_ONLY")).role, "READ_ONLY");
    // Now only a reader: no more administration.
    EXPECT_EQ(errorOf(world.workspaces.setRole(team, second, "MEMBER")), workspaceRefused(403, "forbidden"));
    EXPECT_EQ(errorOf(world.workspaces.invites(team)), workspaceRefused(403, "forbidden"));
}

TEST(MemoryWorkspaces, InvitesTheirLimitAndTheirClock)
{
    WorkspacesWorld world(Seed::team);
    // Two members and the seeded invite against a limit of 5.
    const WorkspaceInvite first = run(world.workspaces.invite(team, " One@Example.org\n"));
    EXPECT_EQ(first.id, "inv-101");
    EXPECT_EQ(first.email, "one@example.org");
    EXPECT_EQ(first.role, "MEMBER");
    EXPECT_EQ(first.expiresAt, "2026-10-08T12:00:00Z");
    EXPECT_EQ(run(world.workspaces.invite(team, "two@example.org", "READ_ONLY")).id, "inv-103");
    // Open invites hold seats: 2 members, the seeded invite, inv-101 and inv-103 make 5. An
    // accepted call moves the counter by two and this refused one by none, so after inv-103 the
    // next is inv-105, once the revoke has freed a seat.
    EXPECT_EQ(errorOf(world.workspaces.invite(team, "three@example.org")), workspaceRefused(409, "member_limit"));
    run(world.workspaces.revokeInvite(team, "inv-103"));
    EXPECT_EQ(run(world.workspaces.invite(team, "three@example.org")).id, "inv-105");
    EXPECT_EQ(run(world.workspaces.invites(team)).size(), 3);

    // Again 2 members and 3 invites fill the limit, yet the codes are already_invited and
    // already_member, so both are tested before the limit. Addresses are compared without regard
    // to case.
    EXPECT_EQ(errorOf(world.workspaces.invite(team, MemoryWorkspacesSeed::inviteEmail.toUpper(), "MEMBER")),
              workspaceRefused(409, "already_invited"));
    EXPECT_EQ(errorOf(world.workspaces.invite(team, "SOL@example.org", "MEMBER")), workspaceRefused(409, "already_member"));
    run(world.workspaces.revokeInvite(team, MemoryWorkspacesSeed::inviteId));
    EXPECT_EQ(run(world.workspaces.invite(team, MemoryWorkspacesSeed::inviteEmail)).email, MemoryWorkspacesSeed::inviteEmail);

    // Re-sending: the first invite was sent now; 599 s later is too soon, 600 s is not.
    world.clock = seededAt.addSecs(599);
    EXPECT_EQ(errorOf(world.workspaces.resendInvite(team, "inv-101")), workspaceRefused(429, "rate_limited"));
    world.clock = seededAt.addSecs(600);
    // A resend sets the expiry to 7 days after the new sending time, 12:00 plus 600 s being 12:10.
    // It also restarts the wait, so another try at the same moment is refused.
    EXPECT_EQ(run(world.workspaces.resendInvite(team, "inv-101")).expiresAt, "2026-10-08T12:10:00Z");
    EXPECT_EQ(errorOf(world.workspaces.resendInvite(team, "inv-101")), workspaceRefused(429, "rate_limited"));

    // Past its expiry an invite is no longer open, yet it can be sent again.
    world.clock = seededAt.addSecs(600 + 604800);
    // 604800 s are 7 days, so the clock stands exactly on the new expiry of inv-101: an invite is
    // closed from that very second. The others were due ten minutes earlier.
    EXPECT_TRUE(run(world.workspaces.invites(team)).isEmpty());
    // Read before the resend and used again after it, so the test also requires that a resend
    // keeps the link a person already has.
    const QString token = world.inviteToken(team, "inv-101");
    EXPECT_TRUE(token.startsWith("invite-link-"));
    EXPECT_EQ(errorOf(world.workspaces.inviteByToken(token)), workspaceRefused(410, "invite_gone"));
    run(world.workspaces.resendInvite(team, "inv-101"));
    EXPECT_EQ(run(world.workspaces.inviteByToken(token)).email, "one@example.org");
    EXPECT_EQ(errorOf(world.workspaces.inviteByToken("no-such-token")), workspaceRefused(404, "not_found"));
}

TEST(MemoryWorkspaces, TheSeededLinkFromOutsideAndAccepting)
{
    WorkspacesWorld world;
    const InvitePreview preview = run(world.workspaces.inviteByToken(MemoryWorkspacesSeed::inviteToken));
    EXPECT_EQ(preview.workspace, (SwitchedWorkspace{team, "The walk's team", QString("#F59E0B"), std::nullopt}));
    EXPECT_EQ(preview.role, "MEMBER");
    EXPECT_TRUE(preview.needsAccount);

    // Signed in as someone else: refused, still pending.
    EXPECT_EQ(errorOf(world.workspaces.acceptInvite(MemoryWorkspacesSeed::inviteToken)), workspaceRefused(403, "email_mismatch"));
    EXPECT_EQ(world.snapshot().invites.at(team)[0].status, "pending");

    world.state->transact([](MemoryState::Turn &turn) {
        // Accepting compares the invite's address with the one in the profile, so this edit turns
        // the user into the person invited. Upper case shows that the comparison ignores case.
        turn.fields.seed.profile.email = MemoryWorkspacesSeed::inviteEmail.toUpper();
        // Without a stored roster, accepting has to start one instead of appending to it.
        turn.fields.seed.workspaceRosters.erase(team);
    });
    const Workspace joined = run(world.workspaces.acceptInvite(MemoryWorkspacesSeed::inviteToken));
    EXPECT_EQ(joined, (Workspace{team, "The walk's team", QString("#F59E0B"), "MEMBER", std::nullopt, false}));
    const auto after = world.snapshot();
    EXPECT_EQ(after.active, team);
    EXPECT_EQ(after.list.last(), joined);
    ASSERT_EQ(after.rosters.at(team).size(), 1); // a roster never built holds only the new member
    EXPECT_EQ(after.rosters.at(team)[0].role, "MEMBER");
    EXPECT_EQ(after.rosters.at(team)[0].joinedAt, "2026-10-01T12:00:00Z");
    EXPECT_EQ(errorOf(world.workspaces.acceptInvite(MemoryWorkspacesSeed::inviteToken)), workspaceRefused(410, "invite_gone"));
}

// Runs refused calls one by one and requires state and id counter to be untouched. Some rows carry
// two faults to pin the order of checks: the update from outside also has an empty name and gets
// 404, so membership comes first there, while a lower-case role or a malformed address for an
// outside workspace gets 400, so those are checked before membership.
TEST(MemoryWorkspaces, EveryRefusalLeavesTheStateAsItWas)
{
    WorkspaceProfile badProfile;
    badProfile.email = "not an address";
    // Checks in their order: each case passes the checks before the one it trips.
    const struct {
        const char *label;
        Seed seed;
        std::function<VornError(MemoryWorkspacesService &)> call;
        VornError error;
    } cases[] = {
        {"create, blank name", Seed::standard, [](auto &w) { return errorOf(w.create(" ")); }, workspaceRefused(400, "invalid_name")},
        {"create, colour", Seed::standard, [](auto &w) { return errorOf(w.create("N", QString("#12345"))); }, workspaceRefused(400, "invalid_color")},
        {"update, outside", Seed::standard, [](auto &w) { return errorOf(w.update(team, QString(""), {}, {})); }, workspaceRefused(404, "not_found")},
        {"update, empty name", Seed::standard, [](auto &w) { return errorOf(w.update("ws-harbex", QString(""), {}, {})); }, workspaceRefused(400, "invalid_name")},
        {"update, description", Seed::standard, [](auto &w) { return errorOf(w.update("ws-harbex", {}, {}, QString(501, u'd'))); }, workspaceRefused(400, "bad_request")},
        {"profile, outside", Seed::standard, [](auto &w) { return errorOf(w.profile(team)); }, workspaceRefused(404, "not_found")},
        {"set profile", Seed::standard, [&](auto &w) { return errorOf(w.setProfile("ws-harbex", badProfile)); }, workspaceRefused(400, "invalid_profile")},
        {"image, svg", Seed::standard, [](auto &w) { return errorOf(w.setImage("ws-harbex", {}, {}, "image/svg+xml")); }, workspaceRefused(415, "bad_image")},
        {"image, upper case", Seed::standard, [](auto &w) { return errorOf(w.setImage("ws-harbex", {}, {}, "IMAGE/png")); }, workspaceRefused(415, "bad_image")},
        {"delete, outside", Seed::standard, [](auto &w) { return errorOf(w.delete_(team)); }, workspaceRefused(404, "not_found")},
        {"delete, personal", Seed::standard, [](auto &w) { return errorOf(w.delete_("ws-personal")); }, workspaceRefused(409, "personal_workspace")},
        {"delete, paid plan", Seed::standard, [](auto &w) { return errorOf(w.delete_("ws-harbex")); }, workspaceRefused(409, "subscription_active")},
        {"leave, personal", Seed::standard, [](auto &w) { return errorOf(w.leave("ws-personal")); }, workspaceRefused(409, "personal_workspace")},
        {"leave, owner", Seed::standard, [](auto &w) { return errorOf(w.leave("ws-harbex")); }, workspaceRefused(409, "owner_protected")},
        {"transfer, to no member", Seed::team, [](auto &w) { return errorOf(w.transfer(team, "u-nobody")); }, workspaceRefused(409, "not_admin_target")},
        {"role, lower case first", Seed::standard, [](auto &w) { return errorOf(w.setRole(team, "u", "admin")); }, workspaceRefused(400, "bad_request")},
        {"role, outside", Seed::standard, [](auto &w) { return errorOf(w.setRole(team, "u", "ADMIN")); }, workspaceRefused(404, "not_found")},
        {"role, no such member", Seed::team, [](auto &w) { return errorOf(w.setRole(team, "u-nobody", "ADMIN")); }, workspaceRefused(404, "not_found")},
        {"remove, owner", Seed::team, [](auto &w) { return errorOf(w.removeMember(team, DemoPeople::userId)); }, workspaceRefused(409, "owner_protected")},
        {"remove, no such member", Seed::team, [](auto &w) { return errorOf(w.removeMember(team, "u-nobody")); }, workspaceRefused(404, "not_found")},
        {"invite, address first", Seed::standard, [](auto &w) { return errorOf(w.invite(team, "x@@y.org")); }, workspaceRefused(400, "bad_request")},
        {"invite, role", Seed::team, [](auto &w) { return errorOf(w.invite(team, "x@y.org", "OWNER")); }, workspaceRefused(400, "bad_request")},
        {"invite, personal", Seed::standard, [](auto &w) { return errorOf(w.invite("ws-personal", "x@y.org")); }, workspaceRefused(409, "personal_workspace")},
        {"revoke, none", Seed::team, [](auto &w) { return errorOf(w.revokeInvite(team, "inv-none")); }, workspaceRefused(404, "not_found")},
        {"resend, none", Seed::team, [](auto &w) { return errorOf(w.resendInvite("ws-harbex", "inv-none")); }, workspaceRefused(404, "not_found")},
        {"preview, no token", Seed::standard, [](auto &w) { return errorOf(w.inviteByToken("x")); }, workspaceRefused(404, "not_found")},
        {"accept, someone else", Seed::standard, [](auto &w) { return errorOf(w.acceptInvite(MemoryWorkspacesSeed::inviteToken)); }, workspaceRefused(403, "email_mismatch")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        WorkspacesWorld world(c.seed);
        // Must come before the first snapshot: a refused call may still build a detail or a
        // roster, and that would read as a change.
        world.touchEveryWorkspace();
        const auto before = world.snapshot();
        EXPECT_EQ(c.call(world.workspaces), c.error);
        EXPECT_EQ(world.snapshot(), before);
        // No id was spent either.
        EXPECT_EQ(world.state->nextId("probe"), "probe-101");
    }

    // Signed out, nothing is even made on first use.
    WorkspacesWorld signedOut;
    signedOut.store->clear();
    // No workspace is touched beforehand here, so a detail built by the refused get() would show
    // up as a difference.
    const auto before = signedOut.snapshot();
    EXPECT_EQ(errorOf(signedOut.workspaces.list()), VornError::unauthorized());
    EXPECT_EQ(errorOf(signedOut.workspaces.get("ws-harbex")), VornError::unauthorized());
    EXPECT_EQ(errorOf(signedOut.workspaces.acceptInvite(MemoryWorkspacesSeed::inviteToken)), VornError::unauthorized());
    EXPECT_EQ(signedOut.snapshot(), before);
    EXPECT_EQ(signedOut.workspaces.exportURL(team).toString(), "https://harbex.test/api/workspaces/ws-team/export");
}
