#pragma once

#include "VornAPIKit/Core/CredentialStore.h"

#include <QString>

namespace VornAPIKit {

// Keeps the sign-in pair in the user's keyring (the Secret Service), as one JSON item and, when a
// mirror account is given, a second item holding the access token alone. The items carry the
// attributes QtKeychain uses (schema "org.qt.keychain", "server" = service, "user" = account,
// "type" = "plaintext"), so other clients of the platform find them.
//
// Each item is replaced in one step: the Secret Service swaps an item with the same attributes,
// so a refused write leaves the earlier sign-in in place instead of nothing. A save reads the pair
// back and reports -25300 when it does not match; a refused write reports the keyring's error code.
class KeychainCredentialStore : public CredentialStore {
public:
    KeychainCredentialStore(const QString &service, QString account, std::optional<QString> mirrorAccessTokenAccount);

    static inline const QString shippingClientsMirrorAccount = QStringLiteral("access_token");
    static KeychainCredentialStore sharedWithShippingClients();

    static constexpr int32_t encodingFailedStatus = -50;
    static constexpr int32_t itemNotFoundStatus = -25300;

    const QString &service() const { return service_; }
    const QString &account() const { return account_; }
    const std::optional<QString> &mirrorAccessTokenAccount() const { return mirror_; }

    std::optional<VornTokens> load() override;
    void save(const VornTokens &tokens) override;
    CredentialSaveResult saveReporting(const VornTokens &tokens) override;
    void clear() override;

    static bool verify(const VornTokens &wrote, const std::optional<VornTokens> &readBack);

private:
    CredentialSaveResult write(const QString &account, const QByteArray &data) const;

    QString service_;
    QString account_;
    std::optional<QString> mirror_;
};

} // namespace VornAPIKit
