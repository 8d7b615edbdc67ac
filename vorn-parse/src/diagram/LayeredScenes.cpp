// State diagrams and flowcharts: nodes in layered bands, arrows drawn first so that nodes cover
// their ends.
#include "vorn-parse/src/diagram/SceneCanvas.h"

#include <functional>
#include <unordered_set>

namespace vorn_parse::diagram {

namespace {

using namespace scene;

// The standard library has no hash for pairs. The factor 31 keeps (a, b) and (b, a) from always
// colliding, as they would with a plain sum, and both often occur together here.
struct PairHash {
    std::size_t operator()(const std::pair<std::string_view, std::string_view>& p) const
    {
        const std::hash<std::string_view> h;
        return h(p.first) * 31 + h(p.second);
    }
};

// The arrows of both kinds: between facing sides, with opposite vertical arrows moved apart.
template <class Edges>
void draw_arrows(Canvas& canvas, const Edges& edges, const FirstIndex& index, const std::vector<Rect>& boxes)
{
    // One set of the written (from, to) pairs answers "is there a reverse arrow" for every arrow.
    std::unordered_set<std::pair<std::string_view, std::string_view>, PairHash> written;
    written.reserve(edges.size());
    // The set holds views into the edges' strings, so the edges must stay unchanged while it is in
    // use.
    for (const auto& edge : edges) written.emplace(edge.from, edge.to);
    for (const auto& edge : edges) {
        const auto i = index.find(edge.from);
        const auto j = index.find(edge.to);
        if (!i || !j) continue;
        const Rect& f = boxes[*i];
        const Rect& t = boxes[*j];
        Point start, end;
        // y grows downwards, so a larger centre means the target is lower: the arrow leaves the
        // bottom side and enters the top. Boxes level with each other are joined at their left and
        // right sides.
        if (t.centre_y() > f.centre_y()) {
            start = {f.centre_x(), f.y + f.h};
            end = {t.centre_x(), t.y};
        } else if (t.centre_y() < f.centre_y()) {
            start = {f.centre_x(), f.y};
            end = {t.centre_x(), t.y + t.h};
        } else if (t.centre_x() < f.centre_x()) {
            start = {f.x, f.centre_y()};
            end = {t.x + t.w, t.centre_y()};
        } else {
            start = {f.x + f.w, f.centre_y()};
            end = {t.x, t.centre_y()};
        }
        const bool vertical = start.x == end.x;
        std::int64_t d = 0;
        // Without the shift, a pair of opposite arrows would lie on the same line. Comparing box
        // indices gives the two opposite signs whatever order they were written in: between boxes
        // 0 and 2, the arrow from 0 moves to -10 and the one from 2 to +10.
        if (vertical && *i != *j && written.count({edge.to, edge.from})) d = *i < *j ? -10 : 10;
        canvas.line({start.x + d, start.y}, {end.x + d, end.y}, NativeRole::stroke, 1.5, false, NativeMarker::none,
                    NativeMarker::arrow);
        if (!edge.label) continue;
        if (vertical) {
            const std::int64_t y = half_sum(start.y, end.y) + 4;
            // The left arrow of a pair has its label on the outer side, ending at the line, so
            // that it stays clear of its twin. Other vertical arrows are labelled on the right.
            if (d == -10) canvas.label(start.x + d - 6, y, *edge.label, NativeRole::textSecondary, 11, NativeAnchor::end);
            else canvas.label(start.x + d + 6, y, *edge.label, NativeRole::textSecondary, 11, NativeAnchor::start);
        } else {
            canvas.label(half_sum(start.x, end.x), half_sum(start.y, end.y) - 5, *edge.label, NativeRole::textSecondary,
                         11, NativeAnchor::middle);
        }
    }
}

void centred_name(Canvas& canvas, const Rect& box, const std::string& text)
{
    // Text is placed by its baseline, so it goes 4 below the middle to look centred.
    canvas.label(box.x + box.w / 2, box.y + box.h / 2 + 4, text, NativeRole::textPrimary, 13, NativeAnchor::middle);
}

} // namespace

DiagramScene scene_state(const State& model)
{
    std::vector<std::int64_t> widths;
    // The marks of start and end states ignore the label; 24 is enough for the larger one, which
    // is 20 across.
    for (const StateNode& s : model.states) widths.push_back(s.is_initial || s.is_final ? 24 : text_box_width(s.label));
    const FirstIndex index(model.states, [](const StateNode& s) -> const std::string& { return s.id; });
    const Placement placement = layered_layout(widths, 40, 40, found_edges(model.transitions, index));
    Canvas canvas;
    draw_arrows(canvas, model.transitions, index, placement.boxes);
    for (std::size_t i = 0; i < model.states.size(); ++i) {
        const StateNode& s = model.states[i];
        const Rect& box = placement.boxes[i];
        if (s.is_initial) {
            canvas.ellipse(box.centre_x(), box.centre_y(), 8, 8, NativeRole::stroke, NativeRole::stroke);
        } else if (s.is_final) {
            // Two ellipses around one centre, with radii 10 and 5, set the end state apart from
            // the single one of radius 8 at the start.
            canvas.ellipse(box.centre_x(), box.centre_y(), 10, 10, std::nullopt, NativeRole::stroke);
            canvas.ellipse(box.centre_x(), box.centre_y(), 5, 5, NativeRole::stroke, std::nullopt);
        } else {
            canvas.rect(box, 12, NativeRole::surface);
            centred_name(canvas, box, s.label);
        }
    }
    return canvas.finish(placement.width, placement.height);
}

// A diamond or rounded outline cuts into the corners of its box, so the box is widened to keep the
// label inside: a base width of 100 becomes 136 or 120.
std::int64_t flow_node_width(const FlowNode& node)
{
    const std::int64_t base = text_box_width(node.label);
    switch (node.shape) {
    case FlowShape::Diamond: return base + 36;
    case FlowShape::Rounded: return base + 20;
    case FlowShape::Box: break;
    }
    return base;
}

// Widths, boxes and nodes share one order, so index i means the same node in all three. The layout
// must come before draw_arrows, which reads the finished boxes.
DiagramScene scene_flowchart(const Flowchart& model)
{
    std::vector<std::int64_t> widths;
    for (const FlowNode& node : model.nodes) widths.push_back(flow_node_width(node));
    const FirstIndex index(model.nodes, [](const FlowNode& n) -> const std::string& { return n.id; });
    const Placement placement = layered_layout(widths, 44, 36, found_edges(model.edges, index));
    Canvas canvas;
    draw_arrows(canvas, model.edges, index, placement.boxes);
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const FlowNode& node = model.nodes[i];
        const Rect& b = placement.boxes[i];
        if (node.shape == FlowShape::Diamond) {
            // The corners are the midpoints of the box's sides, the same points where draw_arrows
            // attaches its lines, so arrows meet the tips.
            canvas.polygon({{b.x + b.w / 2, b.y}, {b.x + b.w, b.y + b.h / 2}, {b.x + b.w / 2, b.y + b.h}, {b.x, b.y + b.h / 2}},
                           NativeRole::surface, NativeRole::stroke);
        } else {
            // A radius of half the height turns the short sides into half circles.
            canvas.rect(b, node.shape == FlowShape::Rounded ? double(b.h / 2) : 4.0, NativeRole::surface);
        }
        centred_name(canvas, b, node.label);
    }
    return canvas.finish(placement.width, placement.height);
}

} // namespace vorn_parse::diagram
