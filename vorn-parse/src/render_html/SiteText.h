#pragma once
// Small texts of site documents: explicit heading anchors and the alternative text of a logo.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vorn_parse::render_html {

// "Getting started {#start}" → ("Getting started", "start"); the id is ASCII letters, digits,
// "-" and "_". Nothing when the text does not end in such an anchor.
std::optional<std::pair<std::string, std::string>> split_explicit_anchor(std::string_view heading);

// The name when given; else the file name of the source without its extension, with "-" and "_"
// turned into spaces.
std::string logo_alt(std::string_view src, const std::optional<std::string>& name);

} // namespace vorn_parse::render_html
