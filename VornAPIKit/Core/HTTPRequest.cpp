/*
 * Reads parts back out of a request, giving nothing rather than throwing when a part is absent or
 * the body does not parse.
 */
#include "VornAPIKit/Core/HTTPRequest.h"

namespace VornAPIKit {

std::optional<QString> HTTPRequest::query() const
{
    if (!url.hasQuery())
        return std::nullopt;
    return url.query(QUrl::FullyEncoded);
}

std::optional<QString> HTTPRequest::bearer() const
{
    auto it = headers.find(QStringLiteral("Authorization"));
    if (it == headers.end() || !it->second.startsWith(QStringLiteral("Bearer ")))
        return std::nullopt;
    // Seven is the length of "Bearer " with its space: "Bearer abc" gives "abc".
    return it->second.mid(7);
}

std::optional<JSONValue> HTTPRequest::json() const
{
    if (!body)
        return std::nullopt;
    try {
        return JSONValue::parse(*body);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace VornAPIKit
