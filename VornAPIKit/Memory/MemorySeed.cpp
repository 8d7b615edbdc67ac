/*
 * Builds the starting data of the in-memory platform as plain values, a fresh one on each call.
 * makeDefault assembles the complete demo set, and the other variants call it first and then
 * replace the parts in which they differ. The overloads without arguments take the demo secrets
 * from the settings and pass them on. Because the variants overwrite finished data, the profile,
 * the workspace list and the app lists have to be changed together to keep agreeing.
 */
#include "VornAPIKit/Memory/MemorySeed.h"

#include "VornAPIKit/Memory/MemorySeedFill.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemorySettings.h"

#include <algorithm>

namespace VornAPIKit {

namespace {

UserProfile demoProfile()
{
    UserProfile profile;
    profile.userId = DemoPeople::userId;
    profile.email = DemoPeople::userEmail;
    profile.plan = QStringLiteral("ultra");
    // Names the first row of demoWorkspaces, and the workspace name below repeats that row's name,
    // so an edit to one needs the other.
    profile.teamId = QStringLiteral("ws-harbex");
    profile.workspaceName = QStringLiteral("Harbex");
    profile.username = QStringLiteral("mara");
    profile.displayName = DemoPeople::userName;
    TutorialState tutorial;
    tutorial.state = QStringLiteral("completed");
    profile.tutorial = tutorial;
    return profile;
}

QList<Workspace> demoWorkspaces()
{
    return {
        {QStringLiteral("ws-harbex"), QStringLiteral("Harbex"), QStringLiteral("#3B82F6"), QStringLiteral("ADMIN"), std::nullopt, false},
        {QStringLiteral("ws-personal"), QStringLiteral("Personal"), QStringLiteral("#10B981"), QStringLiteral("ADMIN"), std::nullopt, true},
    };
}

// Sets only these four fields; the others keep the defaults of WorkspaceMember. In the default
// seed just the signed-in user's row has isSelf set.
WorkspaceMember member(const QString &id, const QString &name, const QString &email, bool isSelf)
{
    WorkspaceMember row;
    row.id = id;
    row.name = name;
    row.email = email;
    row.isSelf = isSelf;
    return row;
}

} // namespace

MemorySeed MemorySeed::makeDefault() { return makeDefault(DemoSecrets::fromSettings()); }

QString MemorySeed::codeOriginFromSettings(const Platform::Settings::SettingsStore *settings)
{
    return originSetting(codeOriginKey, defaultCodeOrigin, settings);
}

MemorySeed MemorySeed::makeDefault(const DemoSecrets &secrets, const QDateTime &now)
{
    using namespace DemoPeople;
    MemorySeed seed;
    seed.codeOrigin = codeOriginFromSettings();
    // Maps each sign-in email to its password; the default seed starts with the demo user alone.
    seed.accounts = {{userEmail, secrets.password}};
    seed.profile = demoProfile();
    seed.workspaces = demoWorkspaces();
    seed.members = {member(userId, userName, userEmail, true), member(secondId, secondName, secondEmail, false),
                    member(thirdId, thirdName, thirdEmail, false)};
    seed.workspaceDetails = MemoryWorkspacesSeed::details();
    seed.workspaceRosters = MemoryWorkspacesSeed::rosters();
    // Invitations get the caller's moment, so passing a fixed one keeps their times from depending
    // on the clock.
    seed.workspaceInvites = MemoryWorkspacesSeed::invites(now);
    seed.repoRows = MemoryReposSeed::rows();
    seed.appBackends = MemoryBackendSeed::defaults();
    seed.totpCode = secrets.code;
    seed.totpEnrollmentSecret = secrets.enrollmentSecret;
    seed.theme.preference = QStringLiteral("system");
    // The values are matched to fields by position, so reordering the fields of the credits type
    // would silently shift them.
    seed.credits = {1500, 1500, QStringLiteral("2026-10-01T00:00:00Z"), 150, QStringLiteral("ok"), QStringLiteral("ultra")};
    seed.docsNewLocation = QStringLiteral("current");
    // Both fill steps run last and receive a seed in which everything above is already set.
    fillDemoContent(seed);
    fillDemoApps(seed);
    return seed;
}

MemorySeed MemorySeed::asHandoffRecipient() { return asHandoffRecipient(DemoSecrets::fromSettings()); }

// The same platform seen by the person an app is offered to: that person becomes the signed-in
// profile, owns a single personal workspace, has no apps yet and finds one pending offer's data in
// appOffers.
MemorySeed MemorySeed::asHandoffRecipient(const DemoSecrets &secrets, const QDateTime &now)
{
    using namespace DemoPeople;
    MemorySeed seed = makeDefault(secrets, now);
    // Both people can be found by email and share one password, though the profile below is the
    // recipient's.
    seed.accounts = {{recipientEmail, secrets.password}, {userEmail, secrets.password}};

    // Starts from a blank profile, so no field of the demo user's carries over.
    UserProfile profile;
    profile.userId = recipientId;
    profile.email = recipientEmail;
    profile.plan = QStringLiteral("free");
    profile.teamId = recipientWorkspace;
    profile.workspaceName = QStringLiteral("Personal");
    profile.username = recipientLogin;
    profile.displayName = recipientName;
    TutorialState tutorial;
    tutorial.state = QStringLiteral("completed");
    profile.tutorial = tutorial;
    seed.profile = profile;

    seed.workspaces = {{recipientWorkspace, QStringLiteral("Personal"), QStringLiteral("#10B981"), QStringLiteral("ADMIN"),
                        std::nullopt, true}};
    // Adds this workspace beside the details already there. The limit of 1 leaves room for the
    // owner only, and the name and color stay empty because the workspace is in the user's own
    // list.
    seed.workspaceDetails[recipientWorkspace] = {std::nullopt, QStringLiteral("personal"), recipientId, 1,
                                                 QStringLiteral("free"), QStringLiteral("2026-09-21T15:30:00Z"),
                                                 std::nullopt, std::nullopt};
    seed.otherApps[MemoryWorkspacesSeed::teamId].append(MemoryTransferSeed::teamApp(seed));
    seed.appOffers = {MemoryTransferSeed::offer(now)};
    // Comes after teamApp, which is handed the seed while its app list is still filled.
    seed.apps.clear();
    return seed;
}

MemorySeed MemorySeed::withTeamWorkspace() { return withTeamWorkspace(DemoSecrets::fromSettings()); }

MemorySeed MemorySeed::withTeamWorkspace(const DemoSecrets &secrets, const QDateTime &now)
{
    MemorySeed seed = makeDefault(secrets, now);
    const auto personal = std::find_if(seed.workspaces.cbegin(), seed.workspaces.cend(),
                                       [](const Workspace &row) { return row.isPersonal; });
    // A copy, because the assignment to seed.workspaces below replaces the list the iterator
    // points into. The spelled-out row covers a default seed without a personal workspace.
    Workspace home = personal != seed.workspaces.cend()
                         ? *personal
                         : Workspace{QStringLiteral("ws-personal"), QStringLiteral("Personal"), QString(),
                                     QStringLiteral("ADMIN"), std::nullopt, true};
    home.isPersonal = true;
    seed.workspaces = {home, MemoryWorkspacesSeed::teamRow()};
    seed.otherApps[MemoryWorkspacesSeed::teamId] = {MemoryTransferSeed::teamApp(seed)};
    // Moves the profile to the new home workspace; with the rows of demoWorkspaces, teamId goes
    // from "ws-harbex" to "ws-personal" and the name from "Harbex" to "Personal".
    seed.profile.teamId = home.id;
    seed.profile.workspaceName = home.name;
    return seed;
}

MemorySeed MemorySeed::withGitHubGrant() { return withGitHubGrant(DemoSecrets::fromSettings()); }

MemorySeed MemorySeed::withGitHubGrant(const DemoSecrets &secrets, const QDateTime &now)
{
    MemorySeed seed = makeDefault(secrets, now);
    // The single difference from the default seed.
    seed.githubGrant = MemoryReposSeed::grant();
    return seed;
}

} // namespace VornAPIKit
