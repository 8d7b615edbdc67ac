/*
 * Computes box positions, canvas sizes and connector ends from integer sizes and character counts.
 * For layered diagrams, edges first go through a reachability search that drops cycles, the rest
 * give each node a layer, and the layers become centred bands. The outline functions work in the
 * same staged way: parents are derived from depths, then leaves get their heights and parents take
 * theirs from the children. The width functions count characters and apply a minimum, and their
 * results are the kind of sizes the placement functions take as input. Nothing is kept between
 * calls, so results depend on the arguments alone, including the order of edges and nodes.
 */
#include "vorn-parse/src/diagram/Layout.h"

#include "vorn-parse/src/diagram/DiagramSource.h"
#include "vorn-parse/src/text/Unicode.h"

#include <algorithm>

namespace vorn_parse::diagram {

namespace {

// Depth-first search reusing the caller's scratch buffers, so that layering a graph does not
// allocate once per edge.
bool search(const Adjacency& adjacency, std::size_t start, std::size_t target, std::vector<char>& visited,
            std::vector<std::size_t>& stack)
{
    // Both buffers hold leftovers from the previous call, so they are reset here. The size of
    // visited is not changed: it must already cover every index found in adjacency.
    std::fill(visited.begin(), visited.end(), 0);
    stack.clear();
    stack.push_back(start);
    while (!stack.empty()) {
        const std::size_t node = stack.back();
        stack.pop_back();
        if (node == target) return true;
        // Nodes are marked when popped, not when pushed, so one node can sit on the stack several
        // times. This check drops the later copies.
        if (visited[node]) continue;
        visited[node] = 1;
        for (std::size_t next : adjacency[node])
            if (!visited[next]) stack.push_back(next);
    }
    return false;
}

} // namespace

// Allocates its own buffers for a single query; a loop over many edges should go through search
// with shared buffers instead. node_count must exceed start and every index in adjacency, because
// visited is indexed unchecked.
bool reachable(const Adjacency& adjacency, std::size_t node_count, std::size_t start, std::size_t target)
{
    std::vector<char> visited(node_count, 0);
    std::vector<std::size_t> stack;
    return search(adjacency, start, target, visited, stack);
}

std::vector<std::uint32_t> longest_path_layers(std::size_t node_count, const std::vector<GraphEdge>& edges)
{
    Adjacency adjacency(node_count);
    std::vector<char> visited(node_count, 0);
    std::vector<std::size_t> stack;
    std::vector<std::size_t> in_degree(node_count, 0);
    for (const auto& [from, to] : edges) {
        if (from == to || from >= node_count || to >= node_count) continue;
        // If to already reaches from, adding the edge would close a loop. Edge order therefore
        // decides which edge is lost: with 0->1, 1->2, 2->0 the last is dropped, and the layers
        // are 0, 1, 2.
        if (search(adjacency, to, from, visited, stack)) continue; // would close a cycle
        adjacency[from].push_back(to);
        // A repeated edge is stored twice and counted twice, so the countdown in the sweep below
        // still ends at exactly zero.
        ++in_degree[to];
    }
    // The graph is acyclic now: relaxing the edges in topological order gives every node its
    // longest-path layer in one sweep.
    std::vector<std::uint32_t> layers(node_count, 0);
    std::vector<std::size_t> ready;
    for (std::size_t i = 0; i < node_count; ++i)
        if (in_degree[i] == 0) ready.push_back(i);
    while (!ready.empty()) {
        const std::size_t node = ready.back();
        ready.pop_back();
        for (std::size_t next : adjacency[node]) {
            // The maximum makes the longest path win: with 0->2, 0->1 and 1->2, node 2 ends in
            // layer 2, not 1. A node becomes ready only after its last incoming edge, so its own
            // layer is final before it is passed on.
            layers[next] = std::max(layers[next], layers[node] + 1);
            if (--in_degree[next] == 0) ready.push_back(next);
        }
    }
    return layers;
}

// Sums the node widths per layer, centres each band against the widest one, then places nodes left
// to right in input order. With widths 100, 60, 60, height 30, gap 40 and edges 0->1 and 0->2, the
// bands are 100 and 160 wide. Node 0 lands at x 50, y 20, and the others at x 20 and 120, y 100,
// on a 200 by 150 canvas.
Placement layered_layout(const std::vector<std::int64_t>& widths, std::int64_t height, std::int64_t gap,
                         const std::vector<GraphEdge>& edges)
{
    const std::vector<std::uint32_t> layers = longest_path_layers(widths.size(), edges);
    // Starting at one band keeps the canvas size sensible when there are no nodes.
    std::size_t band_count = 1;
    for (std::uint32_t layer : layers) band_count = std::max<std::size_t>(band_count, layer + 1);
    std::vector<std::int64_t> band_width(band_count, 0);
    std::vector<std::int64_t> band_nodes(band_count, 0);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        band_width[layers[i]] += widths[i];
        ++band_nodes[layers[i]];
    }
    std::int64_t widest = 0;
    for (std::size_t m = 0; m < band_count; ++m) {
        if (band_nodes[m] > 0) band_width[m] += gap * (band_nodes[m] - 1);
        widest = std::max(widest, band_width[m]);
    }
    Placement placement;
    placement.boxes.resize(widths.size());
    std::vector<std::int64_t> next_x(band_count);
    for (std::size_t m = 0; m < band_count; ++m) next_x[m] = (widest - band_width[m]) / 2 + 20;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const std::uint32_t m = layers[i];
        placement.boxes[i] = {next_x[m], (height + 50) * std::int64_t(m) + 20, widths[i], height};
        next_x[m] += widths[i] + gap;
    }
    placement.width = std::max<std::int64_t>(widest + 40, 40);
    // The last band ends at band_count * (height + 50) - 30, so subtracting 10 leaves a bottom
    // margin of 20.
    placement.height = std::max<std::int64_t>(std::int64_t(band_count) * (height + 50) - 10, height + 40);
    return placement;
}

