/*
 * Turns parsed blocks into a flat run of native blocks and hands them to a sink in document order.
 * Markdown first loses its heading anchors and is then cut at its pipe tables; any other block
 * goes through convert_block and arrives as one block. Table detection and the splitting of rows
 * share one cell reader, so they agree on where a cell ends. Texts reach the sink as views,
 * sometimes of a temporary string, so a sink must write or copy them before its call returns.
 */
#include "vorn-parse/src/render_native/Flatten.h"

#include "vorn-parse/src/render_html/SiteText.h"
#include "vorn-parse/src/render_native/ConvertBlock.h"
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"
#include "vorn-parse/src/text/Unicode.h"
#include "vorn-parse/src/types/Block.h"

namespace vorn_parse::render_native {

namespace {

// Returns at least one line, and a final line feed gives a last empty one: "a\nb\n" gives "a", "b"
// and "". Joining the lines with line feeds therefore restores the text exactly, which
// strip_heading_anchors relies on.
std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
}

// ":--:" passes: one colon, two dashes, one colon, and the end is reached. "--x" fails because
// something is left over.
bool is_dash_cell(std::string_view cell)
{
    std::size_t i = 0;
    while (i < cell.size() && cell[i] == ':') ++i;
    const std::size_t dashes = i;
    while (i < cell.size() && cell[i] == '-') ++i;
    // At least one dash is required, which turns away empty cells and cells of colons alone.
    if (i == dashes) return false;
    while (i < cell.size() && cell[i] == ':') ++i;
    return i == cell.size();
}

// Only a text holding "{#" can have an explicit anchor to strip.
bool has_heading_anchor_mark(std::string_view text) { return text.find("{#") != std::string_view::npos; }

std::string_view after_indent(std::string_view line) { return text::trim_start(line); }

// "## Plan" counts; "#Plan", seven hashes, or hashes with nothing after them do not.
bool is_heading_line(std::string_view line)
{
    const std::string_view s = after_indent(line);
    std::size_t hashes = 0;
    while (hashes < s.size() && s[hashes] == '#') ++hashes;
    return hashes >= 1 && hashes <= 6 && hashes < s.size() && s[hashes] == ' ';
}

} // namespace

void FlatBlockSink::table(const TableLines& lines)
{
    std::vector<std::string> headers = split_table_cells(lines.header);
    std::vector<std::vector<std::string>> rows;
    rows.reserve(lines.rows.size());
    for (std::string_view line : lines.rows) {
        rows.push_back(split_table_cells(line));
        // The header sets the width: under two headers, a row of three cells loses its third and a
        // row of one gains an empty cell.
        rows.back().resize(headers.size());
    }
    // A pipe table has no sorting, caption or total, so these take their empty values.
    // EncodingSink::table writes the same values by hand, and the two must stay in step.
    block(NativeBlock(block::DataTable{std::move(headers), std::move(rows), false, std::nullopt, {}}));
}

void BlockListSink::block(NativeBlock&& b) { out_.push_back(std::move(b)); }

void BlockListSink::markdown(std::string_view text) { out_.emplace_back(block::Markdown{std::string(text)}); }

bool has_unescaped_bar(std::string_view line)
{
    // Most lines hold no bar at all: one search settles them.
    if (line.find('|') == std::string_view::npos) return false;
    // The flag flips on each backslash, so pairs cancel out: the bar in "a \| b" is escaped, the
    // one in "a \\| b" is not.
    bool escaped = false;
    for (char c : text::trim(line)) {
        if (c == '\\') {
            escaped = !escaped;
            continue;
        }
        if (c == '|' && !escaped) return true;
        escaped = false;
    }
    return false;
}

TableCells::TableCells(std::string_view line)
{
    // Outer bars are optional: "| a | b |" and "a | b" give the same two cells.
    std::string_view s = text::trim(line);
    if (!s.empty() && s.front() == '|') s.remove_prefix(1);
    // The closing bar is dropped too, unless a backslash stands before it; "a \|" keeps its bar as
    // cell text.
    if (s == "|") s = {};
    else if (!s.empty() && s.back() == '|' && !(s.size() >= 2 && s[s.size() - 2] == '\\')) s.remove_suffix(1);
    rest_ = s;
}

bool TableCells::next(std::string_view& cell)
{
    // done_ is set while the last cell is being returned, so only the call after it reports the
    // end. That is also why an empty line still gives one cell.
    if (done_) return false;
    // A backslash takes the byte after it along, so an escaped bar never ends a cell; only "\|"
    // reads as anything else than its bytes.
    bool escaped_bar = false;
    std::size_t i = 0;
    for (; i < rest_.size(); ++i) {
        if (rest_[i] == '|') break;
        if (rest_[i] == '\\' && i + 1 < rest_.size()) escaped_bar |= rest_[++i] == '|';
    }
    const std::string_view raw = rest_.substr(0, i);
    // The bar is consumed with the cell. If nothing follows it, one more empty cell is still due,
    // so "a|" left in rest_ reads as "a" and "".
    if (i < rest_.size()) rest_.remove_prefix(i + 1);
    else done_ = true;
    if (!escaped_bar) {
        cell = text::trim(raw);
        return true;
    }
    // The buffer is reused for each cell with an escaped bar, so the view handed out lasts only
    // until the next call.
    unescaped_.clear();
    for (std::size_t k = 0; k < raw.size(); ++k) {
        // Only the backslash is skipped; the next turn of the loop appends the bar.
        if (raw[k] == '\\' && k + 1 < raw.size() && raw[k + 1] == '|') continue;
        unescaped_ += raw[k];
        // Any other escaped byte is copied together with its backslash, so the second half of "\\"
        // is not mistaken for the start of "\|".
        if (raw[k] == '\\' && k + 1 < raw.size()) unescaped_ += raw[++k];
    }
    cell = text::trim(unescaped_);
    return true;
}

