// The dispatch of the Markdown fallback: every variant of Block to its rule.
#include "vorn-parse/src/render_md/RenderMd.h"

#include "vorn-parse/src/render_md/MdRules.h"
#include "vorn-parse/src/types/Block.h"

namespace vorn_parse::render_md {
namespace {

template <typename T, typename V> struct IsAlternative;
template <typename T, typename... Ts>
struct IsAlternative<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {};

// Every kind of the list builds a variant of Block, so the visit below reaches every rule.
#define VORN_BLOCK_KIND(name, id, Variant, family) \
    static_assert(IsAlternative<Variant, BlockVariant>::value, "kind " name " builds no Block variant");
#include "vorn-parse/src/blocks/BlockKinds.def"
#undef VORN_BLOCK_KIND

} // namespace

std::string render_block(const Block& block)
{
    return std::visit([](const auto& variant) { return md_rule(variant); }, block.value);
}

} // namespace vorn_parse::render_md