// Every cell is as large as the widest and tallest box plus 70, so columns and rows line up while
// boxes keep their own size at the cell's top left. With four boxes at most 100 wide, cells are
// 170 wide, the fourth box starts the second row at x 20, and the canvas is 480 wide. An empty
// list is sized as one box of 120 by empty_height.
Placement grid_layout(const std::vector<std::pair<std::int64_t, std::int64_t>>& sizes, std::int64_t empty_height)
{
    std::int64_t widest = sizes.empty() ? 120 : 0;
    std::int64_t tallest = sizes.empty() ? empty_height : 0;
    for (const auto& [w, h] : sizes) {
        widest = std::max(widest, w);
        tallest = std::max(tallest, h);
    }
    const std::int64_t cell_w = widest + 70;
    const std::int64_t cell_h = tallest + 70;
    Placement placement;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        placement.boxes.push_back({std::int64_t(i % 3) * cell_w + 20, std::int64_t(i / 3) * cell_h + 20,
                                   sizes[i].first, sizes[i].second});
    }
    const std::int64_t count = std::int64_t(sizes.size());
    const std::int64_t columns = std::max<std::int64_t>(std::min<std::int64_t>(3, count), 1);
    const std::int64_t rows = std::max<std::int64_t>((count + 2) / 3, 1);
    // The last cell's spare 70 is cut to 40, which is the 20 margin on both sides.
    placement.width = columns * cell_w - 30;
    placement.height = rows * cell_h - 30;
    return placement;
}

// Popping on equal depth makes nodes of one depth siblings. Depths 0, 2, 1, 1 give parents -1, 0,
// 0, 0: the third node closes the second, then hangs from the first. Each node is pushed once and
// popped at most once, so the work stays linear.
std::vector<std::ptrdiff_t> mind_parents(const std::vector<MindNode>& nodes)
{
    std::vector<std::ptrdiff_t> parents(nodes.size(), -1);
    std::vector<std::size_t> open; // the chain of nodes with strictly growing depths
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        while (!open.empty() && nodes[open.back()].depth >= nodes[i].depth) open.pop_back();
        if (!open.empty()) parents[i] = std::ptrdiff_t(open.back());
        open.push_back(i);
    }
    return parents;
}

