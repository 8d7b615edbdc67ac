// Class, requirement and entity-relationship diagrams: boxes on the three-column grid, relations
// drawn first so that the boxes cover their ends.
#include "vorn-parse/src/diagram/DiagramSource.h"
#include "vorn-parse/src/diagram/SceneCanvas.h"

namespace vorn_parse::diagram {

namespace {

using namespace scene;

// Composition and aggregation mark the from end, while end_marker covers association and
// inheritance at the to end. A kind that neither switch names is drawn as a plain line.
NativeMarker start_marker(ClassRelKind kind)
{
    switch (kind) {
    case ClassRelKind::Composition: return NativeMarker::diamond;
    case ClassRelKind::Aggregation: return NativeMarker::diamondOpen;
    default: return NativeMarker::none;
    }
}

NativeMarker end_marker(ClassRelKind kind)
{
    switch (kind) {
    case ClassRelKind::Association: return NativeMarker::arrow;
    case ClassRelKind::Inheritance: return NativeMarker::triangleOpen;
    default: return NativeMarker::none;
    }
}

const char* relation_word(ReqRelation kind)
{
    // Indexed by the enumerator's value, so the words must stay in the order of ReqRelation, and a
    // new kind needs a word here or the read runs past the table.
    static const char* const words[] = {"satisfies", "verifies", "refines", "traces", "contains", "derives"};
    return words[std::size_t(kind)];
}

std::string guillemets(std::string_view word)
{
    return "\u00AB" + std::string(word) + "\u00BB";
}

} // namespace

// Sizes are gathered in model order, so grid.boxes[i] belongs to model.classes[i] throughout. The
// heights computed here and the row offsets used for drawing must change together, or members
// would spill out of their box.
DiagramScene scene_class(const Class& model)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> sizes;
    for (const ClassBox& box : model.classes) {
        const std::int64_t band = box.annotation ? 42 : 28;
        // Each member takes a 22-unit row below the name band: an annotated class with two fields
        // and one method is 22 * 3 + 42 = 108 high.
        sizes.emplace_back(class_width(box), 22 * std::int64_t(box.fields.size() + box.methods.size()) + band);
    }
    const Placement grid = grid_layout(sizes, 28);
    const FirstIndex index(model.classes, [](const ClassBox& c) -> const std::string& { return c.name; });
    Canvas canvas;
    for (const ClassRelation& relation : model.relations) {
        const auto from = index.find(relation.from);
        const auto to = index.find(relation.to);
        // A relation whose end names no class in the model is left out without an error.
        if (!from || !to) continue;
        const auto [a, b] = box_connector(grid.boxes[*from], grid.boxes[*to]);
        canvas.line(a, b, NativeRole::stroke, 1.5, false, start_marker(relation.kind), end_marker(relation.kind));
        if (relation.label)
            canvas.label(half_sum(a.x, b.x), half_sum(a.y, b.y) - 6, *relation.label, NativeRole::textSecondary, 11,
                         NativeAnchor::middle);
    }
    for (std::size_t i = 0; i < model.classes.size(); ++i) {
        const ClassBox& box = model.classes[i];
        const Rect& r = grid.boxes[i];
        // Must match the band used for the sizes above; the taller one makes room for the
        // annotation over the name.
        const std::int64_t band = box.annotation ? 42 : 28;
        canvas.rect(r, 4, NativeRole::onAccent);
        // Painted after the full box, so that the band covers its top part.
        canvas.rect({r.x, r.y, r.w, band}, 4, NativeRole::surfaceAlt);
        if (box.annotation)
            canvas.label(r.x + r.w / 2, r.y + 16, guillemets(*box.annotation), NativeRole::textSecondary, 10,
                         NativeAnchor::middle);
        canvas.label(r.x + r.w / 2, r.y + (box.annotation ? 33 : 18), box.name, NativeRole::textPrimary, 13,
                     NativeAnchor::middle, true);
        // Baselines sit 15 below the top of each row: with a band of 28, the first field is at r.y
        // + 43 and the second at r.y + 65.
        for (std::size_t k = 0; k < box.fields.size(); ++k)
            canvas.label(r.x + 8, r.y + band + 15 + 22 * std::int64_t(k), class_member_text(box.fields[k]),
                         NativeRole::textPrimary, 12, NativeAnchor::start);
        // Without methods there is no separator line. With methods but no fields, the line falls
        // directly under the band.
        if (box.methods.empty()) continue;
        // Top of the method rows: a band of 28 and two fields put the separator at r.y + 72 and
        // the first method's baseline at r.y + 87.
        const std::int64_t s = r.y + band + 22 * std::int64_t(box.fields.size());
        canvas.line({r.x, s}, {r.x + r.w, s}, NativeRole::stroke, 1);
        for (std::size_t k = 0; k < box.methods.size(); ++k)
            canvas.label(r.x + 8, s + 15 + 22 * std::int64_t(k), class_member_text(box.methods[k]), NativeRole::textPrimary,
                         12, NativeAnchor::start);
    }
    return canvas.finish(grid.width, grid.height);
}

