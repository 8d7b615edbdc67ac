#pragma once
// The writing half of the source edit engine: one edit operation, given as a JSON object, applied
// to a source text; the answer is the whole new source (CR LF read as LF, the rest byte for byte
// apart from the spliced text) or an error that says what to send instead. Nothing is ever half
// applied.
#include "vorn-parse/src/edit/BlockList.h"
#include "vorn-parse/src/edit/TextSearch.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace vorn_parse::edit {

struct EditOp {
    std::string op;
    std::optional<std::string> id;
    std::optional<std::string> route;
    std::optional<std::string> source;
    std::optional<std::string> before;
    std::optional<std::string> key;
    std::optional<std::string> value;
    std::optional<std::string> text;
    std::optional<std::string> find;
    std::optional<std::string> replace;
};

enum class EditErrorKind {
    NoSuchBlock, OnSeveralPages, RepeatedOnPage, TextNotFound, TextInSeveralPlaces, NoSuchPage, NoSiteBlock,
    NoTextLine, InvalidBlockId, NotOneBlock, MoveBeforeItself, DifferentPages, InvalidAttributeKey, NoSuchOp,
    MissingField, InvalidJson
};

struct EditError {
    EditErrorKind kind;
    std::string message; // the display text

    friend bool operator==(const EditError&, const EditError&) = default;
};

// The new source, or why the edit was refused.
using EditOutcome = std::variant<std::string, EditError>;

struct TextReplacement {
    std::string source;
    TextHit hit;
    std::string replaced;
    std::string inserted;
};

EditOutcome apply_json(std::string_view source, std::string_view op_json);
EditOutcome apply(std::string_view source, const EditOp& op);

// The operations; each normalises the source first.
EditOutcome replace_block(std::string_view source, const std::optional<std::string>& route, std::string_view id,
                          std::string_view new_block);
EditOutcome insert_after(std::string_view source, const std::optional<std::string>& route, std::string_view id,
                         std::string_view new_block);
EditOutcome remove_block(std::string_view source, const std::optional<std::string>& route, std::string_view id);
EditOutcome move_block(std::string_view source, const std::optional<std::string>& route, std::string_view id,
                       std::string_view before);
EditOutcome set_attr(std::string_view source, const std::optional<std::string>& route, std::string_view id,
                     std::string_view key, std::string_view value);
EditOutcome set_site_key(std::string_view source, std::string_view key, std::string_view value);
EditOutcome set_text(std::string_view source, const std::optional<std::string>& route, std::string_view id,
                     std::string_view text);
std::variant<TextReplacement, EditError> replace_text(std::string_view source, const std::optional<std::string>& route,
                                                      const std::optional<std::string>& id, std::string_view find,
                                                      std::string_view replace);
std::string stamp_ids(std::string_view source);

// Text tools.
std::string render_attr(std::string_view key, std::string_view value);
std::string opener_with_attr(std::string_view line, std::string_view key, std::string_view value);
bool opener_has_id(std::string_view line);
std::vector<std::string> split_attr_tokens(std::string_view text);
bool is_valid_id(std::string_view text);
bool is_valid_attr_key(std::string_view text);
std::string next_free_id(std::string_view name, const std::set<std::string, std::less<>>& used);

} // namespace vorn_parse::edit
