// The directive scanner: normalise → front matter → line walk → resolve.
#include "vorn-parse/src/parse/Parse.h"

#include "vorn-parse/src/attrs/ParseAttrs.h"
#include "vorn-parse/src/block_meta/BlockMeta.h"
#include "vorn-parse/src/blocks/AttrReaders.h"
#include "vorn-parse/src/blocks/ResolveBlock.h"
#include "vorn-parse/src/blocks/containers/CloserIndex.h"
#include "vorn-parse/src/parse/FrontMatterReader.h"
#include "vorn-parse/src/parse/LookAhead.h"
#include "vorn-parse/src/parse/OpeningDirective.h"
#include "vorn-parse/src/text/Unicode.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace vorn_parse {
namespace {

// An open block of the walk. Only the outermost one becomes a block of its own, so its attribute
// text is kept beside the stack (Scanner::bottom_attrs_), and the name is a view of the source: a
// hostile text can be nothing but openers, and each costs this record until it is closed.
struct OpenBlock {
    std::string_view name;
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
    return ParseError{UnclosedBlock{std::string(entry.name), entry.line}}.display();
}

// The lines of the text one after another: where each starts, its length and its trimmed text.
// Nothing per line is kept, so the walk's memory does not grow with the number of lines.
class LineCursor {
public:
    LineCursor(std::string_view text, std::size_t index, std::size_t start) : text_(text), index_(index), start_(start)
    {
        measure();
    }

    bool done() const { return start_ > text_.size(); }
    std::size_t index() const { return index_; }
    std::size_t start() const { return start_; }
    std::size_t end() const { return start_ + length_; }
    // Trimmed, for lines that may be directives or fences; for other lines only blank or not.
    std::string_view trimmed() const { return trimmed_; }
    std::string_view fully_trimmed() const { return text::trim(text_.substr(start_, length_)); }
    void next()
    {
        start_ = end() + 1;
        ++index_;
        measure();
    }

private:
    void measure()
    {
        if (done()) return;
        const void* nl = std::memchr(text_.data() + start_, '\n', text_.size() - start_);
        length_ = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text_.data()) - start_ : text_.size() - start_;
        trimmed_ = directive_trim(text_.substr(start_, length_));
    }

    std::string_view text_;
    std::size_t index_;
    std::size_t start_;
    std::size_t length_ = 0;
    std::string_view trimmed_;
};

// A block the walk cut out, before it becomes a record: a Markdown run is its span alone (its text
// is that stretch of the source), a directive block its name, attribute text and body in the
// source. Far smaller than a Block, so that holding every cut beside the document's list, made
// once at its exact size, costs a fraction of that list. The attributes are read into their map
// only when the block is resolved: the walk checks them, for its diagnostic, without building one,
// so that each map is made just before its grammar reads it and its nodes serve the next block.
struct Cut {
    static constexpr std::uint8_t kMarkdown = 0, kDirective = 1;
    Span span;
    std::string_view name;
    std::string_view attrs; // empty when the opener has none or they cannot be read
    std::string_view body;
    std::uint8_t form = kMarkdown;
};

// Items in chunks of a fixed size, taken back in the order they came: no growing array moves them
// again and again, and each chunk is freed as soon as its last item is taken.
template <typename T>
class ChunkQueue {
public:
    std::size_t size() const { return size_; }
    void push(T item)
    {
        if (chunks_.empty() || chunks_.back().size() == kChunk) chunks_.emplace_back().reserve(kChunk);
        chunks_.back().push_back(std::move(item));
        ++size_;
    }
    T take()
    {
        T item = std::move(chunks_[chunk_][at_]);
        if (++at_ == chunks_[chunk_].size()) {
            std::vector<T>().swap(chunks_[chunk_++]);
            at_ = 0;
        }
        return item;
    }

private:
    static constexpr std::size_t kChunk = 256;
    std::vector<std::vector<T>> chunks_;
    std::size_t size_ = 0;
    std::size_t chunk_ = 0;
    std::size_t at_ = 0;
};

