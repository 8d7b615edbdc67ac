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

// The same body lines one after another, without keeping them: readers of nested bodies walk
// them this way so that a deep nest does not hold a table of lines per level.
class BodyLineCursor {
public:
    // At the line numbered `index` that starts at byte `start` of `body`.
    explicit BodyLineCursor(std::string_view body, std::size_t index = 0, std::size_t start = 0)
        : body_(body), index_(index), start_(start)
    {
        measure();
    }

    bool done() const { return start_ >= body_.size(); }
    std::size_t index() const { return index_; }
    std::size_t start() const { return start_; }
    std::string_view line() const { return line_; }
    // Where the following line starts (the end of the body after the last line).
    std::size_t next_start() const { return next_start_; }
    void next()
    {
        start_ = next_start_;
        ++index_;
        measure();
    }

private:
    void measure();

    std::string_view body_;
    std::size_t index_;
    std::size_t start_;
    std::size_t next_start_ = 0;
    std::string_view line_;
};

} // namespace vorn_parse::text
