#pragma once
// Per-thread table of block identifiers and metadata labels, keyed by each block's source span.
// `parse` opens it for a document; block resolution records into it; the renderer's conversion and
// the lint read it afterwards on the same thread.
#include "vorn-parse/src/blocks/BlockKind.h"
#include "vorn-parse/src/types/AttrValue.h"
#include "vorn-parse/src/types/Span.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn_parse {

struct BlockMeta {
    std::optional<std::string> id;
    std::optional<std::string> label;

    friend bool operator==(const BlockMeta&, const BlockMeta&) = default;
};

namespace block_meta {

struct Table {
    std::string source;
    std::uint64_t source_hash = 0;
    std::map<std::pair<std::size_t, std::size_t>, std::pair<Span, BlockMeta>> entries;
    bool enabled = true;
};

// The calling thread's table, created on first use.
Table& TABLE();

// Empties the entries, stores a copy of the normalised source and its hash, sets `enabled`.
void begin(std::string_view normalised_source);

// (offset, line) of the first body line of the directive block at `span`, when the span lies in
// the stored source, starts with "::" and holds a line feed.
std::optional<std::pair<std::size_t, std::size_t>> content_start(const Span& span);

// Records the block's id and, unless its kind uses "label" as content, its label.
void record(const Span& span, std::string_view kind_name, const AttrMap& attrs);
// The same for a block whose kind has been looked up already (nothing when the name is no kind).
void record(const Span& span, std::string_view kind_name, std::optional<blocks::BlockKind> kind, const AttrMap& attrs);

// The attribute as text (numbers in shortest decimal form, booleans as words); absent when missing,
// null or blank. The text is not trimmed.
std::optional<std::string> attr_text(const AttrMap& attrs, std::string_view name);

// A copy of the entries in key order; empty while the table is not enabled.
std::vector<std::pair<Span, BlockMeta>> snapshot();

// Sets `enabled` for its lifetime and restores the earlier value at its end.
class MetaScope {
public:
    explicit MetaScope(bool enabled);
    ~MetaScope();
    MetaScope(const MetaScope&) = delete;
    MetaScope& operator=(const MetaScope&) = delete;

private:
    bool previous_;
};

} // namespace block_meta
} // namespace vorn_parse
