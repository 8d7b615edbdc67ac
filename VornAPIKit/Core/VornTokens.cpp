#include "VornAPIKit/Core/VornTokens.h"

#include "VornAPIKit/Core/JSONDecoder.h"

namespace VornAPIKit {

VornTokens VornTokens::decode(const JSONDecoder &decoder)
{
    return VornTokens{decoder.member(QStringLiteral("access_token")).string(),
                      decoder.member(QStringLiteral("refresh_token")).string(),
                      decoder.member(QStringLiteral("expires_at")).int64()};
}

QByteArray VornTokens::encode() const
{
    nlohmann::json json{{"access_token", accessToken.toStdString()},
                        {"refresh_token", refreshToken.toStdString()},
                        {"expires_at", expiresAt}};
    const std::string text = json.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

bool VornTokens::isNearExpiry(double windowSeconds, const QDateTime &now) const
{
    const double remaining = double(expiresAt) - double(now.toMSecsSinceEpoch()) / 1000.0;
    return remaining <= windowSeconds;
}

} // namespace VornAPIKit
