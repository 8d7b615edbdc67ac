/*
 * Turns a few dimensions into indexed triangle meshes: rounded enclosures, revolved and extruded
 * solids, boxes, rings and flat shapes with holes. The builders append vertices through add, which
 * keeps the position, normal and texture arrays in step, gather index triples into groups and
 * return the mesh by value; geometry then packs it into float buffers for the scene. A vertex is
 * repeated wherever its normal or texture coordinate has to differ, so creases stay sharp. Calls
 * share no state.
 */
#include "PedalKit/Mesh/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace PedalKit {

namespace {

constexpr double tiny = 1e-9;

V3 unit(V3 v, V3 fallback = {0, 1, 0}) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length <= tiny) return fallback;
    return {v.x / length, v.y / length, v.z / length};
}

// Unlike unit there is no fallback direction: a zero vector is divided by tiny and comes back as
// zero, not NaN.
V2 unit2(V2 v) {
    const double length = std::max(std::hypot(v.x, v.y), tiny);
    return {v.x / length, v.y / length};
}

} // namespace

std::int32_t Mesh::add(V3 position, V3 normal, V2 uv) {
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    return std::int32_t(positions.size() - 1);
}

// Leaves the mesh unchanged. The materials are not checked against the groups, so the caller
// passes them in the order of elements.
GeometryRef Mesh::geometry(std::vector<MaterialRef> materials) const {
    std::vector<float> p, n, t;
    p.reserve(positions.size() * 3);
    n.reserve(normals.size() * 3);
    t.reserve(uvs.size() * 2);
    for (const V3& v : positions) p.insert(p.end(), {float(v.x), float(v.y), float(v.z)});
    for (const V3& v : normals) n.insert(n.end(), {float(v.x), float(v.y), float(v.z)});
    for (const V2& v : uvs) t.insert(t.end(), {float(v.x), float(v.y)});
    auto geometry = std::make_shared<Geometry>();
    geometry->sources = {GeometrySource::floats(Semantic::vertex, p, 3), GeometrySource::floats(Semantic::normal, n, 3),
                         GeometrySource::floats(Semantic::texcoord, t, 2)};
    for (const auto& group : elements)
        geometry->elements.push_back(GeometryElement::triangles(std::vector<std::uint32_t>(group.begin(), group.end())));
    geometry->materials = std::move(materials);
    return geometry;
}

// Each corner emits both ends of its quarter turn; the straight sides are the gaps between
// corners. With hw 3, hl 5 and r 1 the first corner runs from (3, 4), normal (1, 0), to (2, 5),
// normal (0, 1). The point count depends on steps alone, which lets enclosure join rings of
// different sizes index by index.
std::vector<OutlinePoint> outline(double hw, double hl, double r, int steps) {
    steps = std::max(1, steps);
    const double a = hw - r, b = hl - r;
    const struct { double cx, cz, start; } corners[] = {
        {a, b, 0}, {-a, b, M_PI / 2}, {-a, -b, M_PI}, {a, -b, 3 * M_PI / 2}};
    std::vector<OutlinePoint> points;
    points.reserve(size_t(4 * (steps + 1)));
    for (const auto& corner : corners) {
        for (int j = 0; j <= steps; ++j) {
            const double theta = corner.start + double(j) / steps * M_PI / 2;
            points.push_back({corner.cx + r * std::cos(theta), corner.cz + r * std::sin(theta), std::cos(theta),
                              std::sin(theta)});
        }
    }
    return points;
}