// Works like scene_class, except that an edge may have to run below a row of boxes, which can make
// the scene taller than the grid.
DiagramScene scene_requirement(const Requirement& model)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> sizes;
    for (const ReqNode& node : model.nodes) {
        std::int64_t m = chars(node.label);
        if (node.text) m = std::max(m, chars(*node.text));
        // Width follows the longer of label and text, with a floor of 140: 20 characters give 184,
        // while 10 would give 104 and are raised to 140. The extra height leaves room for the text
        // line at baseline 57.
        sizes.emplace_back(std::max<std::int64_t>(8 * m + 24, 140), node.text ? 64 : 42);
    }
    const Placement grid = grid_layout(sizes, 42);
    std::int64_t height = grid.height;
    const FirstIndex index(model.nodes, [](const ReqNode& n) -> const std::string& { return n.id; });
    Canvas canvas;
    for (const ReqEdge& edge : model.edges) {
        const auto from = index.find(edge.from);
        const auto to = index.find(edge.to);
        if (!from || !to) continue;
        const Rect& f = grid.boxes[*from];
        const Rect& t = grid.boxes[*to];
        // Boxes of one grid row share their y; a third box of the row between the two ends sends
        // the line round underneath the row.
        bool detour = false;
        std::int64_t row_bottom = 0;
        if (f.y == t.y) {
            // Integer division finds the first box of the row: box 4 gives 3, so boxes 3 to 5 are
            // checked. The 3 has to equal the number of grid columns.
            const std::size_t row_start = *from / 3 * 3;
            // The last row may hold fewer than three boxes, hence the upper limit.
            for (std::size_t k = row_start; k < std::min(row_start + 3, grid.boxes.size()); ++k) {
                const Rect& other = grid.boxes[k];
                // Taken over the whole row, ends included, so that the detour also clears the
                // tallest box.
                row_bottom = std::max(row_bottom, other.y + other.h);
                // Strict comparisons count only a box between the two ends: an edge from box 0 to
                // box 2 detours round box 1, one from 0 to 1 stays straight.
                if (k != *from && k != *to && other.x > std::min(f.x, t.x) && other.x < std::max(f.x, t.x)) detour = true;
            }
        }
        Point label_at;
        if (detour) {
            const std::int64_t under = row_bottom + 24;
            // Leaves the bottom centre of one box, runs level under the row and comes up into the
            // bottom centre of the other.
            canvas.line({{f.centre_x(), f.y + f.h}, {f.centre_x(), under}, {t.centre_x(), under}, {t.centre_x(), t.y + t.h}},
                        NativeRole::stroke, 1.5, true, NativeMarker::none, NativeMarker::arrow);
            // Leaves 20 units below the level run. With row_bottom at 100 the line is at 124, the
            // label's baseline at 118 and the scene at least 144 high; for upper rows the grid
            // height may already be enough.
            height = std::max(height, row_bottom + 44);
            label_at = {half_sum(f.centre_x(), t.centre_x()), row_bottom + 18};
        } else {
            const auto [a, b] = box_connector(f, t);
            canvas.line(a, b, NativeRole::stroke, 1.5, true, NativeMarker::none, NativeMarker::arrow);
            label_at = {half_sum(a.x, b.x), half_sum(a.y, b.y) - 6};
        }
        canvas.label(label_at.x, label_at.y, guillemets(relation_word(edge.kind)), NativeRole::textSecondary, 11,
                     NativeAnchor::middle);
    }
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const ReqNode& node = model.nodes[i];
        const Rect& r = grid.boxes[i];
        canvas.rect(r, 4, NativeRole::onAccent);
        canvas.label(r.x + r.w / 2, r.y + 16, node.is_requirement ? "\u00ABrequirement\u00BB" : "\u00ABelement\u00BB",
                     NativeRole::textSecondary, 10, NativeAnchor::middle);
        canvas.label(r.x + r.w / 2, r.y + 33, node.label, NativeRole::textPrimary, 13, NativeAnchor::middle, true);
        if (node.text) canvas.label(r.x + 8, r.y + 57, *node.text, NativeRole::textSecondary, 11, NativeAnchor::start);
    }
    // Passes the tracked height, not grid.height, because a detour under the last row would
    // otherwise lie outside the scene.
    return canvas.finish(grid.width, height);
}

