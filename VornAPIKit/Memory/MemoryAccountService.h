#pragma once

#include "VornAPIKit/Services/AccountService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// The signed-in member's account in the in-memory platform. Besides the checks shared with the
// service over HTTP it judges what the platform would: the username's form and clashes, the
// support form, that a folder exists and that the password matches.
class MemoryAccountService final : public AccountService {
public:
    MemoryAccountService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    QCoro::Task<AccountProfile> profile() override;
    QCoro::Task<ThemePreference> themePreference() override;
    QCoro::Task<> setTheme(QString preference) override;
    // A username of 3 or more letters, numbers, "-" and "_" that no other member goes by.
    QCoro::Task<> updateProfile(std::optional<QString> username, std::optional<QString> displayName) override;
    // Files the request as "open" and answers every request, newest first; the message is checked, not kept.
    QCoro::Task<QList<SupportRequest>> submitSupport(QString subject, QString category, QString message) override;
    QCoro::Task<DocsSettings> docsSettings() override;
    QCoro::Task<DocsSettings> setDocsNewLocation(QString location) override;
    // Removes the account and signs the caller out; everything else of the state stays.
    QCoro::Task<> deleteAccount(QString password) override;
    QCoro::Task<std::optional<VornySettings>> vorny() override;
    QCoro::Task<VornySettings> setVorny(VornySettingsPatch patch) override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

} // namespace VornAPIKit
