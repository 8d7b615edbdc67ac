#pragma once
// A laid-out diagram or chart: a flat list of drawing primitives in scene units (origin top left,
// y growing downwards) that name colours only by role. Layouts build a scene once and move it
// into its native block; the renderer strokes, fills and prints it.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn_parse::diagram_scene {

// A colour of the renderer's theme. The values are the wire tags.
enum class NativeRole : std::int32_t {
    surface = 1,
    surfaceAlt,
    accent,
    accentSoft,
    stroke,
    muted,
    textPrimary,
    textSecondary,
    onAccent,
};

// The mark at one end of a line.
enum class NativeMarker : std::int32_t { none = 1, arrow, diamond, diamondOpen, triangleOpen };

// Which point of a label's text its x names.
enum class NativeAnchor : std::int32_t { start = 1, middle, end };

struct NativePoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const NativePoint&, const NativePoint&) = default;
};

// `x`, `y` is the top-left corner; `corner` 0 draws square corners.
struct Rect {
    double x = 0, y = 0, w = 0, h = 0, corner = 0;
    NativeRole fill = NativeRole::surface;
    NativeRole stroke = NativeRole::stroke;
    double strokeWidth = 1;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// An open polyline; `markerStart` sits on its first point, `markerEnd` on its last.
struct Line {
    std::vector<NativePoint> points;
    NativeRole stroke = NativeRole::stroke;
    double strokeWidth = 1;
    bool dashed = false;
    NativeMarker markerStart = NativeMarker::none;
    NativeMarker markerEnd = NativeMarker::none;

    friend bool operator==(const Line&, const Line&) = default;
};

// A closed outline.
struct Polygon {
    std::vector<NativePoint> points;
    NativeRole fill = NativeRole::surface;
    NativeRole stroke = NativeRole::stroke;

    friend bool operator==(const Polygon&, const Polygon&) = default;
};

// An absent fill or stroke is not drawn.
struct Ellipse {
    double cx = 0, cy = 0, rx = 0, ry = 0;
    std::optional<NativeRole> fill;
    std::optional<NativeRole> stroke;

    friend bool operator==(const Ellipse&, const Ellipse&) = default;
};

// `y` is the text's baseline; `anchor` says which end (or the middle) of the text `x` names.
struct Label {
    double x = 0, y = 0;
    std::string text;
    NativeRole role = NativeRole::textPrimary;
    double size = 12;
    bool bold = false;
    bool mono = false;
    NativeAnchor anchor = NativeAnchor::start;

    friend bool operator==(const Label&, const Label&) = default;
};

// The alternatives are in wire-tag order: index + 1 is the tag.
using NativeShape = std::variant<Rect, Line, Polygon, Ellipse, Label>;

struct NativeDiagramScene {
    double width = 0;
    double height = 0;
    std::vector<NativeShape> shapes; // drawing order: later shapes over earlier ones

    friend bool operator==(const NativeDiagramScene&, const NativeDiagramScene&) = default;
};

} // namespace vorn_parse::diagram_scene
