// Any bytes under any of the 17 type words must parse or fail with a message naming a line of the
// body, and every model must lay out into a scene of finite numbers (or none, beyond the limits).
#include "vorn-parse/src/diagram/DiagramScene.h"
#include "vorn-parse/src/diagram/DiagramSource.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace vorn_parse::diagram;

namespace {

void require(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void require_finite(double v)
{
    require(std::isfinite(v), "finite scene numbers");
}

} // namespace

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
    for (const auto& shape : scene->shapes) {
        std::visit(
            [](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                namespace ds = vorn_parse::diagram_scene;
                if constexpr (std::is_same_v<S, ds::Rect>) {
                    for (double v : {s.x, s.y, s.w, s.h}) require_finite(v);
                    require(s.w >= 0 && s.h >= 0, "rectangles are not negative");
                } else if constexpr (std::is_same_v<S, ds::Ellipse>) {
                    for (double v : {s.cx, s.cy, s.rx, s.ry}) require_finite(v);
                } else if constexpr (std::is_same_v<S, ds::Label>) {
                    require_finite(s.x);
                    require_finite(s.y);
                } else {
                    for (const auto& p : s.points) {
                        require_finite(p.x);
                        require_finite(p.y);
                    }
                }
            },
            shape);
    }
    return 0;
}
