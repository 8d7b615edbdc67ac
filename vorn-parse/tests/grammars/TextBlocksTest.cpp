// Text and knowledge blocks: callouts, code, decisions, details, footnotes, info cards, provenance.
#include "vorn-parse/src/blocks/text/TextGrammars.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

using namespace vorn_parse;
using namespace vorn_parse::blocks;
using vorn_parse::grammar_tests::attrs;
using vorn_parse::grammar_tests::only;

TEST(CalloutGrammar, TypeWordIsExactAndBodyStaysAsWritten)
{
    struct Case { const char* attrs; CalloutType type; };
    // The word must match exactly: another case, a shortened form or a leading space all fall back
    // to Info, as does a missing type.
    for (const Case& c : {Case{"[type=warning]", CalloutType::Warning}, Case{"[type=Warning]", CalloutType::Info},
                          Case{"[type=warn]", CalloutType::Info}, Case{"[type=\" tip\"]", CalloutType::Info},
                          Case{"[type=context]", CalloutType::Context}, Case{"", CalloutType::Info}}) {
        EXPECT_EQ(parse_callout(attrs(c.attrs), "", {}).callout_type, c.type) << c.attrs;
    }
    const Callout plain = parse_callout({}, "  Be *careful*.\n\n", {});
    EXPECT_FALSE(plain.title);
    // Leading spaces and trailing blank lines belong to the content and must not be trimmed.
    EXPECT_EQ(plain.content, "  Be *careful*.\n\n");
    // An unquoted number is still accepted as a title and turned into text.
    EXPECT_EQ(parse_callout(attrs("[title=3]"), "", {}).title, "3");
}

