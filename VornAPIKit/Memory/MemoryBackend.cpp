/*
 * Puts together the in-memory platform: one state, one credential store and one save log, shared
 * by the services handed out here. Each service accessor makes a new, light object around those
 * shared pointers, so callers may ask again at will and a change made through one service is there
 * for the others. The deliver methods play the outside world by pushing messages, notifications
 * and events into the state. The remaining methods read stored rows back or set checks and
 * deployments directly, without the sign-in gate the auth service applies.
 */
#include "VornAPIKit/Memory/MemoryBackend.h"

#include "VornAPIKit/Memory/MemoryAccountService.h"
#include "VornAPIKit/Memory/MemoryAgentService.h"
#include "VornAPIKit/Memory/MemoryAppDataService.h"
#include "VornAPIKit/Memory/MemoryAppsService.h"
#include "VornAPIKit/Memory/MemoryAuthService.h"
#include "VornAPIKit/Memory/MemoryBillingService.h"
#include "VornAPIKit/Memory/MemoryDeliveryService.h"
#include "VornAPIKit/Memory/MemoryDevicesService.h"
#include "VornAPIKit/Memory/MemoryDocsService.h"
#include "VornAPIKit/Memory/MemoryDomainsService.h"
#include "VornAPIKit/Memory/MemoryEmailService.h"
#include "VornAPIKit/Memory/MemoryEventsService.h"
#include "VornAPIKit/Memory/MemoryFilesService.h"
#include "VornAPIKit/Memory/MemoryFoldersService.h"
#include "VornAPIKit/Memory/MemoryGameCatalogService.h"
#include "VornAPIKit/Memory/MemoryHandoffsService.h"
#include "VornAPIKit/Memory/MemoryMediaService.h"
#include "VornAPIKit/Memory/MemoryMembersService.h"
#include "VornAPIKit/Memory/MemoryMessagesService.h"
#include "VornAPIKit/Memory/MemoryNotificationsService.h"
#include "VornAPIKit/Memory/MemoryPermissionsService.h"
#include "VornAPIKit/Memory/MemoryPostsService.h"
#include "VornAPIKit/Memory/MemoryReposService.h"
#include "VornAPIKit/Memory/MemorySearchService.h"
#include "VornAPIKit/Memory/MemorySitesService.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Memory/MemoryTasksService.h"
#include "VornAPIKit/Memory/MemoryStyles.h"
#include "VornAPIKit/Memory/MemoryTutorialService.h"
#include "VornAPIKit/Memory/MemoryWorkspacesService.h"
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
#include "VornAPIKit/Services/MembersService.h"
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

// The seed is moved into the state, which is from then on the place where changes happen. The save
// log is made here rather than passed in, so it belongs to this backend and outlives any single
// auth service.
MemoryBackend::MemoryBackend(MemorySeed seed, std::shared_ptr<CredentialStore> credentials, QUrl webOrigin)
    : credentialSaveLog_(std::make_shared<CredentialSaveLog>()),
      state_(MemoryState::create(std::move(seed))),
      credentials_(std::move(credentials)),
      webOrigin_(std::move(webOrigin))
{
}

// The save log is handed over as well, so a later auth object can report a save made through an
// earlier one. Only the host is passed on: an origin with a scheme and port 8080 gives just the
// bare host name.
std::shared_ptr<AuthService> MemoryBackend::auth() const
{
    // The relying party of passkeys is the platform's own web domain.
    return std::make_shared<MemoryAuthService>(state_, credentials_, credentialSaveLog_, webOrigin_.host());
}

// Document edits sit in the state, so the returned object can be dropped and asked for again
// without losing them.
std::shared_ptr<DocsService> MemoryBackend::docs() const
{
    return std::make_shared<MemoryDocsService>(state_, credentials_);
}

std::shared_ptr<TasksService> MemoryBackend::tasks() const { return std::make_shared<MemoryTasksService>(state_, credentials_); }

// Works on the same state as docs(), which matters because an app's site is itself a document
// there: one made through this service belongs to the documents that docs() works on.
std::shared_ptr<AppsService> MemoryBackend::apps() const { return std::make_shared<MemoryAppsService>(state_, credentials_); }

// The link origin is asked of the settings when the service is requested, not when the backend is
// built. A service already handed out keeps the origin it was given.
std::shared_ptr<FilesService> MemoryBackend::files() const
{
    return std::make_shared<MemoryFilesService>(state_, credentials_, MemoryFilesService::linkOriginFromSettings());
}

