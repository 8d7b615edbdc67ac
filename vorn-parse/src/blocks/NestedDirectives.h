#pragma once
// Readers for directives nested inside a block body, used by the container grammars.
#include "vorn-parse/src/types/Block.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn_parse::blocks {

// A line of at least three colons followed by a name of ASCII letters, digits, "_" and "-":
// (name, everything after the name).
std::optional<std::pair<std::string, std::string>> nested_directive(std::string_view line);

// The body and the closer index of a nested block whose body begins at `start` and whose opener
// has `colons` colons; nothing when the lines run out first.
std::optional<std::pair<std::string, std::size_t>> scan_container_close(
    const std::vector<std::string_view>& lines, std::size_t start, std::size_t colons);

// Lines of one body waiting to become a Markdown block, in order. Lines that follow one another in
// the body are held as one stretch of it (a page of text costs nothing per line); only a line
// after a gap starts a list of stretches.
class PendingLines {
public:
    bool empty() const { return !started_; }
    void add(std::string_view line);
    // The lines joined with line feeds: a view of the body, or of `storage` after a gap.
    std::string_view joined(std::string& storage) const;
    void clear();

private:
    bool started_ = false;
    std::string_view run_;                // the stretch being extended
    std::vector<std::string_view> before_; // earlier stretches, after gaps
};

// Appends the pending lines as one trimmed Markdown block (all-zero span) unless they are blank,
// then empties them.
void flush_md_lines(PendingLines& pending, std::vector<Block>& out);

} // namespace vorn_parse::blocks