// Builds one ring per profile record, stitches neighbours into the side wall, then adds the cap
// and the optional base. height and hl are divisors and must not be zero; corner should be at
// least the final inset, because a ring's corner radius is corner − inset.
Enclosure enclosure(double hw, double hl, double corner, double height, double fillet, double draftDegrees,
                    double rise, bool bottom) {
    const double d = draftDegrees * M_PI / 180;
    // Slope angle of the top. With height 5 and rise 1, a point at full height drops to 4 at z =
    // hl and climbs to 6 at z = −hl, while points at y = 0 do not move, so the base stays flat.
    const double t = std::atan(rise / hl);
    const double c = height - fillet;
    struct Record { double inset, y, angle; };
    // The draft leans the wall inwards by c · tan d at height c. angle is how far the normal is
    // tipped up from horizontal, so along the wall it equals the draft.
    std::vector<Record> profile{{0, 0, d}, {c * std::tan(d), c, d}};
    for (int i = 1; i <= 12; ++i) {
        // The normal climbs from the draft angle to 90 degrees. At g = d the formulas below would
        // give exactly the end of the wall, so the fillet leaves it without a kink.
        const double g = d + (M_PI / 2 - d) * i / 12;
        profile.push_back({fillet * std::cos(d) + c * std::tan(d) - fillet * std::cos(g),
                           c - fillet * std::sin(d) + fillet * std::sin(g), g});
    }
    // The wedge shears every height by its distance from the centre line.
    const auto sheared = [&](double y, double z) { return y * (1 - (rise / height) * z / hl); };

    Enclosure result;
    Mesh& mesh = result.mesh;
    std::vector<std::int32_t> sides;
    std::vector<std::int32_t> lower, upper;
    double v = 0;
    for (size_t k = 0; k < profile.size(); ++k) {
        const Record& record = profile[k];
        if (k > 0) v += std::hypot(record.inset - profile[k - 1].inset, record.y - profile[k - 1].y);
        // Taking the inset off the half sizes and the radius alike keeps the corner centres in
        // place, so the rings nest evenly.
        auto ring = outline(hw - record.inset, hl - record.inset, corner - record.inset, 16);
        ring.push_back(ring.front()); // the repeated point closes the texture seam
        upper.clear();
        double u = 0;
        for (size_t j = 0; j < ring.size(); ++j) {
            const OutlinePoint& p = ring[j];
            if (j > 0) u += std::hypot(p.x - ring[j - 1].x, p.z - ring[j - 1].z);
            upper.push_back(mesh.add({p.x, sheared(record.y, p.z), p.z},
                                     {std::cos(record.angle) * p.nx, std::sin(record.angle), std::cos(record.angle) * p.nz},
                                     {u, v}));
        }
        if (k > 0) {
            for (size_t j = 0; j + 1 < upper.size(); ++j) {
                // Up the wall crossed with onward round the ring points outwards, hence this
                // order; swapping two indices would turn the faces inside out.
                sides.insert(sides.end(), {lower[j], upper[j], lower[j + 1]});
                sides.insert(sides.end(), {lower[j + 1], upper[j], upper[j + 1]});
            }
        }
        std::swap(lower, upper);
    }
    mesh.elements.push_back(std::move(sides));

    const Record& last = profile.back();
    // Equals the last record's y, so the cap meets the fillet's rim. With a draft it comes out
    // below height, by fillet · sin d.
    result.top = c - fillet * std::sin(d) + fillet;
    const V3 up{0, std::cos(t), std::sin(t)};
    std::vector<std::int32_t> top;
    const std::int32_t centre = mesh.add({0, result.top, 0}, up, {0.5, 0.5});
    const auto capRing = outline(hw - last.inset, hl - last.inset, corner - last.inset, 16);
    const std::int32_t first = std::int32_t(mesh.positions.size());
    for (const OutlinePoint& p : capRing)
        mesh.add({p.x, sheared(result.top, p.z), p.z}, up, {(hw + p.x) / (2 * hw), (hl + p.z) / (2 * hl)});
    const std::int32_t count = std::int32_t(capRing.size());
    // Taking the next rim point before the current one makes the fan face up; the base takes them
    // the other way round to face down. The modulo closes the fan, since this ring does not repeat
    // its first point.
    for (std::int32_t j = 0; j < count; ++j)
        top.insert(top.end(), {centre, first + (j + 1) % count, first + j});
    mesh.elements.push_back(std::move(top));

    if (bottom) {
        std::vector<std::int32_t> base;
        const V3 down{0, -1, 0};
        const std::int32_t middle = mesh.add({0, 0, 0}, down, {0.5, 0.5});
        const auto ring = outline(hw, hl, corner, 16);
        const std::int32_t start = std::int32_t(mesh.positions.size());
        for (const OutlinePoint& p : ring) mesh.add({p.x, 0, p.z}, down, {(hw + p.x) / (2 * hw), (hl + p.z) / (2 * hl)});
        const std::int32_t n = std::int32_t(ring.size());
        for (std::int32_t j = 0; j < n; ++j) base.insert(base.end(), {middle, start + j, start + (j + 1) % n});
        mesh.elements.push_back(std::move(base));
    }
    return result;
}

