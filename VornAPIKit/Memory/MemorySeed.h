#pragma once

#include "VornAPIKit/Memory/DemoSecrets.h"
#include "VornAPIKit/Memory/MemoryRows.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/CodeRecords.h"
#include "VornAPIKit/Models/DeviceListing.h"
#include "VornAPIKit/Models/DeviceRecords.h"
#include "VornAPIKit/Models/DocRecords.h"
#include "VornAPIKit/Models/FileRecords.h"
#include "VornAPIKit/Models/MessageRecords.h"
#include "VornAPIKit/Models/Permissions.h"
#include "VornAPIKit/Models/TaskRecords.h"
#include "VornAPIKit/Models/VornNotification.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>
#include <utility>

namespace Platform::Settings {
class SettingsStore;
}

namespace VornAPIKit {

// An account that may sign in with a password.
struct MemoryAccount {
    QString email;
    QString password;
    bool operator==(const MemoryAccount &) const = default;
};

// The demo platform the in-memory backend starts from: a plain value whose fields a host may
// change before handing it over. A default-made seed is empty; makeDefault() is the demo. The
// in-memory state works on its own copy; nothing is ever written back to a seed.
struct MemorySeed {
    QList<MemoryAccount> accounts;
    UserProfile profile;
    QList<Workspace> workspaces;
    QList<WorkspaceMember> members; // of the home workspace
    std::map<QString, MemoryWorkspaceDetail> workspaceDetails;
    std::map<QString, WorkspaceProfile> workspaceProfiles;
    std::map<QString, QList<MemoryRosterRow>> workspaceRosters; // workspaces other than the home one
    std::map<QString, QList<MemoryInviteRow>> workspaceInvites;
    std::map<QString, MemoryRepoRow> repoRows;
    std::optional<MemoryGitHubGrant> githubGrant;
    QString codeOrigin = defaultCodeOrigin; // where apps' repositories are cloned from; no closing "/"
    std::map<QString, QList<VornApp>> otherApps; // by workspace id
    QList<MemoryOfferRow> appOffers;
    QList<MemoryShareRow> appShares;
    std::map<QString, MemoryBackendRow> appBackends;
    QList<Device> devices;
    QList<Conversation> conversations;
    std::map<QString, QList<Message>> threads;
    QList<DocDetail> docs;
    QList<VornTask> tasks;
    QList<VornApp> apps; // of the home workspace
    std::map<QString, std::map<QString, QString>> appCode; // app id, path, text on the default branch
    QList<VornNotification> notifications; // newest first
    std::map<QString, QByteArray> images;
    std::map<QString, std::map<QString, QList<DeviceFileEntry>>> deviceFiles; // device id, folder path
    std::map<QString, QString> deviceFileContents; // by path
    bool needsReconsent = false;
    QString totpCode;
    QString totpEnrollmentSecret; // what a new authenticator app is enrolled with
    std::optional<QList<AgentWireFrame>> agentScript;
    std::optional<AgentRejection> agentRejection;
    std::map<QString, QList<DocHistoryEntry>> docHistory; // oldest first
    std::map<QString, std::map<int, QString>> docVersions;
    std::map<QString, QString> appSites;
    std::map<QString, QList<TaskComment>> taskComments;
    std::map<QString, TaskTimeInStatus> taskTime;
    std::map<QString, TaskTokenCost> taskTokens;
    std::map<QString, QList<TaskRun>> taskRuns; // newest first
    std::map<QString, QList<AppPR>> appPRs;
    std::map<QString, QStringList> appChecks; // queued for each new pull request
    std::map<QString, QList<BranchRule>> branchRules;
    bool deployOnMerge = false;
    ThemePreference theme;
    QList<SupportRequest> supportRequests;
    std::map<QString, DeviceModelFits> deviceModelFits;
    std::map<QString, QStringList> deviceInstalls;
    std::map<QString, DeviceTvStatus> deviceTv;
    BillingCredits credits;
    QList<VornDomain> domains;
    std::set<QString> domainsTakenElsewhere;
    std::map<QString, QString> domainGuess; // domain name to DNS provider
    std::map<QString, QList<VornDnsRecord>> domainObserved;
    std::map<QString, QString> domainChecked;
    QList<VornSite> sites;
    QList<VornPost> posts;
    std::map<QString, QList<VornPostMedia>> postMedia;
    std::map<QString, QList<VornPostAttempt>> postAttempts;
    QList<VornSocialAccount> socialAccounts;
    QList<VornConnectableProvider> connectableProviders;
    QList<VornEmailAccount> emailAccounts;
    QList<VornEmailThread> emailThreads;
    std::map<QString, QList<VornEmailMessage>> emailMessages;
    std::map<QString, QByteArray> emailAttachmentBytes; // message id "/" attachment id
    VornEmailSummaryPrefs emailSummary;
    std::map<QString, VornEmailSavedFile> emailSavedFiles;
    QList<VornEmailOutbound> emailOutbound;
    QList<Folder> folders;
    QList<StyleEntry> styles;
    std::map<QString, std::pair<QString, QString>> appStyleRows; // style, palette
    QList<PresentationDetail> presentations;
    std::map<QString, Permissions> thingPermissions;
    QString docsNewLocation;
    std::optional<VornySettings> vorny;
    QList<MediaItem> libraryImages;
    std::map<QString, QDateTime> domainCheckRuns;
    std::map<QString, QString> accessAsks;

