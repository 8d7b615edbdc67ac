#pragma once

#include <QString>

#include <optional>

namespace VornAPIKit {

// Images attached to chat messages, named by their addresses.
namespace MessageAttachment {
// "/images/" + id + "/file".
QString imagePath(const QString &imageId);
// The image id of an address whose text from the first "/images/" on is exactly "/images/", an
// id of letters, digits, "-" and "_", and "/file" (spaces around the address are ignored).
std::optional<QString> imageId(const QString &path);
} // namespace MessageAttachment

} // namespace VornAPIKit
