// The capture drawings: the level scale's band and marker, the passage chart's boxes and current
// bar, the pedal drawing's dials and words, and the patch picture's row; each grabbed to PNG.

#include "OxbaneStudio/Views/CreatePedal/Drawing/CaptureLevelScale.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePassageChart.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePatchPicture.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePedalDrawing.h"

#include "StudioTestSupport.h"

#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/tests/PaintedTexts.h"

#include <QImage>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace OxbaneStudio;
using RuruvavOzed::CaptureMode;
using RuruvavOzed::CapturePassage;
using StudioTest::settle;

namespace {

// Samples one painted colour in the widget's own logical coordinates. The grab is in device
// pixels, so the point is scaled by the image's ratio: at ratio 2, (240, 1) reads image pixel
// (480, 2). Each call paints the widget afresh, so it shows the state at that moment.
QColor pixel(QWidget& widget, QPointF at)
{
    const QImage image = widget.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(QPoint(int(at.x() * ratio), int(at.y() * ratio)));
}

// A themed page holding one drawing, so its picture has the window's ground behind it.
struct Page {
    QWidget page;
    // The layout reparents the drawing to the page, so tests create it with a bare new and it dies
    // with the page. A test must not touch the drawing once its Page has gone out of scope.
    explicit Page(QWidget* drawing, QSize size)
    {
        auto* layout = new QVBoxLayout(&page);
        // These margins take 32 points off the width: a 512 wide page leaves 480 for the drawing,
        // and 482 leaves 450. Changing them shifts the numbers the tests below count on.
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(drawing);
        // The stretch takes the spare height, so it collects below the drawing.
        layout->addStretch(1);
        themed(&page);
        setStudioPalette(&page, StudioPalette::light());
        page.resize(size);
        // The page has to be shown, because isVisible() on a child is true only while its
        // ancestors are visible too.
        page.show();
        settle();
    }
    void grab(const std::string& state) { StudioTest::grabBothAppearances(page, "create-pedal", state); }
};

} // namespace

TEST(CaptureLevelScale, BandAndMarkerOnA480PointTrack)
{
    // The scale runs from -30 to -6 dB, so 480 points give 20 points per dB. The band is half a dB
    // either side of -18: (-18.5 + 30) * 20 = 230 and (-17.5 + 30) * 20 = 250. The marker is
    // centred on its level, 240, and so starts at 238.
    const LevelScaleGeometry at = levelScaleGeometry(480, -18.0, -30, -6);
    EXPECT_DOUBLE_EQ(at.band.left(), 230);
    EXPECT_DOUBLE_EQ(at.band.right(), 250);
    ASSERT_TRUE(at.marker);
    EXPECT_DOUBLE_EQ(at.marker->left(), 238);
    EXPECT_DOUBLE_EQ(at.marker->width(), 4);
    EXPECT_DOUBLE_EQ(at.marker->height(), 22);
    EXPECT_DOUBLE_EQ(at.track.height(), 8);

    // Both band edges count as on target, and a tenth of a dB outside does not. Levels beyond the
    // range hold the marker inside the track: -40 stops at 0, and 0 dB stops at 476, which is 480
    // less the marker's 4 points. The spoken text still gives the true level. With no level there
    // is no marker at all.
    const struct {
        std::optional<double> db;
        std::optional<double> left;
        bool onTarget;
        const char* spoken;
    } cases[] = {
        {std::nullopt, std::nullopt, false, "nothing playing"},
        {-18.5, 228, true, "-18.5 dBFS, on target"},
        {-17.5, 248, true, "-17.5 dBFS, on target"},
        {-18.6, 480 * 11.4 / 24 - 2, false, "-18.6 dBFS, off target"},
        {-40.0, 0, false, "-40.0 dBFS, off target"},
        {0.0, 476, false, "0.0 dBFS, off target"},
        {-150.0, 0, false, "silence, off target"},
    };
    for (const auto& c : cases) {
        const LevelScaleGeometry g = levelScaleGeometry(480, c.db, -30, -6);
        EXPECT_EQ(g.marker.has_value(), c.left.has_value());
        // EXPECT lets the test run on after a mismatch, so both optionals are checked before
        // either is read.
        if (g.marker && c.left)
            EXPECT_NEAR(g.marker->left(), *c.left, 1e-9) << *c.db;
        EXPECT_EQ(g.onTarget, c.onTarget);
        EXPECT_EQ(levelScaleValue(c.db), c.spoken);
    }
    // At 72 points a dB is 3 points wide, so the one dB band would be 3; a minimum of 4 applies.
    EXPECT_DOUBLE_EQ(levelScaleGeometry(72, -18.0, -30, -6).band.width(), 4) << "a narrow track keeps a visible band";
}

