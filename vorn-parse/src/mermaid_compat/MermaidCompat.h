#pragma once
// Diagram bodies written in Mermaid syntax, recognised by their header line and rewritten into the
// native diagram source (or, for pie charts, into chart data). What the native language cannot say
// is left out and noted with its body line number; the rest still translates.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn_parse::mermaid_compat {

struct MermaidNote {
    std::uint64_t line = 0; // 1-based body line, front matter, comments and blank lines counted
    std::string construct;

    friend bool operator==(const MermaidNote&, const MermaidNote&) = default;
};

struct MermaidTranslation {
    std::string source; // native text, every line ending in a line feed
    std::vector<MermaidNote> notes;
    std::string diagram_type;

    friend bool operator==(const MermaidTranslation&, const MermaidTranslation&) = default;
};

// Nothing when the body is not Mermaid syntax or translates to nothing. `kind` is not consulted.
std::optional<MermaidTranslation> translate(std::string_view kind, std::string_view body);

// The rest of `line` after a leading `word` that stands alone or is followed by white space.
std::optional<std::string_view> keyword(std::string_view line, std::string_view word);

// The leading run of ASCII letters, digits and "_", and what follows it.
std::pair<std::string_view, std::string_view> take_id(std::string_view text);

// Trimmed, every character but ASCII letters, digits, "_" and "-" made "_"; "_" when empty.
std::string safe_id(std::string_view text);

// Trimmed, one pair of enclosing double quotes and every line-break tag dropped, white space collapsed.
std::string clean_label(std::string_view text);

// One node reference of a flowchart statement; `label` and `shape` are present together.
struct FlowTerm {
    std::string id;
    std::optional<std::string> label;
    std::string shape; // "box", "rounded" or "diamond" when labelled

    friend bool operator==(const FlowTerm&, const FlowTerm&) = default;
};

// The node reference at the start of `text` (after white space) and what follows it; nothing when
// the text does not begin with an identifier.
std::optional<std::pair<FlowTerm, std::string_view>> take_flow_term(std::string_view text);

// A class member line as the native class line writes it: visibility kept, a method reduced to its
// name and "()", commas in an attribute made ";". Nothing when no member text is left.
std::optional<std::string> class_member(std::string_view text);

// Four ASCII digits, then two non-empty runs of ASCII digits, joined by "-".
bool is_iso_date(std::string_view text);

// The label of a kanban column or card: what its outermost square brackets hold, else the whole line;
// cleaned.
std::string kanban_label(std::string_view line);

// The double-quoted value after the first `name` directly followed by ":" in a git-graph statement.
std::optional<std::string_view> git_option(std::string_view statement, std::string_view name);

} // namespace vorn_parse::mermaid_compat
