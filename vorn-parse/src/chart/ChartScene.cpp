/*
 * Lays out chart data as a flat list of positioned shapes with colour roles instead of colours.
 * build_scene adds the title, calls one scene_ function for the chart type and finally replaces
 * coordinates that are not finite. Those functions share a SceneOut that collects shapes in call
 * order, and the axis charts also share nice_scale and scene_y_axis, so that marks and grid lines
 * use the same mapping. Values are cleaned by usable or value_at on the way in. Charts without the
 * labels or values they need add no shapes, which leaves a scene with at most its title.
 */
#include "vorn-parse/src/chart/ChartScene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "vorn-parse/src/text/Decimal.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::chart {

namespace ds = diagram_scene;
using ds::NativeAnchor;
using ds::NativeRole;

namespace {

// Values beyond this are pulled in so that a nice scale of them (and a stacked sum) stays finite.
constexpr double kValueBound = 1e306;
// A scale whose tick count would pass this is drawn with its two ends only.
constexpr double kMaxTicks = 1000;

// Width and height are the differences of the edges, 656 - 60 and 316 - 44, written out by hand;
// change them together or marks will miss the axes.
constexpr double kPlotLeft = 60, kPlotRight = 656, kPlotWidth = 596;
constexpr double kPlotTop = 44, kPlotBottom = 316, kPlotHeight = 272;
constexpr double kTickBaseline = 332;

constexpr NativeRole kPalette[] = {NativeRole::accent, NativeRole::accentSoft, NativeRole::muted, NativeRole::stroke,
                                   NativeRole::textSecondary};

// Colours repeat after five entries: series 0 and series 5 look the same. The 5 must follow the
// length of kPalette.
NativeRole palette(std::size_t k) { return kPalette[k % 5]; }

double usable(double v)
{
    // NaN and both infinities become 0, because clamp would let NaN through and an infinite value
    // would ruin the scale for the others.
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -kValueBound, kValueBound);
}

double value_at(const ChartSeries& series, std::size_t i)
{
    // A series may be shorter than the label list; the missing entries are read as 0.
    return i < series.values.size() ? usable(series.values[i]) : 0.0;
}

double to_radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// A nice round scale over [a, b].
struct Scale {
    // low and high are multiples of step that enclose the data. range is at least 1e-9, so callers
    // divide by it without a check.
    double low = 0, high = 1, range = 1, step = 1;
};

// Aims at about five intervals and rounds the step to 1, 2, 5 or 10 times a power of ten. For [0,
// 47] the raw step is 9.4, which becomes 10, and the scale runs from 0 to 50.
Scale nice_scale(double a, double b)
{
    double span = b - a;
    // Equal ends would give log10(0) below, so a flat range borrows the size of its value, or 1
    // when that is smaller.
    if (std::fabs(span) < 1e-9) span = std::max(std::fabs(b), 1.0);
    const double raw = span / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / magnitude;
    const double nice = f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10;
    const double step = nice * magnitude;
    Scale s;
    s.low = step * std::floor(a / step);
    s.high = step * std::ceil(b / step);
    // Both ends can land on the same multiple: [7, 7] gets step 1 with low and high at 7, and this
    // floor prevents a division by zero.
    s.range = std::max(s.high - s.low, 1e-9);
    s.step = std::fabs(step) < 1e-12 ? 1 : step;
    return s;
}

// Number of tick intervals over [low, high], halves away from zero, at least 1 and bounded.
long tick_count(double low, double high, double step)
{
    // Rounding absorbs floating-point error, so a quotient of 4.9999999 still counts as 5
    // intervals. The test comes before the cast because converting a huge double to long is
    // undefined.
    const double n = std::round((high - low) / step);
    if (!std::isfinite(n) || n > kMaxTicks) return 1;
    return std::max(static_cast<long>(n), 1L);
}

