#pragma once

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Services/VornBackend.h"

#include <QString>

#include <memory>
#include <optional>

namespace VornAPIKit {

class CredentialStore;
class HTTPTransport;
class VornHTTPClient;

// The platform over HTTP: one client shared by every service it hands out, and one transport for
// long-lived streams (events, agent). Every domain has its live service.
class LiveBackend final : public VornBackend {
public:
    // A missing stream transport streams over the ordinary one; a channel becomes every request's
    // X-Vorn-Channel header.
    LiveBackend(VornEnvironment environment, std::shared_ptr<HTTPTransport> transport,
                std::shared_ptr<HTTPTransport> streamTransport, std::shared_ptr<CredentialStore> credentials,
                std::optional<QString> channel = std::nullopt);
    // Two fresh sessions: the ordinary one with the given time-outs, the stream one with 60 s per
    // request and 7 days per resource. No channel header.
    static std::shared_ptr<LiveBackend> live(VornEnvironment environment, std::shared_ptr<CredentialStore> credentials,
                                             double requestTimeout, double resourceTimeout);

    const std::shared_ptr<VornHTTPClient> &client() const { return client_; }
    const VornEnvironment &environment() const { return environment_; }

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

private:
    LiveBackend(std::shared_ptr<VornHTTPClient> client, VornEnvironment environment,
                std::shared_ptr<HTTPTransport> streamTransport);

    std::shared_ptr<VornHTTPClient> client_;
    VornEnvironment environment_;
    std::shared_ptr<HTTPTransport> streamTransport_;
};

} // namespace VornAPIKit
