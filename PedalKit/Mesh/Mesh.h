#pragma once
// The pedal's solids are computed, not loaded: a triangle mesh record and the builders every part
// is made of. Centimetres; y up, +z towards the front of a pedal; the face lies in the x-z plane.
// Front faces wind counter-clockwise seen from the side the normal points to.
#include "PedalKit/Scene/SceneModel.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace PedalKit {

struct V3 {
    double x = 0, y = 0, z = 0;
    bool operator==(const V3&) const = default;
};
struct V2 {
    double x = 0, y = 0;
    bool operator==(const V2&) const = default;
};

struct Mesh {
    std::vector<V3> positions;
    std::vector<V3> normals;
    std::vector<V2> uvs;
    std::vector<std::vector<std::int32_t>> elements; // triangle groups; group i takes material i

    // Appends a vertex and gives its index.
    std::int32_t add(V3 position, V3 normal, V2 uv = {});
    // Scene geometry: position, normal and texture-coordinate sources and one triangle element per
    // group, with the materials in group order.
    GeometryRef geometry(std::vector<MaterialRef> materials) const;
};

struct OutlinePoint {
    double x, z, nx, nz;
};

// A rounded rectangle's outline in the x-z plane, 4·(steps + 1) points from (hw, hl − r) running
// from +x towards +z, each with its outward normal.
std::vector<OutlinePoint> outline(double hw, double hl, double r, int steps);

struct Enclosure {
    Mesh mesh;
    double top; // height of the top surface at the centre
};
// A rounded box with drafted walls, a filleted top edge and an optional wedge slope; groups
// [sides, top] or [sides, top, bottom].
Enclosure enclosure(double hw, double hl, double corner, double height, double fillet, double draftDegrees,
                    double rise, bool bottom);

struct Band {
    double lower = 0, upper = 0;
};
// A profile of (r, y) points revolved about the y axis; flutes are rounded grooves over the band.
Mesh lathe(const std::vector<V2>& profile, int segments, double smooth, int flutes = 0, double depth = 0,
           Band fluted = {});
// A regular prism standing on y = 0, flat-shaded, open at the bottom.
Mesh prism(int sides, double r, double h);
// A polygon of (x, z) points extruded from one height to another, with a top cap and no bottom.
Mesh extrude(const std::vector<V2>& polygon, double from, double to, double smooth);

// A box centred on the origin: width along x, height along y, length along z, with its edges
// bevelled by the chamfer (0: sharp). Grouped, one group per face: front, right, back, left, top,
// bottom.
Mesh box(double width, double height, double length, double chamfer = 0, bool grouped = false);
// A ring about the y axis in the x-z plane, its pipe round the ring.
Mesh torus(double ringRadius, double pipeRadius, int ringSegments = 48, int pipeSegments = 24);

// Outlines of flat shapes in the x-y plane, counter-clockwise, flattened so that no chord strays
// further than the flatness from its curve.
std::vector<V2> roundedRectangle(double x, double y, double width, double height, double radius, double flatness);
std::vector<V2> ellipse(double x, double y, double width, double height, double flatness);
// How many chords an arc of the radius and angle needs for the flatness.
int arcSteps(double radius, double degrees, double flatness);
// A flat shape with holes (even-odd: each hole cut out of the outline) extruded along z, centred on
// z = 0: front and back caps and walls in one group; texture coordinates span the outline's box.
Mesh extrudeShape(std::vector<V2> outline, std::vector<std::vector<V2>> holes, double depth);
// A plane in the x-y plane facing +z, centred on the origin, texture coordinates 0…1 with v down.
Mesh plane(double width, double height);

// The points of an arc: centre, radius, angles in degrees, n steps (n + 1 points), as lathe
// profiles write them.
std::vector<V2> arc(V2 centre, double r, double fromDegrees, double toDegrees, int steps);

} // namespace PedalKit
