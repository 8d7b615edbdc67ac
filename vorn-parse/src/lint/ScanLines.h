#pragma once
// The source as the line-based lint rules see it: each line with its offset, and whether it is
// literal (front matter, a code fence, the body of a `::code` or `::output` block).
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace vorn_parse::lint {

struct ScanLine {
    std::string_view raw;     // without its "\n"
    std::string_view trimmed; // white space removed at both ends
    std::size_t index = 0;    // 0-based
    std::size_t offset = 0;   // of the line's first byte
    bool literal = false;
};

// One entry per "\n"-separated piece of `source` (which must outlive the result). Fences open and
// close on three backticks or three tildes, as the parser reads them.
std::vector<ScanLine> scan_lines(std::string_view source);

// The index of the line that closes the block opened on `opener`, which has `colons` colons.
std::optional<std::size_t> matching_closer_idx(const std::vector<ScanLine>& lines, std::size_t opener,
                                               std::size_t colons);

} // namespace vorn_parse::lint
