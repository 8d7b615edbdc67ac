/*
 * Checks how Mermaid class and entity relationship diagrams are rewritten as native text. One
 * helper, class_member, is tested alone; the rest goes through the whole translation. Outputs are
 * compared as complete strings, so line order, spacing and the final newline matter. Statements
 * that cannot be carried over must appear as notes with their line in the body, counted from 1 and
 * including front matter. A body that declares nothing usable gives no translation.
 */
#include "vorn-parse/tests/mermaid_compat/Translated.h"

#include <gtest/gtest.h>

namespace vorn_parse::mermaid_compat {
namespace {

TEST(MermaidClassErd, ClassMember)
{
    // The visibility sign is joined to the member and runs of spaces shrink to one. A method loses
    // its parameters and return type, so "#area(double w, double h) double" becomes "#area()", and
    // a leading ~ is dropped. The comma in "Map~K, V~" turns into a semicolon because commas
    // separate members in the output line. Without a name there is no member.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"+String name", "+String name"},
        {"- int  count", "-int  count"},
        {"#area(double w, double h) double", "#area()"},
        {"~ helper()", "helper()"},
        {"Map~K, V~ table", "Map~K; V~ table"},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"()", std::nullopt},
        {"- (x)", std::nullopt},
    };
    for (const auto& [text, member] : cases) EXPECT_EQ(class_member(text), member) << text;
}

TEST(MermaidClassErd, ClassRelationTokens)
{
    // The output has a single direction for each kind: the child comes first in inheritance, the
    // owner first in composition and aggregation. Statements written the other way round therefore
    // swap their ends. Dotted and solid lines give the same result, and a line without an
    // arrowhead becomes a directed one.
    const std::pair<const char*, const char*> cases[] = {
        {"Animal <|-- Dog", "Dog ^-> Animal"},
        {"Dog --|> Animal", "Dog ^-> Animal"},
        {"Shape <|.. Circle", "Circle ^-> Shape"},
        {"Circle ..|> Shape", "Circle ^-> Shape"},
        {"Car *-- Wheel", "Car *-> Wheel"},
        {"Wheel --* Car", "Car *-> Wheel"},
        {"Pond o-- Duck", "Pond o-> Duck"},
        {"Duck --o Pond", "Pond o-> Duck"},
        {"A <-- B", "B -> A"},
        {"A --> B : uses", "A -> B: uses"},
        {"A <.. B", "B -> A"},
        {"A ..> B", "A -> B"},
        {"A -- B", "A -> B"},
        {"A .. B", "A -> B"},
        {"Customer \"1\" --> \"*\" Ticket : buys <br/> many", "Customer -> Ticket: buys many"},
        {"List~int~ --> Item", "List -> Item"},
    };
    for (const auto& [statement, line] : cases) {
        const auto t = translated(std::string("classDiagram\n") + statement + "\n");
        EXPECT_EQ(t.source, std::string(line) + "\n") << statement;
        // Dropping the cardinalities, the type argument of List~int~ or the line style is not
        // reported.
        EXPECT_TRUE(t.notes.empty()) << statement;
    }
}

TEST(MermaidClassErd, ClassesWrittenOnceInFirstMentionOrder)
{
    const auto t = translated("---\n"
                              "title: Zoo\n"
                              "---\n"
                              "classDiagram-v2\n"
                              "  %% the animals\n"
                              "  Animal <|-- Duck\n"
                              "  class Duck {\n"
                              "    <<Interface>>\n"
                              "    +String beak\n"
                              "    +swim(int metres) bool\n"
                              "    <<Abstract>>\n"
                              "    ()\n"
                              "  }\n"
                              "  class Lonely\n"
                              "  class Generic~T~ {\n"
                              "    +T value\n"
                              "  }\n"
                              "  Zoo : +open()\n"
                              "  Zoo : +\n"
                              "  class Colour {\n"
                              "    <<enumeration>>\n"
                              "    RED\n"
                              "  }\n"
                              "  direction RL\n"
                              "  note for Duck \"quacks\"\n"
                              "  class\n"
                              "  whatever\n");
    EXPECT_EQ(t.diagram_type, "class");
    // Classes come first and relations last. Animal is mentioned first but has no members and no
    // declaration, so it appears only in its relation, while the declared Lonely gets an empty
    // line. The first stereotype of Duck is kept, with Interface written as trait.
    EXPECT_EQ(t.source, "Duck: trait, +String beak, +swim()\n"
                        "Lonely:\n"
                        "Generic:\n"
                        "Zoo: +open()\n"
                        "Colour: enum, RED\n"
                        "Duck ^-> Animal\n");
    EXPECT_EQ(t.notes, (std::vector<MermaidNote>{{11, "stereotype <<abstract>>"},
                                                 {12, "member"},
                                                 {15, "class annotation"},
                                                 {16, "unrecognized statement"},
                                                 {17, "unrecognized statement"},
                                                 {19, "member"},
                                                 {24, "direction"},
                                                 {25, "note"},
                                                 {26, "class"},
                                                 {27, "unrecognized statement"}}));
}

TEST(MermaidClassErd, EntitiesAndRelationships)
{
    // CUSTOMER is named by a relationship before its block appears, and ORDER opens its block
    // earlier. This separates the order of first mention from the order of the blocks.
    const auto t = translated("erDiagram\n"
                              "    CUSTOMER ||--o{ ORDER : places\n"
                              "    ORDER ||--|{ LINE_ITEM : \"contains\"\n"
                              "    CUSTOMER }|..|{ ADDRESS : uses\n"
                              "    ORDER {\n"
                              "        int id PK, FK\n"
                              "        string customer_name \"who ordered\"\n"
                              "        string code UK\n"
                              "        note\n"
                              "    }\n"
                              "    CUSTOMER {\n"
                              "        string name\n"
                              "    }\n"
                              "    ORDER ||--o{{ LINE_ITEM : bad\n"
                              "    SHIPMENT {\n"
                              "    }\n"
                              "    A ||--|| B\n"
                              "    stray words\n");
    EXPECT_EQ(t.diagram_type, "erd");
    // Attributes lose their type and comment, and a line with one word, such as note, is taken as
    // the name. Entities without attributes get no line, so SHIPMENT disappears without a note.
    // Cardinality is reduced to one or many: o{, |{ and }| all become *, and || becomes 1.
    EXPECT_EQ(t.source, "CUSTOMER: name\n"
                        "ORDER: id pk fk, customer_name, code unique, note\n"
                        "CUSTOMER 1--* ORDER: places\n"
                        "ORDER 1--* LINE_ITEM: contains\n"
                        "CUSTOMER *--* ADDRESS: uses\n"
                        "A 1--1 B\n");
    EXPECT_EQ(t.notes, (std::vector<MermaidNote>{{14, "unrecognized statement"}, {18, "unrecognized statement"}}));
}

TEST(MermaidClassErd, NothingDeclaredGivesNoTranslation)
{
    // A lone note and an entity without attributes both leave the output empty, so there is no
    // translation even though the header is valid.
    for (const char* body : {"classDiagram\nnote \"only a note\"\n", "erDiagram\nSHIPMENT {\n}\n"})
        EXPECT_FALSE(translate("", body)) << body;
}

} // namespace
} // namespace vorn_parse::mermaid_compat
