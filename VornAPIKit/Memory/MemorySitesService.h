#pragma once

#include "VornAPIKit/Services/SitesService.h"

#include <memory>

namespace Platform::Settings {
class SettingsStore;
}

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// The workspace's sites in the in-memory platform, published at addresses on the public site
// origin, which is the platform's site host and never the backend's own web origin.
class MemorySitesService final : public SitesService {
public:
    static inline const QString originKey = QStringLiteral("VornPublicSiteOrigin");
    static inline const QString defaultOrigin = QStringLiteral("https://sites.vorn.example.com");

    MemorySitesService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials,
                       QString publicOrigin = defaultOrigin);

    // The origin setting of the application's settings, or of `settings` when given; the default
    // when it is not set or empty.
    static QString originFromSettings(const Platform::Settings::SettingsStore *settings = nullptr);

    QCoro::Task<QList<VornSite>> list() override;
    QCoro::Task<SiteUrls> publish(QString id) override;
    QCoro::Task<SitePublishState> unpublish(QString id) override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
    QString publicOrigin; // without a closing "/"
};

} // namespace VornAPIKit
