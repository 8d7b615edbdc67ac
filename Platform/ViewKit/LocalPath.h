#pragma once
// A path on this computer as the file dialogs hand it back: its bytes as the disk holds them, kept
// in a QString. Linux names are bytes, and Qt reads them as UTF-8, making a byte that is not UTF-8
// into U+FFFD on the way in (QFile::decodeName), which no way back undoes: a file named so could be
// listed but not opened. Here such a byte is kept as U+DC80 + byte (a lone low surrogate, which no
// UTF-8 text decodes to), so the bytes come back exactly; every other character is UTF-8 as usual.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace Platform::ViewKit::LocalPath {

// The path for bytes from the disk (a listing, a portal's URI).
QString fromBytes(const QByteArray& bytes);
// The bytes to open: the same that fromBytes was given.
QByteArray bytes(const QString& path);
// The path as a person reads it: each kept byte shown as U+FFFD, the replacement mark.
QString shown(const QString& path);
// The file:// address of the path, its bytes percent-encoded as they are (QUrl::fromLocalFile would
// encode a kept byte as the UTF-8 of another character); the address's local file reads with the mark.
QUrl url(const QString& path);
// The path a file:// address names, its bytes kept; none for any other place (a remote file).
std::optional<QString> ofUrl(const QUrl& url);

} // namespace Platform::ViewKit::LocalPath
