// libsecret's GLib headers use "signals" as a field name, which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "VornAPIKit/Core/SecretServiceItem.h"

namespace VornAPIKit::SecretServiceItem {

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

Refusal refusalOf(GError *error)
{
    Refusal refusal{error->code != 0 ? error->code : -1, QString::fromUtf8(error->message ? error->message : "")};
    g_error_free(error);
    return refusal;
}

} // namespace

std::optional<QByteArray> read(const QString &service, const QString &account)
{
    GError *error = nullptr;
    const QByteArray user = account.toUtf8();
    const QByteArray server = service.toUtf8();
    gchar *secret = secret_password_lookup_sync(qtKeychainSchema(), nullptr, &error, "user", user.constData(), "server",
                                                server.constData(), nullptr);
    if (error) {
        g_error_free(error);
        return std::nullopt;
    }
    if (!secret)
        return std::nullopt;
    QByteArray data(secret);
    secret_password_free(secret);
    return data;
}

std::optional<Refusal> write(const QString &service, const QString &account, const QByteArray &data)
{
    GError *error = nullptr;
    const QByteArray user = account.toUtf8();
    const QByteArray server = service.toUtf8();
    const QByteArray label = (service + u'/' + account).toUtf8();
    const gboolean stored = secret_password_store_sync(qtKeychainSchema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                       data.constData(), nullptr, &error, "user", user.constData(),
                                                       "server", server.constData(), "type", "plaintext", nullptr);
    if (error)
        return refusalOf(error);
    if (!stored)
        return Refusal{-1, QStringLiteral("the keyring did not store the item")};
    return std::nullopt;
}

std::optional<Refusal> remove(const QString &service, const QString &account)
{
    GError *error = nullptr;
    const QByteArray user = account.toUtf8();
    const QByteArray server = service.toUtf8();
    secret_password_clear_sync(qtKeychainSchema(), nullptr, &error, "user", user.constData(), "server", server.constData(),
                               nullptr);
    if (error)
        return refusalOf(error);
    return std::nullopt;
}

} // namespace VornAPIKit::SecretServiceItem
