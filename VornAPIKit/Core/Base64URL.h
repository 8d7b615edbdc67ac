#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace VornAPIKit {

// Bytes as the URL-safe base64 alphabet without padding, as passkey ceremonies carry them.
namespace Base64URL {

QString encode(const QByteArray &bytes);
// Accepts the URL-safe and the standard alphabet, padded or not; anything else (white space, a
// stray "=", a length no base64 text has) is none.
std::optional<QByteArray> decode(const QString &text);

} // namespace Base64URL

} // namespace VornAPIKit
