#pragma once

#include <QString>

#include <utility>

namespace VornAPIKit {

// What one shell run gives back; a caller carries `cwd` into its next run to keep a directory.
struct ShellResult {
    QString output;
    int exitCode = -1; // -1 after a time-out, a failed start or a refused destination
    QString cwd;
    bool timedOut = false;
    QString transportNotes; // what ssh or the platform tool said, not the script
    bool operator==(const ShellResult &) const = default;
};

// The wrapper that reports the directory a script ended in, and its reading.
namespace ShellScript {

inline constexpr double defaultTimeout = 30.0;
inline constexpr qsizetype tailBytes = 65536;

// The text as one single-quoted shell word.
QString quote(const QString &text);
// The 64-byte trap prefix: on exit the shell prints its directory between two markers.
const QString &trapPrefix();
// What the remote shells send: a quiet "cd" to the directory when one is given, the trap, the script.
QString wrap(const QString &script, const QString *cwd);
// Line ends cleaned; the directory from the last marker (when absolute), else the fallback.
std::pair<QString, QString> parse(const QString &raw, const QString &fallbackCwd);

} // namespace ShellScript

} // namespace VornAPIKit
