#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace VornAPIKit {

class JSONDecoder;

// The sign-in pair the platform hands out, with the access token's expiry in whole seconds since
// 1970. Its JSON form is the platform's answer to sign-in and refresh.
struct VornTokens {
    QString accessToken;
    QString refreshToken;
    int64_t expiresAt = 0;

    // Requires all three members: the tokens as strings, the expiry as an integer.
    static VornTokens decode(const JSONDecoder &decoder);
    QByteArray encode() const;

    bool isNearExpiry(double windowSeconds, const QDateTime &now) const;

    bool operator==(const VornTokens &) const = default;
};

} // namespace VornAPIKit
