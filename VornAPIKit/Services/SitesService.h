/*
 * Declares the operations that list, publish and unpublish sites, with an implementation that
 * refuses them. Publishing and unpublishing return different record types, so a caller cannot
 * treat the two results alike.
 */
#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct SitePublishState;
struct SiteUrls;
struct VornSite;

// Published sites.
class SitesService {
public:
    // Virtual so that an implementation can be destroyed through a SitesService pointer.
    virtual ~SitesService() = default;

    virtual QCoro::Task<QList<VornSite>> list() = 0;
    virtual QCoro::Task<SiteUrls> publish(QString id) = 0;
    virtual QCoro::Task<SitePublishState> unpublish(QString id) = 0;
};

// Refuses every operation with status 404.
class UnavailableSitesService final : public SitesService {
public:
    QCoro::Task<QList<VornSite>> list() override;
    QCoro::Task<SiteUrls> publish(QString id) override;
    QCoro::Task<SitePublishState> unpublish(QString id) override;
};

} // namespace VornAPIKit
