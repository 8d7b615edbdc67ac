// Architecture and C4 diagrams: boxes in columns, by layer or by boundary.
#include "vorn-parse/src/diagram/SceneCanvas.h"

namespace vorn_parse::diagram {

namespace {

using namespace scene;

// The architecture connector, chosen by the centres' x alone.
std::pair<Point, Point> column_connector(const Rect& f, const Rect& t)
{
    // Boxes at different x are joined side to side: from x 20 with width 100 to a box at x 180,
    // the line runs from 120 to 180. The vertical cases below are reached only when the centres
    // have equal x.
    if (f.centre_x() < t.centre_x()) return {{f.x + f.w, f.centre_y()}, {t.x, t.centre_y()}};
    if (f.centre_x() > t.centre_x()) return {{f.x, f.centre_y()}, {t.x + t.w, t.centre_y()}};
    if (t.centre_y() < f.centre_y()) return {{f.centre_x(), f.y}, {t.centre_x(), t.y + t.h}};
    return {{f.centre_x(), f.y + f.h}, {t.centre_x(), t.y}};
}

} // namespace

// Gives each node a column by its layer and stacks the nodes of a column in list order. Sizes are
// gathered first, then column positions, then boxes, as each step needs the one before.
DiagramScene scene_architecture(const Architecture& model)
{
    const FirstIndex index(model.nodes, [](const ArchNode& n) -> const std::string& { return n.id; });
    std::vector<GraphEdge> layering;
    // An edge from a node to itself says nothing about order between columns, so it is left out of
    // the layering; the drawing loop still goes over all edges.
    for (const GraphEdge& e : found_edges(model.edges, index))
        if (e.first != e.second) layering.push_back(e);
    const std::vector<std::uint32_t> layers = longest_path_layers(model.nodes.size(), layering);
    // Starts at 1 so that an empty model still has a last column. With no nodes the scene comes
    // out 120 by 80.
    std::size_t column_count = 1;
    for (std::uint32_t layer : layers) column_count = std::max<std::size_t>(column_count, layer + 1);

    std::vector<std::int64_t> column_width(column_count, 0);
    std::vector<std::int64_t> column_size(column_count, 0);
    std::vector<std::int64_t> position(model.nodes.size());
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        column_width[layers[i]] = std::max(column_width[layers[i]], text_box_width(model.nodes[i].label));
        // The count before the increment is the node's row, so the first node in a column gets row
        // 0.
        position[i] = column_size[layers[i]]++;
    }
    std::vector<std::int64_t> column_x(column_count);
    std::int64_t tallest = 1;
    for (std::size_t k = 0; k < column_count; ++k) {
        if (column_size[k] == 0) column_width[k] = 80;
        // Columns follow one another with a gap of 60: widths 100 and 120 start at x 20 and 180.
        column_x[k] = k == 0 ? 20 : column_x[k - 1] + column_width[k - 1] + 60;
        tallest = std::max(tallest, column_size[k]);
    }
    std::vector<Rect> boxes;
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const std::int64_t w = text_box_width(model.nodes[i].label);
        const std::uint32_t k = layers[i];
        // Centres the box in its column. The row step of 64 leaves 24 between boxes 40 high.
        boxes.push_back({column_x[k] + (column_width[k] - w) / 2, 20 + 64 * position[i], w, 40});
    }

    Canvas canvas;
    // Edges are added before the boxes. One with an end that is not in the node list is skipped.
    for (const ArchEdge& edge : model.edges) {
        const auto from = index.find(edge.from);
        const auto to = index.find(edge.to);
        if (!from || !to) continue;
        const auto [a, b] = column_connector(boxes[*from], boxes[*to]);
        canvas.line(a, b, NativeRole::stroke, 1.5, false, edge.bidirectional ? NativeMarker::arrow : NativeMarker::none,
                    NativeMarker::arrow);
        if (edge.label)
            canvas.label(half_sum(a.x, b.x), half_sum(a.y, b.y) - 5, *edge.label, NativeRole::textSecondary, 11,
                         NativeAnchor::middle);
    }
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const Rect& r = boxes[i];
        canvas.rect(r, 8, NativeRole::surface);
        canvas.label(r.x + r.w / 2, r.y + 24, model.nodes[i].label, NativeRole::textPrimary, 13, NativeAnchor::middle);
    }
    const std::size_t last = column_count - 1;
    // Equals the bottom of the tallest column plus 20: two rows end at 20 + 64 + 40 = 124, and the
    // height is 144.
    return canvas.finish(column_x[last] + column_width[last] + 20, tallest * 64 + 16);
}

