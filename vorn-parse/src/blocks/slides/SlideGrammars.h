// The grammars of the slides family: slides and decks.
#pragma once

#include <span>
#include <string_view>

#include "vorn-parse/src/blocks/GrammarSupport.h"
#include "vorn-parse/src/blocks/slides/SlideBlocks.h"

namespace vorn_parse::blocks {

// The dispatch bindings of this family's kinds.
std::span<const GrammarBinding> slides_grammars();

Slide parse_slide(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context = {});
Deck parse_deck(const AttrMap& attrs, std::string_view body, const Span& span);

}  // namespace vorn_parse::blocks