std::vector<std::string> split_table_cells(std::string_view line)
{
    std::vector<std::string> cells;
    TableCells read(line);
    for (std::string_view cell; read.next(cell);) cells.emplace_back(cell);
    return cells;
}

bool is_delimiter_row(std::string_view line)
{
    // Without this test a plain "---" line would pass as a delimiter row of one cell.
    if (!has_unescaped_bar(line)) return false;
    TableCells read(line);
    for (std::string_view cell; read.next(cell);)
        if (!is_dash_cell(cell)) return false;
    return true;
}

void each_line_outside_fences(std::string_view text, const std::function<void(std::string_view line, bool heading)>& f)
{
    std::string_view fence; // the opening three characters while inside a fence
    for (std::string_view line : split_lines(text)) {
        const std::string_view s = after_indent(line);
        if (!fence.empty()) {
            // Only the same three characters close a fence, so tildes inside a backtick fence are
            // content. A fence left open runs to the end of the text, and no later line counts as
            // a heading.
            if (s.substr(0, 3) == fence) fence = {};
            f(line, false);
            continue;
        }
        if (s.starts_with("```") || s.starts_with("~~~")) {
            fence = s.substr(0, 3);
            f(line, false);
            continue;
        }
        f(line, is_heading_line(line));
    }
}

std::string strip_heading_anchors(std::string_view text)
{
    if (!has_heading_anchor_mark(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    bool first = true;
    each_line_outside_fences(text, [&](std::string_view line, bool heading) {
        // The line feed goes before every line but the first, so the output gains none at its end.
        if (!first) out += '\n';
        first = false;
        if (heading) {
            // Only the heading text is kept and the anchor is dropped. A heading without an
            // explicit anchor falls through and is copied whole.
            if (auto split = render_html::split_explicit_anchor(line)) {
                out += split->first;
                return;
            }
        }
        out += line;
    });
    return out;
}

HeadlineAnchor split_headline_anchor(const std::optional<std::string>& headline)
{
    if (!headline) return {};
    if (auto split = render_html::split_explicit_anchor(*headline))
        return {std::move(split->first), std::move(split->second)};
    // Without an anchor the headline is returned unchanged.
    return {headline, std::nullopt};
}

void expand_markdown_tables(std::string_view text, std::vector<NativeBlock>& out)
{
    BlockListSink sink(out);
    expand_markdown_tables(text, sink);
}

void expand_markdown_tables(std::string_view text, FlatBlockSink& out)
{
    const std::vector<std::string_view> lines = split_lines(text);
    // A table needs two lines: one with an unescaped bar and a delimiter row right below it. The
    // last line can therefore never start one.
    auto starts_table = [&](std::size_t i) {
        return i + 1 < lines.size() && has_unescaped_bar(lines[i]) && is_delimiter_row(lines[i + 1]);
    };
    // A text without a table is passed on whole, with its blank edge lines, and even when it is
    // empty. Only a text that gets cut has its runs trimmed.
    bool any_table = false;
    for (std::size_t i = 0; i + 1 < lines.size() && !any_table; ++i) any_table = starts_table(i);
    if (!any_table) {
        out.markdown(text);
        return;
    }

    // The lines are views of `text` cut at its line feeds, so a run of them is the one stretch of
    // `text` from the first line's start to the last line's end.
    std::size_t pending_from = 0; // pending lines are [pending_from, i)
    // Sends the pending lines without the blank ones at either end, and nothing if all are blank.
    // Two tables parted by blank lines thus get no empty Markdown block between them.
    auto flush = [&](std::size_t to) {
        std::size_t first = pending_from, last = to;
        while (first < last && text::is_blank(lines[first])) ++first;
        while (last > first && text::is_blank(lines[last - 1])) --last;
        if (first == last) return;
        const char* from = lines[first].data();
        out.markdown(std::string_view(from, std::size_t(lines[last - 1].data() + lines[last - 1].size() - from)));
    };
    std::size_t i = 0;
    while (i < lines.size()) {
        if (!starts_table(i)) {
            ++i;
            continue;
        }
        // The text before the table must go out first to keep document order. For "Intro",
        // "|a|b|", "|-|-|", "|1|2|", "", "End", this sends "Intro" at i = 1; j then stops at 4,
        // the table gets one row, and the last flush sends "End".
        flush(i);
        std::size_t j = i + 2;
        while (j < lines.size() && has_unescaped_bar(lines[j])) ++j;
        // The rows are a span over the local list of lines, valid only while this function runs.
        out.table({lines[i], std::span(lines).subspan(i + 2, j - (i + 2))});
        i = j;
        pending_from = j;
    }
    flush(lines.size());
}

void convert_block_flat(const Block& block, std::uint32_t depth, FlatBlockSink& out)
{
    if (const auto* md = block.get_if<Markdown>()) {
        // Most Markdown has no explicit anchor; it is cut where it lies, without a copy.
        if (has_heading_anchor_mark(md->content)) expand_markdown_tables(strip_heading_anchors(md->content), out);
        else expand_markdown_tables(md->content, out);
        return;
    }
    // The depth matters only on this path; Markdown is flattened the same way at every depth.
    out.block(convert_block(block, depth));
}

void convert_block_flat(const Block& block, std::uint32_t depth, std::vector<NativeBlock>& out)
{
    BlockListSink sink(out);
    convert_block_flat(block, depth, sink);
}

} // namespace vorn_parse::render_native
