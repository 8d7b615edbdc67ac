// Conversation and collaboration blocks: boards, chat inputs and threads, chips, pickers, turns.
#include "vorn-parse/src/blocks/conversation/ConversationGrammars.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

using namespace vorn_parse;
using namespace vorn_parse::blocks;
using vorn_parse::grammar_tests::attrs;
using vorn_parse::grammar_tests::only;

namespace {

using Texts = std::vector<std::string>;

TEST(BoardGrammar, ColumnsAndTemplate)
{
    // Each body line is a key, a colon and a value. The template is stored with its double-brace
    // placeholders unfilled.
    const Board b = parse_board(attrs("[source=/api/cards preload]"),
                                "columns: To do | Doing | Done\ncard-template: {{title}} — {{assignee}}", {});
    EXPECT_EQ(b.source, "/api/cards");
    EXPECT_TRUE(b.preload);
    EXPECT_EQ(b.columns, (Texts{"To do", "Doing", "Done"}));
    EXPECT_EQ(b.card_template, "{{title}} — {{assignee}}");

    const Board empty = parse_board({}, "", {});
    EXPECT_TRUE(empty.columns.empty());
    EXPECT_FALSE(empty.card_template);

    // A repeated key replaces the earlier value, so the empty second columns line clears a and b,
    // and cols is not a known key. An empty card-template is present but blank, unlike the unset
    // one above. The source has no leading slash and comes back empty, where /api/cards was kept.
    const Board reset = parse_board(attrs("[source=cards]"), "columns: a | b\ncolumns:\ncols: x | y\ncard-template:", {});
    EXPECT_EQ(reset.source, "");
    EXPECT_TRUE(reset.columns.empty());
    EXPECT_EQ(reset.card_template, "");
    // Empty pieces between pipes are dropped and the others trimmed, so four pieces give three
    // columns.
    EXPECT_EQ(parse_board({}, "columns: ask | build || plan ", {}).columns, (Texts{"ask", "build", "plan"}));
}

TEST(ChatInputGrammars, ModesAndEndpoint)
{
    // A modes line in the body replaces the modes attribute instead of adding to it.
    const ChatInput c = parse_chat_input(attrs("[action=/api/chat modes=ask|build placeholder=Ask]"), "modes: plan", {});
    EXPECT_EQ(c.action, "/api/chat");
    EXPECT_EQ(c.modes, (Texts{"plan"}));
    // A full web address is not accepted as the action and leaves it empty, while the other
    // attributes are still read.
    const ChatInput refused = parse_chat_input(attrs("[action=https://x.example/chat modes=\"a | b\" placeholder=Ask]"), "", {});
    EXPECT_EQ(refused.action, "");
    EXPECT_EQ(refused.placeholder, "Ask");
    EXPECT_EQ(refused.modes, (Texts{"a", "b"}));

    const ChatInputSimple s = parse_chat_input_simple(attrs("[placeholder=\"Say something\" action=send:msg]"), {});
    EXPECT_EQ(s.placeholder, "Say something");
    // The simple input does not apply that path rule: send:msg is kept as written.
    EXPECT_EQ(s.action, "send:msg");
}

TEST(ChipAndPickerGrammars, ChipsAndModes)
{
    const ChipInput chips = parse_chip_input(attrs("[label=To on-change=set:to]"), "- first\nsecond\n-\n- \n", {});
    // A chip needs a dash, a space and some text, so the undashed line and the two empty bullets
    // add nothing.
    EXPECT_EQ(chips.chips, (Texts{"first"}));
    EXPECT_EQ(chips.label, "To");
    EXPECT_EQ(chips.on_change, "set:to");

    struct Case {
        const char* attrs;
        const char* source;
        const char* mode;
    };
    // Source names and modes are case-sensitive here: People is refused and leaves the source
    // empty, and Multi falls back to single.
    for (const Case& c : {Case{"[source=people.all mode=multi]", "people.all", "multi"},
                          Case{"[source=People mode=Multi]", "", "single"}, Case{"[]", "", "single"}})
        EXPECT_EQ(parse_recipient_picker(attrs(c.attrs), {}), (RecipientPicker{c.source, c.mode, std::nullopt, {}}))
            << c.attrs;
}

TEST(TurnGrammar, TimeRoleAndBody)
{
    // timestamp fills the time when there is no time attribute; when both are given, time wins, as
    // checked below. The role is trimmed and lowered, but the body keeps its spaces and line feed.
    const Turn t = parse_turn(attrs("[participant=Ada timestamp=10:02 role=\" AI \" model=m1]"), "  *Hi*\n", {});
    EXPECT_EQ(t.participant, "Ada");
    EXPECT_EQ(t.time, "10:02");
    EXPECT_EQ(t.role, "ai");
    EXPECT_EQ(t.model, "m1");
    EXPECT_EQ(t.content, "  *Hi*\n");
    EXPECT_EQ(parse_turn(attrs("[time=9 timestamp=10]"), "", {}).time, "9");
    // A role of only spaces counts as absent, while a missing participant becomes an empty string.
    const Turn bare = parse_turn(attrs("[role=\"  \"]"), "", {});
    EXPECT_EQ(bare.participant, "");
    EXPECT_FALSE(bare.role);
}

TEST(ChatThreadGrammar, MessageLines)
{
    const ChatThread thread = parse_chat_thread(
        attrs("[source=chat.main on-react=react:msg]"),
        "- them[sender=support time=1:42] Shipping today.\n"
        "- own On it.\n"
        "- me\n"
        "- you hello\n"
        "- Me hello\n"
        "-them hello\n"
        "- them [x\n"
        "- them[sender=\"x] after\n"
        "- own [reactions=\"👍:3|:5|❤️:mine:2\"] Nice\n",
        {});
    EXPECT_EQ(thread.source, "chat.main");
    EXPECT_EQ(thread.on_react, "react:msg");
    // Nine lines give six messages. me is stored as own and may have no text, but you, a capital
    // Me and a dash without a space are not messages. A bracket that never closes is ordinary
    // text. A closed bracket with a broken quote is consumed, yet sets no sender. Reactions split
    // at pipes, and ":5" is dropped because nothing stands before the colon.
    const std::vector<ChatMessage> expected{
        {"them", "support", "1:42", "Shipping today.", {}},
        {"own", std::nullopt, std::nullopt, "On it.", {}},
        {"own", std::nullopt, std::nullopt, "", {}},
        {"them", std::nullopt, std::nullopt, "[x", {}},
        {"them", std::nullopt, std::nullopt, "after", {}},
        {"own", std::nullopt, std::nullopt, "Nice", {{"👍", 3u, false}, {"❤️", 2u, true}}},
    };
    EXPECT_EQ(thread.messages, expected);
}

TEST(ChatThreadGrammar, Reactions)
{
    struct Case {
        const char* piece;
        std::optional<ChatReaction> reaction;
    };
    // The first part is the reaction itself and must not be blank. Later parts may come in any
    // order: mine matches in any letter case, and the last readable count wins. In the fifth row 1
    // is replaced by 7, junk is skipped, and 99999999999 is too large for 32 bits, so 7 stands.
    const Case cases[] = {
        {"Love:2:mine", ChatReaction{"Love", 2u, true}},
        {"+1:4", ChatReaction{"+1", 4u, false}},
        {"🎉", ChatReaction{"🎉", std::nullopt, false}},
        {"x:mine:3", ChatReaction{"x", 3u, true}},
        {"x:MINE:1:+7:junk:99999999999", ChatReaction{"x", 7u, true}},
        {" :5", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_chat_reaction(c.piece), c.reaction) << c.piece;
}

TEST(ConversationKinds, ThroughTheDispatch)
{
    // These go through the directive names in a whole document. The turn's content has no line
    // feed at its end, because the body stops before the one that precedes the closer.
    EXPECT_EQ(only<Board>("::board\ncolumns: a\n::\n").columns.size(), 1u);
    EXPECT_EQ(only<ChatInput>("::chat-input[action=/c]\n::\n").action, "/c");
    EXPECT_EQ(only<ChatInputSimple>("::chat-input-simple[action=x]\n::\n").action, "x");
    EXPECT_EQ(only<ChatThread>("::chat-thread\n- me hi\n::\n").messages.size(), 1u);
    EXPECT_EQ(only<ChipInput>("::chip-input\n- a\n::\n").chips.size(), 1u);
    EXPECT_EQ(only<RecipientPicker>("::recipient-picker[mode=multi]\n::\n").mode, "multi");
    EXPECT_EQ(only<Turn>("::turn[participant=Ada]\nHello\n::\n").content, "Hello");
}

} // namespace
