#pragma once
// Collecting a document's references and the keys its prose cites, and numbering them.
#include "vorn-parse/src/citation/CiteContext.h"

#include <optional>
#include <vector>

namespace vorn_parse {
struct Block;
}

namespace vorn_parse::citation {

// References in document order (depth first through containers); numbers first for the keys cited
// in the prose, in citing order, then for the uncited references in document order. The style is
// the given one, else apa.
CiteContext build_context(const std::vector<Block>& blocks, std::optional<Format> style);

// The child blocks the citation walk descends into; empty for kinds without children.
const std::vector<Block>* children_of(const Block& block);

} // namespace vorn_parse::citation
