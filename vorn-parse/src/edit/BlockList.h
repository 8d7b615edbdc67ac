#pragma once
// The structural reader of the source edit engine: which blocks a source has and where they sit,
// and the named places (slots) of one block's own lines with the text a reader sees on each.
// Every offset is a byte offset into the source with each CR LF read as LF.
#include "vorn-parse/src/lint/AttrSpans.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn_parse::edit {

using lint::AttrSpan;

// One addressable block. The field order is the key order of the block list JSON.
struct BlockRef {
    std::string name; // as written after the colons; "markdown" for prose, "block" when unreadable
    std::optional<std::string> id;
    std::optional<std::string> label;
    std::optional<std::string> route; // of the nearest enclosing page
    std::uint32_t depth = 0;
    std::size_t start_line = 0;
    std::size_t end_line = 0;
    std::size_t start_offset = 0;
    std::size_t end_offset = 0;
    std::optional<std::string> text; // short display text, at most 120 characters
    std::optional<std::size_t> count;

    friend bool operator==(const BlockRef&, const BlockRef&) = default;
};

// One line of a block's own source with its place name.
struct LineSlot {
    std::string slot; // "", "headline", "subtitle", "body(N)", "item(N)", "cell(R,0)", "attr(key)"
    std::string line_text;
    std::vector<AttrSpan> attr_spans; // absolute offsets
    std::vector<std::pair<std::size_t, std::size_t>> cell_ranges;
    std::size_t line_start = 0;
    std::size_t line_end = 0;
};

// The source as the edit engine reads it: CR LF made LF (and ill-formed UTF-8 made U+FFFD, as the
// parser reads it, so that offsets agree with the parse).
std::string normalise(std::string_view source);

// Every addressable block in document order, a parent before its children. Never fails.
std::vector<BlockRef> list_blocks(std::string_view source);
// The same rows without their display text and count (what addressing and search need).
std::vector<BlockRef> list_block_spans(std::string_view source);
// The rows as a compact JSON array; "[]" if the writer fails.
std::string list_blocks_json(std::string_view source);

// The slots of `block`, a row of `refs` (the whole list of the normalised `source`).
std::vector<LineSlot> line_slots(std::string_view source, const std::vector<BlockRef>& refs, const BlockRef& block);
// The same slots; without `with_texts` the text lines' `line_text` stays empty (key lines keep theirs).
std::vector<LineSlot> slots_of(std::string_view source, const std::vector<BlockRef>& refs, const BlockRef& block,
                               bool with_texts);

std::string visible_text(std::string_view line);
// At most 120 characters: a longer text is cut to 119, right-trimmed, and ends in "…".
std::string clip(std::string_view text);
// The text value of `route` on the opener line that starts at `offset`.
std::optional<std::string> page_route(std::size_t offset, std::string_view source);
// The routes of the top-level pages, in document order.
std::vector<std::string> routes(std::string_view source);
std::vector<std::string> routes_of(std::string_view normalised, const std::vector<BlockRef>& rows);

// White-space runs as single spaces, none at either end.
std::string collapse_white_space(std::string_view s);
// A "key: value" line (after its leading white space): the length of its key of ASCII letters,
// digits, '_' and '-', or 0 when the line is not one.
std::size_t key_line_key(std::string_view lead);

// The number of top-level blocks `text` parses into (a Markdown run counts as one).
std::size_t top_level_block_count(std::string_view text);

} // namespace vorn_parse::edit
