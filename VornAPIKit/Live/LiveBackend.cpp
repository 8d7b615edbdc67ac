/*
 * Wires one HTTP client and one stream transport into a backend, then hands out services built on
 * them. Construction settles the client, the environment and the stream transport, and no method
 * here replaces them later. Each service accessor makes a new object per call and copies the
 * shared client pointer into it, so services obtained separately still meet in the same client.
 * Only events() and agent() are also given the stream transport.
 */
#include "VornAPIKit/Live/LiveAppDataService.h"
#include "VornAPIKit/Live/LiveBackend.h"

#include "VornAPIKit/Core/URLSessionTransport.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/LiveAccountService.h"
#include "VornAPIKit/Live/LiveAgentService.h"
#include "VornAPIKit/Live/LiveTasksService.h"
#include "VornAPIKit/Live/LiveAppsService.h"
#include "VornAPIKit/Live/LiveAuthService.h"
#include "VornAPIKit/Live/LiveBillingService.h"
#include "VornAPIKit/Live/LiveDeliveryService.h"
#include "VornAPIKit/Live/LiveDevicesService.h"
#include "VornAPIKit/Live/LiveDocsService.h"
#include "VornAPIKit/Live/LiveDomainsService.h"
#include "VornAPIKit/Live/LiveEmailService.h"
#include "VornAPIKit/Live/LiveEventsService.h"
#include "VornAPIKit/Live/LiveFilesService.h"
#include "VornAPIKit/Live/LiveFoldersService.h"
#include "VornAPIKit/Live/LiveGameCatalogService.h"
#include "VornAPIKit/Live/LiveHandoffsService.h"
#include "VornAPIKit/Live/LiveMediaService.h"
#include "VornAPIKit/Live/LiveMembersService.h"
#include "VornAPIKit/Live/LiveMessagesService.h"
#include "VornAPIKit/Live/LivePermissionsService.h"
#include "VornAPIKit/Live/LivePostsService.h"
#include "VornAPIKit/Live/LiveReposService.h"
#include "VornAPIKit/Live/LiveTutorialService.h"
#include "VornAPIKit/Live/LiveWorkspacesService.h"
#include "VornAPIKit/Services/AccessService.h"
#include "VornAPIKit/Services/AccountService.h"
#include "VornAPIKit/Services/AgentService.h"
#include "VornAPIKit/Services/AppDataService.h"
#include "VornAPIKit/Services/AppsService.h"
#include "VornAPIKit/Services/AuthService.h"
#include "VornAPIKit/Services/BillingService.h"
#include "VornAPIKit/Services/DeliveryService.h"
#include "VornAPIKit/Services/DevicesService.h"
#include "VornAPIKit/Services/DocsService.h"
#include "VornAPIKit/Services/DomainsService.h"
#include "VornAPIKit/Services/EmailService.h"
#include "VornAPIKit/Services/FilesService.h"
#include "VornAPIKit/Services/FoldersService.h"
#include "VornAPIKit/Services/GameCatalogService.h"
#include "VornAPIKit/Services/HandoffsService.h"
#include "VornAPIKit/Services/MediaService.h"
#include "VornAPIKit/Services/MessagesService.h"
#include "VornAPIKit/Services/NotificationsService.h"
#include "VornAPIKit/Services/PermissionsService.h"
#include "VornAPIKit/Services/PostsService.h"
#include "VornAPIKit/Services/PresentationsService.h"
#include "VornAPIKit/Services/ReposService.h"
#include "VornAPIKit/Services/SearchService.h"
#include "VornAPIKit/Services/SitesService.h"
#include "VornAPIKit/Services/StylesService.h"
#include "VornAPIKit/Services/TasksService.h"
#include "VornAPIKit/Services/TutorialService.h"
#include "VornAPIKit/Services/WorkspacesService.h"

