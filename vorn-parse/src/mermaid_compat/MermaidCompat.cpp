/*
 * Translates a Mermaid body in one pass over its lines. translate skips front matter, blank lines
 * and comments, looks the header word up in kHeaders, and hands each remaining statement to the
 * handler of that family. The handlers share one Walk, which collects the output text and the
 * notes. Families that gather their content first write it in a finish call after the last line.
 * The small text helpers here also serve the class and entity-relationship code.
 */
#include "vorn-parse/src/mermaid_compat/MermaidCompat.h"

#include <array>

#include "vorn-parse/src/mermaid_compat/MermaidWalk.h"
#include "vorn-parse/src/text/Decimal.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::mermaid_compat {

namespace {

using detail::Walk;

bool is_ascii_id_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Byte length of the leading run of non-white-space characters.
std::size_t word_end(std::string_view s)
{
    std::size_t pos = 0;
    while (pos < s.size()) {
        const auto ch = text::decode_at(s, pos);
        if (text::is_white_space(ch.code)) break;
        pos += ch.length;
    }
    return pos;
}

// "a\r\nb\n" gives "a", "b" and an empty last line. Empty pieces are kept because translate
// derives line numbers from the index.
std::vector<std::string_view> split_lines(std::string_view body)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t lf = body.find('\n', start);
        std::string_view line = body.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return lines;
}

bool is_comment(std::string_view trimmed) { return trimmed.size() >= 2 && trimmed.starts_with("%%"); }

// Inserted text is not searched again. The searched text must not be empty, or the loop would find
// the same place forever.
void replace_all(std::string& s, std::string_view from, std::string_view to)
{
    std::string out;
    out.reserve(s.size());
    std::size_t start = 0;
    for (std::size_t hit; (hit = s.find(from, start)) != std::string::npos; start = hit + from.size())
        out.append(s, start, hit - start).append(to);
    out.append(s, start);
    s = std::move(out);
}

enum class Family { Flowchart, Sequence, State, Class, Erd, Gantt, Journey, Timeline, Pie, Mindmap, Kanban, Quadrant, Git };

struct Header {
    std::string_view word;
    Family family;
    std::string_view type;
};

// Matched as a whole word with case respected, so "stateDiagram-v2" needs its own row and the
// order of rows is free. The array size has to follow their number.
constexpr std::array<Header, 16> kHeaders{{
    {"flowchart", Family::Flowchart, "flowchart"},
    {"graph", Family::Flowchart, "flowchart"},
    {"sequenceDiagram", Family::Sequence, "sequence"},
    {"stateDiagram", Family::State, "state"},
    {"stateDiagram-v2", Family::State, "state"},
    {"classDiagram", Family::Class, "class"},
    {"classDiagram-v2", Family::Class, "class"},
    {"erDiagram", Family::Erd, "erd"},
    {"gantt", Family::Gantt, "gantt"},
    {"journey", Family::Journey, "journey"},
    {"timeline", Family::Timeline, "timeline"},
    {"pie", Family::Pie, "pie"},
    {"mindmap", Family::Mindmap, "mindmap"},
    {"kanban", Family::Kanban, "kanban"},
    {"quadrantChart", Family::Quadrant, "quadrant"},
    {"gitGraph", Family::Git, "gitgraph"},
}};

// Whether what follows the header word on its line is allowed for the family.
bool header_rest_allowed(Family family, std::string_view rest)
{
    // Ordinary prose can start with a word like "graph" or "timeline"; demanding nothing, or a
    // direction, after it keeps "graph of sales" from being taken for a diagram.
    switch (family) {
    case Family::Gantt:
    case Family::Journey:
    case Family::Mindmap:
    case Family::Timeline:
    case Family::Kanban:
        return rest.empty();
    case Family::Flowchart:
        return rest.empty() || rest == "LR" || rest == "TD" || rest == "TB" || rest == "RL" || rest == "BT";
    // Text such as "title Pets" after "pie" is let through here and not read further.
    default:
        return true;
    }
}

// Pie slices become the rows of a two-column table of chart data.
class PieFamily {
public:
    void statement(Walk& walk, std::size_t line, std::string_view s)
    {
        if (keyword(s, "title")) return walk.note(line, detail::kTitleNote);
        // The last colon counts, as a label may hold one itself: "Ratio 3:1" : 40 gives the label
        // Ratio 3:1 and the value 40.
        const std::size_t colon = s.rfind(':');
        if (colon == std::string_view::npos) return walk.note(line, detail::kUnrecognized);
        const std::string_view value = text::trim(s.substr(colon + 1));
        if (!text::read_decimal(value)) return walk.note(line, "non-numeric slice value");
        slices_.push_back({clean_label(s.substr(0, colon)), std::string(value)});
    }
    void finish(Walk& walk) const
    {
        // Without slices not even the table head is written, so translate sees blank output and
        // returns nothing.
        if (slices_.empty()) return;
        walk.write("Slice | Value");
        for (const auto& [label, value] : slices_) walk.write(label + " | " + value);
    }

private:
    std::vector<std::pair<std::string, std::string>> slices_;
};

} // namespace

std::string_view detail::first_word(std::string_view s) { return s.substr(0, word_end(s)); }

