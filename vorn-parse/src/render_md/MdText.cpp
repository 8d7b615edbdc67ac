/*
 * These helpers build Markdown text for the block rules, either as one string or as a list of
 * lines that join_lines later glues together. Table output goes cell by cell through table_cell,
 * so escaping happens in one place for header and body rows alike. Both fence writers first ask
 * fence_marker for a backquote run that the content cannot close, then put the same run above and
 * below. No state is kept between calls.
 */
#include "vorn-parse/src/render_md/MdText.h"

#include "vorn-parse/src/text/Decimal.h"
#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"

#include <algorithm>

namespace vorn_parse::render_md {

std::string join(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string join_lines(const Lines& lines) { return join(lines, "\n"); }

std::string trimmed(std::string_view text) { return std::string(text::trim(text)); }

std::vector<std::string_view> text_lines(std::string_view text) { return text::body_lines(text); }

// An empty text has no lines, so nothing is added, not even a bare prefix.
void push_prefixed(Lines& out, std::string_view prefix, std::string_view text)
{
    for (const std::string_view line : text_lines(text)) {
        std::string l(prefix);
        l += line;
        out.push_back(std::move(l));
    }
}

std::string table_cell(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t backslashes = 0; // the run just before the current byte
    for (char c : text) {
        // A bar after an odd run of backslashes is escaped already; any other bar gets one.
        if (c == '|' && backslashes % 2 == 0) out += '\\';
        // The count restarts at any other byte, so only backslashes touching the bar matter:
        // `a\|b` stays as it is, while in `a\\|b` the two backslashes pair up and the bar gets its
        // own.
        backslashes = c == '\\' ? backslashes + 1 : 0;
        // A line break, even a lone CR, would end the row for any reader: it reads as a space.
        out += c == '\r' || c == '\n' ? ' ' : c;
    }
    return out;
}

std::string table_row(const std::vector<std::string>& cells)
{
    std::string out = "| ";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) out += " | ";
        out += table_cell(cells[i]);
    }
    return out + " |";
}

std::string table_rule(std::size_t columns)
{
    std::string out = "| ";
    for (std::size_t i = 0; i < columns; ++i) out += i ? " | ---" : "---";
    return out + " |";
}

void push_pipe_table(Lines& out, const std::vector<std::string>& headers,
                     const std::vector<std::vector<std::string>>& rows)
{
    out.push_back(table_row(headers));
    out.push_back(table_rule(headers.size()));
    for (const auto& row : rows) out.push_back(table_row(row));
}

std::string fence_marker(std::string_view content)
{
    std::size_t longest = 0;
    for (const std::string_view line : text::body_lines(content)) {
        std::size_t i = 0;
        while (i < line.size() && i < 3 && line[i] == ' ') ++i;
        std::size_t run = 0;
        while (i + run < line.size() && line[i + run] == '`') ++run;
        longest = std::max(longest, run);
    }
    // A longest run of 4 gives a marker of 5; no run at all still gives 3.
    return std::string(std::max<std::size_t>(3, longest + 1), '`');
}

std::string fence(std::string_view info, std::string_view content)
{
    const std::string marker = fence_marker(content);
    std::string out = marker;
    out += info;
    out += '\n';
    out += content;
    out += '\n';
    out += marker;
    return out;
}

void push_fenced(Lines& out, std::string_view info, const Lines& lines)
{
    // An element of `lines` may itself hold several lines, so the list is joined first and each
    // real line is measured.
    const std::string marker = fence_marker(join_lines(lines));
    out.push_back(marker + std::string(info));
    out.insert(out.end(), lines.begin(), lines.end());
    out.push_back(marker);
}

std::string number(double value) { return text::write_decimal(value); }

} // namespace vorn_parse::render_md
