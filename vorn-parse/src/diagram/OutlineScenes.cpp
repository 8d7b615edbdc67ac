// Mind maps, kanban boards and quadrant charts: fixed frames of columns or quadrants.
#include "vorn-parse/src/diagram/SceneCanvas.h"

#include <map>

namespace vorn_parse::diagram {

using namespace scene;

// All nodes of one depth share a column as wide as its widest text. The columns are measured
// first, because connectors and boxes both need the final x and width.
DiagramScene scene_mindmap(const Mindmap& model)
{
    if (model.nodes.empty()) return {};
    // Depths can be far apart (indentation is free), so only the depths in use are kept; a depth
    // without nodes still takes its 40-unit gap.
    std::map<std::uint32_t, std::int64_t> column_width;
    for (const MindNode& node : model.nodes) {
        std::int64_t& w = column_width[node.depth];
        w = std::max(w, text_box_width(node.text));
    }
    std::map<std::uint32_t, std::int64_t> column_x;
    std::int64_t widths_before = 0;
    for (const auto& [depth, width] : column_width) {
        // The gap follows the depth itself, not the number of columns in use. With widths 80 at
        // depth 0 and 104 at depth 3, the second column starts at 20 + 120 + 80 = 220.
        column_x[depth] = 20 + 40 * std::int64_t(depth) + widths_before;
        widths_before += width;
    }
    std::int64_t leaves = 0;
    const std::vector<std::int64_t> ys = assign_mind_y(model.nodes, leaves);
    const std::vector<std::ptrdiff_t> parents = mind_parents(model.nodes);
    std::vector<std::vector<std::size_t>> children(model.nodes.size());
    for (std::size_t i = 0; i < model.nodes.size(); ++i)
        if (parents[i] >= 0) children[std::size_t(parents[i])].push_back(i);

    Canvas canvas;
    // Connectors are added before any box, so they come first in the shape list. Each runs from
    // the right edge of the parent's column to the left edge of the child's.
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const std::uint32_t depth = model.nodes[i].depth;
        for (std::size_t child : children[i])
            canvas.line({column_x[depth] + column_width[depth], ys[i]}, {column_x[model.nodes[child].depth], ys[child]},
                        NativeRole::muted, 1.5);
    }
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const std::uint32_t depth = model.nodes[i].depth;
        const std::int64_t x = column_x[depth];
        const std::int64_t w = column_width[depth];
        canvas.rect({x, ys[i] - 15, w, 30}, 6, depth == 0 ? NativeRole::surfaceAlt : NativeRole::surface);
        canvas.label(x + w / 2, ys[i] + 4, model.nodes[i].text, NativeRole::textPrimary, 13, NativeAnchor::middle);
    }
    // The map is sorted by depth, so its last entry is the rightmost column. The lowest leaf box
    // ends at leaves * 46 + 4, which leaves 20 below it.
    const auto deepest = column_width.rbegin();
    return canvas.finish(column_x[deepest->first] + deepest->second + 20, std::max<std::int64_t>(leaves * 46 + 24, 40));
}

