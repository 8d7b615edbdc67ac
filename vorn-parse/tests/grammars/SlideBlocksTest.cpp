// Slides and decks: speaker notes taken out of a slide's children, deck settings in order.
#include "vorn-parse/src/blocks/slides/SlideGrammars.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

using namespace vorn_parse;
using namespace vorn_parse::blocks;
using vorn_parse::grammar_tests::attrs;
using vorn_parse::grammar_tests::only;

namespace {

TEST(SlideGrammar, NotesComeOutOfTheChildren)
{
    // Nested blocks use three colons so that their closers do not end the slide, which closes with
    // two.
    const std::string doc = "::slide[layout=two-column kicker=Intro]\n"
                            "# Hello\n"
                            ":::callout\n"
                            "Hi\n"
                            ":::\n"
                            ":::notes\n"
                            "  Say hello  \n"
                            ":::\n"
                            "::\n";
    const Slide s = only<Slide>(doc);
    EXPECT_EQ(s.layout, SlideLayout::from_name("two-column"));
    // Rules out a pass of the comparison above with both sides empty.
    EXPECT_TRUE(s.layout.has_value());
    EXPECT_EQ(s.kicker, "Intro");
    EXPECT_EQ(s.notes, "Say hello");
    // The heading and the callout remain; the notes block is no longer a child.
    ASSERT_EQ(s.children.size(), 2u);
    EXPECT_TRUE(s.children[0].is<Markdown>());
    ASSERT_TRUE(s.children[1].is<Callout>());
    // Offsets count from the start of the document, not of the slide: the opener takes 40 bytes
    // and the heading 8, so the callout begins at 48.
    EXPECT_EQ(s.children[1].span(), (Span{3, 5, 48, 65}));
    // Only the children lose the notes; the raw content still contains them.
    EXPECT_NE(s.content.find(":::notes"), std::string::npos);
}

TEST(SlideGrammar, WhichNotesWin)
{
    struct Case {
        const char* doc;
        std::optional<std::string> notes;
    };
    // The attribute beats any notes block. Otherwise the first block with text wins, so the blank
    // speaker-notes is passed over and B is chosen before C. Every notes block leaves the
    // children, including those not used.
    const Case cases[] = {
        {"::slide[notes=Short]\n:::notes\nLong\n:::\n::\n", "Short"},
        {"::slide\n:::speaker-notes\n\n:::\n:::presenter-notes\nB\n:::\n:::notes\nC\n:::\n::\n", "B"},
        {"::slide\n::\n", std::nullopt},
    };
    for (const Case& c : cases) {
        const Slide s = only<Slide>(c.doc);
        EXPECT_EQ(s.notes, c.notes) << c.doc;
        EXPECT_TRUE(s.children.empty()) << c.doc;
    }
    const Slide bare = only<Slide>("::slide[layout=mosaic]\n::\n");
    // An unknown layout name leaves the layout unset instead of failing the slide.
    EXPECT_FALSE(bare.layout);
    EXPECT_EQ(bare.content, "");
    EXPECT_FALSE(bare.kicker);
}

TEST(SlideGrammar, RawNotesBeyondTheNestingCapAreTakenOutToo)
{
    // Starting one level below the cap means blocks inside the slide reach it, yet the notes must
    // still be found and removed.
    const ResolveContext deep{kMaxNestingDepth - 1, nullptr};
    const Slide s = parse_slide({}, ":::notes\nDeep\n:::\nText", {}, deep);
    EXPECT_EQ(s.notes, "Deep");
    ASSERT_EQ(s.children.size(), 1u);
    EXPECT_TRUE(s.children[0].is<Markdown>());
}

TEST(DeckGrammar, AttributesThenBodyRows)
{
    const Deck d = parse_deck(attrs("[theme=dark count=3 none=null]"),
                              "audience: staff\nno colon here\nempty:\nurl: a:b\n: x\ntheme: light", {});
    // Attributes come first in key order, so count precedes theme, and the null one is dropped.
    // Body rows follow in written order and split at the first colon, which keeps "a:b" whole.
    // Rows lacking a colon, a name or a value are skipped. The second theme is appended and does
    // not replace the first.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"count", "3"}, {"theme", "dark"}, {"audience", "staff"}, {"url", "a:b"}, {"theme", "light"}};
    EXPECT_EQ(d.entries, expected);
    EXPECT_EQ(only<Deck>("::deck[theme=dark]\n::\n").entries.size(), 1u);
}

} // namespace
