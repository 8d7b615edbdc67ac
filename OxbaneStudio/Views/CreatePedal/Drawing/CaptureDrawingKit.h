#pragma once
// What the capture drawings share: text wrapped onto a few lines inside a box and shrunk before it is
// cut, and a pedal's body filled with its paint's gradient.
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace OxbaneStudio {

struct FittedText {
    QFont font;        // the size the text is drawn at
    QStringList lines; // the lines as drawn, the last one cut short with "…" when it still did not fit
    qreal height = 0;
};

// Lays `text` out in `width`, on at most `lines` lines, shrinking the font step by step down to
// `minimumScale` of its size; what still does not fit is cut at the end of the last line.
FittedText fitText(const QString& text, const QFont& font, qreal width, int lines, double minimumScale);
// Draws the fitted lines from the top of `box`, each aligned as `alignment` says horizontally.
void drawFittedText(QPainter& painter, const QRectF& box, const FittedText& fitted, Qt::Alignment alignment);

// A rounded body filled from `top` at its top edge to `bottom` at its bottom edge and edged inside
// in `bottom`, `edgeWidth` points wide.
void fillPedalBody(QPainter& painter, const QRectF& box, qreal radius, const QColor& top, const QColor& bottom, qreal edgeWidth);

} // namespace OxbaneStudio
