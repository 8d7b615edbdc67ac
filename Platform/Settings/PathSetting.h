#pragma once
// Paths kept in the settings with their bytes. A Linux name is bytes, and the settings file is UTF-8
// text: a path that is not UTF-8, kept as text, comes back with U+FFFD where its bytes were and names
// another place (a song folder named so no longer opens from the recent list). Such a path is kept as
// bytes, which Qt's file holds as `@ByteArray(...)` with each byte past ASCII as \xNN; every other path
// stays the text it always was. So the file an older studio wrote reads as before, and an older studio
// reading today's reads a path kept as bytes as text with the marks, a place it passes over, and every
// other setting as it was.
#include <QByteArray>
#include <QList>
#include <QVariant>

namespace Platform::Settings::PathSetting {

// The setting for `path`: its text when it is UTF-8, else its bytes.
QVariant of(const QByteArray& path);
// The path a setting holds, text or bytes; empty for none.
QByteArray path(const QVariant& value);

// The setting for a list of paths: the list of text it always was when every path is UTF-8, else a
// list of text and bytes, or the bytes alone for one path.
QVariant ofList(const QList<QByteArray>& paths);
// The paths a list setting holds, in order: a list of text (QSettings reads a list of one as the text
// alone), of text and bytes, or bytes alone; empty entries left out.
QList<QByteArray> paths(const QVariant& value);

}  // namespace Platform::Settings::PathSetting
