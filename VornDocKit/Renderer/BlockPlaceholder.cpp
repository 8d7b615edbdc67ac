/*
 * Paints a dashed, rounded card with one line of text, in the colours of the scheme found in the
 * widget's environment.
 */
#include "VornDocKit/Renderer/BlockPlaceholder.h"

#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/SystemChrome.h"

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>

namespace VornDocKit {

namespace {
constexpr qreal cardRadius = 10;
constexpr int cardHeight = 44;
} // namespace

BlockPlaceholder::BlockPlaceholder(const QString& text, QWidget* parent) : QWidget(parent), text_(text)
{
    // The text is painted by hand, so without this assistive tools would have no name to read for
    // the card.
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize BlockPlaceholder::sizeHint() const
{
    // The 32 covers the 12 pixels paintEvent keeps free on either side and leaves 8 spare: a text
    // 100 wide asks for 132 by 44.
    return {fontMetrics().horizontalAdvance(text_) + 32, cardHeight};
}

void BlockPlaceholder::paintEvent(QPaintEvent*)
{
    // Looked up at each paint and not stored, so a repaint is enough to follow a change of scheme.
    const QPalette palette = SystemChrome::palette(VornDocEnvironment::of(this).scheme());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so that the one pixel border runs along pixel centres and is
    // not cut off at the widget's edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, cardRadius, cardRadius);
    painter.fillPath(shape, palette.color(QPalette::AlternateBase));
    QPen border(palette.color(QPalette::Mid), 1, Qt::DashLine);
    painter.setPen(border);
    painter.drawPath(shape);
    QColor ink = palette.color(QPalette::WindowText);
    ink.setAlphaF(0.6);
    painter.setPen(ink);
    painter.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft, text_);
}

} // namespace VornDocKit
