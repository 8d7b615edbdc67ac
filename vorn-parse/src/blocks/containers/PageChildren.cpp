#include "vorn-parse/src/blocks/containers/PageChildren.h"

#include "vorn-parse/src/blocks/BodyText.h"
#include "vorn-parse/src/blocks/containers/CloserIndex.h"
#include "vorn-parse/src/types/Block.h"

namespace vorn_parse::blocks {

namespace {

// A two-colon opener line without a closer: "::divider[label=Or]". Returns the name and the
// attribute text (from "[" to the first "]", or to the end of the line).
std::optional<std::pair<std::string, std::string_view>> bodyless_opener(std::string_view t) {
    if (t.size() < 3 || t[0] != ':' || t[1] != ':' || t[2] == ':') return std::nullopt;
    std::size_t pos = directive_name_start(t, 2);
    if (pos >= t.size()) return std::nullopt;
    if (!is_name_start(text::decode_at(t, pos).code)) return std::nullopt;
    std::size_t end = pos;
    while (end < t.size()) {
        auto ch = text::decode_at(t, end);
        if (!is_name_char(ch.code)) break;
        end += ch.length;
    }
    std::string_view attrs;
    if (end < t.size() && t[end] == '[') {
        std::size_t close = t.find(']', end);
        attrs = close == std::string_view::npos ? t.substr(end) : t.substr(end, close - end + 1);
    }
    return std::make_pair(std::string(t.substr(pos, end - pos)), attrs);
}

// The lines strictly between `opener` and `closer` joined with line feeds. That is the stretch of
// the body itself unless a carriage return was dropped before one of its line feeds; only then
// is the text joined into `storage`.
std::string_view lines_between(std::string_view body, const std::vector<std::string_view>& lines, std::size_t opener,
                               std::size_t closer, std::string& storage) {
    if (closer <= opener + 1) return {};
    const std::size_t from = static_cast<std::size_t>(lines[opener + 1].data() - body.data());
    const std::size_t to = static_cast<std::size_t>(lines[closer - 1].data() - body.data()) + lines[closer - 1].size();
    const std::string_view stretch = body.substr(from, to - from);
    if (stretch.find('\r') == std::string_view::npos) return stretch;
    for (std::size_t k = opener + 1; k < closer; ++k) {
        if (k > opener + 1) storage.push_back('\n');
        storage.append(lines[k]);
    }
    return storage;
}

}  // namespace

std::vector<Block> parse_page_children_at(std::string_view body, BodyBase base,
                                          const ResolveContext& context) {
    std::vector<Block> out;
    const std::vector<std::string_view> lines = text::body_lines(body);
    auto offset_of = [&](std::size_t i) { return static_cast<std::size_t>(lines[i].data() - body.data()); };
    auto child_span = [&](std::size_t first, std::size_t last) {
        if (!base) return Span{};
        return Span{base->second + first, base->second + last, base->first + offset_of(first),
                    base->first + offset_of(last) + lines[last].size()};
    };

    CloserIndex closers(lines);
    std::vector<std::string_view> pending;
    bool fence = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view t = text::trim(lines[i]);
        if (is_fence(t)) fence = !fence;
        if (auto opener = opening_directive(t);
            opener && (!fence || directive_name_start(t, opener->colons) == opener->colons)) {
            if (const auto closer = closers.closer_line(i, opener->colons)) {
                flush_md_lines(pending, out);
                std::string joined;
                RawBlock raw{opener->name, attrs_or_empty(opener->attrs_text),
                             lines_between(body, lines, i, *closer, joined), child_span(i, *closer)};
                out.push_back(resolve_raw(std::move(raw), context));
                i = *closer;
                continue;
            }
            if (auto bodyless = bodyless_opener(t)) {
                flush_md_lines(pending, out);
                RawBlock raw{std::move(bodyless->first), attrs_or_empty(bodyless->second), {}, child_span(i, i)};
                out.push_back(resolve_raw(std::move(raw), context));
                continue;
            }
        } else if (!fence && closer_length(t) >= 2) {
            continue;  // a stray closer never reaches the rendered text
        }
        pending.push_back(lines[i]);
    }
    flush_md_lines(pending, out);
    return out;
}

}  // namespace vorn_parse::blocks