TEST(CaptureLevelScale, LevelTexts)
{
    // No level gives a dash, while a level that is present but very low gives a word: -120 is
    // still written as a number and -126 reads as silence. Half of full scale is about -6.02 dB,
    // rounded to one decimal.
    const struct {
        std::optional<double> db;
        const char* text;
    } cases[] = {{std::nullopt, "—"}, {-120.0, "-120.0 dBFS"}, {-126.0, "silence"}, {20 * std::log10(0.5), "-6.0 dBFS"}};
    for (const auto& c : cases)
        EXPECT_EQ(captureLevelText(c.db), QString::fromUtf8(c.text));
    // A peak of zero has no finite logarithm, so it yields no value.
    EXPECT_FALSE(dbfsOfPeak(0).has_value());
}

TEST(CaptureLevelScale, MarkerTurnsAccentOnTarget)
{
    auto* scale = new CaptureLevelScale;
    Page page(scale, {512, 80});
    scale->setFixedWidth(480);
    settle();
    scale->setLevel(-18.0);
    // At 20 points per dB, -18 lies at x = 240, the middle of the marker; -24 below lies at x =
    // 120.
    EXPECT_EQ(pixel(*scale, {240, 1}), StudioPalette::light().accent);
    EXPECT_EQ(scale->accessibleName(), "Tone level");
    EXPECT_EQ(scale->accessibleDescription(), "-18.0 dBFS, on target");
    page.grab("level-scale-on-target");
    scale->setLevel(-24.0);
    EXPECT_EQ(pixel(*scale, {120, 1}), studioPalette(scale).warn);
    page.grab("level-scale-off-target");
}

TEST(CapturePassageChart, BoxesShareTheStripByBars)
{
    const CapturePassage& passage = CapturePassage::shortPassage();
    ASSERT_EQ(passage.bars(), 23);
    // The gaps between boxes take 14 points in total, and the 23 bars share the other 436 equally.
    // A box is its bar count times that width, so the opening two-bar section is two bar widths.
    EXPECT_NEAR(passageBarWidth(450, passage), (450.0 - 14) / 23, 1e-9);
    const std::vector<QRectF> boxes = passageBoxes(450, passage);
    ASSERT_EQ(boxes.size(), passage.sections.size());
    EXPECT_NEAR(boxes.front().width(), 2 * (450.0 - 14) / 23, 1e-9);
    EXPECT_NEAR(boxes.back().right(), 450, 1e-9) << "the boxes fill the strip";

    CapturePassage one;
    one.sections = {{"tail", 1, "Tail", "Let it ring."}, {"riff", 2, "Riff", "Play it."}};
    EXPECT_EQ(passageSectionHelp(one.sections[0]), QString::fromUtf8("Tail — 1 bar: Let it ring."));
    EXPECT_EQ(passageSectionHelp(one.sections[1]), QString::fromUtf8("Riff — 2 bars: Play it."));
}

