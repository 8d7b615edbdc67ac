#pragma once

#include "VornAPIKit/Memory/MemoryRows.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/DocRecords.h"
#include "VornAPIKit/Models/FileRecords.h"
#include "VornAPIKit/Models/MessageRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <map>

namespace VornAPIKit {

struct MemorySeed;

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

VornApp teamApp(const MemorySeed &seed);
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
// Six docs filed over these folders, for seeds that want them (the default seed does not):
// user-made and agent-made, under hidden roots, one unfiled, one important.
const QList<DocDetail> &docs();
} // namespace MemoryFoldersSeed

// The media library's own pictures (the seed's library images) and documents (read by the
// in-memory listing as they stand).
namespace MemoryMediaSeed {
const QList<MediaItem> &images();
const QList<MediaItem> &files();
} // namespace MemoryMediaSeed

// The connected mailbox: six threads whose nine messages show every folder and flag, one
// invoice with a PDF attachment, and the daily summary settings.
namespace MemoryEmailSeed {
inline const QString account = QStringLiteral("gm-7f3a21");
inline const QString accountEmail = QStringLiteral("mara@harbex.io");
inline const QString summaryFolder = QStringLiteral("fold-email");
inline const QString customerQuestion = QStringLiteral("th-customer-vorndoc");
inline const QString storeStatus = QStringLiteral("th-appstore-status");
inline const QString hostingInvoice = QStringLiteral("th-hosting-invoice");
inline const QString partnerUpdate = QStringLiteral("th-partner-update");
inline const QString sentReply = QStringLiteral("th-sent-addendum");
inline const QString consentNotice = QStringLiteral("th-oauth-production");
inline const QString invoiceMessage = QStringLiteral("msg-hosting-invoice");
inline const QString invoiceAttachment = QStringLiteral("att-hosting-invoice-pdf");

const QList<VornEmailAccount> &accounts();
const QList<VornEmailThread> &threads();
const std::map<QString, QList<VornEmailMessage>> &messages(); // oldest first per thread
const QByteArray &invoiceBytes();
const std::map<QString, QByteArray> &attachmentBytes(); // message id "/" attachment id
VornEmailSummaryPrefs summary();
} // namespace MemoryEmailSeed

// The workspace's social posts: seven posts (newest first), their media and publishing attempts,
// five connected accounts and the networks offered for connection.
namespace MemoryPostsSeed {
inline const QString facebookPage = QStringLiteral("7c1e9a52-3b8d-4f06-a2c4-d5e6f7a8b901");
inline const QString instagramHandle = QStringLiteral("8d2fab63-4c9e-4017-b3d5-e6f7a8b9c012");
inline const QString threadsHandle = QStringLiteral("9e30bc74-5daf-4128-84e6-f7a8b9c0d123");
inline const QString xCompany = QStringLiteral("af41cd85-6eb0-4239-95f7-a8b9c0d1e234");
inline const QString xProduct = QStringLiteral("b052de96-7fc1-434a-a608-b9c0d1e2f345");
inline const QString notesPost = QStringLiteral("c163efa7-80d2-445b-b719-c0d1e2f3a456");
inline const QString launchPost = QStringLiteral("d274f0b8-91e3-456c-882a-d1e2f3a4b567");
inline const QString smokePost = QStringLiteral("e38501c9-a2f4-467d-993b-e2f3a4b5c678");
inline const QString taglinePost = QStringLiteral("f49612da-b305-478e-aa4c-f3a4b5c6d789");
inline const QString taglineLinkPost = QStringLiteral("05a723eb-c416-489f-bb5d-a4b5c6d7e890");
inline const QString invitePost = QStringLiteral("16b834fc-d527-49a0-8c6e-b5c6d7e8f901");
inline const QString wishPost = QStringLiteral("27c9450d-e638-4ab1-9d7f-c6d7e8f9a012");
// The member who wrote every seeded post; not the signed-in demo user.
inline const QString author = QStringLiteral("38da561e-f749-4bc2-8e80-d7e8f9a0b123");

const std::map<QString, int> &charLimits(); // longest text per provider word
const QList<VornSocialAccount> &accounts();
const QList<VornConnectableProvider> &connectable();
const QList<VornPost> &posts();
const std::map<QString, QList<VornPostMedia>> &media();
const std::map<QString, QList<VornPostAttempt>> &attempts();
} // namespace MemoryPostsSeed

// The data backend of the beach report app: two models, three rows, one waiting destructive
// change, two log rows and two end users.
namespace MemoryBackendSeed {
inline const QString appId = QStringLiteral("a-3");
inline const QString schema = QStringLiteral("app_a3beach");

const std::map<QString, MemoryBackendRow> &defaults();

// What callers see of a stored backend: its models with the row counts the tables hold.
AppBackend view(const MemoryBackendRow &row);
// One page of a table's rows: equality filters, a stable sort by one key ("-" descending), the
// cursor's offset and a limit of 50 unless given. Refuses only as the page request's check does.
AppModelPage page(const QList<AppRow> &rows, const std::optional<QString> &filter, const std::optional<QString> &sort,
                  std::optional<int64_t> limit, const std::optional<QString> &cursor);
// The text a filter compares a value by; lists and objects by their compact JSON.
QString text(const std::optional<JSONValue> &value);
// -1, 0 or 1: numbers by value with numbers, anything else by its text, absent and null last.
int compare(const std::optional<JSONValue> &a, const std::optional<JSONValue> &b);
} // namespace MemoryBackendSeed

} // namespace VornAPIKit