TEST(CodeGrammar, HighlightKeepsEmptyPiecesAsTexts)
{
    const Code code = parse_code(attrs("[lang=sql highlight=2,4]"), "select 1;", {});
    EXPECT_EQ(code.language, "sql");
    EXPECT_FALSE(code.file_path);
    EXPECT_EQ(code.highlight, (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(code.content, "select 1;");
    // An empty attribute gives one empty piece, while a missing attribute gives an empty list, so
    // the two can be told apart. Pieces are never converted to numbers, and "1,,3" keeps its gap.
    EXPECT_EQ(parse_code(attrs("[highlight=\"\"]"), "", {}).highlight, std::vector<std::string>{""});
    EXPECT_EQ(parse_code(attrs("[highlight=\"1,,3\"]"), "", {}).highlight, (std::vector<std::string>{"1", "", "3"}));
    EXPECT_TRUE(parse_code({}, "", {}).highlight.empty());
    EXPECT_EQ(parse_code(attrs("[file=src/main.rs]"), "", {}).file_path, "src/main.rs");
}

TEST(DecisionGrammar, StatusAndDeciders)
{
    EXPECT_EQ(parse_decision(attrs("[status=superseded]"), "", {}).status, DecisionStatus::Superseded);
    // Status words are case-sensitive, and an unknown one becomes Proposed.
    EXPECT_EQ(parse_decision(attrs("[status=Accepted]"), "", {}).status, DecisionStatus::Proposed);
    const Decision d = parse_decision(attrs("[deciders=design,platform date=2024-05-01]"), "Why.", {});
    EXPECT_EQ(d.deciders, (std::vector<std::string>{"design", "platform"}));
    EXPECT_EQ(d.date, "2024-05-01");
    EXPECT_EQ(d.content, "Why.");
}

TEST(DetailsAndProvenance, FlagsAreBooleanOnly)
{
    struct Case { const char* attrs; bool open; };
    // A bare word and an unquoted true are booleans. The quoted "true" and the number 1 are other
    // kinds of value and leave the block closed.
    for (const Case& c : {Case{"[open]", true}, Case{"[open=true]", true}, Case{"[open=\"true\"]", false},
                          Case{"[open=1]", false}, Case{"", false}}) {
        EXPECT_EQ(parse_details(attrs(c.attrs), "", {}).open, c.open) << c.attrs;
    }
    const AiContext ctx = parse_ai_context(attrs("[tokens=2400 loaded model=opus]"), "ctx", {});
    EXPECT_EQ(ctx.tokens, 2400u);
    EXPECT_TRUE(ctx.loaded);
    EXPECT_EQ(ctx.model, "opus");
    // A token count that is not a number is left unset and does not become zero.
    EXPECT_FALSE(parse_ai_context(attrs("[tokens=abc]"), "", {}).tokens);
    const AiGenerated gen = parse_ai_generated(attrs("[reviewed date=2024-01-02]"), "text", {});
    EXPECT_TRUE(gen.reviewed);
    EXPECT_EQ(gen.date, "2024-01-02");
    EXPECT_EQ(parse_footnote(attrs("[id=n1]"), "See p. 4", {}).id, "n1");
}

TEST(InfoCardGrammar, BodyLinesBecomeTitleSubtitleSummaryStepsAndFacts)
{
    // Lines are sorted by shape and position: the heading gives the title, the line directly below
    // it the subtitle, numbered lines the steps, and remaining prose the summary.
    const InfoCard card = parse_infocard({}, "# Onboarding\nNew customer setup\n\nWalk through the checklist.\n\n"
                                             "1. Create a workspace\n2. Invite your team", {});
    EXPECT_EQ(card.title, "Onboarding");
    EXPECT_EQ(card.subtitle, "New customer setup");
    EXPECT_EQ(card.summary, "Walk through the checklist.");
    EXPECT_EQ(card.steps, (std::vector<std::string>{"Create a workspace", "Invite your team"}));
    // The arrow needs facts to hold a value, so a card without any facts still carries an empty
    // list.
    EXPECT_TRUE(card.facts->empty());
    EXPECT_EQ(card.intent, "general");
    EXPECT_EQ(card.state, InfoCardState::Default);
}

TEST(InfoCardGrammar, SubtitleSearchAndLineRules)
{
    // A blank line after the title closes the subtitle search.
    const InfoCard a = parse_infocard({}, "## Launch plan\n\nFounded: 2019\nRelease:\n12. Ship\nOne: two: three", {});
    EXPECT_EQ(a.title, "Launch plan");
    EXPECT_EQ(a.subtitle, "");
    using Fact = std::pair<std::string, std::string>;
    // Facts split at the first colon, so the value "two: three" keeps its own.
    EXPECT_EQ(*a.facts, (std::vector<Fact>{{"Founded", "2019"}, {"One", "two: three"}}));
    EXPECT_EQ(a.steps, std::vector<std::string>{"Ship"});
    // With nothing after its colon, "Release:" is no fact and falls through to the summary.
    EXPECT_EQ(a.summary, "Release:");

    // With a title attribute the first body line is the subtitle, whatever it looks like.
    EXPECT_EQ(parse_infocard(attrs("[title=T]"), "# Overview\nx", {}).subtitle, "# Overview");
    // The numbered line is taken as subtitle before the step rule is tried.
    EXPECT_EQ(parse_infocard(attrs("[title=T]"), "1. First", {}).subtitle, "1. First");

    // A line of only "#" leaves the title empty, so the next line is tried again.
    EXPECT_EQ(parse_infocard({}, "###\nReal title", {}).title, "Real title");

    // Labels of 30 bytes or more are prose.
    const InfoCard b = parse_infocard(attrs("[title=T subtitle=S summary=Start]"),
                                      "abcdefghijklmnopqrstuvwxyz0123: long\nmore prose", {});
    // The label is 26 letters plus 4 digits, exactly 30 bytes, so it is just too long for a fact.
    // The subtitle attribute matters here, since otherwise this first line would become the
    // subtitle.
    EXPECT_TRUE(b.facts->empty());
    // Prose from the body is appended to the summary attribute, joined with single spaces, and
    // does not replace it.
    EXPECT_EQ(b.summary, "Start abcdefghijklmnopqrstuvwxyz0123: long more prose");
}

TEST(InfoCardGrammar, AttributesAndBothKindNamesGiveTheSameCard)
{
    const InfoCard a = parse_infocard(attrs("[intent=person state=active image=/img/a.png]"), "", {});
    EXPECT_EQ(a.intent, "person");
    EXPECT_EQ(a.state, InfoCardState::Active);
    EXPECT_EQ(a.image, "/img/a.png");
    // State words are case-sensitive too, with Default as the fallback.
    EXPECT_EQ(parse_infocard(attrs("[state=Active]"), "", {}).state, InfoCardState::Default);

    // The attributes stand on the line below the opener, and the Loading check proves they are
    // still read as attributes and not as body text.
    const std::string body = "[state=loading]\n# Ada\nMathematician\nBorn: 1815";
    const InfoCard x = only<InfoCard>("::infocard\n" + body + "\n::\n");
    // Not const, because its span is overwritten before the whole cards are compared.
    InfoCard y = only<InfoCard>("::info-card\n" + body + "\n::\n");
    EXPECT_EQ(x.state, InfoCardState::Loading);
    y.span = x.span;  // the opener lines differ in length
    EXPECT_EQ(x, y);
}

TEST(InfoCardGrammar, ImageThatTheUrlPolicyRefusesIsDropped)
{
    // A refused address leaves the image unset while the card is still built. The https address
    // below passes unchanged.
    EXPECT_FALSE(parse_infocard(attrs("[image=\"javascript:alert(1)\"]"), "", {}).image);
    EXPECT_EQ(parse_infocard(attrs("[image=https://cdn.example/x.png]"), "", {}).image, "https://cdn.example/x.png");
}