// Collects the shapes of one scene. Each method appends a single shape with the stroke and corner
// settings charts use, and build_scene moves the finished list out.
class SceneOut {
public:
    void seg(NativeRole role, double x1, double y1, double x2, double y2)
    {
        shapes.emplace_back(ds::Line{{{x1, y1}, {x2, y2}}, role, 1, false});
    }
    void label(std::string text, NativeRole role, bool bold, NativeAnchor anchor, double x, double y, double size)
    {
        ds::Label l;
        l.x = x;
        l.y = y;
        l.text = std::move(text);
        l.role = role;
        l.size = size;
        l.bold = bold;
        l.anchor = anchor;
        shapes.emplace_back(std::move(l));
    }
    void rect(double x, double y, double w, double h, double corner, NativeRole colour)
    {
        shapes.emplace_back(ds::Rect{x, y, w, h, corner, colour, colour, 1});
    }
    void polyline(std::vector<ds::NativePoint> points, NativeRole stroke, double width)
    {
        shapes.emplace_back(ds::Line{std::move(points), stroke, width, false});
    }
    void polygon(std::vector<ds::NativePoint> points, NativeRole fill, NativeRole stroke)
    {
        shapes.emplace_back(ds::Polygon{std::move(points), fill, stroke});
    }
    void dot(double cx, double cy, double r, NativeRole fill)
    {
        shapes.emplace_back(ds::Ellipse{cx, cy, r, r, fill, std::nullopt});
    }

    std::vector<ds::NativeShape> shapes;
};

// Draws a grid line and a number for each tick, then the two axis lines. Callers must pass the
// scale they place their marks with, or marks and numbers disagree.
void scene_y_axis(SceneOut& out, double low, double high, double step)
{
    const long n = tick_count(low, high, step);
    const double range = std::max(high - low, 1e-9);
    for (long i = 0; i <= n; ++i) {
        const double v = low + static_cast<double>(i) * step;
        // Pixel y grows downwards, so the value is subtracted from the bottom edge. On a scale
        // from 0 to 50 the value 20 lies at 316 - 0.4 * 272 = 207.2.
        const double y = kPlotBottom - (v - low) / range * kPlotHeight;
        out.seg(NativeRole::surfaceAlt, kPlotLeft, y, kPlotRight, y);
        out.label(fnum(v), NativeRole::textSecondary, false, NativeAnchor::end, 52, y + 3, 10);
    }
    out.seg(NativeRole::muted, kPlotLeft, kPlotTop, kPlotLeft, kPlotBottom);
    out.seg(NativeRole::muted, kPlotLeft, kPlotBottom, kPlotRight, kPlotBottom);
}

std::vector<std::string> series_names(const ChartData& data)
{
    std::vector<std::string> names;
    names.reserve(data.series.size());
    for (const auto& s : data.series) names.push_back(s.name);
    return names;
}

void scene_legend(SceneOut& out, const std::vector<std::string>& names)
{
    long long total = 0;
    // Text is not measured: a character is taken as 7 units wide, plus 36 for swatch and gaps.
    // Characters are counted rather than bytes, so accented names do not take extra room.
    for (const auto& name : names) total += 7 * static_cast<long long>(text::char_count(name)) + 36;
    // Centres the row in a width of 680. Two names of five characters need 71 each, so they start
    // at 269 and 340.
    long long x = (680 - total) / 2;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const double fx = static_cast<double>(x);
        out.rect(fx, 356, 12, 12, 2, palette(k));
        out.label(names[k], NativeRole::textPrimary, false, NativeAnchor::start, fx + 16, 366, 11);
        // Must use the same width formula as the total above, or the legend is no longer centred.
        x += 7 * static_cast<long long>(text::char_count(names[k])) + 36;
    }
}

// colours is passed apart from names because the two can differ: the pie passes at least 2 to get
// palette colours, while the radar passes its series count.
void scene_legend_vertical(SceneOut& out, const std::vector<std::string>& names, std::size_t colours)
{
    for (std::size_t k = 0; k < names.size(); ++k) {
        const double y = 80 + 22 * static_cast<double>(k);
        out.rect(430, y, 12, 12, 2, colours < 2 ? NativeRole::accent : palette(k));
        out.label(names[k], NativeRole::textPrimary, false, NativeAnchor::start, 448, y + 11, 11);
    }
}

NativeRole series_colour(const ChartData& data, std::size_t k)
{
    // Must agree with the legends, which colour entry k with palette(k).
    return data.series.size() < 2 ? NativeRole::accent : palette(k);
}

