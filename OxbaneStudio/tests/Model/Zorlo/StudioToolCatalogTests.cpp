// The studio tools as the model sees them: names, schemas and client tool definitions.
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTool.h"
#include "OxbaneStudio/Model/Zorlo/VornDeviceToolResult.h"

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using VornAPIKit::JSONValue;

namespace {

// Starts with a space because it is appended straight to the base summary. The text is written out
// here in full, so a change of wording in the catalogue has to be repeated here.
const QString stripSentence = QStringLiteral(" The result carries the track's whole strip after the move (state) and its hearing before and after "
                                             "(heard): say those numbers, never an earlier reply's.");

// Follows keys down nested objects. A missing key turns into a default JSONValue and the walk goes
// on, so a wrong path shows up as a failed comparison and not as a read of an empty optional.
JSONValue at(const JSONValue &value, std::initializer_list<const char *> path)
{
    JSONValue here = value;
    for (const char *key : path)
        here = here[QString::fromLatin1(key)].value_or(JSONValue());
    return here;
}

TEST(StudioToolCatalog, LooksUpOnlyTheExactWireNames)
{
    ASSERT_EQ(ZorloStudioTool::allCases().size(), 30u);
    for (ZorloStudioTool tool : ZorloStudioTool::allCases())
        EXPECT_EQ(ZorloStudioTool::fromRawValue(tool.rawValue()), tool) << tool.rawValue().toStdString();
    // The lookup neither trims nor ignores case, and a near miss such as the plural does not match
    // either.
    for (const char *name : {"List_board", " list_board", "list_boards", "list_board ", ""})
        EXPECT_FALSE(ZorloStudioTool::fromRawValue(QString::fromLatin1(name))) << name;
    // Pins the order as well as the count: the first, tenth and last names sit at fixed places, so
    // inserting or moving a tool before them fails here.
    const QStringList names = ZorloStudioTool::names();
    EXPECT_EQ(names.first(), "list_board");
    EXPECT_EQ(names[9], "transport");
    EXPECT_EQ(names.last(), "clear_rides");
    EXPECT_EQ(names.size(), 30);
}

TEST(StudioToolCatalog, EverySchemaHasItsNameSummaryAndBothParameterMembers)
{
    const std::vector<JSONValue> schemas = ZorloStudioTool::schemas();
    const std::vector<VornClientToolDef> definitions = ZorloStudioTool::clientToolDefs();
    // The loop reads schemas, definitions and allCases by the same index, so the sizes must agree
    // before it starts. ASSERT ends the test where EXPECT would go on and read past the end.
    ASSERT_EQ(schemas.size(), 30u);
    ASSERT_EQ(definitions.size(), 30u);
    int withItems = 0;
    for (size_t i = 0; i < schemas.size(); ++i) {
        const ZorloStudioTool tool = ZorloStudioTool::allCases()[i];
        SCOPED_TRACE(tool.rawValue().toStdString());
        EXPECT_EQ(at(schemas[i], {"type"}), JSONValue("function"));
        EXPECT_EQ(at(schemas[i], {"function", "name"}), JSONValue(tool.rawValue()));
        EXPECT_EQ(at(schemas[i], {"function", "description"}), JSONValue(tool.summary()));
        const JSONValue parameters = at(schemas[i], {"function", "parameters"});
        EXPECT_EQ(parameters, tool.parameters());
        EXPECT_EQ(at(parameters, {"type"}), JSONValue("object"));
        // These two assertions guard the dereferences below, which would read an empty optional if
        // a schema had lost either member.
        ASSERT_TRUE(at(parameters, {"properties"}).objectValue());
        ASSERT_TRUE(at(parameters, {"required"}).arrayValue());
        // Every required name is a property.
        const JSONValue::Array required = *at(parameters, {"required"}).arrayValue();
        const JSONValue::Object properties = *at(parameters, {"properties"}).objectValue();
        for (const JSONValue &name : required)
            EXPECT_TRUE(properties.count(*name.stringValue())) << name.stringValue()->toStdString();
        // Counts only top-level properties that have an items member, adding 0 or 1 for each.
        // Properties nested inside items are not visited.
        for (const auto &[name, property] : properties)
            withItems += property["items"].has_value();
        EXPECT_EQ(definitions[i].name, tool.rawValue());
        EXPECT_EQ(definitions[i].description, tool.summary());
        EXPECT_EQ(definitions[i].inputSchema, parameters);
    }
    EXPECT_EQ(withItems, 1); // only ride_level's points
}

TEST(StudioToolCatalog, ListBoardsDefinitionIsAnEmptyObjectSchemaOnTheWire)
{
    const VornClientToolDef list = ZorloStudioTool::clientToolDefs().front();
    // Parses the bytes that would be sent, so the key spelling is checked too: the C++ field is
    // inputSchema, but the wire key is input_schema.
    const JSONValue wire = JSONValue::parse(list.data());
    EXPECT_EQ(at(wire, {"name"}), JSONValue("list_board"));
    EXPECT_EQ(at(wire, {"description"}), JSONValue(ZorloStudioTool(ZorloStudioTool::list_board).baseSummary()));
    EXPECT_EQ(at(wire, {"input_schema"}),
              JSONValue::object({{"type", "object"}, {"properties", JSONValue::Object{}}, {"required", JSONValue::Array{}}}));
}

TEST(StudioToolCatalog, OnlyTheSixStripToolsCarryTheStripSentence)
{
    const std::set<ZorloStudioTool::Value> strip{ZorloStudioTool::set_level, ZorloStudioTool::set_pan, ZorloStudioTool::set_board,
                                                 ZorloStudioTool::set_send,  ZorloStudioTool::set_eq,  ZorloStudioTool::ride_level};
    for (ZorloStudioTool tool : ZorloStudioTool::allCases()) {
        SCOPED_TRACE(tool.rawValue().toStdString());
        // Both branches check the full text, so the test fails if a strip tool loses the sentence
        // and also if another tool gains it. A new tool that returns a strip must be added to the
        // set above.
        if (strip.count(tool))
            EXPECT_EQ(tool.summary(), tool.baseSummary() + stripSentence);
        else
            EXPECT_EQ(tool.summary(), tool.baseSummary());
    }
}

TEST(StudioToolCatalog, PropertiesKeepTheirTypesEnumerationsAndRequiredOrder)
{
    struct Case {
        ZorloStudioTool tool;
        // Object keys come out in alphabetical order, while required keeps the order of the
        // catalogue: set_knob lists knob before pedal among its properties but pedal before knob
        // in required.
        const char *parameters; // the parameters object without descriptions, compact
    };
    const auto withoutDescriptions = [](JSONValue value) {
        // The lambda calls itself, which needs a named std::function captured by reference. That
        // reference stays valid because strip is called only while the outer lambda is running.
        std::function<JSONValue(const JSONValue &)> strip = [&](const JSONValue &v) -> JSONValue {
            if (auto object = v.objectValue()) {
                JSONValue::Object out;
                // The key is dropped at every depth, so the descriptions of a point's fields
                // inside ride_level go too. A property that was itself named description would
                // vanish as well.
                for (auto &[key, member] : *object)
                    if (key != "description")
                        out[key] = strip(member);
                return JSONValue(std::move(out));
            }
            if (auto array = v.arrayValue()) {
                JSONValue::Array out;
                for (auto &member : *array)
                    out.push_back(strip(member));
                return JSONValue(std::move(out));
            }
            return v;
        };
        return strip(value);
    };
    // The rows cover the shapes a schema can take here: plain numbers, enumerations, an optional
    // boolean (additive is not in required) and an array of objects whose only required field is
    // db.
    const std::vector<Case> cases = {
        {ZorloStudioTool::set_knob,
         R"({"properties":{"knob":{"type":"string"},"pedal":{"type":"string"},"value":{"type":"number"}},"required":["pedal","knob","value"],"type":"object"})"},
        {ZorloStudioTool::transport,
         R"({"properties":{"action":{"enum":["play","stop","to_start"],"type":"string"}},"required":["action"],"type":"object"})"},
        {ZorloStudioTool::arm_track,
         R"({"properties":{"additive":{"type":"boolean"},"track":{"type":"string"}},"required":["track"],"type":"object"})"},
        {ZorloStudioTool::ride_level,
         R"({"properties":{"points":{"items":{"properties":{"bar":{"type":"number"},"db":{"type":"number"},"seconds":{"type":"number"}},"required":["db"],"type":"object"},"type":"array"},"shape":{"enum":["line","hold"],"type":"string"},"track":{"type":"string"}},"required":["track","points"],"type":"object"})"},
        {ZorloStudioTool::set_send,
         R"({"properties":{"bus":{"enum":["room","plate"],"type":"string"},"percent":{"type":"number"},"track":{"type":"string"}},"required":["track","bus","percent"],"type":"object"})"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZorloFormat::compact(withoutDescriptions(c.tool.parameters())), QString::fromLatin1(c.parameters)) << c.tool.rawValue().toStdString();
    // Comparing the compact array fixes the order of the bands as well as their names.
    const JSONValue bands = at(ZorloStudioTool(ZorloStudioTool::set_eq).parameters(), {"properties", "band", "enum"});
    EXPECT_EQ(ZorloFormat::compact(bands), R"(["low_cut","low_shelf","bell_1","bell_2","bell_3","bell_4","high_shelf","high_cut"])");
}

TEST(StudioToolCatalog, DescriptionsUseThisComputersWords)
{
    // Searches the whole schema as text, names included. The match is case sensitive and not
    // limited to whole words, so "Machine" in a description would fail too.
    for (ZorloStudioTool tool : ZorloStudioTool::allCases())
        EXPECT_FALSE(ZorloFormat::compact(tool.schema()).contains("Mac")) << tool.rawValue().toStdString();
}

} // namespace
