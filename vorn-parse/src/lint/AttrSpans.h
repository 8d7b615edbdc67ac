#pragma once
// Where each attribute value of an opener line lies, read from the line's bytes: quotes are
// respected, so a key written inside another attribute's quoted value is not taken for a key.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorn_parse::lint {

struct AttrSpan {
    std::string attr_key;
    std::size_t value_start = 0; // without the surrounding quotes
    std::size_t value_end = 0;
};

// The attributes between the line's first '[' and its last ']', with offsets relative to the line.
// A flag (a key without '=') has no span.
std::vector<AttrSpan> opener_attr_spans(std::string_view line);

} // namespace vorn_parse::lint
