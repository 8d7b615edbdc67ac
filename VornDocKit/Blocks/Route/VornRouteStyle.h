#pragma once
// The route card's text rules that other blocks share: an authored name or prompt is read trimmed, and
// one that is blank is no name at all.
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornRouteStyle {
    // Absent stays absent; otherwise trimmed of white space and line breaks, and absent when that is empty.
    static std::optional<QString> named(const std::optional<QString>& text);
};

} // namespace VornDocKit
