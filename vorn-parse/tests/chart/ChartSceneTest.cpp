/*
 * Builds chart scenes from small datasets and inspects the shapes that come back, without drawing
 * anything. The number helpers are tested first, because axis labels, scatter positions and pie
 * slices depend on such conversions. The layout tests then pick shapes of one type out of a scene
 * and compare coordinates, colours and texts, often by index, so the order in which shapes are
 * emitted is part of what they pin. Expected positions refer to a canvas of 680 by 380 whose plot
 * spans x 60 to 656 and y 44 to 316. The last test runs extreme values through every chart type
 * listed in it.
 */
#include "vorn-parse/src/chart/ChartScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vorn_parse::chart {
namespace {

namespace ds = diagram_scene;
using ds::NativeAnchor;
using ds::NativeRole;

// Keeps the scene's order, on which the index checks below depend. It returns copies, so it can be
// called on a temporary scene whose shapes are gone by the end of the statement.
template <class Shape>
std::vector<Shape> all(const ds::NativeDiagramScene& scene)
{
    std::vector<Shape> out;
    for (const auto& shape : scene.shapes)
        if (const auto* s = std::get_if<Shape>(&shape)) out.push_back(*s);
    return out;
}

// Tells groups of labels apart by font size alone: the tests use 9 for bar values and 11 for pie
// percentages and legend names. Sizes are compared exactly, so changing one in the layout leaves
// the result empty.
std::vector<std::string> texts(const ds::NativeDiagramScene& scene, double size)
{
    std::vector<std::string> out;
    for (const auto& l : all<ds::Label>(scene))
        if (l.size == size) out.push_back(l.text);
    return out;
}

ChartData one_series(std::vector<std::string> labels, std::vector<double> values, std::string name = "v")
{
    return ChartData{std::move(labels), {ChartSeries{std::move(name), std::move(values)}}};
}

TEST(ChartNumbers, FnumWritesTwoDecimalsTrimmed)
{
    // 0.125 and 0.375 are exact in binary and lie halfway between two results; each goes to the
    // even digit, giving 0.12 and 0.38. A small negative value that rounds to zero loses its sign,
    // and values that are not finite are written as 0.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3, "3"},         {2.5, "2.5"},   {0.001, "0"},      {1234.567, "1234.57"}, {-0.001, "0"},
        {-2.5, "-2.5"},   {0.125, "0.12"}, {0.375, "0.38"},  {100, "100"},          {INFINITY, "0"},
        {-INFINITY, "0"}, {NAN, "0"},     {1e20, "100000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(fnum(c.value), c.text) << c.value;
}

TEST(ChartNumbers, NumDropsDecorationAndReadsTheRestOrZero)
{
    // Currency signs, commas, percent signs, blanks and underscores are dropped before reading.
    // What still is no finite number, such as n/a, inf or empty text, counts as 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"$1,200", 1200}, {"n/a", 0}, {"15 %", 15}, {"1_000.5", 1000.5}, {"-3", -3}, {"", 0}, {"inf", 0}, {"nan", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(num(c.text), c.value) << c.text;
}

TEST(ChartNumbers, SliceAnglesAddUpTo360)
{
    // Each value gets its share of 360 degrees: 1, 1, 2 add up to 4, so they take 90, 90 and 180.
    // Without a positive value the circle is split evenly, which gives three negative or zero
    // values 120 each. A value that is not finite takes 0 and leaves the rest to the others.
    const struct {
        std::vector<double> values;
        std::vector<double> sweeps;
    } cases[] = {
        {{1, 1, 2}, {90, 90, 180}},
        {{0, 0}, {180, 180}},
        {{-1, -2, 0}, {120, 120, 120}},
        {{5}, {360}},
        {{NAN, 1, INFINITY}, {0, 360, 0}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(slice_angles(c.values), c.sweeps);

    // Shares of values so large that their sum overflows.
    const auto sweeps = slice_angles(std::vector<double>(400, 1.7e308));
    // Two such values already exceed the range of a double, so a plain sum would be infinite and
    // every share 0. Equal values must still get 360 / 400 = 0.9 degrees each.
    ASSERT_EQ(sweeps.size(), 400u);
    for (double s : sweeps) EXPECT_NEAR(s, 0.9, 1e-9);
}

TEST(ChartLayout, EmptyDatasetsGiveTheTitleAlone)
{
    // Three ways to be empty: nothing at all, a label without a series, and a series without
    // values.
    const ChartData datasets[] = {{}, {{"a"}, {}}, {{}, {ChartSeries{"s", {}}}}};
    for (auto type : {ChartType::Line, ChartType::Bar, ChartType::Pie, ChartType::Area, ChartType::Scatter,
                      ChartType::Donut, ChartType::StackedBar, ChartType::Radar}) {
        for (const auto& data : datasets) {
            const auto titled = build_scene(type, data, "Sales");
            EXPECT_EQ(titled.width, 680);
            EXPECT_EQ(titled.height, 380);
            // With labels but no series the line, area, radar and scatter charts still draw their axes.
            const bool axes_alone = !data.labels.empty() && (type == ChartType::Line || type == ChartType::Area ||
                                                             type == ChartType::Radar || type == ChartType::Scatter);
            if (axes_alone) continue;
            ASSERT_EQ(titled.shapes.size(), 1u) << static_cast<int>(type);
            EXPECT_EQ(std::get<ds::Label>(titled.shapes[0]),
                      (ds::Label{340, 24, "Sales", NativeRole::textPrimary, 15, true, false, NativeAnchor::middle}));
            EXPECT_TRUE(build_scene(type, data, std::nullopt).shapes.empty());
        }
    }
    // An empty title still comes first.
    EXPECT_EQ(std::get<ds::Label>(build_scene(ChartType::Bar, {}, "").shapes.at(0)).text, "");
}

TEST(ChartLayout, ValueAxisTicks)
{
    // Largest bar 87: step 20, axis 0 to 100.
    const auto bar = build_scene(ChartType::Bar, one_series({"a", "b"}, {87, 10}), std::nullopt);
    const std::vector<std::string> ticks = {"0", "20", "40", "60", "80", "100"};
    // Value-axis labels are recognised by their place: they end at x 52, 8 units left of the axis
    // at 60.
    auto tick_labels = [](const ds::NativeDiagramScene& s) {
        std::vector<std::string> out;
        for (const auto& l : all<ds::Label>(s))
            if (l.anchor == NativeAnchor::end && l.x == 52) out.push_back(l.text);
        return out;
    };
    EXPECT_EQ(tick_labels(bar), ticks);
    const auto lines = all<ds::Line>(bar);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0].points, (std::vector<ds::NativePoint>{{60, 316}, {656, 316}}));
    EXPECT_EQ(lines[5].points, (std::vector<ds::NativePoint>{{60, 44}, {656, 44}}));
    EXPECT_EQ(lines[6].points, (std::vector<ds::NativePoint>{{60, 44}, {60, 316}}));
    EXPECT_EQ(lines[6].stroke, NativeRole::muted);

    // All-zero line chart: axis 0 to 1 in fifths.
    const auto zero = build_scene(ChartType::Line, one_series({"a", "b", "c"}, {0, 0, 0}), std::nullopt);
    EXPECT_EQ(tick_labels(zero), (std::vector<std::string>{"0", "0.2", "0.4", "0.6", "0.8", "1"}));
}

TEST(ChartLayout, LinePlacesCategoriesAcrossThePlot)
{
    const auto one = build_scene(ChartType::Line, one_series({"only"}, {4}), std::nullopt);
    const auto dots = all<ds::Ellipse>(one);
    ASSERT_EQ(dots.size(), 1u);
    // A single category has no neighbour to be spaced from and goes to the middle of the plot: (60
    // + 656) / 2 = 358.
    EXPECT_EQ(dots[0].cx, 358);
    EXPECT_EQ(dots[0].fill, NativeRole::accent);

    const auto area = build_scene(ChartType::Area, one_series({"a", "b"}, {0, 10}), std::nullopt);
    const auto polys = all<ds::Polygon>(area);
    ASSERT_EQ(polys.size(), 1u);
    // The outline follows the values from left to right, then drops to the base line and returns.
    // It starts and ends at the same point because the first value is 0.
    EXPECT_EQ(polys[0].points, (std::vector<ds::NativePoint>{{60, 316}, {656, 44}, {656, 316}, {60, 316}}));
}

TEST(ChartLayout, BarValueLabels)
{
    ChartData data{{"a", "b"}, {ChartSeries{"x", {100, 0}}, ChartSeries{"y", {5, 50}}}};
    // Grouped bars: every bar carries its value, zero included.
    const auto grouped = build_scene(ChartType::Bar, data, std::nullopt);
    // Bars are emitted category by category, not series by series: 100 and 5 for a, then 0 and 50
    // for b.
    EXPECT_EQ(texts(grouped, 9), (std::vector<std::string>{"100", "5", "0", "50"}));
    const auto rects = all<ds::Rect>(grouped);
    ASSERT_GE(rects.size(), 4u);
    EXPECT_EQ(rects[0].fill, NativeRole::accent);
    EXPECT_EQ(rects[1].fill, NativeRole::accentSoft);
    // Stacked: the 5 segment is under 14 units tall and goes unlabelled.
    const auto stacked = build_scene(ChartType::StackedBar, data, std::nullopt);
    // The taller stack reaches 105. Even on an axis ending right there, the 5 would get 5 / 105 of
    // the 272 units of plot height, about 13, which is below the limit of 14.
    EXPECT_EQ(texts(stacked, 9), (std::vector<std::string>{"100", "50"}));
}

TEST(ChartLayout, PieSlicesAndLegend)
{
    const auto pie = build_scene(ChartType::Pie, one_series({"a", "b", "c"}, {1, 1, 2}), std::nullopt);
    // The percentages come first and the legend names after them, in the order of the slices.
    EXPECT_EQ(texts(pie, 11), (std::vector<std::string>{"25%", "25%", "50%", "a", "b", "c"}));
    const auto polys = all<ds::Polygon>(pie);
    ASSERT_EQ(polys.size(), 3u);
    // A quarter slice: 15 segments of the rim and the centre.
    EXPECT_EQ(polys[0].points.size(), 17u);
    // The first slice starts straight above the centre (220, 210), at a radius of 130. Its 15
    // segments need 16 rim points, and the centre closes the polygon as the 17th.
    EXPECT_NEAR(polys[0].points.front().x, 220, 1e-9);
    EXPECT_NEAR(polys[0].points.front().y, 80, 1e-9);
    EXPECT_EQ(polys[0].points.back(), (ds::NativePoint{220, 210}));
    EXPECT_EQ(polys[2].fill, NativeRole::muted);

    const auto donut = build_scene(ChartType::Donut, one_series({"a", "b"}, {0, -3}), std::nullopt);
    // Neither value is positive, so the even split shows up here as 50% each.
    EXPECT_EQ(texts(donut, 11), (std::vector<std::string>{"50%", "50%", "a", "b"}));

    const auto thin = build_scene(ChartType::Pie, one_series({"a", "b"}, {3, 97}), std::nullopt);
    // The 3% slice is too narrow for a percentage but keeps its name in the legend.
    EXPECT_EQ(texts(thin, 11), (std::vector<std::string>{"97%", "a", "b"}));
}

TEST(ChartLayout, OneSeriesRadarIsAccent)
{
    const auto radar = build_scene(ChartType::Radar, one_series({"a", "b", "c"}, {1, 2, 3}, "team"), std::nullopt);
    const auto polys = all<ds::Polygon>(radar);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].fill, NativeRole::accent);
    const auto rects = all<ds::Rect>(radar);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].fill, NativeRole::accent);
    EXPECT_EQ(rects[0].x, 430);
    // Four rings and one spoke per axis; the first axis points straight up with a centred label.
    EXPECT_EQ(all<ds::Line>(radar).size(), 7u);
    const auto labels = all<ds::Label>(radar);
    EXPECT_EQ(labels[0].anchor, NativeAnchor::middle);
    // The three axes stand 120 degrees apart. The second points to the right, so its label starts
    // at the tip, and the third points to the left, so its label ends there; both texts run away
    // from the chart.
    EXPECT_EQ(labels[1].anchor, NativeAnchor::start);
    EXPECT_EQ(labels[2].anchor, NativeAnchor::end);
}

