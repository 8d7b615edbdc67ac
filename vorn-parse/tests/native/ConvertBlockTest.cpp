// The block conversion as a whole: every kind reaches its own native case, containers nest to the
// depth limit, and the children of containers and flow steps are flattened like top-level text.
#include "vorn-parse/src/blocks/BlockKind.h"
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/render_md/RenderMd.h"
#include "vorn-parse/src/render_native/Assemble.h"
#include "vorn-parse/src/render_native/ConvertBlock.h"
#include "vorn-parse/src/render_native/EncodeDoc.h"
#include "vorn-parse/src/render_native/ForeignBytes.h"
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"
#include "vorn-parse/src/types/Block.h"

#include "vorn-parse/tests/KindBlocks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace vorn_parse::render_native {
namespace {

// Case names by wire number, read from the record table the generated code comes from.
const std::map<int, std::string>& case_names()
{
    // Filled on the first call and kept for the whole run, so the returned reference stays valid.
    // If the table can't be opened the map stays empty, which the size check in the first test
    // catches.
    static const std::map<int, std::string> names = [] {
        std::map<int, std::string> out;
        std::ifstream in(OXB_SOURCE_DIR "/tools/native-records/records.txt");
        const std::regex line(R"(^case NativeBlock (\d+) (\w+):)");
        for (std::string text; std::getline(in, text);) {
            std::smatch m;
            if (std::regex_search(text, m, line)) out[std::stoi(m[1])] = m[2];
        }
        return out;
    }();
    return names;
}

// at() throws for a number the table doesn't list, so an unknown case fails the test instead of
// passing as an empty name.
std::string case_name(const NativeBlock& b) { return case_names().at(b.caseNumber()); }

// "ai-context" → "aiContext".
std::string lower_camel(std::string_view kind)
{
    std::string out;
    // Set by a separator, which is itself dropped, and used up by the next letter: "deploy_urls"
    // becomes "deployUrls". The first letter stays as it is.
    bool upper = false;
    for (char c : kind) {
        if (c == '-' || c == '_') upper = true;
        else {
            // toupper is undefined for negative values other than EOF, hence the cast.
            out += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        }
    }
    return out;
}

using vorn_parse::testing::KindBlock;
using vorn_parse::testing::every_kind;

TEST(NativeKindWalk, EveryKindConvertsToItsOwnCaseAndEveryCaseIsReached)
{
    ASSERT_EQ(case_names().size(), 132u);
    // Other names of one kind: they build the same variant as the kind named here.
    const std::map<std::string_view, std::string_view> alias{
        {"action-items", "tasks"},  {"deploy_urls", "deploy-urls"}, {"info-card", "infocard"},
        {"presenter-notes", "notes"}, {"speaker-notes", "notes"},   {"reference-def", "cite"},
        {"references", "bibliography"}};
    // Kinds whose case is not their name in lower camel case.
    const std::map<std::string_view, std::string> renamed{
        {"data", "dataTable"},     {"section", "sectionContainer"}, {"database", "infraDatabase"},
        {"env", "infraEnv"},       {"infocard", "infoCard"},        {"deck", "markdown"}};
    // A kind added to the library without a sample block makes the counts differ, so the walk
    // below can't miss it silently.
    ASSERT_EQ(every_kind().size(), blocks::kBlockKindCount);

    std::set<std::string> reached;
    for (const KindBlock& kind : every_kind()) {
        // The alias is resolved first and the rename is looked up under the resulting name:
        // "info-card" becomes "infocard", which is renamed to "infoCard". Swapping the two steps
        // would miss that rename.
        const std::string_view own = alias.contains(kind.name) ? alias.at(kind.name) : kind.name;
        const std::string want = renamed.contains(own) ? renamed.at(own) : lower_camel(own);
        // Depth 0 keeps the container kinds clear of the nesting limit, where they would turn into
        // Markdown.
        const NativeBlock b = convert_block(kind.make(), 0);
        EXPECT_EQ(case_name(b), want) << kind.name;
        reached.insert(case_name(b));
    }
    // A deck carries nothing; an unknown directive is its Markdown fallback.
    EXPECT_EQ(convert_block(Block(Deck{{{"theme", "dark"}}, {}}), 0).get_if<block::Markdown>()->content, "");
    const Block unknown(Unknown{"my-widget", {}, "", {}});
    EXPECT_EQ(convert_block(unknown, 0).get_if<block::Markdown>()->content, render_md::render_block(unknown));
    // A pane is only a side of a split pane; alone it is a directive of no kind.
    const ParseResult pane = vorn_parse::parse("::pane\nLeft\n::\n");
    ASSERT_EQ(pane.doc.blocks.size(), 1u);
    const NativeBlock lone = convert_block(pane.doc.blocks.front(), 0);
    // Must stop the test here, since the next line dereferences the pointer.
    ASSERT_TRUE(lone.get_if<block::Markdown>());
    EXPECT_EQ(lone.get_if<block::Markdown>()->content, render_md::render_block(pane.doc.blocks.front()));
    // Every case but none is reached by a kind of its own.
    std::set<std::string> all;
    for (const auto& [number, name] : case_names()) all.insert(name);
    // Set equality works both ways: it fails for a case in the table that no kind produces as well
    // as for a produced name that isn't in the table.
    EXPECT_EQ(reached, all);
}

TEST(NativeKindWalk, AnEmbedOfAVideoFileIsAVideoAndSlideNotesLeaveTheChildren)
{
    // Both embeds have type=video; they differ in the source. The .mp4 path becomes a video whose
    // caption is the title, while the page address stays an embed that keeps its type.
    const std::vector<NativeBlock> blocks = parse_vorndoc(
        "::embed[type=video src=/media/intro.mp4 title=Intro]\n::\n\n"
        "::embed[type=video src=https://example.com/watch title=Page]\n::\n\n"
        "::slide\n:::notes\nSay hello\n:::\nBody\n::\n");
    ASSERT_EQ(blocks.size(), 3u);
    const auto* video = blocks[0].get_if<block::Video>();
    ASSERT_TRUE(video) << case_name(blocks[0]);
    EXPECT_EQ(video->src, "/media/intro.mp4");
    EXPECT_EQ(video->caption, "Intro");
    // These two are on although the source names neither; the flags and optional fields on the
    // next line must stay off or unset.
    EXPECT_TRUE(video->controls && video->playsinline);
    EXPECT_FALSE(video->autoplay || video->loops || video->muted || video->poster || video->alt || video->aspect);
    const auto* page = blocks[1].get_if<block::Embed>();
    ASSERT_TRUE(page) << case_name(blocks[1]);
    EXPECT_EQ(page->embedType, "video");
    const auto* slide = blocks[2].get_if<block::Slide>();
    ASSERT_TRUE(slide);
    // The text of the inner notes block moves into the slide's own field, so it must not turn up a
    // second time among the children.
    EXPECT_EQ(slide->notes, "Say hello");
    for (const NativeBlock& child : slide->children) EXPECT_FALSE(child.get_if<block::Notes>());
}

// `levels` blocks of `kind`, each inside the one before, the innermost holding "deep".
std::string nest(const std::vector<std::string>& kinds)
{
    std::string open, close;
    const std::size_t levels = kinds.size();
    for (std::size_t i = 0; i < levels; ++i) {
        // The outermost level gets the longest fence and the innermost two colons: three levels
        // give 4, 3 and 2. No two levels share a fence length, so each closing line matches one
        // opening line.
        const std::string colons(levels - i + 1, ':');
        open += colons + kinds[i] + "\n";
        // Put in front, so that the innermost block is closed first.
        close = colons + "\n" + close;
    }
    return open + "deep\n" + close;
}

std::string nest(const std::string& kind, std::size_t levels) { return nest(std::vector<std::string>(levels, kind)); }

// Null means that the block is not one of the containers followed here, while a container without
// children gives a pointer to an empty vector; chain() relies on the difference. A split pane
// gives its left side only. The pointer leads into the block and is valid only as long as the
// block stays in place.
const std::vector<NativeBlock>* children_of(const NativeBlock& b)
{
    if (const auto* s = b.get_if<block::SectionContainer>()) return &s->children;
    if (const auto* s = b.get_if<block::Slide>()) return &s->children;
    if (const auto* s = b.get_if<block::SplitPane>()) return &s->left;
    if (const auto* s = b.get_if<block::Panel>()) return &s->children;
    if (const auto* s = b.get_if<block::When>()) return &s->children;
    return nullptr;
}

// The case names met walking down from the top block, through the first container child of each
// container, else its first child.
std::vector<std::string> chain(const std::string& source)
{
    std::vector<std::string> out;
    // Owns the whole tree; the pointer that walks down leads into it, so it has to live until the
    // loop ends.
    const std::vector<NativeBlock> top = parse_vorndoc(source);
    const NativeBlock* b = top.empty() ? nullptr : &top.front();
    while (b) {
        out.push_back(case_name(*b));
        const std::vector<NativeBlock>* children = children_of(*b);
        // The first child is the fallback, and the loop below replaces it with the first child
        // that is itself a container. Null ends the walk at a leaf or an empty container.
        b = children && !children->empty() ? &children->front() : nullptr;
        if (children)
            for (const NativeBlock& child : *children)
                if (children_of(child)) {
                    b = &child;
                    break;
                }
    }
    return out;
}

TEST(NativeDepthLimit, SectionsSlidesAndSplitPanesDegradeFromDepthEight)
{
    for (const std::string kind : {"section", "slide", "split-pane"}) {
        // Nine levels have the depths 0 to 8, one more than the limit allows. The chain still has
        // nine names, not ten, because the text "deep" ends up inside the Markdown of the ninth
        // level.
        const std::vector<std::string> got = chain(nest(kind, 9));
        ASSERT_EQ(got.size(), 9u) << kind;
        const std::string native = kind == "section" ? "sectionContainer" : kind == "slide" ? "slide" : "splitPane";
        for (std::size_t depth = 0; depth < 8; ++depth) EXPECT_EQ(got[depth], native) << kind << " at " << depth;
        EXPECT_EQ(got[8], "markdown") << kind;
    }
    // The innermost block's own Markdown, not a native container.
    const std::vector<NativeBlock> top = parse_vorndoc(nest("section", 9));
    const NativeBlock* b = &top.front();
    // Eight steps lead from depth 0 to depth 8, the first level that is no longer native. The loop
    // above has already shown that the levels before it are containers.
    for (int i = 0; i < 8; ++i) b = &children_of(*b)->front();
    // A single level gets a two-colon fence, the same as the innermost of nine, so both blocks
    // have the same source and their Markdown can be compared.
    const ParseResult inner = vorn_parse::parse(nest("section", 1));
    EXPECT_EQ(b->get_if<block::Markdown>()->content, render_md::render_block(inner.doc.blocks.front()));

    // Depth counts every container level, whatever its kind.
    std::vector<std::string> mixed(8, "panel");
    mixed.push_back("section");
    // The eight panels take up the depths 0 to 7. They have no limit of their own, yet the section
    // inside them arrives at depth 8 and degrades.
    const std::vector<std::string> got = chain(nest(mixed));
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(got[7], "panel");
    EXPECT_EQ(got[8], "markdown");
}

TEST(NativeDepthLimit, WhenAndPanelHaveNoLimit)
{
    for (const std::string kind : {"when", "panel"}) {
        // Twenty levels go well past the depth at which sections degrade. The "markdown" added at
        // the end is the innermost text, not a degraded container.
        std::vector<std::string> want(20, kind);
        want.push_back("markdown");
        EXPECT_EQ(chain(nest(kind, 20)), want);
    }
}

TEST(NativeChildren, MarkdownRunsInContainersAndFlowStepsGiveTextAndTables)
{
    const std::string table = "Before\n\n| A | B |\n|---|---|\n| 1 | 2 |\n";
    const std::vector<NativeBlock> blocks =
        parse_vorndoc("::section\n" + table + "::\n\n::flow\n:::step[title=One]\n" + table + ":::\n::\n");
    ASSERT_EQ(blocks.size(), 2u);
    const auto* section = blocks[0].get_if<block::SectionContainer>();
    ASSERT_TRUE(section);
    std::vector<std::string> names;
    for (const NativeBlock& child : section->children) names.push_back(case_name(child));
    // The paragraph and the pipe table are one run of Markdown in the source but two children
    // here, just as in the flow step below.
    EXPECT_EQ(names, (std::vector<std::string>{"markdown", "dataTable"}));
    const auto* flow = blocks[1].get_if<block::Flow>();
    ASSERT_TRUE(flow);
    // The source gives no label, so this is the default that the conversion fills in.
    EXPECT_EQ(flow->submitLabel, "Save");
    ASSERT_EQ(flow->steps.size(), 1u);
    EXPECT_EQ(flow->steps[0].title, "One");
    names.clear();
    for (const NativeBlock& child : flow->steps[0].children) names.push_back(case_name(child));
    EXPECT_EQ(names, (std::vector<std::string>{"markdown", "dataTable"}));
}

// Every block of a tree, containers and flow steps included.
void collect_cases(const std::vector<NativeBlock>& blocks, std::set<std::string>& out)
{
    for (const NativeBlock& b : blocks) {
        out.insert(case_name(b));
        // children_of() covers only part of the containers and just the left side of a split pane;
        // the lines below add the rest. A new case with children has to be added here, or the
        // blocks inside it are not collected.
        if (const auto* children = children_of(b)) collect_cases(*children, out);
        if (const auto* pane = b.get_if<block::SplitPane>()) collect_cases(pane->right, out);
        if (const auto* s = b.get_if<block::Page>()) collect_cases(s->children, out);
        if (const auto* s = b.get_if<block::App>()) collect_cases(s->children, out);
        if (const auto* s = b.get_if<block::Modal>()) collect_cases(s->children, out);
        if (const auto* s = b.get_if<block::AppShell>()) collect_cases(s->children, out);
        if (const auto* s = b.get_if<block::Sidebar>()) collect_cases(s->children, out);
        if (const auto* s = b.get_if<block::Drawer>()) collect_cases(s->children, out);
        if (const auto* s = b.get_if<block::PanelSlot>()) collect_cases(s->children, out);
        if (const auto* s = b.get_if<block::TabContent>()) collect_cases(s->children, out);
        // Steps are not blocks and have no case name, so only their children are visited.
        if (const auto* flow = b.get_if<block::Flow>())
            for (const NativeFlowStep& step : flow->steps) collect_cases(step.children, out);
    }
}

// The corpus decoders and readers of the native document are checked against: one block of
// every kind, and every case among them.
TEST(NativeCorpus, EveryKindDocumentReachesEveryCaseAndEncodes)
{
    std::ifstream in(OXB_SOURCE_DIR "/vorn-parse/tests/fixtures/every-kind.vorn");
    // Stream iterators of this kind read the raw bytes, line ends and blanks included. A missing
    // file gives an empty string, which the next assertion reports.
    const std::string source((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(source.empty());
    NativeDoc doc = parse_to_native(source);
    std::set<std::string> top, all;
    // The names of the top-level blocks are kept apart, so a case that occurs only inside a
    // container can't stand in for a missing one at the top.
    for (const NativeBlock& b : doc.blocks) top.insert(case_name(b));
    collect_cases(doc.blocks, all);
    EXPECT_EQ(top.size(), 132u);
    EXPECT_EQ(all.size(), 132u);
    // Gives up the document's content, so the names have to be collected before this.
    ForeignBuffer buf = encode(std::move(doc));
    EXPECT_GT(buf.len, 10000u);
    buffer_release(buf);
}

} // namespace
} // namespace vorn_parse::render_native
