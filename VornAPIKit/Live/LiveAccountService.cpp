#include "VornAPIKit/Live/LiveAccountService.h"

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Models/AccountRecords.h"
#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

namespace {

const QString themePath = QStringLiteral("/api/me/theme");
const QString docsSettingsPath = QStringLiteral("/api/me/settings/docs");
const QString vornyPath = QStringLiteral("/api/me/vorny");

} // namespace

QCoro::Task<AccountProfile> LiveAccountService::profile() { return client->get<AccountProfile>(QStringLiteral("/api/account")); }

QCoro::Task<ThemePreference> LiveAccountService::themePreference() { return client->get<ThemePreference>(themePath); }

QCoro::Task<> LiveAccountService::setTheme(QString preference)
{
    checkTheme(preference);
    auto client = this->client;
    co_await client->sendWire<EmptyResponse>(QStringLiteral("POST"), themePath, {},
                                             WireWriter().text("preference", preference).done(), true);
}

QCoro::Task<> LiveAccountService::updateProfile(std::optional<QString> username, std::optional<QString> displayName)
{
    auto client = this->client;
    co_await client->sendWire<EmptyResponse>(QStringLiteral("POST"), QStringLiteral("/api/me/profile"), {},
                                             WireWriter().text("username", username).text("display_name", displayName).done(),
                                             true);
}

QCoro::Task<QList<SupportRequest>> LiveAccountService::submitSupport(QString subject, QString category, QString message)
{
    auto client = this->client;
    const SupportEnvelope envelope = co_await client->sendWire<SupportEnvelope>(
        QStringLiteral("POST"), QStringLiteral("/api/support"), {},
        WireWriter().text("subject", subject).text("category", category).text("message", message).done(), true);
    co_return envelope.requests;
}

QCoro::Task<DocsSettings> LiveAccountService::docsSettings() { return client->get<DocsSettings>(docsSettingsPath); }

QCoro::Task<DocsSettings> LiveAccountService::setDocsNewLocation(QString location)
{
    checkLocation(location);
    auto client = this->client;
    co_return co_await client->sendWire<DocsSettings>(QStringLiteral("PUT"), docsSettingsPath, {},
                                                      WireWriter().text("new_location", location).done(), true);
}

QCoro::Task<> LiveAccountService::deleteAccount(QString password)
{
    checkPassword(password);
    auto client = this->client;
    co_await client->sendWire<EmptyResponse>(QStringLiteral("POST"), QStringLiteral("/api/account/delete"), {},
                                             WireWriter().text("password", password).done(), true, true);
}

QCoro::Task<std::optional<VornySettings>> LiveAccountService::vorny()
{
    auto client = this->client;
    const VornySettings::Envelope envelope = co_await client->get<VornySettings::Envelope>(vornyPath);
    co_return envelope.vorny;
}

QCoro::Task<VornySettings> LiveAccountService::setVorny(VornySettingsPatch patch)
{
    checkVornyPatch(patch);
    const JSONValue body = patch.body();
    auto client = this->client;
    const VornySettings::Envelope envelope =
        co_await client->send<VornySettings::Envelope>(QStringLiteral("PUT"), vornyPath, {}, body);
    if (!envelope.vorny)
        throw VornError::decoding(QStringLiteral("PUT /api/me/vorny answered no row"));
    co_return *envelope.vorny;
}

} // namespace VornAPIKit
