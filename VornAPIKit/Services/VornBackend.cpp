/*
 * Gives a backend its defaults for the optional domains: each getter here builds a service that
 * refuses. A backend that supports a domain overrides its getter, and callers then reach the real
 * service through the same call. The defaults hold no state, so building a new one on each read
 * loses nothing, but two reads give different pointers and must not be compared for identity. The
 * service headers are included because make_shared and the conversion to the base class need
 * complete types.
 */
#include "VornAPIKit/Services/VornBackend.h"

#include "VornAPIKit/Services/AccessService.h"
#include "VornAPIKit/Services/AccountService.h"
#include "VornAPIKit/Services/AppDataService.h"
#include "VornAPIKit/Services/DeliveryService.h"
#include "VornAPIKit/Services/DomainsService.h"
#include "VornAPIKit/Services/EmailService.h"
#include "VornAPIKit/Services/FoldersService.h"
#include "VornAPIKit/Services/GameCatalogService.h"
#include "VornAPIKit/Services/HandoffsService.h"
#include "VornAPIKit/Services/MediaService.h"
#include "VornAPIKit/Services/PermissionsService.h"
#include "VornAPIKit/Services/PostsService.h"
#include "VornAPIKit/Services/PresentationsService.h"
#include "VornAPIKit/Services/ReposService.h"
#include "VornAPIKit/Services/SitesService.h"
#include "VornAPIKit/Services/StylesService.h"
#include "VornAPIKit/Services/TutorialService.h"
#include "VornAPIKit/Services/WorkspacesService.h"

namespace VornAPIKit {

// The calls of this default that return tasks fail with 404, but exportURL is a plain function and
// still returns a URL. Getting a URL is therefore no sign that workspaces are supported.
std::shared_ptr<WorkspacesService> VornBackend::workspaces() const { return std::make_shared<UnavailableWorkspacesService>(); }

// A chained call such as repos()->list() drops the service at the end of the expression. That does
// no harm with this default, because the refusal task keeps its own copy of the error and refers
// to nothing in the service.
std::shared_ptr<ReposService> VornBackend::repos() const { return std::make_shared<UnavailableReposService>(); }

std::shared_ptr<AccountService> VornBackend::account() const { return std::make_shared<UnavailableAccountService>(); }

std::shared_ptr<DomainsService> VornBackend::domains() const { return std::make_shared<UnavailableDomainsService>(); }

std::shared_ptr<SitesService> VornBackend::sites() const { return std::make_shared<UnavailableSitesService>(); }

std::shared_ptr<DeliveryService> VornBackend::delivery() const { return std::make_shared<UnavailableDeliveryService>(); }

std::shared_ptr<GameCatalogService> VornBackend::games() const { return std::make_shared<UnavailableGameCatalogService>(); }

std::shared_ptr<PostsService> VornBackend::posts() const { return std::make_shared<UnavailablePostsService>(); }

std::shared_ptr<EmailService> VornBackend::email() const { return std::make_shared<UnavailableEmailService>(); }

std::shared_ptr<FoldersService> VornBackend::folders() const { return std::make_shared<UnavailableFoldersService>(); }

std::shared_ptr<PresentationsService> VornBackend::presentations() const { return std::make_shared<UnavailablePresentationsService>(); }

// This default and the tutorial one refuse with 501 and a code, unlike the repository, site and
// presentation defaults, which give 404. Code that detects missing domains has to accept both.
std::shared_ptr<StylesService> VornBackend::styles() const { return std::make_shared<UnavailableStylesService>(); }

std::shared_ptr<TutorialService> VornBackend::tutorial() const { return std::make_shared<UnavailableTutorialService>(); }

std::shared_ptr<HandoffsService> VornBackend::handoffs() const { return std::make_shared<UnavailableHandoffsService>(); }

std::shared_ptr<AppDataService> VornBackend::appData() const { return std::make_shared<UnavailableAppDataService>(); }

std::shared_ptr<PermissionsService> VornBackend::permissions() const { return std::make_shared<UnavailablePermissionsService>(); }

std::shared_ptr<AccessService> VornBackend::access() const { return std::make_shared<UnavailableAccessService>(); }

std::shared_ptr<MediaService> VornBackend::media() const { return std::make_shared<UnavailableMediaService>(); }

} // namespace VornAPIKit
