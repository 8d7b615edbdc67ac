#include "Platform/ViewKit/BandedPaint.h"
#include "Platform/ViewKit/Shapes.h"
#include "TestApp.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

using namespace Platform::ViewKit;

namespace {

QImage ground(QSize size, const QColor& color) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

int channelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// The largest difference of any channel of any pixel, and where.
struct Difference {
    int most = 0;
    QPoint at;
};

Difference difference(const QImage& a, const QImage& b) {
    Difference found;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (const int d = channelDifference(a.pixel(x, y), b.pixel(x, y)); d > found.most) found = {d, {x, y}};
    return found;
}

// Paints with an antialiasing painter scaled by `scale`, in tiles of `tile` device lines clipped as a
// window drawn tile by tile clips them (0: in one go).
QImage painted(QSize size, const QColor& under, qreal scale, int tile, const std::function<void(QPainter&)>& paint) {
    QImage image = ground(size, under);
    for (int top = 0; top < size.height(); top += tile ? tile : size.height()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        if (tile) painter.setClipRect(QRect(0, top, size.width(), tile));
        painter.scale(scale, scale);
        paint(painter);
    }
    return image;
}

struct ShapeCase {
    const char* name;
    Shape shape;
    QRectF rect;
    QColor color;
    QColor under;
    qreal scale = 1;
    // 0: a fill; else a stroke this wide.
    qreal lineWidth = 0;
    int tile = 0;
};

// What Qt draws for the whole shape in one go: the outline of a stroke is the shape's inset by half the
// line, its corner eased by as much.
void reference(QPainter& painter, const ShapeCase& c) {
    if (c.lineWidth == 0) return painter.fillPath(c.shape.path(c.rect), c.color);
    const qreal half = c.lineWidth / 2;
    Shape inner = c.shape;
    if (inner.kind == Shape::Kind::rounded) inner.radius = std::max<qreal>(0, inner.radius - half);
    painter.setPen(QPen(c.color, c.lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(inner.path(c.rect.adjusted(half, half, -half, -half)));
}

TEST(Shapes, TallShapesPaintAsQtPaintsThemWhole) {
    testApp();
    const QColor faintDark(0, 0, 0, 30), faintLight(255, 255, 255, 40), opaque(200, 210, 220);
    const ShapeCase cases[] = {
        {"faint card at whole points", Shape::rounded(8), {4, 4, 200, 300}, faintDark, Qt::white},
        {"faint card at fractions, dark", Shape::rounded(7.5), {3.3, 5.6, 180.45, 260.7}, faintLight, Qt::black},
        {"opaque card at fractions", Shape::rounded(10), {2.5, 3.25, 150.5, 200.75}, opaque, QColor(30, 30, 30)},
        {"faint rectangle at fractions", Shape::rectangle(), {1.5, 2.5, 100.25, 150.5}, faintDark, Qt::white},
        {"faint card scaled by two", Shape::rounded(6), {2, 2.25, 100, 120.5}, faintDark, Qt::white, 2},
        {"faint card drawn in tiles", Shape::rounded(9), {3.5, 7.25, 120, 400.5}, faintLight, Qt::black, 1, 0, 100},
        {"outline at whole points", Shape::rounded(8), {4, 4, 200, 300}, faintDark, Qt::white, 1, 1},
        {"hairline outline", Shape::rounded(8), {12, 4, 200, 300}, faintDark, Qt::white, 1, 0.5},
        {"hairline outline at fractions", Shape::rounded(6), {3.3, 5.6, 180.45, 260.7}, opaque, Qt::black, 1, 0.75},
        {"outline at fractions, dark", Shape::rounded(8), {3.3, 5.6, 180.45, 260.7}, faintLight, Qt::black, 1, 1.5},
        {"outline wider than its corner", Shape::rounded(3), {4.5, 4, 160, 240}, opaque, QColor(30, 30, 30), 1, 4},
        {"opaque outline scaled by two", Shape::rounded(6), {2.5, 2, 100, 120}, opaque, Qt::black, 2, 1},
        {"rectangle outline in tiles", Shape::rectangle(), {1.5, 2.5, 100.25, 300.5}, faintDark, Qt::white, 1, 1, 64},
        // Curved shapes go in narrower bands.
        {"opaque capsule at fractions", Shape::capsule(), {3.3, 5.6, 120.5, 40.7}, opaque, QColor(30, 30, 30)},
        {"faint circle", Shape::circle(), {4, 4, 60, 60}, faintDark, Qt::white},
        {"faint circle scaled by two, in tiles", Shape::circle(), {2.5, 3.25, 50, 50}, faintLight, Qt::black, 2, 0, 40},
        {"capsule outline", Shape::capsule(), {4.5, 4, 90, 36}, opaque, Qt::black, 1, 1.5},
    };
    for (const ShapeCase& c : cases) {
        const QSize size(int(std::ceil((c.rect.right() + 8) * c.scale)), int(std::ceil((c.rect.bottom() + 8) * c.scale)));
        const QImage pieces = painted(size, c.under, c.scale, c.tile, [&](QPainter& painter) {
            c.lineWidth == 0 ? c.shape.fill(painter, c.rect, c.color) : c.shape.strokeInside(painter, c.rect, c.color, c.lineWidth);
        });
        const QImage whole = painted(size, c.under, c.scale, 0, [&](QPainter& painter) { reference(painter, c); });
        // Within a level or two where the edge is antialiased; a line blended twice would be far off.
        const Difference found = difference(pieces, whole);
        EXPECT_LE(found.most, 2) << c.name << " at " << found.at.x() << "," << found.at.y();
        // Nothing outside the shape is touched, and its middle (a fill's ground, an outline's side) is the
        // colour laid once over the ground.
        EXPECT_EQ(pieces.pixel(size.width() - 1, size.height() - 1), c.under.rgba()) << c.name;
        const QPointF middle = c.lineWidth == 0 ? c.rect.center() : QPointF(c.rect.left() + c.lineWidth / 2, c.rect.center().y());
        const QPoint pixel = (middle * c.scale).toPoint();
        const QImage once = [&] {
            QImage one = ground({1, 1}, c.under);
            QPainter(&one).fillRect(QRect(0, 0, 1, 1), c.color);
            return one;
        }();
        if (c.lineWidth == 0 || c.lineWidth * c.scale >= 2)
            EXPECT_LE(channelDifference(pieces.pixel(pixel), once.pixel(0, 0)), 1) << c.name;
    }
}

TEST(Shapes, BandsPaintOnlyWhatIsBeingPaintedAndOnceEach) {
    testApp();
    // A faint fill painted through the bands of a tall area is laid once everywhere, and the bands outside
    // the painter's clip are never painted.
    QImage image = ground({60, 300}, Qt::white);
    int bands = 0;
    {
        QPainter painter(&image);
        painter.setClipRect(QRect(0, 100, 60, 50));
        paintInBands(painter, QRectF(0, 0, 60, 300), [&] {
            ++bands;
            painter.fillRect(QRectF(0, 0, 60, 300), QColor(0, 0, 0, 30));
        });
    }
    EXPECT_EQ(bands, 3);  // 50 lines: three bands of at most two dozen
    for (int y : {99, 150}) EXPECT_EQ(image.pixel(30, y), QColor(Qt::white).rgba()) << y;
    for (int y : {100, 123, 124, 149}) EXPECT_EQ(qRed(image.pixel(30, y)), 225) << y;
}

}  // namespace
