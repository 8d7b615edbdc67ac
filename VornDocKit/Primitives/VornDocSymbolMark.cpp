/*
 * Draws a named symbol in a fixed square, asking the tint function for its colour on each paint,
 * so a scheme change needs only a repaint.
 */
#include "VornDocKit/Primitives/VornDocSymbolMark.h"

#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QPainter>

#include <cmath>

namespace VornDocKit {

VornDocSymbolMark::VornDocSymbolMark(QString symbol, qreal side, Tint tint, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), tint_(std::move(tint))
{
    // Rounded up so the symbol is not squeezed: a side of 12.5 gives a 13 pixel square.
    const int pixels = static_cast<int>(std::ceil(side));
    setFixedSize(pixels, pixels);
    repaintOnSchemeChange(this);
}

void VornDocSymbolMark::setSymbol(QString symbol)
{
    if (symbol == symbol_) return;
    symbol_ = std::move(symbol);
    update();
}

void VornDocSymbolMark::setTint(Tint tint)
{
    // Function objects cannot be compared, so unlike setSymbol this repaints every time.
    tint_ = std::move(tint);
    update();
}

void VornDocSymbolMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Platform::ViewKit::Symbols::draw(painter, QRectF(rect()), symbol_, tint_(this));
}

} // namespace VornDocKit
