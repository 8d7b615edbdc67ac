#pragma once
// The one way a diagram block's body becomes a scene: Mermaid syntax is translated first, chart
// kinds are read as chart data, everything else is native diagram source.
#include <optional>
#include <string>
#include <string_view>

#include "vorn-parse/src/diagram_scene/Scene.h"

namespace vorn_parse::diagram {

// Absent when the body gives no chart data, does not parse, or is above the diagram size limits.
std::optional<diagram_scene::NativeDiagramScene> native_scene(std::string_view kind, std::string_view body,
                                                              const std::optional<std::string>& title);

} // namespace vorn_parse::diagram
