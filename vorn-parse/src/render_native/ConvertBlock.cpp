#include "vorn-parse/src/render_native/ConvertBlock.h"

#include "vorn-parse/src/render_md/RenderMd.h"
#include "vorn-parse/src/render_native/Flatten.h"
#include "vorn-parse/src/render_native/NativeRules.h"
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"
#include "vorn-parse/src/types/Block.h"

namespace vorn_parse::render_native {

namespace {

NativeBlock as_markdown(std::string content) { return NativeBlock(block::Markdown{std::move(content)}); }

struct Dispatch {
    const Block& whole;
    Depth depth;

    NativeBlock operator()(const Markdown& md) const { return as_markdown(strip_heading_anchors(md.content)); }
    NativeBlock operator()(const Unknown&) const { return as_markdown(render_md::render_block(whole)); }
    // Nothing of a deck's settings is drawn.
    NativeBlock operator()(const Deck&) const { return as_markdown({}); }

    // Every other variant has its rule; a kind added without one fails to build here.
    template <typename Variant>
    NativeBlock operator()(const Variant& variant) const
    {
        return native_rule(variant, depth);
    }
};

} // namespace

NativeBlock convert_block(const Block& block, std::uint32_t depth)
{
    return std::visit(Dispatch{block, depth}, block.value);
}

std::vector<NativeBlock> convert_children(const std::vector<Block>& children, std::uint32_t depth)
{
    std::vector<NativeBlock> out;
    out.reserve(children.size());
    for (const Block& child : children) convert_block_flat(child, depth + 1, out);
    return out;
}

} // namespace vorn_parse::render_native
