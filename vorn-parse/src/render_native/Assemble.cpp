/*
 * Turns a parsed document into the structures handed to native callers: a flat list of blocks, a
 * resolved theme and the metadata of the blocks. parse_to_native_styled parses once and derives
 * all three from that one document, while parse_vorndoc stops at the blocks. Block conversion
 * depends on citation and heading scopes, which convert_top_blocks opens around its loop. Metadata
 * comes from the shared block_meta table rather than from the document, whose source text only
 * tells whether the table belongs to it.
 */
#include "vorn-parse/src/render_native/Assemble.h"

#include "vorn-parse/src/block_meta/BlockMeta.h"
#include "vorn-parse/src/citation/BuildContext.h"
#include "vorn-parse/src/citation/CiteContext.h"
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/render_html/SiteExtract.h"
#include "vorn-parse/src/render_native/Flatten.h"
#include "vorn-parse/src/render_native/TocHeadings.h"
#include "vorn-parse/src/resolve/Theme.h"
#include "vorn-parse/src/types/Block.h"

namespace vorn_parse::render_native {

namespace {

// The value of the first ::site property keyed exactly "style" or "style_pack".
std::optional<std::string> site_style_pack(const render_html::SiteConfig& site)
{
    // Both keys rank alike, so the first property in document order wins and later ones are
    // ignored.
    for (const auto& [key, value] : site.properties)
        if (key == "style" || key == "style_pack") return value;
    return std::nullopt;
}

// Returns a reference to one of its arguments, so both must outlive the result. Only presence is
// tested: a set but empty string still wins over `b`.
template <class T>
const std::optional<T>& first_of(const std::optional<T>& a, const std::optional<T>& b)
{
    return a ? a : b;
}

} // namespace

void convert_top_blocks(const VornDoc& doc, FlatBlockSink& out)
{
    const std::optional<Format> style = doc.front_matter ? doc.front_matter->format : std::nullopt;
    // Both scopes are named locals so that they last through the loop. They are built from all
    // blocks up front, so a block can draw on references and headings that come after it.
    citation::CiteScope scope(citation::build_context(doc.blocks, style));
    TocScope headings(document_headings(doc.blocks));
    for (const Block& block : doc.blocks) convert_block_flat(block, 0, out);
}

std::vector<NativeBlock> to_native_blocks(const VornDoc& doc)
{
    std::vector<NativeBlock> out;
    // Only a first guess at the size, as the sink decides what is added to `out` for each block.
    out.reserve(doc.blocks.size());
    BlockListSink sink(out);
    convert_top_blocks(doc, sink);
    return out;
}

std::vector<std::pair<Span, BlockMeta>> block_meta_entries(const VornDoc& doc)
{
    // The table keeps a copy of the text it was begun for: comparing with it says exactly what
    // its hash says, without a second pass of SipHash over the whole document.
    block_meta::MetaScope scope(block_meta::TABLE().source == doc.source);
    // The snapshot is taken while `scope` is still alive; the scope closes only after the result
    // has been built.
    return block_meta::snapshot();
}

std::vector<NativeBlockMeta> to_native_block_meta(const VornDoc& doc)
{
    std::vector<std::pair<Span, BlockMeta>> entries = block_meta_entries(doc);
    std::vector<NativeBlockMeta> out;
    out.reserve(entries.size());
    // The entries are a local list, so their strings can be moved out. Positions are stored in 32
    // bits, which limits them to 4294967295.
    for (auto& [span, meta] : entries)
        out.push_back(NativeBlockMeta{std::uint32_t(span.start_line), std::uint32_t(span.end_line),
                                      std::uint32_t(span.start_offset), std::uint32_t(span.end_offset),
                                      std::move(meta.id), std::move(meta.label)});
    return out;
}

std::vector<NativeBlock> parse_vorndoc(std::string_view source)
{
    const VornDoc doc = vorn_parse::parse(source).doc;
    return to_native_blocks(doc);
}

NativeTheme native_theme(const VornDoc& doc, const std::optional<std::string>& style_pack,
                         const std::optional<std::string>& accent, const std::optional<std::string>& font)
{
    const std::optional<render_html::SiteConfig> site = render_html::last_site_config(doc.blocks);
    const resolve::ThemeInputs styled = resolve::style_theme_inputs(doc.blocks);

    // A named empty optional lets the references below bind to a real object when there is no site
    // block; it lives until the function returns.
    const std::optional<std::string> none;
    const std::optional<std::string>& site_accent = site ? site->accent : none;
    const std::optional<std::string>& site_font = site ? site->font : none;
    const std::optional<std::string> site_pack = site ? site_style_pack(*site) : none;
    // For accent and font the caller's value comes first, then the style blocks, then the site: no
    // caller accent, "red" in a style block and "blue" on the site give "red". Heading and body
    // fonts come from the style blocks alone, and the style pack from the caller or the site.
    const resolve::ResolvedTheme theme = resolve::resolve_theme_with_fonts(
        first_of(accent, first_of(styled.accent, site_accent)), first_of(font, first_of(styled.font, site_font)),
        styled.heading_font, styled.body_font, first_of(style_pack, site_pack));
    return resolve::to_native_theme(theme);
}

NativeDoc parse_to_native_styled(std::string_view source, const std::optional<std::string>& style_pack,
                                 const std::optional<std::string>& accent, const std::optional<std::string>& font)
{
    const VornDoc doc = vorn_parse::parse(source).doc;
    NativeDoc out;
    out.schemaVersion = kSchemaVersion;
    out.theme = native_theme(doc, style_pack, accent, font);
    out.blocks = to_native_blocks(doc);
    out.blockMeta = to_native_block_meta(doc);
    return out;
}

} // namespace vorn_parse::render_native
