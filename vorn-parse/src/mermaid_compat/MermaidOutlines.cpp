// Mermaid mind maps, kanban boards and quadrant charts: one native line per statement, with the
// structure of mind maps and boards read from indentation.
#include <array>

#include "vorn-parse/src/mermaid_compat/MermaidWalk.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::mermaid_compat {

namespace {

struct BracketPair {
    std::string_view open, close;
};

// Doubled pairs come first, or `root((Core))` would yield `(Core)`.
constexpr std::array<BracketPair, 4> kMindBrackets{{{"((", "))"}, {"{{", "}}"}, {"[", "]"}, {"(", ")"}}};

// Takes the text from the first opener to the last closer of a pair, so an identifier in front is
// dropped and nested brackets stay: `a[x [y] z]` gives `x [y] z`. If no pair encloses visible
// text, the whole statement is the label.
std::string mind_node_text(std::string_view s)
{
    for (const auto& pair : kMindBrackets) {
        const std::size_t open = s.find(pair.open);
        if (open == std::string_view::npos) continue;
        const std::size_t from = open + pair.open.size();
        const std::size_t close = s.rfind(pair.close);
        // In `x) (y` the closer precedes the opener, and the length below would wrap around.
        if (close == std::string_view::npos || close < from) continue;
        const std::string_view inside = s.substr(from, close - from);
        if (!text::is_blank(inside)) return clean_label(inside);
    }
    return clean_label(s);
}

} // namespace

std::string kanban_label(std::string_view line)
{
    const std::string_view t = text::trim(line);
    const std::size_t open = t.find('[');
    const std::size_t close = t.rfind(']');
    // Both `npos` tests are needed: a missing "]" would otherwise compare as greater than any
    // opener.
    if (open != std::string_view::npos && close != std::string_view::npos && open < close)
        return clean_label(t.substr(open + 1, close - open - 1));
    return clean_label(t);
}

namespace detail {

void MindmapFamily::statement(Walk& walk, std::size_t line, std::string_view raw, std::string_view s)
{
    if (s.starts_with("::icon")) return walk.note(line, "::icon");
    // Measured on the raw line, which still has its leading white space.
    const std::size_t indent = text::leading_white_space(raw);
    while (!widths_.empty() && widths_.back() > indent) widths_.pop_back();
    // The open widths stay strictly increasing. After indents 0, 4 and 8, an indent of 2 closes 8
    // and 4 and is pushed itself, giving depth 1.
    if (widths_.empty() || widths_.back() != indent) widths_.push_back(indent);
    // At least one width is open here, so this cannot wrap; the first node has depth 0 whatever
    // its indent.
    const std::size_t depth = widths_.size() - 1;
    walk.write(std::string(2 * depth, ' ') + mind_node_text(s));
}

void KanbanFamily::statement(Walk& walk, std::size_t line, std::string_view raw, std::string_view s)
{
    if (s.starts_with("@{")) return walk.note(line, "card metadata");
    // Mermaid boards often indent their columns too: a card is indented deeper than its column.
    const std::size_t indent = text::leading_white_space(raw);
    // The first statement is always a column, as no indent is set yet. With a column at 2, a line
    // at 4 is a card and a line at 2 or less starts the next column.
    if (column_indent_ && indent > *column_indent_) return walk.write("  " + kanban_label(raw));
    walk.write("column " + kanban_label(raw));
    column_indent_ = indent;
}

void quadrant_statement(Walk& walk, std::size_t line, std::string_view s)
{
    if (keyword(s, "title")) return walk.note(line, kTitleNote);
    std::optional<std::string_view> axis = keyword(s, "x-axis");
    if (!axis) axis = keyword(s, "y-axis");
    if (axis) {
        const std::size_t arrow = axis->find("-->");
        if (arrow == std::string_view::npos) return walk.note(line, "single-ended axis label");
        // Both axis words are six characters long, so the prefix keeps whichever one was read.
        return walk.write(std::string(s.substr(0, 6)) + " " + clean_label(axis->substr(0, arrow)) + " --> " +
                          clean_label(axis->substr(arrow + 3)));
    }
    if (s.starts_with("quadrant-")) {
        std::string_view rest = s.substr(9);
        if (rest.empty()) return walk.note(line, "quadrant label");
        // One whole decoded character, so a multi-byte one is not cut in half.
        const std::string_view number = rest.substr(0, text::decode_at(rest, 0).length);
        rest = text::trim_start(rest.substr(number.size()));
        // Colons after the number are optional. When nothing else is left the search gives `npos`,
        // and the `min` keeps the start within the text.
        rest = text::trim_start(rest.substr(std::min(rest.find_first_not_of(':'), rest.size())));
        return walk.write("quadrant-" + std::string(number) + ": " + clean_label(rest));
    }
    if (const std::size_t colon = s.find(':'); colon != std::string_view::npos) {
        const std::string_view after = text::trim(s.substr(colon + 1));
        if (after.starts_with('[')) {
            // `A: [0.3, 0.6]` becomes `A: 0.3, 0.6`. Without a "]" the count is clamped and
            // everything after "[" is kept.
            const std::string_view coords = after.substr(1, after.find(']') - 1);
            return walk.write(clean_label(s.substr(0, colon)) + ": " + std::string(text::trim(coords)));
        }
    }
    walk.note(line, kUnrecognized);
}

} // namespace detail
} // namespace vorn_parse::mermaid_compat