// An empty result differs from no result: "title" alone gives an empty rest, while "classDef" is
// no match for "class".
std::optional<std::string_view> keyword(std::string_view line, std::string_view word)
{
    if (!line.starts_with(word)) return std::nullopt;
    std::string_view rest = line.substr(word.size());
    if (rest.empty()) return rest;
    if (!text::is_white_space(text::decode_at(rest, 0).code)) return std::nullopt;
    return text::trim_start(rest);
}

std::pair<std::string_view, std::string_view> take_id(std::string_view text)
{
    std::size_t n = 0;
    while (n < text.size() && is_ascii_id_char(text[n])) ++n;
    return {text.substr(0, n), text.substr(n)};
}

std::string safe_id(std::string_view text_in)
{
    const std::string_view t = text::trim(text_in);
    std::string out;
    out.reserve(t.size());
    for (std::size_t pos = 0; pos < t.size();) {
        const auto ch = text::decode_at(t, pos);
        const char c = t[pos];
        // One "_" per character, not per byte: "café bar" becomes "caf__bar". Different texts can
        // meet in one id, as "a.b" and "a b" both give "a_b".
        out += (ch.length == 1 && (is_ascii_id_char(c) || c == '-')) ? c : '_';
        pos += ch.length;
    }
    return out.empty() ? "_" : out;
}

std::string clean_label(std::string_view text_in)
{
    std::string_view t = text::trim(text_in);
    // The size test keeps a lone quote from matching itself as both ends.
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
    std::string s(t);
    // Tags turn into spaces, not nothing, so "one<br/>two" keeps two words; the loop below then
    // folds runs of white space.
    replace_all(s, "<br/>", " ");
    replace_all(s, "<br />", " ");
    replace_all(s, "<br>", " ");
    std::string out;
    out.reserve(s.size());
    std::string_view rest = s;
    while (!(rest = text::trim_start(rest)).empty()) {
        const std::size_t end = word_end(rest);
        if (!out.empty()) out += ' ';
        out.append(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    return out;
}

std::optional<MermaidTranslation> translate(std::string_view /*kind*/, std::string_view body)
{
    const std::vector<std::string_view> lines = split_lines(body);
    std::size_t i = 0;
    while (i < lines.size() && text::is_blank(lines[i])) ++i;
    // Front matter counts when "---" is the first non-blank line. An opening without a closing
    // line gives up on the whole body.
    if (i < lines.size() && text::trim(lines[i]) == "---") {
        std::size_t close = i + 1;
        while (close < lines.size() && text::trim(lines[close]) != "---") ++close;
        if (close >= lines.size()) return std::nullopt;
        i = close + 1;
    }
    while (i < lines.size() && (text::is_blank(lines[i]) || is_comment(text::trim(lines[i])))) ++i;
    if (i >= lines.size()) return std::nullopt;

    const std::string_view header_line = text::trim(lines[i]);
    const std::string_view word = header_line.substr(0, word_end(header_line));
    const Header* header = nullptr;
    for (const auto& h : kHeaders)
        if (h.word == word) header = &h;
    if (!header || !header_rest_allowed(header->family, text::trim(header_line.substr(word.size()))))
        return std::nullopt;

    Walk walk;
    PieFamily pie;
    detail::FlowchartFamily flowchart;
    detail::ClassFamily classes;
    detail::ErdFamily erd;
    detail::MindmapFamily mindmap;
    detail::KanbanFamily kanban;
    detail::GanttFamily gantt;
    detail::JourneyFamily journey;
    detail::TimelineFamily timeline;
    for (std::size_t k = i + 1; k < lines.size(); ++k) {
        const std::string_view s = text::trim(lines[k]);
        // Skipped before a family sees it, so this holds inside an open class body or entity block
        // too.
        if (s.empty() || is_comment(s)) continue;
        const std::size_t line_number = k + 1;
        switch (header->family) {
        case Family::Flowchart: flowchart.statement(walk, line_number, s); break;
        case Family::Sequence: detail::sequence_statement(walk, line_number, s); break;
        case Family::State: detail::state_statement(walk, line_number, s); break;
        case Family::Class: classes.statement(walk, line_number, s); break;
        case Family::Erd: erd.statement(walk, line_number, s); break;
        case Family::Pie: pie.statement(walk, line_number, s); break;
        case Family::Gantt: gantt.statement(walk, line_number, s); break;
        case Family::Journey: journey.statement(walk, line_number, s); break;
        case Family::Timeline: timeline.statement(walk, line_number, s); break;
        // The trimmed text has lost its indentation, so these two also receive the raw line.
        case Family::Mindmap: mindmap.statement(walk, line_number, lines[k], s); break;
        case Family::Kanban: kanban.statement(walk, line_number, lines[k], s); break;
        case Family::Quadrant: detail::quadrant_statement(walk, line_number, s); break;
        case Family::Git: detail::git_statement(walk, line_number, s); break;
        }
    }
    // Class and entity lines cannot be written earlier, since a later statement may add members to
    // a box already seen.
    if (header->family == Family::Pie) pie.finish(walk);
    if (header->family == Family::Flowchart) flowchart.finish(walk);
    if (header->family == Family::Timeline) timeline.finish(walk);
    if (header->family == Family::Class) classes.finish(walk);
    if (header->family == Family::Erd) erd.finish(walk);

    // Notes alone do not make a translation: if no statement produced output, the caller gets
    // nothing and the notes are dropped.
    if (text::is_blank(walk.out)) return std::nullopt;
    return MermaidTranslation{std::move(walk.out), std::move(walk.notes), std::string(header->type)};
}

} // namespace vorn_parse::mermaid_compat
