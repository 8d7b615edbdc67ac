#pragma once
// The grammar families the dispatch knows; each returns the bindings of the kinds it reads.
#include "vorn-parse/src/blocks/Grammar.h"

#include <span>

namespace vorn_parse::blocks {

// The eleven simple kinds built inside the dispatch (tasks, cite, qr, …).
std::span<const GrammarBinding> builtin_grammars();
std::span<const GrammarBinding> chrome_grammars();
std::span<const GrammarBinding> commerce_grammars();
std::span<const GrammarBinding> containers_grammars();
std::span<const GrammarBinding> conversation_grammars();
std::span<const GrammarBinding> data_grammars();
std::span<const GrammarBinding> devcards_grammars();
std::span<const GrammarBinding> forms_grammars();
std::span<const GrammarBinding> lists_grammars();
std::span<const GrammarBinding> logic_grammars();
std::span<const GrammarBinding> manifest_grammars();
std::span<const GrammarBinding> marketing_grammars();
std::span<const GrammarBinding> models_grammars();
std::span<const GrammarBinding> navigation_grammars();
std::span<const GrammarBinding> slides_grammars();
std::span<const GrammarBinding> text_grammars();
std::span<const GrammarBinding> widgets_grammars();

} // namespace vorn_parse::blocks