// Each profile piece gets its own band of vertices, so a crease can fall between any two. A normal
// is the piece's direction turned a quarter: up from (0.95, 0) to (0.95, 0.1) gives (1, 0), away
// from the axis. A solid's profile therefore runs up the outside and in over the top; reversed,
// its faces would point inwards.
Mesh lathe(const std::vector<V2>& profile, int segments, double smooth, int flutes, double depth, Band fluted) {
    struct Edge { V2 from, to, normal; };
    std::vector<Edge> edges;
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        const V2 a = profile[k], b = profile[k + 1];
        const double m = std::hypot(b.x - a.x, b.y - a.y);
        // Repeated points are dropped here, so a caller may list an arc straight after the point
        // it starts from.
        if (m > tiny) edges.push_back({a, b, {(b.y - a.y) / m, -(b.x - a.x) / m}});
    }
    Mesh mesh;
    mesh.elements.emplace_back();
    if (edges.empty()) return mesh;
    // Twelve segments to a flute keep the grooves round: 40 flutes raise 72 segments to 480.
    if (flutes > 0) segments = std::max(segments, 12 * flutes);
    // Cosines are compared, so a larger dot product means a smaller angle. At 40 degrees the
    // threshold is about 0.766: pieces 15 degrees apart (0.966) are blended, pieces 45 degrees
    // apart (0.707) keep their crease.
    const double threshold = std::cos(smooth * M_PI / 180);
    const auto dot = [](V2 a, V2 b) { return a.x * b.x + a.y * b.y; };
    const auto blend = [&](V2 a, V2 b) { return unit2({a.x + b.x, a.y + b.y}); };
    auto& triangles = mesh.elements.front();
    for (size_t k = 0; k < edges.size(); ++k) {
        const Edge& edge = edges[k];
        V2 startNormal = edge.normal, endNormal = edge.normal;
        if (k > 0 && dot(edge.normal, edges[k - 1].normal) > threshold) startNormal = blend(edge.normal, edges[k - 1].normal);
        if (k + 1 < edges.size() && dot(edge.normal, edges[k + 1].normal) > threshold)
            endNormal = blend(edge.normal, edges[k + 1].normal);
        // The whole piece has to lie inside the band; a rising piece that crosses a limit stays
        // round.
        const bool isFluted = flutes > 0 && edge.from.y >= fluted.lower - tiny && edge.to.y <= fluted.upper + tiny;
        std::vector<std::int32_t> starts, ends;
        for (int i = 0; i <= segments; ++i) {
            const double theta = double(i) / segments * 2 * M_PI;
            double b = 1, slope = 0;
            if (isFluted) {
                const double phi = flutes * theta;
                // dip is 0 on a ridge and 1 in mid-groove, and squaring it broadens the ridges.
                // With depth 0.13 the radius shrinks to 0.87 of the profile's at the deepest
                // point. slope is the derivative of b by theta, divided by b.
                const double dip = 0.5 - 0.5 * std::cos(phi);
                b = 1 - depth * dip * dip;
                slope = std::sin(phi) * (-2 * depth * dip * 0.5 * flutes) / b;
            }
            const double cosT = std::cos(theta), sinT = std::sin(theta);
            const auto normal = [&](V2 n) {
                // The radial direction less slope times the direction round the axis is
                // perpendicular to the grooved outline; with slope 0 it is the plain radial
                // normal.
                return unit({n.x * (cosT + slope * sinT), n.y, n.x * (sinT - slope * cosT)});
            };
            starts.push_back(mesh.add({cosT * edge.from.x * b, edge.from.y, sinT * edge.from.x * b}, normal(startNormal)));
            ends.push_back(mesh.add({cosT * edge.to.x * b, edge.to.y, sinT * edge.to.x * b}, normal(endNormal)));
        }
        for (int j = 0; j < segments; ++j) {
            triangles.insert(triangles.end(), {starts[j], ends[j], starts[j + 1]});
            triangles.insert(triangles.end(), {starts[j + 1], ends[j], ends[j + 1]});
        }
    }
    return mesh;
}

