// Metrics, progress, editors and logic blocks: key figures, step progress, stats, process steps,
// timelines, editor and data mounts, and the small logic declarations of an app document.
// Expressions, predicates and action texts stay plain texts: nothing is evaluated here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorn-parse/src/types/AttrValue.h"
#include "vorn-parse/src/types/Span.h"

namespace vorn_parse {

// A forward declaration is enough for the vector in When, but Block must be complete wherever a
// When is created, copied or destroyed. Such code has to include Block.h.
struct Block;

// The values index the word table behind word(), and parse_metric casts table positions back to
// Trend, so the order must match that table.
enum class Trend : std::uint8_t { Up, Down, Flat };
std::string_view word(Trend);

struct ProgressStep {
    std::string label;
    std::string status;  // "done", "active" or "pending"
    friend bool operator==(const ProgressStep&, const ProgressStep&) = default;
};
struct StatItem {
    std::string value;
    std::string label;
    // Filled only by the brace form of a stats line; the form with a bar leaves it absent.
    std::optional<std::string> color;
    friend bool operator==(const StatItem&, const StatItem&) = default;
};
struct StepItem {
    std::string title;
    // Comes from a {time=...} suffix in the step's heading, without its quotes.
    std::optional<std::string> time;
    std::string body;
    friend bool operator==(const StepItem&, const StepItem&) = default;
};
struct TimelineEntry {
    std::optional<std::string> when;
    std::string label;
    // The text of the nearest heading line above the entry; absent before the first heading and
    // after a heading line without text.
    std::optional<std::string> group;
    friend bool operator==(const TimelineEntry&, const TimelineEntry&) = default;
};
struct BindingEvent {
    std::string event;
    std::string action;
    friend bool operator==(const BindingEvent&, const BindingEvent&) = default;
};
// One bullet line of the picker body.
struct PickerRow {
    // The text before the colon, or a copy of the first choice when the line has no colon. Parsed
    // rows never have an empty core.
    std::string core;
    std::vector<std::string> choices;
    std::optional<std::string> info;
    friend bool operator==(const PickerRow&, const PickerRow&) = default;
};

struct Metric {
    std::string label;
    std::string value;
    // Absent when the attribute is missing or isn't one of the three trend words.
    std::optional<Trend> trend;
    std::optional<std::string> unit;
    std::optional<std::string> min;
    std::optional<std::string> max;
    Span span;
    friend bool operator==(const Metric&, const Metric&) = default;
};
struct Progress {
    std::optional<std::string> source;
    std::vector<ProgressStep> steps;
    // Both value and max stay as written and aren't checked to be numbers.
    std::optional<std::string> value;
    std::optional<std::string> max;
    Span span;
    friend bool operator==(const Progress&, const Progress&) = default;
};
struct Stats {
    std::vector<StatItem> items;
    Span span;
    friend bool operator==(const Stats&, const Stats&) = default;
};
struct Steps {
    std::vector<StepItem> steps;
    Span span;
    friend bool operator==(const Steps&, const Steps&) = default;
};
struct Timeline {
    std::optional<std::string> title;
    std::vector<TimelineEntry> entries;
    Span span;
    friend bool operator==(const Timeline&, const Timeline&) = default;
};
struct Summary {
    std::string content;
    Span span;
    friend bool operator==(const Summary&, const Summary&) = default;
};
struct Binding {
    std::string source;
    std::string target;
    std::vector<BindingEvent> events;
    Span span;
    friend bool operator==(const Binding&, const Binding&) = default;
};
struct CodeEditor {
    std::optional<std::string> lang;
    std::optional<std::string> source;
    bool line_numbers = false;
    std::string content;
    Span span;
    friend bool operator==(const CodeEditor&, const CodeEditor&) = default;
};
struct Editor {
    std::optional<std::string> source;
    std::optional<std::string> lang;
    bool preview = false;
    Span span;
    friend bool operator==(const Editor&, const Editor&) = default;
};
struct Dashboard {
    // Empty when the path is missing or refused, so a reader must test for empty before using it.
    std::string source;
    std::optional<std::uint32_t> refresh;  // seconds
    Span span;
    friend bool operator==(const Dashboard&, const Dashboard&) = default;
};
struct Feed {
    std::string source;
    bool stream = false;
    Span span;
    friend bool operator==(const Feed&, const Feed&) = default;
};
// Holds parsed blocks, which may include another When, so code that walks the children has to
// recurse. Unlike the other block structs here, it declares no equality operator.
struct When {
    std::optional<std::string> bind;
    std::optional<std::string> op;
    std::optional<std::string> value;
    std::optional<std::string> expr;
    std::vector<Block> children;
    Span span;
};
struct Picker {
    std::string bind;
    // At least 1 after parsing: either a positive tiers attribute or the largest number of choices
    // in a row.
    std::size_t tiers = 1;
    std::string layout = "wheel";
    bool emoji = true;
    std::vector<PickerRow> rows;
    Span span;
    friend bool operator==(const Picker&, const Picker&) = default;
};
struct Compute {
    std::string name;
    std::string expr;
    std::optional<std::string> source;
    Span span;
    friend bool operator==(const Compute&, const Compute&) = default;
};
struct Schedule {
    std::string bind;
    // Parsing repeats this default when tz isn't written, so both places must change together.
    std::string tz = "viewer";
    std::optional<std::string> title;
    std::optional<std::string> body;
    std::optional<std::string> link;
    Span span;
    friend bool operator==(const Schedule&, const Schedule&) = default;
};

}  // namespace vorn_parse
