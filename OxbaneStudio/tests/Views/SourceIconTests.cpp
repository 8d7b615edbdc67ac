// Icon names drawn as symbols or as the studio's own line glyphs: which picture a name gives, the
// glyphs' figures and extents, their line widths by size, and the menu images kept per name.
#include "OxbaneStudio/Views/Tracks/SourceIcon.h"
#include "../support/StudioTestApp.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace OxbaneStudio;

namespace {

// The number of separate figures in a path (each begins with a move).
int figures(const QPainterPath& path)
{
    int n = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        n += path.elementAt(i).isMoveTo();
    return n;
}

QImage render(const QString& name, double size, const QColor& color = Qt::red)
{
    // The image starts fully clear, so any pixel with some alpha was drawn by the icon; coloured()
    // counts on this.
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    SourceIcon::paint(painter, QRectF(0, 0, 40, 40), name, size, color);
    // Painting is ended before the image is handed out, so that no painter is still at work on it
    // when it leaves the function.
    painter.end();
    return image;
}

int coloured(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y).alpha() > 0;
    return n;
}

TEST(SourceIcon, LineWidthAndFrameFollowTheSize)
{
    studioTestApp();
    struct Case {
        double size, stroke, frame;
    };
    // The stroke is an eleventh of the size but at least 1.2, and the frame is the size plus 2.
    // Size 13 would give 13 / 11 = 1.18 and is lifted to 1.2, while 14 gives 1.27 and is above the
    // limit.
    for (const Case& c : {Case{13, 1.2, 15}, Case{14, 14.0 / 11, 16}, Case{21, 21.0 / 11, 23}}) {
        EXPECT_DOUBLE_EQ(SourceIcon::strokeWidth(c.size), c.stroke) << c.size;
        EXPECT_EQ(SourceIcon(QStringLiteral("jz:kick"), c.size).sizeHint(), QSize(int(c.frame), int(c.frame)));
    }
    // A symbol is drawn at nine tenths of the icon's size: 21 * 0.9 = 18.9.
    EXPECT_DOUBLE_EQ(SourceIcon::symbolSize(21), 18.9);
}

TEST(SourceIcon, NameWithoutIconIsTheDefaultWaveform)
{
    studioTestApp();
    EXPECT_EQ(SourceIcon(std::nullopt, 14).name(), QStringLiteral("sf:waveform"));
    EXPECT_EQ(SourceIcon(QStringLiteral("jz:snare"), 14).name(), QStringLiteral("jz:snare"));
    // Twenty pixels is a low floor: it tells a drawn symbol from a blank image without fixing the
    // symbol's exact shape.
    const QImage none = render(QStringLiteral("sf:waveform"), 21);
    EXPECT_GT(coloured(none), 20);
}

TEST(SourceIcon, AnyOtherPrefixNamesASymbol)
{
    studioTestApp();
    EXPECT_EQ(render(QStringLiteral("xx:mic"), 21), render(QStringLiteral("sf:mic"), 21));
    // Two blank images would pass the comparison above, so this one shows that different names
    // really lead to different pictures.
    EXPECT_NE(render(QStringLiteral("sf:mic"), 21), render(QStringLiteral("sf:music.mic"), 21));
}

TEST(DrumGlyph, EachKindHasItsFigures)
{
    const QRectF box(0, 0, 100, 100);
    struct Case {
        const char* kind;
        int figures;
        QRectF extent; // the outline's bounds in a 100-point square
    };
    // An extent is given as left, top, width and height. For the kick, {10, 8, 80, 88} means that
    // the outline runs from 10 to 90 across and from 8 to 96 down.
    const Case cases[] = {
        {"fx", 5, {16, 16, 74, 70}},
        {"kick", 4, {10, 8, 80, 88}},
        {"snare", 6, {8, 24, 84, 50}},
        {"tom", 4, {14, 17, 72, 64}},
        {"floortom", 7, {10, 10, 80, 86}},
        {"interface", 6, {4, 26, 92, 48}},
        {"pedal", 4, {20, 4, 60, 92}},
        {"zorlo", 4, {22, 8, 56, 84}},
        {"songs", 5, {11, 5, 78, 91}},
        {"hihat", 5, {8, 12, 84, 82}},
        {"cymbal", 4, {6, 24, 88, 72}},
    };
    for (const Case& c : cases) {
        const QPainterPath path = drumGlyph(QString::fromLatin1(c.kind), box);
        EXPECT_EQ(figures(path), c.figures) << c.kind;
        // These are the bounds of the path itself, without the width of the pen that later strokes
        // it, so they do not depend on the icon's size rules.
        const QRectF bounds = path.boundingRect();
        EXPECT_NEAR(bounds.left(), c.extent.left(), 0.5) << c.kind;
        EXPECT_NEAR(bounds.top(), c.extent.top(), 0.5) << c.kind;
        EXPECT_NEAR(bounds.right(), c.extent.right(), 0.5) << c.kind;
        EXPECT_NEAR(bounds.bottom(), c.extent.bottom(), 0.5) << c.kind;
    }
}

TEST(DrumGlyph, UnknownKindsAndOtherCapitalsDrawTheCymbal)
{
    // Paths are compared by their elements and coordinates, so all the glyphs here must be built
    // in the same box.
    const QRectF box(0, 0, 20, 20);
    const QPainterPath cymbal = drumGlyph(QStringLiteral("cymbal"), box);
    // Kinds are matched with their exact capitals: "Kick" is as unknown as "gong" and falls back
    // to the cymbal, while "kick" has a figure of its own.
    EXPECT_EQ(drumGlyph(QStringLiteral("Kick"), box), cymbal);
    EXPECT_EQ(drumGlyph(QStringLiteral("gong"), box), cymbal);
    EXPECT_NE(drumGlyph(QStringLiteral("kick"), box), cymbal);
}

TEST(SourceIcon, GlyphsAreStrokedInTheGivenColour)
{
    studioTestApp();
    const QImage kick = render(QStringLiteral("jz:kick"), 21, QColor(0, 200, 0));
    EXPECT_GT(coloured(kick), 50);
    // The head's outline is stroked, not filled: the middle between the head and the patch stays empty.
    EXPECT_EQ(kick.pixelColor(20, 13).alpha(), 0);
}

TEST(SourceIcon, MenuImagesOfGlyphsAreRenderedOnce)
{
    studioTestApp();
    const QIcon first = SourceIcon::menuImage(QStringLiteral("jz:tom"), Qt::black);
    const QIcon second = SourceIcon::menuImage(QStringLiteral("jz:tom"), Qt::black);
    EXPECT_FALSE(first.isNull());
    // A newly rendered icon would carry a new cache key, so equal keys show that the second call
    // returned the kept image. The next check makes sure that the name is part of what the image
    // is kept by.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_NE(SourceIcon::menuImage(QStringLiteral("jz:snare"), Qt::black).cacheKey(), first.cacheKey());
    // For a symbol the test asks just that an image comes back; it makes no claim that this one is
    // kept.
    EXPECT_FALSE(SourceIcon::menuImage(QStringLiteral("sf:music.mic"), Qt::black).isNull());
}

} // namespace