// r reaches the corners, not the flats, and the first corner lies on +x. Sides and cap repeat the
// corner vertices with their own normals; sharing them would round off the edges.
Mesh prism(int sides, double r, double h) {
    Mesh mesh;
    mesh.elements.emplace_back();
    auto& triangles = mesh.elements.front();
    const std::int32_t centre = mesh.add({0, h, 0}, {0, 1, 0});
    for (int l = 0; l < sides; ++l) {
        const double t0 = double(l) / sides * 2 * M_PI, t1 = double(l + 1) / sides * 2 * M_PI;
        const double mid = (t0 + t1) / 2;
        const V3 side{std::cos(mid), 0, std::sin(mid)};
        const V3 p0{r * std::cos(t0), 0, r * std::sin(t0)}, p1{r * std::cos(t1), 0, r * std::sin(t1)};
        const std::int32_t b0 = mesh.add(p0, side), b1 = mesh.add(p1, side);
        const std::int32_t s0 = mesh.add({p0.x, h, p0.z}, side), s1 = mesh.add({p1.x, h, p1.z}, side);
        triangles.insert(triangles.end(), {b0, s0, b1, b1, s0, s1});
        const std::int32_t c0 = mesh.add({p0.x, h, p0.z}, {0, 1, 0}), c1 = mesh.add({p1.x, h, p1.z}, {0, 1, 0});
        triangles.insert(triangles.end(), {centre, c1, c0});
    }
    return mesh;
}

Mesh extrude(const std::vector<V2>& polygon, double from, double to, double smooth) {
    Mesh mesh;
    mesh.elements.emplace_back();
    const size_t n = polygon.size();
    if (n < 3) return mesh;
    std::vector<V2> points = polygon;
    double area = 0;
    // Twice the signed area. A negative sum means the points run the other way; reversing them
    // makes the quarter-turned edge directions below point outwards.
    for (size_t i = 0; i < n; ++i) area += points[i].x * points[(i + 1) % n].y - points[(i + 1) % n].x * points[i].y;
    if (area < 0) std::reverse(points.begin(), points.end());
    std::vector<V2> normals(n);
    for (size_t i = 0; i < n; ++i) {
        const V2 d{points[(i + 1) % n].x - points[i].x, points[(i + 1) % n].y - points[i].y};
        const double length = std::max(std::hypot(d.x, d.y), tiny);
        normals[i] = {d.y / length, -d.x / length};
    }
    const double threshold = std::cos(smooth * M_PI / 180);
    const auto dot = [](V2 a, V2 b) { return a.x * b.x + a.y * b.y; };
    auto& triangles = mesh.elements.front();
    for (size_t k = 0; k < n; ++k) {
        const V2 own = normals[k], before = normals[(k + n - 1) % n], after = normals[(k + 1) % n];
        const V2 start = dot(own, before) > threshold ? unit2({own.x + before.x, own.y + before.y}) : own;
        const V2 end = dot(own, after) > threshold ? unit2({own.x + after.x, own.y + after.y}) : own;
        const V2 p = points[k], q = points[(k + 1) % n];
        const std::int32_t pf = mesh.add({p.x, from, p.y}, {start.x, 0, start.y});
        const std::int32_t qf = mesh.add({q.x, from, q.y}, {end.x, 0, end.y});
        const std::int32_t pt = mesh.add({p.x, to, p.y}, {start.x, 0, start.y});
        const std::int32_t qt = mesh.add({q.x, to, q.y}, {end.x, 0, end.y});
        triangles.insert(triangles.end(), {pf, pt, qf, qf, pt, qt});
    }
    double cx = 0, cz = 0;
    for (const V2& p : points) cx += p.x, cz += p.y;
    // The cap is a fan from the mean of the points, so every edge must be visible from there.
    // Convex polygons qualify; a deeply notched one could get overlapping triangles.
    const std::int32_t centre = mesh.add({cx / double(n), to, cz / double(n)}, {0, 1, 0});
    const std::int32_t first = std::int32_t(mesh.positions.size());
    for (const V2& p : points) mesh.add({p.x, to, p.y}, {0, 1, 0});
    for (size_t k = 0; k < n; ++k)
        triangles.insert(triangles.end(), {centre, first + std::int32_t((k + 1) % n), first + std::int32_t(k)});
    return mesh;
}

