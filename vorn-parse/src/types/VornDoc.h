#pragma once
// The parsed document and the result of a parse.
#include "vorn-parse/src/types/Block.h"
#include "vorn-parse/src/types/Diagnostic.h"
#include "vorn-parse/src/types/FrontMatter.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn_parse {

struct VornDoc {
    std::vector<Block> blocks;
    std::string source; // normalised: every CR LF turned into LF; all offsets refer to it
    std::optional<FrontMatter> front_matter;
};

struct ParseResult {
    VornDoc doc;
    std::vector<Diagnostic> diagnostics; // in the order they were made
};

} // namespace vorn_parse
