/*
 * Turns the attributes and body of each conversation directive into its typed block. The binding
 * table at the end is the way in for dispatch: its lambdas drop the arguments a kind does not use
 * and wrap the typed result in a Block. The parsers take attributes first and then walk the body
 * line by line, so a body line can replace what an attribute set. Lines and words they do not
 * recognise are passed over without an error, and a block is returned in every case. The parsers
 * share no mutable state, so they can be called in any order.
 */
#include "vorn-parse/src/blocks/conversation/ConversationGrammars.h"

#include "vorn-parse/src/blocks/BodyText.h"
#include "vorn-parse/src/types/Block.h"
#include "vorn-parse/src/vocab/PresetSpan.h"

namespace vorn_parse::blocks {

using body_text::starts_with;

namespace {

// "ask | build || plan " → ask, build, plan.
std::vector<std::string> pipe_list(std::string_view text)
{
    std::vector<std::string> out;
    for (std::string_view piece : body_text::split(text, "|")) {
        const std::string_view t = text::trim(piece);
        // Dropping empty pieces lets doubled and trailing bars pass without blank entries. Order
        // and duplicates are kept: "a|b|a" gives three entries.
        if (!t.empty()) out.emplace_back(t);
    }
    return out;
}

// A missing attribute and a path that validate_source_path refuses both come out as the empty
// string, so the block is still built but its reader cannot tell the two cases apart.
std::string checked_path(const AttrMap& attrs, std::string_view key)
{
    const auto value = attr_string(attrs, key);
    return value ? validate_source_path(*value).value_or("") : "";
}

// The end of the speaker word: the first white-space character or "[".
std::size_t speaker_end(std::string_view r)
{
    // Steps by whole decoded characters, because white space can take more than one byte in UTF-8.
    // The result is a byte offset on a character boundary, fit for substr: "me[time=9]" and "me
    // hello" both give 2, and a lone "own" gives 3, its full length.
    for (std::size_t pos = 0; pos < r.size();) {
        const auto c = text::decode_at(r, pos);
        if (c.code == '[' || text::is_white_space(c.code)) return pos;
        pos += c.length;
    }
    return r.size();
}

// Reads one line such as "- me [sender=Bo] Hello" into side "own", sender "Bo" and text "Hello".
// Returns nothing unless the trimmed line starts with "- " and its first word is exactly me, own
// or them; the match is case-sensitive, so "- Me hi" is no message.
std::optional<ChatMessage> chat_message(std::string_view raw)
{
    const std::string_view line = text::trim(raw);
    if (!starts_with(line, "- ")) return std::nullopt;
    const std::string_view r = text::trim(line.substr(2));
    if (r.empty()) return std::nullopt;
    const std::size_t end = speaker_end(r);
    const std::string_view word = r.substr(0, end);
    ChatMessage message;
    if (word == "me" || word == "own")
        message.side = "own";
    else if (word == "them")
        message.side = "them";
    else
        return std::nullopt;
    // The space between the speaker and the bracket is optional, since the speaker word already
    // stops at "[".
    const std::string_view a = text::trim_start(r.substr(end));
    AttrMap attrs;
    if (starts_with(a, "[")) {
        const std::size_t close = a.find(']');
        // With no closing bracket the whole rest, "[" included, is kept as message text. The
        // attribute map then stays empty, which leaves sender, timestamp and reactions unset.
        if (close == std::string_view::npos) {
            message.text = std::string(a);
        } else {
            attrs = attrs_or_empty(a.substr(0, close + 1));
            message.text = std::string(text::trim(a.substr(close + 1)));
        }
    } else {
        message.text = std::string(a);
    }
    message.sender = attr_string(attrs, "sender");
    message.timestamp = attr_string(attrs, "time");
    // The bar separates reactions and the colon separates the fields inside one:
    // "Love:2:mine|Like" gives two reactions. A piece without a label is dropped and the others
    // are kept.
    if (auto reactions = attr_string(attrs, "reactions"))
        for (std::string_view piece : body_text::split(*reactions, "|"))
            if (auto reaction = parse_chat_reaction(piece)) message.reactions.push_back(std::move(*reaction));
    return message;
}

}  // namespace

std::optional<ChatReaction> parse_chat_reaction(std::string_view piece)
{
    // The first field is the label and the rest may come in any order, so "Love:mine:2" equals
    // "Love:2:mine".
    const auto parts = body_text::split(text::trim(piece), ":");
    ChatReaction reaction;
    // Indexing the first part relies on split returning at least one piece even for empty text.
    reaction.label = std::string(text::trim(parts[0]));
    if (reaction.label.empty()) return std::nullopt;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view part = text::trim(parts[i]);
        // Fields are judged by content, not position. An empty one, or one that is neither "mine"
        // in any letter case nor a number that fits 32 bits, is ignored; of several numbers the
        // last wins, so "Love:2:5" has count 5.
        if (part.empty()) continue;
        if (text::ascii_lower(part) == "mine")
            reaction.mine = true;
        else if (auto n = read_u32_digits(part))
            reaction.count = *n;
    }
    return reaction;
}

