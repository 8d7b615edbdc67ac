// Data models and schemas: field lines, type words and constraints.
#include "vorn-parse/src/blocks/models/ModelGrammars.h"
#include "vorn-parse/tests/CpuTime.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

using namespace vorn_parse;
using namespace vorn_parse::blocks;
using vorn_parse::grammar_tests::attrs;
namespace c = vorn_parse::constraint;
namespace t = vorn_parse::field_type;

using Constraints = std::vector<FieldConstraint>;

// Each row pairs one field line with the type, constraints and computed expression it must
// produce. Malformed parts are expected to drop out while the field itself survives, so a bad type
// or constraint never makes a row return nothing here.
TEST(ModelFieldLine, WorkedExamples)
{
    struct Case {
        const char* line;
        ModelFieldType type;
        Constraints constraints;
        std::optional<std::string> computed;
    };
    // In "age: int min=0" the equals sign stands outside brackets, so "0" becomes the computed
    // expression and the leftover "int min" is no known type, which gives String. A bare
    // default=Open comes back as "open", while the quoted one keeps its capital. Quotes also
    // protect the comma in "Name, please" from splitting the list. Words after a closing bracket
    // are ignored, so "[min=1] required" yields Min alone, and words inside enum parentheses stay
    // option text, as in "b required".
    const Case cases[] = {
        {"email: email [required, unique]", t::Email{}, {c::Required{}, c::Unique{}}, std::nullopt},
        {"email: email required unique", t::Email{}, {c::Required{}, c::Unique{}}, std::nullopt},
        {"total: money = price * qty [required]", t::Money{}, {c::Required{}}, "price * qty"},
        {"age: int min=0", t::String{}, {}, "0"},
        {"status: enum(open, done) [default=Open]", t::Enum{{"open", "done"}}, {c::Default{"open"}}, std::nullopt},
        {"status: enum(open, done) [default=\"Open\"]", t::Enum{{"open", "done"}}, {c::Default{"Open"}}, std::nullopt},
        {"title: string [prompt=\"Name, please\", max=80]", t::String{}, {c::Prompt{"Name, please"}, c::Max{80}}, std::nullopt},
        {"rating: int [levels=Low | Mid || High]", t::Integer{}, {c::Levels{{"Low", "Mid", "High"}}}, std::nullopt},
        {"words: text [sentences=2..5]", t::Text{}, {c::Sentences{2, 5}}, std::nullopt},
        {"words: text [sentences=3]", t::Text{}, {c::Sentences{3, 3}}, std::nullopt},
        {"words: text [sentences=a..5, max=-1, colour=red, bogus]", t::Text{}, {}, std::nullopt},
        {"owner: ref(User) required", t::Ref{"User"}, {c::Required{}}, std::nullopt},
        {"tags: list(string)", t::List{"string"}, {}, std::nullopt},
        {"x: int [min=1] required", t::Integer{}, {c::Min{1}}, std::nullopt},
        {"x: enum(a, b required)", t::Enum{{"a", "b required"}}, {}, std::nullopt},
        {"x: enum(a,,b) pk Indexed", t::Enum{{"a", "", "b"}}, {c::Primary{}, c::Index{}}, std::nullopt},
        {"x: enum(a", t::String{}, {}, std::nullopt},
        {"x: [labels=\"a|b\", pattern=\"^\\\"q\\\"$\"]", t::String{}, {c::Labels{{"a", "b"}}, c::Pattern{"^\"q\"$"}}, std::nullopt},
        {": int", t::Integer{}, {}, std::nullopt},
        {"x:", t::String{}, {}, std::nullopt},
    };
    for (const Case& k : cases) {
        const auto field = parse_model_field_line(k.line);
        // The assertion has to come before the dereferences below, because reading an empty
        // optional is undefined. A failure here ends the test, so later rows are not run.
        ASSERT_TRUE(field) << k.line;
        EXPECT_EQ(field->field_type, k.type) << k.line;
        EXPECT_EQ(field->constraints, k.constraints) << k.line;
        EXPECT_EQ(field->computed, k.computed) << k.line;
    }
    // Without a colon the line is no field at all, whereas ": int" is accepted with an empty name.
    EXPECT_FALSE(parse_model_field_line("note"));
    EXPECT_EQ(parse_model_field_line(": int")->name, "");
}

