#pragma once
// A short plain text shaped once and drawn where QPainter::drawText would put it in a box, for views
// that paint many texts: measuring, size queries and every paint reuse the one shaped layout instead of
// shaping the words again each time. Authored text stays text: nothing in it is read as markup.
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

namespace VornDocKit {

class VornDocTextLine {
public:
    VornDocTextLine() = default;
    // Line feeds break lines, as a label shows them; `singleLine` reads them as blanks instead.
    VornDocTextLine(QString text, QFont font, bool singleLine = false);

    const QString& text() const { return text_; }
    const QFont& font() const { return font_; }
    bool isEmpty() const { return text_.isEmpty(); }
    // The widest line's advance and the lines' height, unrounded.
    double naturalWidth() const { return width_; }
    // The widest line's advance, as QFontMetricsF::horizontalAdvance measures a line.
    double advance() const { return advance_; }
    double height() const { return height_; }
    // How far under the top the first line's baseline sits (its tallest face's ascent), for views that
    // place a text by its baseline as QPainter::drawText(point, text) does.
    double ascent() const { return ascent_; }
    // The whole pixels a label of this text asks for.
    QSize labelSize() const;

    // Draws in `box` aligned by `alignment` (horizontal and vertical flags), lines at the offsets
    // QPainter::drawText gives them; the pen is the painter's.
    void draw(QPainter& painter, const QRectF& box, Qt::Alignment alignment) const;
    // The same, kept inside `box` when the text reaches past it, as the painter's boxed text is (a cut
    // text in a column narrower than its ellipsis); a text that fits is drawn without a clip.
    void drawClipped(QPainter& painter, const QRectF& box, Qt::Alignment alignment) const;

private:
    QString text_;
    QFont font_;
    double width_ = 0;
    double advance_ = 0;
    double height_ = 0;
    double ascent_ = 0;
    // Shared: items holding a line copy cheaply, and a line is laid out once whatever copies it.
    std::shared_ptr<QTextLayout> layout_;
};

} // namespace VornDocKit
