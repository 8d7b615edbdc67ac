#include "vorn-parse/src/blocks/BlockKind.h"

#include <array>
#include <cstdint>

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

// An open-addressing table of the kinds by a hash of their names: a lookup hashes the name once
// and compares it with the one kind (rarely two) in its slot, instead of searching the list.
constexpr std::size_t kSlots = 512; // a power of two above twice the kinds
static_assert(kSlots >= 2 * kBlockKindCount);
constexpr std::uint16_t kEmpty = 0xFFFF;

std::size_t name_hash(std::string_view name)
{
    std::uint64_t h = 14695981039346656037ull; // FNV-1a
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

const std::array<std::uint16_t, kSlots>& slots()
{
    static const auto table = [] {
        std::array<std::uint16_t, kSlots> t{};
        t.fill(kEmpty);
        for (std::size_t k = 0; k < kBlockKindCount; ++k) {
            std::size_t slot = name_hash(kKinds[k].name) & (kSlots - 1);
            while (t[slot] != kEmpty) slot = (slot + 1) & (kSlots - 1);
            t[slot] = static_cast<std::uint16_t>(k);
        }
        return t;
    }();
    return table;
}

} // namespace

std::optional<BlockKind> block_kind_from_name(std::string_view name)
{
    const auto& table = slots();
    for (std::size_t slot = name_hash(name) & (kSlots - 1);; slot = (slot + 1) & (kSlots - 1)) {
        const std::uint16_t k = table[slot];
        if (k == kEmpty) return std::nullopt;
        if (kKinds[k].name == name) return static_cast<BlockKind>(k);
    }
}

std::string_view block_kind_name(BlockKind kind) { return kKinds[static_cast<std::size_t>(kind)].name; }
std::string_view block_kind_variant(BlockKind kind) { return kKinds[static_cast<std::size_t>(kind)].variant; }
std::string_view block_kind_family(BlockKind kind) { return kKinds[static_cast<std::size_t>(kind)].family; }

} // namespace vorn_parse::blocks
