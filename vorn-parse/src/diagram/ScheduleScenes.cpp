// Gantt charts, timelines and user journeys: items along a horizontal time or step axis.
#include "vorn-parse/src/diagram/SceneCanvas.h"

#include <cstdio>
#include <limits>

namespace vorn_parse::diagram {

namespace {

using namespace scene;

// "2024-03-05" for a day counted from 1970-01-01, proleptic Gregorian.
std::string date_text(std::int64_t days)
{
    // Moves the zero point to 0000-03-01, so that a leap day falls at the end of its year. Day
    // 19787 becomes 739255, which is day 8770 of era 5, year 24 of that era, day 4 of the year:
    // 2024-03-05.
    days += 719468;
    // An era is 400 years or 146097 days. Division truncates towards zero, so negative values are
    // shifted first to round down: -1 belongs to era -1, not 0.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t day_of_era = days - era * 146097;
    const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    // Months are counted from March as 0; five months in a row from there last 153 days, which
    // turns the day of the year into a month without a table.
    const std::int64_t mp = (5 * day_of_year + 2) / 153;
    const std::int64_t day = day_of_year - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close a year that began in March, so they belong to the next calendar
    // year.
    const std::int64_t year = year_of_era + era * 400 + (month <= 2);
    char text[80];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(year), static_cast<long long>(month),
                  static_cast<long long>(day));
    return text;
}

} // namespace

DiagramScene scene_gantt(const Gantt& model)
{
    if (model.tasks.empty()) return {};
    std::int64_t lo = std::numeric_limits<std::int64_t>::max();
    std::int64_t hi = std::numeric_limits<std::int64_t>::min();
    std::int64_t lw = 0;
    std::int64_t rows = 0;
    for (std::size_t i = 0; i < model.tasks.size(); ++i) {
        const GanttTask& task = model.tasks[i];
        lo = std::min(lo, task.start);
        hi = std::max(hi, task.start + task.duration);
        lw = std::max(lw, text_box_width(task.label));
        // Must stay the same test as in the drawing loop below, as `rows` fixes the grid's length
        // and the scene's height. A section that resumes after another one gets its header again.
        const bool header = task.section && (i == 0 || model.tasks[i - 1].section != task.section);
        rows += header ? 2 : 1;
    }
    // Tasks that all start together with duration 0 would give a span of 0, and the next line
    // divides by it.
    const std::int64_t span = std::max<std::int64_t>(hi - lo, 1);
    // Units per axis step, aiming at a chart 600 wide: a span of 30 gives 20. A span of 10 is held
    // at 40, and one of 200 is raised to 6, which widens the chart to 1200.
    const std::int64_t scale = std::clamp<std::int64_t>(600 / span, 6, 40);
    const std::int64_t x0 = lw + 32;

    Canvas canvas;
    // Rounds 72 / scale up, so that neighbouring date labels stand at least 72 units apart: at
    // scale 20 the step is 4 days, or 80 units.
    const std::int64_t smallest_step = model.dates ? (scale + 71) / scale : 1;
    const std::int64_t step = std::max(span / 8, smallest_step);
    for (std::int64_t k = 0, v = lo; v <= hi; ++k, v += step) {
        const std::int64_t x = x0 + k * step * scale;
        canvas.line({x, 42}, {x, rows * 26 + 42}, NativeRole::surfaceAlt, 1);
        canvas.label(x, 36, model.dates ? date_text(v) : std::to_string(v), NativeRole::textSecondary, 10,
                     NativeAnchor::middle);
    }
    std::int64_t top = 42;
    for (std::size_t i = 0; i < model.tasks.size(); ++i) {
        const GanttTask& task = model.tasks[i];
        if (task.section && (i == 0 || model.tasks[i - 1].section != task.section)) {
            canvas.label(20, top + 17, *task.section, NativeRole::textPrimary, 12, NativeAnchor::start, true);
            top += 26;
        }
        canvas.label(20, top + 17, task.label, NativeRole::textPrimary, 12, NativeAnchor::start);
        // The bar is placed relative to the earliest start. A task of duration 0 still gets a
        // width of 2 and stays visible.
        canvas.rect({x0 + scale * (task.start - lo), top + 5, std::max<std::int64_t>(task.duration * scale, 2), 16}, 3,
                    NativeRole::muted);
        top += 26;
    }
    // Dates get a wider right margin, since a tick label is centred on its line and may stand at
    // the far end.
    return canvas.finish(span * scale + x0 + (model.dates ? 48 : 20), rows * 26 + 62);
}

