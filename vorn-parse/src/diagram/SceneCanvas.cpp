/*
 * Collects the shapes of one scene, converting the layout's integer geometry to the doubles the
 * native shapes hold. Each drawing call appends to a single list, so call order is list order, and
 * a caller decides what comes first by drawing it first. Finishing hands over that list together
 * with the canvas size the caller worked out; the size is not checked against the shapes.
 */
#include "vorn-parse/src/diagram/SceneCanvas.h"

namespace vorn_parse::diagram::scene {

namespace {

std::vector<diagram_scene::NativePoint> native_points(const std::vector<Point>& points)
{
    std::vector<diagram_scene::NativePoint> out;
    out.reserve(points.size());
    for (const Point& p : points) out.push_back({double(p.x), double(p.y)});
    return out;
}

} // namespace

void Canvas::rect(const Rect& box, double corner, NativeRole fill, NativeRole stroke, double stroke_width)
{
    shapes_.emplace_back(diagram_scene::Rect{double(box.x), double(box.y), double(box.w), double(box.h), corner, fill,
                                             stroke, stroke_width});
}

void Canvas::line(const std::vector<Point>& points, NativeRole stroke, double width, bool dashed, NativeMarker start,
                  NativeMarker end)
{
    shapes_.emplace_back(diagram_scene::Line{native_points(points), stroke, width, dashed, start, end});
}

void Canvas::line(Point from, Point to, NativeRole stroke, double width, bool dashed, NativeMarker start,
                  NativeMarker end)
{
    // Building the vector explicitly selects the overload for point lists, so both forms store the
    // same kind of shape.
    line(std::vector<Point>{from, to}, stroke, width, dashed, start, end);
}

void Canvas::polygon(const std::vector<Point>& points, NativeRole fill, NativeRole stroke)
{
    shapes_.emplace_back(diagram_scene::Polygon{native_points(points), fill, stroke});
}

void Canvas::ellipse(std::int64_t cx, std::int64_t cy, std::int64_t rx, std::int64_t ry,
                     std::optional<NativeRole> fill, std::optional<NativeRole> stroke)
{
    shapes_.emplace_back(diagram_scene::Ellipse{double(cx), double(cy), double(rx), double(ry), fill, stroke});
}

void Canvas::label(std::int64_t x, std::int64_t y, std::string text, NativeRole role, double size,
                   NativeAnchor anchor, bool bold)
{
    shapes_.emplace_back(diagram_scene::Label{double(x), double(y), std::move(text), role, size, bold, false, anchor});
}

DiagramScene Canvas::finish(std::int64_t width, std::int64_t height)
{
    // The list is moved out, so finish should be the last call on a canvas.
    return {std::move(shapes_), width, height};
}

} // namespace vorn_parse::diagram::scene
