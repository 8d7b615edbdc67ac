// Flowchart, state and architecture diagrams: directed graphs of named boxes.
#include "vorn-parse/src/diagram/DiagramSource.h"
#include "vorn-parse/src/diagram/GrammarSupport.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::diagram::grammar {

namespace {

// Words are matched exactly, case included. The empty word of "[]" counts as a box, while nullopt
// marks an unknown word that the caller reports.
std::optional<FlowShape> flow_shape(std::string_view word)
{
    if (word.empty() || word == "box" || word == "rect" || word == "process") return FlowShape::Box;
    if (word == "diamond" || word == "decision") return FlowShape::Diamond;
    if (word == "round" || word == "rounded" || word == "stadium" || word == "terminator") return FlowShape::Rounded;
    return std::nullopt;
}

// A label that is empty after trimming falls back to the id, so "a:" shows as "a".
std::string label_or_id(std::string_view text_after_colon, std::string_view id)
{
    const std::string_view label = text::trim(text_after_colon);
    return std::string(label.empty() ? id : label);
}

} // namespace

// Declarations create nodes at once, but edges are only collected; ends that were never declared
// become boxes after the last line. Declared nodes therefore come first: "a -> b" followed by "c:
// X" gives the nodes c, a, b.
Flowchart parse_flowchart(std::string_view body)
{
    Flowchart model;
    NameIndex index;
    // A repeated id replaces label and shape but keeps its place in the node list. The plain "a:
    // X" form passes Box, so it also resets a shape set by an earlier "a [diamond]: Y".
    auto declare = [&](std::string_view id, std::string label, FlowShape shape) {
        if (const auto at = index.find(id)) {
            model.nodes[*at].label = std::move(label);
            model.nodes[*at].shape = shape;
            return;
        }
        // Indexed before the push, while the size still equals the position the new node will get.
        index.add(id, model.nodes.size());
        model.nodes.push_back({std::string(id), std::move(label), shape});
    };
    for_each_statement(body, [&](std::string_view line, std::string_view) {
        const auto [id, after_id] = split_leading_id(line);
        if (id.empty()) fail_quoting("expected node or edge, found ", line);
        const std::string_view rest = text::trim_start(after_id);
        if (!rest.empty() && rest.front() == ':') {
            declare(id, label_or_id(rest.substr(1), id), FlowShape::Box);
        } else if (!rest.empty() && rest.front() == '[') {
            const std::size_t close = rest.find(']');
            if (close == std::string_view::npos) fail("expected `]` to close shape token");
            // The word between the brackets: in "[round]" the bracket closes at 6, so 5 characters
            // are taken from position 1.
            const std::string_view word = text::trim(rest.substr(1, close - 1));
            const auto shape = flow_shape(word);
            if (!shape) fail_quoting("unknown node shape ", word, " (expected box, diamond, rounded)");
            const std::string_view tail = text::trim_start(rest.substr(close + 1));
            // The colon is required after a shape, but the label behind it may be empty and then
            // falls back to the id.
            if (tail.empty() || tail.front() != ':') fail("expected `: Label` after `[shape]`");
            declare(id, label_or_id(tail.substr(1), id), *shape);
        } else if (begins_with(rest, "->")) {
            const auto [target, tail] = arrow_target(rest.substr(2), "expected target id after arrow");
            model.edges.push_back({std::string(id), std::string(target), label_suffix(tail)});
        } else {
            fail_quoting("expected `:`, `[shape]` or `->` after ", id);
        }
    });
    append_missing_endpoints(model.edges, index, model.nodes,
                             [](const std::string& id) { return FlowNode{id, id, FlowShape::Box}; });
    return model;
}

