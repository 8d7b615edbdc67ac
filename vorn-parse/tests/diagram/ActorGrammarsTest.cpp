// Sequence and use-case grammars.
#include "vorn-parse/tests/diagram/DiagramTestSupport.h"

namespace vorn_parse::diagram {
namespace {

using namespace testing;

// Checks what the sequence and use-case parsers report for bad bodies and which models they build
// from good ones. Bad bodies go through expect_errors, which compares the full message text and
// the line number, so rewording a parser message means editing its row here. Good bodies go
// through parsed and are mostly compared as whole lists, which makes the order of actors, cases
// and events part of the expected result.
TEST(ActorGrammars, EveryMessageWithItsLine)
{
    expect_errors({
        {"sequence", "participant :X", "expected actor id", 1},
        {"sequence", "activate  ", "expected `->` or `-->` after \"activate\"", 1},
        {"sequence", "activate :", "expected actor id after `activate`", 1},
        {"sequence", "deactivate :", "expected actor id after `deactivate`", 1},
        {"sequence", "a\n:b", "expected `->` or `-->` after \"a\"", 1},
        {"sequence", "a -> b\n:b", "expected actor or message, found \":b\"", 2},
        {"sequence", "actor", "expected `->` or `-->` after \"actor\"", 1},
        {"sequence", "a =>b", "expected `->` or `-->` after \"a\"", 1},
        {"sequence", "a -> ", "expected target actor after arrow", 1},
        {"sequence", "a -> b hi", "expected `: label` or end of line, found \"hi\"", 1},
        {"usecase", "actor :", "expected actor id", 1},
        {"usecase", "usecase :", "expected use-case id", 1},
        {"usecase", ":x", "expected actor, usecase or edge, found \":x\"", 1},
        {"usecase", "a => b", "expected `->` or `^->` after \"a\"", 1},
        {"usecase", "a ^->", "expected target id after arrow", 1},
        {"usecase", "user -> login: uses", "association edges (`->`) take no label", 1},
        {"usecase", "user -> login:", "association edges (`->`) take no label", 1},
        {"usecase", "a ^-> b", "expected `: includes` or `: extends` after `^->` edge", 1},
        {"usecase", "a ^-> b: Includes", "expected `: includes` or `: extends` after `^->` edge", 1},
        {"usecase", "a -> b c", "expected `: label` or end of line, found \"c\"", 1},
    });
}

TEST(ActorGrammars, SequenceActorsAndEvents)
{
    EXPECT_EQ(parsed<Sequence>("sequence", "a -> b: hi"),
              (Sequence{{{"a", "a"}, {"b", "b"}}, {SeqEvent::message("a", "b", "hi", false)}}));
    // A participant line after the first use relabels the actor in place: b keeps its second
    // position.
    EXPECT_EQ(parsed<Sequence>("sequence", lines({"a -> b", "participant b: Buyer"})).actors,
              (std::vector<SeqActor>{{"a", "a"}, {"b", "Buyer"}}));
    // Text without a colon is dropped, not taken as the label, and an empty label falls back to
    // the id.
    EXPECT_EQ(parsed<Sequence>("sequence", lines({"actor a Admin", "actor c:"})).actors,
              (std::vector<SeqActor>{{"a", "a"}, {"c", "c"}}));
    // Without spaces the id takes the first dash and leaves "->" as the arrow, so the message flag
    // is false, unlike "-->" below.
    EXPECT_EQ(parsed<Sequence>("sequence", "a-->b"),
              (Sequence{{{"a-", "a-"}, {"b", "b"}}, {SeqEvent::message("a-", "b", std::nullopt, false)}}));
    // Activating an actor also introduces it, so c precedes a. Text after the id of a deactivate
    // line is ignored.
    EXPECT_EQ(parsed<Sequence>("sequence", lines({"activate c", "a --> a: self", "deactivate c x"})),
              (Sequence{{{"c", "c"}, {"a", "a"}},
                        {SeqEvent::activate("c"), SeqEvent::message("a", "a", "self", true), SeqEvent::deactivate("c")}}));
}

TEST(ActorGrammars, UseCaseEndpointsAndRelations)
{
    // "extend" is accepted as well as the "extends" named in the error message.
    const Usecase uc = parsed<Usecase>("usecase", lines({"user -> login", "login ^-> auth: includes",
                                                         "checkout ^-> coupon: extend", "usecase login: Log in"}));
    // Only the source of a "->" edge becomes an actor; both ends of "^->" become use cases.
    EXPECT_EQ(uc.actors, (std::vector<UcActor>{{"user", "user"}}));
    // The late declaration changes the label of login but not its place.
    EXPECT_EQ(uc.cases, (std::vector<UcCase>{{"login", "Log in"}, {"auth", "auth"}, {"checkout", "checkout"}, {"coupon", "coupon"}}));
    EXPECT_EQ(uc.edges, (std::vector<UcEdge>{{"user", "login", UcEdgeKind::Association},
                                             {"login", "auth", UcEdgeKind::Include},
                                             {"checkout", "coupon", UcEdgeKind::Extend}}));
}

} // namespace
} // namespace vorn_parse::diagram
