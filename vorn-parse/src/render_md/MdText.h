#pragma once
// The shared conventions of the Markdown fallback: line lists, the lines of a text, pipe tables,
// code fences and numbers. Every rule writes through these so that tables and fences stay whole.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn_parse::render_md {

// A rule's output before joining: one element per line, "" for a blank line.
using Lines = std::vector<std::string>;

std::string join(const std::vector<std::string>& parts, std::string_view separator);
// Lines joined with "\n".
std::string join_lines(const Lines& lines);
// Without leading and trailing Unicode white space.
std::string trimmed(std::string_view text);

// The lines of a field: split at LF, one CR before the LF dropped, nothing after a final LF,
// no line at all for the empty text.
std::vector<std::string_view> text_lines(std::string_view text);
// `prefix` + each line of `text`.
void push_prefixed(Lines& out, std::string_view prefix, std::string_view text);

// A table cell as written between the " | " separators: every "|" that is not escaped already
// becomes "\|" so the cell never splits into more columns, and a CR or LF becomes a space so the
// row stays one line; every other byte stays.
std::string table_cell(std::string_view text);
// "| a | b |": the cells escaped, joined with " | ".
std::string table_row(const std::vector<std::string>& cells);
// "| --- | --- |" with one "---" per column.
std::string table_rule(std::size_t columns);
// Header line and rule line, then one line per row (rows written with as many cells as they have).
void push_pipe_table(Lines& out, const std::vector<std::string>& headers,
                     const std::vector<std::vector<std::string>>& rows);

// The backquote run that opens and closes a fence around `content`: one longer than the longest
// run that starts a content line (after up to three spaces), and at least three.
std::string fence_marker(std::string_view content);
// Marker + info, LF, content, LF, marker.
std::string fence(std::string_view info, std::string_view content);
// A fence built line by line: `lines` are its content lines.
void push_fenced(Lines& out, std::string_view info, const Lines& lines);

// Shortest decimal that reads back the same, without exponent ("3", "2.5").
std::string number(double value);

// "text" or "" for an absent value.
inline const std::string& opt(const std::optional<std::string>& value)
{
    static const std::string empty;
    return value ? *value : empty;
}

} // namespace vorn_parse::render_md
