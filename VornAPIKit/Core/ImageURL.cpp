/*
 * Turns an image reference into a full URL, or nothing when it is absent, empty or invalid.
 */
#include "VornAPIKit/Core/ImageURL.h"

namespace VornAPIKit::ImageURL {

std::optional<QUrl> resolve(const std::optional<QString> &reference, const QUrl &base)
{
    if (!reference || reference->isEmpty())
        return std::nullopt;
    QUrl url(*reference, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    // A reference with a scheme is already absolute, so the base is ignored.
    if (!url.scheme().isEmpty())
        return url;
    QUrl resolved = base.resolved(url);
    if (!resolved.isValid())
        return std::nullopt;
    return resolved;
}

} // namespace VornAPIKit::ImageURL
