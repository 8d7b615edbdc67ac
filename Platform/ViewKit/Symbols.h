#pragma once
// System symbols by name ("chevron.down", "waveform"; an icon name's "sf:" part dropped), drawn from the
// SVGs bundled in this library's resource (symbols.txt beside this file says which file each name uses).
// One map serves the studio and the document kit.
#include <QColor>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

namespace Platform::ViewKit::Symbols {

QString resourcePath(const QString& name);
bool has(const QString& name);
// Draws a single-colour SVG (its `currentColor` strokes and fills) from `path`, fitted into `box` with
// its proportions kept, in `color`; does nothing when the file is missing.
void drawTemplate(QPainter& painter, const QRectF& box, const QString& path, const QColor& color);
// Draws the symbol fitted into `box` in `color`; does nothing for an unknown name.
void draw(QPainter& painter, const QRectF& box, const QString& name, const QColor& color);
// The symbol as a pixmap of size × size points for the given device pixel ratio.
QPixmap pixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio = 1.0);

}  // namespace Platform::ViewKit::Symbols
