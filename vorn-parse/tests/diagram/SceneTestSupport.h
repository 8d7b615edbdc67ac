/*
 * A test calls scene_of on a body or a ready model, pulls shapes out with all or label_named, and
 * compares them with values built by points, arrow and text_at. A failed step records a test
 * failure and returns an empty value, so the calling test runs on. The S aliases keep scene shapes
 * apart from layout types such as Rect.
 */
#pragma once
// Short forms for the scene tests: lay a body out and pick its shapes by kind.
#include "vorn-parse/src/diagram/DiagramScene.h"
#include "vorn-parse/tests/diagram/DiagramTestSupport.h"

namespace vorn_parse::diagram::testing {

using diagram_scene::NativeAnchor;
using diagram_scene::NativeMarker;
using diagram_scene::NativePoint;
using diagram_scene::NativeRole;
using SRect = diagram_scene::Rect;
using SLine = diagram_scene::Line;
using SLabel = diagram_scene::Label;
using SEllipse = diagram_scene::Ellipse;
using SPolygon = diagram_scene::Polygon;

inline DiagramScene scene_of(const DiagramModel& model)
{
    auto scene = build_scene(model);
    // ADD_FAILURE does not end the test, so the caller gets an empty scene and must not index into
    // its shapes unchecked.
    if (!scene) {
        ADD_FAILURE() << "no scene";
        return {};
    }
    // The optional is a named local, so without the move the whole scene would be copied.
    return std::move(*scene);
}

inline DiagramScene scene_of(std::string_view type, std::string_view body)
{
    DiagramParse result = parse_diagram_source(type, body);
    if (const auto* error = std::get_if<DiagramError>(&result)) {
        ADD_FAILURE() << "parse failed: " << error->message << " (line " << error->line << ")";
        return {};
    }
    return scene_of(std::get<DiagramModel>(result));
}

// Keeps the order of scene.shapes, which lets tests index shapes by position. The result holds
// copies, so it stays valid when the scene was a temporary.
template <class Shape>
std::vector<Shape> all(const DiagramScene& scene)
{
    std::vector<Shape> out;
    for (const auto& shape : scene.shapes)
        if (const auto* s = std::get_if<Shape>(&shape)) out.push_back(*s);
    return out;
}

// The label with this text (the first one), or an empty label when there is none.
inline SLabel label_named(const DiagramScene& scene, std::string_view text)
{
    for (const SLabel& label : all<SLabel>(scene))
        if (label.text == text) return label;
    ADD_FAILURE() << "no label " << text;
    return {};
}

inline std::vector<NativePoint> points(std::initializer_list<std::pair<double, double>> xy)
{
    std::vector<NativePoint> out;
    for (const auto& [x, y] : xy) out.push_back({x, y});
    return out;
}

// Plain at the first point, with an arrowhead at the last.
inline SLine arrow(std::initializer_list<std::pair<double, double>> xy, bool dashed = false)
{
    return {points(xy), NativeRole::stroke, 1.5, dashed, NativeMarker::none, NativeMarker::arrow};
}

inline SLabel text_at(double x, double y, std::string text, NativeRole role, double size, NativeAnchor anchor,
                      bool bold = false)
{
    return {x, y, std::move(text), role, size, bold, false, anchor};
}

} // namespace vorn_parse::diagram::testing
