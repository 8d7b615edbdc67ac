/*
 * Builds the seed rows for the team workspace, its app and handoff offer, and the repository
 * links, as plain values made anew on each call. The rows refer to one another by the header's id
 * constants: teamId ties the workspace, roster, invite and offer together, and teamAppId ties the
 * offer to teamApp(). The invite and the offer count their times from the caller's `now`, so they
 * are still open when seeded, while the other times are fixed text.
 */
#include "VornAPIKit/Memory/MemorySeedParts.h"

#include "VornAPIKit/Memory/MemorySeed.h"

namespace VornAPIKit {

namespace MemoryWorkspacesSeed {

Workspace teamRow()
{
    // Values go in by position, so they must follow the order of Workspace's fields. The same name
    // and colour stand in details(); change both together.
    return {teamId, teamName, QStringLiteral("#F59E0B"), QStringLiteral("ADMIN"), std::nullopt, false};
}

std::map<QString, MemoryWorkspaceDetail> details()
{
    const QString created = QStringLiteral("2026-06-01T09:00:00Z");
    return {
        {QStringLiteral("ws-harbex"),
         {QStringLiteral("The company workspace."), QStringLiteral("team"), DemoPeople::userId, 25, QStringLiteral("ultra"),
          created, std::nullopt, std::nullopt}},
        {QStringLiteral("ws-personal"),
         {std::nullopt, QStringLiteral("personal"), DemoPeople::userId, 1, QStringLiteral("free"), created, std::nullopt,
          std::nullopt}},
        {teamId,
         {QStringLiteral("Where the walk invites people."), QStringLiteral("team"), DemoPeople::userId, 5,
          QStringLiteral("free"), QStringLiteral("2026-09-20T10:00:00Z"), teamName, QStringLiteral("#F59E0B")}},
    };
}

std::map<QString, QList<MemoryRosterRow>> rosters()
{
    // Only the team workspace has an entry; the other workspaces of details() have no key here.
    return {{teamId,
             {
                 {DemoPeople::userId, DemoPeople::userName, DemoPeople::userEmail, std::nullopt, QStringLiteral("ADMIN"),
                  QStringLiteral("2026-09-20T10:00:00Z")},
                 {secondMemberId, QStringLiteral("Sol Varga"), QStringLiteral("sol@example.org"), std::nullopt,
                  QStringLiteral("MEMBER"), QStringLiteral("2026-09-21T15:30:00Z")},
             }}};
}

std::map<QString, QList<MemoryInviteRow>> invites(const QDateTime &now)
{
    // With `now` at Tuesday noon, the invite is made on Monday noon and expires at noon on the
    // Monday after (518400 seconds are six days).
    const QDateTime made = now.addSecs(-86400);
    return {{teamId,
             {{inviteId, inviteToken, inviteEmail, QStringLiteral("MEMBER"), DemoPeople::userId, DemoPeople::userName,
               QStringLiteral("pending"), made, now.addSecs(518400), made}}}};
}

} // namespace MemoryWorkspacesSeed

namespace MemoryTransferSeed {

VornApp teamApp(const MemorySeed &seed)
{
    VornApp app;
    app.id = teamAppId;
    app.name = QStringLiteral("team-app");
    app.slug = app.name;
    app.provider = QStringLiteral("vorn");
    app.description = QStringLiteral("The team's one app");
    app.repoProvisioned = true;
    // Built from app.name, so the name has to be set before this line.
    app.cloneUrl = seed.cloneUrl(app.name);
    app.createdAt = QStringLiteral("2026-09-21 09:00");
    app.icon = QStringLiteral("flag");
    app.color = QStringLiteral("teal-green");
    app.displayName = QStringLiteral("Team App");
    return app;
}

MemoryOfferRow offer(const QDateTime &now)
{
    const QDateTime made = now.addSecs(-86400);
    MemoryOfferRow row;
    row.id = offerId;
    row.token = offerToken;
    row.appId = teamAppId;
    row.fromTeamId = MemoryWorkspacesSeed::teamId;
    row.email = DemoPeople::recipientEmail;
    row.message = QStringLiteral("It is yours now.");
    row.offeredBy = DemoPeople::userId;
    row.offeredByName = DemoPeople::userName;
    row.status = QStringLiteral("pending");
    row.created = made;
    row.expires = now.addSecs(518400);
    // Sent 86400 seconds ago, which is well beyond the resendWindow of 600.
    row.sentAt = made;
    return row;
}

} // namespace MemoryTransferSeed

namespace MemoryReposSeed {

std::map<QString, MemoryRepoRow> rows()
{
    // Keyed by app id. withoutSiteId gets no row, so a lookup of "a-2" finds nothing here.
    return {
        {withSiteId, {true, std::nullopt, std::nullopt, std::nullopt}},
        {githubId, {false, QStringLiteral("github"), githubFullName, QStringLiteral("ok")}},
    };
}

MemoryGitHubGrant grant()
{
    // The first repository is the one rows() links to githubId; the second name comes out as
    // "marawaves/tide-lab".
    return {login, {{githubFullName, false}, {login + QStringLiteral("/tide-lab"), true}}};
}

} // namespace MemoryReposSeed

} // namespace VornAPIKit
