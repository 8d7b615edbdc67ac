// Every kind of the list has its Markdown rule, and the kinds shown elsewhere render to nothing.
#include "vorn-parse/src/blocks/BlockKind.h"
#include "vorn-parse/src/render_md/RenderMd.h"
#include "vorn-parse/src/types/Block.h"

#include "vorn-parse/tests/KindBlocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace vorn_parse;

namespace {

using vorn_parse::testing::KindBlock;
using vorn_parse::testing::every_kind;

// Renders the default record of each listed kind, so a kind added without a rule or without a
// place in one of the two sets shows up by name.
TEST(MdKindWalk, EveryKindHasItsRuleAndOnlyFiveRenderToNothing)
{
    // A hard stop: with an incomplete list, the walk below would prove nothing about the kinds
    // left out.
    ASSERT_EQ(every_kind().size(), blocks::kBlockKindCount);
    const std::set<std::string_view> silent{"style", "css", "preset", "cite", "reference-def", "notes",
                                            "speaker-notes", "presenter-notes"};
    // Kinds whose default record holds nothing to show and no fixed text either.
    const std::set<std::string_view> empty_by_default{
        "action-items", "tasks", "alternatives", "app-shell", "columns", "command-palette", "drawer", "faq",
        "gallery", "marquee", "nav", "panel", "panel-slot", "pipeline", "pricing-table", "progress", "related",
        "sidebar", "stats", "steps", "tab-bar", "tabs", "timeline", "toolbar", "data", "page", "section",
        "slide", "when", "markdown", "countdown", "gate", "features", "carousel", "post-grid", "product-grid",
        "segmented-control", "bibliography", "references", "banner", "hero", "logo-cloud", "quote", "summary",
        "testimonial"};
    std::set<std::size_t> variants;
    for (const auto& kind : every_kind()) {
        const Block block = kind.make();
        // Names that share one record type give the same index, and the set counts it once.
        variants.insert(block.value.index());
        const std::string md = render_md::render_block(block);
        if (silent.contains(kind.name)) {
            EXPECT_EQ(md, "") << kind.name;
        } else if (!empty_by_default.contains(kind.name)) {
            // Kinds in the second set are not checked either way, so listing a kind there gives up
            // its check.
            EXPECT_NE(md, "") << kind.name;
        }
    }
    EXPECT_EQ(variants.size(), 132u);
    EXPECT_EQ(render_md::render_block(Block(Markdown{"prose", {}})), "prose");
    // An unknown block leaves its name in HTML comments, which a reader does not display.
    EXPECT_EQ(render_md::render_block(Block(Unknown{"my-widget", {}, "", {}})), "<!-- ::my-widget -->\n<!-- :: -->");
}

} // namespace