TEST(ChartLayout, ScatterReadsLabelsAsPositions)
{
    const auto scatter = build_scene(ChartType::Scatter, one_series({"$1,200", "n/a"}, {1, 0}), std::nullopt);
    const auto dots = all<ds::Ellipse>(scatter);
    ASSERT_EQ(dots.size(), 2u);
    // The labels are read as numbers: $1,200 becomes 1200 and n/a becomes 0. The x axis runs from
    // 0 to 1200, so the dots land on its right and left ends.
    EXPECT_EQ(dots[0].cx, 656);
    EXPECT_EQ(dots[1].cx, 60);
    EXPECT_EQ(dots[0].rx, 4);
    std::vector<std::string> x_ticks;
    // Only the labels of the x axis sit at y 332, just below the plot.
    for (const auto& l : all<ds::Label>(scatter))
        if (l.y == 332) x_ticks.push_back(l.text);
    EXPECT_EQ(x_ticks, (std::vector<std::string>{"0", "200", "400", "600", "800", "1000", "1200"}));
}

TEST(ChartLayout, LegendOfLongNamesStartsLeftOfTheCanvas)
{
    // The names differ by one letter, which accounts for the 7 units between the two widths.
    ChartData data{{"a"}, {ChartSeries{std::string(60, 'n'), {1}}, ChartSeries{std::string(61, 'm'), {2}}}};
    const auto rects = all<ds::Rect>(build_scene(ChartType::Line, data, std::nullopt));
    ASSERT_EQ(rects.size(), 2u);
    // Widths 456 and 463: (680 - 919) / 2 truncates to -119.
    EXPECT_EQ(rects[0].x, -119);
    EXPECT_EQ(rects[1].x, -119 + 456);
    EXPECT_EQ(rects[0].y, 356);
}