namespace VornAPIKit {

// The environment is copied into environment_ because the parameter itself is moved into the
// client in the body. client_ stays null until the last statement, so nothing before it may use
// the client.
LiveBackend::LiveBackend(VornEnvironment environment, std::shared_ptr<HTTPTransport> transport,
                         std::shared_ptr<HTTPTransport> streamTransport, std::shared_ptr<CredentialStore> credentials,
                         std::optional<QString> channel)
    : environment_(environment)
{
    // Must run before the create call below, which moves both transport pointers away and leaves
    // them null. With transport A and stream B the field holds B; with a null stream it holds A.
    // The client still gets the stream argument as it came, null included.
    streamTransport_ = streamTransport ? streamTransport : transport;
    client_ = VornHTTPClient::create(std::move(environment), std::move(transport), std::move(streamTransport),
                                     std::move(credentials), std::move(channel));
}

// Takes a client that is already built. The environment and stream transport must be the ones that
// client was made with, or webOrigin() and the streaming services would disagree with it. A null
// stream gets no fallback here, unlike in the public constructor.
LiveBackend::LiveBackend(std::shared_ptr<VornHTTPClient> client, VornEnvironment environment,
                         std::shared_ptr<HTTPTransport> streamTransport)
    : client_(std::move(client)), environment_(std::move(environment)), streamTransport_(std::move(streamTransport))
{
}

// Both time-outs go to the ordinary transport alone. The backend is created with new because
// std::make_shared cannot reach the private constructor.
std::shared_ptr<LiveBackend> LiveBackend::live(VornEnvironment environment, std::shared_ptr<CredentialStore> credentials,
                                               double requestTimeout, double resourceTimeout)
{
    std::shared_ptr<HTTPTransport> transport = URLSessionTransport::longTurn(requestTimeout, resourceTimeout);
    std::shared_ptr<HTTPTransport> stream = URLSessionTransport::liveStream();
    // The environment and the stream are copied here because the backend needs them again below;
    // the credentials are moved, as the client is their last user.
    auto client = VornHTTPClient::create(environment, transport, stream, std::move(credentials));
    // The backend keeps the very stream transport the client holds.
    return std::shared_ptr<LiveBackend>(new LiveBackend(std::move(client), std::move(environment), std::move(stream)));
}

// The service shares ownership of the client, so it stays usable after this backend is gone. Two
// calls give two objects, yet tokens stored through one are seen by the other, because the
// credential store belongs to the client.
std::shared_ptr<AuthService> LiveBackend::auth() const { return std::make_shared<LiveAuthService>(client_); }

std::shared_ptr<DocsService> LiveBackend::docs() const { return std::make_shared<LiveDocsService>(client_); }

std::shared_ptr<TasksService> LiveBackend::tasks() const { return std::make_shared<LiveTasksService>(client_); }

std::shared_ptr<AppsService> LiveBackend::apps() const { return std::make_shared<LiveAppsService>(client_); }

std::shared_ptr<FilesService> LiveBackend::files() const { return std::make_shared<LiveFilesService>(client_); }

std::shared_ptr<MessagesService> LiveBackend::messages() const { return std::make_shared<LiveMessagesService>(client_); }

std::shared_ptr<MembersService> LiveBackend::members() const { return std::make_shared<LiveMembersService>(client_); }

std::shared_ptr<WorkspacesService> LiveBackend::workspaces() const { return std::make_shared<LiveWorkspacesService>(client_); }

std::shared_ptr<ReposService> LiveBackend::repos() const { return std::make_shared<LiveReposService>(client_); }

// No Live header included above bears this service's name; the type arrives through another of
// them, so take care when trimming includes.
std::shared_ptr<NotificationsService> LiveBackend::notifications() const
{
    return std::make_shared<LiveNotificationsService>(client_);
}

std::shared_ptr<EventsService> LiveBackend::events() const
{
    // Under live() this is the long-lived stream session; when the public constructor got no
    // stream, it is the ordinary transport.
    return std::make_shared<LiveEventsService>(client_, streamTransport_);
}

std::shared_ptr<SearchService> LiveBackend::search() const { return std::make_shared<LiveSearchService>(client_); }

std::shared_ptr<DevicesService> LiveBackend::devices() const { return std::make_shared<LiveDevicesService>(client_); }

// Shares the very transport object that events() uses instead of opening another.
std::shared_ptr<AgentService> LiveBackend::agent() const { return std::make_shared<LiveAgentService>(client_, streamTransport_); }

std::shared_ptr<AccountService> LiveBackend::account() const { return std::make_shared<LiveAccountService>(client_); }

std::shared_ptr<BillingService> LiveBackend::billing() const { return std::make_shared<LiveBillingService>(client_); }

std::shared_ptr<DomainsService> LiveBackend::domains() const { return std::make_shared<LiveDomainsService>(client_); }

std::shared_ptr<SitesService> LiveBackend::sites() const { return std::make_shared<LiveSitesService>(client_); }

std::shared_ptr<DeliveryService> LiveBackend::delivery() const { return std::make_shared<LiveDeliveryService>(client_); }

std::shared_ptr<GameCatalogService> LiveBackend::games() const { return std::make_shared<LiveGameCatalogService>(client_); }

std::shared_ptr<PostsService> LiveBackend::posts() const { return std::make_shared<LivePostsService>(client_); }

std::shared_ptr<EmailService> LiveBackend::email() const { return std::make_shared<LiveEmailService>(client_); }

std::shared_ptr<FoldersService> LiveBackend::folders() const { return std::make_shared<LiveFoldersService>(client_); }

std::shared_ptr<PresentationsService> LiveBackend::presentations() const { return std::make_shared<LivePresentationsService>(client_); }

// LiveStylesService is declared in LiveAuthService.h, so that include serves this accessor as well
// as auth().
std::shared_ptr<StylesService> LiveBackend::styles() const { return std::make_shared<LiveStylesService>(client_); }

std::shared_ptr<TutorialService> LiveBackend::tutorial() const { return std::make_shared<LiveTutorialService>(client_); }

std::shared_ptr<HandoffsService> LiveBackend::handoffs() const { return std::make_shared<LiveHandoffsService>(client_); }

std::shared_ptr<AppDataService> LiveBackend::appData() const { return std::make_shared<LiveAppDataService>(client_); }

std::shared_ptr<PermissionsService> LiveBackend::permissions() const { return std::make_shared<LivePermissionsService>(client_); }

std::shared_ptr<AccessService> LiveBackend::access() const { return std::make_shared<LiveAccessService>(client_); }

// Answers from the backend's own copy of the environment, without a request.
QUrl LiveBackend::webOrigin() const { return environment_.webOrigin; }

std::shared_ptr<MediaService> LiveBackend::media() const { return std::make_shared<LiveMediaService>(client_); }

} // namespace VornAPIKit
