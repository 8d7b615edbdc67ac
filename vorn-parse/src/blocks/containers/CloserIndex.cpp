#include "vorn-parse/src/blocks/containers/CloserIndex.h"

#include "vorn-parse/src/parse/OpeningDirective.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::blocks {

namespace {

std::vector<DirectiveLine> directive_lines(const std::vector<std::string_view>& lines)
{
    std::vector<DirectiveLine> out;
    std::uint8_t parity = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view t = text::trim(lines[i]);
        if (is_fence(t)) {
            parity ^= 1;
            continue;
        }
        if (const std::size_t len = closer_length(t)) {
            out.push_back({i, 0, len, false, parity});
        } else if (const std::size_t colons = opener_colon_count(t)) {
            out.push_back({i, colons, 0, t[colons] == ' ' || t[colons] == '\t', parity});
        }
    }
    return out;
}

}  // namespace

CloserIndex::CloserIndex(const std::vector<std::string_view>& lines) : lines_(lines), matcher_(directive_lines(lines), true) {}

std::optional<std::size_t> CloserIndex::closer_line(std::size_t opener, std::size_t colons)
{
    const std::size_t e = matcher_.event_at(opener);
    if (e == ColonMatcher::npos || matcher_.events()[e].opener != colons) return std::nullopt;
    const std::size_t closer = matcher_.closer_of(e);
    if (closer == ColonMatcher::npos) return std::nullopt;
    return matcher_.events()[closer].line;
}

std::optional<std::pair<std::string, std::size_t>> CloserIndex::close(std::size_t opener, std::size_t colons)
{
    const auto closer = closer_line(opener, colons);
    if (!closer) return std::nullopt;
    std::string body;
    for (std::size_t k = opener + 1; k < *closer; ++k) {
        if (k > opener + 1) body.push_back('\n');
        body.append(lines_[k]);
    }
    return std::make_pair(std::move(body), *closer);
}

}  // namespace vorn_parse::blocks
