#pragma once
// What the Mermaid families share while they walk a body: the growing native text, the notes and
// the small readers of numbers and parts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vorn-parse/src/mermaid_compat/MermaidCompat.h"

namespace vorn_parse::mermaid_compat::detail {

inline constexpr std::string_view kTitleNote = "title (use the block's title= attribute)";
inline constexpr std::string_view kUnrecognized = "unrecognized statement";

struct Walk {
    std::string out;
    std::vector<MermaidNote> notes;

    void note(std::size_t line, std::string_view construct) { notes.push_back({line, std::string(construct)}); }
    void write(std::string_view line) { out.append(line).append("\n"); }
};

// A decimal integer with an optional sign, within the signed 64-bit range.
std::optional<std::int64_t> plain_integer(std::string_view text);

// `text` cut at every `sep`, each part trimmed; empty parts kept unless `drop_empty`.
std::vector<std::string_view> split_trimmed(std::string_view text, char sep, bool drop_empty = false);

// The first white-space-separated word of a trimmed statement.
std::string_view first_word(std::string_view s);

// Flowchart statements gather nodes (indexed by identifier, kept in first-mention order) and edges.
class FlowchartFamily {
public:
    void statement(Walk& walk, std::size_t line, std::string_view s);
    void finish(Walk& walk) const;

private:
    struct Edge {
        std::string from, to;
        std::string label; // empty: none
    };
    void record(const FlowTerm& term);
    void link_chain(Walk& walk, std::size_t line, std::string source, std::string_view rest);

    std::vector<FlowTerm> nodes_;
    std::unordered_map<std::string, std::size_t> node_index_;
    std::vector<Edge> edges_;
};

// Sequence and state statements map one to one onto native lines.
void sequence_statement(Walk& walk, std::size_t line, std::string_view s);
void state_statement(Walk& walk, std::size_t line, std::string_view s);

// Class statements gather classes (indexed by name, kept in first-mention order) and relation lines.
class ClassFamily {
public:
    void statement(Walk& walk, std::size_t line, std::string_view s);
    void finish(Walk& walk) const;

private:
    struct Class {
        std::string name;
        std::optional<std::string> kind; // "trait" or "enum"
        std::vector<std::string> members;
    };
    struct Relation {
        std::string line, from, to;
    };
    std::size_t find_or_add(const std::string& name);
    void body_statement(Walk& walk, std::size_t line, std::string_view s);
    void add_member(Walk& walk, std::size_t line, std::size_t cls, std::string_view text);
    bool relation(std::string_view s);

    std::vector<Class> classes_;
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<Relation> relations_;
    std::optional<std::size_t> body_; // the class whose "{" body is open
};

// Entity-relationship statements gather entities (indexed, first-mention order) and relationships.
class ErdFamily {
public:
    void statement(Walk& walk, std::size_t line, std::string_view s);
    void finish(Walk& walk) const;

private:
    struct Entity {
        std::string name;
        std::vector<std::string> attributes;
    };
    std::size_t find_or_add(const std::string& name);
    void attribute(std::string_view s);
    bool relationship(std::string_view s, std::string_view separator);

    std::vector<Entity> entities_;
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<std::string> relations_;
    std::optional<std::size_t> block_; // the entity whose "{" block is open
};

// The gantt, journey and timeline families: one statement at a time, then what is gathered.
class GanttFamily {
public:
    void statement(Walk& walk, std::size_t line, std::string_view s);
};

class JourneyFamily {
public:
    void statement(Walk& walk, std::size_t line, std::string_view s);
};

class TimelineFamily {
public:
    void statement(Walk& walk, std::size_t line, std::string_view s);
    void finish(Walk& walk) const;

private:
    std::optional<std::string> period_;
    std::vector<std::pair<std::string, std::string>> events_;
};

// Mind-map nodes take their depth from the raw line's indentation, against the widths still open.
class MindmapFamily {
public:
    void statement(Walk& walk, std::size_t line, std::string_view raw, std::string_view s);

private:
    std::vector<std::size_t> widths_;
};

// Kanban columns and, once a column is written, cards indented deeper than it.
class KanbanFamily {
public:
    void statement(Walk& walk, std::size_t line, std::string_view raw, std::string_view s);

private:
    std::optional<std::size_t> column_indent_; // of the last column written
};

void quadrant_statement(Walk& walk, std::size_t line, std::string_view s);
void git_statement(Walk& walk, std::size_t line, std::string_view s);

} // namespace vorn_parse::mermaid_compat::detail