DiagramScene scene_erd(const Erd& model)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> sizes;
    // A header of 28 plus 22 per field, so three fields give 94. The drawing loop below relies on
    // the same two numbers.
    for (const ErdEntity& entity : model.entities)
        sizes.emplace_back(entity_width(entity), 22 * std::int64_t(entity.fields.size()) + 28);
    const Placement grid = grid_layout(sizes, 28);
    const FirstIndex index(model.entities, [](const ErdEntity& e) -> const std::string& { return e.name; });
    Canvas canvas;
    for (const ErdRelation& relation : model.relations) {
        const auto from = index.find(relation.from);
        const auto to = index.find(relation.to);
        if (!from || !to) continue;
        const auto [a, b] = box_connector(grid.boxes[*from], grid.boxes[*to]);
        canvas.line(a, b, NativeRole::stroke, 1.5);
        const char* const many = "\u2217";
        // Each end's mark sits an eighth of the way in from that end, raised by 5 to clear the
        // line: for ends at x 0 and 160 the marks are at 20 and 140, leaving the middle free for
        // the label.
        canvas.label(a.x + (b.x - a.x) / 8, a.y + (b.y - a.y) / 8 - 5, relation.from_many ? many : "1",
                     NativeRole::textSecondary, 11, NativeAnchor::middle);
        canvas.label(b.x - (b.x - a.x) / 8, b.y - (b.y - a.y) / 8 - 5, relation.to_many ? many : "1",
                     NativeRole::textSecondary, 11, NativeAnchor::middle);
        if (relation.label)
            canvas.label(half_sum(a.x, b.x), half_sum(a.y, b.y) - 6, *relation.label, NativeRole::textSecondary, 11,
                         NativeAnchor::middle);
    }
    for (std::size_t i = 0; i < model.entities.size(); ++i) {
        const ErdEntity& entity = model.entities[i];
        const Rect& r = grid.boxes[i];
        canvas.rect(r, 4, NativeRole::onAccent);
        canvas.rect({r.x, r.y, r.w, 28}, 4, NativeRole::surfaceAlt);
        canvas.label(r.x + r.w / 2, r.y + 18, entity.name, NativeRole::textPrimary, 13, NativeAnchor::middle, true);
        for (std::size_t k = 0; k < entity.fields.size(); ++k) {
            // The 28 of the header plus 15 down into the row; the third field is at r.y + 87.
            const std::int64_t baseline = r.y + 43 + 22 * std::int64_t(k);
            canvas.label(r.x + 8, baseline, entity.fields[k].name, NativeRole::textPrimary, 12, NativeAnchor::start);
            // Shares the baseline of the field name but is anchored at the right edge, so the two
            // grow towards each other.
            const std::string badges = erd_badges(entity.fields[k]);
            if (!badges.empty())
                canvas.label(r.x + r.w - 8, baseline, badges, NativeRole::textSecondary, 10, NativeAnchor::end);
        }
    }
    return canvas.finish(grid.width, grid.height);
}

} // namespace vorn_parse::diagram
