#pragma once

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Services/VornBackend.h"

#include <QUrl>

#include <memory>

namespace VornAPIKit {

class MemoryState;

// The whole platform simulated in the process over one MemoryState made from a seed; nothing is
// kept on disk. Every getter builds a new service value over the shared state; every domain has
// its in-memory service. The hooks act for the host, not the signed-in user, and pass no sign-in
// check.
class MemoryBackend final : public VornBackend {
public:
    MemoryBackend(MemorySeed seed, std::shared_ptr<CredentialStore> credentials, QUrl webOrigin);

    std::shared_ptr<AuthService> auth() const override;
    std::shared_ptr<DocsService> docs() const override;
    std::shared_ptr<TasksService> tasks() const override;
    std::shared_ptr<AppsService> apps() const override;
    std::shared_ptr<FilesService> files() const override;
    std::shared_ptr<MessagesService> messages() const override;
    std::shared_ptr<MembersService> members() const override;
    std::shared_ptr<WorkspacesService> workspaces() const override;
    std::shared_ptr<ReposService> repos() const override;
    std::shared_ptr<NotificationsService> notifications() const override;
    std::shared_ptr<EventsService> events() const override;
    std::shared_ptr<SearchService> search() const override;
    std::shared_ptr<DevicesService> devices() const override;
    std::shared_ptr<AgentService> agent() const override;
    std::shared_ptr<AccountService> account() const override;
    std::shared_ptr<BillingService> billing() const override;
    std::shared_ptr<DomainsService> domains() const override;
    std::shared_ptr<SitesService> sites() const override;
    std::shared_ptr<DeliveryService> delivery() const override;
    std::shared_ptr<GameCatalogService> games() const override;
    std::shared_ptr<PostsService> posts() const override;
    std::shared_ptr<EmailService> email() const override;
    std::shared_ptr<FoldersService> folders() const override;
    std::shared_ptr<PresentationsService> presentations() const override;
    std::shared_ptr<StylesService> styles() const override;
    std::shared_ptr<TutorialService> tutorial() const override;
    std::shared_ptr<HandoffsService> handoffs() const override;
    std::shared_ptr<AppDataService> appData() const override;
    std::shared_ptr<PermissionsService> permissions() const override;
    std::shared_ptr<AccessService> access() const override;
    QUrl webOrigin() const override;
    std::shared_ptr<MediaService> media() const override;

    const std::shared_ptr<MemoryState> &state() const { return state_; }
    const std::shared_ptr<CredentialStore> &credentials() const { return credentials_; }
    CredentialSaveLog &credentialSaveLog() const { return *credentialSaveLog_; }

    // Push hooks: as if another member or the platform had acted.
    // A chat message from another member; fails with 404 "not_found" for an unknown conversation.
    Message deliverIncoming(const QString &conversationId, const QString &from, const QString &text);
    // Puts the notification first and emits "notification.created" with the counts after it.
    void deliverNotification(const VornNotification &notification);
    // A change frame with exactly these values; the data stays as it is.
    void deliverChange(const QString &kind, const QString &entity, const QString &id, const std::optional<QString> &actor,
                       const JSONValue &hint);
    void deliverResync(const QString &reason);

    // What the latest event subscriber asked with.
    std::optional<int64_t> lastEventsSince() const;
    std::optional<QString> lastEventsDevice() const;
    std::optional<QString> lastEventsPlatform() const;
    QList<SupportRequest> supportRequests() const;
    QList<MemoryOfferRow> appOffers() const;
    QList<MemoryShareRow> appShares() const;
    std::map<QString, QStringList> appBranches() const;
    // The apps of a workspace; an unknown workspace has none.
    QList<VornApp> appsIn(const QString &workspace) const;
    // Opens a share link as a visitor would, without signing in; none unless the link is active.
    std::optional<AppShare> openShare(const QString &token) const;

    // State writers for the host, as the platform's CI and deployer would report.
    void setCheck(const QString &app, int pr, const QString &name, const QString &status,
                  const std::optional<QString> &conclusion);
    void setDeployment(const QString &app, const QString &id, const QString &status, const std::optional<QString> &error);

private:
    std::shared_ptr<CredentialSaveLog> credentialSaveLog_;
    std::shared_ptr<MemoryState> state_;
    std::shared_ptr<CredentialStore> credentials_;
    QUrl webOrigin_;
};

} // namespace VornAPIKit
