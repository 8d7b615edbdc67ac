/*
 * Sizes itself to its text plus padding and paints a round-ended shape with the text centred on
 * it. The look is fixed at construction. A new text resizes the widget at once, notifies the
 * layout and shows or hides the capsule.
 */
#include "OxbaneStudio/Views/Controls/TextCapsule.h"

#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace OxbaneStudio {

TextCapsule::TextCapsule(QString text, const QFont& font, CapsuleLook look, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), look_(look) {
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (look_.passClicks) setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
}

void TextCapsule::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    // Resized directly, since without a layout nothing else would apply the new hint.
    resize(sizeHint());
    updateGeometry();
    setVisible(!text_.isEmpty());
    update();
}

QSize TextCapsule::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounded up: a capsule a fraction narrower than its text would cut the last letter.
    return {int(std::ceil(metrics.horizontalAdvance(text_) + 2 * look_.padX)), int(std::ceil(metrics.height() + 2 * look_.padY))};
}

void TextCapsule::paintEvent(QPaintEvent*) {
    const StudioPalette palette = look_.alwaysDark ? StudioPalette::dark() : studioPalette(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette.*look_.fill;
    // Multiplies the palette colour's own alpha: 0.5 with a fillOpacity of 0.5 paints at 0.25.
    fill.setAlphaF(float(fill.alphaF() * look_.fillOpacity));
    painter.setBrush(fill);
    QRectF edge = rect();
    if (look_.border) {
        painter.setPen(QPen(palette.*look_.border, 1));
        // The pen is centred on its path, so this half-point inset keeps the whole line inside the
        // widget.
        edge.adjust(0.5, 0.5, -0.5, -0.5);
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.drawRoundedRect(edge, edge.height() / 2, edge.height() / 2);
    painter.setPen(palette.*look_.ink);
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace OxbaneStudio
