#pragma once

#include "VornAPIKit/Models/DocRecords.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>

namespace VornAPIKit {

// Line-by-line edits of a doc's markup by block id, without the markup parser: a directive line
// ("::kind[attributes]") opens a block, a line "::" closes a container, leaf kinds close
// themselves. Pure functions of their arguments. A text without a change comes back byte for
// byte; a refused edit throws and the caller keeps its text.
namespace MemoryBlockEdits {

// The kind that starts the text after a directive's "::": the longest run of letters, numbers,
// "-" and "_", possibly empty.
QString blockKind(const QString &afterColons);
// Bracket text cut at spaces outside double quotes, empty pieces dropped: set-attribute writes a
// value holding spaces in quotes, and it must read back as one piece.
QStringList attributePieces(const QString &inner);

// The value with every double quote at either end removed.
QString withoutQuotes(QString value);

// The kinds that have no body and no closing line.
const std::set<QString> &leafBlocks();

// The attributes between a line's first "[" and last "]". Pieces are cut at spaces, but a
// double-quoted value (as set-attribute writes one holding spaces) stays one piece.
std::map<QString, QString> attributes(const QString &line);

struct Span {
    qsizetype start = 0;
    qsizetype end = 0; // inclusive: the closing line of a container, the line itself for a leaf
    bool operator==(const Span &) const = default;
};
// The block with this id attribute, under the page of this route when one is given.
std::optional<Span> blockSpan(const QStringList &lines, const QString &id, const std::optional<QString> &route);

// 404 "block_not_found", 400 "invalid_block_edit" (a move before the block itself, or an
// attribute whose key is no plain name or whose value would break the directive line), and
// the refusals of replace-text.
QString applyBlockEdit(const QString &text, const QString &id, const DocBlockEdit &edit);

struct Replacement {
    QString source; // the new text
    QString block;  // the id of the block it landed in, else "markdown"
    QString slot;   // "attr", "headline", "item(k)" or "body(1)"
    QString before; // what was replaced, as it stood
    QString after;  // what took its place
    bool operator==(const Replacement &) const = default;
};
// One occurrence of `find` in the block (or the whole text): the one line holding it exactly,
// else the one holding it in another letter case; 400 "ambiguous_text" or "text_not_found".
Replacement applyReplaceText(const QString &text, const std::optional<QString> &id, const std::optional<QString> &route,
                             const QString &find, const QString &replace);

} // namespace MemoryBlockEdits

} // namespace VornAPIKit
