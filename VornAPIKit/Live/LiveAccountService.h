#pragma once

#include "VornAPIKit/Services/AccountService.h"

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// The signed-in member's account over HTTP. The shared input checks run before anything is sent;
// everything else is the platform's to judge.
class LiveAccountService final : public AccountService {
public:
    explicit LiveAccountService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    QCoro::Task<AccountProfile> profile() override;
    QCoro::Task<ThemePreference> themePreference() override;
    QCoro::Task<> setTheme(QString preference) override;
    QCoro::Task<> updateProfile(std::optional<QString> username, std::optional<QString> displayName) override;
    QCoro::Task<QList<SupportRequest>> submitSupport(QString subject, QString category, QString message) override;
    QCoro::Task<DocsSettings> docsSettings() override;
    QCoro::Task<DocsSettings> setDocsNewLocation(QString location) override;
    // Leaves the stored sign-in alone: signing out after a deletion is the caller's.
    QCoro::Task<> deleteAccount(QString password) override;
    QCoro::Task<std::optional<VornySettings>> vorny() override;
    // An answer without settings fails as "PUT /api/me/vorny answered no row".
    QCoro::Task<VornySettings> setVorny(VornySettingsPatch patch) override;

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