// Shares the state that deliverIncoming() writes to, so a message from outside needs no link to a
// particular service object.
std::shared_ptr<MessagesService> MemoryBackend::messages() const
{
    return std::make_shared<MemoryMessagesService>(state_, credentials_);
}

std::shared_ptr<MembersService> MemoryBackend::members() const
{
    return std::make_shared<MemoryMembersService>(state_, credentials_);
}

// Takes the whole web origin, scheme and port included, where auth() passes on only its host.
std::shared_ptr<WorkspacesService> MemoryBackend::workspaces() const
{
    return std::make_shared<MemoryWorkspacesService>(state_, credentials_, webOrigin_);
}

std::shared_ptr<ReposService> MemoryBackend::repos() const
{
    return std::make_shared<MemoryReposService>(state_, credentials_);
}

// Reads from the state that deliverNotification() inserts into.
std::shared_ptr<NotificationsService> MemoryBackend::notifications() const
{
    return std::make_shared<MemoryNotificationsService>(state_, credentials_);
}

// Holds the same state that the deliver methods emit on, which is how a pushed change can reach an
// events service created earlier or later.
std::shared_ptr<EventsService> MemoryBackend::events() const
{
    return std::make_shared<MemoryEventsService>(state_, credentials_);
}

std::shared_ptr<SearchService> MemoryBackend::search() const
{
    return std::make_shared<MemorySearchService>(state_, credentials_);
}

std::shared_ptr<DevicesService> MemoryBackend::devices() const
{
    return std::make_shared<MemoryDevicesService>(state_, credentials_);
}

std::shared_ptr<AgentService> MemoryBackend::agent() const { return std::make_shared<MemoryAgentService>(state_, credentials_); }

std::shared_ptr<AccountService> MemoryBackend::account() const
{
    return std::make_shared<MemoryAccountService>(state_, credentials_);
}

std::shared_ptr<BillingService> MemoryBackend::billing() const
{
    return std::make_shared<MemoryBillingService>(state_, credentials_);
}

// The DNS targets come from the settings at each request for the service, so they are no part of
// the seed or the constructor.
std::shared_ptr<DomainsService> MemoryBackend::domains() const
{
    return std::make_shared<MemoryDomainsService>(state_, credentials_, MemoryDnsTargets::fromSettings());
}

// Like files(), looks up its origin in the settings at the moment of the call.
std::shared_ptr<SitesService> MemoryBackend::sites() const
{
    return std::make_shared<MemorySitesService>(state_, credentials_, MemorySitesService::originFromSettings());
}

std::shared_ptr<DeliveryService> MemoryBackend::delivery() const
{
    return std::make_shared<MemoryDeliveryService>(state_, credentials_);
}

// The blob host is a third argument read from the settings at the call; the state and credentials
// are the shared ones.
std::shared_ptr<GameCatalogService> MemoryBackend::games() const
{
    return std::make_shared<MemoryGameCatalogService>(state_, credentials_, MemoryGameCatalogService::blobHostFromSettings());
}

std::shared_ptr<PostsService> MemoryBackend::posts() const
{
    return std::make_shared<MemoryPostsService>(state_, credentials_);
}

std::shared_ptr<EmailService> MemoryBackend::email() const
{
    return std::make_shared<MemoryEmailService>(state_, credentials_);
}

std::shared_ptr<FoldersService> MemoryBackend::folders() const
{
    return std::make_shared<MemoryFoldersService>(state_, credentials_);
}

std::shared_ptr<PresentationsService> MemoryBackend::presentations() const
{
    return std::make_shared<MemoryPresentationsService>(state_, credentials_);
}

std::shared_ptr<StylesService> MemoryBackend::styles() const { return std::make_shared<MemoryStylesService>(state_, credentials_); }

std::shared_ptr<TutorialService> MemoryBackend::tutorial() const
{
    return std::make_shared<MemoryTutorialService>(state_, credentials_);
}

// Offers made here or through an app belong to one shared state, whose stored rows appOffers()
// copies out.
std::shared_ptr<HandoffsService> MemoryBackend::handoffs() const
{
    return std::make_shared<MemoryHandoffsService>(state_, credentials_);
}

std::shared_ptr<AppDataService> MemoryBackend::appData() const
{
    return std::make_shared<MemoryAppDataService>(state_, credentials_);
}

std::shared_ptr<PermissionsService> MemoryBackend::permissions() const
{
    return std::make_shared<MemoryPermissionsService>(state_, credentials_);
}

