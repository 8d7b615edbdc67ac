/*
 * Defines the single object through which a host reaches the services. Pure virtual getters mark
 * what each concrete backend must supply; the others fall back to refusing services, so a getter's
 * presence does not mean that the domain works. A caller finds that out by awaiting an operation
 * and handling its refusal. Getters are const and hand out shared pointers, so a caller may keep a
 * service as long as it likes.
 */
#pragma once

#include <QUrl>

#include <memory>

namespace VornAPIKit {

// Forward declarations suffice because shared_ptr can be declared for an incomplete type, which
// keeps this header light. A caller must include the header of a service before calling it.
class AuthService;
class DocsService;
class TasksService;
class AppsService;
class FilesService;
class MessagesService;
class MembersService;
class WorkspacesService;
class ReposService;
class NotificationsService;
class EventsService;
class SearchService;
class DevicesService;
class AgentService;
class AccountService;
class BillingService;
class DomainsService;
class SitesService;
class DeliveryService;
class GameCatalogService;
class PostsService;
class EmailService;
class FoldersService;
class PresentationsService;
class StylesService;
class TutorialService;
class HandoffsService;
class AppDataService;
class PermissionsService;
class AccessService;
class MediaService;

// The bundle of the platform's services a host holds: over HTTP (LiveBackend) or simulated in the
// process (MemoryBackend). A getter may build a new service value on every read; values read at
// different times share the bundle's one client or state. Optional domains default to services
// that refuse every operation.
class VornBackend {
public:
    virtual ~VornBackend() = default;

    virtual std::shared_ptr<AuthService> auth() const = 0;
    virtual std::shared_ptr<DocsService> docs() const = 0;
    virtual std::shared_ptr<TasksService> tasks() const = 0;
    virtual std::shared_ptr<AppsService> apps() const = 0;
    virtual std::shared_ptr<FilesService> files() const = 0;
    virtual std::shared_ptr<MessagesService> messages() const = 0;
    virtual std::shared_ptr<MembersService> members() const = 0;
    // Not pure, so a backend that leaves this out still compiles and refuses at run time. Mark
    // replacements with override: a getter that differs in name or constness would otherwise leave
    // the refusing default in place unnoticed.
    virtual std::shared_ptr<WorkspacesService> workspaces() const;
    virtual std::shared_ptr<ReposService> repos() const;
    virtual std::shared_ptr<NotificationsService> notifications() const = 0;
    virtual std::shared_ptr<EventsService> events() const = 0;
    // Search has a refusing class but no default here, and the same holds for tasks. A backend
    // without search must return UnavailableSearchService itself.
    virtual std::shared_ptr<SearchService> search() const = 0;
    virtual std::shared_ptr<DevicesService> devices() const = 0;
    virtual std::shared_ptr<AgentService> agent() const = 0;
    virtual std::shared_ptr<AccountService> account() const;
    virtual std::shared_ptr<BillingService> billing() const = 0;
    virtual std::shared_ptr<DomainsService> domains() const;
    virtual std::shared_ptr<SitesService> sites() const;
    virtual std::shared_ptr<DeliveryService> delivery() const;
    virtual std::shared_ptr<GameCatalogService> games() const;
    virtual std::shared_ptr<PostsService> posts() const;
    virtual std::shared_ptr<EmailService> email() const;
    virtual std::shared_ptr<FoldersService> folders() const;
    virtual std::shared_ptr<PresentationsService> presentations() const;
    virtual std::shared_ptr<StylesService> styles() const;
    virtual std::shared_ptr<TutorialService> tutorial() const;
    virtual std::shared_ptr<HandoffsService> handoffs() const;
    virtual std::shared_ptr<AppDataService> appData() const;
    virtual std::shared_ptr<PermissionsService> permissions() const;
    virtual std::shared_ptr<AccessService> access() const;
    // The one getter that returns a plain value instead of a service; it has no default, so each
    // concrete backend must state its origin.
    virtual QUrl webOrigin() const = 0;
    virtual std::shared_ptr<MediaService> media() const;
};

} // namespace VornAPIKit
