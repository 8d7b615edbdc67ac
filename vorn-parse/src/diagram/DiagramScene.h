#pragma once
// A parsed diagram laid out as shapes: one layout per diagram type, dispatched on the model's case.
#include "vorn-parse/src/diagram/DiagramModel.h"
#include "vorn-parse/src/diagram_scene/Scene.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vorn_parse::diagram {

struct DiagramScene {
    std::vector<diagram_scene::NativeShape> shapes; // in drawing order
    std::int64_t width = 40;
    std::int64_t height = 40;
};

// Diagram bodies come from documents anyone can write; a diagram larger than this is given no
// scene, so that its layout cannot hold the caller up. Ordinary diagrams are far below.
constexpr std::size_t max_scene_nodes = 2000;
constexpr std::size_t max_scene_edges = 4000;
// A body longer than this is not even parsed for a scene: no diagram within the limits above needs
// that many lines, and the lines are counted far faster than they are parsed.
constexpr std::size_t max_scene_lines = 8000;

// The laid-out scene of a model; absent only for a diagram above the size limits.
std::optional<DiagramScene> build_scene(const DiagramModel& model);

// A diagram body under its type word laid out: absent when the body does not parse or is above the
// size limits.
std::optional<DiagramScene> scene_from_source(std::string_view type_word, std::string_view body);

// The scene as the renderer receives it.
diagram_scene::NativeDiagramScene to_native(DiagramScene&& scene);

// Width of a flowchart node: the label's box, wider for diamonds and rounded ends.
std::int64_t flow_node_width(const FlowNode& node);

DiagramScene scene_architecture(const Architecture& model);
DiagramScene scene_erd(const Erd& model);
DiagramScene scene_flowchart(const Flowchart& model);
DiagramScene scene_sequence(const Sequence& model);
DiagramScene scene_gantt(const Gantt& model);
DiagramScene scene_state(const State& model);
DiagramScene scene_mindmap(const Mindmap& model);
DiagramScene scene_class(const Class& model);
DiagramScene scene_timeline(const Timeline& model);
DiagramScene scene_journey(const Journey& model);
DiagramScene scene_quadrant(const Quadrant& model);
DiagramScene scene_kanban(const Kanban& model);
DiagramScene scene_usecase(const Usecase& model);
DiagramScene scene_gitgraph(const Gitgraph& model);
DiagramScene scene_c4(const C4& model);
DiagramScene scene_requirement(const Requirement& model);
DiagramScene scene_sankey(const Sankey& model);

} // namespace vorn_parse::diagram
