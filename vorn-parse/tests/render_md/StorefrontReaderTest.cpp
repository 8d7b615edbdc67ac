// The document kit's storefront corpus: its Markdown fallback read by md4c: the store's names and prices behind their
// currency, the pricing table's cells and the posts' links are the ones the document kit draws.
#include "MarkdownReaders.h"

#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/render_md/RenderMd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace vorn_parse;
using namespace vorn_parse::testing;

namespace {

std::string storefront_fallback()
{
    std::ifstream in(std::string(OXB_SOURCE_DIR) + "/VornDocKit/tests/corpus/storefront.vorndoc", std::ios::binary);
    const std::string source{std::istreambuf_iterator<char>(in), {}};
    std::string out;
    for (const Block& block : parse(source).doc.blocks) {
        const std::string md = render_md::render_block(block);
        if (md.empty()) continue;
        if (!out.empty()) out += "\n\n";
        out += md;
    }
    return out;
}

bool has(const std::vector<std::string>& list, const std::string& wanted)
{
    return std::find(list.begin(), list.end(), wanted) != list.end();
}

TEST(MdStorefront, Md4cFindsThePricesCellsAndLinksTheViewsDraw)
{
    const std::string md = storefront_fallback();
    ASSERT_FALSE(md.empty());
    const MdStructure read = read_with_md4c(md);
    // The store tile draws the name and the currency before the price with no space.
    for (const char* item : {"Longboard — $480 (Nine feet of glide)", "Fish — $390 (Short and fast)", "Cold water wax — $4"})
        EXPECT_TRUE(has(read.items, item)) << item << "\n" << read;
    ASSERT_FALSE(read.tables.empty()) << md;
    EXPECT_EQ(read.tables.front(), (Table{{"Plan", "Price"}, {"Free", "$0"}, {"Pro", "$12/mo"}}));
    for (const char* link : {"/news/winter", "/news/hours", "/pricing/pro"}) EXPECT_TRUE(has(read.links, link)) << link << "\n" << read;
}

} // namespace
