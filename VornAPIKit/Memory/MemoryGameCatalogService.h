#pragma once

#include "VornAPIKit/Services/GameCatalogService.h"

#include <memory>

namespace Platform::Settings {
class SettingsStore;
}

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// A fixed catalogue of two Talvek releases, newest first, served from the blob host of the
// setting below. The state is never read.
class MemoryGameCatalogService final : public GameCatalogService {
public:
    static inline const QString blobHostKey = QStringLiteral("VornGameBlobHost");
    static inline const QString defaultBlobHost = QStringLiteral("https://games.vorn.example.com");

    MemoryGameCatalogService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials,
                             QString blobHost = defaultBlobHost);

    // The newest release of each game, by slug.
    QCoro::Task<QList<GameRelease>> games() override;
    // 404 "not_found" for a slug with no release (letter case counts).
    QCoro::Task<QList<GameRelease>> releases(QString slug) override;

    static QList<GameRelease> seeded(const QString &blobHost = defaultBlobHost);
    static QString blobHostFromSettings(const Platform::Settings::SettingsStore *settings = nullptr);

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
    QString blobHost; // without a closing "/"
};

} // namespace VornAPIKit
