/*
 * Checks the small converters that turn parsed values into native records: action strings, toolbar
 * items, class gates, videos, enumeration texts and list items. The tests call these converters
 * directly and don't go through a whole block, so a failure points at one rule. Most inputs are
 * tables or aggregates built in place, and no state is shared between tests. Two rules recur: a
 * value that was not given stays absent and is not turned into an empty one, and author text such
 * as labels keeps its spaces. Action strings found inside options and commands follow the same
 * splitting rules as the table for actions.
 */
#include "vorn-parse/src/blocks/builtin/BuiltinBlocks.h"
#include "vorn-parse/src/blocks/chrome/ChromeBlocks.h"
#include "vorn-parse/src/blocks/commerce/CommerceBlocks.h"
#include "vorn-parse/src/blocks/conversation/ConversationBlocks.h"
#include "vorn-parse/src/blocks/data/DataBlocks.h"
#include "vorn-parse/src/blocks/forms/FormBlocks.h"
#include "vorn-parse/src/blocks/lists/ListBlocks.h"
#include "vorn-parse/src/blocks/logic/LogicBlocks.h"
#include "vorn-parse/src/blocks/manifest/ManifestBlocks.h"
#include "vorn-parse/src/blocks/marketing/MarketingBlocks.h"
#include "vorn-parse/src/blocks/text/TextBlocks.h"
#include "vorn-parse/src/render_native/ItemRecords.h"
#include "vorn-parse/src/render_native/NativeValues.h"
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"
#include "vorn-parse/src/types/Block.h"

#include <gtest/gtest.h>

