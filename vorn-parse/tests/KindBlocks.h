#pragma once
// One default record of every kind of the kind list, with the kind's name, for tests that walk
// every kind.
#include "vorn-parse/src/types/Block.h"

#include <functional>
#include <string_view>
#include <vector>

namespace vorn_parse::testing {

struct KindBlock {
    std::string_view name;
    std::function<Block()> make;
};

inline const std::vector<KindBlock>& every_kind()
{
    static const std::vector<KindBlock> kinds{
#define VORN_BLOCK_KIND(name, id, Variant, family) {name, [] { return Block(Variant{}); }},
#include "vorn-parse/src/blocks/BlockKinds.def"
#undef VORN_BLOCK_KIND
    };
    return kinds;
}

} // namespace vorn_parse::testing
