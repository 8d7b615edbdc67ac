/*
 * Checks the block registry in two ways: the shipped table is compared with fixed names, counts
 * and attributes, and load_blocks_spec is fed small inline TOML texts that show what it tolerates
 * and what it refuses. A change to the shipped rows can therefore break the first two tests, but
 * not the last two.
 */
#include "vorn-parse/src/registry/BlockRegistry.h"

#include <gtest/gtest.h>

using namespace vorn_parse::lint;

namespace {

TEST(BlockRegistry, KnownNames)
{
    const auto& names = KNOWN_BLOCK_NAMES();
    EXPECT_EQ(names.size(), 131u);
    for (const char* missing : {"slide", "table", "Callout", "deploy_urls"}) EXPECT_FALSE(names.contains(missing)) << missing;
    for (const char* present : {"pane", "notes", "callout", "deploy-urls"}) EXPECT_TRUE(names.contains(present)) << present;
}

TEST(BlockRegistry, LabelTypedNames)
{
    EXPECT_EQ(LABEL_TYPED_BLOCK_NAMES(),
              (BlockNameSet{"action", "chip-input", "countdown", "cta", "divider", "dropdown-select", "metric"}));
    EXPECT_EQ(BLOCKS_SPEC().at("booking").attributes, (std::vector<std::string>{"title", "service-label"}));
}

TEST(BlockRegistry, RowsWithoutAttributesAndUnreadKeys)
{
    const auto spec = load_blocks_spec(
        "[meta]\nspec_version = \"0.1\"\n[extra]\nx = 1\n"
        "[blocks.a]\nstatus = \"implemented\"\n"
        "[blocks.b]\nattributes = [\"label\"]\nnew_key = true\n");
    EXPECT_EQ(known_block_names(spec), (BlockNameSet{"a", "b"}));
    EXPECT_EQ(label_typed_block_names(spec), (BlockNameSet{"b"}));
    EXPECT_TRUE(spec.at("a").attributes.empty());
}

TEST(BlockRegistry, TextThatDoesNotLoadIsAnUnrecoverableError)
{
    // The first text is malformed TOML, the second parses but has no blocks table; callers get the
    // same exception type for both.
    EXPECT_THROW(load_blocks_spec("[blocks.a\n"), RegistryLoadError);
    EXPECT_THROW(load_blocks_spec("[meta]\n"), RegistryLoadError);
}

} // namespace
