// Forms, actions and flows: field lines, groups and steps, model binding, buttons.
#include "vorn-parse/src/blocks/forms/FormGrammars.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

using namespace vorn_parse;
using namespace vorn_parse::blocks;
using vorn_parse::grammar_tests::attrs;
using vorn_parse::grammar_tests::only;

using Texts = std::vector<std::string>;

namespace {
// Parses a form made of a single line. The size check is an EXPECT because an ASSERT cannot be
// used in a function that returns a value; the default field then lets the test go on without
// reading an empty list.
FormField one_field(const std::string& line, const std::string& attr_text = "")
{
    const Form f = parse_form(attrs(attr_text), line, {});
    EXPECT_EQ(f.fields->size(), 1u) << line;
    return f.fields->empty() ? FormField{} : f.fields->front();
}
} // namespace

TEST(FormFieldLines, WorkedExamples)
{
    // The name is derived from the label, here "Email" to "email". The star after the parenthesis
    // marks the field as required and is not part of the label.
    const FormField email = one_field("- Email (email, \"Your e-mail\") *");
    EXPECT_EQ(email.label, "Email");
    EXPECT_EQ(email.name, "email");
    EXPECT_EQ(email.field_type, FormFieldType::Email);
    EXPECT_EQ(email.placeholder, "Your e-mail");
    EXPECT_TRUE(email.required);

    // Options are trimmed, and the empty one between the two bars is dropped.
    EXPECT_EQ(one_field("- Colour (select: red | green || blue)").options, (Texts{"red", "green", "blue"}));
    const FormField pick = one_field("- Colour (select:red|green, Pick one)");
    // After "select:" the rest of the parenthesis belongs to the options, so the comma starts no
    // placeholder and stays inside the last option.
    EXPECT_EQ(pick.options, (Texts{"red", "green, Pick one"}));
    EXPECT_FALSE(pick.placeholder);

    const FormField keyed = one_field("- select: Colour");
    EXPECT_EQ(keyed.field_type, FormFieldType::Select);
    EXPECT_EQ(keyed.label, "Colour");
    EXPECT_TRUE(keyed.options.empty());
    // Type words are matched with their case: "Email" is unknown and gives Text.
    EXPECT_EQ(one_field("- Email (Email)").field_type, FormFieldType::Text);
    const FormField starred = one_field("- email: Your e-mail *");
    // In the "type: label" form the star sets required but also stays in the label, unlike in the
    // parenthesis form.
    EXPECT_EQ(starred.label, "Your e-mail *");
    EXPECT_TRUE(starred.required);

    // Each blank becomes one underscore, so two blanks give two.
    EXPECT_EQ(one_field("- First  name").name, "first__name");
    const FormField bold = one_field("- Name **");
    // Both stars go, but the blank before them stays in the label.
    EXPECT_EQ(bold.label, "Name ");
    EXPECT_TRUE(bold.required);
    const FormField late = one_field("- Name * (text)");
    // A star counts only at the end of the line; before the type it is ordinary label text.
    EXPECT_EQ(late.label, "Name *");
    EXPECT_FALSE(late.required);
    EXPECT_EQ(one_field("- E-mail *").name, "e_mail");
    EXPECT_EQ(one_field("- Größe (number)").name, "größe");
    // A quoted empty placeholder is kept as "", distinct from no placeholder at all.
    EXPECT_EQ(one_field("- Bio (multiline, \"\")").placeholder, "");
}

TEST(FormGrammar, StepsAndGroups)
{
    const Form f = parse_form({}, ":::step[title=Contact]\n- Name\n:::\n- Loose\n:::step\n- Phone (tel)\n"
                                  "- group: Extra\n- Note\ngroup:\n- Last\n::::ignored\nx\n- \n", {});
    // The last three lines of the body, "::::ignored", "x" and an item without text, add no field.
    ASSERT_EQ(f.fields->size(), 5u);
    EXPECT_EQ((*f.fields)[0].group, "Contact");
    EXPECT_FALSE((*f.fields)[1].group);
    // A step without a title is named by its position, and titled steps count too: this is the
    // second one.
    EXPECT_EQ((*f.fields)[2].group, "Step 2");
    EXPECT_EQ((*f.fields)[2].field_type, FormFieldType::Tel);
    // A group line takes over from the open step, although no ":::" closed it. The empty "group:"
    // then clears the group for the field after it.
    EXPECT_EQ((*f.fields)[3].group, "Extra");
    EXPECT_FALSE((*f.fields)[4].group);
}

