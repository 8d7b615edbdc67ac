/*
 * Keeps the token pair as JSON bytes in one keyring item, with every keyring call going through
 * SecretServiceItem under the service name fixed at construction. A save encodes, writes the pair,
 * writes the mirror if one is set, then checks the result through load() and verify(). Loading
 * reads the pair's item alone, so the mirror is write-only here.
 */
#include "VornAPIKit/Core/KeychainCredentialStore.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Core/SecretServiceItem.h"
#include "VornAPIKit/Core/VornHouse.h"

namespace VornAPIKit {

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
    const std::optional<QByteArray> data = SecretServiceItem::read(service_, account_);
    if (!data)
        return std::nullopt;
    // An item that does not decode reads as no sign-in, just like a missing one, so the check
    // after a save reports itemNotFoundStatus for both.
    try {
        return JSONDecoder::decode<VornTokens>(*data);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

CredentialSaveResult KeychainCredentialStore::write(const QString &account, const QByteArray &data) const
{
    const auto refusal = SecretServiceItem::write(service_, account, data);
    return refusal ? CredentialSaveResult::failed(refusal->status) : CredentialSaveResult::saved();
}

void KeychainCredentialStore::save(const VornTokens &tokens) { saveReporting(tokens); }

CredentialSaveResult KeychainCredentialStore::saveReporting(const VornTokens &tokens)
{
    QByteArray json;
    // Encoding comes before the first write: if it throws, both stored items stay as they were.
    try {
        json = tokens.encode();
    } catch (const std::exception &) {
        return CredentialSaveResult::failed(encodingFailedStatus);
    }
    const CredentialSaveResult pair = write(account_, json);
    std::optional<CredentialSaveResult> mirror;
    if (mirror_)
        mirror = write(*mirror_, tokens.accessToken.toUtf8());
    // The mirror has been tried by now even if the pair was refused; when both are refused, the
    // pair's status is the one returned.
    if (!pair.isSaved())
        return pair;
    if (mirror && !mirror->isSaved())
        return *mirror;
    return verify(tokens, load()) ? CredentialSaveResult::saved() : CredentialSaveResult::failed(itemNotFoundStatus);
}

void KeychainCredentialStore::clear()
{
    SecretServiceItem::remove(service_, account_);
    if (mirror_)
        SecretServiceItem::remove(service_, *mirror_);
}

bool KeychainCredentialStore::verify(const VornTokens &wrote, const std::optional<VornTokens> &readBack)
{
    return readBack && *readBack == wrote;
}

} // namespace VornAPIKit
