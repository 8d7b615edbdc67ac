#pragma once
// How the diagram layouts emit shapes: integer geometry in, 64-bit floats out, and the look-up of
// nodes by their identifier (the first node with a name counts).
#include "vorn-parse/src/diagram/DiagramScene.h"
#include "vorn-parse/src/diagram/Layout.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorn_parse::diagram::scene {

using diagram_scene::NativeAnchor;
using diagram_scene::NativeMarker;
using diagram_scene::NativeRole;

class Canvas {
public:
    void rect(const Rect& box, double corner, NativeRole fill, NativeRole stroke = NativeRole::stroke,
              double stroke_width = 1);
    void line(const std::vector<Point>& points, NativeRole stroke, double width, bool dashed = false,
              NativeMarker start = NativeMarker::none, NativeMarker end = NativeMarker::none);
    void line(Point from, Point to, NativeRole stroke, double width, bool dashed = false,
              NativeMarker start = NativeMarker::none, NativeMarker end = NativeMarker::none);
    void polygon(const std::vector<Point>& points, NativeRole fill, NativeRole stroke);
    void ellipse(std::int64_t cx, std::int64_t cy, std::int64_t rx, std::int64_t ry, std::optional<NativeRole> fill,
                 std::optional<NativeRole> stroke);
    void label(std::int64_t x, std::int64_t y, std::string text, NativeRole role, double size,
               NativeAnchor anchor, bool bold = false);

    DiagramScene finish(std::int64_t width, std::int64_t height);

private:
    std::vector<diagram_scene::NativeShape> shapes_;
};

// Names to the index of the first record that carries them.
class FirstIndex {
public:
    template <class Records, class Name>
    FirstIndex(const Records& records, Name name)
    {
        map_.reserve(records.size());
        for (std::size_t i = 0; i < records.size(); ++i) map_.try_emplace(std::string_view(name(records[i])), i);
    }
    std::optional<std::size_t> find(std::string_view name) const
    {
        const auto hit = map_.find(name);
        if (hit == map_.end()) return std::nullopt;
        return hit->second;
    }

private:
    std::unordered_map<std::string_view, std::size_t> map_;
};

// The edges whose two ends name nodes, as index pairs in edge order (for the layering).
template <class Edges>
std::vector<GraphEdge> found_edges(const Edges& edges, const FirstIndex& index)
{
    std::vector<GraphEdge> out;
    for (const auto& edge : edges) {
        const auto from = index.find(edge.from);
        const auto to = index.find(edge.to);
        if (from && to) out.emplace_back(*from, *to);
    }
    return out;
}

// Midpoint of two values, truncating.
inline std::int64_t half_sum(std::int64_t a, std::int64_t b)
{
    return (a + b) / 2;
}

} // namespace vorn_parse::diagram::scene
