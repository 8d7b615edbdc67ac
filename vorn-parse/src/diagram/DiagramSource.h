#pragma once
// The native diagram language: a type word picks one of 17 grammars, each reading the body one
// statement per line into a `DiagramModel`, or stopping at the first offending line.
#include "vorn-parse/src/diagram/DiagramModel.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace vorn_parse::diagram {

using DiagramParse = std::variant<DiagramModel, DiagramError>;

DiagramParse parse_diagram_source(std::string_view type_word, std::string_view body);

// The rest of `line` after `keyword` (starting with the white space that must follow it), or
// nothing when the line does not start with the keyword and white space.
std::optional<std::string_view> strip_keyword(std::string_view line, std::string_view keyword);

// The leading identifier (ASCII letters, digits, '_' and '-', giving one '-' back before '>') and
// the untrimmed rest.
std::pair<std::string_view, std::string_view> split_leading_id(std::string_view text);

// The optional ": label" after the last identifier of an edge or a commit.
std::variant<std::optional<std::string>, DiagramError> parse_label_suffix(std::string_view rest, std::uint32_t line);

// "Low --> High" of a quadrant axis, or the error message.
std::variant<AxisLabels, std::string> parse_axis_labels(std::string_view text);

// "+draw()", "name": visibility, name and "()" for a method.
std::string class_member_text(const ClassMember& member);

} // namespace vorn_parse::diagram
