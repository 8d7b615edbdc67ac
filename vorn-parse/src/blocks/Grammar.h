#pragma once
// What a grammar of one kind receives and returns, and the context that bounds nesting.
#include "vorn-parse/src/blocks/BlockKind.h"
#include "vorn-parse/src/types/AttrValue.h"
#include "vorn-parse/src/types/Block.h"
#include "vorn-parse/src/types/Diagnostic.h"

#include <span>
#include <string_view>
#include <vector>

namespace vorn_parse::blocks {

// Directive blocks nested deeper than this stay raw: every level re-reads its body, so the cap
// bounds both the stack and the work hostile input can cause.
inline constexpr std::size_t kMaxNestingDepth = 48;

struct ResolveContext {
    std::size_t depth = 0;                          // 0 for top-level blocks
    std::vector<Diagnostic>* diagnostics = nullptr; // where a capped block is reported, if anywhere

    // The context for the children of a container.
    ResolveContext deeper() const { return {depth + 1, diagnostics}; }
};

// A grammar turns the block's attributes, body and span into its typed Block. It never fails and
// reports nothing; container grammars pass `context.deeper()` down when they resolve children.
using Grammar = Block (*)(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context);

struct GrammarBinding {
    BlockKind kind;
    Grammar grammar;
};

} // namespace vorn_parse::blocks
