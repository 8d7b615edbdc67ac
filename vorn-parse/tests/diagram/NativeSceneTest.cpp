/*
 * Exercises native_scene, which takes a declared kind, a body and an optional title and gives a
 * scene or nothing. A body recognised as Mermaid overrides the declared kind; any other body is
 * read as the kind says. Two tests build the expected scene separately with scene_from_source and
 * to_native and compare it whole, so they check the routing rather than single coordinates.
 */
#include "vorn-parse/src/diagram/NativeScene.h"

#include <gtest/gtest.h>

#include "vorn-parse/src/diagram/DiagramScene.h"
#include "vorn-parse/src/mermaid_compat/MermaidCompat.h"

namespace vorn_parse::diagram {
namespace {

using diagram_scene::Label;

// Collects the label texts in drawing order, so comparing the result also checks that order.
std::vector<std::string> label_texts(const diagram_scene::NativeDiagramScene& scene)
{
    std::vector<std::string> out;
    for (const auto& shape : scene.shapes)
        if (const auto* l = std::get_if<Label>(&shape)) out.push_back(l->text);
    return out;
}

TEST(NativeScene, MermaidPieReplacesTheDeclaredType)
{
    // The blank line and the comment before "pie" do not hide it. Quoted and bare names both work,
    // and the shares are 1 / 4 and 3 / 4.
    const auto scene = native_scene("flowchart", "\n%% comment\npie title Pets\n\"Dogs\" : 1\nCats : 3\n", "Pets");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->width, 680);
    EXPECT_EQ(scene->height, 380);
    EXPECT_EQ(label_texts(*scene), (std::vector<std::string>{"Pets", "25%", "75%", "Dogs", "Cats"}));
}

TEST(NativeScene, ChartKindsReadChartData)
{
    const auto radar = native_scene("radar", "Skill | Me\nA | 1\nB | 2\nC | 3\n", std::nullopt);
    ASSERT_TRUE(radar);
    EXPECT_EQ(radar->width, 680);
    EXPECT_TRUE(native_scene("xychart", "x | y\na | 1\n", std::nullopt));
    // No data, no scene; and the kind is case-sensitive.
    EXPECT_FALSE(native_scene("pie", "just words", std::nullopt));
    EXPECT_FALSE(native_scene("Radar", "Skill | Me\nA | 1\n", std::nullopt));
}

TEST(NativeScene, MermaidScheduleLaysOutAsItsNativeTranslation)
{
    const std::string body = "gantt\nsection Build\nWrite : 2024-01-01, 3d\nTest : 2024-01-04, 2d\n";
    const auto translation = mermaid_compat::translate("", body);
    ASSERT_TRUE(translation);
    // Built without a title, so the comparison below also shows that the title passed to
    // native_scene does not reach this scene.
    auto expected = scene_from_source(translation->diagram_type, translation->source);
    ASSERT_TRUE(expected);
    const auto scene = native_scene("sequence", body, "ignored");
    ASSERT_TRUE(scene);
    EXPECT_EQ(*scene, to_native(std::move(*expected)));
}

TEST(NativeScene, MermaidBodiesAboveTheSizeLimitsGiveNoScene)
{
    // Gives a path of the stated number of nodes, with one edge fewer: chain(3) links n0 to n1 and
    // n1 to n2.
    auto chain = [](std::size_t nodes) {
        std::string body = "graph LR\n";
        for (std::size_t i = 1; i < nodes; ++i)
            body.append("n").append(std::to_string(i - 1)).append(" --> n").append(std::to_string(i)).append("\n");
        return body;
    };
    EXPECT_TRUE(native_scene("diagram", chain(max_scene_nodes), std::nullopt));
    EXPECT_FALSE(native_scene("diagram", chain(max_scene_nodes + 1), std::nullopt));
}

TEST(NativeScene, UnrecognisedBodiesGoToTheNativeParserUnchanged)
{
    // The "---" line and the lone "%" keep the first two bodies from being taken as Mermaid, so
    // the declared kind decides.
    const std::pair<const char*, const char*> cases[] = {
        {"flowchart", "---\nflowchart\nA --> B\n"},
        {"flowchart", "%\npie\nA: 1\n"},
        {"nonsense", "a b c"},
    };
    for (const auto& [kind, body] : cases) {
        auto expected = scene_from_source(kind, body);
        const auto scene = native_scene(kind, body, std::nullopt);
        // Must come before the dereference: once presence matches, a scene implies that expected
        // holds a value too.
        ASSERT_EQ(scene.has_value(), expected.has_value()) << body;
        if (scene) {
            EXPECT_EQ(*scene, to_native(std::move(*expected)));
        }
    }
    EXPECT_FALSE(native_scene("nonsense", "a b c", std::nullopt));
}

} // namespace
} // namespace vorn_parse::diagram
