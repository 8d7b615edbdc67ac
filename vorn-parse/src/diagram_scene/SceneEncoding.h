#pragma once
// The byte form of a scene inside an encoded native document.
#include "vorn-parse/src/diagram_scene/Scene.h"

namespace vorn_parse::render_native {
class ByteWriter;
}

namespace vorn_parse::diagram_scene {

// Appends the scene's width, height and shapes; the scene is taken over and left empty.
void write(render_native::ByteWriter& out, NativeDiagramScene&& scene);

// The optional scene of a chart or diagram block: a tag byte, then the scene when present.
void write(render_native::ByteWriter& out, std::optional<NativeDiagramScene>&& scene);

} // namespace vorn_parse::diagram_scene
