#pragma once
// What the diagram grammars share while reading: the statement loop, the failure that carries a
// message up to it, identifier and number readers, and an index of names in order of first mention.
#include "vorn-parse/src/diagram/DiagramModel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn_parse::diagram::grammar {

// Thrown by a statement reader; the statement loop adds the line number.
struct Failure {
    std::string message;
};
[[noreturn]] void fail(std::string message);
// `before` + "\"" + text + "\"" + `after`: the message form with the offending text inserted.
[[noreturn]] void fail_quoting(std::string_view before, std::string_view text, std::string_view after = {});

// Calls `statement(trimmed, raw)` for every line that is not blank, in order. A `Failure` becomes a
// `DiagramError` (thrown) with the line's 1-based number.
void for_each_statement(std::string_view body,
                        const std::function<void(std::string_view trimmed, std::string_view raw)>& statement);

// True when `rest` begins with `arrow` (and so is at least as long).
bool begins_with(std::string_view rest, std::string_view arrow);
std::string_view after(std::string_view text, std::size_t count);

// The label suffix of Part-wide edges: nothing, or the text after ':'; anything else fails.
std::optional<std::string> label_suffix(std::string_view rest);
// `split_leading_id` of the text after an arrow; an empty target fails with `missing_target`.
// Returns the target and the rest after it.
std::pair<std::string_view, std::string_view> arrow_target(std::string_view after_arrow, std::string_view missing_target);

// Decimal digits with an optional sign ('+' only when `minus_allowed` is false), fitting 64 bits.
std::optional<std::int64_t> read_integer(std::string_view text, bool minus_allowed = true);
// A decimal number times `scale`, rounded half away from zero; nothing when it does not fit 64 bits.
std::optional<std::int64_t> scaled_round(double value, double scale);

// Days from 1970-01-01 to the first of the month, proleptic Gregorian.
std::int64_t days_from_civil(std::int64_t year, std::int64_t month, std::int64_t day);

// Names to the index of their first entry; later entries of the same name keep the first index.
// Open addressing over one buffer of names: bodies of many thousand nodes are read in linear time
// without an allocation per name.
class NameIndex {
public:
    std::optional<std::size_t> find(std::string_view name) const;
    // Records `index` for `name` unless the name is already known; true when it was new.
    bool add(std::string_view name, std::size_t index);

private:
    static constexpr std::size_t empty = std::size_t(-1);
    struct Slot {
        std::size_t hash = 0;
        std::size_t offset = 0;
        std::size_t length = 0;
        std::size_t index = empty;
    };
    std::size_t position(std::string_view name, std::size_t hash) const; // the name's slot or a free one
    void grow();

    std::string names_;
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// "from -> to" with an optional label: the edge statement of C4 and requirement diagrams.
struct ArrowEdge {
    std::string_view from;
    std::string_view to;
    std::optional<std::string> label;
};
ArrowEdge read_arrow_edge(std::string_view line);

// After the last line, appends a node made by `make(id)` for every edge end (`from`, then `to`,
// edge by edge) that names no node yet.
template <class Edges, class Nodes, class Make>
void append_missing_endpoints(const Edges& edges, NameIndex& index, Nodes& nodes, Make make)
{
    for (const auto& edge : edges)
        for (const std::string* end : {&edge.from, &edge.to})
            if (index.add(*end, nodes.size())) nodes.push_back(make(*end));
}

// The grammars, one per type word.
Architecture parse_architecture(std::string_view body);
Erd parse_erd(std::string_view body);
Flowchart parse_flowchart(std::string_view body);
Sequence parse_sequence(std::string_view body);
Gantt parse_gantt(std::string_view body);
State parse_state(std::string_view body);
Mindmap parse_mindmap(std::string_view body);
Class parse_class(std::string_view body);
Timeline parse_timeline(std::string_view body);
Journey parse_journey(std::string_view body);
Quadrant parse_quadrant(std::string_view body);
Kanban parse_kanban(std::string_view body);
Usecase parse_usecase(std::string_view body);
Gitgraph parse_gitgraph(std::string_view body);
C4 parse_c4(std::string_view body);
Requirement parse_requirement(std::string_view body);
Sankey parse_sankey(std::string_view body);

} // namespace vorn_parse::diagram::grammar
