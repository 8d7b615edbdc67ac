// The directive scanner: normalise → front matter → line walk → resolve.
#include "vorn-parse/src/parse/Parse.h"

#include "vorn-parse/src/attrs/ParseAttrs.h"
#include "vorn-parse/src/block_meta/BlockMeta.h"
#include "vorn-parse/src/blocks/ResolveBlock.h"
#include "vorn-parse/src/parse/FrontMatterReader.h"
#include "vorn-parse/src/parse/LookAhead.h"
#include "vorn-parse/src/parse/OpeningDirective.h"
#include "vorn-parse/src/text/Unicode.h"

#include <optional>
#include <unordered_map>

namespace vorn_parse {
namespace {

std::string normalise(std::string_view input)
{
    const std::string valid = text::make_valid_utf8(input);
    std::string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size(); ++i) {
        if (valid[i] == '\r' && i + 1 < valid.size() && valid[i + 1] == '\n') continue;
        out.push_back(valid[i]);
    }
    return out;
}

struct OpenBlock {
    std::string name;
    AttrMap attrs;
    std::size_t colons = 0;
    std::size_t line = 0; // 1-based
    std::size_t offset = 0;
    std::size_t content_start = 0;
};

Diagnostic warning(std::string code, std::string message, const Span& span)
{
    Diagnostic d;
    d.code = std::move(code);
    d.severity = Severity::warning;
    d.message = std::move(message);
    d.span = span;
    return d;
}

std::string unclosed_message(const OpenBlock& entry)
{
    return ParseError{UnclosedBlock{entry.name, entry.line}}.display();
}

class Scanner {
public:
    Scanner(const std::string& source, ParseResult& result)
        : source_(source), lines_(text::split_lines(source)), result_(result)
    {
        trimmed_.reserve(lines_.size());
        for (const auto& line : lines_) trimmed_.push_back(text::trim(std::string_view(source_).substr(line.start, line.length)));
    }

    std::size_t read_front_matter();
    void walk(std::size_t body_start);

private:
    std::string_view slice(std::size_t from, std::size_t to) const
    {
        return from >= to ? std::string_view() : std::string_view(source_).substr(from, to - from);
    }
    // The body text of an entry up to `end`, one final LF removed.
    std::string body_until(const OpenBlock& entry, std::size_t end) const
    {
        std::string_view body = slice(entry.content_start, end);
        if (body.ends_with("\n")) body.remove_suffix(1);
        return std::string(body);
    }
    Span span_of_lines(std::size_t a, std::size_t b) const { return line_span(a, b, lines_, source_.size()); }

    void flush_markdown(std::size_t end_index);
    void on_closer(std::size_t i, std::size_t colons);
    void on_opener(std::size_t i, const OpeningDirective& opener);
    void on_text(std::size_t i);
    void close_at_end();
    void push(OpenBlock entry);
    OpenBlock pop();


    const std::string& source_;
    std::vector<text::Line> lines_;
    std::vector<std::string_view> trimmed_;
    ParseResult& result_;

