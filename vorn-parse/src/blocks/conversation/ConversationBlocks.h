// Conversation and collaboration blocks: boards, chat composers and threads, chip inputs,
// recipient pickers and the turns of a recorded conversation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vorn-parse/src/types/Span.h"

namespace vorn_parse {

struct ChatReaction {
    std::string label;
    std::optional<std::uint32_t> count;
    bool mine = false;
    bool operator==(const ChatReaction&) const = default;
};

struct ChatMessage {
    std::string side = "them";  // "own" or "them"
    std::optional<std::string> sender;
    std::optional<std::string> timestamp;  // attribute "time", as written
    std::string text;
    std::vector<ChatReaction> reactions;
    bool operator==(const ChatMessage&) const = default;
};

struct Board {
    std::string source;  // empty when missing or refused
    std::vector<std::string> columns;
    std::optional<std::string> card_template;
    bool preload = false;
    Span span;
    bool operator==(const Board&) const = default;
};

struct ChatInput {
    std::string action;  // empty when missing or refused
    std::optional<std::string> placeholder;
    std::vector<std::string> modes;
    Span span;
    bool operator==(const ChatInput&) const = default;
};

struct ChatInputSimple {
    std::optional<std::string> placeholder;
    std::optional<std::string> action;
    Span span;
    bool operator==(const ChatInputSimple&) const = default;
};

struct ChatThread {
    std::optional<std::string> source;
    std::optional<std::string> on_action;
    std::optional<std::string> on_react;
    std::optional<std::string> on_doc_open;
    std::vector<ChatMessage> messages;
    Span span;
    bool operator==(const ChatThread&) const = default;
};

struct ChipInput {
    std::optional<std::string> label;
    std::optional<std::string> placeholder;
    std::optional<std::string> source;
    std::optional<std::string> on_change;
    std::vector<std::string> chips;
    Span span;
    bool operator==(const ChipInput&) const = default;
};

struct RecipientPicker {
    std::string source;  // empty when missing or refused
    std::string mode = "single";  // "single" or "multi"
    std::optional<std::string> on_submit;
    Span span;
    bool operator==(const RecipientPicker&) const = default;
};

struct Turn {
    std::string participant;
    std::optional<std::string> time;
    std::optional<std::string> role;  // lower-cased and trimmed
    std::optional<std::string> model;
    std::string content;
    Span span;
    bool operator==(const Turn&) const = default;
};

}  // namespace vorn_parse