// With depths 0, 1, 1 the leaves sit at 35 and 81, the root at (35 + 81) / 2 = 58, and leaves is
// set to 2.
std::vector<std::int64_t> assign_mind_y(const std::vector<MindNode>& nodes, std::int64_t& leaves)
{
    // Children always follow their parent in the outline, so leaves are numbered in outline order
    // and parents are settled walking backwards: no recursion, whatever the depth.
    const std::vector<std::ptrdiff_t> parents = mind_parents(nodes);
    std::vector<char> has_children(nodes.size(), 0);
    for (std::ptrdiff_t parent : parents)
        if (parent >= 0) has_children[std::size_t(parent)] = 1;
    std::vector<std::int64_t> ys(nodes.size(), 0);
    leaves = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!has_children[i]) ys[i] = leaves++ * 46 + 35;
    }
    std::vector<std::int64_t> sums(nodes.size(), 0);
    std::vector<std::int64_t> counts(nodes.size(), 0);
    for (std::size_t i = nodes.size(); i-- > 0;) {
        // All children have larger indexes and were visited already, so the sum is complete and
        // the count is at least one.
        if (has_children[i]) ys[i] = sums[i] / counts[i];
        if (parents[i] >= 0) {
            sums[std::size_t(parents[i])] += ys[i];
            ++counts[std::size_t(parents[i])];
        }
    }
    return ys;
}

std::int64_t chars(std::string_view text)
{
    return std::int64_t(text::char_count(text));
}

std::int64_t text_box_width(std::string_view text)
{
    // Seven characters or fewer give the minimum of 80; ten give 104.
    return std::max<std::int64_t>(chars(text) * 8 + 24, 80);
}

std::int64_t class_width(const ClassBox& box)
{
    std::int64_t longest = chars(box.name);
    if (box.annotation) longest = std::max(longest, chars(*box.annotation) + 2);
    for (const auto* members : {&box.fields, &box.methods})
        for (const ClassMember& member : *members) longest = std::max(longest, chars(class_member_text(member)));
    return std::max<std::int64_t>(longest * 8 + 24, 120);
}

std::string erd_badges(const ErdField& field)
{
    std::string out;
    for (const auto& [set, badge] : {std::pair{field.pk, "PK"}, {field.fk, "FK"}, {field.unique, "UNQ"}}) {
        if (!set) continue;
        if (!out.empty()) out += ' ';
        out += badge;
    }
    return out;
}

std::int64_t entity_width(const ErdEntity& entity)
{
    std::int64_t longest = chars(entity.name);
    for (const ErdField& field : entity.fields) {
        const std::string badges = erd_badges(field);
        // A field "id" with the badge "PK" counts as 2 + 2 + 3 = 7 characters; the extra 3 is
        // added only when there are badges.
        longest = std::max(longest, badges.empty() ? chars(field.name) : chars(field.name) + chars(badges) + 3);
    }
    return std::max<std::int64_t>(longest * 8 + 24, 120);
}

// The axis with the larger distance between centres picks the sides, and a tie goes to the
// horizontal one. For centres (50, 50) and (200, 100) the line runs from the right side of first
// to the left side of second. Equal centres take that same branch.
std::pair<Point, Point> box_connector(const Rect& first, const Rect& second)
{
    const std::int64_t dx = second.centre_x() - first.centre_x();
    const std::int64_t dy = second.centre_y() - first.centre_y();
    if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) {
        if (dx < 0) return {{first.x, first.centre_y()}, {second.x + second.w, second.centre_y()}};
        return {{first.x + first.w, first.centre_y()}, {second.x, second.centre_y()}};
    }
    if (dy < 0) return {{first.centre_x(), first.y}, {second.centre_x(), second.y + second.h}};
    return {{first.centre_x(), first.y + first.h}, {second.centre_x(), second.y}};
}

} // namespace vorn_parse::diagram
