// Gantt charts, user journeys and timelines in Mermaid syntax.
#include <algorithm>
#include <charconv>

#include "vorn-parse/src/mermaid_compat/MermaidWalk.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::mermaid_compat {

namespace {

bool all_digits(std::string_view s)
{
    // The empty test matters because `all_of` is true for no characters; it is what rejects the
    // middle piece of `2024--01`.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Days of a gantt duration part: a plain integer of zero or more, or a number with "d", "h" or "w".
std::optional<std::int64_t> duration_days(std::string_view part)
{
    // A number without a unit already counts as days.
    if (const auto n = detail::plain_integer(part)) {
        if (*n >= 0) return *n;
        return std::nullopt;
    }
    if (part.empty()) return std::nullopt;
    const char unit = part.back();
    if (unit != 'd' && unit != 'h' && unit != 'w') return std::nullopt;
    const auto n = detail::plain_integer(part.substr(0, part.size() - 1));
    if (!n) return std::nullopt;
    std::int64_t days = 0;
    if (unit == 'd') return *n;
    if (unit == 'h') {
        // Adding 23 before the division rounds hours up to whole days: 24h gives 47 / 24 = 1 and
        // 25h gives 48 / 24 = 2. A sum beyond 64 bits gives nothing.
        if (__builtin_add_overflow(*n, 23, &days)) return std::nullopt;
        return days / 24;
    }
    // Weeks are multiplied out, so 2w is 14; an overflowing product gives nothing.
    if (__builtin_mul_overflow(*n, 7, &days)) return std::nullopt;
    return days;
}

// `text` cut at every "-", nothing trimmed.
std::vector<std::string_view> dash_pieces(std::string_view text)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t hit; (hit = text.find('-', start)) != std::string_view::npos; start = hit + 1)
        pieces.push_back(text.substr(start, hit - start));
    // The piece after the last dash is added even when empty, so there is always one piece more
    // than there are dashes.
    pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace

// Checks the form, not the calendar: the year needs four digits, while month and day need only be
// digits, so `2024-1-5` passes.
bool is_iso_date(std::string_view text)
{
    const auto parts = dash_pieces(text);
    return parts.size() == 3 && parts[0].size() == 4 && all_digits(parts[0]) && all_digits(parts[1]) &&
           all_digits(parts[2]);
}

namespace detail {

std::optional<std::int64_t> plain_integer(std::string_view text)
{
    // `from_chars` does not accept a leading plus sign, so one is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, which rejects `12a`; a value out of range is reported
    // through `ec`.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> split_trimmed(std::string_view text, char sep, bool drop_empty)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t hit = text.find(sep, start);
        const std::string_view part =
            text::trim(text.substr(start, hit == std::string_view::npos ? std::string_view::npos : hit - start));
        // A trailing separator gives a last empty part: `a:` splits into `a` and an empty one
        // unless empties are dropped.
        if (!(drop_empty && part.empty())) parts.push_back(part);
        if (hit == std::string_view::npos) break;
        start = hit + 1;
    }
    return parts;
}

// Fields after the colon are recognized by their form, not their position. `Build :a1, 2024-01-05,
// 3d` skips `a1`, takes the date and the three days, and writes `Build: 2024-01-05, 3`.
void GanttFamily::statement(Walk& walk, std::size_t line, std::string_view s)
{
    if (const auto rest = keyword(s, "section")) return walk.write("section " + std::string(*rest));
    for (std::string_view directive :
         {"title", "dateFormat", "axisFormat", "excludes", "todayMarker", "tickInterval", "weekday"})
        if (keyword(s, directive)) return walk.note(line, directive);
    const std::size_t colon = s.find(':');
    if (colon == std::string_view::npos) return walk.note(line, kUnrecognized);
    const std::string_view name = text::trim(s.substr(0, colon));
    const auto parts = split_trimmed(s.substr(colon + 1), ',', true);
    // One dependency field sends the whole task to the notes, even if it also has a date.
    for (std::string_view part : parts)
        if (part == "after" || part.starts_with("after ") || part.starts_with("until "))
            return walk.note(line, "`after`/`until` dependency");
    const bool milestone = std::find(parts.begin(), parts.end(), "milestone") != parts.end();
    std::optional<std::string_view> start;
    std::optional<std::int64_t> days;
    for (std::string_view part : parts) {
        if (is_iso_date(part)) {
            // Only the first date is used. A second one is not turned into a duration, so a task
            // with two dates and no length is noted below.
            if (!start) start = part;
        } else if (!days) {
            days = duration_days(part);
        }
    }
    constexpr std::string_view kUnplaced = "task without a date + duration";
    // A milestone may lack a duration and is then written with 0 days; every other task needs both
    // values.
    if (!start || (!days && !milestone)) return walk.note(line, kUnplaced);
    walk.write(std::string(name) + ": " + std::string(*start) + ", " + std::to_string(days.value_or(0)));
}

void JourneyFamily::statement(Walk& walk, std::size_t line, std::string_view s)
{
    if (const auto rest = keyword(s, "section")) return walk.write("section " + std::string(*rest));
    if (keyword(s, "title")) return walk.note(line, kTitleNote);
    const auto parts = split_trimmed(s, ':');
    if (parts.size() < 2) return walk.note(line, kUnrecognized);
    const auto score = plain_integer(parts[1]);
    if (!score) return walk.note(line, "non-numeric score");
    // Scores are forced into 1 to 5, so 0 becomes 1 and 9 becomes 5. Parts after the score are not
    // written.
    walk.write(std::string(parts[0]) + ": " + std::to_string(std::clamp<std::int64_t>(*score, 1, 5)));
}

// Events are stored rather than written, because `finish` needs all the periods to choose the
// separator.
void TimelineFamily::statement(Walk& walk, std::size_t line, std::string_view s)
{
    for (std::string_view word : {"title", "section"})
        if (keyword(s, word)) return walk.note(line, word);
    const auto parts = split_trimmed(s, ':');
    // A leading colon adds events to the last period; the empty part before that colon is skipped
    // in the loop.
    if (s.starts_with(':')) {
        if (!period_) return walk.note(line, "event before any period");
        for (std::string_view part : parts)
            if (!part.empty()) events_.emplace_back(*period_, clean_label(part));
        return;
    }
    if (parts.size() < 2) return walk.note(line, "period without events");
    // Kept for later lines that start with a colon. `2020 : A : B` stores two events, both under
    // `2020`.
    period_ = clean_label(parts[0]);
    for (std::size_t k = 1; k < parts.size(); ++k)
        if (!parts[k].empty()) events_.emplace_back(*period_, clean_label(parts[k]));
}

void TimelineFamily::finish(Walk& walk) const
{
    // 0: a number, 1: a numeric range or date, 2: other text.
    auto class_of = [](std::string_view period) {
        // Tested before the dashes, so `-5` is a number and not two pieces.
        if (plain_integer(period)) return 0;
        const auto pieces = dash_pieces(period);
        if ((pieces.size() == 2 || pieces.size() == 3) && std::all_of(pieces.begin(), pieces.end(), all_digits))
            return 1;
        return 2;
    };
    bool dated = !events_.empty();
    int first_class = -1;
    for (const auto& [period, event] : events_) {
        const int c = class_of(period);
        // Each class is compared with the one before it, as `first_class` is updated every turn.
        // If all neighbours agree, all periods do; one mismatch or text period settles it for
        // good.
        if (c == 2 || (first_class >= 0 && c != first_class)) dated = false;
        first_class = c;
    }
    // One separator serves the whole timeline: `2020` and `2021` get colons, but a single `Early`
    // among them gives every line the long dash.
    for (const auto& [period, event] : events_) walk.write(period + (dated ? ": " : " \u2014 ") + event);
}

} // namespace detail
} // namespace vorn_parse::mermaid_compat
