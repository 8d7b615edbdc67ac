#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct AccountProfile;
struct DocsSettings;
struct SupportRequest;
struct ThemePreference;
struct VornySettings;
struct VornySettingsPatch;

// The signed-in person's account.
class AccountService {
public:
    virtual ~AccountService() = default;

    // The checks both implementations make before anything is sent or stored; each refuses with
    // 400 and its code ("invalid_preference", "invalid_location", "password_required", and
    // "invalid_look", "invalid_voice" or "empty_patch" in that order).
    static void checkTheme(const QString &preference);
    static void checkLocation(const QString &location);
    static void checkPassword(const QString &password);
    static void checkVornyPatch(const VornySettingsPatch &patch);

    virtual QCoro::Task<AccountProfile> profile() = 0;
    virtual QCoro::Task<ThemePreference> themePreference() = 0;
    virtual QCoro::Task<> setTheme(QString preference) = 0;
    virtual QCoro::Task<> updateProfile(std::optional<QString> username, std::optional<QString> displayName) = 0;
    virtual QCoro::Task<QList<SupportRequest>> submitSupport(QString subject, QString category, QString message) = 0;
    virtual QCoro::Task<DocsSettings> docsSettings();
    virtual QCoro::Task<DocsSettings> setDocsNewLocation(QString location);
    virtual QCoro::Task<> deleteAccount(QString password);
    virtual QCoro::Task<std::optional<VornySettings>> vorny();
    virtual QCoro::Task<VornySettings> setVorny(VornySettingsPatch patch);
};

// Refuses with status 404, except that deleting the account keeps its default refusal.
class UnavailableAccountService final : public AccountService {
public:
    QCoro::Task<AccountProfile> profile() override;
    QCoro::Task<ThemePreference> themePreference() override;
    QCoro::Task<> setTheme(QString preference) override;
    QCoro::Task<> updateProfile(std::optional<QString> username, std::optional<QString> displayName) override;
    QCoro::Task<QList<SupportRequest>> submitSupport(QString subject, QString category, QString message) override;
    QCoro::Task<DocsSettings> docsSettings() override;
    QCoro::Task<DocsSettings> setDocsNewLocation(QString location) override;
    QCoro::Task<std::optional<VornySettings>> vorny() override;
    QCoro::Task<VornySettings> setVorny(VornySettingsPatch patch) override;
};

} // namespace VornAPIKit
