#include "vorn-parse/src/blocks/containers/PageChildren.h"

#include "vorn-parse/src/blocks/BodyText.h"
#include "vorn-parse/src/blocks/containers/CloserIndex.h"
#include "vorn-parse/src/text/Lines.h"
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

// The lines strictly between the `opener` and `closer` lines joined with line feeds. That is the
// stretch of the body itself unless a carriage return was dropped before one of its line feeds;
// only then is the text joined into `storage`.
std::string_view lines_between(std::string_view body, const text::BodyLineCursor& opener,
                               const text::BodyLineCursor& closer, std::string& storage) {
    if (closer.index() <= opener.index() + 1) return {};
    const std::size_t from = opener.next_start();
    std::string_view stretch = body.substr(from, closer.start() - 1 - from);
    if (stretch.ends_with('\r')) stretch.remove_suffix(1); // the last line's, before its line feed
    if (stretch.find('\r') == std::string_view::npos) return stretch;
    for (text::BodyLineCursor line(body, opener.index() + 1, from); line.index() < closer.index(); line.next()) {
        if (line.index() > opener.index() + 1) storage.push_back('\n');
        storage.append(line.line());
    }
    return storage;
}

// The children of the bodies being read, innermost last. A body's children are gathered at the
// top and moved into a list of their exact size when the body is done, so that no list of
// 256-byte blocks grows child by child; the children of a nested body are gathered and taken away
// above them before the body's own next child is added.
class ChildStack {
public:
    explicit ChildStack(std::vector<Block>& all) : all_(all), base_(all.size()) {}
    ~ChildStack()
    {
        all_.erase(all_.begin() + static_cast<std::ptrdiff_t>(base_), all_.end());
        // A huge body leaves no huge stack behind on the thread.
        if (base_ == 0 && all_.capacity() > kKept) std::vector<Block>().swap(all_);
    }
    ChildStack(const ChildStack&) = delete;
    ChildStack& operator=(const ChildStack&) = delete;

    std::vector<Block>& list() { return all_; }
    std::vector<Block> take()
    {
        std::vector<Block> out;
        out.reserve(all_.size() - base_);
        for (std::size_t i = base_; i < all_.size(); ++i) out.push_back(std::move(all_[i]));
        return out;
    }

private:
    static constexpr std::size_t kKept = 256;
    std::vector<Block>& all_;
    std::size_t base_;
};

std::vector<Block>& gathered_children()
{
    thread_local std::vector<Block> all;
    return all;
}

}  // namespace

std::vector<Block> parse_page_children_at(std::string_view body, BodyBase base,
                                          const ResolveContext& context) {
    ChildStack children(gathered_children());
    std::vector<Block>& out = children.list();
    auto child_span = [&](const text::BodyLineCursor& first, const text::BodyLineCursor& last) {
        if (!base) return Span{};
        return Span{base->second + first.index(), base->second + last.index(), base->first + first.start(),
                    base->first + last.start() + last.line().size()};
    };

    // Read only once the body turns out to hold an opener: a body of text needs no closers.
    std::optional<BodyClosers> closers;
    PendingLines pending;
    bool fence = false;
    for (text::BodyLineCursor line(body); !line.done(); line.next()) {
        std::string_view t = directive_trim(line.line());
        if (is_fence(t)) fence = !fence;
        if (const auto opener = opener_view(t);
            opener && (!fence || directive_name_start(t, opener->colons) == opener->colons)) {
            if (!closers) closers.emplace(body, base ? std::optional<std::size_t>(base->first) : std::nullopt);
            if (const auto closer = closers->closer_line_start(line.index(), line.start(), opener->colons)) {
                flush_md_lines(pending, out);
                const text::BodyLineCursor closing(body, closer->first, closer->second);
                std::string joined;
                RawBlock raw{std::string(opener->name), attrs_or_empty(opener->attrs_text),
                             lines_between(body, line, closing, joined), child_span(line, closing)};
                out.push_back(resolve_raw(std::move(raw), context));
                line = closing;
                continue;
            }
            if (auto bodyless = bodyless_opener(t)) {
                flush_md_lines(pending, out);
                RawBlock raw{std::move(bodyless->first), attrs_or_empty(bodyless->second), {}, child_span(line, line)};
                out.push_back(resolve_raw(std::move(raw), context));
                continue;
            }
        } else if (!fence && closer_length(t) >= 2) {
            continue;  // a stray closer never reaches the rendered text
        }
        pending.add(line.line());
    }
    flush_md_lines(pending, out);
    return children.take();
}

}  // namespace vorn_parse::blocks
