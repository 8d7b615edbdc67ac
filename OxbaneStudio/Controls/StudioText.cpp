/*
 * Shows one line of text, with an optional symbol before it, in a palette colour chosen by role.
 * Text and symbol changes alter the width, so their setters ask for a new layout as well as a
 * repaint; a role change only repaints. The size hint and the painting work out the symbol's width
 * separately and must agree, or the text is cut short at its own hinted width.
 */
#include "OxbaneStudio/Controls/StudioText.h"

#include "OxbaneStudio/Theme/Symbols.h"
#include "OxbaneStudio/Theme/ThemeRoot.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace OxbaneStudio {

namespace {
constexpr double symbolGap = 5;
}

StudioText::StudioText(const QString& text, const QFont& font, Role role, QWidget* parent)
    : QWidget(parent), text_(text), role_(role) {
    setFont(font);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StudioText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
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

QColor StudioText::color() const {
    const StudioPalette palette = studioPalette(this);
    // role_ points to a palette member; a null one falls back to the plain text colour.
    return role_ ? palette.*role_ : palette.text;
}

QSize StudioText::sizeHint() const {
    const QFontMetricsF fm(font());
    double width = fm.horizontalAdvance(text_);
    // With a font height of 20 the symbol adds 17 and the gap 5; without text only the 17 remain.
    if (!symbol_.isEmpty()) width += fm.height() * 0.85 + (text_.isEmpty() ? 0 : symbolGap);
    return {int(std::ceil(width)), int(std::ceil(fm.height()))};
}

// A zero minimum width lets a layout squeeze the text, which painting then elides.
QSize StudioText::minimumSizeHint() const { return {0, sizeHint().height()}; }

void StudioText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = color();
    const QFontMetricsF fm(font());
    QRectF box = rect();
    if (!symbol_.isEmpty()) {
        const double size = fm.height() * 0.85;
        Symbols::draw(painter, QRectF(0, box.center().y() - size / 2, size, size), symbol_, colour);
        // The symbol stays at the left edge in right-to-left layouts too; only the text's
        // alignment in the remaining box changes.
        box.setLeft(size + symbolGap);
    }
    painter.setFont(font());
    painter.setPen(colour);
    const Qt::Alignment horizontal = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(box, horizontal | Qt::AlignVCenter | Qt::TextSingleLine,
                     fm.elidedText(text_, Qt::ElideRight, box.width()));
}

void StudioText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) updateGeometry();
    QWidget::changeEvent(event);
}

}  // namespace OxbaneStudio
