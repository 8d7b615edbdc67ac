/*
 * Draws and gathers what is printed on a pedal's face: two font files, the cactus and the
 * wordmark. press() fills one shared PedalPress on its first call, taking fonts through bundled()
 * and pictures through drawn(), with blackCactus() reworking its picture pixel by pixel. Each
 * helper returns nullopt when its resource can't be used, and that empty value goes straight into
 * the field.
 */
#include "OxbaneStudio/Views/PedalScreens/PedalType.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio::PedalType {

namespace {

std::optional<QString> bundled(const QString& path) {
    if (QFile::exists(path)) return path;
    return std::nullopt;
}

std::optional<QImage> drawn(const QString& svg, int width) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || renderer.defaultSize().isEmpty()) return std::nullopt;
    // The width decides the size: a 200 by 100 picture asked for at 1024 becomes 1024 by 512. The
    // height bound matters only for pictures more than four times as tall as wide.
    const QSize size = renderer.defaultSize().scaled(width, width * 4, Qt::KeepAspectRatio);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The brand's cactus stands black on a green squircle; a face prints the figure alone, so the
// ground is keyed out by how much darker than the green each pixel is.
std::optional<QImage> blackCactus() {
    std::optional<QImage> image = drawn(QStringLiteral(":/brand/squircle-cactus-black-on-green-1024.svg"), 1024);
    if (!image) return std::nullopt;
    QImage out(image->size(), QImage::Format_ARGB32);
    // The greys come to 129 and 17, so a pixel of grey 73 is half ink and gets alpha 128. Soft
    // edges stay soft that way.
    const double green = qGray(qRgb(0x2f, 0xbf, 0x71)), black = qGray(qRgb(0x11, 0x11, 0x11));
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = image->pixel(x, y);
            const double a = qAlpha(p) / 255.0;
            // The pixel's own alpha counts too: a clear corner has grey 0 and would otherwise
            // print as solid black.
            const double ink = a * std::clamp((green - qGray(p)) / (green - black), 0.0, 1.0);
            out.setPixel(x, y, qRgba(0, 0, 0, int(std::lround(255 * ink))));
        }
    return out;
}

}  // namespace

const PedalKit::PedalPress& press() {
    static const PedalKit::PedalPress made = [] {
        PedalKit::PedalPress p;
        p.display.file = bundled(QStringLiteral(":/pedal-print/AlfaSlabOne-Regular.ttf"));
        p.display.spacing = 0.03;
        p.legend.file = bundled(QStringLiteral(":/pedal-print/BarlowSemiCondensed-SemiBold.ttf"));
        p.legend.spacing = 0.16;
        p.cactus = blackCactus();
        p.wordmark = drawn(QStringLiteral(":/brand/jz-wordmark-sandwich.svg"), 2048);
        return p;
    }();
    return made;
}

}  // namespace OxbaneStudio::PedalType
