/*
 * Turns the lines of a block body into a header row and data rows. Each line is trimmed, blank
 * lines and delimiter rows are dropped, and the remaining ones are cut into cells by data_row. A
 * one-way flag sends the first of them to the headers and the later ones to the rows. Nothing is
 * reported for uneven rows, so readers must check a row's size before indexing it by header.
 */
#include "vorn-parse/src/blocks/PipeTable.h"

#include "vorn-parse/src/text/Lines.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::blocks {
namespace {

std::string_view strip_pipes(std::string_view s)
{
    while (!s.empty() && s.front() == '|') s.remove_prefix(1);
    while (!s.empty() && s.back() == '|') s.remove_suffix(1);
    return s;
}

// "| :-- | --- |" is cut into ":--" and "---" and counts as a delimiter row. An empty cell between
// two bars passes too, but a line of bars alone is left empty by the stripping and is read as
// data.
bool is_delimiter_row(std::string_view trimmed)
{
    const std::string_view inner = text::trim(strip_pipes(trimmed));
    if (inner.empty()) return false;
    // Every cell (trimmed) must be made of "-" and ":" only: a blank inside a cell breaks that.
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = inner.find('|', start);
        const std::string_view cell = text::trim(inner.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        for (char c : cell)
            if (c != '-' && c != ':') return false;
        if (bar == std::string_view::npos) return true;
        start = bar + 1;
    }
}

std::vector<std::string> data_row(std::string_view trimmed)
{
    std::string_view s = trimmed;
    // Just one pipe goes from each end, unlike strip_pipes, so that empty outer cells survive: "||
    // b |" gives "" and "b".
    if (s.starts_with("|")) s.remove_prefix(1);
    if (s.ends_with("|")) s.remove_suffix(1);
    std::vector<std::string> cells;
    std::string cell;
    // A flag, not a counter: guards do not nest, and one left open keeps the rest of the row in a
    // single cell. The marks stay in the cell text, so "a | «x|y»" gives "a" and "«x|y»".
    bool guarded = false;
    constexpr std::string_view open = "\u00AB", close = "\u00BB";
    for (std::size_t i = 0; i < s.size();) {
        const std::string_view rest = s.substr(i);
        if (rest.starts_with(open)) {
            cell.append(open);
            guarded = true;
            i += open.size();
        } else if (rest.starts_with(close)) {
            cell.append(close);
            guarded = false;
            i += close.size();
        } else if (s[i] == '|' && !guarded) {
            cells.emplace_back(text::trim(cell));
            cell.clear();
            ++i;
        } else {
            // Copying single bytes keeps UTF-8 intact, since no byte of a multi-byte character
            // equals "|".
            cell.push_back(s[i]);
            ++i;
        }
    }
    // The last cell has no pipe after it and is added here, so even an empty row yields one cell.
    cells.emplace_back(text::trim(cell));
    return cells;
}

} // namespace

TableContent parse_table_content(std::string_view body)
{
    TableContent table;
    bool have_headers = false;
    for (const std::string_view line : text::body_lines(body)) {
        const std::string_view t = text::trim(line);
        if (t.empty() || is_delimiter_row(t)) continue;
        auto cells = data_row(t);
        if (!have_headers) {
            table.headers = std::move(cells);
            have_headers = true;
        } else {
            table.rows.push_back(std::move(cells));
        }
    }
    return table;
}

} // namespace vorn_parse::blocks
