#pragma once
// A text cut into lines at every LF. A final LF yields one more, empty, line; the empty text is
// one empty line.
#include <cstddef>
#include <string_view>
#include <vector>

namespace vorn_parse::text {

struct Line {
    std::size_t start = 0;  // byte offset of the first byte
    std::size_t length = 0; // bytes, without the LF
    std::size_t end() const { return start + length; }
};

std::vector<Line> split_lines(std::string_view text);

// Body lines of a block: cut at LF with a CR before the LF dropped; a last piece without LF counts,
// an empty text has no lines.
std::vector<std::string_view> body_lines(std::string_view body);

} // namespace vorn_parse::text
