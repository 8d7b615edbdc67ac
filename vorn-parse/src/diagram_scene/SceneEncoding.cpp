/*
 * Turns a laid-out scene into bytes: its width, height and number of shapes, then the shapes in
 * drawing order. The write functions put a tag before each shape and hand it to ShapeWriter, which
 * appends the fields to the shared ByteWriter. Field names are not stored, so the order of the
 * calls is the format itself, and a reader has to follow it exactly.
 */
#include "vorn-parse/src/diagram_scene/SceneEncoding.h"

#include "vorn-parse/src/render_native/ByteWriter.h"

namespace vorn_parse::diagram_scene {

using render_native::ByteWriter;

namespace {

void role(ByteWriter& out, NativeRole r) { out.i32(static_cast<std::int32_t>(r)); }

void points(ByteWriter& out, const std::vector<NativePoint>& pts)
{
    out.count(pts.size());
    for (const NativePoint& p : pts) {
        out.f64(p.x);
        out.f64(p.y);
    }
}

void optional_role(ByteWriter& out, const std::optional<NativeRole>& r)
{
    out.tag(r.has_value());
    if (r) role(out, *r);
}

// Takes the shapes by non-const reference so that a label's text can be moved out instead of
// copied.
struct ShapeWriter {
    ByteWriter& out;

    void operator()(Rect& s) const
    {
        for (double v : {s.x, s.y, s.w, s.h, s.corner}) out.f64(v);
        role(out, s.fill);
        role(out, s.stroke);
        out.f64(s.strokeWidth);
    }
    void operator()(Line& s) const
    {
        points(out, s.points);
        role(out, s.stroke);
        out.f64(s.strokeWidth);
        out.boolean(s.dashed);
        out.i32(static_cast<std::int32_t>(s.markerStart));
        out.i32(static_cast<std::int32_t>(s.markerEnd));
    }
    void operator()(Polygon& s) const
    {
        points(out, s.points);
        role(out, s.fill);
        role(out, s.stroke);
    }
    void operator()(Ellipse& s) const
    {
        for (double v : {s.cx, s.cy, s.rx, s.ry}) out.f64(v);
        optional_role(out, s.fill);
        optional_role(out, s.stroke);
    }
    void operator()(Label& s) const
    {
        out.f64(s.x);
        out.f64(s.y);
        out.text(std::move(s.text));
        role(out, s.role);
        out.f64(s.size);
        out.boolean(s.bold);
        out.boolean(s.mono);
        out.i32(static_cast<std::int32_t>(s.anchor));
    }
};

} // namespace

void write(ByteWriter& out, NativeDiagramScene&& scene)
{
    out.f64(scene.width);
    out.f64(scene.height);
    out.count(scene.shapes.size());
    for (NativeShape& shape : scene.shapes) {
        // The tag follows from the variant's index, so reordering the alternatives of NativeShape
        // would change the format.
        out.i32(static_cast<std::int32_t>(shape.index() + 1));
        std::visit(ShapeWriter{out}, shape);
    }
    // Swapping with a temporary gives the storage back at once; clear() would keep the capacity.
    std::vector<NativeShape>().swap(scene.shapes);
}

void write(ByteWriter& out, std::optional<NativeDiagramScene>&& scene)
{
    out.tag(scene.has_value());
    if (scene) write(out, std::move(*scene));
    // Moving from the value leaves the optional engaged, so it is emptied explicitly.
    scene.reset();
}

} // namespace vorn_parse::diagram_scene
