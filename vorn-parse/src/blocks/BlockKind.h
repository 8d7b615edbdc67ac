#pragma once
// The kinds of the dispatch, generated from BlockKinds.def, and the name lookup.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn_parse::blocks {

enum class BlockKind : std::uint16_t {
#define VORN_BLOCK_KIND(name, id, Variant, family) id,
#include "vorn-parse/src/blocks/BlockKinds.def"
#undef VORN_BLOCK_KIND
};

inline constexpr std::size_t kBlockKindCount = 0
#define VORN_BLOCK_KIND(name, id, Variant, family) +1
#include "vorn-parse/src/blocks/BlockKinds.def"
#undef VORN_BLOCK_KIND
    ;

// Byte-for-byte: case-sensitive, no trimming, no folding of "_" and "-".
std::optional<BlockKind> block_kind_from_name(std::string_view name);
std::string_view block_kind_name(BlockKind kind);
// The name of the Block variant the kind builds ("split-pane" → "SplitPane").
std::string_view block_kind_variant(BlockKind kind);
// The family of grammars that reads the kind ("builtin", "containers", …).
std::string_view block_kind_family(BlockKind kind);

} // namespace vorn_parse::blocks
