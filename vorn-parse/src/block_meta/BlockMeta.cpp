/*
 * Keeps a per-thread table of block ids and labels, keyed by byte offsets, beside a copy of the
 * source and its hash. A document starts with `begin`, which drops the previous entries; `record`
 * then adds blocks and `snapshot` copies them out. The `enabled` flag gates `snapshot` alone:
 * `record` stores entries whatever its value. `content_start` measures spans against the stored
 * source, so it needs a `begin` with the text those spans were made from.
 */
#include "vorn-parse/src/block_meta/BlockMeta.h"

#include "vorn-parse/src/block_meta/SourceHash.h"
#include "vorn-parse/src/registry/BlockRegistry.h"
#include "vorn-parse/src/text/Decimal.h"
#include "vorn-parse/src/text/Unicode.h"

#include <array>

namespace vorn_parse::block_meta {

Table& TABLE()
{
    thread_local Table table;
    return table;
}

void begin(std::string_view normalised_source)
{
    Table& t = TABLE();
    t.entries.clear();
    t.source.assign(normalised_source);
    t.source_hash = source_hash(normalised_source);
    t.enabled = true;
}

std::optional<std::pair<std::size_t, std::size_t>> content_start(const Span& span)
{
    const Table& t = TABLE();
    const std::string_view source = t.source;
    // Must come before the boundary tests and the subtraction below, which would wrap for a
    // reversed span.
    if (span.end_offset > source.size() || span.start_offset >= span.end_offset) return std::nullopt;
    if (!text::is_char_boundary(source, span.start_offset) || !text::is_char_boundary(source, span.end_offset))
        return std::nullopt;
    const std::string_view covered = source.substr(span.start_offset, span.end_offset - span.start_offset);
    if (covered.size() < 2 || covered.substr(0, 2) != "::") return std::nullopt;
    const std::size_t nl = covered.find('\n');
    if (nl == std::string_view::npos) return std::nullopt;
    return std::make_pair(span.start_offset + nl + 1, span.start_line + 1);
}

std::optional<std::string> attr_text(const AttrMap& attrs, std::string_view name)
{
    const auto it = attrs.find(name);
    if (it == attrs.end()) return std::nullopt;
    std::string value;
    if (const auto* s = std::get_if<std::string>(&it->second)) value = *s;
    else if (const auto* d = std::get_if<double>(&it->second)) value = text::write_decimal(*d);
    else if (const auto* b = std::get_if<bool>(&it->second)) value = *b ? "true" : "false";
    else return std::nullopt;
    if (text::is_blank(value)) return std::nullopt;
    return value;
}

namespace {

// Whether the kind's "label" attribute is its content rather than a metadata label: looked up by
// kind, as every block is recorded, with the registry's list read once.
bool label_is_content(std::string_view kind_name, std::optional<blocks::BlockKind> kind)
{
    // Built once, on the first call; later calls with a known kind only index the array. A given
    // kind decides alone, and the name is consulted only without one.
    static const auto by_kind = [] {
        std::array<bool, blocks::kBlockKindCount> table{};
        for (std::size_t k = 0; k < table.size(); ++k)
            table[k] = lint::LABEL_TYPED_BLOCK_NAMES().contains(blocks::block_kind_name(static_cast<blocks::BlockKind>(k)));
        return table;
    }();
    if (kind) return by_kind[static_cast<std::size_t>(*kind)];
    return lint::LABEL_TYPED_BLOCK_NAMES().contains(kind_name);
}

} // namespace

void record(const Span& span, std::string_view kind_name, const AttrMap& attrs)
{
    record(span, kind_name, blocks::block_kind_from_name(kind_name), attrs);
}

void record(const Span& span, std::string_view kind_name, std::optional<blocks::BlockKind> kind, const AttrMap& attrs)
{
    BlockMeta meta;
    meta.id = attr_text(attrs, "id");
    if (!label_is_content(kind_name, kind)) meta.label = attr_text(attrs, "label");
    // A block with neither value leaves no entry, and does not remove one recorded earlier for the
    // same offsets.
    if (!meta.id && !meta.label) return;
    // Blocks are resolved in source order, containers before their children, so the key is
    // almost always past the last one: the end is the hint that makes the insertion constant time.
    auto& entries = TABLE().entries;
    // Recording the same offsets again replaces the earlier entry, even if the line numbers
    // differ, since the key holds offsets alone.
    entries.insert_or_assign(entries.end(), {span.start_offset, span.end_offset}, std::make_pair(span, std::move(meta)));
}

std::vector<std::pair<Span, BlockMeta>> snapshot()
{
    const Table& t = TABLE();
    std::vector<std::pair<Span, BlockMeta>> out;
    if (!t.enabled) return out;
    out.reserve(t.entries.size());
    for (const auto& [key, entry] : t.entries) out.push_back(entry);
    return out;
}

// The old flag is saved before the body overwrites it. Nested scopes must end in reverse order on
// the thread that opened them, and a `begin` inside a scope sets the flag only until the scope
// ends.
MetaScope::MetaScope(bool enabled) : previous_(TABLE().enabled) { TABLE().enabled = enabled; }
MetaScope::~MetaScope() { TABLE().enabled = previous_; }

} // namespace vorn_parse::block_meta
