#pragma once
// A table of blocks and the Markdown each must give.
#include "vorn-parse/src/render_md/RenderMd.h"
#include "vorn-parse/src/types/Block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn_parse::testing {

struct RuleCase {
    const char* what;
    Block block;
    std::string md;
};

inline void expect_all(const std::vector<RuleCase>& cases)
{
    for (const auto& c : cases) EXPECT_EQ(render_md::render_block(c.block), c.md) << c.what;
}

} // namespace vorn_parse::testing
