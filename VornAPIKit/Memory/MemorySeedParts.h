#pragma once

#include "VornAPIKit/Memory/MemoryRows.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/DocRecords.h"
#include "VornAPIKit/Models/FileRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <map>

namespace VornAPIKit {

// The workspaces beyond the user's own list: the details of every seeded workspace, and the team
// workspace "ws-team" with its roster and one open invitation.
namespace MemoryWorkspacesSeed {
inline const QString teamId = QStringLiteral("ws-team");
inline const QString teamName = QStringLiteral("The walk's team");
inline const QString inviteId = QStringLiteral("inv-team-1");
inline const QString inviteToken = QStringLiteral("welcome-pass-crew");
inline const QString inviteEmail = QStringLiteral("newcomer@example.org");
inline const QString secondMemberId = QStringLiteral("u-sol");
inline constexpr int resendWindow = 600; // seconds between two sends of one invite

Workspace teamRow();
std::map<QString, MemoryWorkspaceDetail> details();
std::map<QString, QList<MemoryRosterRow>> rosters();
// The invitation is made a day before `now` and runs six days past it.
std::map<QString, QList<MemoryInviteRow>> invites(const QDateTime &now);
} // namespace MemoryWorkspacesSeed

// The app the team workspace offers to the handoff recipient.
namespace MemoryTransferSeed {
inline const QString teamAppId = QStringLiteral("a-team");
inline const QString offerId = QStringLiteral("offer-team-1");
inline const QString offerToken = QStringLiteral("transit-pass-crews");
inline constexpr int resendWindow = 600;
inline constexpr int childTables = 15;

VornApp teamApp();
// Made a day before `now`, pending for six days after it.
MemoryOfferRow offer(const QDateTime &now);
} // namespace MemoryTransferSeed

// The repository facts of the seeded apps and the user's grant to an outside code host.
namespace MemoryReposSeed {
inline const QString withSiteId = QStringLiteral("a-1");
inline const QString withoutSiteId = QStringLiteral("a-2");
inline const QString githubId = QStringLiteral("a-3");
inline const QString login = QStringLiteral("marawaves");
inline const QString githubFullName = QStringLiteral("marawaves/beach-report");
inline const QString connectUrl = QStringLiteral("/settings/plugins/github/connect");

std::map<QString, MemoryRepoRow> rows();
MemoryGitHubGrant grant();
} // namespace MemoryReposSeed

// The folder tree a fresh backend starts with: the user's own areas, the folders the platform
// keeps and the assistant's area; and two slide decks.
namespace MemoryFoldersSeed {
inline const QString inbox = QStringLiteral("f-inbox");
inline const QString apps = QStringLiteral("f-apps");
inline const QString appsBeach = QStringLiteral("f-apps-beach-report");
inline const QString vorny = QStringLiteral("f-vorny");
inline const QString plans = QStringLiteral("f-vorny-plans");
inline const QString sessions = QStringLiteral("f-vorny-sessions");
inline const QString working = QStringLiteral("f-vorny-working");
inline const QString reports = QStringLiteral("f-reports");
inline const QString clients = QStringLiteral("f-clients");
inline const QString clientBistro = QStringLiteral("f-clients-marlow");

const QList<Folder> &folders();
const QList<PresentationDetail> &presentations();
} // namespace MemoryFoldersSeed

// The images of the media library.
namespace MemoryMediaSeed {
const QList<MediaItem> &images();
} // namespace MemoryMediaSeed

} // namespace VornAPIKit
