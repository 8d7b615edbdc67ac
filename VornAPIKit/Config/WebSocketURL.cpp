#include "VornAPIKit/Config/VornEnvironment.h"

namespace VornAPIKit {

std::optional<QUrl> VornEnvironment::webSocketURL(const QString &path, const QueryPairs &query) const
{
    QUrl address = url(path, query);
    if (!address.isValid() || address.scheme().isEmpty())
        return std::nullopt;
    const QString scheme = address.scheme().toLower();
    if (scheme == u"https" || scheme == u"wss")
        address.setScheme(QStringLiteral("wss"));
    else if (scheme == u"http" || scheme == u"ws")
        address.setScheme(QStringLiteral("ws"));
    else
        return std::nullopt;
    address.setFragment(QString());
    address.setFragment(QString(), QUrl::DecodedMode);
    if (!address.isValid())
        return std::nullopt;
    return address;
}

} // namespace VornAPIKit