TEST(FormGrammar, Attributes)
{
    const Form f = parse_form(attrs("[submit=Send method=post id=\" \" model=\" Contact \" honeypot steps=TRUE action=/api/contact]"), "", {});
    EXPECT_EQ(f.submit_label, "Send");
    EXPECT_EQ(f.method, "post");
    // A blank id counts as absent, while the model name is trimmed and kept.
    EXPECT_FALSE(f.id);
    EXPECT_EQ(f.model, "Contact");
    EXPECT_TRUE(f.honeypot);
    EXPECT_TRUE(f.steps);
    EXPECT_EQ(f.action, "/api/contact");
    EXPECT_FALSE(parse_form(attrs("[honeypot=\"true\"]"), "", {}).honeypot);
    // The form's target is a link target like any other: a script scheme never reaches the view.
    EXPECT_EQ(parse_form(attrs("[action=\"javascript:alert(1)\"]"), "", {}).action, "#");
}

TEST(FormGrammar, ModelBinding)
{
    const Form f = parse_form(attrs("[model=Person]"),
                              "- age: int [min=0]\n- first-name: string\n- role: enum(admin, user) required\n"
                              "- bio: text [prompt=\"About you\"]\n- when: datetime\n- Plain (email)",
                              {});
    ASSERT_EQ(f.fields->size(), 6u);
    EXPECT_EQ((*f.fields)[0].label, "Age");
    EXPECT_EQ((*f.fields)[0].name, "age");
    EXPECT_EQ((*f.fields)[0].field_type, FormFieldType::Number);
    EXPECT_EQ((*f.fields)[0].constraints, std::vector<FieldConstraint>{constraint::Min{0}});
    // A hyphen is not accepted in a model field name, so this line falls back to an ordinary field
    // with the whole text as label. In the name the hyphen, the colon and the blank each become an
    // underscore.
    EXPECT_EQ((*f.fields)[1].label, "first-name: string");
    EXPECT_EQ((*f.fields)[1].name, "first_name__string");
    EXPECT_EQ((*f.fields)[2].field_type, FormFieldType::Select);
    EXPECT_EQ((*f.fields)[2].options, (Texts{"admin", "user"}));
    EXPECT_TRUE((*f.fields)[2].required);
    // "required" sets the flag and is not stored as a constraint as well.
    EXPECT_TRUE((*f.fields)[2].constraints.empty());
    EXPECT_EQ((*f.fields)[3].field_type, FormFieldType::Textarea);
    EXPECT_EQ((*f.fields)[3].placeholder, "About you");
    EXPECT_EQ((*f.fields)[4].field_type, FormFieldType::Date);
    EXPECT_EQ((*f.fields)[5].field_type, FormFieldType::Email);

    // Without the model attribute the same line is an ordinary field.
    EXPECT_EQ(parse_form({}, "- age: int [min=0]", {}).fields->at(0).label, "age: int [min=0]");
    // Leading underscores are dropped, inner ones become blanks, and only the first letter is
    // raised, including a non-ASCII one. A name made only of underscores gives an empty label.
    EXPECT_EQ(humanize_field_name("_id"), "Id");
    EXPECT_EQ(humanize_field_name("first_name"), "First name");
    EXPECT_EQ(humanize_field_name("___"), "");
    EXPECT_EQ(humanize_field_name("ébène"), "Ébène");
}

