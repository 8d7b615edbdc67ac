#pragma once
// The layout operations the diagram scenes share: layering of a directed graph, layered and grid
// placement, the mind-map outline, width estimates from character counts and straight connectors.
// All geometry is signed 64-bit with truncating division; no text is ever measured.
#include "vorn-parse/src/diagram/DiagramModel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn_parse::diagram {

struct Rect {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t w = 0;
    std::int64_t h = 0;
    std::int64_t centre_x() const { return x + w / 2; }
    std::int64_t centre_y() const { return y + h / 2; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
    std::int64_t x = 0;
    std::int64_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

using GraphEdge = std::pair<std::size_t, std::size_t>;
using Adjacency = std::vector<std::vector<std::size_t>>;

struct Placement {
    std::vector<Rect> boxes;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Whether `target` can be reached from `start` (true when they are equal).
bool reachable(const Adjacency& adjacency, std::size_t node_count, std::size_t start, std::size_t target);

// Longest-path layer of every node, after dropping self-loops, out-of-range edges and every edge
// that would close a cycle with the edges before it.
std::vector<std::uint32_t> longest_path_layers(std::size_t node_count, const std::vector<GraphEdge>& edges);

// Boxes of one height in horizontal bands, one band per layer, each band centred.
Placement layered_layout(const std::vector<std::int64_t>& widths, std::int64_t height, std::int64_t gap,
                         const std::vector<GraphEdge>& edges);

// Three columns filled row by row; `sizes` are (width, height).
Placement grid_layout(const std::vector<std::pair<std::int64_t, std::int64_t>>& sizes, std::int64_t empty_height);

// The tree of a mind-map outline: the parent of each node is the nearest node before it with a
// smaller depth (none for a root). A node several levels below that parent still hangs from it.
std::vector<std::ptrdiff_t> mind_parents(const std::vector<MindNode>& nodes);

// The vertical centre line of every node: leaves 46 apart from the top in outline order, every
// parent at the (truncated) mean of its children. `leaves` receives the number of leaves.
std::vector<std::int64_t> assign_mind_y(const std::vector<MindNode>& nodes, std::int64_t& leaves);

std::int64_t text_box_width(std::string_view text);
std::int64_t class_width(const ClassBox& box);
std::int64_t entity_width(const ErdEntity& entity);
std::string erd_badges(const ErdField& field);
std::int64_t chars(std::string_view text); // Unicode scalar values

// A straight connector from a side of `first` to the facing side of `second`.
std::pair<Point, Point> box_connector(const Rect& first, const Rect& second);

} // namespace vorn_parse::diagram
