/*
 * Builds JSON answers and finds headers by a linear scan, since the map's own lookup is
 * case-sensitive.
 */
#include "VornAPIKit/Core/HTTPResponse.h"

namespace VornAPIKit {

HTTPResponse HTTPResponse::json(int status, const JSONValue &value)
{
    QByteArray body;
    try {
        // If encoding throws, the status and content type are still sent on.
        body = value.data();
    } catch (const std::exception &) {
    }
    return HTTPResponse(status, {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}}, body);
}

std::optional<QString> HTTPResponse::header(const QString &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

} // namespace VornAPIKit