TEST(ChartLayout, HostileValuesGiveFiniteScenes)
{
    // Each set strains a different step: values that are not finite, sums beyond the range of a
    // double, purely negative data, and two neighbouring doubles. At 1e15 the spacing between
    // doubles is 0.125, so adding a much smaller tick step would leave the number unchanged.
    const std::vector<std::vector<double>> value_sets = {
        {INFINITY, NAN, -1e308, 1.7e308},
        {1.7e308, 1.7e308},
        {-1.7e308, -1e308},
        {1e15, 1e15 + 0.125},
        {-INFINITY, -INFINITY},
    };
    // The first set matters to the scatter chart, which reads labels as positions. The others also
    // leave the number of labels different from the number of values in some combinations.
    const std::vector<std::string> label_sets[] = {{"inf", "nan", "-1e308", "1.7e308"}, {"1e306"}, {"a", "b"}};
    for (auto type : {ChartType::Line, ChartType::Bar, ChartType::Pie, ChartType::Area, ChartType::Scatter,
                      ChartType::Donut, ChartType::StackedBar, ChartType::Radar}) {
        for (const auto& values : value_sets) {
            for (const auto& labels : label_sets) {
                // Both series hold the same values, so stacking adds the large ones to each other
                // and can overflow where one series alone would not.
                ChartData data{labels, {ChartSeries{"a", values}, ChartSeries{"b", values}}};
                const auto scene = build_scene(type, data, "t");
                EXPECT_EQ(scene.width, 680);
                EXPECT_EQ(scene.height, 380);
                // A bound on the shape count catches a tick loop that emits far too many lines
                // before it stops.
                EXPECT_LT(scene.shapes.size(), 5000u);
                auto finite = [](double v) { return std::isfinite(v); };
                for (const auto& shape : scene.shapes) {
                    if (const auto* r = std::get_if<ds::Rect>(&shape)) {
                        EXPECT_TRUE(finite(r->x) && finite(r->y) && finite(r->w) && finite(r->h));
                    } else if (const auto* l = std::get_if<ds::Line>(&shape)) {
                        for (const auto& p : l->points) EXPECT_TRUE(finite(p.x) && finite(p.y));
                    } else if (const auto* p = std::get_if<ds::Polygon>(&shape)) {
                        for (const auto& q : p->points) EXPECT_TRUE(finite(q.x) && finite(q.y));
                    } else if (const auto* e = std::get_if<ds::Ellipse>(&shape)) {
                        EXPECT_TRUE(finite(e->cx) && finite(e->cy));
                    } else if (const auto* t = std::get_if<ds::Label>(&shape)) {
                        EXPECT_TRUE(finite(t->x) && finite(t->y)) << t->text;
                        // Category names are shown as written; numbers never read "inf" or "nan".
                        if (std::find(labels.begin(), labels.end(), t->text) == labels.end()) {
                            EXPECT_EQ(t->text.find("inf"), std::string::npos);
                            EXPECT_EQ(t->text.find("nan"), std::string::npos);
                        }
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace vorn_parse::chart
