#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// One password item in the user's keyring (the Secret Service), found by service and account with
// the attributes QtKeychain uses (schema "org.qt.keychain", "server" = service, "user" = account),
// so other clients find the same items. Calls are synchronous, on the caller's thread.
namespace SecretServiceItem {

// What the keyring said to a write or a removal: nothing when it did it, else its error.
struct Refusal {
    int32_t status = -1;
    QString message;
};

// The item's bytes; nothing when there is none or the keyring cannot be reached.
std::optional<QByteArray> read(const QString &service, const QString &account);
// Replaces the item in one step: the keyring swaps an item with the same attributes, so a refused
// write leaves the earlier one in place.
std::optional<Refusal> write(const QString &service, const QString &account, const QByteArray &data);
std::optional<Refusal> remove(const QString &service, const QString &account);

} // namespace SecretServiceItem
} // namespace VornAPIKit
