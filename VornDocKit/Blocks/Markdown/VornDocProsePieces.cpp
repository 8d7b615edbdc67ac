/*
 * Cuts long text into ranges, shapes a range only when it is drawn or pointed at, and adds up the
 * height of the whole from measured and estimated pieces. The constructor fixes the ranges; after
 * that the const queries share the mutable pieces and the queue of live layouts, so a query can
 * build one layout and drop another. Drawing and hit testing walk down from the first piece and
 * lay out the one they meet before using its layout. Widths are compared exactly, so queries
 * taking one raise it to at least 1 first, clear of the -1 that marks a piece as unmeasured.
 */
#include "VornDocKit/Blocks/Markdown/VornDocProsePieces.h"

#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace {

bool paragraphBreak(QChar c) { return c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator; }

// A character that belongs with the one before it: the second half of a pair, a combining mark, or
// either side of a joiner.
bool clingsToPrevious(const QString& text, qsizetype at)
{
    // `at` must be at least 1, since the character before it is read below; the loop in split
    // stops at start + 1 and so keeps to that.
    const QChar c = text[at];
    if (c.isLowSurrogate()) return true;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return true;
    default: break;
    }
    constexpr char16_t joiner = 0x200D;
    return c == QChar(joiner) || text[at - 1] == QChar(joiner);
}

} // namespace

std::vector<std::pair<qsizetype, qsizetype>> VornDocProsePieces::split(const QString& text, qsizetype limit)
{
    // From 2 up, half lies past start, so no cut leaves an empty piece and the loop always
    // advances.
    limit = std::max<qsizetype>(limit, 2);
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    const qsizetype n = text.size();
    qsizetype start = 0;
    // More than `limit` characters remain here, so text[most] exists.
    while (n - start > limit) {
        const qsizetype most = start + limit;
        const qsizetype half = start + limit / 2;
        qsizetype end = -1, next = -1;
        // A paragraph break is a line end anyway: cut there and the lines are the same as in one layout.
        for (qsizetype at = most; at > half; --at)
            if (paragraphBreak(text[at])) {
                // The break may sit at `most` itself, leaving a piece of exactly `limit`
                // characters. With limit 4, four letters and a line feed give [0, 4) and [5, 5):
                // the empty last piece keeps the empty last line.
                end = at;
                next = at + 1;
                break;
            }
        // Else after a space, which hangs at the end of the piece's last line as it would in the line.
        if (end < 0)
            for (qsizetype at = most; at > half; --at)
                if (text[at - 1].isSpace()) {
                    // With limit 10 and a lone space at index 7, `at` runs 10, 9, 8 and the first
                    // piece is [0, 8), its space included.
                    end = next = at;
                    break;
                }
        if (end < 0) {
            end = most;
            while (end > start + 1 && clingsToPrevious(text, end)) --end;
            next = end;
        }
        ranges.emplace_back(start, end);
        start = next;
    }
    // Short or empty text comes straight here, so there is at least one range; rate, firstAscent
    // and pieceAt rely on that.
    ranges.emplace_back(start, n);
    return ranges;
}

VornDocProsePieces::VornDocProsePieces(const VornDocAttributedText& text, Style style) : text_(text), style_(std::move(style))
{
    for (const auto& [start, end] : split(text_.text)) {
        Piece piece;
        piece.start = start;
        piece.end = end;
        pieces_.push_back(std::move(piece));
    }
}

void VornDocProsePieces::layOut(std::size_t i, qreal width) const
{
    Piece& piece = pieces_[i];
    // Piece i moves to the back of the queue before the trimming below, which takes from the front
    // and so cannot drop the layout about to be used.
    const auto live = std::find(live_.begin(), live_.end(), i);
    if (live != live_.end()) live_.erase(live);
    live_.push_back(i);
    if (!piece.layout) {
        VornDocAttributedText slice;
        slice.text = text_.text.mid(piece.start, piece.end - piece.start);
        for (QTextLayout::FormatRange range : text_.formats) {
            // Formats are clipped to the piece and counted from its start: a range at 100 of
            // length 50 in piece [120, 300) becomes start 0, length 30.
            const qsizetype from = std::max<qsizetype>(range.start, piece.start);
            const qsizetype to = std::min<qsizetype>(range.start + range.length, piece.end);
            if (to <= from) continue;
            range.start = static_cast<int>(from - piece.start);
            range.length = static_cast<int>(to - from);
            slice.formats << range;
        }
        piece.layout = std::make_unique<QTextLayout>();
        VornDocProseText::prepareLayout(*piece.layout, slice, style_.font, style_.alignment,
                                        style_.linkColor ? style_.linkColor() : QColor());
        // A new layout has no lines yet, so they must be broken even if the piece was measured at
        // this width before.
        piece.layoutWidth = -1;
    }
    // The glyphs of pieces long out of view go; their heights stay.
    while (live_.size() > livePieces) {
        Piece& old = pieces_[live_.front()];
        old.layout.reset();
        old.layoutWidth = -1;
        live_.pop_front();
    }
    if (piece.layoutWidth == width) return;
    piece.height = VornDocProseText::breakLines(*piece.layout, width, style_.lineSpacing);
    piece.layoutWidth = piece.width = width;
    piece.lines = piece.layout->lineCount();
}