// The blocks of a walk, as cuts, in order.
class Cuts {
public:
    void push(const Cut& cut) { cuts_.push(cut); }
    // Appends the block `make(cut)` gives for every cut, in order.
    template <typename Make>
    void drain_into(std::vector<Block>& out, Make&& make)
    {
        out.reserve(out.size() + cuts_.size());
        for (std::size_t n = cuts_.size(); n > 0; --n) out.push_back(make(cuts_.take()));
    }

private:
    ChunkQueue<Cut> cuts_;
};

class Scanner {
public:
    Scanner(const std::string& source, ParseResult& result, Cuts& cuts) : source_(source), result_(result), cuts_(cuts)
    {
    }

    // The index and offset of the first body line.
    std::pair<std::size_t, std::size_t> read_front_matter();
    void walk(std::size_t body_line, std::size_t body_offset);

private:
    std::string_view slice(std::size_t from, std::size_t to) const
    {
        return from >= to ? std::string_view() : std::string_view(source_).substr(from, to - from);
    }
    // The body text of an entry up to `end`, one final LF removed.
    std::string_view body_until(const OpenBlock& entry, std::size_t end) const
    {
        std::string_view body = slice(entry.content_start, end);
        if (body.ends_with("\n")) body.remove_suffix(1);
        return body;
    }
    void add_raw(std::string_view name, std::string_view attrs, std::string_view body, const Span& span)
    {
        cuts_.push(Cut{span, name, attrs, body, Cut::kDirective});
    }
    static Span line_alone(const LineCursor& line)
    {
        return Span{line.index() + 1, line.index() + 1, line.start(), line.end()};
    }

    void flush_markdown();
    void on_closer(const LineCursor& line, std::size_t colons);
    void on_opener(const LineCursor& line, const OpenerView& opener);
    void on_text(const LineCursor& line);
    void close_at_end(std::size_t line_count);
    void reserve_diagnostics(std::size_t more);
    void push(OpenBlock entry);
    OpenBlock pop();

    const std::string& source_;
    ParseResult& result_;
    Cuts& cuts_;

    std::vector<OpenBlock> stack_;
    std::string_view bottom_attrs_; // of stack_.front(), when they can be read
    // Stack positions of the open entries by colon count, lowest first, so that a closer finds
    // the nearest entry of its count without walking a deep stack.
    std::unordered_map<std::size_t, std::vector<std::size_t>> open_by_count_;
    bool fenced_ = false;

    // The pending Markdown run: its first line (index, start and end offsets) and its last line
    // that is not blank (index and end offset), which ends the run's block.
    struct PendingRun {
        std::size_t line = 0;
        std::size_t start = 0;
        std::optional<std::pair<std::size_t, std::size_t>> last_text;
    };
    std::optional<PendingRun> pending_markdown_;
    std::optional<LookAhead> look_ahead_;
};

std::pair<std::size_t, std::size_t> Scanner::read_front_matter()
{
    LineCursor first(source_, 0, 0);
    if (first.fully_trimmed() != "---") return {0, 0};
    LineCursor closing = first;
    closing.next();
    const std::size_t from = closing.done() ? source_.size() : closing.start();
    std::size_t to = from;
    while (!closing.done() && closing.fully_trimmed() != "---") {
        to = closing.end();
        closing.next();
    }
    if (closing.done()) {
        Diagnostic d;
        d.code = "P002";
        d.severity = Severity::error;
        d.message = "Front matter opened with `---` but never closed";
        d.span = line_alone(first);
        result_.diagnostics.push_back(std::move(d));
        return {0, 0};
    }
    const Span region{1, closing.index() + 1, 0, closing.end()};
    auto outcome = vorn_parse::read_front_matter(slice(from, to), region);
    result_.doc.front_matter = std::move(outcome.front_matter);
    if (outcome.diagnostic) result_.diagnostics.push_back(std::move(*outcome.diagnostic));
    closing.next();
    return {closing.index(), closing.done() ? source_.size() + 1 : closing.start()};
}