DiagramScene scene_kanban(const Kanban& model)
{
    if (model.columns.empty()) return {};
    std::vector<std::int64_t> widths;
    std::int64_t rows = 1;
    std::int64_t total = 0;
    for (const KanbanColumn& column : model.columns) {
        std::int64_t w = std::max<std::int64_t>(140, text_box_width(column.name));
        // A card is drawn 8 in from each side of its column, hence the extra 16.
        for (const std::string& card : column.cards) w = std::max(w, text_box_width(card) + 16);
        widths.push_back(w);
        total += w;
        // At most eight cards are shown, and a ninth row is reserved for the count of the rest.
        // The fullest column sets the height of all of them.
        rows = std::max<std::int64_t>(rows, column.cards.size() <= 8 ? std::int64_t(column.cards.size()) : 9);
    }
    Canvas canvas;
    std::int64_t x = 20;
    for (std::size_t c = 0; c < model.columns.size(); ++c) {
        const KanbanColumn& column = model.columns[c];
        const std::int64_t w = widths[c];
        canvas.rect({x, 20, w, rows * 34 + 38}, 6, NativeRole::surface);
        canvas.rect({x, 20, w, 30}, 6, NativeRole::surfaceAlt);
        canvas.label(x + w / 2, 39, column.name, NativeRole::textPrimary, 13, NativeAnchor::middle, true);
        for (std::size_t k = 0; k < column.cards.size() && k < 8; ++k) {
            canvas.rect({x + 8, 58 + 34 * std::int64_t(k), w - 16, 26}, 4, NativeRole::onAccent);
            canvas.label(x + 16, 75 + 34 * std::int64_t(k), column.cards[k], NativeRole::textPrimary, 12, NativeAnchor::start);
        }
        // Twelve cards give "+4 more". The fixed 342 lies in the ninth row, which starts at 58 +
        // 34 * 8 = 330, so it must change together with the card limit or row height.
        if (column.cards.size() > 8) {
            std::string more = std::to_string(column.cards.size() - 8);
            more.insert(0, 1, '+');
            more.append(" more");
            canvas.label(x + w / 2, 342, std::move(more), NativeRole::textSecondary, 11, NativeAnchor::middle);
        }
        x += w + 16;
    }
    // Each column already brings a gap of 16, including the last, so 24 more makes up the two
    // outer margins of 20.
    return canvas.finish(total + 16 * std::int64_t(model.columns.size()) + 24, rows * 34 + 78);
}

DiagramScene scene_quadrant(const Quadrant& model)
{
    // The y-axis labels stand left of the frame, so the longer one pushes it right: four
    // characters give 4 * 7 + 32 = 60.
    const std::int64_t left =
        model.y_axis ? std::max(chars(model.y_axis->low), chars(model.y_axis->high)) * 7 + 32 : 36;
    Canvas canvas;
    canvas.rect({left, 20, 360, 360}, 0, NativeRole::surface);
    canvas.line({left + 180, 20}, {left + 180, 380}, NativeRole::accentSoft, 1);
    canvas.line({left, 200}, {left + 360, 200}, NativeRole::accentSoft, 1);
    // Captions run from top right through top left and bottom left to bottom right, matching
    // quadrant numbers 1 to 4 stored at index number - 1.
    const Point caption_at[4] = {{left + 270, 40}, {left + 90, 40}, {left + 90, 220}, {left + 270, 220}};
    for (std::size_t q = 0; q < 4; ++q)
        if (model.quadrant_labels[q])
            canvas.label(caption_at[q].x, caption_at[q].y, *model.quadrant_labels[q], NativeRole::textSecondary, 11,
                         NativeAnchor::middle);
    if (model.x_axis) {
        canvas.label(left, 396, model.x_axis->low, NativeRole::textSecondary, 11, NativeAnchor::start);
        canvas.label(left + 360, 396, model.x_axis->high, NativeRole::textSecondary, 11, NativeAnchor::end);
    }
    if (model.y_axis) {
        canvas.label(left - 6, 376, model.y_axis->low, NativeRole::textSecondary, 11, NativeAnchor::end);
        canvas.label(left - 6, 32, model.y_axis->high, NativeRole::textSecondary, 11, NativeAnchor::end);
    }
    for (const QuadPoint& point : model.points) {
        const std::int64_t px = left + point.x * 360 / 1000;
        // Coordinates are thousandths and y is flipped, since canvas y grows downwards: 0 lands at
        // 380, 250 at 290 and 1000 at 20.
        const std::int64_t py = 380 - point.y * 360 / 1000;
        const std::int64_t half_top = point.y >= 500 ? 20 : 200;
        canvas.ellipse(px, py, 5, 5, NativeRole::accent, std::nullopt);
        // The name normally goes above the dot, but below it within 44 of the top of its half,
        // where the caption's row is. For y 950 the dot is at 38 and the name at 56; for y 850
        // they are at 74 and 65.
        canvas.label(px, py - half_top <= 44 ? py + 18 : py - 9, point.name, NativeRole::textPrimary, 11,
                     NativeAnchor::middle);
    }
    return canvas.finish(left + 380, 424);
}

} // namespace vorn_parse::diagram
