#include "Platform/ViewKit/Symbols.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace Platform::ViewKit::Symbols {

namespace {
// The SVGs draw in `currentColor`; we colour them by replacing it before rendering.
QByteArray coloured(const QString& path, const QColor& color) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray svg = file.readAll();
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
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

void drawTemplate(QPainter& painter, const QRectF& box, const QString& path, const QColor& color) {
    const QByteArray svg = coloured(path, color);
    if (svg.isEmpty()) return;
    QSvgRenderer renderer(svg);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, box);
}

void draw(QPainter& painter, const QRectF& box, const QString& name, const QColor& color) {
    if (!name.isEmpty()) drawTemplate(painter, box, resourcePath(name), color);
}

QPixmap pixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio) {
    const QString key = name + QLatin1Char('|') + color.name(QColor::HexArgb) + QLatin1Char('|') +
                        QString::number(size) + QLatin1Char('|') + QString::number(devicePixelRatio);
    static QHash<QString, QPixmap> cache;
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    const int device = qMax(1, qRound(size * devicePixelRatio));
    QPixmap image(device, device);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, QRectF(0, 0, device, device), name, color);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    cache.insert(key, image);
    return image;
}

}  // namespace Platform::ViewKit::Symbols