DiagramScene scene_timeline(const Timeline& model)
{
    if (model.events.empty()) return {};
    std::int64_t slot = 0;
    for (const TimelineEvent& event : model.events) {
        slot = std::max(slot, text_box_width(event.label));
        if (event.marker) slot = std::max(slot, text_box_width(*event.marker));
    }
    // Every event gets the width of the widest text plus a gap of 12. With a slot of 80 the pitch
    // is 92 and the first centres are 60, 152 and 244.
    const std::int64_t pitch = slot + 12;
    const std::int64_t count = std::int64_t(model.events.size());
    Canvas canvas;
    canvas.line({20, 84}, {count * pitch + 32, 84}, NativeRole::stroke, 1.5, false, NativeMarker::none, NativeMarker::arrow);
    for (std::size_t i = 0; i < model.events.size(); ++i) {
        const TimelineEvent& event = model.events[i];
        const bool above = i % 2 == 0;
        const std::int64_t cx = slot / 2 + 20 + std::int64_t(i) * pitch;
        canvas.line({cx, 84}, {cx, above ? 60 : 108}, NativeRole::accentSoft, 1);
        canvas.ellipse(cx, 84, 5, 5, NativeRole::accent, std::nullopt);
        // An unmarked label takes the place next to the stem that a marker would have; with a
        // marker, the label moves one line further from the axis on either side.
        if (!event.marker) {
            canvas.label(cx, above ? 54 : 122, event.label, NativeRole::textPrimary, 12, NativeAnchor::middle);
            continue;
        }
        canvas.label(cx, above ? 54 : 122, *event.marker, NativeRole::textSecondary, 11, NativeAnchor::middle, true);
        canvas.label(cx, above ? 38 : 138, event.label, NativeRole::textPrimary, 12, NativeAnchor::middle);
    }
    return canvas.finish(count * pitch + 52, 168);
}

DiagramScene scene_journey(const Journey& model)
{
    if (model.tasks.empty()) return {};
    std::vector<Rect> steps; // x and width of each step
    std::int64_t x = 36;
    for (const JourneyTask& task : model.tasks) {
        const std::int64_t w = text_box_width(task.label);
        steps.push_back({x, 0, w, 0});
        x += w + 8;
    }
    const std::int64_t right = steps.back().x + steps.back().w;
    // Higher scores sit higher up: 1 gives y 137 and 5 gives y 49, both inside the lanes, which
    // reach from 38 to 148.
    auto score_y = [](std::int64_t score) { return 159 - 22 * score; };

    Canvas canvas;
    // A lane is a run of neighbouring tasks with equal sections, `last` included. Two absent
    // sections compare equal, so tasks ahead of the first section share one untitled lane.
    for (std::size_t first = 0, lane = 0; first < model.tasks.size(); ++lane) {
        std::size_t last = first;
        while (last + 1 < model.tasks.size() && model.tasks[last + 1].section == model.tasks[first].section) ++last;
        const NativeRole role = lane % 2 == 0 ? NativeRole::surface : NativeRole::onAccent;
        canvas.rect({steps[first].x, 38, steps[last].x + steps[last].w - steps[first].x, 110}, 0, role, role);
        if (model.tasks[first].section)
            canvas.label(steps[first].x, 32, *model.tasks[first].section, NativeRole::textPrimary, 12, NativeAnchor::start,
                         true);
        first = last + 1;
    }
    for (std::int64_t s = 1; s <= 5; ++s) {
        canvas.line({36, score_y(s)}, {right, score_y(s)}, NativeRole::surfaceAlt, 1);
        canvas.label(30, score_y(s) + 4, std::to_string(s), NativeRole::textSecondary, 10, NativeAnchor::end);
    }
    // A single task has no second point to connect to. The line is drawn ahead of the dots, so
    // they cover its corners.
    if (model.tasks.size() > 1) {
        std::vector<Point> points;
        for (std::size_t i = 0; i < model.tasks.size(); ++i)
            points.push_back({steps[i].x + steps[i].w / 2, score_y(model.tasks[i].score)});
        canvas.line(points, NativeRole::muted, 1.5);
    }
    for (std::size_t i = 0; i < model.tasks.size(); ++i) {
        const std::int64_t cx = steps[i].x + steps[i].w / 2;
        canvas.ellipse(cx, score_y(model.tasks[i].score), 6, 6, NativeRole::accent, std::nullopt);
        canvas.label(cx, 164, model.tasks[i].label, NativeRole::textPrimary, 11, NativeAnchor::middle);
    }
    return canvas.finish(right + 20, 192);
}

} // namespace vorn_parse::diagram
