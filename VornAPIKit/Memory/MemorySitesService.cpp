#include "VornAPIKit/Memory/MemorySitesService.h"

#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemorySettings.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AppRecords.h"

namespace VornAPIKit {

MemorySitesService::MemorySitesService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials,
                                       QString publicOrigin)
    : state(std::move(state)), credentials(std::move(credentials)), publicOrigin(withoutClosingSlash(std::move(publicOrigin)))
{
}

QString MemorySitesService::originFromSettings(const Platform::Settings::SettingsStore *settings)
{
    return originSetting(originKey, defaultOrigin, settings);
}

QCoro::Task<QList<VornSite>> MemorySitesService::list()
{
    MemoryGate{credentials}.require();
    co_return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed.sites; });
}

QCoro::Task<SiteUrls> MemorySitesService::publish(QString id)
{
    MemoryGate{credentials}.require();
    const VornSite site = state->setSitePublished(id, true);
    const QString slug = site.publicSlug.value_or(site.id);
    co_return SiteUrls{site.id, slug, publicOrigin + QStringLiteral("/s/") + slug,
                       publicOrigin + QStringLiteral("/sites/") + site.id + QStringLiteral("/preview")};
}

QCoro::Task<SitePublishState> MemorySitesService::unpublish(QString id)
{
    MemoryGate{credentials}.require();
    co_return SitePublishState{state->setSitePublished(id, false).published};
}

} // namespace VornAPIKit