namespace vorn_parse::render_native {
namespace {

// One input text with the four parts expected from it. The payload is optional because having no
// payload differs from having an empty one.
struct ActionCase {
    const char* text;
    const char* verb;
    const char* target;
    std::optional<std::string> payload;
    const char* raw;
};

// The text is trimmed, then split at the first colon if the part before it is open, mutate or
// invoke in lower case and something follows. Otherwise the whole trimmed text becomes the target
// of an invoke, as with "go:/x", "Open:/x" and "open:". Raw holds the trimmed text.
TEST(NativeAction, VerbTargetAndPayloadComeFromTheTrimmedText)
{
    // Only mutate splits off a payload, at its last colon, and just when both sides are non-empty.
    // So "mutate:a:b:c" gives target "a:b" and payload "c", while "mutate:flag:" and "mutate::x"
    // keep their colon in the target. "invoke:a:b" isn't split again. Trimming applies to the
    // whole text and not to the parts, so "open: /docs" keeps the space in its target.
    const ActionCase cases[] = {
        {"open:/pricing", "open", "/pricing", {}, "open:/pricing"},
        {"mutate:todo.done:true", "mutate", "todo.done", "true", "mutate:todo.done:true"},
        {"mutate:a:b:c", "mutate", "a:b", "c", "mutate:a:b:c"},
        {"mutate:flag", "mutate", "flag", {}, "mutate:flag"},
        {"mutate:flag:", "mutate", "flag:", {}, "mutate:flag:"},
        {"mutate::x", "mutate", ":x", {}, "mutate::x"},
        {"save", "invoke", "save", {}, "save"},
        {"invoke:save", "invoke", "save", {}, "invoke:save"},
        {"invoke:a:b", "invoke", "a:b", {}, "invoke:a:b"},
        {"Open:/x", "invoke", "Open:/x", {}, "Open:/x"},
        {"open:", "invoke", "open:", {}, "open:"},
        {"mutate:", "invoke", "mutate:", {}, "mutate:"},
        {"go:/x", "invoke", "go:/x", {}, "go:/x"},
        {"open: /docs", "open", " /docs", {}, "open: /docs"},
        {"  open:/a  ", "open", "/a", {}, "open:/a"},
        {"", "invoke", "", {}, ""},
        {" \t ", "invoke", "", {}, ""},
    };
    for (const ActionCase& c : cases) {
        // The conversion to string_view picks the overload that returns a plain action. A bare
        // char pointer could also convert to the optional string that the other overload takes.
        const NativeAction a = parse_native_action(std::string_view(c.text));
        EXPECT_EQ(a.verb, c.verb) << c.text;
        EXPECT_EQ(a.target, c.target) << c.text;
        EXPECT_EQ(a.payload, c.payload) << c.text;
        EXPECT_EQ(a.raw, c.raw) << c.text;
    }
    // The optional overload keeps absence apart from emptiness: nothing in gives nothing out, but
    // an empty string gives an invoke action.
    EXPECT_FALSE(parse_native_action(std::optional<std::string>()));
    EXPECT_EQ(parse_native_action(std::optional<std::string>("")).value().verb, "invoke");
}

// All kinds share one flat record, so the kind text tells a reader which fields have meaning.
// Fields that don't belong to a kind must stay absent, or a renderer could draw a part that the
// item doesn't have.
TEST(NativeToolbar, EachItemKindCarriesOnlyItsOwnFields)
{
    toolbar::Button button{"Save", "invoke:save", "disk", "primary", true, true, "me.png", "Save it"};
    const NativeToolbarItem b = toolbar_item_to_native(button);
    EXPECT_EQ(b.kind, "button");
    EXPECT_EQ(b.label, "Save");
    EXPECT_EQ(b.icon, "disk");
    EXPECT_EQ(b.style, "primary");
    ASSERT_TRUE(b.action);
    EXPECT_EQ(b.action->target, "save");
    EXPECT_TRUE(b.disabled);
    EXPECT_FALSE(b.value);

    const NativeToolbarItem sep = toolbar_item_to_native(toolbar::Separator{});
    EXPECT_EQ(sep.kind, "separator");
    // The conditions are joined so that a single stray field is enough to fail the check.
    EXPECT_FALSE(sep.label || sep.action || sep.icon || sep.style || sep.value || sep.color || sep.options);
    EXPECT_FALSE(sep.disabled);
    EXPECT_EQ(toolbar_item_to_native(toolbar::Spacer{}).kind, "spacer");

    const NativeToolbarItem badge = toolbar_item_to_native(toolbar::Badge{"3", "red"});
    EXPECT_EQ(badge.kind, "badge");
    EXPECT_EQ(badge.value, "3");
    EXPECT_EQ(badge.color, "red");

    // An empty label is still present as "", whereas the action that was not given is absent.
    const NativeToolbarItem drop = toolbar_item_to_native(toolbar::Dropdown{"", "a,b", {}});
    EXPECT_EQ(drop.kind, "dropdown");
    EXPECT_EQ(drop.label, "");
    EXPECT_EQ(drop.options, "a,b");
    EXPECT_FALSE(drop.action);

    // Text goes into value, as it does for a badge, and not into label. The action given here is
    // dropped, so a text item can't be triggered.
    const NativeToolbarItem text = toolbar_item_to_native(toolbar::Text{"Draft", true, "open:/x", 4});
    EXPECT_EQ(text.kind, "text");
    EXPECT_EQ(text.value, "Draft");
    EXPECT_FALSE(text.action);
}

// With nothing given, the class list is empty and the minimum is absent. Classes keep their given
// order and are written as words.
TEST(NativeClassGate, ClassesAsWordsAndAnOptionalMinimum)
{
    const NativeClassGate none = class_gate(std::nullopt, std::nullopt);
    EXPECT_TRUE(none.classes.empty());
    EXPECT_FALSE(none.minClass);
    const NativeClassGate gate =
        class_gate(std::vector<SizeClass>{SizeClass::mobile, SizeClass::desktop}, SizeClass(SizeClass::tablet));
    EXPECT_EQ(gate.classes, (std::vector<std::string>{"mobile", "desktop"}));
    EXPECT_EQ(gate.minClass, "tablet");
}

// A missing or blank poster is derived from a media: source by adding "/poster", and for other
// sources it stays absent. A poster that was given wins over the derived one. The aspect is tested
// as a ratio but stored untouched, so " 16:9" keeps its leading space and "wide" is dropped.
TEST(NativeVideo, PosterFallsBackAndAspectIsKeptAsWrittenWhenItReads)
{
    struct Case {
        const char* src;
        std::optional<std::string> poster;
        std::optional<std::string> aspect;
        std::optional<std::string> want_poster;
        std::optional<std::string> want_aspect;
    };
    const Case cases[] = {
        {"media:clip_01", {}, " 16:9", "media:clip_01/poster", " 16:9"},
        {"media:clip_01", std::string("/p.jpg"), std::string("wide"), "/p.jpg", {}},
        {"/v.mp4", {}, std::string("4:3"), {}, "4:3"},
        {"/v.mp4", std::string("   "), {}, {}, {}},
    };
    for (const Case& c : cases) {
        // The same flags, caption and missing alt text go into each call, so the rows differ just
        // in source, poster and aspect.
        const block::Video v = native_video(c.src, c.poster, {true, false, true, false}, std::string("cap"), {}, c.aspect);
        EXPECT_EQ(v.src, c.src);
        EXPECT_EQ(v.poster, c.want_poster) << c.src;
        EXPECT_EQ(v.aspect, c.want_aspect) << c.src;
        EXPECT_TRUE(v.autoplay && v.muted && v.playsinline);
        EXPECT_FALSE(v.loops || v.controls);
        EXPECT_EQ(v.caption, "cap");
        EXPECT_FALSE(v.alt);
    }
}

// Casts the numbers from zero upwards to each enumeration, so the lists pin both the wording and
// the declaration order. Inserting or moving an enumerator shifts the texts after it and fails
// here. When a value is added at the end, its count and its list have to grow together.
TEST(NativeEnumerationTexts, EveryValueInDeclarationOrder)
{
    // Collects the texts for the values 0 to count - 1, so that a whole enumeration is compared at
    // once and a failure prints the full list.
    auto texts = [](auto fn, int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) out.push_back(fn(i));
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(texts([](int i) { return chart_type_str(ChartType(i)); }, 8),
              (V{"line", "bar", "pie", "area", "scatter", "donut", "stacked-bar", "radar"}));
    EXPECT_EQ(texts([](int i) { return embed_type_str(EmbedType(i)); }, 4), (V{"map", "video", "audio", "generic"}));
    EXPECT_EQ(texts([](int i) { return http_method_str(HttpMethod(i)); }, 5),
              (V{"GET", "POST", "PUT", "PATCH", "DELETE"}));
    EXPECT_EQ(texts([](int i) { return callout_type_str(CalloutType(i)); }, 7),
              (V{"info", "warning", "danger", "tip", "note", "success", "context"}));
    EXPECT_EQ(texts([](int i) { return list_display_str(ListDisplay(i)); }, 3), (V{"card", "table", "compact"}));
    EXPECT_EQ(texts([](int i) { return auth_provider_str(AuthProvider(i)); }, 4),
              (V{"email", "oauth", "api-key", "token"}));
    EXPECT_EQ(texts([](int i) { return decision_status_str(DecisionStatus(i)); }, 4),
              (V{"proposed", "accepted", "rejected", "superseded"}));
    EXPECT_EQ(texts([](int i) { return trend_str(Trend(i)); }, 3), (V{"up", "down", "flat"}));
}

TEST(NativeItems, FormFieldsNameTheirInputTypeAndKeepConstraintOrder)
{
    // One field for each of the fourteen types, with the type set from the index. Index 8 is
    // therefore the checkbox that is examined again below.
    std::vector<FormField> fields(14);
    for (int i = 0; i < 14; ++i) fields[std::size_t(i)].field_type = FormFieldType(i);
    // Constraints come out as texts in the order given: a bare word for required, "max=5" for a
    // number, and quotes around a default, which keeps "Yes no" together as one value.
    fields[8].constraints = {constraint::Required{}, constraint::Max{5}, constraint::Default{"Yes no"}};
    fields[8].label = " Agree ";
    std::vector<std::string> types;
    for (const NativeFormField& f : convert_form_fields(fields)) types.push_back(f.fieldType);
    EXPECT_EQ(types, (std::vector<std::string>{"text", "email", "tel", "date", "number", "password", "select",
                                               "textarea", "checkbox", "radio", "toggle", "file", "hidden", "range"}));
    const NativeFormField checkbox = to_native(fields[8]);
    EXPECT_EQ(checkbox.label, " Agree ");
    EXPECT_EQ(checkbox.constraints, (std::vector<std::string>{"required", "max=5", "default=\"Yes no\""}));
    EXPECT_TRUE(convert_form_fields({}).empty());
}

// Model fields and schema fields give the same native record, but a schema field has no computed
// expression to pass on, so that member stays absent. Types are written out as text, with the enum
// values joined by a comma and a space.
TEST(NativeItems, SchemaFieldsNeverCarryAComputedValue)
{
    ModelField model{"total", field_type::Enum{{"a", "b"}}, {constraint::Primary{}}, std::string("sum(x)")};
    const NativeModelField m = to_native(model);
    EXPECT_EQ(m.fieldType, "enum(a, b)");
    EXPECT_EQ(m.constraints, std::vector<std::string>{"primary"});
    EXPECT_EQ(m.computed, "sum(x)");
    const NativeModelField s = to_native(SchemaField{"total", field_type::Ref{"User"}, {}});
    EXPECT_EQ(s.fieldType, "ref(User)");
    EXPECT_FALSE(s.computed);
}

// An option without an action string yields no action at all, and not the empty invoke that an
// empty string would give. A given string is split as usual: "mutate:a:1" has the payload "1".
TEST(NativeItems, ActionsOfOptionsAndCommandsAreTakenApartWhenGiven)
{
    EXPECT_FALSE(to_native(DropdownOption{"A", {}, {}, {}}).action);
    const auto option = to_native(DropdownOption{"A", {}, {}, std::string("open:/x")});
    ASSERT_TRUE(option.action);
    EXPECT_EQ(option.action->verb, "open");
    EXPECT_EQ(option.action->target, "/x");
    const auto command = to_native(CommandItem{"Go", std::string("d"), std::string("mutate:a:1"), {}, std::string("g")});
    ASSERT_TRUE(command.action);
    EXPECT_EQ(command.action->payload, "1");
    EXPECT_EQ(command.group, "g");
}

TEST(NativeItems, ChatReactionsProductColumnsAndNavLinks)
{
    ChatMessage message;
    EXPECT_TRUE(to_native(message).reactions.empty());
    // The first reaction has no count, and it must stay absent instead of turning into 0. The
    // second shows that a given count passes through.
    message.reactions = {{"+1", std::nullopt, true}, {"heart", 2u, false}};
    const NativeChatMessage m = to_native(message);
    ASSERT_EQ(m.reactions.size(), 2u);
    EXPECT_FALSE(m.reactions[0].count);
    EXPECT_TRUE(m.reactions[0].mine);
    EXPECT_EQ(m.reactions[1].count, 2u);

    // The column count is absent until it is set, so a renderer can tell a missing choice from a
    // given one.
    ProductGroup group;
    EXPECT_FALSE(to_native(group).cols);
    group.cols = 3;
    ProductItem item;
    item.href = "/p";
    group.items.push_back(item);
    const NativeProductGroup g = to_native(group);
    EXPECT_EQ(g.cols, 3u);
    ASSERT_EQ(g.items.size(), 1u);
    EXPECT_EQ(g.items[0].href, "/p");

    // The link label keeps its outer spaces, and the icon name is carried over.
    const FooterSection section{"Docs", {NavItem{" Home ", "/", std::string("house"), std::string("x.png"), true}}};
    const NativeFooterSection s = to_native(section);
    ASSERT_EQ(s.links.size(), 1u);
    EXPECT_EQ(s.links[0].label, " Home ");
    EXPECT_EQ(s.links[0].icon, "house");
}

} // namespace
} // namespace vorn_parse::render_native
