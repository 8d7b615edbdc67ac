#pragma once
// The dispatch from a raw directive block to the typed block of its kind.
#include "vorn-parse/src/blocks/Grammar.h"
#include "vorn-parse/src/types/Block.h"

#include <string_view>

namespace vorn_parse::blocks {

// Applies the attribute-line fallback, records the block's metadata and runs its kind's grammar.
// Blocks that are not `Unknown` come back unchanged; kinds without a grammar stay raw.
Block resolve_block(Block block, const ResolveContext& context);
Block resolve_block(Block block);

// A raw directive block whose body is a view into text that outlives the call (the document, or
// the body of the enclosing block), so that no level copies its body before its grammar reads it.
struct RawBlock {
    std::string name;
    AttrMap attrs;
    std::string_view body;
    Span span;
};

// resolve_block for a raw block given by view; the body is copied only into a block that stays raw.
Block resolve_raw(RawBlock raw, const ResolveContext& context);

// Whether the kind's grammar is built (otherwise its blocks stay raw).
bool has_grammar(BlockKind kind);

// Sees every raw block of the calling thread just before its kind's grammar runs (after the
// attribute-line fallback), with its nesting depth. Tools that compare two parses use it; null
// (the default) turns it off.
using ResolveTrace = void (*)(std::string_view name, const AttrMap& attrs, std::string_view body, const Span& span,
                              std::size_t depth, void* user);
void set_resolve_trace(ResolveTrace trace, void* user);

} // namespace vorn_parse::blocks
