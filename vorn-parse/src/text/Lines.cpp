/*
 * Finds lines by searching for LF and describes them by offset or view into the caller's text,
 * which must outlive the views. split_lines keeps a CR and reports a last empty line, while
 * body_lines drains a BodyLineCursor, which does neither: "a\r\n" is "a\r" and "" for the first,
 * just "a" for the second.
 */
#include "vorn-parse/src/text/Lines.h"

#include <cstring>

namespace vorn_parse::text {

std::vector<Line> split_lines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (true) {
        const void* hit = text.size() > start ? std::memchr(text.data() + start, '\n', text.size() - start) : nullptr;
        if (!hit) break;
        const auto nl = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        lines.push_back({start, nl - start});
        start = nl + 1;
    }
    lines.push_back({start, text.size() - start});
    return lines;
}

std::vector<std::string_view> body_lines(std::string_view body)
{
    std::vector<std::string_view> out;
    for (BodyLineCursor line(body); !line.done(); line.next()) out.push_back(line.line());
    return out;
}

void BodyLineCursor::measure()
{
    if (done()) {
        line_ = {};
        next_start_ = body_.size();
        return;
    }
    const void* hit = std::memchr(body_.data() + start_, '\n', body_.size() - start_);
    const std::size_t nl = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - body_.data()) : body_.size();
    line_ = body_.substr(start_, nl - start_);
    // Only a CR directly before a found LF goes; one at the very end of the body stays.
    if (hit && !line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
    next_start_ = hit ? nl + 1 : body_.size();
}

} // namespace vorn_parse::text
