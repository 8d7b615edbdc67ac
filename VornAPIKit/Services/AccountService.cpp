#include "VornAPIKit/Services/AccountService.h"

#include "VornAPIKit/Services/Refusals.h"
#include "VornAPIKit/Models/AccountRecords.h"

namespace VornAPIKit {

QCoro::Task<DocsSettings> AccountService::docsSettings()
{
    return refuse<DocsSettings>(unavailable(QStringLiteral("docs_settings_unavailable")));
}

QCoro::Task<DocsSettings> AccountService::setDocsNewLocation(QString)
{
    return refuse<DocsSettings>(unavailable(QStringLiteral("docs_settings_unavailable")));
}

QCoro::Task<> AccountService::deleteAccount(QString)
{
    return refuse<void>(unavailable(QStringLiteral("account_delete_unavailable")));
}

QCoro::Task<std::optional<VornySettings>> AccountService::vorny()
{
    return refuse<std::optional<VornySettings>>(unavailable(QStringLiteral("vorny_unavailable")));
}

QCoro::Task<VornySettings> AccountService::setVorny(VornySettingsPatch)
{
    return refuse<VornySettings>(unavailable(QStringLiteral("vorny_unavailable")));
}

QCoro::Task<AccountProfile> UnavailableAccountService::profile()
{
    return refuse<AccountProfile>(notFound());
}

QCoro::Task<ThemePreference> UnavailableAccountService::themePreference()
{
    return refuse<ThemePreference>(notFound());
}

QCoro::Task<> UnavailableAccountService::setTheme(QString)
{
    return refuse<void>(notFound());
}

QCoro::Task<> UnavailableAccountService::updateProfile(std::optional<QString>, std::optional<QString>)
{
    return refuse<void>(notFound());
}

QCoro::Task<QList<SupportRequest>> UnavailableAccountService::submitSupport(QString, QString, QString)
{
    return refuse<QList<SupportRequest>>(notFound());
}

QCoro::Task<DocsSettings> UnavailableAccountService::docsSettings()
{
    return refuse<DocsSettings>(notFound());
}

QCoro::Task<DocsSettings> UnavailableAccountService::setDocsNewLocation(QString)
{
    return refuse<DocsSettings>(notFound());
}

QCoro::Task<std::optional<VornySettings>> UnavailableAccountService::vorny()
{
    return refuse<std::optional<VornySettings>>(notFound());
}

QCoro::Task<VornySettings> UnavailableAccountService::setVorny(VornySettingsPatch)
{
    return refuse<VornySettings>(notFound());
}

} // namespace VornAPIKit