// States are created at first mention, by transitions as well as declarations, so "a -> b"
// followed by "c: X" gives a, b, c. Each "[*]" maps to one of two reserved ids, so a diagram holds
// at most one start and one end state however often the token is written.
State parse_state(std::string_view body)
{
    State model;
    NameIndex index;
    // Returns an index, not a reference, because a later push_back may move the states. The two
    // reserved ids get an empty label and their flag.
    auto ensure = [&](std::string_view id) -> std::size_t {
        if (const auto at = index.find(id)) return *at;
        const bool initial = id == "__initial__";
        const bool final = id == "__final__";
        index.add(id, model.states.size());
        model.states.push_back({std::string(id), initial || final ? std::string() : std::string(id), initial, final});
        return model.states.size() - 1;
    };
    // The target after an arrow: "[*]" is the end pseudo-state, otherwise an identifier.
    auto target_of = [](std::string_view after_arrow, std::string_view missing) -> std::pair<std::string_view, std::string_view> {
        const std::string_view text = text::trim_start(after_arrow);
        // The id view points at a string literal, which lives for the whole program, so it can be
        // returned like a view into the body.
        if (begins_with(text, "[*]")) return {"__final__", text.substr(3)};
        return arrow_target(text, missing);
    };
    for_each_statement(body, [&](std::string_view line, std::string_view) {
        // The position of the token decides its meaning: at the start of a line it is the start
        // state and must be followed by an arrow, after an arrow it is the end state.
        if (begins_with(line, "[*]")) {
            const std::string_view rest = text::trim_start(line.substr(3));
            if (!begins_with(rest, "->")) fail("expected `->` after `[*]`");
            const auto [target, tail] = target_of(rest.substr(2), "expected target state after `[*] ->`");
            auto label = label_suffix(tail);
            // The source goes in before the target, which fixes the order of the states when both
            // are new.
            ensure("__initial__");
            ensure(target);
            model.transitions.push_back({"__initial__", std::string(target), std::move(label)});
            return;
        }
        const auto [id, after_id] = split_leading_id(line);
        if (id.empty()) fail_quoting("expected state or transition, found ", line);
        const std::string_view rest = text::trim_start(after_id);
        if (!rest.empty() && rest.front() == ':') {
            const std::size_t at = ensure(id);
            // Sets the label even if the state was created by an earlier transition; the last
            // declaration wins and the position stays.
            model.states[at].label = label_or_id(rest.substr(1), id);
        } else if (begins_with(rest, "->")) {
            const auto [target, tail] = target_of(rest.substr(2), "expected target state after arrow");
            auto label = label_suffix(tail);
            ensure(id);
            ensure(target);
            model.transitions.push_back({std::string(id), std::string(target), std::move(label)});
        } else {
            fail_quoting("expected `:` or `->` after ", id);
        }
    });
    return model;
}

// Unlike in parse_flowchart, repeated declarations are all kept: "a: X" and "a: Y" give two nodes
// with the id a. The index holds the first of them, and serves here only to find edge ends that
// lack a node.
Architecture parse_architecture(std::string_view body)
{
    Architecture model;
    NameIndex index; // the first node of each id
    for_each_statement(body, [&](std::string_view line, std::string_view) {
        const auto [id, after_id] = split_leading_id(line);
        if (id.empty()) fail_quoting("expected node or edge, found ", line);
        const std::string_view rest = text::trim_start(after_id);
        if (!rest.empty() && rest.front() == ':') {
            index.add(id, model.nodes.size());
            model.nodes.push_back({std::string(id), label_or_id(rest.substr(1), id)});
            return;
        }
        // Length of the arrow, used both to skip it and to record the direction: "a <-> b" skips 3
        // characters and sets the last field of the edge to true.
        std::size_t arrow = 0;
        if (begins_with(rest, "<->")) arrow = 3;
        else if (begins_with(rest, "->")) arrow = 2;
        else fail_quoting("expected `:`, `->` or `<->` after ", id);
        const auto [target, tail] = arrow_target(rest.substr(arrow), "expected target id after arrow");
        model.edges.push_back({std::string(id), std::string(target), label_suffix(tail), arrow == 3});
    });
    append_missing_endpoints(model.edges, index, model.nodes, [](const std::string& id) { return ArchNode{id, id}; });
    return model;
}

} // namespace vorn_parse::diagram::grammar
