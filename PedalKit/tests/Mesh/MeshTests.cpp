#include "PedalKit/Mesh/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace PedalKit;

namespace {

// Every index in range, three per triangle, and every normal of unit length.
void expectSound(const Mesh& mesh) {
    ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
    ASSERT_EQ(mesh.positions.size(), mesh.uvs.size());
    for (const auto& group : mesh.elements) {
        EXPECT_EQ(group.size() % 3, 0u);
        for (std::int32_t index : group) {
            EXPECT_GE(index, 0);
            EXPECT_LT(size_t(index), mesh.positions.size());
        }
    }
    for (const V3& n : mesh.normals) EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1, 1e-9);
}

// Front faces wind counter-clockwise seen from outside: the face normal agrees with the vertex
// normals.
void expectOutwardWinding(const Mesh& mesh, size_t group) {
    const auto& g = mesh.elements[group];
    for (size_t t = 0; t < g.size(); t += 3) {
        const V3 a = mesh.positions[g[t]], b = mesh.positions[g[t + 1]], c = mesh.positions[g[t + 2]];
        const V3 n{(b.y - a.y) * (c.z - a.z) - (b.z - a.z) * (c.y - a.y), (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z),
                   (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)};
        const double area = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (area < 1e-12) continue;
        const V3 vn = mesh.normals[g[t]];
        EXPECT_GT(n.x * vn.x + n.y * vn.y + n.z * vn.z, 0) << "triangle " << t / 3 << " of group " << group;
    }
}

TEST(Mesh, OutlineCornersAndPointCount) {
    const auto sharp = outline(2, 3, 0, 4);
    ASSERT_EQ(sharp.size(), 20u);
    for (int corner = 0; corner < 4; ++corner)
        for (int j = 0; j <= 4; ++j) {
            const auto& p = sharp[size_t(corner * 5 + j)];
            const double x[] = {2, -2, -2, 2}, z[] = {3, 3, -3, -3};
            EXPECT_NEAR(p.x, x[corner], 1e-12);
            EXPECT_NEAR(p.z, z[corner], 1e-12);
        }
    const auto round = outline(3.3, 6.1, 0.55, 16);
    ASSERT_EQ(round.size(), 68u);
    EXPECT_NEAR(round.front().x, 3.3, 1e-12);
    EXPECT_NEAR(round.front().z, 6.1 - 0.55, 1e-12);
    EXPECT_NEAR(round[1].z, round[0].z + 0.55 * std::sin(M_PI / 32), 1e-12); // towards +z
}

TEST(Mesh, EnclosureGroupsTopAndWedge) {
    const Enclosure flat = enclosure(3.3, 6.1, 0.55, 3.4, 0.22, 2, 0, false);
    expectSound(flat.mesh);
    ASSERT_EQ(flat.mesh.elements.size(), 2u);
    EXPECT_NEAR(flat.top, 3.4 - 0.22 * std::sin(2 * M_PI / 180), 1e-12);
    EXPECT_EQ(flat.mesh.elements[0].size(), size_t(13 * 68 * 6)); // 14 rings of 69 points
    EXPECT_EQ(flat.mesh.elements[1].size(), size_t(68 * 3));
    EXPECT_EQ(flat.mesh.positions.size(), size_t(14 * 69 + 1 + 68));
    const size_t centre = 14 * 69;
    EXPECT_EQ(flat.mesh.normals[centre], (V3{0, 1, 0}));
    EXPECT_EQ(flat.mesh.uvs[centre], (V2{0.5, 0.5}));
    expectOutwardWinding(flat.mesh, 0);
    expectOutwardWinding(flat.mesh, 1);

    // A wedge falls towards the front by rise·top/height and its top normal leans by atan(rise/hl).
    const Enclosure wedge = enclosure(4.4, 5.3, 0.34, 3.3, 0.14, 0, 0.95, true);
    expectSound(wedge.mesh);
    ASSERT_EQ(wedge.mesh.elements.size(), 3u);
    EXPECT_NEAR(wedge.top, 3.3, 1e-12);
    const double t = std::atan(0.95 / 5.3);
    EXPECT_NEAR(wedge.mesh.normals[centre].z, std::sin(t), 1e-12);
    for (size_t i = centre + 1; i < centre + 69; ++i) {
        const V3 p = wedge.mesh.positions[i];
        EXPECT_NEAR(p.y, 3.3 * (1 - (0.95 / 3.3) * p.z / 5.3), 1e-12);
    }
    for (size_t g = 0; g < 3; ++g) expectOutwardWinding(wedge.mesh, g);

    // No draft, no fillet: a straight-walled prism of the rounded rectangle.
    const Enclosure straight = enclosure(2, 3, 0.5, 1, 0, 0, 0, false);
    for (size_t i = 0; i < 69; ++i) {
        const V3 low = straight.mesh.positions[i], high = straight.mesh.positions[69 + i];
        EXPECT_NEAR(low.x, high.x, 1e-12);
        EXPECT_NEAR(low.z, high.z, 1e-12);
        EXPECT_NEAR(straight.mesh.normals[i].y, 0, 1e-12);
    }
}

