/*
 * Turns a diagram model, or raw source text, into a scene while bounding the work that large input
 * can cause. scene_from_source counts lines, then parses, then hands the model to build_scene,
 * which measures it with size_of and goes on to dispatch only when it fits. Each check has to come
 * before the costlier step it guards. A parse error and an oversized body both end as an empty
 * optional; a caller that needs the message has to call parse_diagram_source itself.
 */
#include "vorn-parse/src/diagram/DiagramScene.h"

#include "vorn-parse/src/diagram/DiagramSource.h"

#include <algorithm>

namespace vorn_parse::diagram {

namespace {

struct Size {
    std::size_t nodes = 0;
    std::size_t edges = 0;
};

// What a layout's work grows with: its boxes (cards, tasks, points and commits count as nodes)
// and its connectors (messages, merges and flows count as edges).
Size size_of(const DiagramModel& model)
{
    // The numbers are positions in DiagramModel. If one is out of step, std::get throws
    // std::bad_variant_access here, before a layout starts.
    switch (model.index()) {
    case 0: { const auto& m = std::get<Architecture>(model); return {m.nodes.size(), m.edges.size()}; }
    case 1: { const auto& m = std::get<Erd>(model); return {m.entities.size(), m.relations.size()}; }
    case 2: { const auto& m = std::get<Flowchart>(model); return {m.nodes.size(), m.edges.size()}; }
    case 3: { const auto& m = std::get<Sequence>(model); return {m.actors.size(), m.events.size()}; }
    case 4: return {std::get<Gantt>(model).tasks.size(), 0};
    case 5: { const auto& m = std::get<State>(model); return {m.states.size(), m.transitions.size()}; }
    case 6: return {std::get<Mindmap>(model).nodes.size(), 0};
    case 7: { const auto& m = std::get<Class>(model); return {m.classes.size(), m.relations.size()}; }
    case 8: return {std::get<Timeline>(model).events.size(), 0};
    case 9: return {std::get<Journey>(model).tasks.size(), 0};
    case 10: return {std::get<Quadrant>(model).points.size(), 0};
    case 11: {
        Size size;
        // A column counts besides its cards, so empty columns are limited too: columns with 3 and
        // 0 cards give 4 + 1 = 5.
        for (const KanbanColumn& column : std::get<Kanban>(model).columns) size.nodes += 1 + column.cards.size();
        return size;
    }
    case 12: { const auto& m = std::get<Usecase>(model); return {m.actors.size() + m.cases.size(), m.edges.size()}; }
    // A commit has at most one merge_from, so the number of commits is an upper bound for the
    // merge lines and saves a pass over the list.
    case 13: { const auto& m = std::get<Gitgraph>(model); return {m.branches.size() + m.commits.size(), m.commits.size()}; }
    case 14: { const auto& m = std::get<C4>(model); return {m.nodes.size() + m.boundaries.size(), m.edges.size()}; }
    case 15: { const auto& m = std::get<Requirement>(model); return {m.nodes.size(), m.edges.size()}; }
    default: { const auto& m = std::get<Sankey>(model); return {m.nodes.size(), m.flows.size()}; }
    }
}

// Makes no size check of its own; build_scene has to do that first.
DiagramScene dispatch(const DiagramModel& model)
{
    switch (model.index()) {
    case 0: return scene_architecture(std::get<Architecture>(model));
    case 1: return scene_erd(std::get<Erd>(model));
    case 2: return scene_flowchart(std::get<Flowchart>(model));
    case 3: return scene_sequence(std::get<Sequence>(model));
    case 4: return scene_gantt(std::get<Gantt>(model));
    case 5: return scene_state(std::get<State>(model));
    case 6: return scene_mindmap(std::get<Mindmap>(model));
    case 7: return scene_class(std::get<Class>(model));
    case 8: return scene_timeline(std::get<Timeline>(model));
    case 9: return scene_journey(std::get<Journey>(model));
    case 10: return scene_quadrant(std::get<Quadrant>(model));
    case 11: return scene_kanban(std::get<Kanban>(model));
    case 12: return scene_usecase(std::get<Usecase>(model));
    case 13: return scene_gitgraph(std::get<Gitgraph>(model));
    case 14: return scene_c4(std::get<C4>(model));
    case 15: return scene_requirement(std::get<Requirement>(model));
    default: return scene_sankey(std::get<Sankey>(model));
    }
}

} // namespace

std::optional<DiagramScene> build_scene(const DiagramModel& model)
{
    const Size size = size_of(model);
    // The limits themselves are allowed: 2000 nodes still get a scene, 2001 do not, however few
    // edges there are.
    if (size.nodes > max_scene_nodes || size.edges > max_scene_edges) return std::nullopt;
    return dispatch(model);
}

std::optional<DiagramScene> scene_from_source(std::string_view type_word, std::string_view body)
{
    // Counts newlines, plus one for a last line that lacks its own: two lines give 2 with or
    // without a final newline, and an empty body gives 0. The emptiness test comes first because
    // back() needs a character.
    const std::size_t lines = std::size_t(std::count(body.begin(), body.end(), '\n')) + (!body.empty() && body.back() != '\n');
    if (lines > max_scene_lines) return std::nullopt;
    DiagramParse result = parse_diagram_source(type_word, body);
    // Points into result, which therefore has to live until build_scene returns.
    const auto* model = std::get_if<DiagramModel>(&result);
    if (!model) return std::nullopt;
    return build_scene(*model);
}

diagram_scene::NativeDiagramScene to_native(DiagramScene&& scene)
{
    // The shapes are moved out, so the scene passed in must not be drawn from afterwards.
    return {double(scene.width), double(scene.height), std::move(scene.shapes)};
}

} // namespace vorn_parse::diagram
