/*
 * Draws one chat message as a rounded bubble with an optional sender, wrapped text, a time and a
 * strip of reaction pills. layoutFor turns the bubble's data and a width into rectangles;
 * painting, the height for a width and the rect getters all run it afresh, so what is measured and
 * what is drawn agree. No geometry is kept between calls: the state is the bubble and paneWidth_,
 * which stays 0 until the first resize and until then switches off the three-quarter share.
 */
#include "VornDocKit/Blocks/Row/ThreadBubbleView.h"

#include "VornDocKit/MacChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace {

constexpr qreal bubbleTextLineSpacing = 3.375;
constexpr qreal reactionSpacing = 4;
constexpr qreal columnSpacing = 4;

// Measuring and painting both take their fonts from here, so a changed size reaches the rectangles
// and the text drawn into them together.
QFont senderFont() { return VornDocFonts::systemFont(11, QFont::DemiBold); }
QFont messageFont() { return VornDocFonts::systemFont(13.5); }
QFont timeFont() { return VornDocFonts::systemFont(10.5); }
QFont reactionFont(bool mine) { return VornDocFonts::systemFont(12, mine ? QFont::DemiBold : QFont::Normal); }

// Lays the message out at `width` and returns its lines' extent (width used, height).
QSizeF messageExtent(const QString& text, qreal width, QTextLayout* layout)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setText(text);
    layout->setFont(messageFont());
    layout->setTextOption(option);
    // Three lines of a font 16 high take 3 * 19.375 - 3.375 = 54.75, as the spacing after the last
    // line is taken off again at the end.
    const qreal leading = QFontMetricsF(messageFont()).height() + bubbleTextLineSpacing;
    qreal y = 0, used = 0;
    int count = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition({0, y});
        used = std::max(used, line.naturalTextWidth());
        y += leading;
        ++count;
    }
    layout->endLayout();
    return {used, count ? y - bubbleTextLineSpacing : 0};
}

// Walks the outline clockwise from the top left; arc angles grow counterclockwise from three
// o'clock, hence the -90 sweeps. One bottom corner gets the smaller tail radius: the right one for
// the user's own messages, the left one for others'.
QPainterPath bubbleShape(const QRectF& box, bool mine)
{
    const qreal topLeft = ThreadBubbleView::radius, topRight = ThreadBubbleView::radius;
    const qreal bottomRight = mine ? ThreadBubbleView::tailRadius : ThreadBubbleView::radius;
    const qreal bottomLeft = mine ? ThreadBubbleView::radius : ThreadBubbleView::tailRadius;
    QPainterPath path;
    path.moveTo(box.left() + topLeft, box.top());
    path.lineTo(box.right() - topRight, box.top());
    path.arcTo(QRectF(box.right() - 2 * topRight, box.top(), 2 * topRight, 2 * topRight), 90, -90);
    path.lineTo(box.right(), box.bottom() - bottomRight);
    path.arcTo(QRectF(box.right() - 2 * bottomRight, box.bottom() - 2 * bottomRight, 2 * bottomRight, 2 * bottomRight), 0, -90);
    path.lineTo(box.left() + bottomLeft, box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft), 270, -90);
    path.lineTo(box.left(), box.top() + topLeft);
    path.arcTo(QRectF(box.left(), box.top(), 2 * topLeft, 2 * topLeft), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace

// Rectangles in the view's coordinates, the bubble's top at 0. The reactions keep the order of the
// bubble's own list, which paintEvent relies on when it pairs the two by index.
struct ThreadBubbleView::Layout {
    QRectF bubble;
    QRectF sender, message, time;
    QList<QRectF> reactions;
    qreal height = 0;
};

ThreadBubbleView::ThreadBubbleView(VornDocThreadBubble bubble, QWidget* parent) : QWidget(parent), bubble_(std::move(bubble))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    repaintOnSchemeChange(this);
    setAccessibleName(bubble_.text);
}

void ThreadBubbleView::setBubble(VornDocThreadBubble bubble)
{
    if (bubble == bubble_) return;
    bubble_ = std::move(bubble);
    setAccessibleName(bubble_.text);
    updateGeometry();
    update();
}

qreal ThreadBubbleView::widthLimit() const
{
    return paneWidth_ > 0 ? std::min(paneShare * paneWidth_, maxWidth) : maxWidth;
}

QString ThreadBubbleView::reactionLabel(const VornDocReactionPill& pill)
{
    return pill.emoji + u' ' + QString::number(pill.count) + (pill.mine ? QStringLiteral(", including you") : QString());
}

