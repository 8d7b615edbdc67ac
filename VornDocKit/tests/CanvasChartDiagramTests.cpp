/*
 * Checks how chart and diagram blocks are drawn, styled and catalogued. Small helpers build scenes
 * by hand and paint them into transparent images, and the canvas tests measure those images by ink
 * box or compare them with pictures that rsvg-convert makes of the same scene. The style tests
 * need no picture: they resolve kinds, titles and sources and compare the resulting fields. The
 * document tests go the whole way from markup to widgets, and the catalogue tests compare the
 * printed code, state values and live views of the gallery entries. Every test calls kitTestApp()
 * before it touches fonts, widgets or painters.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "SceneSvg.h"
#include "VornDocKit/Blocks/Chart/ChartBlockView.h"
#include "VornDocKit/Blocks/Chart/VornChartCatalog.h"
#include "VornDocKit/Blocks/Diagram/DiagramBlockView.h"
#include "VornDocKit/Blocks/Diagram/VornDiagramCatalog.h"
#include "VornDocKit/Blocks/DiagramCanvasView.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using VorndocRender::NativeAnchor;
using VorndocRender::NativeDiagramScene;
using VorndocRender::NativeMarker;
using VorndocRender::NativePoint;
using VorndocRender::NativeRole;
using VorndocRender::NativeShape;
namespace shape = VorndocRender::shape;
using Use = DiagramCanvasSurface::Use;

namespace {

// The stroke role is always set, so a caller that wants no outline passes a strokeWidth of 0.
shape::Rect rectShape(double x, double y, double w, double h, double corner, NativeRole fill, NativeRole stroke, double strokeWidth)
{
    shape::Rect r;
    r.x = x, r.y = y, r.w = w, r.h = h, r.corner = corner, r.fill = fill, r.stroke = stroke, r.strokeWidth = strokeWidth;
    return r;
}

// The points are a polyline in drawing order: the start marker sits on the first point and the end
// marker on the last. Reversing the list therefore swaps the markers as well as the direction.
shape::Line lineShape(std::vector<NativePoint> points, double width, bool dashed, NativeMarker start, NativeMarker end,
                      NativeRole stroke = NativeRole::stroke)
{
    shape::Line l;
    l.points = std::move(points), l.stroke = stroke, l.strokeWidth = width, l.dashed = dashed, l.markerStart = start, l.markerEnd = end;
    return l;
}

// x is the point the anchor refers to, not the left edge, and y is the text baseline. The label
// checks below measure exactly these two.
shape::Label labelShape(double x, double y, QString text, NativeAnchor anchor, double size, bool bold, bool mono, NativeRole role)
{
    shape::Label l;
    l.x = x, l.y = y, l.text = std::move(text), l.role = role, l.size = size, l.bold = bold, l.mono = mono, l.anchor = anchor;
    return l;
}

// everyShapeScene draws one rectangle for each entry, 84 units apart. Nine entries end at 20 + 8 ×
// 84 + 70 = 762, inside the 800 wide scene; a tenth would run past its right edge.
constexpr NativeRole allRoles[] = {NativeRole::surface, NativeRole::surfaceAlt, NativeRole::accent, NativeRole::accentSoft,
                                   NativeRole::stroke, NativeRole::muted, NativeRole::textPrimary, NativeRole::textSecondary,
                                   NativeRole::onAccent};
constexpr NativeMarker allMarkers[] = {NativeMarker::none, NativeMarker::arrow, NativeMarker::diamond, NativeMarker::diamondOpen,
                                       NativeMarker::triangleOpen};

// Every shape, role, marker (at stroke widths 0.5 and 2), dash, corner and anchor on an 800 × 400 scene.
NativeDiagramScene everyShapeScene(bool withLabels)
{
    NativeDiagramScene scene;
    scene.width = 800;
    scene.height = 400;
    double x = 20;
    for (NativeRole role : allRoles) {
        // The position also selects the variant. Rectangles from x = 356 on (the fifth) have
        // corners of 12, and those from x = 524 on (the seventh) have no outline, so the row mixes
        // square, rounded and unstroked shapes.
        scene.shapes.emplace_back(rectShape(x, 20, 70, 50, x > 300 ? 12 : 0, role, NativeRole::stroke, x > 500 ? 0 : 1.5));
        x += 84;
    }
    double y = 110;
    // Two rows, at y = 110 and y = 170. A width below 1 and one above it are both needed because
    // markers stop shrinking at width 1.
    for (double width : {0.5, 2.0}) {
        double left = 30;
        for (NativeMarker marker : allMarkers) {
            // The line bends before it ends: the first segment slopes down and the last 30 units
            // run level. The start marker thus follows a slanted segment and the end marker a
            // horizontal one, which exercises both orientations.
            scene.shapes.emplace_back(lineShape({{left, y}, {left + 90, y + 30}, {left + 120, y + 30}}, width, false, marker, marker));
            left += 150;
        }
        y += 60;
    }
    scene.shapes.emplace_back(lineShape({{30, 250}, {380, 250}}, 2, true, NativeMarker::none, NativeMarker::arrow, NativeRole::accent));
    shape::Polygon polygon;
    polygon.points = {{420, 230}, {520, 230}, {470, 290}};
    polygon.fill = NativeRole::accentSoft;
    polygon.stroke = NativeRole::accent;
    scene.shapes.emplace_back(polygon);
    // One ellipse has a fill alone, one a stroke alone and one has both. The role left unset is
    // what tells the canvas to skip that part.
    shape::Ellipse filled, outlined, both;
    filled.cx = 590, filled.cy = 260, filled.rx = 40, filled.ry = 25, filled.fill = NativeRole::accent;
    outlined.cx = 690, outlined.cy = 260, outlined.rx = 30, outlined.ry = 30, outlined.stroke = NativeRole::stroke;
    both.cx = 760, both.cy = 260, both.rx = 20, both.ry = 35, both.fill = NativeRole::surfaceAlt, both.stroke = NativeRole::textPrimary;
    scene.shapes.emplace_back(filled);
    scene.shapes.emplace_back(outlined);
    scene.shapes.emplace_back(both);
    // The labels must stay the last three shapes. The comparison with the peer renderer picks them
    // out by counting back from the end of the list.
    if (withLabels) {
        scene.shapes.emplace_back(labelShape(200, 340, "start", NativeAnchor::start, 14, false, false, NativeRole::textPrimary));
        scene.shapes.emplace_back(labelShape(400, 340, "middle", NativeAnchor::middle, 18, true, false, NativeRole::accent));
        scene.shapes.emplace_back(labelShape(600, 340, "end", NativeAnchor::end, 12, false, true, NativeRole::onAccent));
    }
    return scene;
}

// Paints a scene at the given pixel size on a fully transparent ground. Transparency matters,
// because inkBox and mismatch take any pixel's alpha as the sign that something was painted there.
QImage canvasPicture(const NativeDiagramScene& scene, QSize size, const VornDocEnvironment& environment)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    DiagramCanvasSurface::drawScene(painter, scene, QSizeF(size), environment);
    return image;
}

// Renders the SVG through the rsvg-convert program by way of a temporary folder. The result is
// empty if the input cannot be written, the program does not start or finish within 60 seconds, or
// it exits with an error, so callers check it before use.
std::optional<QImage> peerPicture(const QString& svg, QSize size)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("scene.svg")), out = dir.filePath(QStringLiteral("scene.png"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
    file.write(svg.toUtf8());
    // Closing flushes the text to disk; the other process could otherwise read an incomplete
    // scene.
    file.close();
    QProcess rsvg;
    rsvg.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-w"), QString::number(size.width()), QStringLiteral("-h"),
                                                QString::number(size.height()), QStringLiteral("-o"), out, in});
    if (!rsvg.waitForFinished(60000) || rsvg.exitCode() != 0) return std::nullopt;
    // The constructor loads the pixels into memory, so the image outlives the temporary folder,
    // which is deleted on return.
    QImage image(out);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Pixels where the two pictures differ by more than a quarter of full scale in any channel, as a share
// of the pixels either one paints.
double mismatch(const QImage& a, const QImage& b)
{
    // The loops take their bounds from a, so b must be at least as large. Two blank pictures give
    // 0 rather than a division by zero.
    qint64 painted = 0, differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Skipping pixels that both pictures leave blank keeps empty ground out of the total.
            // With 10,000 painted pixels of which 250 differ the result is 0.025, however large
            // the picture around them is.
            if (qAlpha(p) == 0 && qAlpha(q) == 0) continue;
            ++painted;
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                                    std::abs(qAlpha(p) - qAlpha(q))});
            if (d > 64) ++differing;
        }
    return painted ? static_cast<double>(differing) / static_cast<double>(painted) : 0;
}

// The ink's bounding box in a picture.
QRect inkBox(const QImage& image, int threshold = 96)
{
    // The box starts null, and uniting a null rectangle with a pixel gives just that pixel. A
    // picture without ink above the threshold therefore returns a null rectangle. QRect counts its
    // right and bottom edges inclusively, so a box 50 high that starts at row 50 has its bottom at
    // 99.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > threshold) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(DiagramCanvas, FitsBetweenSixtyPercentAndItsNaturalWidthElseScrolls)
{
    kitTestApp();
    const NativeDiagramScene scene = everyShapeScene(true);
    struct Case {
        int offered;
        QSize drawn;
        bool scrolls;
    };
    // The scene is 800 × 400, and 60% of that is 480 × 240. An offer of 600 is a scale of 0.75 and
    // is used as it is, 1000 is capped at the natural 800, and 400 would need 0.5, so the drawing
    // stays at 480 and scrolls.
    for (const Case& c : {Case{600, {600, 300}, false}, Case{1000, {800, 400}, false}, Case{400, {480, 240}, true}}) {
        DiagramCanvasView canvas(scene);
        // The height is asked of the canvas itself, as a layout would do, so the test also covers
        // heightForWidth. Showing the canvas and settling events come before the checks because
        // isVisible() is false for the scroll bar of a window that is not shown.
        canvas.resize(c.offered, canvas.heightForWidth(c.offered));
        canvas.show();
        Platform::ViewKit::Testing::settleEvents();
        EXPECT_EQ(canvas.scrolls(), c.scrolls) << c.offered;
        ASSERT_NE(canvas.surface(), nullptr);
        EXPECT_EQ(canvas.surface()->size(), c.drawn) << c.offered;
        if (c.scrolls) {
            EXPECT_TRUE(canvas.scroller()->horizontalScrollBar()->isVisible());
            // A scroll area can travel by the content width less the viewport width. The viewport
            // is read from the widget, since a frame could make it narrower than the 400 offered.
            EXPECT_EQ(canvas.scroller()->horizontalScrollBar()->maximum(), 480 - canvas.scroller()->viewport()->width());
        } else {
            // Centred in the width given, never enlarged.
            EXPECT_EQ(canvas.surface()->x(), (c.offered - c.drawn.width()) / 2);
            EXPECT_EQ(canvas.height(), c.drawn.height());
        }
        // Hidden from accessibility: the card speaks for the drawing.
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(canvas.surface())->state().invisible);
    }
    // Scenes without a size or shapes take no room.
    NativeDiagramScene flat = scene, empty = scene;
    // Each copy loses one thing: flat keeps its shapes and empty keeps its size. Either lack alone
    // has to be enough to give height 0 and no surface.
    flat.height = 0;
    empty.shapes.clear();
    for (const NativeDiagramScene& nothing : {flat, empty}) {
        DiagramCanvasView canvas(nothing);
        EXPECT_EQ(canvas.heightForWidth(600), 0);
        EXPECT_EQ(canvas.surface(), nullptr);
    }
    // A surface taller than the aspect asks draws the scene centred with equal margins.
    NativeDiagramScene block;
    // At 100 × 150 the scale is 1, and the 100 spare rows are split into 50 above and 50 below.
    // The rectangle covers the whole scene without an outline, so its ink box equals the area the
    // scene was given.
    block.width = 100, block.height = 50;
    block.shapes.emplace_back(rectShape(0, 0, 100, 50, 0, NativeRole::accent, NativeRole::stroke, 0));
    const QRect ink = inkBox(canvasPicture(block, {100, 150}, VornDocEnvironment{}));
    EXPECT_EQ(ink, QRect(0, 50, 100, 50));
}

// Works at the level of single shapes: arrow directions, marker size, shapes that must leave no
// ink, label anchors, and the colour a role gets for each use.
TEST(DiagramCanvas, DirectionsMarkersAndColourRoles)
{
    kitTestApp();
    // Each row pairs a polyline with the unit vector expected at its end. From (0, 0) to (3, 4)
    // the length is 5, giving (0.6, 0.8). When no two points differ there is no direction to
    // compute, and the result falls back to (1, 0), pointing right.
    const std::pair<std::vector<NativePoint>, QPointF> directions[] = {
        {{{0, 0}, {3, 4}}, {0.6, 0.8}},
        {{{5, 5}, {5, 5}, {5, 5}}, {1, 0}},
        {{{0, 0}}, {1, 0}},
        {{{0, 10}, {0, 0}, {0, 0}}, {0, -1}},  // the last two coincide: the nearest earlier point that differs
    };
    for (const auto& [points, expected] : directions) {
        const QPointF d = DiagramCanvasSurface::incomingDirection(points);
        EXPECT_NEAR(d.x(), expected.x(), 1e-9);
        EXPECT_NEAR(d.y(), expected.y(), 1e-9);
    }

    // An arrow on a 0.5 line is drawn as for width 1 (8 long, 7 wide); on a 2 line 16 long and 14 wide.
    for (const auto& [width, length, span] : {std::tuple{0.5, 8, 7}, std::tuple{2.0, 16, 14}}) {
        NativeDiagramScene scene;
        scene.width = 200, scene.height = 100;
        scene.shapes.emplace_back(lineShape({{20, 50}, {180, 50}}, 0, false, NativeMarker::none, NativeMarker::arrow));
        auto* line = scene.shapes.back().get_if<shape::Line>();
        line->strokeWidth = 0;  // the marker alone: a zero-width line strokes nothing
        // Draws a copy with the real width, because the marker scales with it, and shortens the
        // line to 0.001 units so that its body adds almost nothing to the ink. The segment still
        // runs left to right and ends at 180, so the arrow points right with its tip there.
        // Picture and scene are both 200 × 100, so a unit is a pixel.
        const QImage markerOnly = [&] {
            NativeDiagramScene copy = scene;
            copy.shapes.back().get_if<shape::Line>()->strokeWidth = width;
            copy.shapes.back().get_if<shape::Line>()->points = {{179.999, 50}, {180, 50}};
            return canvasPicture(copy, {200, 100}, VornDocEnvironment{});
        }();
        // The threshold drops from 96 to 8 so that faint antialiased pixels count. The arrow
        // narrows to a point, and the default would cut off part of its tip and measure it too
        // short.
        const QRect box = inkBox(markerOnly, 8);
        EXPECT_NEAR(box.width(), length, 1.5) << width;
        EXPECT_NEAR(box.height(), span, 1.5) << width;
        EXPECT_NEAR(box.right(), 180, 1) << width;
    }

    // Degenerate shapes draw nothing: a one-point line (markers included), a two-point polygon, an
    // ellipse with neither fill nor stroke.
    NativeDiagramScene degenerate;
    degenerate.width = 100, degenerate.height = 100;
    degenerate.shapes.emplace_back(lineShape({{50, 50}}, 2, false, NativeMarker::arrow, NativeMarker::arrow));
    shape::Polygon two;
    two.points = {{0, 0}, {100, 100}};
    degenerate.shapes.emplace_back(two);
    shape::Ellipse bare;
    bare.cx = 50, bare.cy = 50, bare.rx = 30, bare.ry = 30;
    degenerate.shapes.emplace_back(bare);
    EXPECT_TRUE(inkBox(canvasPicture(degenerate, {100, 100}, VornDocEnvironment{})).isNull());

    // Labels: anchored end at 100 ends there, middle is centred there; the baseline sits on y.
    for (const auto anchor : {NativeAnchor::start, NativeAnchor::middle, NativeAnchor::end}) {
        NativeDiagramScene scene;
        scene.width = 200, scene.height = 100;
        // The text has no descenders, so its lowest ink rests on the baseline. With y at 60 the
        // last inked row is 59, which is what the bottom check expects for all three anchors.
        scene.shapes.emplace_back(labelShape(100, 60, "Hxxxxxxxxxxxxxxx", anchor, 20, false, false, NativeRole::textPrimary));
        const QRect ink = inkBox(canvasPicture(scene, {200, 100}, VornDocEnvironment{}));
        // Just the edge or centre that the anchor fixes is compared. The width of the text depends
        // on the font, so the other side is left unchecked and may even be cut off by the
        // picture's edge.
        if (anchor == NativeAnchor::start) EXPECT_NEAR(ink.left(), 100, 3);
        if (anchor == NativeAnchor::middle) EXPECT_NEAR(ink.center().x(), 100, 3);
        if (anchor == NativeAnchor::end) EXPECT_NEAR(ink.right(), 100, 3);
        EXPECT_NEAR(ink.bottom(), 59, 1.5);
    }

    VornDocEnvironment environment;
    const VornTheme& theme = environment.vornTheme;
    // The same role gives different colours by use: onAccent is the theme's onAccent colour for
    // text but the tertiary background for a fill. A caller that passes the wrong Use gets a valid
    // but different colour.
    EXPECT_EQ(DiagramCanvasSurface::color(NativeRole::onAccent, Use::text, environment), theme.onAccent);
    EXPECT_EQ(DiagramCanvasSurface::color(NativeRole::onAccent, Use::fill, environment), vornTertiaryBackground.resolve(environment));
    EXPECT_EQ(DiagramCanvasSurface::color(NativeRole::surface, Use::fill, environment), vornSecondaryBackground.resolve(environment));
    EXPECT_EQ(DiagramCanvasSurface::color(NativeRole::accent, Use::stroke, environment), theme.accent);
    // Opacities multiply, so a theme whose accent is already translucent gets a fainter
    // accentSoft. An accent with alpha 1 gives 0.35, and one with alpha 0.5 gives 0.175. The muted
    // check below follows the same pattern with 0.75 of the secondary ink.
    EXPECT_NEAR(DiagramCanvasSurface::color(NativeRole::accentSoft, Use::fill, environment).alphaF(), 0.35 * theme.accent.alphaF(), 0.01);
    EXPECT_NEAR(DiagramCanvasSurface::color(NativeRole::surfaceAlt, Use::fill, environment).alphaF(), 0.1, 0.01);
    EXPECT_NEAR(DiagramCanvasSurface::color(NativeRole::muted, Use::stroke, environment).alphaF(),
                0.75 * inkColor(Ink::secondary, environment).alphaF(), 0.01);
    EXPECT_EQ(DiagramCanvasSurface::color(NativeRole::textSecondary, Use::text, environment), inkColor(Ink::secondary, environment));
}

// Compares in two passes because text cannot be matched pixel by pixel across different fonts. The
// shapes are compared as whole pictures without labels, then the labels one at a time by the
// position of their ink.
TEST(DiagramCanvas, ShapesAgreeWithAPeerRendererAndLabelsSitWhereItPutsThem)
{
    kitTestApp();
    VornDocFonts::registerBundledFonts();
    const VornDocEnvironment environment;
    const NativeDiagramScene shapes = everyShapeScene(false);
    // All three sizes keep the scene's 2:1 aspect, at scales 0.75, 1 and 0.6. Neither renderer has
    // margins to place, so a difference comes from the shapes and not from the fitting.
    for (const QSize size : {QSize(600, 300), QSize(800, 400), QSize(480, 240)}) {
        const QImage ours = canvasPicture(shapes, size, environment);
        const auto peer = peerPicture(SceneSvg::sceneSvg(shapes, size.width(), size.height(), environment), size);
        // A machine without the program fails here and does not skip the test. The assertion also
        // guards the dereference on the next line.
        ASSERT_TRUE(peer.has_value()) << "rsvg-convert (librsvg2-bin) did not draw the scene";
        const double share = mismatch(ours, *peer);
        // Printed before the limit is checked, so the measured share is visible in passing runs
        // too and a slow drift towards 3% can be noticed.
        std::printf("[ measured ] canvas against rsvg-convert at %dx%d: %.2f%% of painted pixels differ by more than 64/255\n",
                    size.width(), size.height(), share * 100);
        // Antialiased edges of hairlines differ between renderers; the shapes themselves must agree.
        EXPECT_LT(share, 0.03) << size.width();
        // A failed EXPECT does not end the test, so both pictures are still written when the share
        // is too high and can be compared by eye.
        ours.save(QString::fromStdString(Platform::ViewKit::Testing::picturesFolder("vorndockit-canvas").string()) +
                  QStringLiteral("/canvas-%1.png").arg(size.width()));
        peer->save(QString::fromStdString(Platform::ViewKit::Testing::picturesFolder("vorndockit-canvas").string()) +
                   QStringLiteral("/rsvg-%1.png").arg(size.width()));
    }
    // Each label alone: its ink sits where the peer's does, within a few pixels (the faces differ).
    const NativeDiagramScene all = everyShapeScene(true);
    // Starts at the first of the three labels that everyShapeScene adds last. Each one goes into a
    // scene of its own with the full 800 × 400 size, so its position is unchanged and the ink box
    // holds nothing else.
    for (size_t i = all.shapes.size() - 3; i < all.shapes.size(); ++i) {
        NativeDiagramScene one;
        one.width = all.width, one.height = all.height;
        one.shapes.push_back(all.shapes[i]);
        const QRect ours = inkBox(canvasPicture(one, {800, 400}, environment));
        const auto peer = peerPicture(SceneSvg::sceneSvg(one, 800, 400, environment), {800, 400});
        ASSERT_TRUE(peer.has_value());
        const QRect theirs = inkBox(*peer);
        EXPECT_NEAR(ours.center().x(), theirs.center().x(), 6) << i;
        EXPECT_NEAR(ours.bottom(), theirs.bottom(), 3) << i;
    }
}

// Covers the choices made before any widget exists: how a kind becomes a label, a symbol and a
// preview, when source and period count as given, and where the sparkline puts its bars and
// points.
TEST(ChartStyle, KindsLabelsSymbolsAndPreviews)
{
    kitTestApp();
    struct Case {
        QString kind;
        QString label, symbol;
        VornChartStyle::Preview preview;
    };
    using P = VornChartStyle::Preview;
    // Kinds are matched without regard to case or surrounding blanks, while the label keeps the
    // inner spelling: \" Stacked-Bar\\t\" gets the stacked-bar symbol but reads \"Stacked-Bar
    // chart\". Symbol and preview are chosen separately, so \"horizontal-bar\" previews as bars
    // under the fallback symbol. Unknown kinds preview as a line, and an empty kind leaves the
    // leading space in its label.
    const Case cases[] = {
        {"line", "Line chart", "chart.line.uptrend.xyaxis", P::line},
        {"area", "Area chart", "chart.xyaxis.line", P::line},
        {"bar", "Bar chart", "chart.bar.fill", P::bar},
        {"stacked-bar", "Stacked-bar chart", "chart.bar.fill", P::bar},
        {"scatter", "Scatter chart", "chart.line.uptrend.xyaxis", P::line},
        {"pie", "Pie chart", "chart.pie.fill", P::line},
        {"donut", "Donut chart", "chart.pie.fill", P::line},
        {"radar", "Radar chart", "chart.line.uptrend.xyaxis", P::line},
        {" Stacked-Bar\t", "Stacked-Bar chart", "chart.bar.fill", P::bar},
        {"horizontal-bar", "Horizontal-bar chart", "chart.line.uptrend.xyaxis", P::bar},
        {"", " chart", "chart.line.uptrend.xyaxis", P::line},
        {"élan", "Élan chart", "chart.line.uptrend.xyaxis", P::line},
    };
    for (const Case& c : cases) {
        const VornChartStyle style = VornChartStyle::resolve(c.kind, "/api/x", std::nullopt, false);
        EXPECT_EQ(style.label, c.label) << c.kind.toStdString();
        EXPECT_EQ(style.symbol, c.symbol) << c.kind.toStdString();
        EXPECT_EQ(style.preview, c.preview) << c.kind.toStdString();
        // Guards against a misspelled symbol name, which would pass the comparison above if the
        // table had the same mistake.
        EXPECT_TRUE(Platform::ViewKit::Symbols::has(style.symbol)) << style.symbol.toStdString();
    }
    EXPECT_EQ(VornChartStyle::resolve("", "", std::nullopt, false).accessibilityLabel, " chart of sample data");
    // A source or period made of blanks counts as missing, and the spoken label then says \"sample
    // data\". That label uses the kind as \"line\", without the capital that the visible label
    // adds.
    const VornChartStyle blanks = VornChartStyle::resolve("line", "  \t", QStringLiteral("  "), false);
    EXPECT_FALSE(blanks.showsSource);
    EXPECT_FALSE(blanks.showsPeriod);
    EXPECT_EQ(blanks.accessibilityLabel, "line chart of sample data");
    // The source is trimmed before it is spoken. The period turns on showsPeriod but is not part
    // of the accessibility label.
    const VornChartStyle padded = VornChartStyle::resolve("bar", " /api/x ", QStringLiteral(" weekly "), true);
    EXPECT_TRUE(padded.showsSource && padded.showsPeriod && padded.drawsCanvas);
    EXPECT_EQ(padded.accessibilityLabel, "bar chart of /api/x");
    // Takes the name of a preview, not of a chart kind. \"pie\" is a valid kind but no preview, so
    // it gives no value here although resolve() accepts it.
    EXPECT_EQ(chartPreviewFromRaw(u"bar"), P::bar);
    EXPECT_EQ(chartPreviewFromRaw(u"pie"), std::nullopt);

    // Eight bars 30 wide centred at 25, 75, … 375 in a strip 400 wide; the line's points 400 ÷ 7 apart.
    const auto bars = VornChartSparkline::bars(400, 96);
    ASSERT_EQ(bars.size(), 8u);
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_DOUBLE_EQ(bars[i].width(), 30);
        EXPECT_DOUBLE_EQ(bars[i].center().x(), 25 + 50.0 * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(bars[i].bottom(), 96);
    }
    const QPolygonF line = VornChartSparkline::line(400, 96);
    // Eight points leave seven gaps, so the line reaches both edges of the strip while the bars
    // keep half a slot free at each end. The first value is 0.25, which puts its point at 96 − 24
    // = 72 from the top.
    ASSERT_EQ(line.size(), 8);
    EXPECT_DOUBLE_EQ(line.first().x(), 0);
    EXPECT_DOUBLE_EQ(line[1].x(), 400.0 / 7);
    EXPECT_DOUBLE_EQ(line.last().x(), 400);
    EXPECT_DOUBLE_EQ(line.first().y(), 96 - 96 * 0.25);
    EXPECT_EQ(VornChartStyle::barCentre(0, 0, 400), 0);
}

TEST(DiagramStyle, TitlesBodiesSizesAndLabels)
{
    kitTestApp();
    using B = VornDiagramStyle::Body;
    // The two flags choose the body: a laid-out scene wins and gives the canvas, source text
    // without a scene gives raw, and neither gives none.
    const VornDiagramStyle drawn = VornDiagramStyle::resolve("architecture", QStringLiteral("Request flow"), true, true, VornDocReadingStyle::standard);
    // Comparing the whole struct pins the fields that have no check of their own. The four empty
    // optionals are the text sizes, which the standard reading style leaves unset.
    EXPECT_EQ(drawn, (VornDiagramStyle{"Request flow", true, B::canvas, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false}));
    EXPECT_EQ(drawn.accessibilityLabel("architecture", QStringLiteral("Request flow")), "architecture diagram: Request flow, rendered");
    const VornDiagramStyle untitled = VornDiagramStyle::resolve("erd", std::nullopt, true, true, VornDocReadingStyle::standard);
    // A missing title shows the word \"Diagram\" on screen but is left out of the spoken label,
    // which then goes straight from the kind to \", rendered\".
    EXPECT_EQ(untitled.title, "Diagram");
    EXPECT_EQ(untitled.accessibilityLabel("erd", std::nullopt), "erd diagram, rendered");
    const VornDiagramStyle kindless = VornDiagramStyle::resolve("", QStringLiteral("Kindless"), false, true, VornDocReadingStyle::standard);
    EXPECT_FALSE(kindless.showsKind);
    EXPECT_EQ(kindless.body, B::raw);
    EXPECT_EQ(kindless.accessibilityLabel("", QStringLiteral("Kindless")), "diagram: Kindless");
    // QString() here is a title that is present but empty, unlike std::nullopt above. The visible
    // title falls back to \"Diagram\" in both cases, while the spoken label keeps its colon with
    // nothing after it.
    const VornDiagramStyle emptyTitle = VornDiagramStyle::resolve("erd", QString(), false, false, VornDocReadingStyle::standard);
    EXPECT_EQ(emptyTitle.title, "Diagram");
    EXPECT_EQ(emptyTitle.body, B::none);
    EXPECT_EQ(emptyTitle.accessibilityLabel("erd", QString()), "erd diagram: ");
    // Blanks are kept as a title. Trimming, as done for a chart's source and period, does not
    // apply here.
    EXPECT_EQ(VornDiagramStyle::resolve("a", QStringLiteral("  "), false, false, VornDocReadingStyle::standard).title, "  ");
    const VornDiagramStyle dorIdu = VornDiagramStyle::resolve("erd", std::nullopt, false, true, VornDocReadingStyle::dorIdu);
    // The dorIdu reading style fills in all four sizes and sets the last flag. The DSL text must
    // still use the monospaced family at its explicit size.
    EXPECT_EQ(dorIdu, (VornDiagramStyle{"Diagram", true, B::raw, 13, 12.5, 11, 12.5, true}));
    EXPECT_EQ(dorIdu.dslFont().family(), VornDocTypography::monospaced(QFont()).family());
    EXPECT_EQ(diagramBodyFromRaw(u"raw"), B::raw);
    // Raw names are matched exactly, including case, unlike chart kinds.
    EXPECT_EQ(diagramBodyFromRaw(u"Raw"), std::nullopt);
}

// Gives both document tests one window setup. Its width of 460 is also the width of the chart
// examples in the catalogue.
class ChartDiagramDocument : public KitDocumentWindow {
protected:
    ChartDiagramDocument() : KitDocumentWindow(460, 5600) {}
};

TEST_F(ChartDiagramDocument, EveryChartKindFromMarkupDrawsItsCanvasAndAnUnlaidChartItsSparkline)
{
    QString markup;
    // The order matters: the charts found later are matched to these names by index.
    const QStringList kinds{"line", "area", "bar", "stacked-bar", "scatter", "pie", "donut", "radar"};
    for (const QString& kind : kinds)
        markup += QStringLiteral("::chart[type=%1 source=\"/api/metrics/wau\" period=weekly]\n| Week | Users | Teams |\n|---|---|---|\n"
                                 "| W1 | 3 | 1 |\n| W2 | 5 | 2 |\n| W3 | 4 | 3 |\n::\n\n")
                      .arg(kind);
    // The last chart has words where the others have a table, so no scene can be laid out and it
    // falls back to the sparkline. It also leaves out the period, which is why the period label
    // must be hidden.
    markup += QStringLiteral("::chart[type=line source=\"/api/metrics/wau\"]\njust words\n::\n");
    drawDocument(markup);
    const QList<ChartBlockView*> charts = renderer->findChildren<ChartBlockView*>();
    // Asserted, not expected, because the loop below indexes the list by kind. The extra one is
    // the chart without a table.
    ASSERT_EQ(charts.size(), kinds.size() + 1);
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        VornChart* chart = charts[i]->chart();
        auto* canvas = dynamic_cast<DiagramCanvasView*>(chart->body());
        ASSERT_NE(canvas, nullptr) << kinds[i].toStdString();
        EXPECT_TRUE(DiagramCanvasView::draws(canvas->scene())) << kinds[i].toStdString();
        EXPECT_TRUE(chart->style().drawsCanvas);
        EXPECT_GT(canvas->height(), 0) << kinds[i].toStdString();
    }
    VornChart* unlaid = charts.last()->chart();
    ASSERT_NE(unlaid->sparkline(), nullptr);
    EXPECT_EQ(unlaid->sparkline()->height(), 96);
    EXPECT_FALSE(unlaid->period()->isVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(unlaid)->text(QAccessible::Name), "line chart of /api/metrics/wau");
    // The chart is exposed as a single element with one name, so a screen reader does not step
    // through its parts.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(unlaid)->childCount(), 0);
    // The static cast relies on the loop above, which has already ended the test if any of these
    // bodies was not a canvas view.
    auto* drawnScene = static_cast<DiagramCanvasView*>(charts[0]->chart()->body());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(drawnScene->surface())->state().invisible);
    grabOnSchemeGround(*window, "vorndockit-chart", "document-every-kind");
}

TEST_F(ChartDiagramDocument, EveryDiagramTypeAndAMermaidBodyDrawCanvasesAndABrokenOneItsSource)
{
    // One short body for each type, each valid in that type's own syntax. The second flowchart
    // starts with \"graph LR\" and uses Mermaid arrows, so the same type is drawn from two
    // notations.
    const std::pair<const char*, const char*> samples[] = {
        {"architecture", "a -> b"}, {"erd", "user 1--* order"}, {"flowchart", "a -> b"}, {"sequence", "a -> b: hi"},
        {"gantt", "T: 0, 10"}, {"state", "[*] -> a"}, {"mindmap", "R\n  a\n  b"}, {"class", "A: x"},
        {"timeline", "2020: Founded"}, {"journey", "Go: 3"}, {"quadrant", "A: 0.5, 0.5"}, {"kanban", "Todo:\n  x"},
        {"usecase", "user -> login"}, {"gitgraph", "commit"}, {"c4", "person p: P"}, {"requirement", "requirement r: R"},
        {"sankey", "a -> b: 10"}, {"flowchart", "graph LR\n  a --> b\n  b --> c"},
    };
    QString markup;
    // Passing both strings to one arg() call replaces the placeholders in a single pass, so a
    // percent sign in a body could not be taken for another placeholder. The type is used twice,
    // as kind and as title.
    for (const auto& [type, body] : samples)
        markup += QStringLiteral("::diagram[type=%1 title=\"%1\"]\n%2\n::\n\n").arg(QLatin1String(type), QLatin1String(body));
    // The last line has no arrow and no target, so the source does not parse and the block shows
    // its text. The newline before the closing mark is not part of that text.
    markup += QStringLiteral("::diagram[type=architecture title=\"Broken\"]\nweb: Web Frontend\nweb -\n::\n");
    drawDocument(markup);
    const QList<DiagramBlockView*> diagrams = renderer->findChildren<DiagramBlockView*>();
    ASSERT_EQ(diagrams.size(), static_cast<qsizetype>(std::size(samples)) + 1);
    for (size_t i = 0; i < std::size(samples); ++i) {
        VornDiagram* diagram = diagrams[static_cast<qsizetype>(i)]->diagram();
        EXPECT_EQ(diagram->style().body, VornDiagramStyle::Body::canvas) << samples[i].first;
        EXPECT_NE(dynamic_cast<DiagramCanvasView*>(diagram->canvas()), nullptr) << samples[i].first;
    }
    VornDiagram* broken = diagrams.last()->diagram();
    EXPECT_EQ(broken->style().body, VornDiagramStyle::Body::raw);
    ASSERT_NE(broken->rawText(), nullptr);
    EXPECT_EQ(broken->rawText()->text(), "web: Web Frontend\nweb -");
    EXPECT_TRUE(broken->rawText()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(broken->chip()->text(), "ARCHITECTURE");
    // The spoken label of a diagram shown as source lacks \", rendered\", so a listener can tell
    // it from a drawn one. The chip shows the kind in capitals while this label keeps it as
    // written.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(broken)->text(QAccessible::Name), "architecture diagram: Broken");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(diagrams[0]->diagram())->text(QAccessible::Name),
              "architecture diagram: architecture, rendered");
    grabOnSchemeGround(*window, "vorndockit-diagram", "document-every-type");
}

// Holds the chart entry of the gallery to exact values, so a change to a default, a metric or the
// printed code has to be made here too.
TEST(ChartCatalog, EntryStatesMetricsKnobsAndPrintedCalls)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::chart();
    EXPECT_EQ(entry.block, "chart");
    EXPECT_EQ(entry.component, "VornChart");
    EXPECT_EQ(entry.adapter, "ChartBlockView");
    EXPECT_EQ(entry.folder, "Blocks/Chart");
    EXPECT_EQ(entry.glyph, "bar-chart");
    EXPECT_EQ(entry.vornUsage, "::chart[type=line source=\"/api/metrics/wau\" period=weekly]\n::");
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornChart({.kind = "line", .source = "/api/metrics/wau", .period = "weekly"})));
    QStringList titles;
    for (const auto& example : entry.examples) {
        titles << example.title;
        EXPECT_EQ(example.width, 460);
    }
    EXPECT_EQ(titles, (QStringList{"A weekly line chart (the corpus)", "A bar chart with no period (the corpus)",
                                   "Pie — a kind the preview draws as a line", "A host's laid-out scene replaces the sparkline"}));
    // Fields without a value are left out of the printed call: this example has no period and no
    // canvas, and neither appears.
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornChart({.kind = "bar", .source = "/api/metrics/revenue"})));
    EXPECT_EQ(entry.examples[3].code,
              HOST_CODE(VornChart({.kind = "area", .source = "/api/metrics/latency", .canvas = VornBlockCatalog::chartCanvasStandIn()})));
    // The values are compared by position, in the order of the names checked in the loop: label,
    // symbol, preview, showsSource, showsPeriod, drawsCanvas, accessibilityLabel. A new value has
    // to be added at the same place in the names and in all four rows.
    const QList<QPair<QString, QStringList>> states{
        {"line, sourced, with a period", {"Line chart", "chart.line.uptrend.xyaxis", "line", "true", "true", "false", "line chart of /api/metrics/wau"}},
        {"bar", {"Bar chart", "chart.bar.fill", "bar", "true", "false", "false", "bar chart of /api/metrics/revenue"}},
        {"no source, no period", {"Line chart", "chart.line.uptrend.xyaxis", "line", "false", "false", "false", "line chart of sample data"}},
        {"the host laid it out", {"Area chart", "chart.xyaxis.line", "line", "true", "false", "true", "area chart of /api/metrics/latency"}},
    };
    ASSERT_EQ(entry.states.size(), states.size());
    for (qsizetype i = 0; i < states.size(); ++i) {
        EXPECT_EQ(entry.states[i].name, states[i].first);
        QStringList names, values;
        for (const auto& v : entry.states[i].values) names << v.name, values << v.value;
        EXPECT_EQ(names, (QStringList{"label", "symbol", "preview", "showsSource", "showsPeriod", "drawsCanvas", "accessibilityLabel"}));
        EXPECT_EQ(values, states[i].second) << i;
    }
    EXPECT_EQ(metricWords(entry), (QStringList{"padding=16 pt", "spacing=10 pt", "sparklineHeight=96 pt", "axisWidth=1 pt", "lineWidth=2 pt",
                                               "barWidthRatio=0.6 ratio", "barMinimumHeight=2 pt", "barCornerRadius=2 pt",
                                               "barFillOpacity=0.85 alpha"}));
    const VornBlockKnobs& panel = *entry.knobs;
    // The panel's default settings must print the same call as the entry's usage, so the two
    // cannot drift apart.
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), entry.codeUsage);
    // Turning the source off still prints an empty .source, while the period and canvas vanish
    // from the call.
    EXPECT_EQ(panel.code(knobs({{"source", false}, {"period", false}, {"canvas", false}}, {{"kind", "line"}})),
              HOST_CODE(VornChart({.kind = "line", .source = ""})));
    // The period knob is left out on purpose of neither value: a knob that is not given counts as
    // off, so the expected props hold no period.
    const auto withCanvas = knobs({{"source", true}, {"canvas", true}}, {{"kind", "bar"}});
    EXPECT_EQ(Catalog::chartKnobProps(withCanvas), (Catalog::ChartKnobProps{"bar", "/api/metrics/wau", std::nullopt, true}));
    EXPECT_TRUE(panel.code(withCanvas).endsWith(".canvas = VornBlockCatalog::chartCanvasStandIn()})"));
    EXPECT_EQ(Catalog::chartKnobProps({}), (Catalog::ChartKnobProps{}));
    // Declared before the views so that it is destroyed after them. A host that went first would
    // delete any view parented to it, and the unique_ptr would then delete that view again.
    QWidget host;
    std::unique_ptr<QWidget> live(panel.view(withCanvas, &host));
    auto* chart = static_cast<VornChart*>(live.get());
    EXPECT_EQ(chart->sparkline(), nullptr);
    EXPECT_EQ(chart->body()->objectName(), "chart.canvasStandIn");
    EXPECT_EQ(chart->body()->height(), 96);
    // Pie shows its pie mark beside a line sparkline.
    std::unique_ptr<QWidget> pie(entry.examples[2].view(&host));
    EXPECT_EQ(static_cast<VornChart*>(pie.get())->symbol()->symbol(), "chart.pie.fill");
    EXPECT_EQ(static_cast<VornChart*>(pie.get())->sparkline()->preview(), VornChartStyle::Preview::line);

    grabGalleryEntry(entry, 460, "vorndockit-chart");
    grabGalleryStates(entry, 460, false);
}

// Does for the diagram entry what the chart test above does, and adds the parser: a sample is
// shown as a canvas or as source depending on whether its text yields a scene.
TEST(DiagramCatalog, ParsedSamplesStatesKnobsAndPrintedCalls)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::diagram();
    EXPECT_EQ(entry.block, "diagram");
    EXPECT_EQ(entry.glyph, "shapes");
    // The usage has an opening line, five lines of source and the closing mark, seven in all. A
    // trailing newline would make split() return an eighth, empty part.
    EXPECT_EQ(entry.vornUsage.split(u'\n').size(), 7);
    EXPECT_FALSE(entry.vornUsage.endsWith(u'\n'));
    const std::optional<VorndocRender::NativeDiagramScene> scene;
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornDiagram({.kind = "architecture", .title = "Request flow", .source = "web: Web Frontend\napi: API Gateway\ndb: Postgres\nweb -> api: HTTPS\napi -> db: SQL", .canvas = DiagramBlockView::canvas(scene)})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornDiagram({.kind = "architecture", .title = "Broken", .source = "web: Web Frontend\nweb -"})));
    // Without a title the attribute is left out altogether. The snippet ends with a newline, which
    // the entry's usage text must not have.
    EXPECT_EQ(Catalog::diagramSnippet("erd", std::nullopt, "a -> b"), "::diagram[type=erd]\na -> b\n::\n");
    EXPECT_TRUE(Catalog::diagramScene("architecture", QStringLiteral("Request flow"), Catalog::architectureSource()).has_value());
    // The same unfinished edge as in the \"Broken\" example, whose printed call therefore carries
    // no canvas.
    EXPECT_FALSE(Catalog::diagramScene("architecture", std::nullopt, "web: Web Frontend\nweb -").has_value());

    // The columns are title, showsKind, body, four text sizes and the reading style flag. The
    // standard style prints the names of text styles where dorIdu prints its numbers.
    const QList<QPair<QString, QStringList>> states{
        {"canvas", {"Request flow", "true", "canvas", "subheadline", "caption", "caption2", "footnote mono", "false"}},
        {"raw DSL", {"Broken", "true", "raw", "subheadline", "caption", "caption2", "footnote mono", "false"}},
        {"untitled", {"Diagram", "true", "canvas", "subheadline", "caption", "caption2", "footnote mono", "false"}},
        {"no kind", {"Kindless", "false", "raw", "subheadline", "caption", "caption2", "footnote mono", "false"}},
        {"empty", {"Nothing yet", "true", "none", "subheadline", "caption", "caption2", "footnote mono", "false"}},
        {"dorIdu reading", {"Request flow", "true", "canvas", "13", "12.5", "11", "12.5", "true"}},
    };
    ASSERT_EQ(entry.states.size(), states.size());
    QWidget host;
    for (qsizetype i = 0; i < states.size(); ++i) {
        EXPECT_EQ(entry.states[i].name, states[i].first);
        QStringList values;
        for (const auto& v : entry.states[i].values) values << v.value;
        EXPECT_EQ(values, states[i].second) << i;
        // Each state draws what its values say.
        std::unique_ptr<QWidget> view(entry.states[i].view(&host));
        // Column 2 is the body, so this ties the printed value to the widget that is really built.
        // A state whose text says canvas but whose view shows raw source fails here.
        EXPECT_EQ(rawValue(static_cast<VornDiagram*>(view.get())->style().body), states[i].second[2]) << i;
    }
    std::unique_ptr<QWidget> empty(entry.states[4].view(&host));
    EXPECT_EQ(static_cast<VornDiagram*>(empty.get())->canvas(), nullptr);
    EXPECT_EQ(static_cast<VornDiagram*>(empty.get())->raw(), nullptr);
    std::unique_ptr<QWidget> kindless(entry.states[3].view(&host));
    // isVisibleTo() asks whether the chip would show if its diagram did. The host is never shown,
    // so isVisible() would be false for any chip and prove nothing.
    EXPECT_FALSE(static_cast<VornDiagram*>(kindless.get())->chip()->isVisibleTo(kindless.get()));
    EXPECT_EQ(static_cast<VornDiagram*>(kindless.get())->rawText()->text(), "a -> b");
    EXPECT_EQ(metricWords(entry).size(), 11);

    const VornBlockKnobs& panel = *entry.knobs;
    EXPECT_EQ(panel.code(VornBlockKnobValues::defaults(panel.knobs)), entry.codeUsage);
    // Choosing a kind also swaps in the sample source for that kind. With the title off the call
    // prints no .title, and the live view below shows \"Diagram\" instead.
    const auto kanban = knobs({{"title", false}}, {{"kind", "kanban"}});
    EXPECT_EQ(panel.code(kanban),
              HOST_CODE(VornDiagram({.kind = "kanban", .source = "Todo:\n  Cut the folder\nDoing:\n  Write the entry\nDone:\n  Run the gate", .canvas = DiagramBlockView::canvas(scene)})));
    std::unique_ptr<QWidget> live(panel.view(kanban, &host));
    EXPECT_EQ(static_cast<VornDiagram*>(live.get())->style().body, VornDiagramStyle::Body::canvas);
    EXPECT_EQ(static_cast<VornDiagram*>(live.get())->title()->text(), "Diagram");
    EXPECT_EQ(Catalog::diagramKnobProps({}).source, Catalog::architectureSource());
    // An unknown kind falls back to the architecture sample, just as no kind does, so the panel
    // has a source to show for any input.
    EXPECT_EQ(Catalog::diagramKnobProps(knobs({}, {{"kind", "nope"}})).source, Catalog::architectureSource());

    grabGalleryEntry(entry, 420, "vorndockit-diagram");
    grabGalleryStates(entry, 420, true);
}

} // namespace
