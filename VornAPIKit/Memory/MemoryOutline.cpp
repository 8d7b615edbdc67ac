/*
 * Builds the list of blocks and page routes in one pass over the source lines. A line of just ::
 * closes the innermost open block, any other line starting with :: opens one, and the remaining
 * lines are skipped. The open stack and the current route carry the nesting from line to line.
 */
#include "VornAPIKit/Memory/MemoryOutline.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Memory/MemoryBlockEdits.h"

#include <vector>

namespace VornAPIKit {

MemoryOutline MemoryOutline::of(const QString &source)
{
    MemoryOutline outline;
    std::vector<QString> open;
    std::optional<QString> route;
    const QStringList lines = source.split(u'\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString trimmed = trimmedHorizontal(lines[index]);
        if (trimmed == u"::") {
            if (!open.empty())
                open.pop_back();
            if (open.empty())
                route.reset();
            continue;
        }
        if (!trimmed.startsWith(QStringLiteral("::")))
            continue;
        const QString rest = trimmed.mid(2);
        const QString kind = MemoryBlockEdits::blockKind(rest);
        std::optional<QString> id;
        const qsizetype open1 = rest.indexOf(u'['), close = rest.lastIndexOf(u']');
        if (open1 >= 0 && close > open1) {
            for (QString part : MemoryBlockEdits::attributePieces(rest.mid(open1 + 1, close - open1 - 1))) {
                while (part.startsWith(u'='))
                    part.remove(0, 1);
                const qsizetype equals = part.indexOf(u'=');
                // Pieces without a name or a value are dropped: route=/about gives /about, but id=
                // or a bare word gives nothing.
                if (equals <= 0 || equals == part.size() - 1)
                    continue;
                const QString key = part.left(equals);
                const QString value = MemoryBlockEdits::withoutQuotes(part.mid(equals + 1));
                if (key == u"id") {
                    id = value;
                } else if (key == u"route" && kind == u"page") {
                    outline.routes.append(value);
                    route = value;
                }
            }
        }
        AppSiteBlock block;
        block.id = id;
        block.kind = kind;
        // A block with nothing open around it gets no route, even a page that names one. Below
        // that, every level counts as depth 1.
        block.route = open.empty() ? std::nullopt : route;
        block.depth = open.empty() ? 0 : 1;
        block.lines = {index + 1, index + 1};
        outline.blocks.append(block);
        // Leaf blocks are not pushed, so a later :: closes the block around them.
        if (!MemoryBlockEdits::leafBlocks().contains(kind))
            open.push_back(kind);
    }
    return outline;
}

} // namespace VornAPIKit