ThreadBubbleView::Layout ThreadBubbleView::layoutFor(qreal width) const
{
    Layout layout;
    // paneWidth_ only tells here whether the pane has been measured; the share is taken of the
    // width asked about, so a height can be had for a width the view does not have yet. A width of
    // 800 gives 600, and 1000 gives 640 because 750 is over the maximum.
    const qreal limit = std::min(width, paneWidth_ > 0 ? std::min(paneShare * width, maxWidth) : maxWidth);
    const qreal inner = std::max<qreal>(0, limit - 2 * paddingHorizontal);
    qreal used = 0, y = paddingVertical;
    if (bubble_.senderName) {
        const QFontMetricsF metrics(senderFont());
        used = std::min(inner, metrics.horizontalAdvance(*bubble_.senderName));
        layout.sender = QRectF(0, y, used, metrics.height());
        y += metrics.height() + 1;
    }
    QTextLayout text;
    const QSizeF message = messageExtent(bubble_.text, inner, &text);
    used = std::max(used, message.width());
    layout.message = QRectF(0, y, message.width(), message.height());
    y += message.height() + 3;
    const QFontMetricsF timeMetrics(timeFont());
    used = std::max(used, std::min(inner, timeMetrics.horizontalAdvance(bubble_.timestamp)));
    // The time's rectangle spans the widest part, so the time is elided only when it is wider than
    // the inner width itself.
    layout.time = QRectF(0, y, used, timeMetrics.height());
    y += timeMetrics.height() + paddingVertical;
    // A widest part of 199.3 gives a box of 200 + 26 = 226; in a view 800 wide the user's own
    // bubble then starts at 574.
    const qreal boxWidth = std::ceil(used) + 2 * paddingHorizontal;
    const qreal boxLeft = bubble_.isMine ? width - boxWidth : 0;
    layout.bubble = QRectF(boxLeft, 0, boxWidth, y);
    // The parts were placed from x 0 because the box's left edge depends on the widest of them;
    // now they move in together.
    for (QRectF* part : {&layout.sender, &layout.message, &layout.time}) part->translate(boxLeft + paddingHorizontal, 0);
    layout.height = y;
    if (!bubble_.reactions.empty()) {
        y += columnSpacing;
        qreal x = 0;
        QList<QRectF> pills;
        qreal rowHeight = 0;
        for (const VornDocReactionPill& pill : bubble_.reactions) {
            const QFontMetricsF metrics(reactionFont(pill.mine));
            // The 16 is the 8 units paintEvent leaves at either side of the pill's text.
            const qreal w = metrics.horizontalAdvance(pill.emoji) + reactionSpacing +
                            metrics.horizontalAdvance(QString::number(pill.count)) + 16;
            const qreal h = metrics.height() + 4;
            pills << QRectF(x, y, w, h);
            x += w + reactionSpacing;
            rowHeight = std::max(rowHeight, h);
        }
        // The last pill added a gap with nothing after it; without taking it off, the user's own
        // strip would end short of the right edge.
        const qreal stripWidth = x - reactionSpacing;
        const qreal shift = bubble_.isMine ? width - stripWidth : 0;
        for (QRectF& pill : pills) layout.reactions << pill.translated(shift, (rowHeight - pill.height()) / 2);
        layout.height = y + rowHeight;
    }
    return layout;
}

QRectF ThreadBubbleView::bubbleRect() const { return layoutFor(width()).bubble; }
QList<QRectF> ThreadBubbleView::reactionRects() const { return layoutFor(width()).reactions; }

int ThreadBubbleView::heightForWidth(int width) const { return int(std::ceil(layoutFor(width).height)); }

QSize ThreadBubbleView::sizeHint() const
{
    const int w = width() > 0 ? width() : int(maxWidth);
    return {w, heightForWidth(w)};
}

void ThreadBubbleView::resizeEvent(QResizeEvent*)
{
    // Only a new width changes the layout, so a resize that sets just the height asks for nothing.
    // The first one also brings the three-quarter share into force, which can change the height
    // already reported.
    if (paneWidth_ != width()) {
        paneWidth_ = width();
        updateGeometry();
        update();
    }
}

void ThreadBubbleView::paintEvent(QPaintEvent*)
{
    const Layout layout = layoutFor(width());
    const bool mine = bubble_.isMine;
    const QColor accent = VornTheme::MacChrome::accent.resolve(this);
    const QColor textColor = VornTheme::MacChrome::text.resolve(this);
    const QColor ink = mine ? QColor(Qt::white) : textColor;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = bubbleShape(layout.bubble, mine);
    painter.fillPath(shape, mine ? accent : VornTheme::MacChrome::surfaceAlt.resolve(this));
    if (!mine) {
        painter.setPen(QPen(VornTheme::MacChrome::border.resolve(this), 1));
        // Half a unit inwards keeps the one unit wide stroke inside the box; the painter has no
        // brush yet, so only the outline is drawn.
        painter.drawPath(bubbleShape(layout.bubble.adjusted(0.5, 0.5, -0.5, -0.5), mine));
    }
    if (bubble_.senderName) {
        QColor sender = mine ? QColor(255, 255, 255, 204) : accent;
        painter.setPen(sender);
        painter.setFont(senderFont());
        painter.drawText(layout.sender, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QFontMetricsF(senderFont()).elidedText(*bubble_.senderName, Qt::ElideRight, layout.sender.width()));
    }
    QTextLayout text;
    // Lays the text out again at the width its widest line used; the extra unit keeps rounding
    // from wrapping that line once more.
    messageExtent(bubble_.text, layout.message.width() + 1, &text);
    painter.setPen(ink);
    text.draw(&painter, layout.message.topLeft());
    QColor time = ink;
    time.setAlphaF(0.6);
    painter.setPen(time);
    painter.setFont(timeFont());
    painter.drawText(layout.time, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QFontMetricsF(timeFont()).elidedText(bubble_.timestamp, Qt::ElideRight, layout.time.width()));
    for (qsizetype index = 0; index < layout.reactions.size(); ++index) {
        const VornDocReactionPill& pill = bubble_.reactions[size_t(index)];
        const QRectF box = layout.reactions[index];
        // Half the height as radius gives round ends; the outline sits 0.5 further in, so its
        // radius is 0.5 smaller.
        const qreal r = box.height() / 2;
        painter.setBrush(pill.mine ? VornTheme::MacChrome::accentSoft.resolve(this) : VornTheme::MacChrome::surfaceSolid.resolve(this));
        painter.setPen(QPen(pill.mine ? accent : VornTheme::MacChrome::border.resolve(this), 1));
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), r - 0.5, r - 0.5);
        painter.setPen(pill.mine ? accent : textColor);
        painter.setFont(reactionFont(pill.mine));
        painter.drawText(box.adjusted(8, 0, -8, 0), Qt::AlignCenter | Qt::TextSingleLine,
                         pill.emoji + QString(u' ') + QString::number(pill.count));
    }
}

} // namespace VornDocKit