Board parse_board(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Board out;
    out.span = span;
    out.source = checked_path(attrs, "source");
    out.preload = attr_is_true(attrs, "preload");
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view t = text::trim(raw);
        // The offsets 8 and 14 below are the lengths of "columns:" and "card-template:" and must
        // change together with those keys. A repeated key replaces the earlier value. An empty
        // "card-template:" line sets an empty string, which differs from the unset state of a
        // board without that line.
        if (starts_with(t, "columns:"))
            out.columns = pipe_list(t.substr(8));
        else if (starts_with(t, "card-template:"))
            out.card_template = std::string(text::trim(t.substr(14)));
    }
    return out;
}

ChatInput parse_chat_input(const AttrMap& attrs, std::string_view body, const Span& span)
{
    ChatInput out;
    out.span = span;
    out.action = checked_path(attrs, "action");
    out.placeholder = attr_string(attrs, "placeholder");
    if (auto modes = attr_string(attrs, "modes")) out.modes = pipe_list(*modes);
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view t = text::trim(raw);
        // A body line replaces the list from the attribute instead of adding to it: modes
        // "ask|plan" followed by a body line "modes: build" leaves only build, and a bare "modes:"
        // leaves none.
        if (starts_with(t, "modes:")) out.modes = pipe_list(t.substr(6));
    }
    return out;
}

ChatInputSimple parse_chat_input_simple(const AttrMap& attrs, const Span& span)
{
    // The initialisers follow the declaration order of the struct. Placeholder and action have the
    // same type, so swapping them would still compile.
    return ChatInputSimple{attr_string(attrs, "placeholder"), attr_string(attrs, "action"), span};
}

ChatThread parse_chat_thread(const AttrMap& attrs, std::string_view body, const Span& span)
{
    ChatThread out;
    out.span = span;
    out.source = attr_string(attrs, "source");
    out.on_action = attr_string(attrs, "on-action");
    out.on_react = attr_string(attrs, "on-react");
    out.on_doc_open = attr_string(attrs, "on-doc-open");
    // Messages keep their order in the body; blank lines and lines that chat_message rejects leave
    // no trace in the thread.
    for (std::string_view raw : text::body_lines(body))
        if (auto message = chat_message(raw)) out.messages.push_back(std::move(*message));
    return out;
}

ChipInput parse_chip_input(const AttrMap& attrs, std::string_view body, const Span& span)
{
    ChipInput out;
    out.span = span;
    out.label = attr_string(attrs, "label");
    out.placeholder = attr_string(attrs, "placeholder");
    out.source = attr_string(attrs, "source");
    out.on_change = attr_string(attrs, "on-change");
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view t = text::trim(raw);
        // Trimming comes first, so indented items count, while a bare "-" has lost its trailing
        // space and is skipped.
        if (!starts_with(t, "- ")) continue;
        const std::string_view chip = text::trim(t.substr(2));
        if (!chip.empty()) out.chips.emplace_back(chip);
    }
    return out;
}

RecipientPicker parse_recipient_picker(const AttrMap& attrs, const Span& span)
{
    RecipientPicker out;
    out.span = span;
    if (auto source = attr_string(attrs, "source")) out.source = validate_registry_source(*source).value_or("");
    const auto mode = attr_string(attrs, "mode");
    // Only the exact word "multi" changes the mode. A missing attribute or another spelling such
    // as "Multi" keeps the default "single", so the field holds one of two values.
    if (mode == "multi") out.mode = "multi";
    out.on_submit = attr_string(attrs, "on-submit");
    return out;
}

Turn parse_turn(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Turn out;
    out.span = span;
    out.participant = attr_string(attrs, "participant").value_or("");
    out.time = attr_string(attrs, "time");
    // "timestamp" is a fallback, read only when "time" gave nothing; with both present, "time"
    // wins.
    if (!out.time) out.time = attr_string(attrs, "timestamp");
    if (auto role = attr_string(attrs, "role")) {
        const std::string lower = text::ascii_lower(*role);
        // This view points into the lowered string, which must stay alive until the copy below. "
        // User " becomes "user", and a role of white space alone stays unset.
        const std::string_view word = text::trim(lower);
        if (!word.empty()) out.role = std::string(word);
    }
    out.model = attr_string(attrs, "model");
    // The body is copied untrimmed, so line breaks and indentation survive.
    out.content = std::string(body);
    return out;
}

std::span<const GrammarBinding> conversation_grammars()
{
    // The returned span only points at this array, so it needs static storage. It is built once,
    // on the first call.
    static const GrammarBinding bindings[] = {
        {BlockKind::board, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_board(attrs, body, span);
         }},
        {BlockKind::chat_input, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_chat_input(attrs, body, span);
         }},
        {BlockKind::chat_input_simple, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
             return parse_chat_input_simple(attrs, span);
         }},
        {BlockKind::chat_thread, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_chat_thread(attrs, body, span);
         }},
        {BlockKind::chip_input, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_chip_input(attrs, body, span);
         }},
        {BlockKind::recipient_picker, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
             return parse_recipient_picker(attrs, span);
         }},
        {BlockKind::turn, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_turn(attrs, body, span);
         }},
    };
    return bindings;
}

}  // namespace vorn_parse::blocks
