// Input shapes that used to take quadratic time: each must parse in time proportional to its size.
// The bounds are generous (a loaded machine), yet far below what one walk per line would take.
#include "vorn-parse/src/blocks/containers/PageChildren.h"
#include "vorn-parse/src/parse/Parse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace vorn_parse;

namespace {

template <typename F>
double seconds_of(F&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// A deep stack of open blocks and a long run of closers whose count nobody on the stack has: each
// closer used to walk the whole stack.
TEST(HostileShapes, ClosersOfAnAbsentCountUnderADeepStack)
{
    std::string text = ":::::outer\n";
    for (int i = 0; i < 20000; ++i) text += ":::a\n";
    for (int i = 0; i < 300000; ++i) text += "::\n";
    text += ":::::\n";
    ParseResult r;
    EXPECT_LT(seconds_of([&] { r = scan(text); }), 10.0);
    ASSERT_EQ(r.doc.blocks.size(), 1u);
    EXPECT_EQ(r.doc.blocks[0].span().end_line, 320002u);
    EXPECT_EQ(r.diagnostics.size(), 20000u); // the inner blocks are force-closed by the outer closer
}

// A container body whose openers have a thousand different colon counts over a long body: the
// body index used to pass over the whole body once per count.
TEST(HostileShapes, ContainerBodyWithManyColonCounts)
{
    std::string body;
    for (int c = 2; c < 1002; ++c) body += std::string(static_cast<std::size_t>(c), ':') + "a\n";
    for (int i = 0; i < 600000; ++i) body += "x\n";
    std::vector<Block> children;
    EXPECT_LT(seconds_of([&] { children = blocks::parse_page_children_at(body, std::nullopt); }), 10.0);
    // No opener has a closer: each becomes Markdown text, the first as a body-less block.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_TRUE(children[0].is<Unknown>());
}