TEST(Mesh, LatheSegmentsFlutesAndSmoothing) {
    // The knob lathes' worked counts: 8, 40 and 18 flutes raise 72 segments to 96, 480 and 216.
    struct Case { int flutes; int segments; };
    const Case cases[] = {{0, 72}, {8, 96}, {40, 480}, {18, 216}};
    const std::vector<V2> profile{{1, 0}, {1, 1}, {0, 1}};
    for (const Case& c : cases) {
        const Mesh mesh = lathe(profile, 72, 40, c.flutes, 0.1, {0, 1});
        expectSound(mesh);
        EXPECT_EQ(mesh.positions.size(), size_t(2 * 2 * (c.segments + 1))) << c.flutes;
        EXPECT_EQ(mesh.elements[0].size(), size_t(2 * 6 * c.segments)) << c.flutes;
        expectOutwardWinding(mesh, 0);
    }
    // Coincident points drop their edge; fewer than two distinct points give one empty group.
    EXPECT_EQ(lathe({{1, 0}, {1, 0}, {1, 1}}, 8, 40).positions.size(), size_t(2 * 9));
    const Mesh empty = lathe({{1, 0}, {1, 0}}, 8, 40);
    EXPECT_TRUE(empty.positions.empty());
    ASSERT_EQ(empty.elements.size(), 1u);
    EXPECT_TRUE(empty.elements[0].empty());
    // Smoothing 0 never blends, even collinear edges; 40° blends edges 30° apart.
    const Mesh faceted = lathe({{1, 0}, {1, 0.5}, {1, 1}}, 4, 0);
    EXPECT_EQ(faceted.normals[1], faceted.normals[0]);
    const Mesh blended = lathe({{1, 0}, {1, 1}, {1 - std::sin(M_PI / 6), 1 + std::cos(M_PI / 6)}}, 4, 40);
    const V3 end = blended.normals[1]; // edge 0's end vertex at θ = 0
    EXPECT_NEAR(std::atan2(end.y, end.x), M_PI / 12, 1e-9);
    // A flute is depth·r deep at φ = π: half way between two flutes.
    const Mesh groove = lathe({{1, 0}, {1, 1}}, 72, 40, 8, 0.13, {0, 1});
    const V3 deepest = groove.positions[2 * 6]; // column 6 of 96: φ = 8·2π·6/96 = π
    EXPECT_NEAR(std::hypot(deepest.x, deepest.z), 1 - 0.13, 1e-12);
}

