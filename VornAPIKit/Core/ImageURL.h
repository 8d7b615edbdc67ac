#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace VornAPIKit::ImageURL {

// An image reference from platform data (absolute, or relative to `base`) as a full URL.
std::optional<QUrl> resolve(const std::optional<QString> &reference, const QUrl &base);

} // namespace VornAPIKit::ImageURL