// Splits the nodes into clusters set side by side, each a single stack with one shared width. The
// cursor is the left edge of the next cluster, and bottom tracks the lowest point so far.
DiagramScene scene_c4(const C4& model)
{
    if (model.nodes.empty()) return {};
    struct Frame {
        Rect rect;
        std::uint32_t boundary;
    };
    std::vector<Rect> boxes(model.nodes.size());
    std::vector<Frame> frames;
    std::int64_t cursor = 20;
    std::int64_t bottom = 20;
    // No increment here: the body moves first to the end of the run. The first node always matches
    // itself, so each round advances. Only neighbours are grouped: boundaries 0, 0, none, 0 make
    // three clusters, and boundary 0 is framed twice.
    for (std::size_t first = 0; first < model.nodes.size();) {
        // A cluster: the run of consecutive nodes that share a boundary (or share having none).
        std::size_t end = first;
        std::int64_t width = 0;
        for (; end < model.nodes.size() && model.nodes[end].boundary == model.nodes[first].boundary; ++end) {
            const C4Node& node = model.nodes[end];
            std::int64_t w = text_box_width(node.label);
            if (node.technology) w = std::max(w, chars(*node.technology) * 7 + 32);
            width = std::max(width, w);
        }
        const std::optional<std::uint32_t> boundary = model.nodes[first].boundary;
        // A framed cluster starts 30 lower to make room for the boundary name, and 14 further
        // right for the frame's padding.
        std::int64_t y = boundary ? 50 : 20;
        const std::int64_t x = boundary ? cursor + 14 : cursor;
        for (std::size_t i = first; i < end; ++i) {
            const C4Node& node = model.nodes[i];
            // A person needs the extra 16 for the head above the box, a container for its
            // technology line.
            const std::int64_t h = node.kind == C4Kind::Person || (node.kind == C4Kind::Container && node.technology) ? 60 : 44;
            boxes[i] = {x, y, width, h};
            y += h + 22;
        }
        if (boundary) {
            // After the loop y is 22 below the last box, so the frame ends at y - 8, 14 under it.
            // A single node 44 high ends at 94, y is 116, and the frame is 88 high, down to 108.
            frames.push_back({{cursor, 20, width + 28, y - 28}, *boundary});
            bottom = std::max(bottom, y - 8);
            // The frame's width + 28 plus the gap of 56 to the next cluster.
            cursor += width + 84;
        } else {
            bottom = std::max(bottom, y - 22);
            cursor += width + 56;
        }
        first = end;
    }

    Canvas canvas;
    for (const Frame& frame : frames) {
        const Rect& f = frame.rect;
        // Repeating the first point closes the dashed outline.
        canvas.line({{f.x, 20}, {f.x + f.w, 20}, {f.x + f.w, 20 + f.h}, {f.x, 20 + f.h}, {f.x, 20}}, NativeRole::stroke, 1,
                    true);
        // A boundary number beyond the list gives an empty name instead of an out-of-range read.
        const std::string name = frame.boundary < model.boundaries.size() ? model.boundaries[frame.boundary] : std::string();
        canvas.label(f.x + 10, 38, name, NativeRole::textSecondary, 11, NativeAnchor::start, true);
    }
    const FirstIndex index(model.nodes, [](const C4Node& n) -> const std::string& { return n.id; });
    for (const FlowEdge& edge : model.edges) {
        const auto from = index.find(edge.from);
        const auto to = index.find(edge.to);
        if (!from || !to) continue;
        const auto [a, b] = box_connector(boxes[*from], boxes[*to]);
        canvas.line(a, b, NativeRole::stroke, 1.5, false, NativeMarker::none, NativeMarker::arrow);
        if (!edge.label) continue;
        // On a vertical connector the label goes to the right of the line, otherwise above its
        // midpoint.
        if (a.x == b.x)
            canvas.label(a.x + 8, half_sum(a.y, b.y) + 4, *edge.label, NativeRole::textSecondary, 11, NativeAnchor::start);
        else
            canvas.label(half_sum(a.x, b.x), half_sum(a.y, b.y) - 5, *edge.label, NativeRole::textSecondary, 11,
                         NativeAnchor::middle);
    }
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const C4Node& node = model.nodes[i];
        const Rect& r = boxes[i];
        const NativeRole fill = node.external ? NativeRole::surfaceAlt : NativeRole::surface;
        const NativeRole text = node.external ? NativeRole::textSecondary : NativeRole::textPrimary;
        if (node.kind == C4Kind::Person) {
            // The body starts 16 down, and the head, from y + 1 to y + 19, overlaps its top edge.
            // The head is added second so that it lies over the body.
            canvas.rect({r.x, r.y + 16, r.w, r.h - 16}, 8, fill);
            canvas.ellipse(r.x + r.w / 2, r.y + 10, 9, 9, fill, NativeRole::stroke);
            canvas.label(r.x + r.w / 2, r.y + (r.h - 16) / 2 + 24, node.label, text, 13, NativeAnchor::middle);
            continue;
        }
        canvas.rect(r, 4, fill);
        if (node.technology) {
            canvas.label(r.x + r.w / 2, r.y + 24, node.label, text, 13, NativeAnchor::middle);
            canvas.label(r.x + r.w / 2, r.y + 40, "[" + *node.technology + "]", NativeRole::textSecondary, 10,
                         NativeAnchor::middle);
        } else {
            canvas.label(r.x + r.w / 2, r.y + r.h / 2 + 4, node.label, text, 13, NativeAnchor::middle);
        }
    }
    // Trades the gap of 56 after the last cluster for a margin of 20: one unframed cluster 100
    // wide leaves the cursor at 176 and gives a width of 140.
    return canvas.finish(cursor - 36, bottom + 20);
}

} // namespace vorn_parse::diagram