TEST(CapturePassageChart, CurrentBarOrRunningOrder)
{
    auto* chart = new CapturePassageChart;
    Page page(chart, {482, 400});
    chart->setFixedWidth(450);
    const CapturePassage& passage = CapturePassage::shortPassage();
    // Bars count from 0 in the code and from 1 in the texts. The first section holds bars 0 and 1,
    // so bar 2 is the first of the riff's four. Bar 23 is one past the end and behaves like no
    // bar: no current box, empty texts, and the running order shown instead.
    const struct {
        std::optional<int> bar;
        std::optional<int> box;
        const char* barText;
        const char* placeText;
    } cases[] = {
        {0, 0, "Bar 1 of 23", "Silence — bar 1 of 2"},
        {2, 1, "Bar 3 of 23", "The riff — bar 1 of 4"},
        {22, int(passage.sections.size()) - 1, "Bar 23 of 23", "Silence — bar 1 of 1"},
        {23, std::nullopt, "", ""},
        {std::nullopt, std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        chart->set(passage, c.bar);
        settle();
        EXPECT_EQ(chart->strip()->current(), c.box);
        EXPECT_EQ(chart->barText(), QString::fromUtf8(c.barText));
        EXPECT_EQ(chart->placeText(), QString::fromUtf8(c.placeText));
        EXPECT_EQ(chart->findChild<QWidget*>("runningOrder")->isVisible(), !c.box.has_value());
    }
    page.grab("passage-running-order");
    // Bar 5 is the last of the riff, which covers bars 2 to 5, so box 1 must be the accented one.
    chart->set(passage, 5);
    settle();
    EXPECT_EQ(pixel(*chart->strip(), {passageBoxes(450, passage)[1].center().x(), 3}), studioPalette(chart).accent);
    page.grab("passage-bar-6");
}

TEST(CapturePedalDrawing, DialPointersAndValues)
{
    // The pointer turns 27 degrees per unit from -135 at 0, so 7.5 gives -135 + 202.5 = 67.5. Out
    // of range values stop the pointer at its end, yet the text still shows them: 12 points to 135
    // and reads 12. Text rounds to a whole number, with 7.5 going up to 8.
    const struct {
        double value;
        double angle;
        const char* text;
    } cases[] = {{0, -135, "0"}, {5, 0, "5"}, {10, 135, "10"}, {12, 135, "12"}, {-1, -135, "-1"}, {7.5, 67.5, "8"}, {7.49, 67.23, "7"}};
    for (const auto& c : cases) {
        EXPECT_NEAR(CaptureDial::pointerAngle(c.value), c.angle, 1e-9) << c.value;
        CaptureDial dial;
        dial.value = c.value;
        EXPECT_EQ(dial.valueText(), c.text);
    }
    CaptureDial sweeping;
    sweeping.sweeping = true;
    EXPECT_EQ(sweeping.valueText(), QString::fromUtf8("0 → 10"));
}

TEST(CapturePedalDrawing, KnobsFollowPositionsMovesAndSweep)
{
    auto* drawing = new CapturePedalDrawing;
    Page page(drawing, {300, 420});
    CapturePedalDrawing::Inputs in;
    in.name = "Green Muff";
    in.paint = "fuzz-green";
    in.knobs = {"Drive", "Tone", "Level", "Bias"};
    // Three positions for four knobs: the last one falls back to 5 on its dial, but the accessible
    // description names only knobs that were given a position.
    in.positions = {0, 5, 10};
    in.moved = {1};
    drawing->set(in);
    settle();
    const std::vector<CaptureDial> dials = drawing->dials();
    // The fatal check guards the indexing below, which would read past the end of a shorter
    // vector.
    ASSERT_EQ(dials.size(), 4u);
    EXPECT_EQ(dials[3].value, 5) << "a knob without a position sits at 5";
    EXPECT_TRUE(dials[1].marked);
    EXPECT_FALSE(dials[0].marked);
    EXPECT_EQ(drawing->accessibleName(), "Green Muff pedal, on");
    EXPECT_EQ(drawing->accessibleDescription(), "Drive at 0, Tone at 5, Level at 10");
    // The pointer of Tone (5) stands straight up: 9 points above the cap's centre it is the mark colour.
    const PedalKit::PedalPaint paint = PedalKit::PedalPaint::named("fuzz-green");
    const QRectF cap = CaptureDial::capRect(drawing->dialOrigin(1));
    EXPECT_EQ(pixel(*drawing, cap.center() - QPointF(0, 9)), paint.knobMark);
    EXPECT_EQ(pixel(*drawing, cap.center() + QPointF(0, 9)), paint.knob) << "nothing points down";
    // Each value is written in the system font's digits of one width, in its extra bold.
    const QList<Platform::ViewKit::Testing::PaintedText> texts = Platform::ViewKit::Testing::paintedTexts(*drawing);
    for (const CaptureDial& dial : dials) {
        // Looks a value up by its text alone. Tone and Bias both read 5, so both find the first
        // run painted with that text.
        const auto value = std::find_if(texts.begin(), texts.end(), [&](const auto& text) { return text.text == dial.valueText(); });
        ASSERT_NE(value, texts.end()) << dial.name.toStdString();
        EXPECT_EQ(value->font.weight(), QFont::ExtraBold);
        EXPECT_TRUE(Platform::ViewKit::Testing::figuresOfOneWidth(value->font, QString::fromLatin1(Fonts::systemFamily))) << dial.name.toStdString();
    }
    page.grab("pedal-drawing");

    // The sweep names a knob by index and how far it has come, from 0 to 1. Halfway puts the dial
    // at 5, overriding the position 0 given for Drive, and marks it although only knob 1 is listed
    // as moved.
    in.sweep = CaptureSweep{0, 0.5};
    in.on = false;
    in.name = "";
    drawing->set(in);
    settle();
    EXPECT_TRUE(drawing->dials()[0].sweeping);
    EXPECT_TRUE(drawing->dials()[0].marked);
    EXPECT_DOUBLE_EQ(drawing->dials()[0].value, 5);
    EXPECT_EQ(drawing->accessibleName(), " pedal, switched off");
    page.grab("pedal-drawing-sweep");

    // Index 7 is beyond the four knobs; such a sweep is ignored and must not disturb the dials.
    in.sweep = CaptureSweep{7, 0.5};
    drawing->set(in);
    for (const CaptureDial& dial : drawing->dials())
        EXPECT_FALSE(dial.sweeping) << "a sweep of no knob marks none";
}

// The default paint is near black: on the dark appearance's black ground its edge must still show.
TEST(CapturePedalDrawing, ADarkPedalKeepsItsEdgeOnTheDarkGround)
{
    auto* drawing = new CapturePedalDrawing;
    Page page(drawing, {300, 420});
    CapturePedalDrawing::Inputs in;
    in.name = "Night";
    // No paint is set here, so the default one is drawn.
    in.knobs = {"Gain", "Tone"};
    drawing->set(in);
    setStudioPalette(&page.page, StudioPalette::dark());
    settle();
    const QRectF box = drawing->enclosure();
    // Samples just inside the left side at mid height, where the edge line is. Lightness runs from
    // 0 to 255, so the edge must stand at least 40 above the ground.
    const QColor edge = pixel(*drawing, {box.left() + 0.75, box.center().y()});
    const QColor ground = StudioPalette::dark().background;
    EXPECT_GE(edge.lightness() - ground.lightness(), 40) << edge.name().toStdString();
    page.grab("pedal-drawing-default-paint");
}

TEST(CapturePatchPicture, RowFollowsWiring)
{
    using Kind = CapturePatchPicture::Item::Kind;
    CapturePatchPicture::Inputs in{"Blue Fuzz", "blue", "1 · Out 1", "2 · In 2", CaptureMode::direct, false};
    // Flattens the row to titles, with a tilde before each cable, so one comparison covers both
    // order and kind.
    auto kinds = [](const CapturePatchPicture::Inputs& inputs) {
        std::vector<QString> out;
        for (const auto& item : CapturePatchPicture::items(inputs))
            out.push_back(item.kind == Kind::cable ? "~" + item.title : item.title);
        return out;
    };
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(kinds(in), (std::vector<QString>{"Interface", "~line, direct", "Blue Fuzz", "~instrument", "Interface"}));
    EXPECT_EQ(CapturePatchPicture::spokenLabel(in), "Patch: 1 · Out 1 into Blue Fuzz, Blue Fuzz into 2 · In 2");
    in.mode = CaptureMode::reampBox;
    EXPECT_EQ(kinds(in), (std::vector<QString>{"Interface", "~line", "Reamp box", "~instrument", "Blue Fuzz", "~instrument", "Interface"}));
    EXPECT_EQ(CapturePatchPicture::spokenLabel(in), "Patch: 1 · Out 1 through a reamp box into Blue Fuzz, Blue Fuzz into 2 · In 2");
    // The mode is still reampBox here: a guitar plugged straight in wins over it, and both the
    // interface output and the box leave the row.
    in.guitarDirect = true;
    EXPECT_EQ(kinds(in), (std::vector<QString>{"Guitar", "~instrument", "Blue Fuzz", "~instrument", "Interface"}));
    EXPECT_EQ(CapturePatchPicture::spokenLabel(in), "Patch: guitar into Blue Fuzz, Blue Fuzz into 2 · In 2");
    in.guitarDirect = false;
    in.pedal = "";
    EXPECT_EQ(CapturePatchPicture::spokenLabel(in), "Patch: 1 · Out 1 through a reamp box into ,  into 2 · In 2");

    auto* picture = new CapturePatchPicture;
    Page page(picture, {860, 160});
    picture->set(in);
    settle();
    // The row has seven items in this mode, cables included: 0 is the interface, 4 the pedal and 6
    // the interface again. In direct mode the box and one cable go, which moves the pedal to index
    // 2.
    const std::vector<QRectF> places = picture->places(picture->width());
    EXPECT_DOUBLE_EQ(places[0].width(), 112);
    EXPECT_DOUBLE_EQ(places[0].height(), 84);
    EXPECT_DOUBLE_EQ(places[4].width(), 104);
    EXPECT_NEAR(places.back().right(), picture->width(), 1e-9) << "the cables take the spare width";
    page.grab("patch-reamp-box");
    // Names too long for their places; the pedal's place is expected to be 96 high with them.
    in.pedal = "A Very Long Name For A Small Fuzz Box";
    in.input = "2 · A return input with a very long channel name indeed";
    in.mode = CaptureMode::direct;
    picture->set(in);
    settle();
    EXPECT_DOUBLE_EQ(picture->places(picture->width())[2].height(), 96);
    page.grab("patch-direct-long-names");
}
