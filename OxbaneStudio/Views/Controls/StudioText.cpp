/*
 * Draws one line of text with an optional symbol before it, and avoids needless layout and
 * measuring when the text changes often. Size hints and painting share one cached text width,
 * where a negative value means not yet measured; a new text or font has to reset it before the
 * next measurement. The colour is looked up in the palette at each paint, so none is stored.
 */
#include "OxbaneStudio/Views/Controls/StudioText.h"

#include "OxbaneStudio/Views/Theme/Symbols.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

namespace {
constexpr double symbolGap = 5;
}

StudioText::StudioText(const QString& text, const QFont& font, Role role, QWidget* parent)
    : GroundedWidget(parent), text_(text), role_(role) {
    setFont(font);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StudioText::setText(const QString& text) {
    if (text == text_) return;
    // Taken while text_ and the cached width still belong to the old text; any later, both sizes
    // would describe the new one and no layout request would follow.
    const QSize before = sizeHint();
    text_ = text;
    advance_ = -1;
    setAccessibleName(text);
    // A readout that changes thirty times a second must not lay the whole screen out again each time:
    // only a size the layout can use asks for that.
    const QSize after = sizeHint();
    // A fixed or Ignored width does not follow the hint, so a wider text there only repaints.
    const bool widthMatters =
        sizePolicy().horizontalPolicy() != QSizePolicy::Ignored && minimumWidth() != maximumWidth();
    if (after.height() != before.height() || (widthMatters && after.width() != before.width())) updateGeometry();
    update();
}

void StudioText::setRole(Role role) {
    if (role == role_) return;
    role_ = role;
    update();
}

void StudioText::setSymbol(const QString& symbol) {
    if (symbol == symbol_) return;
    symbol_ = symbol;
    updateGeometry();
    update();
}

void StudioText::setCentered(bool centered) {
    if (centered == centered_) return;
    centered_ = centered;
    update();
}

void StudioText::setMinimumScale(double scale) {
    minimumScale_ = scale;
    update();
}

QColor StudioText::color() const {
    const StudioPalette palette = studioPalette(this);
    return role_ ? palette.*role_ : palette.text;
}

double StudioText::advance() const {
    if (advance_ < 0) advance_ = QFontMetricsF(font()).horizontalAdvance(text_);
    return advance_;
}

QSize StudioText::sizeHint() const {
    const QFontMetricsF fm(font());
    double width = advance();
    // paintEvent draws the symbol at the same 0.85 of the line height, so the two factors must
    // change together.
    if (!symbol_.isEmpty()) width += fm.height() * 0.85 + (text_.isEmpty() ? 0 : symbolGap);
    return {int(std::ceil(width)), int(std::ceil(fm.height()))};
}

// Zero width lets a layout squeeze the text below its hint; paintEvent then shortens it.
QSize StudioText::minimumSizeHint() const { return {0, sizeHint().height()}; }

void StudioText::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintGround(painter, event->rect());
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = color();
    const QFontMetricsF fm(font());
    QRectF box = rect();
    if (!symbol_.isEmpty()) {
        const double size = fm.height() * 0.85;
        Symbols::draw(painter, QRectF(0, box.center().y() - size / 2, size, size), symbol_, colour);
        box.setLeft(size + symbolGap);
    }
    QFont shown = font();
    const double wide = advance();
    const bool fits = wide <= box.width();
    // With a minimum scale of 0.8 and 100 points of room, text 120 wide shrinks to 0.83; text 200
    // wide stops at 0.8 and is elided, measured in the shrunken font.
    if (minimumScale_ < 1 && !fits && wide > 0)
        shown.setPointSizeF(font().pointSizeF() * std::max(minimumScale_, box.width() / wide));
    painter.setFont(shown);
    painter.setPen(colour);
    const Qt::Alignment horizontal =
        centered_ ? Qt::AlignHCenter : layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(box, horizontal | Qt::AlignVCenter | Qt::TextSingleLine,
                     fits ? text_ : QFontMetricsF(shown).elidedText(text_, Qt::ElideRight, box.width()));
}

void StudioText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        advance_ = -1;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

}  // namespace OxbaneStudio
