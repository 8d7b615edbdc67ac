#pragma once
// The grammar families the dispatch knows; each returns the bindings of the kinds it reads.
#include "vorn-parse/src/blocks/Grammar.h"

#include <span>

namespace vorn_parse::blocks {

// The eleven simple kinds built inside the dispatch (tasks, cite, qr, …).
std::span<const GrammarBinding> builtin_grammars();

} // namespace vorn_parse::blocks
