// The grammars of the conversation family: boards, chat inputs and threads, chips, pickers, turns.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "vorn-parse/src/blocks/GrammarSupport.h"
#include "vorn-parse/src/blocks/conversation/ConversationBlocks.h"

namespace vorn_parse::blocks {

// The dispatch bindings of this family's kinds.
std::span<const GrammarBinding> conversation_grammars();

Board parse_board(const AttrMap& attrs, std::string_view body, const Span& span);
ChatInput parse_chat_input(const AttrMap& attrs, std::string_view body, const Span& span);
ChatInputSimple parse_chat_input_simple(const AttrMap& attrs, const Span& span);
ChatThread parse_chat_thread(const AttrMap& attrs, std::string_view body, const Span& span);
ChipInput parse_chip_input(const AttrMap& attrs, std::string_view body, const Span& span);
RecipientPicker parse_recipient_picker(const AttrMap& attrs, const Span& span);
Turn parse_turn(const AttrMap& attrs, std::string_view body, const Span& span);

// "Love:2:mine" → Love, count 2, mine; nothing for an empty label.
std::optional<ChatReaction> parse_chat_reaction(std::string_view piece);

}  // namespace vorn_parse::blocks