VornDocProsePieces::Rate VornDocProsePieces::rate(qreal width) const
{
    // The first piece is always laid out at the width, so there is one to go by.
    if (pieces_[0].width != width) layOut(0, width);
    qsizetype characters = 0;
    qreal lineHeights = 0;
    int lines = 0;
    for (const Piece& measured : pieces_) {
        // A piece without lines would otherwise add one lineSpacing through the (lines - 1) below.
        if (measured.width != width || measured.lines == 0) continue;
        characters += measured.end - measured.start;
        // The spacing inside the piece comes off first: 10 lines, 236 high and 4 apart, leave 200,
        // or 20 a line.
        lineHeights += measured.height - (measured.lines - 1) * style_.lineSpacing;
        lines += measured.lines;
    }
    if (lines == 0) return {};
    return {std::max<qreal>(1, double(characters) / lines), lineHeights / lines};
}

qreal VornDocProsePieces::heightOf(std::size_t i, qreal width, const Rate& rate) const
{
    const Piece& piece = pieces_[i];
    if (piece.width == width) return piece.height;
    // At 80 characters a line, 16000 characters count as 200 lines; 20 high and 4 apart, they make
    // 4796. An empty piece still counts as one line.
    const int lines = std::max(1, static_cast<int>(std::ceil(double(piece.end - piece.start) / rate.charactersPerLine)));
    return lines * rate.lineHeight + (lines - 1) * style_.lineSpacing;
}

qreal VornDocProsePieces::height(qreal width) const
{
    width = std::max<qreal>(width, 1);
    const Rate at = rate(width);
    qreal y = 0;
    for (std::size_t i = 0; i < pieces_.size(); ++i) y += heightOf(i, width, at) + (i > 0 ? style_.lineSpacing : 0);
    return y;
}

qreal VornDocProsePieces::firstAscent(qreal width) const
{
    layOut(0, std::max<qreal>(width, 1));
    const QTextLayout& layout = *pieces_[0].layout;
    return layout.lineCount() > 0 ? layout.lineAt(0).ascent() : QFontMetricsF(style_.font).ascent();
}

// Expects a width already raised to 1. A y above the text gives the first piece, one below it the
// last.
std::pair<std::size_t, qreal> VornDocProsePieces::pieceAt(qreal y, qreal width) const
{
    const Rate at = rate(width);
    qreal top = 0;
    for (std::size_t i = 0; i + 1 < pieces_.size(); ++i) {
        const qreal bottom = top + heightOf(i, width, at);
        // The spacing between two pieces belongs to the one above.
        if (y < bottom + style_.lineSpacing) return {i, top};
        top = bottom + style_.lineSpacing;
    }
    return {pieces_.size() - 1, top};
}

bool VornDocProsePieces::draw(QPainter& painter, QPointF origin, qreal width, const QRectF& exposed, int selectionStart,
                              int selectionEnd, const QTextCharFormat& selection) const
{
    width = std::max<qreal>(width, 1);
    const Rate at = rate(width);
    const qsizetype from = std::min(selectionStart, selectionEnd), to = std::max(selectionStart, selectionEnd);
    bool changed = false;
    qreal top = origin.y();
    for (std::size_t i = 0; i < pieces_.size() && top <= exposed.bottom(); ++i) {
        qreal h = heightOf(i, width, at);
        if (top + h >= exposed.top()) {
            // Each piece is painted right after it is laid out, so exposing more than livePieces
            // of them works: a layout dropped later in the walk has already been drawn.
            layOut(i, width);
            const Piece& piece = pieces_[i];
            changed = changed || piece.height != h;
            // The real height replaces the estimate at once, so the next piece starts directly
            // below this one in the same paint.
            h = piece.height;
            QList<QTextLayout::FormatRange> selections;
            if (from >= 0 && to > from && to > piece.start && from < piece.end) {
                QTextLayout::FormatRange range;
                // The selection is in positions of the whole text, the layout's in its own: 16000
                // to 17000 in piece [15990, 32000) becomes start 10, length 1000.
                range.start = static_cast<int>(std::max(from, piece.start) - piece.start);
                range.length = static_cast<int>(std::min(to, piece.end) - piece.start) - range.start;
                range.format = selection;
                selections << range;
            }
            piece.layout->draw(&painter, QPointF(origin.x(), top), selections);
        }
        top += h + style_.lineSpacing;
    }
    return changed;
}

int VornDocProsePieces::cursorAt(QPointF local, qreal width) const
{
    width = std::max<qreal>(width, 1);
    const auto [i, top] = pieceAt(local.y(), width);
    // This may change the height of piece i but not `top`, which sums only the pieces above it.
    layOut(i, width);
    return static_cast<int>(pieces_[i].start) + VornDocProseText::cursorIn(*pieces_[i].layout, local - QPointF(0, top));
}

QString VornDocProsePieces::linkAt(QPointF local, qreal width) const
{
    width = std::max<qreal>(width, 1);
    const auto [i, top] = pieceAt(local.y(), width);
    layOut(i, width);
    // The formats of text_ are unclipped and count from the start of the whole text, hence the
    // piece's start as offset.
    return VornDocProseText::linkAt(*pieces_[i].layout, text_, local - QPointF(0, top), pieces_[i].start);
}

qsizetype VornDocProsePieces::longestLayout() const
{
    qsizetype longest = 0;
    for (const Piece& piece : pieces_)
        if (piece.layout) longest = std::max<qsizetype>(longest, piece.layout->text().size());
    return longest;
}

} // namespace VornDocKit
