#include "VornDocKit/Primitives/VornDocLabelText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace VornDocKit {

namespace {

// What a label's text box is measured in: far wider and taller than any text it holds.
constexpr int labelUnbounded = 2000;

} // namespace

int VornDocLabelText::flags() const
{
    return static_cast<int>(alignment) | Qt::TextExpandTabs | (wraps ? Qt::TextWordWrap : 0);
}

QSize VornDocLabelText::sizeHint() const
{
    // Centring is left out of measuring, as the label does, so halves do not round.
    const int measured = flags() & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const QFontMetrics metrics(font);
    if (!wraps) return metrics.boundingRect(0, 0, labelUnbounded, labelUnbounded, measured, text).size();
    // A wrapping label tries eighty average characters, then half and a quarter of that while the text
    // stays within a few lines.
    const int width = metrics.averageCharWidth() * 80;
    QRect box = metrics.boundingRect(0, 0, width, labelUnbounded, measured, text);
    if (box.height() < 4 * metrics.lineSpacing() && box.width() > width / 2)
        box = metrics.boundingRect(0, 0, width / 2, labelUnbounded, measured, text);
    if (box.height() < 2 * metrics.lineSpacing() && box.width() > width / 4)
        box = metrics.boundingRect(0, 0, width / 4, labelUnbounded, measured, text);
    return box.size();
}

int VornDocLabelText::heightForWidth(int width) const
{
    const int measured = flags() & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    return QFontMetrics(font).boundingRect(0, 0, wraps ? width : labelUnbounded, labelUnbounded, measured, text).height();
}

void VornDocLabelText::paint(QPainter& painter, const QRect& box, const QColor& ink) const
{
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(box, flags() | Qt::TextForceLeftToRight, text);
}

} // namespace VornDocKit
