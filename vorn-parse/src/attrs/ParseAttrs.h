#pragma once
// Reader of directive attribute texts such as "[type=warning title=\"Read this\" open]".
#include "vorn-parse/src/types/AttrValue.h"
#include "vorn-parse/src/types/ParseError.h"

#include <optional>
#include <string_view>
#include <variant>

namespace vorn_parse {

// Either the map or an InvalidAttributes error (lines 0, offsets counting characters of the text
// after trimming and removing the one outer pair of brackets).
using AttrsResult = std::variant<AttrMap, ParseError>;

AttrsResult parse_attrs(std::string_view text);

// The error parse_attrs gives for `text`, if any, found without building the map.
std::optional<ParseError> attrs_error(std::string_view text);

// Empties a map that is done with, keeping its nodes for the next maps `parse_attrs` reads on
// this thread (a few dozen at most are kept).
void recycle_attrs(AttrMap& attrs);

// The typed value of a bare (unquoted) attribute value: true, false, null, a number or text.
AttrValue bare_attr_value(std::string_view bare);

} // namespace vorn_parse
