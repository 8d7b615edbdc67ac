/*
 * The constructor shapes the text once, and heightForWidth and paint both ask oneLineAt which path
 * to take, so the height given for a width and the drawing at that width come from the same path.
 * sizeHint has no width to test and chooses by the wrap setting alone.
 */
#include "VornDocKit/Primitives/VornDocKeptLabel.h"

#include <QPainter>

#include <cmath>

namespace VornDocKit {

VornDocKeptLabel::VornDocKeptLabel(VornDocLabelText label) : label_(std::move(label))
{
    lineServes_ = !label_.text.contains(u'\t') && !label_.text.isRightToLeft();
    if (lineServes_) line_ = VornDocTextLine(label_.text, label_.font);
}

bool VornDocKeptLabel::oneLineAt(int width) const
{
    return lineServes_ && (!label_.wraps || (!label_.text.contains(u'\n') && std::ceil(line_.naturalWidth()) <= width));
}

QSize VornDocKeptLabel::sizeHint() const
{
    if (lineServes_ && !label_.wraps) return line_.labelSize();
    // A wrapping label picks its width by trying several: measured once per text.
    if (!wrappedHint_) wrappedHint_ = label_.sizeHint();
    return *wrappedHint_;
}

int VornDocKeptLabel::heightForWidth(int width) const
{
    return oneLineAt(width) ? line_.labelSize().height() : label_.heightForWidth(width);
}

void VornDocKeptLabel::paint(QPainter& painter, const QRect& box, const QColor& ink) const
{
    if (!oneLineAt(box.width())) return label_.paint(painter, box, ink);
    // Where the painter's boxed text would put the line, clipped to the box only when it runs out of it.
    const QRectF area(box);
    double left = area.left(), top = area.top();
    if (label_.alignment & Qt::AlignRight) left += area.width() - line_.naturalWidth();
    else if (label_.alignment & Qt::AlignHCenter) left += (area.width() - line_.naturalWidth()) / 2;
    if (label_.alignment & Qt::AlignBottom) top += area.height() - line_.height();
    else if (label_.alignment & Qt::AlignVCenter) top += (area.height() - line_.height()) / 2;
    const bool clips = !area.contains(QRectF(left, top, line_.naturalWidth(), line_.height()));
    if (clips) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    painter.setFont(label_.font);
    painter.setPen(ink);
    line_.draw(painter, area, label_.alignment);
    if (clips) painter.restore();
}

} // namespace VornDocKit