Mesh box(double width, double height, double length, double chamfer, bool grouped) {
    Mesh mesh;
    mesh.elements.resize(grouped ? 6 : 1);
    // Grouped, each face takes its own material in the order front, right, back, left, top, bottom.
    const int groupOf[] = {1, 3, 4, 5, 0, 2};
    std::vector<std::int32_t>* triangles = &mesh.elements.front();
    // Aims later triangles at a face's group. The pointer stays valid because elements already has
    // its full size and is not resized again.
    const auto use = [&](size_t face) { triangles = &mesh.elements[grouped ? size_t(groupOf[face]) : 0]; };
    const double hx = width / 2, hy = height / 2, hz = length / 2;
    // Beyond half the shortest side the inset faces would turn inside out. A negative chamfer
    // counts as 0.
    const double c = std::clamp(chamfer, 0.0, std::min({hx, hy, hz}));
    // Six faces, each inset by the chamfer; with a chamfer the gaps are closed by bevel strips
    // between the inset faces' edges.
    struct Face { V3 normal, u, v; double depth, hu, hv; };
    // u × v gives the normal in each row, which makes the corner order used below
    // counter-clockwise from outside. The rows must stay in the order of groupOf.
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, hx, hz, hy},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, hx, hz, hy},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, hy, hx, hz},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, hy, hx, hz},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, hz, hx, hy},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, hz, hx, hy},
    };
    const auto corner = [](const Face& f, double su, double sv) {
        return V3{f.normal.x * f.depth + f.u.x * su + f.v.x * sv, f.normal.y * f.depth + f.u.y * su + f.v.y * sv,
                  f.normal.z * f.depth + f.u.z * su + f.v.z * sv};
    };
    std::vector<std::array<V3, 4>> quads;
    for (const Face& f : faces) {
        use(size_t(&f - faces));
        const double hu = f.hu - c, hv = f.hv - c;
        const std::array<V3, 4> q{corner(f, -hu, -hv), corner(f, hu, -hv), corner(f, hu, hv), corner(f, -hu, hv)};
        const std::int32_t a = mesh.add(q[0], f.normal, {0, 1}), b = mesh.add(q[1], f.normal, {1, 1});
        const std::int32_t cc = mesh.add(q[2], f.normal, {1, 0}), d = mesh.add(q[3], f.normal, {0, 0});
        triangles->insert(triangles->end(), {a, b, cc, a, cc, d});
        quads.push_back(q);
    }
    if (c <= 0) return mesh;
    // Bevels: every pair of adjacent faces shares an edge; join their inset edges with a flat strip,
    // and close each corner with a triangle.
    const auto near = [](V3 a, V3 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z); };
    // Moves an inset vertex to the box corner it belongs to, judged by its signs alone, so that
    // vertices of different faces can be matched.
    const auto outward = [&](V3 p) {
        return V3{p.x > 0 ? hx : -hx, p.y > 0 ? hy : -hy, p.z > 0 ? hz : -hz};
    };
    // Callers need not mind the winding: the box is convex and centred on the origin, so a normal
    // that points back towards the origin faces inwards and the triangle is flipped.
    const auto emitTriangle = [&](V3 a, V3 b, V3 cpt) {
        V3 n = unit({(b.y - a.y) * (cpt.z - a.z) - (b.z - a.z) * (cpt.y - a.y),
                     (b.z - a.z) * (cpt.x - a.x) - (b.x - a.x) * (cpt.z - a.z),
                     (b.x - a.x) * (cpt.y - a.y) - (b.y - a.y) * (cpt.x - a.x)});
        const V3 mid{(a.x + b.x + cpt.x) / 3, (a.y + b.y + cpt.y) / 3, (a.z + b.z + cpt.z) / 3};
        if (n.x * mid.x + n.y * mid.y + n.z * mid.z < 0) {
            std::swap(b, cpt);
            n = {-n.x, -n.y, -n.z};
        }
        triangles->insert(triangles->end(), {mesh.add(a, n), mesh.add(b, n), mesh.add(cpt, n)});
    };
    for (size_t f = 0; f < quads.size(); ++f) {
        use(f); // a bevel belongs to the first of the two faces it joins
        for (size_t g = f + 1; g < quads.size(); ++g) {
            for (int e = 0; e < 4; ++e) {
                const V3 a = quads[f][e], b = quads[f][(e + 1) % 4];
                for (int h = 0; h < 4; ++h) {
                    // Both faces wind counter-clockwise, so their common edge runs in opposite
                    // directions: a pairs with q, and b with p.
                    const V3 p = quads[g][h], q = quads[g][(h + 1) % 4];
                    // Edges that meet at the same box edge: both ends head to the same corners.
                    if (near(outward(a), outward(q)) < 1e-9 && near(outward(b), outward(p)) < 1e-9 &&
                        near(a, q) > 1e-12) {
                        emitTriangle(a, b, p);
                        emitTriangle(a, p, q);
                    }
                }
            }
        }
    }
    // Corners: the three inset vertices nearest each box corner.
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            for (int sz : {-1, 1}) {
                // An inset vertex lies on one outer plane. In a 2 × 2 × 2 box with chamfer 0.25
                // the all-positive corner gathers (1, 0.75, 0.75), (0.75, 1, 0.75) and (0.75,
                // 0.75, 1).
                std::vector<V3> around;
                for (const auto& q : quads)
                    for (const V3& p : q)
                        if ((p.x > 0) == (sx > 0) && (p.y > 0) == (sy > 0) && (p.z > 0) == (sz > 0) &&
                            std::abs(std::abs(p.x) - hx) + std::abs(std::abs(p.y) - hy) + std::abs(std::abs(p.z) - hz) >
                                0 &&
                            ((std::abs(std::abs(p.x) - hx) < 1e-12) + (std::abs(std::abs(p.y) - hy) < 1e-12) +
                             (std::abs(std::abs(p.z) - hz) < 1e-12)) == 1)
                            around.push_back(p);
                use(sy > 0 ? 2 : 3);
                if (around.size() == 3) emitTriangle(around[0], around[1], around[2]);
            }
    return mesh;
}

