#pragma once
// Position of a block or a finding in the normalised source: 1-based inclusive lines, byte offsets
// with an exclusive end. A span with both lines 0 marks a position outside the document.
#include <cstddef>

namespace vorn_parse {

struct Span {
    std::size_t start_line = 0;
    std::size_t end_line = 0;
    std::size_t start_offset = 0;
    std::size_t end_offset = 0;

    friend bool operator==(const Span&, const Span&) = default;
};

} // namespace vorn_parse