void scene_line(SceneOut& out, const ChartData& data, bool area)
{
    const std::size_t n = data.labels.size();
    if (n == 0) return;
    // Both ends start at 0, so zero is part of the value axis even when the values lie far from
    // it.
    double a = 0, b = 0;
    for (const auto& s : data.series)
        for (double raw : s.values) {
            const double v = usable(raw);
            a = std::min(a, v);
            b = std::max(b, v);
        }
    // Holds just when all values are 0 or there are none; the axis then runs from 0 to 1.
    if (b <= a) b = a + 1;
    const Scale scale = nice_scale(a, b);
    scene_y_axis(out, scale.low, scale.high, scale.step);
    auto x_of = [n](std::size_t i) {
        // A single label sits in the middle of the plot, at 358, since dividing by n - 1 would be
        // a division by zero. Three labels lie at 60, 358 and 656.
        return n == 1 ? kPlotLeft + 298 : kPlotLeft + static_cast<double>(i) / static_cast<double>(n - 1) * kPlotWidth;
    };
    for (std::size_t i = 0; i < n; ++i)
        out.label(data.labels[i], NativeRole::textSecondary, false, NativeAnchor::middle, x_of(i), kTickBaseline, 10);
    for (std::size_t k = 0; k < data.series.size(); ++k) {
        const auto& s = data.series[k];
        const NativeRole colour = series_colour(data, k);
        std::vector<ds::NativePoint> points;
        points.reserve(s.values.size() + 2);
        for (std::size_t i = 0; i < s.values.size(); ++i)
            points.push_back({x_of(i), kPlotBottom - (usable(s.values[i]) - scale.low) / scale.range * kPlotHeight});
        // The area follows the points and returns along the bottom edge of the plot. It is built
        // from a copy, as the points are needed again for the line and dots that are added after
        // it.
        if (area && !points.empty()) {
            auto outline = points;
            outline.push_back({points.back().x, kPlotBottom});
            outline.push_back({points.front().x, kPlotBottom});
            out.polygon(std::move(outline), colour, colour);
        }
        out.polyline(points, colour, 2);
        for (const auto& p : points) out.dot(p.x, p.y, 2.5, colour);
    }
    if (data.series.size() >= 2) scene_legend(out, series_names(data));
}

void scene_bar(SceneOut& out, const ChartData& data, bool stacked)
{
    const std::size_t n = data.labels.size(), s = data.series.size();
    if (n == 0 || s == 0) return;
    // Negative values count as 0: bars grow upwards from the bottom edge, and the scale below
    // starts at 0.
    auto clamped = [&](std::size_t k, std::size_t i) { return std::max(value_at(data.series[k], i), 0.0); };
    double b = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double sum = 0;
        for (std::size_t k = 0; k < s; ++k) {
            // Stacked bars need room for the total of each label, grouped ones for the largest
            // single value. With 3 and 4 under one label that is 7 against 4. The running sum is
            // capped because several values near the bound could overflow.
            if (stacked)
                sum = std::min(sum + clamped(k, i), kValueBound);
            else
                b = std::max(b, clamped(k, i));
        }
        if (stacked) b = std::max(b, sum);
    }
    // With nothing above 0, nice_scale(0, 0) would put both ends of the axis at 0.
    if (b <= 0) b = 1;
    const Scale scale = nice_scale(0, b);
    scene_y_axis(out, scale.low, scale.high, scale.step);
    const double slot = kPlotWidth / static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double left = kPlotLeft + static_cast<double>(i) * slot;
        out.label(data.labels[i], NativeRole::textSecondary, false, NativeAnchor::middle, left + slot / 2,
                  kTickBaseline, 10);
        if (!stacked) {
            // The bars of a label share 70% of its slot and are centred in it. Four labels and two
            // series give slots of 149, a group of 104.3 and bars of 52.15, the first starting
            // 22.35 into the slot.
            const double group = 0.7 * slot, w = group / static_cast<double>(s);
            for (std::size_t k = 0; k < s; ++k) {
                const double v = clamped(k, i), h = v / scale.range * kPlotHeight;
                const double x = left + (slot - group) / 2 + static_cast<double>(k) * w;
                // With many labels a bar can become thinner than one unit; it is widened to 1 so
                // that it stays visible.
                out.rect(x, kPlotBottom - h, std::max(w, 1.0), h, 0, series_colour(data, k));
                out.label(fnum(v), NativeRole::textSecondary, false, NativeAnchor::middle, x + w / 2,
                          kPlotBottom - h - 3, 9);
            }
        } else {
            const double w = 0.6 * slot, x = left + (slot - w) / 2;
            // Top of the stack so far. Each part moves it up by its own height before drawing, so
            // series 0 is at the bottom.
            double y = kPlotBottom;
            for (std::size_t k = 0; k < s; ++k) {
                const double v = clamped(k, i), h = v / scale.range * kPlotHeight;
                y -= h;
                out.rect(x, y, w, h, 0, series_colour(data, k));
                // A part lower than 14 has too little room for its 9-unit number and goes without
                // one.
                if (h >= 14)
                    out.label(fnum(v), NativeRole::onAccent, false, NativeAnchor::middle, x + w / 2, y + h / 2 + 3, 9);
            }
        }
    }
    if (s >= 2) scene_legend(out, series_names(data));
}