Mesh plane(double width, double height) {
    Mesh mesh;
    const double hx = width / 2, hy = height / 2;
    const V3 n{0, 0, 1};
    const std::int32_t a = mesh.add({-hx, -hy, 0}, n, {0, 1}), b = mesh.add({hx, -hy, 0}, n, {1, 1});
    const std::int32_t c = mesh.add({hx, hy, 0}, n, {1, 0}), d = mesh.add({-hx, hy, 0}, n, {0, 0});
    mesh.elements.push_back({a, b, c, a, c, d});
    return mesh;
}

// Both end angles are included, and an end below the start runs clockwise. steps divides the
// sweep, so it has to be at least 1.
std::vector<V2> arc(V2 centre, double r, double fromDegrees, double toDegrees, int steps) {
    std::vector<V2> points;
    for (int k = 0; k <= steps; ++k) {
        const double theta = (fromDegrees + k * (toDegrees - fromDegrees) / steps) * M_PI / 180;
        points.push_back({centre.x + r * std::cos(theta), centre.y + r * std::sin(theta)});
    }
    return points;
}

// The last row and column of the vertex grid repeat the first in place, because the texture
// coordinate there is 1 and not 0. Fewer than three segments either way are raised to three.
Mesh torus(double ringRadius, double pipeRadius, int ringSegments, int pipeSegments) {
    Mesh mesh;
    mesh.elements.emplace_back();
    const int rs = std::max(ringSegments, 3), ps = std::max(pipeSegments, 3);
    for (int i = 0; i <= rs; ++i) {
        const double a = 2 * M_PI * i / rs;
        for (int j = 0; j <= ps; ++j) {
            const double b = 2 * M_PI * j / ps;
            const V3 n{std::cos(a) * std::cos(b), std::sin(b), -std::sin(a) * std::cos(b)};
            const double r = ringRadius + pipeRadius * std::cos(b);
            mesh.add({r * std::cos(a), pipeRadius * std::sin(b), -r * std::sin(a)}, n, {double(i) / rs, double(j) / ps});
        }
    }
    auto& triangles = mesh.elements.front();
    for (int i = 0; i < rs; ++i)
        for (int j = 0; j < ps; ++j) {
            // Vertex (i, j) sits at i · (ps + 1) + j, following the loops above; with ps 24, b
            // lies 25 after a.
            const std::int32_t a = i * (ps + 1) + j, b = (i + 1) * (ps + 1) + j;
            triangles.insert(triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    return mesh;
}

namespace {

// Twice the signed area of the triangle: positive when b lies to the left of the line from o to a.
double cross(V2 o, V2 a, V2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
double signedArea(const std::vector<V2>& polygon) {
    double area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) area += cross({0, 0}, polygon[i], polygon[(i + 1) % polygon.size()]);
    return area / 2;
}

// Triangles of a simple counter-clockwise polygon by ear clipping; the polygon may touch itself
// along a bridge (two copies of the same points), as a polygon with its holes bridged in does.
std::vector<std::array<size_t, 3>> earClip(const std::vector<V2>& points) {
    // Indices are clipped rather than points, because a bridged polygon holds equal points at
    // different places.
    std::vector<size_t> left(points.size());
    for (size_t i = 0; i < left.size(); ++i) left[i] = i;
    std::vector<std::array<size_t, 3>> triangles;
    const auto same = [&](size_t a, size_t b) { return points[a] == points[b]; };
    size_t guard = 0;
    while (left.size() > 3 && guard < 4 * points.size() * points.size()) {
        bool clipped = false;
        for (size_t k = 0; k < left.size(); ++k, ++guard) {
            const size_t a = left[(k + left.size() - 1) % left.size()], b = left[k], c = left[(k + 1) % left.size()];
            if (cross(points[a], points[b], points[c]) <= 1e-12) continue; // reflex or flat
            bool ear = true;
            for (size_t p : left) {
                // Copies of a corner are skipped by value too. The test below counts the boundary
                // as inside, so the second copy of a bridge end would otherwise block the ear.
                if (p == a || p == b || p == c || same(p, a) || same(p, b) || same(p, c)) continue;
                if (cross(points[a], points[b], points[p]) >= 0 && cross(points[b], points[c], points[p]) >= 0 &&
                    cross(points[c], points[a], points[p]) >= 0) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            triangles.push_back({a, b, c});
            // Each clip removes one point, so n points give n − 2 triangles when every clip
            // succeeds. The erase shifts the positions, so the search restarts from the front.
            left.erase(left.begin() + std::ptrdiff_t(k));
            clipped = true;
            break;
        }
        if (!clipped) break; // degenerate input: what is left stays open rather than looping
    }
    if (left.size() == 3) triangles.push_back({left[0], left[1], left[2]});
    return triangles;
}

} // namespace

// Corners go from (x + width, y) counter-clockwise, their arcs starting at −90, 0, 90 and 180
// degrees. The radius is cut to half the shorter side: 4 by 2 with radius 5 gets 1, and the two
// right-hand arcs then meet in a repeated point. Radius 0 gives just four corners.
std::vector<V2> roundedRectangle(double x, double y, double width, double height, double radius, double flatness) {
    const double r = std::clamp(radius, 0.0, std::min(width, height) / 2);
    const int steps = r > 0 ? arcSteps(r, 90, flatness) : 0;
    std::vector<V2> points;
    const V2 centres[] = {{x + width - r, y + r}, {x + width - r, y + height - r}, {x + r, y + height - r}, {x + r, y + r}};
    for (int k = 0; k < 4; ++k) {
        if (steps == 0) {
            points.push_back(centres[k]);
            continue;
        }
        for (const V2& p : arc(centres[k], r, -90 + 90.0 * k, 90.0 * k, steps)) points.push_back(p);
    }
    return points;
}

// Uses the step count of a circle with the longer half axis, at least 8. The first point is not
// repeated at the end; extrudeShape closes the ring itself.
std::vector<V2> ellipse(double x, double y, double width, double height, double flatness) {
    const int steps = std::max(arcSteps(std::max(width, height) / 2, 360, flatness), 8);
    std::vector<V2> points;
    for (int k = 0; k < steps; ++k) {
        const double t = 2 * M_PI * k / steps;
        points.push_back({x + width / 2 * (1 + std::cos(t)), y + height / 2 * (1 + std::sin(t))});
    }
    return points;
}

int arcSteps(double radius, double degrees, double flatness) {
    if (!(radius > 0) || !(flatness > 0)) return 1;
    // The chord of each step strays from the arc by at most the flatness.
    const double step = 2 * std::acos(std::clamp(1 - flatness / radius, -1.0, 1.0));
    return std::max(1, int(std::ceil(std::abs(degrees) * M_PI / 180 / std::max(step, 1e-3))));
}

// Both shapes are taken by value because they may be reversed: the outline ends up
// counter-clockwise, the holes clockwise. One normal formula then serves outer walls and holes
// alike, and the joined polygon keeps the solid on its left.
Mesh extrudeShape(std::vector<V2> outline, std::vector<std::vector<V2>> holes, double depth) {
    Mesh mesh;
    mesh.elements.emplace_back();
    if (outline.size() < 3) return mesh;
    if (signedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    for (auto& hole : holes)
        if (signedArea(hole) > 0) std::reverse(hole.begin(), hole.end());
    // Bridge each hole into the outline from its rightmost point to the nearest outline point on its
    // right: for the convex outlines and holes of the fixtures, that segment crosses nothing.
    std::vector<V2> joined = outline;
    // Rightmost hole first: when a hole is bridged, those further right are already part of joined
    // and can serve as its anchor.
    std::sort(holes.begin(), holes.end(), [](const auto& a, const auto& b) {
        const auto right = [](const std::vector<V2>& h) {
            double x = -INFINITY;
            for (const V2& p : h) x = std::max(x, p.x);
            return x;
        };
        return right(a) > right(b);
    });
    for (const auto& hole : holes) {
        if (hole.size() < 3) continue;
        size_t m = 0;
        for (size_t i = 1; i < hole.size(); ++i)
            if (hole[i].x > hole[m].x) m = i;
        size_t best = 0;
        double bestDistance = INFINITY;
        for (size_t i = 0; i < joined.size(); ++i) {
            if (joined[i].x < hole[m].x) continue;
            const double d = std::hypot(joined[i].x - hole[m].x, joined[i].y - hole[m].y);
            if (d < bestDistance) bestDistance = d, best = i;
        }
        // The path runs to the anchor, across to the hole, once round it and back to the anchor,
        // so both bridge ends occur twice. Four outline points and a four-point hole make 4 + 4 +
        // 2 = 10 points, which earClip cuts into 8 triangles.
        std::vector<V2> bridged(joined.begin(), joined.begin() + std::ptrdiff_t(best) + 1);
        for (size_t k = 0; k <= hole.size(); ++k) bridged.push_back(hole[(m + k) % hole.size()]);
        bridged.insert(bridged.end(), joined.begin() + std::ptrdiff_t(best), joined.end());
        joined = std::move(bridged);
    }
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (const V2& p : outline) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    // v is 0 at the highest y and grows downwards; the 1e-9 floors keep an outline without extent
    // from dividing by zero.
    const auto uv = [&](V2 p) {
        return V2{(p.x - minX) / std::max(maxX - minX, 1e-9), 1 - (p.y - minY) / std::max(maxY - minY, 1e-9)};
    };
    auto& triangles = mesh.elements.front();
    const double front = depth / 2, back = -depth / 2;
    const std::vector<std::array<size_t, 3>> caps = earClip(joined);
    for (const auto& t : caps) {
        std::int32_t f[3], b[3];
        for (int k = 0; k < 3; ++k) {
            const V2 p = joined[t[size_t(k)]];
            f[k] = mesh.add({p.x, p.y, front}, {0, 0, 1}, uv(p));
            b[k] = mesh.add({p.x, p.y, back}, {0, 0, -1}, uv(p));
        }
        triangles.insert(triangles.end(), {f[0], f[1], f[2], b[0], b[2], b[1]});
    }
    // Walls: flat-shaded quads round the outline (outward) and round each hole (inward).
    const auto wall = [&](const std::vector<V2>& ring) {
        for (size_t i = 0; i < ring.size(); ++i) {
            const V2 a = ring[i], b = ring[(i + 1) % ring.size()];
            const double ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
            // A repeated point has no edge direction to take a normal from, so it gets no wall.
            if (len <= 0) continue;
            const V3 n{ey / len, -ex / len, 0};
            const std::int32_t p = mesh.add({a.x, a.y, front}, n, uv(a)), q = mesh.add({b.x, b.y, front}, n, uv(b));
            const std::int32_t r = mesh.add({b.x, b.y, back}, n, uv(b)), t = mesh.add({a.x, a.y, back}, n, uv(a));
            triangles.insert(triangles.end(), {p, t, r, p, r, q});
        }
    };
    wall(outline);
    for (const auto& hole : holes) wall(hole);
    return mesh;
}

} // namespace PedalKit