void Scanner::walk(std::size_t body_line, std::size_t body_offset)
{
    // The look-ahead sees the directive lines the walk will act on: inside a fence, an opener
    // written with a blank after its colons is text, so it is left out.
    std::vector<DirectiveLine> directives;
    bool fenced = false;
    for (LineCursor line(source_, body_line, body_offset); !line.done(); line.next()) {
        const std::string_view t = line.trimmed();
        if (is_fence(t)) fenced = !fenced;
        if (t.size() < 2 || t[0] != ':') continue;
        if (const std::size_t closer = closer_length(t)) {
            directives.push_back(DirectiveLine::closer_line(line.index(), closer));
        } else if (const std::size_t opener = opener_colon_count(t)) {
            if (!(fenced && (t[opener] == ' ' || t[opener] == '\t'))) directives.push_back(DirectiveLine::opener_line(line.index(), opener));
        }
    }
    look_ahead_.emplace(std::move(directives));

    std::size_t line_count = body_line;
    for (LineCursor line(source_, body_line, body_offset); !line.done(); line.next()) {
        line_count = line.index() + 1;
        const std::string_view t = line.trimmed();
        if (is_fence(t)) fenced_ = !fenced_;
        if (const std::size_t colons = closer_length(t)) {
            on_closer(line, colons);
            continue;
        }
        if (t.starts_with("::")) {
            // An opener inside a block is only pushed: its attributes are read by the block's grammar.
            if (const auto opener = opener_view(t, /*read_attrs=*/false)) {
                const char after = t[opener->colons];
                if (!(fenced_ && (after == ' ' || after == '\t'))) {
                    on_opener(line, *opener);
                    continue;
                }
            }
        }
        on_text(line);
    }
    flush_markdown();
    close_at_end(line_count);
}

void Scanner::flush_markdown()
{
    if (!pending_markdown_) return;
    const PendingRun run = *pending_markdown_;
    pending_markdown_.reset();
    if (!run.last_text) return; // blank lines only
    const auto [j, p] = *run.last_text;
    cuts_.push(Cut{Span{run.line + 1, j + 1, run.start, p}, {}, {}, {}, Cut::kMarkdown});
}

void Scanner::on_closer(const LineCursor& line, std::size_t colons)
{
    const std::size_t i = line.index();
    const auto same_count = open_by_count_.find(colons);
    if (same_count == open_by_count_.end() || same_count->second.empty()) {
        if (fenced_ || !stack_.empty()) {
            on_text(line);
            return;
        }
        flush_markdown();
        result_.diagnostics.push_back(warning("P006", "Closing directive with no open block at line " + std::to_string(i + 1),
                                              line_alone(line)));
        return;
    }
    const std::size_t found = same_count->second.back();
    reserve_diagnostics(stack_.size() - found - 1);
    while (stack_.size() > found + 1) {
        const OpenBlock top = pop();
        result_.diagnostics.push_back(warning("P001", unclosed_message(top), Span{top.line, i + 1, top.offset, line.end()}));
    }
    OpenBlock entry = pop();
    if (!stack_.empty()) return; // an inner block: its lines stay in the outer block's body
    add_raw(entry.name, bottom_attrs_, body_until(entry, line.start()), Span{entry.line, i + 1, entry.offset, line.end()});
    pending_markdown_.reset();
}

void Scanner::on_opener(const LineCursor& line, const OpenerView& opener)
{
    const std::size_t i = line.index();
    if (opener.name.find("\xEF\xBF\xBD") != std::string_view::npos)
        result_.diagnostics.push_back(warning("P008", "Block directive name '::" + std::string(opener.name) + "' at line " + std::to_string(i + 1)
                                                          + " holds bytes that are not UTF-8; the block is kept as an unknown kind",
                                              line_alone(line)));
    const bool page_like = opener.name == "page" || opener.name == "footer";
    if (!stack_.empty()) {
        OpenBlock& bottom = stack_.front();
        if (page_like && bottom.name == "page" && bottom.colons == opener.colons) {
            // A new page (or the footer) ends the open page; blocks open inside it end silently.
            add_raw(bottom.name, bottom_attrs_, body_until(bottom, line.start()),
                    Span{bottom.line, i + 1, bottom.offset, line.start()});
            stack_.clear();
            open_by_count_.clear();
        } else {
            push(OpenBlock{opener.name, opener.colons, i + 1, line.start(), 0});
            return;
        }
    }

    flush_markdown();
    std::string_view attrs = opener_attrs_text(line.trimmed(), opener);
    if (auto error = attrs_error(attrs)) {
        result_.diagnostics.push_back(
            warning("P003", "Invalid attributes on '::" + std::string(opener.name) + "': " + error->display(), line_alone(line)));
        attrs = {};
    }
    if (!page_like) {
        const auto ahead = look_ahead_->query(i, opener.colons);
        if (!ahead.closer_found && ahead.same_count_seen) {
            add_raw(opener.name, attrs, {}, line_alone(line));
            pending_markdown_.reset();
            return;
        }
    }
    bottom_attrs_ = attrs;
    push(OpenBlock{opener.name, opener.colons, i + 1, line.start(), std::min(line.end() + 1, source_.size())});
}

