#include "vorn-parse/src/render_native/ConvertBlock.h"

#include "vorn-parse/src/render_md/RenderMd.h"
#include "vorn-parse/src/render_native/Flatten.h"
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"
#include "vorn-parse/src/types/Block.h"

namespace vorn_parse::render_native {

namespace {

NativeBlock as_markdown(std::string content) { return NativeBlock(block::Markdown{std::move(content)}); }

bool has_depth_limit(const Block& block)
{
    return block.is<Section>() || block.is<Slide>() || block.is<SplitPane>();
}

} // namespace

NativeBlock convert_block(const Block& block, std::uint32_t depth)
{
    if (const auto* md = block.get_if<Markdown>()) return as_markdown(strip_heading_anchors(md->content));
    if (block.is<Deck>()) return as_markdown({});
    if (block.is<Unknown>()) return as_markdown(render_md::render_block(block));
    if (has_depth_limit(block) && depth > kDeepestNativeContainer) return as_markdown(render_md::render_block(block));
    // Kinds are drawn natively as their arms are written; until then a kind reaches the renderer
    // as its Markdown fallback, which every kind has.
    return as_markdown(render_md::render_block(block));
}

std::vector<NativeBlock> convert_children(const std::vector<Block>& children, std::uint32_t depth)
{
    std::vector<NativeBlock> out;
    out.reserve(children.size());
    for (const Block& child : children) convert_block_flat(child, depth + 1, out);
    return out;
}

} // namespace vorn_parse::render_native
