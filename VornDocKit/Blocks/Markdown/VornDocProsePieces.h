#pragma once
// Prose too long for one text layout (a pasted log line, a title or a cell of megabytes), cut into
// pieces of at most `bound` characters that are laid out only where they are drawn or pointed at. A
// piece ends at a paragraph break or after a space when there is one in its second half, else at the
// bound (never inside a character), and begins a line of its own. A piece not laid out at the width
// asked for counts the lines its measured neighbours would give it, so the text's height is known
// without shaping megabytes; only a handful of pieces hold their glyphs at any time.
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QFont>
#include <QTextLayout>

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPainter;

namespace VornDocKit {

class VornDocProsePieces {
public:
    // The most characters one layout holds: some ten thousand points of one line at reading sizes, far
    // wider than any screen, and shaped in a few milliseconds.
    static constexpr qsizetype bound = 16 * 1024;
    // The pieces that keep their glyphs after they are drawn: those in view and a few either side.
    static constexpr std::size_t livePieces = 8;

    struct Style {
        QFont font;
        Qt::Alignment alignment = Qt::AlignLeft;
        // Extra space between lines, in points; it also stands between two pieces.
        qreal lineSpacing = 0;
        // Links naming no colour of their own take this one; none leaves them as they are.
        std::function<QColor()> linkColor;
    };

    // Whether `text` is long enough to be laid out in pieces.
    static bool needsPieces(const QString& text) { return text.size() > bound; }
    // The pieces of `text` as [start, end) ranges, each at most `limit` characters long. A paragraph
    // break where a piece ends belongs to neither piece.
    static std::vector<std::pair<qsizetype, qsizetype>> split(const QString& text, qsizetype limit = bound);

    // `text` is read, never copied whole; it must outlive the pieces.
    VornDocProsePieces(const VornDocAttributedText& text, Style style);

    qsizetype count() const { return static_cast<qsizetype>(pieces_.size()); }
    // The text's height at `width`, from the pieces laid out at it and the estimate for the rest.
    qreal height(qreal width) const;
    // The first line's ascent at `width`.
    qreal firstAscent(qreal width) const;
    // Draws the pieces that meet `exposed` (in the coordinates `origin` is in), laying out any not yet
    // laid out at `width`, with the text between `selectionStart` and `selectionEnd` in `selection`.
    // Returns whether a piece drawn came out of another height than it was counted at.
    bool draw(QPainter& painter, QPointF origin, qreal width, const QRectF& exposed, int selectionStart, int selectionEnd,
              const QTextCharFormat& selection) const;
    // The cursor position in the whole text nearest `local` (the text's own coordinates).
    int cursorAt(QPointF local, qreal width) const;
    // The href of the link at `local`, empty where there is none.
    QString linkAt(QPointF local, qreal width) const;
    // The most characters a layout holds now.
    qsizetype longestLayout() const;

private:
    struct Piece {
        qsizetype start = 0;
        qsizetype end = 0;
        // The glyphs and lines, while the piece is live, and the width its lines are broken at.
        std::unique_ptr<QTextLayout> layout;
        qreal layoutWidth = -1;
        // The width the piece was last laid out at, and its height and lines there.
        qreal width = -1;
        qreal height = 0;
        int lines = 0;
    };
    // Characters a line and the height of a line at one width, from the pieces laid out at it.
    struct Rate {
        qreal charactersPerLine = 1;
        qreal lineHeight = 0;
    };

    // Piece i laid out at `width`, its glyphs kept among the live ones.
    void layOut(std::size_t i, qreal width) const;
    Rate rate(qreal width) const;
    // The height piece i has at `width`, or is counted at.
    qreal heightOf(std::size_t i, qreal width, const Rate& rate) const;
    // The piece under `y` at `width` and its top.
    std::pair<std::size_t, qreal> pieceAt(qreal y, qreal width) const;

    const VornDocAttributedText& text_;
    Style style_;
    mutable std::vector<Piece> pieces_;
    // Pieces holding a layout, the most recently used last.
    mutable std::deque<std::size_t> live_;
};

} // namespace VornDocKit
