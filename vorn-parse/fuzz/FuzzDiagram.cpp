// Any bytes under any of the 17 type words must parse or fail with a message naming a line of the
// body, and every model must lay out into a scene of finite numbers (or none, beyond the limits).
#include "vorn-parse/fuzz/SceneChecks.h"
#include "vorn-parse/src/diagram/DiagramScene.h"
#include "vorn-parse/src/diagram/DiagramSource.h"

#include <cstdint>
#include <string_view>

using namespace vorn_parse::diagram;
using vorn_parse::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const char* type = diagram_type_words[data[0] % 17];
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    DiagramParse result = parse_diagram_source(type, body);
    if (const auto* error = std::get_if<DiagramError>(&result)) {
        require(!error->message.empty(), "an error has a message");
        require(error->line >= 1, "an error names a line of the body");
        return 0;
    }
    const auto scene = build_scene(std::get<DiagramModel>(result));
    if (!scene) return 0;
    require(scene->width > 0 && scene->height > 0, "a scene has a size");
    vorn_parse::fuzz::require_sound_shapes(scene->shapes);
    return 0;
}