// As y grows downwards, rising angles run clockwise: -90 is the top, 0 the right side and 90 the
// bottom.
ds::NativePoint polar(double cx, double cy, double r, double degrees)
{
    return {cx + r * std::cos(to_radians(degrees)), cy + r * std::sin(to_radians(degrees))};
}

void scene_pie(SceneOut& out, const ChartData& data, bool donut)
{
    // Only the first series is drawn. The check must precede the front() calls, which are
    // undefined on an empty vector.
    if (data.series.empty() || data.series.front().values.empty()) return;
    const auto& values = data.series.front().values;
    const std::vector<double> sweeps = slice_angles(values);
    constexpr double cx = 220, cy = 210, outer = 130, inner = 71.5;
    double start = -90;
    for (std::size_t i = 0; i < sweeps.size(); ++i) {
        const double sweep = sweeps[i], end = start + sweep;
        // The arc is drawn as straight pieces of about 6 degrees at most: a quarter takes 15, a
        // full circle 60. The minimum of 1 keeps the division by steps valid for a slice of zero
        // width.
        const double segments = std::max(std::ceil(std::fabs(end - start) / 6), 1.0);
        const int steps = static_cast<int>(std::min(segments, 60.0));
        std::vector<ds::NativePoint> outline;
        outline.reserve(2 * static_cast<std::size_t>(steps) + 2);
        for (int j = 0; j <= steps; ++j) outline.push_back(polar(cx, cy, outer, start + (end - start) * j / steps));
        // A donut slice returns along the inner radius in reverse, which keeps the outline from
        // crossing itself; a pie slice closes through the centre.
        if (donut)
            for (int j = steps; j >= 0; --j) outline.push_back(polar(cx, cy, inner, start + (end - start) * j / steps));
        else
            outline.push_back({cx, cy});
        out.polygon(std::move(outline), palette(i), NativeRole::onAccent);
        const double p = sweep / 360 * 100;
        // Slices under 4%, or 14.4 degrees, are too narrow for a label.
        if (p >= 4) {
            // 100.75 is the middle of the ring, halfway between 71.5 and 130; in a full pie the
            // label sits at 0.62 of the radius.
            const double r = donut ? 100.75 : 80.6;
            const auto at = polar(cx, cy, r, start + sweep / 2);
            // Each share is rounded by itself, so the printed percentages need not add up to 100.
            out.label(fnum(std::nearbyint(p)) + "%", NativeRole::onAccent, false, NativeAnchor::middle, at.x, at.y + 3,
                      11);
        }
        start = end;
    }
    scene_legend_vertical(out, data.labels, std::max<std::size_t>(values.size(), 2));
}