    // The demo: accounts, workspaces, people, conversations, documents, tasks, apps with their
    // code, domains, sites and devices, with the password and code read from the settings.
    static MemorySeed makeDefault();
    static MemorySeed makeDefault(const DemoSecrets &secrets, const QDateTime &now = QDateTime::currentDateTimeUtc());
    // The demo as seen by the person the company offers an app to: their own personal workspace,
    // no apps at home, the offered app in the team workspace and the offer pending.
    static MemorySeed asHandoffRecipient();
    static MemorySeed asHandoffRecipient(const DemoSecrets &secrets, const QDateTime &now = QDateTime::currentDateTimeUtc());
    // The demo in which the user administers the team workspace "ws-team" and works from their
    // personal one.
    static MemorySeed withTeamWorkspace();
    static MemorySeed withTeamWorkspace(const DemoSecrets &secrets, const QDateTime &now = QDateTime::currentDateTimeUtc());
    // The demo with the user linked to an outside code host.
    static MemorySeed withGitHubGrant();
    static MemorySeed withGitHubGrant(const DemoSecrets &secrets, const QDateTime &now = QDateTime::currentDateTimeUtc());

    // The platform's code host: the setting of that name, else the platform's own origin. The demo
    // seeds read it; a default-made seed keeps the default.
    static inline const QString codeOriginKey = QStringLiteral("VornCodeOrigin");
    static inline const QString defaultCodeOrigin = QStringLiteral("https://vorn.example.com");
    static QString codeOriginFromSettings(const Platform::Settings::SettingsStore *settings = nullptr);
    // The clone address of an app's repository on the code host.
    QString cloneUrl(const QString &name) const { return codeOrigin + QStringLiteral("/code/") + name + QStringLiteral(".git"); }

    // Site markup for apps.
    // The seeded site of "a-3".
    static const QString &beachReportSite();
    // A one-page site whose hero repeats the title and description; the three texts go in as
    // they are, unescaped.
    static QString standInSite(const QString &title, const QString &description, const QString &accent);
    // App colour names to the hex accents of their sites.
    static const std::map<QString, QString> &accentStops();
    // The accent of a colour name; any other colour, or none, gives the blue default.
    static QString accent(const std::optional<QString> &color);

    bool operator==(const MemorySeed &) const = default;
};

// The sample people of the demo, used alike wherever the seed names them.
namespace DemoPeople {
inline const QString userId = QStringLiteral("u-mara");
inline const QString userName = QStringLiteral("Mara Q.");
inline const QString userEmail = QStringLiteral("mara@harbex.io");
inline const QString secondId = QStringLiteral("u-theo");
inline const QString secondName = QStringLiteral("Theo Brandt");
inline const QString secondEmail = QStringLiteral("theo@harbex.io");
inline const QString thirdId = QStringLiteral("u-ines");
inline const QString thirdName = QStringLiteral("Ines Okafor");
inline const QString thirdEmail = QStringLiteral("ines@harbex.io");
inline const QString userLogin = QStringLiteral("mara"); // the demo user's user name
inline const QString userHome = QStringLiteral("/Users/mara");
// The person the company offers an app to.
inline const QString recipientId = QStringLiteral("u-juno");
inline const QString recipientName = QStringLiteral("Juno Park");
inline const QString recipientEmail = QStringLiteral("juno@example.org");
inline const QString recipientLogin = QStringLiteral("juno");
inline const QString recipientWorkspace = QStringLiteral("ws-juno-personal");
// The company's own domain and the machines of the demo.
inline const QString companyDomain = QStringLiteral("harbex.io");
inline const QString miniHost = QStringLiteral("mini-1");
inline const QString laptopHost = QStringLiteral("maras-mbp");
inline const QString gx10Host = QStringLiteral("gx10-1");
inline const QString airHost = QStringLiteral("maras-air");
} // namespace DemoPeople

} // namespace VornAPIKit
