#pragma once

#include "VornAPIKit/Models/CodeRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace VornAPIKit {

// Line-by-line differences between two versions of an app's files, as unified-diff hunks. A
// longest-common-subsequence differ: the common head and tail of the two line lists are set aside
// first, the table is built only over the changed middle and only while the product of the two
// middle lengths is at most `tableBound`; past it the middle reads as all old lines removed, then
// all new lines added. A replaced line reads as its removal followed by its addition.
//
// Lines and contents compare as exact text: a letter written precomposed and the same letter
// written with a combining mark are different bytes in a file, and a diff that hid the change
// would lose it on the way to the other side.
namespace CodeDiffer {

// Unchanged lines shown before the first and after the last change of a hunk.
inline constexpr int context = 3;
// The most table cells' worth of middle (old middle lines × new middle lines) the search covers.
inline constexpr long long tableBound = 4'000'000;

// One entry per changed path, in path order (ascending by code point of the composed form).
QList<CodeFileDiff> diff(const std::map<QString, QString> &base, const std::map<QString, QString> &head);
// None when both are absent or the texts are equal.
std::optional<CodeFileDiff> diff(const QString &path, const std::optional<QString> &before,
                                 const std::optional<QString> &after);

// Empty when the lists are equal.
QList<CodeDiffHunk> hunks(const QStringList &before, const QStringList &after);
// Cut at line feeds only; a final line feed ends the last line rather than starting an empty one.
QStringList lines(const QString &text);

} // namespace CodeDiffer

} // namespace VornAPIKit
