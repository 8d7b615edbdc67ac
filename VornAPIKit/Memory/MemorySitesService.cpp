#include "VornAPIKit/Memory/MemorySitesService.h"

#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AppRecords.h"

#include <QSettings>

namespace VornAPIKit {

MemorySitesService::MemorySitesService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials,
                                       QString publicOrigin)
    : state(std::move(state)), credentials(std::move(credentials)), publicOrigin(std::move(publicOrigin))
{
    while (this->publicOrigin.endsWith(u'/'))
        this->publicOrigin.chop(1);
}

QString MemorySitesService::originFromSettings(const QSettings *settings)
{
    QSettings application;
    const QSettings &source = settings ? *settings : application;
    const QString origin = source.value(originKey).toString().trimmed();
    return origin.isEmpty() ? defaultOrigin : origin;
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