void Scanner::on_text(const LineCursor& line)
{
    if (!stack_.empty()) return; // a line of the open block's body
    if (!pending_markdown_) pending_markdown_ = PendingRun{line.index(), line.start(), std::nullopt};
    if (!line.trimmed().empty()) pending_markdown_->last_text = std::make_pair(line.index(), line.end());
}

void Scanner::close_at_end(std::size_t last_line)
{
    reserve_diagnostics(stack_.size());
    while (!stack_.empty()) {
        OpenBlock entry = pop();
        const Span span{entry.line, last_line, entry.offset, source_.size()};
        result_.diagnostics.push_back(warning("P001", unclosed_message(entry), span));
        if (stack_.empty()) {
            add_raw(entry.name, bottom_attrs_, body_until(entry, source_.size()), span);
        }
    }
}

void Scanner::reserve_diagnostics(std::size_t more)
{
    // Many blocks left open at once (a hostile text can open one per line) are reported together:
    // room for all of them at once instead of a list that doubles past its need. A batch smaller
    // than the list leaves the growth to the vector, so small batches stay amortised.
    auto& list = result_.diagnostics;
    if (more >= list.size() && list.size() + more > list.capacity()) list.reserve(list.size() + more);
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

namespace {

// The cuts' views point into `result.doc.source`, so the result is filled in place.
void scan_into(std::string_view input, ParseResult& result, Cuts& cuts)
{
    result.doc.source = text::normalise_source(input);
    Scanner scanner(result.doc.source, result, cuts);
    const auto [body_line, body_offset] = scanner.read_front_matter();
    block_meta::begin(result.doc.source);
    scanner.walk(body_line, body_offset);
}

Markdown markdown_of(const Cut& cut, std::string_view source)
{
    return Markdown{std::string(source.substr(cut.span.start_offset, cut.span.end_offset - cut.span.start_offset)), cut.span};
}

} // namespace

ParseResult scan(std::string_view input)
{
    ParseResult result;
    Cuts cuts;
    scan_into(input, result, cuts);
    const std::string_view source = result.doc.source;
    cuts.drain_into(result.doc.blocks, [&](const Cut& cut) -> Block {
        if (cut.form == Cut::kMarkdown) return markdown_of(cut, source);
        return Unknown{std::string(cut.name), blocks::attrs_or_empty(cut.attrs), std::string(cut.body), cut.span};
    });
    return result;
}

ParseResult parse(std::string_view input)
{
    ParseResult result;
    Cuts cuts;
    scan_into(input, result, cuts);
    // Each directive block is resolved as it moves into the document, in order, after the whole
    // walk (so the walk's diagnostics come first, as they always have).
    const blocks::ResolveContext context{0, &result.diagnostics};
    const blocks::SourceClosersScope closers(result.doc.source);
    const std::string_view source = result.doc.source;
    cuts.drain_into(result.doc.blocks, [&](const Cut& cut) -> Block {
        if (cut.form == Cut::kMarkdown) return markdown_of(cut, source);
        return blocks::resolve_raw({std::string(cut.name), blocks::attrs_or_empty(cut.attrs), cut.body, cut.span}, context);
    });
    return result;
}

} // namespace vorn_parse
