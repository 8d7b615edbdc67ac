/*
 * Fits one line of text into a width by measuring it at smaller and smaller sizes, then elides
 * what is still too wide. The widget and views that draw their own parts share the static paint,
 * which gets its font from fitted. Height and baseline come from the full-size font, so shrinking
 * the text changes neither.
 */
#include "VornDocKit/Primitives/VornDocFittingText.h"

#include "VornDocKit/VornDocEnvironment.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace {

QFont sized(QFont font, double size)
{
    // The kit's faces are pixel-sized; a point-sized font scales the same way.
    if (font.pixelSize() > 0) font.setPixelSize(std::max(1, static_cast<int>(std::floor(size))));
    else font.setPointSizeF(size);
    return font;
}

double sizeOf(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF(); }

} // namespace

VornDocFittingText::VornDocFittingText(QString text, Look look, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), look_(std::move(look))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Rounded up so that a fractional line height is not clipped: 19.2 becomes 20.
    setFixedHeight(static_cast<int>(std::ceil(QFontMetricsF(look_.font).height())));
    repaintOnSchemeChange(this);
}

void VornDocFittingText::setText(QString text)
{
    if (text == text_) return;
    text_ = std::move(text);
    updateGeometry();
    update();
}

void VornDocFittingText::setLook(Look look)
{
    look_ = std::move(look);
    setFixedHeight(static_cast<int>(std::ceil(QFontMetricsF(look_.font).height())));
    updateGeometry();
    update();
}

QFont VornDocFittingText::fitted(const QString& text, const QFont& font, double minimumScale, double width)
{
    if (QFontMetricsF(font).horizontalAdvance(text) <= width) return font;
    const double full = sizeOf(font);
    // With a 20-pixel font and a scale of 0.72 this is 14.4: the loop tries 19 down to 15, and the
    // last try is floored to 14 by sized. A scale of 1 skips the loop.
    const double least = full * std::clamp(minimumScale, 0.0, 1.0);
    // Whole steps down from the full size; the least size is the last try either way.
    for (double size = std::floor(full) == full ? full - 1 : std::floor(full); size > least; size -= 1) {
        const QFont smaller = sized(font, size);
        if (QFontMetricsF(smaller).horizontalAdvance(text) <= width) return smaller;
    }
    return sized(font, least);
}

qreal VornDocFittingText::baseline() const
{
    // A shrunk line keeps the full line's baseline, so a unit beside it stays on the same line.
    const QFontMetricsF full(look_.font);
    return (height() - full.height()) / 2 + full.ascent();
}

QSize VornDocFittingText::sizeHint() const
{
    return {static_cast<int>(std::ceil(QFontMetricsF(look_.font).horizontalAdvance(text_))), height()};
}

// No least width, so a layout may make the line narrower than its text; that is when fitted has to
// shrink it.
QSize VornDocFittingText::minimumSizeHint() const { return {0, height()}; }

void VornDocFittingText::paint(QPainter& painter, const QRectF& box, const QString& text, const Look& look, const QColor& ink)
{
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = fitted(text, look.font, look.minimumScale, box.width());
    painter.setFont(font);
    painter.setPen(ink);
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, box.width());
    // Measured after eliding, so that centred and right-aligned text is placed by what is really
    // drawn. Without either flag the line starts at the left edge.
    const double advance = metrics.horizontalAdvance(shown);
    double x = box.left();
    if (look.alignment & Qt::AlignHCenter) x += (box.width() - advance) / 2;
    else if (look.alignment & Qt::AlignRight) x += box.width() - advance;
    // A shrunk line keeps the full line's baseline.
    const QFontMetricsF full(look.font);
    painter.drawText(QPointF(x, box.top() + (box.height() - full.height()) / 2 + full.ascent()), shown);
}

void VornDocFittingText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), text_, look_, look_.ink(this));
}

} // namespace VornDocKit