TEST(ModelGrammar, DashLinesOwnerAndName)
{
    // Five lines give three fields. One or two leading dashes both work, "not a field: int" lacks
    // a dash, "- note" lacks a colon, and "- : int" counts although its name is empty.
    const Model m = parse_model(attrs("[name=Task]"), "- id: uuid pk\n-- title: string required\nnot a field: int\n- note\n- : int", {});
    EXPECT_EQ(m.name, "Task");
    // No owner attribute was given, so this is the default. A blank owner falls back to it as
    // well, and other values are trimmed.
    EXPECT_EQ(m.owner, "viewer");
    ASSERT_EQ(m.fields.size(), 3u);
    EXPECT_EQ(m.fields[0].name, "id");
    EXPECT_EQ(m.fields[1].name, "title");
    EXPECT_EQ(m.fields[2].field_type, ModelFieldType{t::Integer{}});
    EXPECT_EQ(parse_model(attrs("[owner=\"  \"]"), "", {}).owner, "viewer");
    EXPECT_EQ(parse_model(attrs("[owner=\" team \"]"), "", {}).owner, "team");
}

TEST(SchemaGrammar, ParenthesisedTypesAndConstraintWords)
{
    // Schema lines put the type in parentheses and join constraint values with a colon. Of the
    // seven lines, the lone "-" and "plain line" produce nothing, which leaves five fields.
    const Schema s = parse_schema(attrs("[name=Shop]"),
                                  "- price (cents) required min:1\n- size (Tiny) max:big\n- code (enum:A,B)\n"
                                  "- id uuid primary\n- owner (ref:User) default:Me pk\n-\nplain line",
                                  {});
    EXPECT_EQ(s.name, "Shop");
    ASSERT_EQ(s.fields.size(), 5u);
    EXPECT_EQ(s.fields[0].field_type, ModelFieldType{t::Money{}});
    EXPECT_EQ(s.fields[0].constraints, (Constraints{c::Required{}, c::Min{1}}));
    // "Tiny" is an unknown type and becomes String; "max:big" is not a number and is dropped
    // without losing the field.
    EXPECT_EQ(s.fields[1].field_type, ModelFieldType{t::String{}});
    EXPECT_TRUE(s.fields[1].constraints.empty());
    // The inner parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces. The options A and B are lower-cased.
    EXPECT_EQ(s.fields[2].field_type, ModelFieldType{(t::Enum{{"a", "b"}})});
    EXPECT_EQ(s.fields[3].name, "id");
    // Only a parenthesised word sets the type, so the bare "uuid" is passed over and the field
    // stays String.
    EXPECT_EQ(s.fields[3].field_type, ModelFieldType{t::String{}});
    EXPECT_EQ(s.fields[3].constraints, Constraints{c::Primary{}});
    EXPECT_EQ(s.fields[4].field_type, ModelFieldType{t::Ref{"User"}});
    // "pk" means Primary on a model line but is not a schema constraint word, so only the default
    // remains, with its capital kept.
    EXPECT_EQ(s.fields[4].constraints, Constraints{c::Default{"Me"}});
}

TEST(ConstraintReaders, UnquoteAndPipes)
{
    // Only the escaped quote is resolved; the backslash and n stay two characters. A single quote
    // mark cannot serve as both ends, so the next check expects no result.
    EXPECT_EQ(unquote_constraint("\"a \\\"b\\\" \\n\""), "a \"b\" \\n");
    EXPECT_FALSE(unquote_constraint("\""));
    EXPECT_FALSE(unquote_constraint("plain"));
    // Pieces are trimmed and empty ones dropped, so the doubled and the trailing pipe add nothing.
    EXPECT_EQ(split_pipes(" a || b |"), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(parse_schema_field_type("date"));
    EXPECT_FALSE(parse_schema_constraint("pk"));
    // The key matches in any letter case and a leading plus sign is accepted.
    EXPECT_EQ(parse_schema_constraint("MAX:+7"), FieldConstraint{c::Max{7}});
}

TEST(ModelFieldLine, LongLinesOfConstraintWordsStayLinear)
{
    std::string line = "x: enum(a, b)";
    // Even steps add " unique" and odd ones " required", so the first constraint must be Unique
    // and the last Required.
    for (int i = 0; i < 50000; ++i) line += i % 2 ? " required" : " unique";
    std::optional<ModelField> field;
    const double seconds = vorn_parse::testing::cpu_seconds_of([&] { field = parse_model_field_line(line); });
    ASSERT_TRUE(field);
    // Repeated constraints are kept, one for each word, so the count equals the number of loop
    // steps.
    EXPECT_EQ(field->constraints.size(), 50000u);
    EXPECT_EQ(field->constraints.front(), FieldConstraint{c::Unique{}});
    EXPECT_EQ(field->field_type, ModelFieldType{(t::Enum{{"a", "b"}})});
    // The bound is loose enough for slow machines, yet rescanning the rest of the line for every
    // word would mean billions of character steps.
    EXPECT_LT(seconds, 2.0);
}
