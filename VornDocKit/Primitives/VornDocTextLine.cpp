/*
 * Shapes a text once in the constructor, records its measurements, and replays the shaped lines at
 * each draw. The alignment is worked out from the box at draw time, so one layout serves boxes of
 * different sizes. Copies share the layout, which draw only reads.
 */
#include "VornDocKit/Primitives/VornDocTextLine.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace VornDocKit {

VornDocTextLine::VornDocTextLine(QString text, QFont font, bool singleLine) : text_(std::move(text)), font_(std::move(font))
{
    QString shown = text_;
    // Only the shaped copy changes; text() still returns the line feeds as given.
    shown.replace(u'\n', singleLine ? QChar(u' ') : QChar::LineSeparator);
    layout_ = std::make_shared<QTextLayout>(shown, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    // Lines stack from whole pixels, a leading apart, as the painter's own text drawing stacks them.
    const double leading = QFontMetricsF(font_).leading();
    double y = -leading;
    layout_->beginLayout();
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        // With wrapping off and a width this large, only a line separator ends a line.
        line.setLineWidth(0x01000000);
        y = std::ceil(y + leading);
        line.setPosition(QPointF(0, y));
        if (line.lineNumber() == 0) ascent_ = line.ascent();
        // The line's own height, not QTextLine::height(), which rounds it up.
        y += line.ascent() + line.descent();
        width_ = std::max(width_, line.naturalTextWidth());
        advance_ = std::max(advance_, line.horizontalAdvance());
    }
    layout_->endLayout();
    // With no line laid out, y would still be minus the leading.
    height_ = std::max(0.0, y);
}

QSize VornDocTextLine::labelSize() const { return {int(std::ceil(width_)), int(std::ceil(height_))}; }

void VornDocTextLine::draw(QPainter& painter, const QRectF& box, Qt::Alignment alignment) const
{
    // A default-constructed line has no layout and draws nothing.
    if (!layout_) return;
    double top = box.top();
    if (alignment & Qt::AlignBottom) top += box.height() - height_;
    else if (alignment & Qt::AlignVCenter) top += (box.height() - height_) / 2;
    // Each line is aligned by its own advance: in a box 100 wide, a line of 40 starts 60 in when
    // right-aligned and 30 in when centred.
    for (int index = 0; index < layout_->lineCount(); ++index) {
        const QTextLine line = layout_->lineAt(index);
        double left = box.left();
        if (alignment & Qt::AlignRight) left += box.width() - line.horizontalAdvance();
        else if (alignment & Qt::AlignHCenter) left += (box.width() - line.horizontalAdvance()) / 2;
        // The line adds its own stored position, so every line is given the same top.
        line.draw(&painter, QPointF(left, top));
    }
}

void VornDocTextLine::drawClipped(QPainter& painter, const QRectF& box, Qt::Alignment alignment) const
{
    if (width_ <= box.width() && height_ <= box.height()) return draw(painter, box, alignment);
    painter.save();
    // Intersecting keeps a clip the caller has already set.
    painter.setClipRect(box, Qt::IntersectClip);
    draw(painter, box, alignment);
    painter.restore();
}

} // namespace VornDocKit