TEST(Mesh, PrismAndExtrusion) {
    const Mesh hex = prism(6, 0.72, 0.2);
    expectSound(hex);
    EXPECT_EQ(hex.positions.size(), size_t(1 + 6 * 6));
    EXPECT_EQ(hex.elements[0].size(), size_t(6 * 9));
    expectOutwardWinding(hex, 0);

    const std::vector<V2> square{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const std::vector<V2> clockwise(square.rbegin(), square.rend());
    const Mesh a = extrude(square, 0, 1, 40), b = extrude(clockwise, 0, 1, 40);
    expectSound(a);
    expectOutwardWinding(a, 0);
    // Clockwise input is reversed first: the same solid, starting from the other end.
    std::vector<std::array<double, 3>> pa, pb;
    for (const V3& p : a.positions) pa.push_back({p.x, p.y, p.z});
    for (const V3& p : b.positions) pb.push_back({p.x, p.y, p.z});
    std::sort(pa.begin(), pa.end());
    std::sort(pb.begin(), pb.end());
    EXPECT_EQ(pa, pb);
    expectOutwardWinding(b, 0);
}

TEST(Mesh, BoxesAndPlanes) {
    for (double chamfer : {0.0, 0.1}) {
        const Mesh cube = box(2, 1, 3, chamfer);
        expectSound(cube);
        expectOutwardWinding(cube, 0);
        // Closed: 6 faces, plus 12 bevel strips and 8 corners when chamfered.
        EXPECT_EQ(cube.elements[0].size() / 3, size_t(chamfer > 0 ? 12 + 24 + 8 : 12));
        for (const V3& p : cube.positions) {
            EXPECT_LE(std::abs(p.x), 1 + 1e-12);
            EXPECT_LE(std::abs(p.y), 0.5 + 1e-12);
        }
    }
    const Mesh flat = plane(4, 2);
    expectOutwardWinding(flat, 0);
    EXPECT_EQ(flat.uvs[3], (V2{0, 0})); // top left

    // Grouped, the faces come front, right, back, left, top, bottom; each face's normal tells it.
    const Mesh plank = box(60, 2, 9, 0.18, true);
    ASSERT_EQ(plank.elements.size(), 6u);
    const V3 facing[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (size_t g = 0; g < 6; ++g) {
        expectOutwardWinding(plank, g);
        EXPECT_EQ(plank.normals[size_t(plank.elements[g][0])], facing[g]) << g;
    }
    size_t triangles = 0;
    for (const auto& group : plank.elements) triangles += group.size() / 3;
    EXPECT_EQ(triangles, 12u + 24 + 8);
}

TEST(Mesh, TorusAndHoledShape) {
    const Mesh ring = torus(0.5, 0.09);
    expectSound(ring);
    expectOutwardWinding(ring, 0);
    EXPECT_EQ(ring.elements[0].size() / 3, 48u * 24 * 2);
    for (const V3& p : ring.positions) {
        EXPECT_NEAR(std::hypot(std::hypot(p.x, p.z) - 0.5, p.y), 0.09, 1e-9);
    }

    // A flattened arc strays from its curve by at most the flatness.
    struct Steps { double radius, degrees, flatness; int steps; };
    for (const Steps c : {Steps{0.45, 90, 0.05, 2}, Steps{0.3, 360, 0.05, 6}, Steps{1, 90, 0, 1}})
        EXPECT_EQ(arcSteps(c.radius, c.degrees, c.flatness), c.steps) << c.radius;

    // The tag's card: a rounded 6 × 4 rectangle with a round hole, 0.08 deep.
    const auto outline = roundedRectangle(-3, 0, 6, 4, 0.45, 0.05);
    const auto hole = ellipse(-0.3, 2.95, 0.6, 0.6, 0.05);
    const Mesh card = extrudeShape(outline, {hole}, 0.08);
    expectSound(card);
    expectOutwardWinding(card, 0);
    // The front cap covers the card's area less the hole's, once.
    const auto area = [](const std::vector<V2>& ring) {
        double a = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const V2 p = ring[i], q = ring[(i + 1) % ring.size()];
            a += p.x * q.y - q.x * p.y;
        }
        return std::abs(a) / 2;
    };
    double front = 0;
    const auto& g = card.elements[0];
    for (size_t t = 0; t < g.size(); t += 3) {
        const V3 a = card.positions[g[t]], b = card.positions[g[t + 1]], c = card.positions[g[t + 2]];
        if (card.normals[g[t]].z < 0.5) continue;
        front += ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        // Nothing of the front cap covers the hole's centre.
        const V2 centre{0, 3.25};
        const auto side = [&](V3 p, V3 q) { return (q.x - p.x) * (centre.y - p.y) - (q.y - p.y) * (centre.x - p.x); };
        EXPECT_FALSE(side(a, b) > 0 && side(b, c) > 0 && side(c, a) > 0) << "triangle " << t / 3;
    }
    EXPECT_NEAR(front, area(outline) - area(hole), 1e-9);
    for (const V3& p : card.positions) EXPECT_NEAR(std::abs(p.z), 0.04, 1e-12);
}

TEST(Mesh, GeometryKeepsGroupsAndMaterialsInOrder) {
    const Enclosure body = enclosure(2, 4.6, 0.45, 3.1, 0.2, 2, 0, true);
    const auto a = std::make_shared<Material>(), b = std::make_shared<Material>(), c = std::make_shared<Material>();
    const GeometryRef geometry = body.mesh.geometry({a, b, c});
    ASSERT_EQ(geometry->elements.size(), 3u);
    EXPECT_EQ(geometry->materials, (std::vector<MaterialRef>{a, b, c}));
    const GeometrySource* positions = geometry->source(Semantic::vertex);
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(positions->vectorCount, int(body.mesh.positions.size()));
    EXPECT_EQ(geometry->source(Semantic::texcoord)->componentsPerVector, 2);
    EXPECT_EQ(geometry->elements[1].primitiveCount, 68);
}

} // namespace
