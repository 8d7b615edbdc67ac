#pragma once
// One parsed block into its native block, at a nesting depth (0 at the top of a document, one
// more per container level). Never fails.
#include "vorn-parse/src/render_native/generated/NativeBlock.h"

#include <cstdint>
#include <vector>

namespace vorn_parse {
struct Block;
}

namespace vorn_parse::render_native {

// Sections, slides and split panes at this depth or deeper degrade to Markdown.
inline constexpr std::uint32_t kDeepestNativeContainer = 7;

NativeBlock convert_block(const Block& block, std::uint32_t depth);

// The children of a container converted at `depth` + 1, Markdown runs flattened.
std::vector<NativeBlock> convert_children(const std::vector<Block>& children, std::uint32_t depth);

} // namespace vorn_parse::render_native
