/*
 * Turns a symbol name into a resource path, recolours the SVG found there as text and renders it,
 * keeping finished images so that repeated draws skip the file. drawTemplate keeps its images in
 * the application's pixmap cache, which may drop them at need; pixmap keeps its own in a static
 * table that nothing here empties. pixmap paints through draw and so through drawTemplate, which
 * means a small symbol's first request fills both.
 */
#include "Platform/ViewKit/Symbols.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <cmath>

namespace Platform::ViewKit::Symbols {

namespace {
// The SVGs draw in `currentColor`; we colour them by replacing it before rendering.
QByteArray coloured(const QString& path, const QColor& color) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray svg = file.readAll();
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    // The RGB name carries no alpha, so a translucent colour becomes an opacity on the root
    // element: alpha 128 is written as 0.502.
    if (color.alpha() < 255) {
        const QByteArray opacity = " opacity=\"" + QByteArray::number(color.alphaF(), 'g', 3) + "\"";
        const qsizetype at = svg.indexOf("<svg");
        if (at >= 0) svg.insert(at + 4, opacity);
    }
    return svg;
}
}  // namespace

QString resourcePath(const QString& name) { return QStringLiteral(":/symbols/") + name + QStringLiteral(".svg"); }

bool has(const QString& name) { return !name.isEmpty() && QFile::exists(resourcePath(name)); }

namespace {
void renderTemplate(QPainter& painter, const QRectF& box, const QString& path, const QColor& color) {
    const QByteArray svg = coloured(path, color);
    if (svg.isEmpty()) return;
    QSvgRenderer renderer(svg);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, box);
}
}  // namespace

void drawTemplate(QPainter& painter, const QRectF& box, const QString& path, const QColor& color) {
    // Views draw the same few marks over and over (every button of every bar): reading and parsing the
    // file each time costs more than the rest of their paint. Under a plain translation the mark is
    // rendered once per file, colour, size and sub-pixel offset into the application's pixmap cache and
    // copied from there, which lays down the same pixels.
    const QTransform transform = painter.worldTransform();
    // A cached image is copied unscaled, so a scaled or turned painter renders directly, as does a
    // box over 256 units on a side.
    if (transform.type() > QTransform::TxTranslate || box.isEmpty() || box.width() > 256 || box.height() > 256) {
        renderTemplate(painter, box, path, color);
        return;
    }
    const QRectF placed = transform.mapRect(box);
    const QPointF origin(std::floor(placed.left()), std::floor(placed.top()));
    // Only the fraction enters the key, so one image serves every whole-unit position: a left edge
    // at 10.25 gives origin 10 and offset 0.25, keyed as 16.
    const QPointF offset = placed.topLeft() - origin;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const auto sixtyfourths = [](qreal value) { return QString::number(qRound(value * 64)); };
    const QString key = QStringLiteral("oxb-template|") + path + u'|' + color.name(QColor::HexArgb) + u'|' +
                        sixtyfourths(placed.width()) + u'x' + sixtyfourths(placed.height()) + u'+' +
                        sixtyfourths(offset.x()) + u',' + sixtyfourths(offset.y()) + u'@' + sixtyfourths(ratio);
    QPixmap image;
    if (!QPixmapCache::find(key, &image)) {
        // The offset is added before rounding up, or a shifted mark would lose its right or bottom
        // edge: (0.25 + 16) at ratio 2 is 32.5, hence 33 pixels.
        image = QPixmap(int(std::ceil((offset.x() + placed.width()) * ratio)), int(std::ceil((offset.y() + placed.height()) * ratio)));
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            // The block ends this painter before the pixmap is shared with the cache.
            QPainter drawing(&image);
            drawing.setRenderHints(painter.renderHints());
            renderTemplate(drawing, QRectF(offset, placed.size()), path, color);
        }
        QPixmapCache::insert(key, image);
    }
    painter.save();
    // The origin already includes the painter's translation through mapRect; leaving the transform
    // in place would apply it twice.
    painter.setWorldTransform(QTransform());
    painter.drawPixmap(origin, image);
    painter.restore();
}

void draw(QPainter& painter, const QRectF& box, const QString& name, const QColor& color) {
    if (!name.isEmpty()) drawTemplate(painter, box, resourcePath(name), color);
}

QPixmap pixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio) {
    const QString key = name + QLatin1Char('|') + color.name(QColor::HexArgb) + QLatin1Char('|') +
                        QString::number(size) + QLatin1Char('|') + QString::number(devicePixelRatio);
    static QHash<QString, QPixmap> cache;
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    // Drawn in device pixels, with the ratio set only after painting: size 16 at 1.5 gives a
    // 24-pixel image that shows as 16 points.
    const int device = qMax(1, qRound(size * devicePixelRatio));
    QPixmap image(device, device);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, QRectF(0, 0, device, device), name, color);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    // An unknown name is kept too, as a fully transparent image.
    cache.insert(key, image);
    return image;
}

}  // namespace Platform::ViewKit::Symbols
