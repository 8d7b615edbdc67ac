/*
 * Covers the metric tile and the stats block, from the rules that read authored text to the drawn
 * geometry, colours, accessible reading and catalog output. The style tests need no widget. The
 * widget tests build a view, give it a size, show it and let events settle before they read
 * rectangles or pixels. They share a fixture that forces the light scheme, since expected colours
 * are looked up for that scheme. The stats block has two looks, tiles or a band, chosen by the
 * reading style and by whether its items begin with a head.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "InterSystemFont.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Board/VornDocMacEncodings.h"
#include "VornDocKit/Blocks/Metric/MetricBlockView.h"
#include "VornDocKit/Blocks/Metric/VornMetricCatalog.h"
#include "VornDocKit/Blocks/Stats/MacStatBandView.h"
#include "VornDocKit/Blocks/Stats/StatsBlockView.h"
#include "VornDocKit/Blocks/Stats/VornStatsCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocFittingText.h"
#include "VornDocKit/SystemChrome.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cmath>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using Trend = VornMetricStyle::Trend;
using Platform::ViewKit::Scheme;

namespace {

TEST(MetricStyle, NumbersReadOutOfAuthoredText)
{
    // Leading marks such as "$" and "<" are skipped and commas dropped, and reading stops at a
    // space or at a minus after a digit: "1 000" gives 1 and "5-3" gives 5. A malformed number
    // gives nothing rather than its valid start, so "1.2.3" is not 1.2. Digits outside ASCII are
    // not read.
    const struct {
        std::optional<QString> text;
        std::optional<double> number;
    } cases[] = {
        {QStringLiteral("$12.4"), 12.4},  {QStringLiteral("8,420"), 8420}, {QStringLiteral("<1ms"), 1},
        {QStringLiteral("-0.4pt"), -0.4}, {QStringLiteral("$-5"), -5},     {QStringLiteral("5-3"), 5},
        {QStringLiteral("1 000"), 1},     {QStringLiteral("--5"), std::nullopt}, {QStringLiteral("1.2.3"), std::nullopt},
        {QStringLiteral("abc"), std::nullopt}, {QString(), std::nullopt}, {std::nullopt, std::nullopt},
        {QStringLiteral("-"), std::nullopt}, {QStringLiteral("٣"), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(VornMetricStyle::number(c.text), c.number) << c.text.value_or("none").toStdString();
}

TEST(MetricStyle, TrendWordsGaugesAndResolve)
{
    // Words match whole, in either case and with outer spaces ignored: "up by 3" is up but
    // "upward" is neutral. A leading "+" or ASCII "-" also decides, whereas the typographic minus
    // U+2212 does not and leaves "2%" neutral.
    const struct {
        const char* text;
        Trend trend;
    } trends[] = {{"+18%", Trend::up},     {"Up", Trend::up},       {"up by 3", Trend::up},     {"  up  ", Trend::up},
                  {"-0.4pt", Trend::down}, {"DOWN 2", Trend::down}, {"down", Trend::down},      {"flat", Trend::flat},
                  {"==", Trend::flat},     {"upward", Trend::neutral}, {"steady", Trend::neutral}, {"0%", Trend::neutral},
                  {"\u22122%", Trend::neutral}};
    for (const auto& c : trends) EXPECT_EQ(VornMetricStyle::trendFrom(QString::fromUtf8(c.text)), c.trend) << c.text;
    // Unlike trendFrom, the raw form is case-sensitive: "Up" is no trend at all.
    EXPECT_EQ(VornMetricStyle::trendFromRaw(QStringLiteral("Up")), std::nullopt);
    for (Trend trend : VornMetricStyle::allTrends) EXPECT_TRUE(Platform::ViewKit::Symbols::has(VornMetricStyle::symbol(trend)));

    // The fraction is clamped to 0 through 1, so 1200 of 1000 gives 1 and -3 gives 0. A missing
    // minimum counts as 0, which makes 10 of 50 read 0.2. A missing maximum, one that is not above
    // the minimum, or a value without a number gives no gauge.
    const struct {
        const char* value;
        std::optional<QString> minimum, maximum;
        std::optional<double> fraction;
    } gauges[] = {
        {"412", QStringLiteral("0"), QStringLiteral("1000"), 0.412}, {"1200", QStringLiteral("0"), QStringLiteral("1000"), 1.0},
        {"10", std::nullopt, QStringLiteral("50"), 0.2},            {"10", QStringLiteral("0"), std::nullopt, std::nullopt},
        {"10", std::nullopt, QStringLiteral("0"), std::nullopt},    {"10", std::nullopt, QStringLiteral("-5"), std::nullopt},
        {"10", QStringLiteral("5"), QStringLiteral("5"), std::nullopt}, {"10", QStringLiteral("6"), QStringLiteral("5"), std::nullopt},
        {"-3", QStringLiteral("0"), QStringLiteral("10"), 0.0},     {"n/a", QStringLiteral("0"), QStringLiteral("10"), std::nullopt},
    };
    for (const auto& c : gauges)
        EXPECT_EQ(VornMetricStyle::fraction(QString::fromUtf8(c.value), c.minimum, c.maximum), c.fraction) << c.value;

    // A blank trend counts as none, but a unit of one space is still shown; the next check has an
    // empty unit, which is not.
    EXPECT_EQ(VornMetricStyle::resolve(QStringLiteral("   "), QStringLiteral(" "), QStringLiteral("1"), std::nullopt, std::nullopt),
              (VornMetricStyle{std::nullopt, true, std::nullopt}));
    EXPECT_EQ(VornMetricStyle::resolve(std::nullopt, QString(), QStringLiteral("1"), std::nullopt, std::nullopt).showsUnit, false);
    EXPECT_EQ(VornMetricStyle::gaugeAccessibilityLabel(0.412), "41 percent of the authored maximum");
    // Half a percent rounds up to 1 instead of being cut to 0.
    EXPECT_EQ(VornMetricStyle::gaugeAccessibilityLabel(0.005), "1 percent of the authored maximum");
}

TEST(MetricGallery, StatesKnobsAndPrintedCalls)
{
    // The rows follow the catalog's order, as the loop pairs them by index. Neutral shares the
    // arrow of flat, while no trend has no symbol and prints a dash.
    const struct {
        const char* state;
        QStringList values;
    } states[] = {
        {"up", {"trend=up", "symbol=arrow.up.right", "showsUnit=true", "gaugeFraction=nil"}},
        {"down", {"trend=down", "symbol=arrow.down.right", "showsUnit=true", "gaugeFraction=nil"}},
        {"flat", {"trend=flat", "symbol=arrow.right", "showsUnit=false", "gaugeFraction=nil"}},
        {"neutral", {"trend=neutral", "symbol=arrow.right", "showsUnit=true", "gaugeFraction=nil"}},
        {"no trend", {"trend=none", "symbol=—", "showsUnit=false", "gaugeFraction=nil"}},
        {"gauge", {"trend=none", "symbol=—", "showsUnit=true", "gaugeFraction=0.412"}},
        {"gauge clamped", {"trend=none", "symbol=—", "showsUnit=false", "gaugeFraction=1"}},
    };
    // A fatal check, so the loop cannot index past the end of the expected rows.
    ASSERT_EQ(Catalog::metricStates().size(), std::size(states));
    for (qsizetype i = 0; i < Catalog::metricStates().size(); ++i) {
        EXPECT_EQ(Catalog::metricStates()[i].name, QString::fromUtf8(states[i].state));
        EXPECT_EQ(galleryValueLines(Catalog::metricStates()[i].values), states[i].values) << states[i].state;
    }
    const VornBlockEntry& entry = Catalog::metric();
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornMetric({.label = "Tests", .value = "694", .trend = "up", .unit = "tests"})));
    EXPECT_EQ(Catalog::metricKnobCode(knobs({{"unit", true}}, {{"trend", "up"}})), entry.codeUsage);
    // The trend knob's "down" is printed as the authored text "-0.4pt", which trendFrom reads as
    // down. The gauge knob adds both bounds, and the unit is left out when its knob is off.
    EXPECT_EQ(Catalog::metricKnobCode(knobs({{"unit", false}, {"gauge", true}}, {{"trend", "down"}})),
              HOST_CODE(VornMetric({.label = "Tests", .value = "694", .trend = "-0.4pt", .minimum = "0", .maximum = "1000"})));
    EXPECT_EQ(Catalog::metricKnobCode(knobs({}, {{"trend", "none"}})), HOST_CODE(VornMetric({.label = "Tests", .value = "694"})));
    // An unknown pick yields no trend, while "neutral" is passed on as "steady", a word trendFrom
    // reads as neutral.
    EXPECT_EQ(Catalog::metricKnobProps(knobs({}, {{"trend", "sideways"}})).trend, std::nullopt);
    EXPECT_EQ(Catalog::metricKnobProps(knobs({}, {{"trend", "neutral"}})).trend, "steady");
    EXPECT_EQ(Catalog::metricExamples()[3].code,
              HOST_CODE(VornMetric({.label = "Disk used", .value = "412", .unit = "GB", .minimum = "0", .maximum = "1000"})));
    EXPECT_EQ(entry.metrics.size(), 14);
    EXPECT_EQ(entry.tier, VornBlockTier::content);
}

// The colour scheme is shared between tests, so the forced light scheme is released after each
// one; otherwise it would carry over into tests that run later.
class MetricTile : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        Platform::ViewKit::ColorScheme::shared().force(Scheme::light);
    }
    void TearDown() override { Platform::ViewKit::ColorScheme::shared().force(std::nullopt); }
};

// The knob panel's live tile: trend down, unit off, gauge on draws the red chip and a gauge at 0.694.
TEST_F(MetricTile, KnobsDrawTheRedChipAndTheGauge)
{
    // The view is made without a parent, so the unique_ptr is its owner.
    std::unique_ptr<QWidget> view(Catalog::metricKnobs().view(knobs({{"unit", false}, {"gauge", true}}, {{"trend", "down"}}), nullptr));
    auto* tile = qobject_cast<VornMetric*>(view.get());
    ASSERT_NE(tile, nullptr);
    tile->resize(420, tile->sizeHint().height());
    tile->show();
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_FALSE(tile->chipRect().isEmpty());
    ASSERT_FALSE(tile->gaugeRect().isEmpty());
    const QImage picture = tile->grab().toImage();
    const QRect gauge = tile->gaugeRect();
    // Samples 4 pixels in from the chip's left edge at half its height, to read the ground rather
    // than the content.
    const QPoint chipCentre = tile->chipRect().topLeft() + QPoint(4, tile->chipRect().height() / 2);
    const QColor chip = picture.pixelColor(chipCentre);
    // The chip is the red at 0.15 over the card.
    EXPECT_GT(chip.red(), chip.green() + 20) << chip.name().toStdString();
    // The knob tile's value is 694 on a gauge from 0 to 1000, hence 0.694 of the width.
    EXPECT_NEAR(tile->gaugeFillWidth(), 0.694 * gauge.width(), 1e-9);
    // The two samples lie about 4 pixels either side of the fill's end, so a fill that is clearly
    // too short or too long fails one of them.
    const QPoint filled = gauge.topLeft() + QPoint(static_cast<int>(0.694 * gauge.width()) - 4, 3);
    const QPoint empty = gauge.topLeft() + QPoint(static_cast<int>(0.694 * gauge.width()) + 4, 3);
    EXPECT_EQ(picture.pixelColor(filled), SystemChrome::accent(Scheme::light));
    EXPECT_NE(picture.pixelColor(empty), SystemChrome::accent(Scheme::light));
    // The chip sits right of the figure, centred on the caption and figure column, inside the padding.
    EXPECT_EQ(tile->chipRect().right() + 1, 420 - 18);
    EXPECT_LE(tile->valueRect().right(), tile->chipRect().left() - 16);
}

TEST_F(MetricTile, GaugeFillAndAccessibleReading)
{
    // The fields are positional: label, value, trend, unit, minimum, maximum. The nullopt is the
    // trend, which is why no chip is expected.
    VornMetric tile({QStringLiteral("Disk used"), QStringLiteral("412"), std::nullopt, QStringLiteral("GB"), QStringLiteral("0"),
                     QStringLiteral("1000")});
    tile.resize(420, tile.sizeHint().height());
    tile.show();
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_TRUE(tile.chipRect().isEmpty());
    // The fill width is not rounded to whole pixels: the gauge is 420 - 36 = 384 wide, and 0.412
    // of that is 158.208.
    EXPECT_DOUBLE_EQ(tile.gaugeFillWidth(), 0.412 * tile.gaugeRect().width());
    EXPECT_EQ(tile.gaugeRect().width(), 420 - 2 * 18);
    // The gauge is read as part of the tile, the one element a reader meets.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&tile);
    // The name joins the capitalised caption, value, unit and gauge reading with commas; a part
    // that is absent, here the trend, leaves no gap.
    EXPECT_EQ(read->text(QAccessible::Name), "DISK USED, 412, GB, 41 percent of the authored maximum");
    EXPECT_EQ(read->childCount(), 0);
    EXPECT_EQ(tile.captionText(), "DISK USED");
    // The gauge lies under the figure line, the padding below it.
    EXPECT_EQ(tile.gaugeRect().top(), tile.valueRect().bottom() + 1 + 10);
    // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first row below it
    // and 18 rows of padding complete the height.
    EXPECT_EQ(tile.gaugeRect().bottom() + 1 + 18, tile.height());

    // No ceiling: no gauge and no gap for it.
    VornMetric plain({QStringLiteral("Tests"), QStringLiteral("694")});
    // The tile without a gauge must be shorter by more than the 10 pixel gap, so both gap and
    // gauge are gone.
    EXPECT_LT(plain.sizeHint().height(), tile.sizeHint().height() - 10);
}

TEST(FittingText, ShrinksToTheLeastScaleThenCuts)
{
    kitTestApp();
    const QFont font = VornDocFonts::systemFont(34, QFont::Bold);
    const QString wide = QStringLiteral("1,234,567,890");
    const double full = QFontMetricsF(font).horizontalAdvance(wide);
    // With room to spare the font comes back unchanged.
    EXPECT_EQ(VornDocFittingText::fitted(wide, font, 0.6, full + 1), font);
    // 0.8 of the full width lies above the least scale of 0.6, so shrinking alone makes the text
    // fit.
    const QFont shrunk = VornDocFittingText::fitted(wide, font, 0.6, full * 0.8);
    EXPECT_LT(shrunk.pixelSize(), 34);
    EXPECT_LE(QFontMetricsF(shrunk).horizontalAdvance(wide), full * 0.8);
    // In 10 pixels the text cannot fit, and shrinking stops at the floor: 34 * 0.6 = 20.4, cut to
    // 20.
    EXPECT_EQ(VornDocFittingText::fitted(wide, font, 0.6, 10).pixelSize(), static_cast<int>(std::floor(34 * 0.6)));
}

TEST(StatsStyle, CountsAndColourWords)
{
    EXPECT_EQ(VornStatsStyle::resolve(2), (VornStatsStyle{2, true, 120}));
    EXPECT_EQ(VornStatsStyle::resolve(0), (VornStatsStyle{0, false, 120}));
    // A negative count is treated as 0, and no grid is shown.
    EXPECT_EQ(VornStatsStyle::resolve(-4), (VornStatsStyle{0, false, 120}));
    // Matched by index with the catalog's six worded items, the last of which carries no colour
    // word.
    const std::optional<VornDocColorWord> words[] = {VornDocColorWord::green, VornDocColorWord::orange, VornDocColorWord::red,
                                                     VornDocColorWord::blue,  VornDocColorWord::gray,   std::nullopt};
    for (qsizetype i = 0; i < Catalog::wordedStatItems().size(); ++i)
        EXPECT_EQ(VornStatsStyle::word(Catalog::wordedStatItems()[i]), words[i]) << i;
    // The id is the label, a U+001F separator and the value. The literal is split because a hex
    // escape takes in every hex digit that follows, so "\x1f95" would be read as a single
    // character.
    EXPECT_EQ((VornStatItem{QStringLiteral("95"), QStringLiteral("Block types")}).id(), QStringLiteral("Block types\x1f" "95"));
}

// Takes over the light scheme set-up under a suite name of its own.
class StatsView : public MetricTile {};

TEST_F(StatsView, ColumnsFollowTheWidthAndTilesWrap)
{
    // The arguments are width, least column width and gap. 250 is exactly 120 + 10 + 120, so two
    // columns fit; 460 holds three (380) but not four (510). A width below the minimum still gets
    // one column.
    EXPECT_EQ(VornDocAdaptiveGrid::adaptiveColumns(120, 120, 10), 1);
    EXPECT_EQ(VornDocAdaptiveGrid::adaptiveColumns(100, 120, 10), 1);
    EXPECT_EQ(VornDocAdaptiveGrid::adaptiveColumns(250, 120, 10), 2);
    EXPECT_EQ(VornDocAdaptiveGrid::adaptiveColumns(460, 120, 10), 3);
    VornStats stats({Catalog::wordedStatItems()});
    stats.resize(460, stats.heightForWidth(460));
    stats.show();
    Platform::ViewKit::Testing::settleEvents();
    QList<QRect> tiles;
    for (int i = 0; i < 6; ++i) tiles << stats.tileRect(i);
    // An index past the last tile gives a null rectangle.
    EXPECT_TRUE(stats.tileRect(6).isNull());
    // Two rows of three, the columns sharing the width equally.
    EXPECT_EQ(tiles[0].y(), tiles[2].y());
    EXPECT_GT(tiles[3].y(), tiles[2].y());
    EXPECT_EQ(tiles[3].y(), tiles[0].y() + tiles[0].height() + 10);
    // The exact share is 146.67, so whole-pixel widths may differ by up to 1, yet the last column
    // must still end at 460.
    EXPECT_NEAR(tiles[0].width(), (460 - 20) / 3.0, 1);
    EXPECT_EQ(tiles[2].right() + 1, 460);
    EXPECT_EQ(stats.height(), tiles[5].bottom() + 1);
    // The caption sits under the figure inside the tile's padding.
    EXPECT_EQ(stats.valueRect(4).top(), tiles[4].top() + 14);
    EXPECT_EQ(stats.captionRect(4).top(), stats.valueRect(4).bottom() + 1 + 4);
    EXPECT_EQ(stats.captionRect(4).left(), tiles[4].left() + 10);

    // The fifth item's gray maps to the secondary foreground, and the sixth, without a word, takes
    // the theme's accent.
    const QColor expected[] = {VornDocColorWords::color(VornDocColorWord::green, Scheme::light),
                               VornDocColorWords::color(VornDocColorWord::orange, Scheme::light),
                               VornDocColorWords::color(VornDocColorWord::red, Scheme::light),
                               VornDocColorWords::color(VornDocColorWord::blue, Scheme::light),
                               SystemChrome::secondaryForeground(Scheme::light), VornDocEnvironment::of(&stats).vornTheme.accent};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(stats.valueColor(Catalog::wordedStatItems()[i]), expected[i]) << i;

    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&stats);
    ASSERT_EQ(read->childCount(), 6);
    QAccessibleInterface* tile = read->child(0);
    EXPECT_EQ(tile->role(), QAccessible::StaticText);
    EXPECT_EQ(tile->text(QAccessible::Name), "0, Failures");
    // Accessible rectangles are in screen coordinates, so the tile's own rectangle is mapped
    // before comparing.
    EXPECT_EQ(tile->rect(), QRect(stats.mapToGlobal(tiles[0].topLeft()), tiles[0].size()));

    // Without items the view takes no height and stays hidden even when show() is called.
    VornStats none;
    EXPECT_EQ(none.heightForWidth(460), 0);
    none.show();
    EXPECT_TRUE(none.isHidden());
}

TEST_F(StatsView, TheBandDrawsOnlyUnderDorIduWithAHead)
{
    // "current" and "Current" differ on purpose of the isCurrent checks below: the mark is matched
    // by exact case.
    const std::vector<VorndocRender::NativeStatItem> stats{{QStringLiteral("12"), QStringLiteral("Open"), QStringLiteral("current")},
                                                           {QStringLiteral("3"), QStringLiteral("Parked"), QStringLiteral("Current")},
                                                           {QStringLiteral("8"), QStringLiteral("Shipped"), std::nullopt}};
    // Encoding puts the title in front as a head item, so three stats become four items.
    const auto band = VornDocStatBand::encode(QStringLiteral("Quarter"), stats).get_if<VorndocRender::block::Stats>()->items;
    QWidget host;
    new QVBoxLayout(&host);
    auto* standard = new StatsBlockView(band);
    host.layout()->addWidget(standard);
    // The standard look: the head is an ordinary tile (its title as the value, an empty caption).
    ASSERT_NE(standard->stats(), nullptr);
    EXPECT_EQ(standard->stats()->items().size(), 4);
    EXPECT_EQ(standard->stats()->items()[0].value, "Quarter");

    // Changing the style on the host rebuilds the block inside it: the tiles give way to the band,
    // so a pointer taken from stats() earlier must not be used after this.
    setVornDocReadingStyle(&host, VornDocReadingStyle::dorIdu);
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_NE(standard->band(), nullptr);
    EXPECT_EQ(standard->stats(), nullptr);
    EXPECT_EQ(standard->band()->title(), "Quarter");
    // The band takes the head off again: the title stands apart and the items equal the three
    // stats that went into encode.
    EXPECT_EQ(standard->band()->items(), stats);
    EXPECT_TRUE(MacStatBandView::isCurrent(stats[0]));
    EXPECT_FALSE(MacStatBandView::isCurrent(stats[1]));
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(standard->band());
    EXPECT_EQ(read->text(QAccessible::Name), "Quarter");

    // No head under dorIdu: the tiles.
    auto* headless = new StatsBlockView(stats);
    host.layout()->addWidget(headless);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_NE(headless->stats(), nullptr);
    EXPECT_EQ(headless->band(), nullptr);
}

TEST(StatsGallery, StatesKnobsAndPrintedCalls)
{
    const struct {
        const char* state;
        QStringList values;
    } states[] = {{"two tiles", {"count=2", "showsGrid=true", "columnMinimum=120"}},
                  {"six tiles wrap", {"count=6", "showsGrid=true", "columnMinimum=120"}},
                  {"nothing authored", {"count=0", "showsGrid=false", "columnMinimum=120"}}};
    ASSERT_EQ(Catalog::statsStates().size(), std::size(states));
    for (qsizetype i = 0; i < Catalog::statsStates().size(); ++i) {
        EXPECT_EQ(Catalog::statsStates()[i].name, QString::fromUtf8(states[i].state));
        EXPECT_EQ(galleryValueLines(Catalog::statsStates()[i].values), states[i].values);
    }
    EXPECT_EQ(Catalog::stats().codeUsage, HOST_CODE(VornStats({.items = VornBlockCatalog::corpusStatItems()})));
    // An unknown pick such as "seven" falls back to the same two items as "2", while "0" prints
    // the call with no items argument.
    const struct {
        const char* pick;
        QString code;
        qsizetype items;
    } picks[] = {{"2", HOST_CODE(VornStats({.items = VornBlockCatalog::corpusStatItems()})), 2},
                 {"3", HOST_CODE(VornStats({.items = VornBlockCatalog::siteStatItems()})), 3},
                 {"6", HOST_CODE(VornStats({.items = VornBlockCatalog::wordedStatItems()})), 6},
                 {"0", HOST_CODE(VornStats()), 0},
                 {"seven", HOST_CODE(VornStats({.items = VornBlockCatalog::corpusStatItems()})), 2}};
    for (const auto& c : picks) {
        EXPECT_EQ(Catalog::statsKnobCode(knobs({}, {{"items", c.pick}})), c.code) << c.pick;
        EXPECT_EQ(Catalog::statsKnobItems(knobs({}, {{"items", c.pick}})).size(), c.items) << c.pick;
    }
    EXPECT_EQ(Catalog::stats().tier, VornBlockTier::site);
}

// The Mac stat band in its own look, 484 points wide, shown in `frame`.
void showStatBand(QWidget& frame, const QString& title, const std::vector<VorndocRender::NativeStatItem>& stats)
{
    auto* column = new QVBoxLayout(&frame);
    column->setContentsMargins(12, 12, 12, 12);
    setVornDocReadingStyle(&frame, VornDocReadingStyle::dorIdu);
    column->addWidget(new StatsBlockView(VornDocStatBand::encode(title, stats).get_if<VorndocRender::block::Stats>()->items));
    frame.setFixedWidth(484);
    frame.adjustSize();
    frame.show();
    Platform::ViewKit::Testing::settleEvents();
    // The height depends on the width, so it is taken from the layout after the width is fixed and
    // events have settled.
    frame.setFixedHeight(frame.layout()->totalHeightForWidth(484));
}

TEST_F(MetricTile, GalleryPictures)
{
    grabGalleryPictures(Catalog::metric(), Catalog::metricExampleWidth, false);
    grabGalleryPictures(Catalog::stats(), Catalog::statsExampleWidth, false);
    // The Mac stat band in its own look.
    QWidget frame;
    showStatBand(frame, QStringLiteral("Quarter"),
                 {{QStringLiteral("12"), QStringLiteral("Open"), QStringLiteral("current")},
                  {QStringLiteral("3"), QStringLiteral("Parked"), std::nullopt},
                  {QStringLiteral("8"), QStringLiteral("Shipped"), std::nullopt}});
    grabOnSchemeGround(frame, "vorndockit-stats", "mac-stat-band-dorIdu");
}

// The band's values are written in digits of one width: figures of as many digits take the same room.
TEST_F(MetricTile, TheStatBandsValuesAreWrittenInDigitsOfOneWidth)
{
    // Declared ahead of the frame so that it is alive while the band is built and measured.
    const InterSystemFont inter;
    QWidget frame;
    // All three figures have three digits; in proportional digits "111" would normally be narrower
    // than "000", so equal widths show that the digits share one width.
    showStatBand(frame, QStringLiteral("Takes this week"),
                 {{QStringLiteral("111"), QStringLiteral("Kept"), QStringLiteral("current")},
                  {QStringLiteral("408"), QStringLiteral("Recorded"), std::nullopt},
                  {QStringLiteral("000"), QStringLiteral("Lost"), std::nullopt}});
    // The values are found by object name, so renaming "statBand.value" in the band would make the
    // count check fail.
    const QList<VornDocFittingText*> values = frame.findChildren<VornDocFittingText*>(QStringLiteral("statBand.value"));
    ASSERT_EQ(values.size(), 3);
    for (const VornDocFittingText* value : values) EXPECT_EQ(value->sizeHint().width(), values[0]->sizeHint().width()) << value->text().toStdString();
    grabOnSchemeGround(frame, "vorndockit-tabular-figures", "stat-band");
}

} // namespace