TEST(ActionGrammar, ButtonLineMethodAndTarget)
{
    const Action save = parse_action(attrs("[method=PUT target=/api/items confirm=Sure?]"), "- Title (text) *\n- Save changes", {});
    EXPECT_EQ(save.method, HttpMethod::Put);
    EXPECT_EQ(save.target, "/api/items");
    // The last item has no parenthesis and therefore becomes the button's label, not a field.
    EXPECT_EQ(save.label, "Save changes");
    ASSERT_EQ(save.fields.size(), 1u);
    EXPECT_TRUE(save.fields[0].required);
    EXPECT_EQ(save.confirm, "Sure?");

    const Action labelled = parse_action(attrs("[label=Send]"), "- Save changes", {});
    EXPECT_EQ(labelled.label, "Send");
    // With a label attribute the plain item is still taken as a button line: it is dropped rather
    // than turned into a field.
    EXPECT_TRUE(labelled.fields.empty());
    EXPECT_EQ(parse_action({}, "", {}).label, "Submit");
    // An unsupported method falls back to Post here, where a route falls back to Get.
    EXPECT_EQ(parse_action(attrs("[method=HEAD]"), "", {}).method, HttpMethod::Post);
    EXPECT_EQ(parse_action(attrs("[target=https://x.example/y]"), "", {}).target, "");
    // A target starting with "//" names another host despite its leading slash. A refused target
    // becomes "", whereas a form's action becomes "#".
    EXPECT_EQ(parse_action(attrs("[target=//x.example/y]"), "", {}).target, "");
    // "email: x" is no typed line in an action: without "(" the item is a plain label.
    EXPECT_EQ(parse_action({}, "- email: Your mail\n- Go (hidden)", {}).fields.at(0).label, "email: Your mail");
}

TEST(FlowGrammar, StepsLooseLinesAndFields)
{
    // Without any step marker, the loose lines form one untitled step, with fields and text kept
    // apart.
    const Flow only_loose = parse_flow({}, "Welcome\n- Name (text)", {});
    ASSERT_EQ(only_loose.steps.size(), 1u);
    EXPECT_FALSE(only_loose.steps[0].title);
    EXPECT_EQ(only_loose.steps[0].fields.size(), 1u);
    EXPECT_EQ(only_loose.steps[0].children.size(), 1u);

    const Flow f = parse_flow(attrs("[model=Trip id=\" t1 \" submit=Book]"),
                              "Intro\n:::step[title=Who repeat]\n- Name\n- Name (note)\n- Name (text)\n- age: int\n"
                              "::::\n:::\n:::step[repeat=\"TRUE\"]\n::callout\nHi\n::\n:::\nOutro",
                              {});
    EXPECT_EQ(f.model, "Trip");
    EXPECT_EQ(f.id, "t1");
    EXPECT_EQ(f.submit_label, "Book");
    // Two written steps and one more for the lines outside them.
    ASSERT_EQ(f.steps.size(), 3u);
    EXPECT_EQ(f.steps[0].title, "Who");
    EXPECT_TRUE(f.steps[0].repeat);
    // "- Name" and "- Name (note)" carry no known type and stay text. "- Name (text)" is a field,
    // and so is "- age: int", which is read as a model line.
    ASSERT_EQ(f.steps[0].fields.size(), 2u);
    EXPECT_EQ(f.steps[0].fields[0].label, "Name");
    EXPECT_EQ(f.steps[0].fields[1].name, "age");
    ASSERT_EQ(f.steps[0].children.size(), 1u);
    // "::::" stays in the step (it closes nothing) and is then dropped as a stray closer.
    EXPECT_EQ(f.steps[0].children[0].get_if<Markdown>()->content, "- Name\n- Name (note)");
    // Unlike the honeypot flag, repeat also accepts a quoted value, in any case.
    EXPECT_TRUE(f.steps[1].repeat);
    ASSERT_EQ(f.steps[1].children.size(), 1u);
    EXPECT_TRUE(f.steps[1].children[0].is<Callout>());
    EXPECT_FALSE(f.steps[2].title);
    ASSERT_EQ(f.steps[2].children.size(), 1u);
    // Lines before and after the steps are gathered into a single untitled step at the end, so
    // "Intro" does not come first.
    EXPECT_EQ(f.steps[2].children[0].get_if<Markdown>()->content, "Intro\nOutro");
}

TEST(FlowGrammar, FlowChildrenHaveZeroSpansInADocument)
{
    // The flow is fenced with four colons so that the ":::" closing its step does not close the
    // flow too.
    const Flow f = only<Flow>("::::flow\n:::step\n::callout\nx\n::\n:::\n::::\n");
    ASSERT_EQ(f.steps.size(), 1u);
    ASSERT_EQ(f.steps[0].children.size(), 1u);
    EXPECT_EQ(f.steps[0].children[0].span(), Span{});
}
