/*
 * Checks how a tile's background word is turned into a fill, three flags and an ink, and how that
 * fill is painted. The first two tests compare parsed values only. The later two render: one
 * paints a row of tiles through a small widget and reads single pixels under the light and dark
 * palettes, the other compares a shape's fill with a plain path fill, pixel for pixel. The colour
 * scheme is shared, so the test that forces it has to release it at the end.
 */
#include "KitTestApp.h"
#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Primitives/VornDocTileBackground.h"
#include "VornDocKit/SystemChrome.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Tile = VornDocKit::VornDocTileBackground;

namespace {

// The f suffix matters: integer division would turn each channel below 255 into 0.
QColor rgb(int r, int g, int b) { return QColor::fromRgbF(r / 255.f, g / 255.f, b / 255.f); }

TEST(VornDocTileBackground, WordsResolveToKindFlagsAndInk)
{
    const QColor blue = rgb(0x2e, 0x8a, 0xd8), orange = rgb(0xf9, 0x73, 0x16), pink = rgb(0xec, 0x48, 0x99);
    using Ink = Tile::Ink;
    struct Case {
        std::optional<QString> word;
        // Filled in by position: the fill, the dark, bottom and theme flags, then the ink. A flat
        // colour pins light ink with dark and dark ink without it, unless theme is given; no fill,
        // an image or a surface keeps the theme's ink.
        Tile::Spec spec;
    };
    // An unknown word after a colour voids the whole spec, but a bad stop costs a gradient only
    // that stop: #f97316ff is dropped and #ec4899 remains. A gradient left without stops becomes
    // no fill and still keeps its bottom flag.
    const Case cases[] = {
        {std::nullopt, {}},
        {QStringLiteral(""), {}},
        {QStringLiteral("   "), {}},
        {QStringLiteral("color:#2e8ad8 dark"), {Tile::Fill::Color{blue}, true, false, false, Ink::pinnedLight}},
        {QStringLiteral("color:#2e8ad8"), {Tile::Fill::Color{blue}, false, false, false, Ink::pinnedDark}},
        {QStringLiteral("color:2e8ad8 dark theme"), {Tile::Fill::Color{blue}, true, false, true, Ink::theme}},
        {QStringLiteral("color:#2e8ad8 theme"), {Tile::Fill::Color{blue}, false, false, true, Ink::theme}},
        {QStringLiteral("color:#2e8ad8 bottom dark dark"), {Tile::Fill::Color{blue}, true, true, false, Ink::pinnedLight}},
        {QStringLiteral("color:#2e8ad8 dark bottom"), {Tile::Fill::Color{blue}, true, true, false, Ink::pinnedLight}},
        // A bare "dark", capitals, eight digits and unknown words are not understood.
        {QStringLiteral("dark"), {}},
        {QStringLiteral("color:#2e8ad8 Dark"), {}},
        {QStringLiteral("Color:#2e8ad8"), {}},
        {QStringLiteral("color:#2e8ad8ff"), {}},
        {QStringLiteral("marble"), {}},
        {QStringLiteral("gradient:linear-gradient(135deg, #f97316 0%, #ec4899 100%)"),
         {Tile::Fill::Gradient{{orange, pink}}, false, false, false, Ink::pinnedDark}},
        {QStringLiteral("gradient:#f97316"), {Tile::Fill::Gradient{{orange}}, false, false, false, Ink::pinnedDark}},
        {QStringLiteral("gradient:#f97316ff, #ec4899"), {Tile::Fill::Gradient{{pink}}, false, false, false, Ink::pinnedDark}},
        {QStringLiteral("gradient:none here bottom"), {Tile::Fill::None{}, false, true, false, Ink::theme}},
        {QStringLiteral("image:   dark"), {Tile::Fill::Image{QString()}, true, false, false, Ink::theme}},
        {QStringLiteral("image: shoes/red.png bottom"), {Tile::Fill::Image{QStringLiteral("shoes/red.png")}, false, true, false, Ink::theme}},
        {QStringLiteral("surface dark"), {Tile::Fill::Surface{}, true, false, false, Ink::theme}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(Tile::resolve(c.word), c.spec);
    }
    // An image word without a path still counts as an image, so its source is present though
    // empty, while another kind of fill has no source at all.
    EXPECT_EQ(Tile::resolve(QStringLiteral("image:   dark")).imageSource(), QString());
    EXPECT_EQ(Tile::resolve(QStringLiteral("surface")).imageSource(), std::nullopt);
    EXPECT_FALSE(Tile::resolve(QStringLiteral("surface dark")).paintsFill());
    EXPECT_TRUE(Tile::resolve(QStringLiteral("gradient:#fff")).paintsFill());
    // Each ink has to survive the trip to its raw value and back. A word that is no raw value
    // gives nullopt, not a default ink.
    for (Ink ink : {Ink::theme, Ink::pinnedDark, Ink::pinnedLight}) EXPECT_EQ(Tile::ink(Tile::rawValue(ink)), ink);
    EXPECT_EQ(Tile::ink(QStringLiteral("PinnedDark")), std::nullopt);
}

TEST(VornDocTileBackground, HexStopsKeepOnlyThreeAndSixDigitRuns)
{
    // Only a run behind a # counts, so cafe and beef are skipped. The runs of eight, zero and one
    // digits (#fg stops at the g) are dropped, which leaves #abc, #123456 and #ddd in their
    // written order.
    const auto stops = Tile::hexStops(u"cafe #abc, #123456; #12345678 # #fg beef #ddd");
    // A shorter list must end the test here, since the lines below index into it.
    ASSERT_EQ(stops.size(), 3);
    EXPECT_EQ(stops[0], rgb(0xaa, 0xbb, 0xcc));
    EXPECT_EQ(stops[1], rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(stops[2], rgb(0xdd, 0xdd, 0xdd));
}

// Four tiles in a row on the window ground: a flat colour, a two-stop ramp, a one-stop gradient and a
// surface (which paints nothing of its own).
class TileSheet final : public QWidget {
public:
    // Tile i starts at 8 + i * 88, so the four left edges are 8, 96, 184 and 272, and the sheet
    // comes to 360 by 96 with a gap on each side.
    static constexpr int side = 80, gap = 8;
    TileSheet()
    {
        setAutoFillBackground(true);
        setFixedSize(4 * side + 5 * gap, side + 2 * gap);
    }
    QRect tile(int i) const { return QRect(gap + i * (side + gap), gap, side, side); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const char* words[] = {"color:#2e8ad8 dark", "gradient:linear-gradient(135deg, #f97316 0%, #ec4899 100%)",
                               "gradient:#16a34a", "surface"};
        QPainter painter(this);
        // The index pairs a word with its place, and the pixel checks below rely on this order.
        for (int i = 0; i < 4; ++i) Tile::resolve(QString::fromLatin1(words[i])).fill(painter, tile(i));
    }
};

TEST(VornDocTileBackground, FillsPaintFlatRampOrNothing)
{
    kitTestApp();
    TileSheet sheet;
    Platform::ViewKit::Testing::grabBothAppearances(sheet, "vorndockit-tiles", "tile-fills",
                                                    [](QWidget& view, Platform::ViewKit::Scheme scheme) {
                                                        Platform::ViewKit::ColorScheme::shared().force(scheme);
                                                        view.setPalette(SystemChrome::palette(scheme));
                                                    });
    for (auto scheme : {Platform::ViewKit::Scheme::light, Platform::ViewKit::Scheme::dark}) {
        sheet.setPalette(SystemChrome::palette(scheme));
        const QImage image = sheet.grab().toImage();
        // Takes x and y from the tile's own corner. Widget coordinates are used directly as image
        // pixels, which needs a grab at one pixel per point.
        const auto at = [&](int i, int x, int y) { return image.pixelColor(sheet.tile(i).topLeft() + QPoint(x, y)); };
        const int side = TileSheet::side;
        // The fills are the author's colours whatever the appearance.
        EXPECT_EQ(at(0, 40, 40), rgb(0x2e, 0x8a, 0xd8));
        // The ramp runs from the top-left (orange) to the bottom-right (pink) corner.
        const QColor topLeft = at(1, 1, 1), bottomRight = at(1, side - 2, side - 2), middle = at(1, 40, 40);
        // The samples lie one pixel inside the corners, where the ramp has already moved a little,
        // hence a tolerance instead of equality.
        EXPECT_NEAR(topLeft.red(), 0xf9, 6);
        EXPECT_NEAR(topLeft.green(), 0x73, 6);
        EXPECT_NEAR(bottomRight.blue(), 0x99, 6);
        EXPECT_NEAR(bottomRight.green(), 0x48, 6);
        // Halfway between green 115 and 72 is 93 after integer division.
        EXPECT_NEAR(middle.green(), (0x73 + 0x48) / 2, 6);
        EXPECT_EQ(at(1, side - 2, 1), at(1, 1, side - 2));  // the other two corners meet halfway
        EXPECT_EQ(at(2, 5, 5), rgb(0x16, 0xa3, 0x4a));
        EXPECT_EQ(at(2, 70, 70), rgb(0x16, 0xa3, 0x4a));
        // Nothing is painted over the sheet's own ground here, so this expected colour follows the
        // palette of the loop's scheme.
        EXPECT_EQ(at(3, 40, 40), SystemChrome::palette(scheme).color(QPalette::Window));
    }
    // Forcing nullopt drops the scheme set during the grabs, which would otherwise carry over into
    // later tests.
    Platform::ViewKit::ColorScheme::shared().force(std::nullopt);
}

// A tile's ground is its shape filled once with the fill's brush. A faint ramp on a tall tile is filled in
// bands of lines: the ramp must run across the whole tile as one, not start again in every band.
TEST(VornDocTileBackground, ARampFillsItsShapeAsOneWhetherOpaqueOrFaint)
{
    kitTestApp();
    // The fractional origin puts the edges between pixels, so the blended rim is compared along
    // with the inside.
    const QRectF tile(3.5, 2.25, 120, 300);
    const auto shape = Platform::ViewKit::Shape::rounded(14);
    const QList<QList<QColor>> ramps{{rgb(0xf9, 0x73, 0x16), rgb(0xec, 0x48, 0x99)}, {QColor(0xf9, 0x73, 0x16, 0x80), QColor(0xec, 0x48, 0x99, 0x40)}};
    for (const QList<QColor>& stops : ramps) {
        // Built by hand because the word syntax takes no hex colour with alpha digits, so it could
        // not express the faint ramp.
        Tile::Spec spec;
        spec.kind = Tile::Fill::Gradient{stops};
        const QBrush brush = spec.brush(tile);
        const int alpha = stops[1].alpha();
        ASSERT_EQ(brush.style(), Qt::LinearGradientPattern) << alpha;
        QImage filled(128, 310, QImage::Format_ARGB32_Premultiplied), reference = filled.copy();
        filled.fill(Qt::white);
        reference.fill(Qt::white);
        {
            // The block ends the painter before its image is read for the comparison.
            QPainter painter(&filled);
            painter.setRenderHint(QPainter::Antialiasing);
            shape.fill(painter, tile, brush);
        }
        {
            QPainter painter(&reference);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(shape.path(tile), brush);
        }
        EXPECT_EQ(filled, reference) << alpha;
        // Column 1 lies left of the tile's edge at 3.5, so a fill that spills past the shape would
        // show here.
        EXPECT_EQ(filled.pixelColor(1, 150), QColor(Qt::white)) << "nothing outside the shape";
    }
}

}  // namespace
