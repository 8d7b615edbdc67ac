#pragma once

#include <QString>

namespace VornAPIKit::PasswordDigest {

// A password kept one way: "pbkdf2-sha256$rounds$salt$digest", PBKDF2-HMAC-SHA256 with a fresh
// 16-byte salt, salt and digest in Base64. It takes tens of milliseconds at real round counts.
QString make(const QString &password, int rounds);

// Whether the password gives this digest again, compared in constant time; a malformed digest
// matches nothing.
bool verifies(const QString &password, const QString &digest);

} // namespace VornAPIKit::PasswordDigest