    std::vector<OpenBlock> stack_;
    // Stack positions of the open entries by colon count, lowest first, so that a closer finds
    // the nearest entry of its count without walking a deep stack.
    std::unordered_map<std::size_t, std::vector<std::size_t>> open_by_count_;
    bool fenced_ = false;
    std::optional<std::pair<std::size_t, std::size_t>> pending_markdown_; // (line index, offset)
    std::optional<LookAhead> look_ahead_;
};

std::size_t Scanner::read_front_matter()
{
    if (trimmed_[0] != "---") return 0;
    std::size_t closing = 1;
    while (closing < lines_.size() && trimmed_[closing] != "---") ++closing;
    if (closing == lines_.size()) {
        Diagnostic d;
        d.code = "P002";
        d.severity = Severity::error;
        d.message = "Front matter opened with `---` but never closed";
        d.span = span_of_lines(0, 0);
        result_.diagnostics.push_back(std::move(d));
        return 0;
    }
    const std::size_t from = lines_[1].start;
    const std::size_t to = closing > 1 ? lines_[closing - 1].end() : from;
    const Span region{1, closing + 1, 0, lines_[closing].end()};
    auto outcome = vorn_parse::read_front_matter(slice(from, to), region);
    result_.doc.front_matter = std::move(outcome.front_matter);
    if (outcome.diagnostic) result_.diagnostics.push_back(std::move(*outcome.diagnostic));
    return closing + 1;
}

void Scanner::walk(std::size_t body_start)
{
    std::vector<DirectiveLine> directives;
    for (std::size_t i = body_start; i < lines_.size(); ++i) {
        const std::string_view t = trimmed_[i];
        if (t.size() < 2 || t[0] != ':') continue;
        if (const std::size_t closer = closer_length(t)) directives.push_back({i, 0, closer});
        else if (const std::size_t opener = opener_colon_count(t)) directives.push_back({i, opener, 0});
    }
    look_ahead_.emplace(std::move(directives));

    for (std::size_t i = body_start; i < lines_.size(); ++i) {
        const std::string_view t = trimmed_[i];
        if (is_fence(t)) fenced_ = !fenced_;
        if (const std::size_t colons = closer_length(t)) {
            on_closer(i, colons);
            continue;
        }
        if (t.starts_with("::")) {
            if (auto opener = opening_directive(t)) {
                const char after = t[opener->colons];
                if (!(fenced_ && (after == ' ' || after == '\t'))) {
                    on_opener(i, *opener);
                    continue;
                }
            }
        }
        on_text(i);
    }
    flush_markdown(lines_.size());
    close_at_end();
}

void Scanner::flush_markdown(std::size_t end_index)
{
    if (!pending_markdown_) return;
    const auto [b, o] = *pending_markdown_;
    pending_markdown_.reset();
    std::size_t j = end_index == 0 ? 0 : end_index - 1;
    while (j > b && j < lines_.size() && trimmed_[j].empty()) --j;
    const std::size_t p = j < lines_.size() ? lines_[j].end() : source_.size();
    const std::string_view run = slice(o, p);
    if (text::is_blank(run)) return;
    result_.doc.blocks.emplace_back(Markdown{std::string(run), Span{b + 1, j + 1, o, p}});
}

void Scanner::on_closer(std::size_t i, std::size_t colons)
{
    const text::Line& line = lines_[i];
    const auto same_count = open_by_count_.find(colons);
    if (same_count == open_by_count_.end() || same_count->second.empty()) {
        if (fenced_ || !stack_.empty()) {
            on_text(i);
            return;
        }
        flush_markdown(i);
        result_.diagnostics.push_back(warning("P006", "Closing directive with no open block at line " + std::to_string(i + 1),
                                              span_of_lines(i, i)));
        return;
    }
    const std::size_t found = same_count->second.back();
    while (stack_.size() > found + 1) {
        const OpenBlock top = pop();
        result_.diagnostics.push_back(warning("P001", unclosed_message(top), Span{top.line, i + 1, top.offset, line.end()}));
    }
    OpenBlock entry = pop();
    if (!stack_.empty()) return; // an inner block: its lines stay in the outer block's body
    std::string content = body_until(entry, line.start);
    result_.doc.blocks.emplace_back(Unknown{std::move(entry.name), std::move(entry.attrs), std::move(content),
                                            Span{entry.line, i + 1, entry.offset, line.end()}});
    pending_markdown_.reset();
}

void Scanner::on_opener(std::size_t i, const OpeningDirective& opener)
{
    const text::Line& line = lines_[i];
    if (opener.name.find("\xEF\xBF\xBD") != std::string::npos)
        result_.diagnostics.push_back(warning("P008", "Block directive name '::" + opener.name + "' at line " + std::to_string(i + 1)
                                                          + " holds bytes that are not UTF-8; the block is kept as an unknown kind",
                                              span_of_lines(i, i)));
    const bool page_like = opener.name == "page" || opener.name == "footer";
    if (!stack_.empty()) {
        OpenBlock& bottom = stack_.front();
        if (page_like && bottom.name == "page" && bottom.colons == opener.colons) {
            // A new page (or the footer) ends the open page; blocks open inside it end silently.
            std::string content = body_until(bottom, line.start);
            result_.doc.blocks.emplace_back(Unknown{std::move(bottom.name), std::move(bottom.attrs), std::move(content),
                                                    Span{bottom.line, i + 1, bottom.offset, line.start}});
            stack_.clear();
            open_by_count_.clear();
        } else {
            push(OpenBlock{opener.name, {}, opener.colons, i + 1, line.start, 0});
            return;
        }
    }

    flush_markdown(i);
    AttrMap attrs;
    auto parsed = parse_attrs(opener.attrs_text);
    if (auto* map = std::get_if<AttrMap>(&parsed)) {
        attrs = std::move(*map);
    } else {
        result_.diagnostics.push_back(warning(
            "P003", "Invalid attributes on '::" + opener.name + "': " + std::get<ParseError>(parsed).display(), span_of_lines(i, i)));
    }
    if (!page_like) {
        const auto ahead = look_ahead_->query(i, opener.colons);
        if (!ahead.closer_found && ahead.same_count_seen) {
            result_.doc.blocks.emplace_back(Unknown{opener.name, std::move(attrs), std::string(), span_of_lines(i, i)});
            pending_markdown_.reset();
            return;
        }
    }
    push(OpenBlock{opener.name, std::move(attrs), opener.colons, i + 1, line.start, std::min(line.end() + 1, source_.size())});
}

void Scanner::on_text(std::size_t i)
{
    if (stack_.empty() && !pending_markdown_) pending_markdown_ = std::make_pair(i, lines_[i].start);
}

void Scanner::close_at_end()
{
    const std::size_t last_line = lines_.size();
    while (!stack_.empty()) {
        OpenBlock entry = pop();
        const Span span{entry.line, last_line, entry.offset, source_.size()};
        result_.diagnostics.push_back(warning("P001", unclosed_message(entry), span));
        if (stack_.empty()) {
            std::string content = body_until(entry, source_.size());
            result_.doc.blocks.emplace_back(Unknown{std::move(entry.name), std::move(entry.attrs), std::move(content), span});
        }
    }
}

void Scanner::push(OpenBlock entry)
{
    open_by_count_[entry.colons].push_back(stack_.size());
    stack_.push_back(std::move(entry));
}

OpenBlock Scanner::pop()
{
    OpenBlock entry = std::move(stack_.back());
    stack_.pop_back();
    open_by_count_[entry.colons].pop_back();
    return entry;
}

} // namespace

Span line_span(std::size_t a, std::size_t b, const std::vector<text::Line>& lines, std::size_t text_length)
{
    Span span;
    span.start_line = a + 1;
    span.end_line = b + 1;
    span.start_offset = a < lines.size() ? lines[a].start : text_length;
    span.end_offset = b < lines.size() ? lines[b].end() : text_length;
    return span;
}

ParseResult scan(std::string_view input)
{
    ParseResult result;
    result.doc.source = normalise(input);
    {
        Scanner scanner(result.doc.source, result);
        const std::size_t body_start = scanner.read_front_matter();
        block_meta::begin(result.doc.source);
        scanner.walk(body_start);
    }
    return result;
}

ParseResult parse(std::string_view input)
{
    ParseResult result = scan(input);
    const blocks::ResolveContext context{0, &result.diagnostics};
    for (Block& block : result.doc.blocks)
        if (block.is<Unknown>()) block = blocks::resolve_block(std::move(block), context);
    return result;
}

} // namespace vorn_parse
