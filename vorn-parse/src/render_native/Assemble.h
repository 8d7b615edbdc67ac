#pragma once
// The parse operations behind the C boundary: a source into its native blocks, or into the whole
// native document with theme and block metadata. They never fail; parse problems are dropped.
#include "vorn-parse/src/block_meta/BlockMeta.h"
#include "vorn-parse/src/render_native/generated/NativeRecords.h"
#include "vorn-parse/src/types/Span.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn_parse {
struct VornDoc;
}

namespace vorn_parse::render_native {

class FlatBlockSink;

inline constexpr std::uint32_t kSchemaVersion = 16;

std::vector<NativeBlock> parse_vorndoc(std::string_view source);
NativeDoc parse_to_native_styled(std::string_view source, const std::optional<std::string>& style_pack,
                                 const std::optional<std::string>& accent, const std::optional<std::string>& font);
inline NativeDoc parse_to_native(std::string_view source)
{
    return parse_to_native_styled(source, std::nullopt, std::nullopt, std::nullopt);
}

// The top-level blocks converted, with the document's citation context installed meanwhile.
std::vector<NativeBlock> to_native_blocks(const VornDoc& doc);
// The same blocks handed to `out` one at a time, as each is converted.
void convert_top_blocks(const VornDoc& doc, FlatBlockSink& out);
// The theme of a parsed document: the arguments first, then its ::style, then its last ::site.
NativeTheme native_theme(const VornDoc& doc, const std::optional<std::string>& style_pack,
                         const std::optional<std::string>& accent, const std::optional<std::string>& font);
// The metadata the parse recorded for this very text, in span order; empty when the thread's
// table was begun for another text.
std::vector<std::pair<Span, BlockMeta>> block_meta_entries(const VornDoc& doc);
// The same as records.
std::vector<NativeBlockMeta> to_native_block_meta(const VornDoc& doc);

} // namespace vorn_parse::render_native
