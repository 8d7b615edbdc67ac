#pragma once
// Finding inline cites in Markdown text. The scan reads the raw text: code spans, fences and
// backslashes are not special. It only finds; nothing is changed.
#include "vorn-parse/src/citation/CiteRef.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace vorn_parse::inline_text {

struct FoundCite {
    std::size_t start = 0; // offset of the "["
    std::size_t end = 0;   // offset just past the "]"
    citation::CiteRef cite;

    friend bool operator==(const FoundCite&, const FoundCite&) = default;
};

// Every cite in text order; they never overlap.
std::vector<FoundCite> find_inline_cites(std::string_view text);

} // namespace vorn_parse::inline_text
