#include "VornDocKit/Primitives/VornDocPaintedLinks.h"

#include <QTextLayout>

#include <algorithm>

namespace VornDocKit {

std::vector<VornDocLinkPiece> linkPieces(const QTextLayout& laid, const VornDocAttributedText& text, QPointF origin)
{
    std::vector<VornDocLinkPiece> pieces;
    for (const QTextLayout::FormatRange& range : text.formats) {
        if (!range.format.isAnchor() || range.length <= 0) continue;
        const int start = range.start;
        const int end = range.start + range.length;
        for (int i = 0; i < laid.lineCount(); ++i) {
            const QTextLine line = laid.lineAt(i);
            const int from = std::max(start, line.textStart());
            const int to = std::min(end, line.textStart() + line.textLength());
            if (from >= to) continue;
            // The line's own alignment is in the cursor's x.
            const double left = line.cursorToX(from);
            const double right = line.cursorToX(to);
            pieces.push_back({QRectF(origin.x() + std::min(left, right), origin.y() + line.y(), std::abs(right - left), line.height()),
                              range.format.anchorHref()});
        }
    }
    return pieces;
}

QString linkPieceAt(const std::vector<VornDocLinkPiece>& pieces, QPointF point)
{
    for (const VornDocLinkPiece& piece : pieces)
        if (piece.rect.contains(point)) return piece.href;
    return {};
}

} // namespace VornDocKit
