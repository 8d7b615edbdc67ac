// Gantt charts, timelines and user journeys: labelled items along an axis.
#include "vorn-parse/src/diagram/DiagramSource.h"
#include "vorn-parse/src/diagram/GrammarSupport.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::diagram::grammar {

namespace {

// Bounds start values and durations alike, so start + duration stays within two billion and
// scene_gantt can add and scale them in 64 bits without overflow.
constexpr std::int64_t billion = 1'000'000'000;

// The integer parts of a text cut at every '-', when there are `min_parts` to 3 of them.
std::optional<std::vector<std::int64_t>> dash_parts(std::string_view text, std::size_t min_parts)
{
    std::vector<std::int64_t> parts;
    while (true) {
        const std::size_t dash = text.find('-');
        const auto part = read_integer(text.substr(0, dash));
        // The size is tested before the push, so three parts pass and a fourth fails: 2024-03-05
        // is cut into 2024, 3 and 5, while 2024-03-05-1 gives nothing.
        if (!part || parts.size() == 3) return std::nullopt;
        parts.push_back(*part);
        if (dash == std::string_view::npos) break;
        text.remove_prefix(dash + 1);
    }
    if (parts.size() < min_parts) return std::nullopt;
    return parts;
}

// Reads the month without a size check, so `parts` needs at least two entries; both callers ask
// dash_parts for two or three. A two-part value such as 2024-03 passes on its month alone.
bool month_and_day_valid(const std::vector<std::int64_t>& parts)
{
    if (parts[1] < 1 || parts[1] > 12) return false;
    return parts.size() < 3 || (parts[2] >= 1 && parts[2] <= 31);
}

// "section Name" sets the section of the tasks that follow.
bool read_section(std::string_view line, std::optional<std::string>& section)
{
    const auto rest = strip_keyword(line, "section");
    if (!rest) return false;
    // The optional is set even when the trimmed name is empty, and it holds until the next section
    // line replaces it.
    section = std::string(text::trim(*rest));
    return true;
}

} // namespace

// A statement is a section line or a task, cut at the first colon and then at the first comma
// after it: `Plan: 3, 5` gives label Plan, start 3, duration 5. The checks rely on fail and
// fail_quoting not returning, since the values are dereferenced right after them.
Gantt parse_gantt(std::string_view body)
{
    Gantt model;
    enum class Kind { Undecided, Number, Date } start_kind = Kind::Undecided;
    std::optional<std::string> section;
    for_each_statement(body, [&](std::string_view line, std::string_view) {
        if (read_section(line, section)) return;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) fail_quoting("expected `Label: start, duration`, found ", line);
        const std::string_view label = text::trim(line.substr(0, colon));
        if (label.empty()) fail("task label must not be empty");
        const std::string_view values = line.substr(colon + 1);
        const std::size_t comma = values.find(',');
        if (comma == std::string_view::npos) fail("expected `start, duration`");
        const std::string_view start_text = text::trim(values.substr(0, comma));
        const std::string_view duration_text = text::trim(values.substr(comma + 1));

        std::int64_t start = 0;
        Kind kind = Kind::Number;
        // A plain integer wins; other text has to be a full three-part date, so 2024-03 is refused
        // here although a timeline accepts it.
        if (const auto number = read_integer(start_text)) {
            if (*number < -billion || *number > billion) fail_quoting("start value ", start_text, " is out of range");
            start = *number;
        } else {
            const auto parts = dash_parts(start_text, 3);
            if (!parts || (*parts)[0] < 0 || (*parts)[0] > 9999 || !month_and_day_valid(*parts))
                fail_quoting("invalid start value ", start_text, " (expected integer or YYYY-MM-DD)");
            // Dates become day numbers, so the duration counts days and both kinds share one
            // arithmetic; date_text in the scene turns 19787 back into 2024-03-05.
            start = days_from_civil((*parts)[0], (*parts)[1], (*parts)[2]);
            kind = Kind::Date;
        }
        const auto duration = read_integer(duration_text);
        if (!duration) fail_quoting("invalid duration ", duration_text);
        if (*duration < 0) fail("duration must be non-negative");
        if (*duration > billion) fail_quoting("duration ", duration_text, " is out of range");
        // The first task settles the kind for the whole chart, because its tasks share one axis.
        if (start_kind == Kind::Undecided) start_kind = kind;
        else if (start_kind != kind) fail("cannot mix numeric and date start values");
        model.tasks.push_back({section, std::string(label), start, *duration});
    });
    model.dates = start_kind == Kind::Date;
    return model;
}

// Only a number or a date before the first colon makes a marker. `2024-03: Launch` is a marked
// event, while `Launch: beta` stays one unmarked label, colon included.
Timeline parse_timeline(std::string_view body)
{
    Timeline model;
    enum class Sort { Undecided, Marked, Unmarked } marking = Sort::Undecided;
    enum class Kind { Undecided, Number, Date } marker_kind = Kind::Undecided;
    for_each_statement(body, [&](std::string_view line, std::string_view) {
        const std::size_t colon = line.find(':');
        std::optional<Kind> kind;
        std::string_view marker;
        if (colon != std::string_view::npos) {
            marker = text::trim(line.substr(0, colon));
            if (read_integer(marker)) {
                kind = Kind::Number;
            } else if (const auto parts = dash_parts(marker, 2); parts && month_and_day_valid(*parts)) {
                kind = Kind::Date;
            }
        }
        const Sort sort = kind ? Sort::Marked : Sort::Unmarked;
        if (sort == Sort::Marked && text::trim(line.substr(colon + 1)).empty()) fail("event label must not be empty");
        // Text that fails the date test counts as unmarked, so `2024-13: x` after `2024-03: y`
        // ends in the mixing error.
        if (marking == Sort::Undecided) marking = sort;
        else if (marking != sort) fail("cannot mix dated and unmarked events");
        if (!kind) {
            model.events.push_back({std::nullopt, std::string(line)});
            return;
        }
        if (marker_kind == Kind::Undecided) marker_kind = *kind;
        else if (marker_kind != *kind) fail("cannot mix numeric and date markers");
        // The marker is kept as written, not converted, because the scene just prints it.
        model.events.push_back({std::string(marker), std::string(text::trim(line.substr(colon + 1)))});
    });
    return model;
}

Journey parse_journey(std::string_view body)
{
    Journey model;
    std::optional<std::string> section;
    for_each_statement(body, [&](std::string_view line, std::string_view) {
        if (read_section(line, section)) return;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) fail_quoting("expected `Label: score`, found ", line);
        const std::string_view label = text::trim(line.substr(0, colon));
        if (label.empty()) fail("task label must not be empty");
        const std::string_view score_text = text::trim(line.substr(colon + 1));
        const auto score = read_integer(score_text);
        if (!score) fail_quoting("invalid score ", score_text);
        // scene_journey draws guides for 1 to 5 and derives heights from the score, so a value
        // outside that range would land off the lanes.
        if (*score < 1 || *score > 5) fail("score must be between 1 and 5");
        model.tasks.push_back({section, std::string(label), *score});
    });
    return model;
}

} // namespace vorn_parse::diagram::grammar
