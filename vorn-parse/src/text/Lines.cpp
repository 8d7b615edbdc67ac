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
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t nl = body.find('\n', start);
        const bool has_nl = nl != std::string_view::npos;
        if (!has_nl) nl = body.size();
        std::string_view line = body.substr(start, nl - start);
        if (has_nl && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.push_back(line);
        start = nl + 1;
    }
    return out;
}

} // namespace vorn_parse::text
