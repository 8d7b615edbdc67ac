// The fallback of one document per family, read by md4c and by cmark-gfm: the headings, list
// items, tables, code blocks and links both report are the ones the rules wrote.
#include "MarkdownReaders.h"

#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/render_md/RenderMd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace vorn_parse;
using namespace vorn_parse::testing;

namespace {

// Joins the rendered blocks with a blank line, so that one block's last paragraph or list does not
// run into the next.
std::string fallback_of(const std::string& source)
{
    std::string out;
    // Plain member accesses on the parse result keep the whole temporary alive for the loop.
    for (const Block& block : parse(source).doc.blocks) {
        const std::string md = render_md::render_block(block);
        // Blocks that render to nothing are skipped before the separator is added, so they leave
        // no gap.
        if (md.empty()) continue;
        if (!out.empty()) out += "\n\n";
        out += md;
    }
    return out;
}

// Each reader is held against the expected structure on its own, so a failure tells which one
// disagrees and prints the Markdown it was given.
void expect_read_back(const std::string& source, const MdStructure& want)
{
    const std::string md = fallback_of(source);
    const MdStructure by_md4c = read_with_md4c(md);
    const MdStructure by_cmark = read_with_cmark_gfm(md);
    EXPECT_EQ(by_md4c, want) << "md4c read:\n" << md;
    EXPECT_EQ(by_cmark, want) << "cmark-gfm read:\n" << md;
}

std::string corpus(const char* name)
{
    // Binary mode keeps the file's line endings as they are. A file that cannot be opened gives an
    // empty string, which then shows up as missing structure in the comparison.
    std::ifstream in(std::string(OXB_SOURCE_DIR) + "/vorn-parse/fuzz/corpus/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(MdOutsideReaders, TextDataAndContainers)
{
    // Two inputs try to break out of their block. The cell «x | y» must come back as one cell, and
    // the code with a line of three backquotes as one block. The heading inside the section must
    // survive its container. The figure adds nothing to the links, because images are not
    // collected.
    expect_read_back("# Notes\n\nSee [the guide](https://guide.example/a).\n\n"
                     "::data\n| Name | Value |\n|---|---|\n| a | «x | y» |\n| b | 2 |\n::\n\n"
                     "::code[lang=md]\nBefore\n```\nnot the end\n```\nAfter\n::\n\n"
                     "::tasks\n- [x] ship\n- [ ] test\n::\n\n"
                     "::section\n## Inside\n\n:::figure[src=/a.png alt=A]\n:::\n::\n",
                     {
                         {"# Notes", "## Inside"},
                         {"[x] ship", "[ ] test"},
                         {{{"Name", "Value"}, {"a", "«x | y»"}, {"b", "2"}}},
                         {{"md", "Before\n```\nnot the end\n```\nAfter"}},
                         {"https://guide.example/a"},
                     });
}

TEST(MdOutsideReaders, ChartData)
{
    // The first header cell comes back empty, not as "Month", because the rule writes its own
    // blank corner above the row labels. Numbers keep just the digits they need: 3 stays "3" and
    // 2.5 keeps its fraction.
    expect_read_back("::chart[type=bar title=Sales]\n| Month | A | B |\n| Jan | 3 | 1 |\n| Feb | 2.5 | 4 |\n::\n",
                     {{}, {}, {{{"", "A", "B"}, {"Jan", "3", "1"}, {"Feb", "2.5", "4"}}}, {}, {}});
}

TEST(MdOutsideReaders, SiteAndCommerce)
{
    // The three files are rendered as one document, so the expected lists follow the order in
    // which they are joined. The first table has a header and no rows, and both readers must still
    // report it as a table.
    expect_read_back(
        corpus("grammars-marketing") + corpus("grammars-commerce") + corpus("grammars-widgets"),
        {
            {"# Big title", "# Join", "### Fast", "### Why?", "### One", "### Pro [New]", "### Platforms"},
            {"Home", "Plain", "Slow — 10 s", "Fast — 1 s", "a", "Beta", "Gamma", "Launch — News", "Unlimited seats",
             "Workspace — Home", "Flat white — EUR4.50 (Double)", "Tea — EUR", "Consultation (30 min, Free)"},
            {{{"Plan", "A", "B"}},
             {{"", "Free", "Pro"}, {"Seats", "1", "10"}},
             {{"Day", "Hours"}, {"Monday", "11am - 9pm"}, {"Sunday", "Closed"}, {"Tues.", "9:00–17:00"},
              {"Sat", "22:00-24:00"}, {"Thu", "9 : 30 PM — 12am"}}},
            {},
            {"/go", "#", "/s", "/go", "/fast", "/", "https://www.youtube.com/watch?v=1", "/v.mp4", "/blog/launch", "/buy",
             "/workspace", "#"},
        });
}

TEST(MdOutsideReaders, AppChromeAndConversation)
{
    // Bold marks vanish in reading, so items are bare text, and trailing spaces go too: a command
    // without a description reads "Save —". Empty strings stand for items with no text, which
    // still count. The two empty lists after the items say that no table and no code may appear.
    expect_read_back(corpus("grammars-chrome") + corpus("grammars-conversation") + corpus("grammars-navigation"),
                     {
                         {"## Product", "## Help", "### One"},
                         {"Open file — Open a file", "Save —", "Home —", "Newest", "Status: Open | Closed",
                          "Type / Kind: a | b", "Straße:", "support: Shipping.", "", "[x", "broken", "Home", "Blog",
                          " X ", "Inbox", "Read me\" {beta}", "Save", ""},
                         {},
                         {},
                         {"/", "/blog", "#"},
                     });
}

TEST(MdOutsideReaders, InfrastructureCards)
{
    // Cells are compared after reading, so the escaped bar returns as plain "done|closed" in one
    // cell. In the schema line the comma parts the values and the bar belongs to the first, giving
    // "enum(a|b, c)". The address in the production item is not a link, as neither reader turns
    // bare addresses into links, so the last list is empty.
    expect_read_back(corpus("grammars-devcards") + corpus("grammars-manifest") +
                         "::model[name=Task]\n- state: enum(open, done|closed) [default=open]\n::\n"
                         "::schema[name=T]\n- kind (enum:a|b,c)\n::\n",
                     {
                         {"## App: api"},
                         {"shared_auth: true", "volume: 20 GB", "engine: pg", "returns: Item", "domain: docs",
                          "name: Docs", "netkit 1.1 [json, tls]", "a] b [c]", "data → /var/lib/data", "base: debian",
                          "cmd: make", "region: fra", "scale: 2", "provider: oauth", "roles: a, b", "default role:",
                          "hard_limit: 25", "force_https: true", "mylib (source: org/mylib, branch: main, extra)",
                          "lib (source: a/b, , )", "machines: 2", "memory: 1024 MB",
                          "production: https://app.example", "a.example — primary", "method: get"},
                         {{{"Method", "Path", "Expected"}, {"GET", "/health", "200"}, {"get", "/a->b", "204"}},
                          {{"Name", "Required", "Description"}, {"DATABASE_URL", "yes", "Connection string"},
                           {"TOKEN*", "no", ""}},
                          {{"Field", "Type", "Constraints"}, {"state", "enum(open, done|closed)", "default=open"}},
                          {{"Column", "Type", "Constraints"}, {"kind", "enum(a|b, c)", ""}}},
                         {{"", "runtime: python3\npackages: [torch]"},
                          {"", "  raw output"},
                          {"rust", "  a();"},
                          {"", "PORT = 8080\n = x"}},
                         {},
                     });
}

} // namespace
