#pragma once
// The dispatch from a raw directive block to the typed block of its kind.
#include "vorn-parse/src/blocks/Grammar.h"
#include "vorn-parse/src/types/Block.h"

namespace vorn_parse::blocks {

// Applies the attribute-line fallback, records the block's metadata and runs its kind's grammar.
// Blocks that are not `Unknown` come back unchanged; kinds without a grammar stay raw.
Block resolve_block(Block block, const ResolveContext& context);
Block resolve_block(Block block);

// Whether the kind's grammar is built (otherwise its blocks stay raw).
bool has_grammar(BlockKind kind);

} // namespace vorn_parse::blocks