void scene_radar(SceneOut& out, const ChartData& data)
{
    const std::size_t n = data.labels.size();
    if (n == 0) return;
    constexpr double cx = 230, cy = 210, R = 130;
    // Spreads the axes evenly, starting at the top: four labels give -90, 0, 90 and 180 degrees.
    auto theta = [n](std::size_t i) { return static_cast<double>(i) * 360 / static_cast<double>(n) - 90; };
    double m = 0;
    for (const auto& s : data.series)
        for (double v : s.values) m = std::max(m, usable(v));
    // m is the value at the outer ring and a divisor below, so it must not be 0.
    if (m <= 0) m = 1;
    for (double f : {0.25, 0.5, 0.75, 1.0}) {
        std::vector<ds::NativePoint> ring;
        ring.reserve(n + 1);
        for (std::size_t i = 0; i < n; ++i) ring.push_back(polar(cx, cy, f * R, theta(i)));
        // A polyline does not close itself, so the first point is repeated. The polygons further
        // down need no such point.
        ring.push_back(ring.front());
        out.polyline(std::move(ring), NativeRole::surfaceAlt, 1);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto tip = polar(cx, cy, R, theta(i));
        out.seg(NativeRole::muted, cx, cy, tip.x, tip.y);
        const auto at = polar(cx, cy, 1.12 * R, theta(i));
        // Labels grow away from the chart. The band of one unit around the centre at 230 catches
        // the top and bottom axes, whose computed x is not exactly 230.
        const NativeAnchor anchor = at.x > 231 ? NativeAnchor::start : at.x < 229 ? NativeAnchor::end : NativeAnchor::middle;
        out.label(data.labels[i], NativeRole::textSecondary, false, anchor, at.x, at.y + 3, 10);
    }
    for (std::size_t k = 0; k < data.series.size(); ++k) {
        std::vector<ds::NativePoint> points;
        points.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            points.push_back(polar(cx, cy, std::max(value_at(data.series[k], i), 0.0) / m * R, theta(i)));
        out.polygon(std::move(points), series_colour(data, k), series_colour(data, k));
    }
    scene_legend_vertical(out, series_names(data), data.series.size());
}

void scene_scatter(SceneOut& out, const ChartData& data)
{
    if (data.labels.empty()) return;
    std::vector<double> xs;
    xs.reserve(data.labels.size());
    // The labels serve as the x values here: num strips signs such as "$" or "%", and text that is
    // no number counts as 0.
    for (const auto& label : data.labels) xs.push_back(std::clamp(num(label), -kValueBound, kValueBound));
    // These are iterators into xs, so xs must not change while they are used. Dereferencing them
    // relies on the early return for empty labels.
    const auto [x_min, x_max] = std::minmax_element(xs.begin(), xs.end());
    bool any = false;
    double y_min = 0, y_max = 1;
    for (const auto& s : data.series)
        for (double raw : s.values) {
            const double v = usable(raw);
            // The first value replaces both starting ends, so unlike in the line chart zero is not
            // forced into the range. Without any value the axis stays at 0 to 1.
            y_min = any ? std::min(y_min, v) : v;
            y_max = any ? std::max(y_max, v) : v;
            any = true;
        }
    const Scale xs_scale = nice_scale(*x_min, *x_max);
    const Scale ys_scale = nice_scale(y_min, y_max);
    scene_y_axis(out, ys_scale.low, ys_scale.high, ys_scale.step);
    const long n = tick_count(xs_scale.low, xs_scale.high, xs_scale.step);
    for (long i = 0; i <= n; ++i) {
        const double v = xs_scale.low + static_cast<double>(i) * xs_scale.step;
        out.label(fnum(v), NativeRole::textSecondary, false, NativeAnchor::middle,
                  kPlotLeft + (v - xs_scale.low) / xs_scale.range * kPlotWidth, kTickBaseline, 10);
    }
    for (std::size_t k = 0; k < data.series.size(); ++k) {
        const auto& s = data.series[k];
        for (std::size_t i = 0; i < s.values.size(); ++i) {
            // A value without a label of its own is placed at x 0, which may lie outside the axis
            // range.
            const double x = i < xs.size() ? xs[i] : 0.0;
            out.dot(kPlotLeft + (x - xs_scale.low) / xs_scale.range * kPlotWidth,
                    kPlotBottom - (usable(s.values[i]) - ys_scale.low) / ys_scale.range * kPlotHeight, 4,
                    series_colour(data, k));
        }
    }
    if (data.series.size() >= 2) scene_legend(out, series_names(data));
}

double finite_or_zero(double v) { return std::isfinite(v) ? v : 0.0; }

// A coordinate can still overflow where the layout reaches outside its own range (a scatter dot
// at x 0 on a one-point axis): such numbers are written as 0 rather than handed to the renderer.
void make_finite(std::vector<ds::NativeShape>& shapes)
{
    auto fix_points = [](std::vector<ds::NativePoint>& points) {
        for (auto& p : points) p = {finite_or_zero(p.x), finite_or_zero(p.y)};
    };
    for (auto& shape : shapes) {
        // Covers the five shape types SceneOut creates. A new type needs its own branch here,
        // otherwise its coordinates pass unchecked. Radii, line widths and text sizes are
        // constants of the layout and need no check.
        if (auto* r = std::get_if<ds::Rect>(&shape)) {
            for (double* v : {&r->x, &r->y, &r->w, &r->h}) *v = finite_or_zero(*v);
        } else if (auto* l = std::get_if<ds::Line>(&shape)) {
            fix_points(l->points);
        } else if (auto* p = std::get_if<ds::Polygon>(&shape)) {
            fix_points(p->points);
        } else if (auto* e = std::get_if<ds::Ellipse>(&shape)) {
            e->cx = finite_or_zero(e->cx);
            e->cy = finite_or_zero(e->cy);
        } else if (auto* t = std::get_if<ds::Label>(&shape)) {
            t->x = finite_or_zero(t->x);
            t->y = finite_or_zero(t->y);
        }
    }
}

} // namespace