std::shared_ptr<AccessService> MemoryBackend::access() const
{
    return std::make_shared<MemoryAccessService>(state_, credentials_);
}

// The address exactly as the constructor received it, which may be empty if it was given empty.
QUrl MemoryBackend::webOrigin() const { return webOrigin_; }

std::shared_ptr<MediaService> MemoryBackend::media() const
{
    return std::make_shared<MemoryMediaService>(state_, credentials_);
}

// The sender is named by the caller and no credentials are involved, so this does not depend on
// who is signed in. The answer is the message as the state made it.
Message MemoryBackend::deliverIncoming(const QString &conversationId, const QString &from, const QString &text)
{
    return state_->receiveMessage(conversationId, from, text);
}

void MemoryBackend::deliverNotification(const VornNotification &notification)
{
    // Insert and event share one turn, in this order, so the event never goes out ahead of the
    // notification it names. Splitting them would let a reader come in between.
    state_->transact([&](MemoryState::Turn &turn) {
        turn.insertNotification(notification);
        turn.emitNotification(QStringLiteral("notification.created"), notification.id, notification);
    });
}

// Only announces a change; no record is edited here. Whoever needs the entity itself to differ
// must change it through a service or the state as well.
void MemoryBackend::deliverChange(const QString &kind, const QString &entity, const QString &id,
                                  const std::optional<QString> &actor, const JSONValue &hint)
{
    state_->emitChange(kind, entity, id, actor, hint);
}

// Passes on a reason alone, with no entity or id, unlike deliverChange().
void MemoryBackend::deliverResync(const QString &reason) { state_->emitResync(reason); }

// This and the two readers below ask the state rather than an events service, so the answer does
// not depend on which service object was used.
std::optional<int64_t> MemoryBackend::lastEventsSince() const { return state_->lastEventsSince(); }

std::optional<QString> MemoryBackend::lastEventsDevice() const { return state_->lastEventsDevice(); }

std::optional<QString> MemoryBackend::lastEventsPlatform() const { return state_->lastEventsPlatform(); }

// The list is copied out during the turn, so the caller may walk it freely, but requests added
// later need a new call.
QList<SupportRequest> MemoryBackend::supportRequests() const
{
    return state_->transact([](MemoryState::Turn &turn) { return turn.fields.seed.supportRequests; });
}

// Gives the stored rows, not the HandoffOffer values the apps service answers with, so the state's
// own record can be inspected.
QList<MemoryOfferRow> MemoryBackend::appOffers() const
{
    return state_->transact([](MemoryState::Turn &turn) { return turn.fields.seed.appOffers; });
}

// A copy of the stored share rows; the AppShare a visitor would get comes from openShare()
// instead.
QList<MemoryShareRow> MemoryBackend::appShares() const
{
    return state_->transact([](MemoryState::Turn &turn) { return turn.fields.seed.appShares; });
}

// Branches are kept beside the seed rather than inside it, hence the shorter path to the field.
std::map<QString, QStringList> MemoryBackend::appBranches() const
{
    return state_->transact([](MemoryState::Turn &turn) { return turn.fields.appBranches; });
}

// The workspace is named by the caller, so switching the active one through auth() does not change
// which is asked for.
QList<VornApp> MemoryBackend::appsIn(const QString &workspace) const
{
    return state_->transact([&](MemoryState::Turn &turn) { return turn.appsIn(workspace); });
}

// The token alone identifies the share; no account or app id is asked for. Being const protects
// only this object's pointer: the turn can still change the state behind it.
std::optional<AppShare> MemoryBackend::openShare(const QString &token) const
{
    return state_->transact([&](MemoryState::Turn &turn) { return turn.openShare(token); });
}

// The check is addressed by app, pull request number and name together. An absent conclusion is
// handed on as absent, not turned into an empty text.
void MemoryBackend::setCheck(const QString &app, int pr, const QString &name, const QString &status,
                             const std::optional<QString> &conclusion)
{
    state_->transact([&](MemoryState::Turn &turn) { turn.setCheck(app, pr, name, status, conclusion); });
}

// Addressed by app and deployment id. Status and error are passed in one turn, so no reader sees
// the new status with the old error.
void MemoryBackend::setDeployment(const QString &app, const QString &id, const QString &status,
                                  const std::optional<QString> &error)
{
    state_->transact([&](MemoryState::Turn &turn) { turn.setDeployment(app, id, status, error); });
}

} // namespace VornAPIKit
