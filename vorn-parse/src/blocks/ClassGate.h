#pragma once
// The size classes in which a layout container is shown.
#include "vorn-parse/src/types/AttrValue.h"
#include "vorn-parse/src/vocab/SizeClass.h"

#include <optional>
#include <vector>

namespace vorn_parse::blocks {

struct ClassGate {
    std::optional<std::vector<SizeClass>> classes; // without repeats, ascending
    std::optional<SizeClass> min_class;

    friend bool operator==(const ClassGate&, const ClassGate&) = default;
};

// Reads "classes" (comma-separated size-class words) and "min-class"; an empty or missing list
// falls back to the grammar's default list.
ClassGate parse_class_conditional(const AttrMap* attrs, std::optional<std::vector<SizeClass>> default_classes);

} // namespace vorn_parse::blocks
