// Mind maps, kanban boards, quadrant charts and sankey diagrams: the types without a node-and-edge
// grammar of their own.
#include "vorn-parse/src/diagram/DiagramSource.h"
#include "vorn-parse/src/diagram/GrammarSupport.h"
#include "vorn-parse/src/text/Decimal.h"
#include "vorn-parse/src/text/Unicode.h"

#include <cmath>

namespace vorn_parse::diagram::grammar {

// Depth comes from the raw line's leading whitespace: a space counts 1, a tab 2, and the total is
// halved with truncation, so three spaces give depth 1. Jumps of several levels are accepted here;
// mind_parents resolves them later.
Mindmap parse_mindmap(std::string_view body)
{
    Mindmap model;
    for_each_statement(body, [&](std::string_view line, std::string_view raw) {
        std::uint64_t indent = 0;
        for (char c : raw) {
            if (c == ' ') indent += 1;
            else if (c == '\t') indent += 2;
            else break;
        }
        model.nodes.push_back({std::string(line), std::uint32_t(std::min<std::uint64_t>(indent / 2, UINT32_MAX))});
    });
    return model;
}

// Indentation alone separates cards from headers: an indented line is a card even if it reads like
// a header. The callback takes the first and last character directly, so it relies on never being
// handed an empty statement.
Kanban parse_kanban(std::string_view body)
{
    Kanban model;
    for_each_statement(body, [&](std::string_view line, std::string_view raw) {
        if (raw.front() == ' ' || raw.front() == '\t') {
            // This relies on fail not returning, since back() on an empty list is undefined. The
            // other parsers lean on it the same way before dereferencing a value.
            if (model.columns.empty()) fail("card before any column header");
            model.columns.back().cards.emplace_back(line);
            return;
        }
        std::string_view name;
        if (const auto rest = strip_keyword(line, "column")) name = text::trim(*rest);
        else if (line.back() == ':') name = text::trim(line.substr(0, line.size() - 1));
        else fail_quoting("expected `column Name`, `Name:` or an indented card, found ", line);
        if (name.empty()) fail("column name must not be empty");
        model.columns.push_back({std::string(name), {}});
    });
    return model;
}

namespace {

std::int64_t read_coordinate(std::string_view text)
{
    const auto value = text::read_decimal(text);
    if (!value) fail_quoting("invalid coordinate ", text);
    // NaN fails both comparisons, so it needs its own test. The range check also bounds the scaled
    // result to 0..1000, which is why it is dereferenced unchecked; 0.25 becomes 250.
    if (std::isnan(*value) || *value < 0 || *value > 1) fail_quoting("coordinate ", text, " must be between 0 and 1");
    return *scaled_round(*value, 1000);
}

} // namespace

// Statements are tried as axis, then quadrant label, then point, so a point cannot have a name
// starting with `quadrant-`. A repeated axis or quadrant label replaces the earlier one.
Quadrant parse_quadrant(std::string_view body)
{
    Quadrant model;
    for_each_statement(body, [&](std::string_view line, std::string_view) {
        const bool x_axis = strip_keyword(line, "x-axis").has_value();
        if (x_axis || strip_keyword(line, "y-axis")) {
            auto labels = parse_axis_labels(*strip_keyword(line, x_axis ? "x-axis" : "y-axis"));
            if (auto* message = std::get_if<std::string>(&labels)) fail(std::move(*message));
            (x_axis ? model.x_axis : model.y_axis) = std::get<AxisLabels>(std::move(labels));
            return;
        }
        if (begins_with(line, "quadrant-")) {
            const std::string_view rest = line.substr(9);
            const std::size_t colon = rest.find(':');
            // Without a colon, substr takes the whole rest. The number is thus checked first, and
            // a missing label is reported only for a valid number.
            const std::string_view number_text = text::trim(rest.substr(0, colon));
            // One leading plus is accepted, so `+2` means 2; a minus sign is left in and fails the
            // digit test.
            const std::string_view digits = begins_with(number_text, "+") ? number_text.substr(1) : number_text;
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
                fail_quoting("invalid quadrant number ", number_text);
            const auto number = read_integer(digits); // too many digits for 64 bits is out of range too
            if (!number || *number < 1 || *number > 4) fail("quadrant number must be 1..=4");
            if (colon == std::string_view::npos) fail("expected `: Label` after quadrant number");
            model.quadrant_labels[*number - 1] = std::string(text::trim(rest.substr(colon + 1)));
            return;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) fail_quoting("expected `Name: x, y`, found ", line);
        const std::string_view name = text::trim(line.substr(0, colon));
        if (name.empty()) fail("point name must not be empty");
        const std::string_view coordinates = line.substr(colon + 1);
        const std::size_t comma = coordinates.find(',');
        if (comma == std::string_view::npos) fail("expected `x, y` coordinates");
        const std::int64_t x = read_coordinate(text::trim(coordinates.substr(0, comma)));
        const std::int64_t y = read_coordinate(text::trim(coordinates.substr(comma + 1)));
        model.points.push_back({std::string(name), x, y});
    });
    return model;
}

// Splits at the first arrow and then at the first colon after it, so a source name may contain a
// colon but a target may not. `A -> B: 2.5` is stored as a flow of 250 hundredths. Repeated pairs
// stay separate flows.
Sankey parse_sankey(std::string_view body)
{
    Sankey model;
    NameIndex index;
    for_each_statement(body, [&](std::string_view line, std::string_view) {
        const std::size_t arrow = line.find("->");
        if (arrow == std::string_view::npos) fail_quoting("expected `Source -> Target: value`, found ", line);
        const std::string_view source = text::trim(line.substr(0, arrow));
        if (source.empty()) fail("source name must not be empty");
        const std::string_view after_arrow = line.substr(arrow + 2);
        const std::size_t colon = after_arrow.find(':');
        if (colon == std::string_view::npos) fail("expected `: value` after target");
        const std::string_view target = text::trim(after_arrow.substr(0, colon));
        if (target.empty()) fail("target name must not be empty");
        const std::string_view value_text = text::trim(after_arrow.substr(colon + 1));
        const auto value = text::read_decimal(value_text);
        if (!value) fail_quoting("invalid value ", value_text);
        if (!std::isfinite(*value) || *value <= 0) fail("value must be a positive number");
        // Hundredths are kept in 64 bits: a value beyond that is refused rather than overflowing.
        const auto hundredths = scaled_round(*value, 100);
        if (!hundredths) fail_quoting("value ", value_text, " is out of range");
        // A small positive value can still round to zero, as 0.001 does, and is refused here.
        if (*hundredths < 1) fail("value must be a positive number");
        // Nodes are listed in order of first appearance, source before target. The index is given
        // the position the name will take, so add must run before the append.
        for (std::string_view name : {source, target})
            if (index.add(name, model.nodes.size())) model.nodes.emplace_back(name);
        model.flows.push_back({std::string(source), std::string(target), *hundredths});
    });
    return model;
}

} // namespace vorn_parse::diagram::grammar
