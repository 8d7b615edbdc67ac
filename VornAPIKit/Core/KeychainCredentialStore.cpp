// libsecret's GLib headers use "signals" as a field name, which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "VornAPIKit/Core/KeychainCredentialStore.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/VornHouse.h"

namespace VornAPIKit {

namespace {

const SecretSchema *qtKeychainSchema()
{
    static const SecretSchema schema = {
        "org.qt.keychain",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {{"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {"type", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

int32_t statusOf(GError *error)
{
    const int32_t code = error->code != 0 ? error->code : -1;
    g_error_free(error);
    return code;
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(const QString &service, QString account,
                                                 std::optional<QString> mirrorAccessTokenAccount)
    : service_(VornHouse::keychainService(service)), account_(std::move(account)), mirror_(std::move(mirrorAccessTokenAccount))
{
}

KeychainCredentialStore KeychainCredentialStore::sharedWithShippingClients()
{
    return KeychainCredentialStore(QStringLiteral("com.harbex.vorn"), QStringLiteral("auth_tokens"), shippingClientsMirrorAccount);
}

std::optional<VornTokens> KeychainCredentialStore::load()
{
    GError *error = nullptr;
    const QByteArray user = account_.toUtf8();
    const QByteArray server = service_.toUtf8();
    gchar *secret = secret_password_lookup_sync(qtKeychainSchema(), nullptr, &error, "user", user.constData(), "server",
                                                server.constData(), nullptr);
    if (error) {
        g_error_free(error);
        return std::nullopt;
    }
    if (!secret)
        return std::nullopt;
    const QByteArray data(secret);
    secret_password_free(secret);
    try {
        return JSONDecoder::decode<VornTokens>(data);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

CredentialSaveResult KeychainCredentialStore::write(const QString &account, const QByteArray &data) const
{
    GError *error = nullptr;
    const QByteArray user = account.toUtf8();
    const QByteArray server = service_.toUtf8();
    const QByteArray label = (service_ + u'/' + account).toUtf8();
    // One call that replaces an item with the same attributes: there is never a moment without one.
    const gboolean stored = secret_password_store_sync(qtKeychainSchema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                       data.constData(), nullptr, &error, "user", user.constData(),
                                                       "server", server.constData(), "type", "plaintext", nullptr);
    if (error)
        return CredentialSaveResult::failed(statusOf(error));
    return stored ? CredentialSaveResult::saved() : CredentialSaveResult::failed(-1);
}

void KeychainCredentialStore::save(const VornTokens &tokens) { saveReporting(tokens); }

CredentialSaveResult KeychainCredentialStore::saveReporting(const VornTokens &tokens)
{
    QByteArray json;
    try {
        json = tokens.encode();
    } catch (const std::exception &) {
        return CredentialSaveResult::failed(encodingFailedStatus);
    }
    const CredentialSaveResult pair = write(account_, json);
    std::optional<CredentialSaveResult> mirror;
    if (mirror_)
        mirror = write(*mirror_, tokens.accessToken.toUtf8());
    if (!pair.isSaved())
        return pair;
    if (mirror && !mirror->isSaved())
        return *mirror;
    return verify(tokens, load()) ? CredentialSaveResult::saved() : CredentialSaveResult::failed(itemNotFoundStatus);
}

void KeychainCredentialStore::clear()
{
    auto remove = [this](const QString &account) {
        GError *error = nullptr;
        const QByteArray user = account.toUtf8();
        const QByteArray server = service_.toUtf8();
        secret_password_clear_sync(qtKeychainSchema(), nullptr, &error, "user", user.constData(), "server",
                                   server.constData(), nullptr);
        if (error)
            g_error_free(error);
    };
    remove(account_);
    if (mirror_)
        remove(*mirror_);
}

bool KeychainCredentialStore::verify(const VornTokens &wrote, const std::optional<VornTokens> &readBack)
{
    return readBack && *readBack == wrote;
}

} // namespace VornAPIKit