std::string fnum(double value)
{
    if (!std::isfinite(value)) return "0";
    // Large enough for any double: the longest fixed form has a sign, 309 digits, a point and two
    // decimals, 313 characters in all. That is why the error code of to_chars is not examined.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    std::string text(buf, res.ptr);
    while (!text.empty() && text.back() == '0') text.pop_back();
    // Two decimals are always written, so removing zeros stops at the point at the latest:
    // "100.00" becomes "100." and then "100", while "2.50" becomes "2.5".
    if (!text.empty() && text.back() == '.') text.pop_back();
    // Small negative values round to "-0.00" and end up here as "-0".
    if (text == "-0" || text.empty()) return "0";
    return text;
}

double decorated_number(std::string_view text)
{
    // Drops spaces, currency and percent signs and digit separators, so "$1,250.50" reads as
    // 1250.5. A percent sign does not scale the number: "45%" is 45.
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '$' && c != '%' && c != ',' && c != '_') cleaned += c;
    return text::read_decimal(cleaned).value_or(0.0);
}

double num(std::string_view text)
{
    // Same reading as decorated_number, with the added promise that the result is finite.
    const double v = decorated_number(text);
    return std::isfinite(v) ? v : 0.0;
}

// Gives one angle per value, in order and adding up to 360 degrees. {1, 1, 2} gives 90, 90 and
// 180; negative values get no angle.
std::vector<double> slice_angles(const std::vector<double>& values)
{
    std::vector<double> sweeps;
    if (values.empty()) return sweeps;
    std::vector<double> clamped;
    clamped.reserve(values.size());
    double total = 0;
    for (double v : values) {
        clamped.push_back(std::max(usable(v), 0.0));
        total += clamped.back();
    }
    if (!std::isfinite(total)) {
        // Huge values overflow the sum: the shares are the same on a smaller scale.
        total = 0;
        // The values are bounded by 1e306, so after scaling each is at most about 1e6 and the new
        // sum stays finite. clamped is changed in place because the shares below must use the same
        // scale as total.
        for (double& v : clamped) total += (v *= 1e-300);
    }
    const double even = 360.0 / static_cast<double>(values.size());
    double used = 0;
    for (std::size_t i = 0; i + 1 < clamped.size(); ++i) {
        // If no value is positive there are no shares to compute, and all slices get the same
        // angle.
        sweeps.push_back(total > 0 ? clamped[i] / total * 360 : even);
        used += sweeps.back();
    }
    // The last slice takes what is left rather than its own quotient, so rounding errors cannot
    // leave a gap in the circle.
    sweeps.push_back(360 - used);
    return sweeps;
}

ds::NativeDiagramScene build_scene(ChartType type, const ChartData& data, const std::optional<std::string>& title)
{
    SceneOut out;
    if (title) out.label(*title, NativeRole::textPrimary, true, NativeAnchor::middle, 340, 24, 15);
    switch (type) {
    case ChartType::Line: scene_line(out, data, false); break;
    case ChartType::Area: scene_line(out, data, true); break;
    case ChartType::Bar: scene_bar(out, data, false); break;
    case ChartType::StackedBar: scene_bar(out, data, true); break;
    case ChartType::Pie: scene_pie(out, data, false); break;
    case ChartType::Donut: scene_pie(out, data, true); break;
    case ChartType::Radar: scene_radar(out, data); break;
    case ChartType::Scatter: scene_scatter(out, data); break;
    }
    // Must run after all shapes are added, since it corrects just what is in the list at this
    // moment.
    make_finite(out.shapes);
    return {kWidth, kHeight, std::move(out.shapes)};
}

} // namespace vorn_parse::chart
