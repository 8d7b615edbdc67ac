// Class, requirement and entity-relationship scenes on the three-column grid.
#include "vorn-parse/tests/diagram/SceneTestSupport.h"

namespace vorn_parse::diagram {
namespace {

using namespace testing;

// Builds the rectangle these tests expect: a stroke-coloured border of width 1 in every case, so
// callers vary only position, size and fill, plus the corner radius when it isn't 4.
SRect box(double x, double y, double w, double h, NativeRole fill, double corner = 4)
{
    return {x, y, w, h, corner, fill, NativeRole::stroke, 1};
}

TEST(GridScenes, ClassBoxesBandsAndMembers)
{
    // A class without members has a box as high as its title band, 28, so the two rectangles
    // coincide. The order matters: the box is drawn first and the band over it. The name is
    // centred at 20 + 120 / 2 = 80.
    const DiagramScene plain = scene_of("class", "A:");
    EXPECT_EQ(all<SRect>(plain), (std::vector<SRect>{box(20, 20, 120, 28, NativeRole::onAccent),
                                                      box(20, 20, 120, 28, NativeRole::surfaceAlt)}));
    EXPECT_EQ(label_named(plain, "A"), text_at(80, 38, "A", NativeRole::textPrimary, 13, NativeAnchor::middle, true));

    // An annotation line adds 14 to the band (28 to 42) and takes the upper baseline, which pushes
    // the name from 38 down to 53.
    const DiagramScene annotated = scene_of("class", "A: enum");
    EXPECT_EQ(all<SRect>(annotated)[0].h, 42.0);
    EXPECT_EQ(label_named(annotated, "\u00ABenum\u00BB"),
              text_at(80, 36, "\u00ABenum\u00BB", NativeRole::textSecondary, 10, NativeAnchor::middle));
    EXPECT_EQ(label_named(annotated, "A").y, 53.0);

    // Methods without fields: the separator lies right under the title band.
    const DiagramScene methods = scene_of("class", "A: +run(), x(), -y");
    // Members written with parentheses go below the separator and the others above it, whatever
    // their order in the body. Here -y comes last in the text but fills the first row, so the
    // separator is at 20 + 28 + 22 = 70. Rows are 22 high, with baselines at 63 for -y, 85 for
    // +run() and 107 for x().
    EXPECT_EQ(all<SLine>(methods), (std::vector<SLine>{{points({{20, 70}, {140, 70}}), NativeRole::stroke, 1, false,
                                                        NativeMarker::none, NativeMarker::none}}));
    EXPECT_EQ(label_named(methods, "-y"), text_at(28, 63, "-y", NativeRole::textPrimary, 12, NativeAnchor::start));
    EXPECT_EQ(label_named(methods, "x()"), text_at(28, 107, "x()", NativeRole::textPrimary, 12, NativeAnchor::start));
}

TEST(GridScenes, ClassRelationMarkersAndMissingEnds)
{
    // The diamonds sit at the start of the line, on the owning class, while the arrow and the open
    // triangle sit at its end, so a swapped pair of markers fails here.
    struct Case {
        const char* line;
        NativeMarker start, end;
    } cases[] = {
        {"Car -> Wheel", NativeMarker::none, NativeMarker::arrow},
        {"Car *-> Wheel", NativeMarker::diamond, NativeMarker::none},
        {"Car o-> Wheel", NativeMarker::diamondOpen, NativeMarker::none},
        {"Car ^-> Wheel", NativeMarker::none, NativeMarker::triangleOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Neither class is declared; naming them in the relation is enough to get boxes. With the
        // minimum width of 120 and a gap of 70, the line runs from the right edge 20 + 120 = 140
        // to the left edge 210, at half the box height: 20 + 14 = 34.
        EXPECT_EQ(all<SLine>(scene_of("class", c.line)),
                  (std::vector<SLine>{{points({{140, 34}, {210, 34}}), NativeRole::stroke, 1.5, false, c.start, c.end}}));
    }
    // The label is centred between 140 and 210 and lies 6 above the line.
    EXPECT_EQ(label_named(scene_of("class", "Car *-> Wheel: has"), "has"),
              text_at(175, 28, "has", NativeRole::textSecondary, 11, NativeAnchor::middle));

    // Built by hand because a parsed relation brings its ends along as classes. A relation with a
    // missing end is skipped together with its label, so the name "A" is the one label left.
    const Class ghost{{{"A", std::nullopt, {}, {}}}, {{"A", "Ghost", "x", ClassRelKind::Association}}};
    EXPECT_TRUE(all<SLine>(scene_of(ghost)).empty());
    EXPECT_TRUE(all<SLabel>(scene_of(ghost)).size() == 1);
    // Without classes the grid still reserves one minimum box: 20 + 120 + 20 wide and 20 + 28 + 20
    // high.
    const DiagramScene no_classes = scene_of(Class{{}, {{"A", "B", std::nullopt, ClassRelKind::Association}}});
    EXPECT_TRUE(no_classes.shapes.empty());
    EXPECT_EQ(no_classes.width, 160);
    EXPECT_EQ(no_classes.height, 68);
}

TEST(GridScenes, RequirementRelationsDetourUnderTheRow)
{
    // The relation is appended to this string with no separator, so it gets its own line only if
    // lines() ends with a newline.
    const std::string three = lines({"requirement r1: One", "requirement r2: Two", "requirement r3: Three"});
    const DiagramScene detour = scene_of("requirement", three + "r1 -> r3: satisfies\n");
    // A straight line from r1 to r3 would cross r2. The arrow therefore leaves r1 at its bottom
    // centre (90, 62), runs 24 below the row at 86 and enters r3 from below at x = 440 + 70 = 510.
    EXPECT_EQ(all<SLine>(detour), std::vector<SLine>{arrow({{90, 62}, {90, 86}, {510, 86}, {510, 62}}, true)});
    EXPECT_EQ(label_named(detour, "\u00ABsatisfies\u00BB"),
              text_at(300, 80, "\u00ABsatisfies\u00BB", NativeRole::textSecondary, 11, NativeAnchor::middle));
    // The detour counts towards the height: 86 + 20 = 106, against 62 + 20 = 82 for the straight
    // relation below.
    EXPECT_EQ(detour.height, 106);

    // Neighbours in a row need no detour, so the arrow goes from edge to edge at half the box
    // height, 20 + 21 = 41.
    const DiagramScene straight = scene_of("requirement", three + "r1 -> r2: derives\n");
    EXPECT_EQ(all<SLine>(straight), std::vector<SLine>{arrow({{160, 41}, {230, 41}}, true)});
    EXPECT_EQ(label_named(straight, "\u00ABderives\u00BB").x, 195.0);
    EXPECT_EQ(straight.height, 82);

    // The text has 20 characters, which at 8 per character plus 24 padding exceeds the minimum
    // width of 140. Its row adds 22 to the height of 42, and its baseline is 15 below the start of
    // that row: 62 + 15 = 77.
    const DiagramScene text = scene_of("requirement", "requirement r: R: twenty characters!!!");
    EXPECT_EQ(all<SRect>(text), std::vector<SRect>{box(20, 20, 8 * 20 + 24, 64, NativeRole::onAccent)});
    EXPECT_EQ(label_named(text, "twenty characters!!!").y, 77.0);
    EXPECT_EQ(label_named(text, "\u00ABrequirement\u00BB").y, 36.0);
    EXPECT_EQ(all<SRect>(scene_of("requirement", "element e: E"))[0].w, 140.0);
}

TEST(GridScenes, EntityBoxesConnectorsAndMarks)
{
    const DiagramScene pair = scene_of("erd", "a 1--* b: has");
    // Cardinalities are separate labels, not line markers, so both marker fields stay none.
    EXPECT_EQ(all<SLine>(pair), (std::vector<SLine>{{points({{140, 34}, {210, 34}}), NativeRole::stroke, 1.5, false,
                                                     NativeMarker::none, NativeMarker::none}}));
    // Labels of the connector precede the entity names in the scene, which is why indices 0 to 2
    // are the start mark, the end mark and the relation text.
    EXPECT_EQ(all<SLabel>(pair)[0], text_at(148, 29, "1", NativeRole::textSecondary, 11, NativeAnchor::middle));
    EXPECT_EQ(all<SLabel>(pair)[1], text_at(202, 29, "\u2217", NativeRole::textSecondary, 11, NativeAnchor::middle));
    EXPECT_EQ(all<SLabel>(pair)[2], text_at(175, 28, "has", NativeRole::textSecondary, 11, NativeAnchor::middle));
    // Without fields the box and its title band coincide.
    EXPECT_EQ(all<SRect>(pair)[0], box(20, 20, 120, 28, NativeRole::onAccent));
    EXPECT_EQ(all<SRect>(pair)[1], box(20, 20, 120, 28, NativeRole::surfaceAlt));

    // Both ends share one box, so the line runs through it from the right edge to the left. The
    // marks are 15 in from the ends here and 8 in the pair above, which fits an eighth of the line
    // length cut to a whole number: 120 / 8 = 15, 70 / 8 = 8.
    const DiagramScene self = scene_of("erd", "a *--1 a");
    EXPECT_EQ(all<SLine>(self)[0].points, points({{140, 34}, {20, 34}}));
    EXPECT_EQ(all<SLabel>(self)[0], text_at(125, 29, "\u2217", NativeRole::textSecondary, 11, NativeAnchor::middle));
    EXPECT_EQ(all<SLabel>(self)[1], text_at(35, 29, "1", NativeRole::textSecondary, 11, NativeAnchor::middle));

    const DiagramScene badge = scene_of("erd", "t: id pk fk, name");
    // Badges are right-aligned 8 inside the box edge (140 - 8) on their field's row; the next
    // field follows 22 lower.
    EXPECT_EQ(label_named(badge, "PK FK"), text_at(132, 63, "PK FK", NativeRole::textSecondary, 10, NativeAnchor::end));
    EXPECT_EQ(label_named(badge, "name"), text_at(28, 85, "name", NativeRole::textPrimary, 12, NativeAnchor::start));
    EXPECT_EQ(all<SLabel>(badge).size(), 4u); // name, two fields, one badge

    // The relation to the missing entity is dropped, but the box and title band of "a" remain.
    const DiagramScene ghost = scene_of(Erd{{{"a", {}}}, {{"a", "ghost", "x", false, false}}});
    EXPECT_TRUE(all<SLine>(ghost).empty());
    EXPECT_EQ(all<SRect>(ghost).size(), 2u);
}

} // namespace
} // namespace vorn_parse::diagram
