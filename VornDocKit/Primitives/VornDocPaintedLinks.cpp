/*
 * Finds where links lie in a laid-out text and adds such a text to a painted layout together with
 * its links. addPaintedProse() first prepares and wraps the text, because linkPieces() reads
 * finished lines, then adds the text's item and after it one item for each link piece.
 */
#include "VornDocKit/Primitives/VornDocPaintedLinks.h"

#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"

#include <QTextLayout>

#include <cmath>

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
            // In right-to-left text the end lies left of the start, hence the smaller x and the
            // absolute width. Start and length stay those of the whole link, not of the piece.
            pieces.push_back({QRectF(origin.x() + std::min(left, right), origin.y() + line.y(), std::abs(right - left), line.height()),
                              range.format.anchorHref(), start, range.length});
        }
    }
    return pieces;
}

double addPaintedProse(VornDocPaintedLayout& layout, const VornDocAttributedText& text, const QFont& font, Qt::Alignment alignment,
                       const QColor& linkColor, QPointF origin, double width, int part, int linkPart, QAccessible::Role role)
{
    QTextLayout& laid = layout.keepText(QString(), font);
    VornDocProseText::prepareLayout(laid, text, font, alignment, linkColor);
    // Rounded up, so 40.2 becomes 41 and whatever is placed below starts on a whole point without
    // overlapping.
    const double height = std::ceil(layOutWrapped(laid, width));
    VornDocPaintedItem& item = layout.items.emplace_back();
    item.part = part;
    item.rect = QRectF(origin, QSizeF(width, height));
    item.text = &laid;
    item.role = role;
    // Text that is drawn only gets no name.
    if (role != QAccessible::NoRole) item.name = text.text;
    // Each line's piece of a link is pressed, and shows the hand, on its own.
    for (const VornDocLinkPiece& piece : linkPieces(laid, text, origin)) {
        VornDocPaintedItem& link = layout.items.emplace_back();
        link.part = linkPart;
        link.rect = piece.rect;
        link.href = piece.href;
    }
    return height;
}

} // namespace VornDocKit
