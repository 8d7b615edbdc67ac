#include "vorn-parse/src/blocks/BlockKind.h"

#include <algorithm>
#include <array>

namespace vorn_parse::blocks {
namespace {

struct KindInfo {
    std::string_view name;
    std::string_view variant;
    std::string_view family;
};

constexpr std::array<KindInfo, kBlockKindCount> kKinds{{
#define VORN_BLOCK_KIND(name, id, Variant, family) {name, #Variant, #family},
#include "vorn-parse/src/blocks/BlockKinds.def"
#undef VORN_BLOCK_KIND
}};

// Kinds ordered by name length, then bytes, so a lookup compares lengths first.
const std::array<BlockKind, kBlockKindCount>& by_length()
{
    static const auto order = [] {
        std::array<BlockKind, kBlockKindCount> o{};
        for (std::size_t i = 0; i < kBlockKindCount; ++i) o[i] = static_cast<BlockKind>(i);
        std::sort(o.begin(), o.end(), [](BlockKind a, BlockKind b) {
            const auto& x = kKinds[static_cast<std::size_t>(a)].name;
            const auto& y = kKinds[static_cast<std::size_t>(b)].name;
            return x.size() != y.size() ? x.size() < y.size() : x < y;
        });
        return o;
    }();
    return order;
}

} // namespace

std::optional<BlockKind> block_kind_from_name(std::string_view name)
{
    const auto& order = by_length();
    const auto it = std::lower_bound(order.begin(), order.end(), name, [](BlockKind k, std::string_view n) {
        const auto& x = kKinds[static_cast<std::size_t>(k)].name;
        return x.size() != n.size() ? x.size() < n.size() : x < n;
    });
    if (it == order.end() || kKinds[static_cast<std::size_t>(*it)].name != name) return std::nullopt;
    return *it;
}

std::string_view block_kind_name(BlockKind kind) { return kKinds[static_cast<std::size_t>(kind)].name; }
std::string_view block_kind_variant(BlockKind kind) { return kKinds[static_cast<std::size_t>(kind)].variant; }
std::string_view block_kind_family(BlockKind kind) { return kKinds[static_cast<std::size_t>(kind)].family; }

} // namespace vorn_parse::blocks
