/*
 * Builds the size-class filter of a container from its "classes" and "min-class" attributes,
 * starting from the grammar's defaults.
 */
#include "vorn-parse/src/blocks/ClassGate.h"

#include "vorn-parse/src/blocks/AttrReaders.h"

#include <algorithm>

namespace vorn_parse::blocks {

ClassGate parse_class_conditional(const AttrMap* attrs, std::optional<std::vector<SizeClass>> default_classes)
{
    ClassGate gate;
    gate.classes = std::move(default_classes);
    if (const auto listed = attr_string(attrs, "classes")) {
        std::vector<SizeClass> classes;
        std::string_view rest = *listed;
        while (true) {
            const std::size_t comma = rest.find(',');
            // For the last word `comma` is npos, and substr then takes all that remains. Words
            // that are no size class are skipped.
            if (const auto c = SizeClass::parse(rest.substr(0, comma))) {
                if (std::find(classes.begin(), classes.end(), *c) == classes.end()) classes.push_back(*c);
            }
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        // Sorting makes gates equal whatever order the words were written in.
        std::sort(classes.begin(), classes.end(), [](SizeClass a, SizeClass b) { return a < b; });
        // If no word could be read, the default list stays.
        if (!classes.empty()) gate.classes = std::move(classes);
    }
    if (const auto min = attr_string(attrs, "min-class")) gate.min_class = SizeClass::parse(*min);
    return gate;
}

} // namespace vorn_parse::blocks
