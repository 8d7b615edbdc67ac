#pragma once
// What every laid-out scene must hold, whatever bytes it came from: finite numbers and sizes that
// are not negative. A broken invariant aborts, so the fuzzer reports the input.
#include "vorn-parse/src/diagram_scene/Scene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <variant>
#include <vector>

namespace vorn_parse::fuzz {

inline void require(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void require_finite(double v) { require(std::isfinite(v), "finite scene numbers"); }

inline void require_sound_shapes(const std::vector<diagram_scene::NativeShape>& shapes)
{
    namespace ds = diagram_scene;
    for (const auto& shape : shapes) {
        std::visit(
            [](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, ds::Rect>) {
                    for (double v : {s.x, s.y, s.w, s.h}) require_finite(v);
                    require(s.w >= 0 && s.h >= 0, "rectangles are not negative");
                } else if constexpr (std::is_same_v<S, ds::Ellipse>) {
                    for (double v : {s.cx, s.cy, s.rx, s.ry}) require_finite(v);
                } else if constexpr (std::is_same_v<S, ds::Label>) {
                    require_finite(s.x);
                    require_finite(s.y);
                    require_finite(s.size);
                } else {
                    for (const auto& p : s.points) {
                        require_finite(p.x);
                        require_finite(p.y);
                    }
                }
            },
            shape);
    }
}

} // namespace vorn_parse::fuzz
