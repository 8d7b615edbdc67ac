// Class, entity-relationship and requirement grammars.
#include "vorn-parse/tests/diagram/DiagramTestSupport.h"

namespace vorn_parse::diagram {
namespace {

using namespace testing;

// Each grammar is driven with short bodies whose parsed models are compared in full, including the
// boxes, entities and nodes that exist only because a relation names them. Class members, entity
// fields and requirement texts are split from what follows the colon, each by rules of its own.
// Rows of failing statements pin the exact message and line.
TEST(StructureGrammars, EveryMessageWithItsLine)
{
    // A member name is what remains once the sign and the parentheses are taken off, so `- ()`
    // leaves nothing and is refused. A cardinality needs 1 or * on both sides of the dashes, which
    // rules out `1--` and `2--*`. A requirement edge without a label and one with an empty label
    // fail with different messages, and relation words must match in case, so Verifies is unknown.
    expect_errors({
        {"class", ":x", "expected class or relation, found \":x\"", 1},
        {"class", "A: +", "empty member name in \"+\"", 1},
        {"class", "A: ok, ()", "empty member name in \"()\"", 1},
        {"class", "A: - ()", "empty member name in \"- ()\"", 1},
        {"class", "Car => Wheel", "expected `:` or a relation arrow (`->`, `*->`, `o->`, `^->`) after \"Car\"", 1},
        {"class", "Car", "expected `:` or a relation arrow (`->`, `*->`, `o->`, `^->`) after \"Car\"", 1},
        {"class", "Car -> ", "expected target class after arrow", 1},
        {"class", "Car -> Wheel has", "expected `: label` or end of line, found \"has\"", 1},
        {"erd", "\n:x", "expected entity or relation, found \":x\"", 2},
        {"erd", "user", "expected `:` or cardinality (`1--*` etc.) after \"user\"", 1},
        {"erd", "user 1-- order", "expected `:` or cardinality (`1--*` etc.) after \"user\"", 1},
        {"erd", "user 2--* order", "expected `:` or cardinality (`1--*` etc.) after \"user\"", 1},
        {"erd", "user 1-*", "expected `:` or cardinality (`1--*` etc.) after \"user\"", 1},
        {"erd", "user: id int", "unknown field modifier \"int\" (expected pk, fk or unique)", 1},
        {"erd", "user 1--*", "expected target entity after cardinality", 1},
        {"erd", "user 1--* order x", "expected `: label` or end of line, found \"x\"", 1},
        {"requirement", "requirement :x", "expected node id", 1},
        {"requirement", "element e1 Web", "expected `: Label` after \"e1\"", 1},
        {"requirement", ":x", "expected node or edge, found \":x\"", 1},
        {"requirement", "t1 => r1", "expected `->` after \"t1\"", 1},
        {"requirement", "t1 -> ", "expected target id after arrow", 1},
        {"requirement", "t1 -> r1", "expected a relation kind after `->` edge (e.g. `: satisfies`)", 1},
        {"requirement", "t1 -> r1: Verifies",
         "unknown relation \"Verifies\" (expected satisfies, verifies, refines, traces, contains or derives)", 1},
        {"requirement", "t1 -> r1:",
         "unknown relation \"\" (expected satisfies, verifies, refines, traces, contains or derives)", 1},
        {"requirement", "t1 -> r1 x", "expected `: label` or end of line, found \"x\"", 1},
    });
}

TEST(StructureGrammars, ClassMembersAnnotationsAndArrows)
{
    // A first entry such as trait becomes the annotation. Entries ending in parentheses go to
    // methods and the others to fields, each list keeping the order of the text.
    const Class shape = parsed<Class>("class", "Shape: trait, +area(), -name, #id, count");
    ASSERT_EQ(shape.classes.size(), 1u);
    EXPECT_EQ(shape.classes[0].annotation, "trait");
    EXPECT_EQ(shape.classes[0].methods, (std::vector<ClassMember>{{"area", '+', true}}));
    EXPECT_EQ(shape.classes[0].fields,
              (std::vector<ClassMember>{{"name", '-', false}, {"id", '#', false}, {"count", std::nullopt, false}}));
    EXPECT_EQ(parsed<Class>("class", "Shape: enum").classes[0], (ClassBox{"Shape", "enum", {}, {}}));
    // The same word in a later position is an ordinary field, so only the first entry can annotate
    // the class.
    EXPECT_EQ(parsed<Class>("class", "Shape: x, enum").classes[0].fields,
              (std::vector<ClassMember>{{"x", std::nullopt, false}, {"enum", std::nullopt, false}}));
    // A tilde is not read as a sign and stays part of the name.
    EXPECT_EQ(parsed<Class>("class", "A: f, ~count").classes[0].fields,
              (std::vector<ClassMember>{{"f", std::nullopt, false}, {"~count", std::nullopt, false}}));

    // The id is read before the arrow and takes every letter it can. `Fooo->Bar` is therefore an
    // association from Fooo, and aggregation needs white space before its `o->`.
    struct Case {
        std::string_view line;
        ClassRelation relation;
    } cases[] = {
        {"Car *-> Wheel: has", {"Car", "Wheel", "has", ClassRelKind::Composition}},
        {"Foo -> Bar", {"Foo", "Bar", std::nullopt, ClassRelKind::Association}},
        {"Foo->Bar", {"Foo", "Bar", std::nullopt, ClassRelKind::Association}},
        {"Foo o-> Bar", {"Foo", "Bar", std::nullopt, ClassRelKind::Aggregation}},
        {"Fooo->Bar", {"Fooo", "Bar", std::nullopt, ClassRelKind::Association}},
        {"Dog ^-> Animal", {"Dog", "Animal", std::nullopt, ClassRelKind::Inheritance}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parsed<Class>("class", c.line).relations, std::vector<ClassRelation>{c.relation});
    }
    // Classes named only in a relation get empty boxes, the source before the target.
    EXPECT_EQ(parsed<Class>("class", "Dog ^-> Animal").classes,
              (std::vector<ClassBox>{{"Dog", std::nullopt, {}, {}}, {"Animal", std::nullopt, {}, {}}}));
}

TEST(StructureGrammars, EntitiesAndCardinalities)
{
    // After the name come three flags: pk, fk and unique. Modifiers may stand in any order, and a
    // repeated fk just sets the same flag again.
    EXPECT_EQ(parsed<Erd>("erd", "user: id pk, email unique, org_id fk unique fk").entities[0].fields,
              (std::vector<ErdField>{{"id", true, false, false}, {"email", false, false, true}, {"org_id", false, true, true}}));
    // The last two values say whether the source side and the target side are many, so `1--*`
    // gives false, true and `*--1` gives true, false.
    EXPECT_EQ(parsed<Erd>("erd", "user 1--* order").relations[0], (ErdRelation{"user", "order", std::nullopt, false, true}));
    EXPECT_EQ(parsed<Erd>("erd", "user 1--*order: places").relations[0], (ErdRelation{"user", "order", "places", false, true}));
    EXPECT_EQ(parsed<Erd>("erd", "a *--1 b").relations[0], (ErdRelation{"a", "b", std::nullopt, true, false}));
    // Declared entities come before those known only from a relation, so user is first although
    // the relation on the line above names order first.
    EXPECT_EQ(parsed<Erd>("erd", lines({"order *--1 user", "user: id pk"})).entities,
              (std::vector<ErdEntity>{{"user", {{"id", true, false, false}}}, {"order", {}}}));
}

TEST(StructureGrammars, RequirementNodesAndRelations)
{
    // A requirement splits at the next colon into label and text, while an element keeps `Web: UI`
    // whole as its label. An empty label falls back to the id, as for r2, and an empty text counts
    // as none, as for r3. The edge adds the undeclared t1 as a node labelled with its id and
    // flagged false, like the element.
    const Requirement req = parsed<Requirement>("requirement", lines({"requirement r1: Login: Users must log in",
                                                                      "element e1: Web: UI", "requirement r2:",
                                                                      "requirement r3: Only: ", "t1 -> r1: verifies"}));
    EXPECT_EQ(req.nodes, (std::vector<ReqNode>{{"r1", "Login", "Users must log in", true},
                                               {"e1", "Web: UI", std::nullopt, false},
                                               {"r2", "r2", std::nullopt, true},
                                               {"r3", "Only", std::nullopt, true},
                                               {"t1", "t1", std::nullopt, false}}));
    EXPECT_EQ(req.edges, (std::vector<ReqEdge>{{"t1", "r1", ReqRelation::Verifies}}));
}

} // namespace
} // namespace vorn_parse::diagram
