/*
 * Plain value records carry a parsed diagram from parse_diagram_source to size_of and the layout
 * functions; nothing here checks them. Edges and relations name their ends by string, so a reader
 * has to look the names up, while GitCommit and C4Node point by list index, so reordering the
 * lists they point into breaks the links. The position of a case in the DiagramModel variant is
 * shared with diagram_type_words, parse_case, size_of and dispatch: a new or moved case must
 * change in all five places together, with Sankey at index 16 in each.
 */
#pragma once
// The parsed content of one native diagram: one case per diagram type, each holding the records its
// grammar read, in the order the grammar appended them (source order, automatically created
// endpoints last). The layouts rely on that order.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn_parse::diagram {

struct ArchNode {
    std::string id;
    std::string label;
    friend bool operator==(const ArchNode&, const ArchNode&) = default;
};

// A two-way link is one record with the flag set, so size_of counts it once.
struct ArchEdge {
    std::string from;
    std::string to;
    std::optional<std::string> label;
    bool bidirectional = false; // written "<->"
    friend bool operator==(const ArchEdge&, const ArchEdge&) = default;
};

// The three flags are independent, so a field can be both pk and fk.
struct ErdField {
    std::string name;
    bool pk = false;
    bool fk = false;
    bool unique = false;
    friend bool operator==(const ErdField&, const ErdField&) = default;
};

struct ErdEntity {
    std::string name;
    std::vector<ErdField> fields;
    friend bool operator==(const ErdEntity&, const ErdEntity&) = default;
};

// Each end carries its own cardinality: both flags false is one to one, to_many alone is one to
// many, and both set is many to many.
struct ErdRelation {
    std::string from;
    std::string to;
    std::optional<std::string> label;
    bool from_many = false;
    bool to_many = false;
    friend bool operator==(const ErdRelation&, const ErdRelation&) = default;
};

enum class FlowShape { Box, Diamond, Rounded };

struct FlowNode {
    std::string id;
    std::string label;
    FlowShape shape = FlowShape::Box;
    friend bool operator==(const FlowNode&, const FlowNode&) = default;
};

// Edges of flowcharts and of C4 diagrams.
struct FlowEdge {
    // parse_c4 fills this by position as {from, to, label}. Since from and to have the same type,
    // swapping them would still compile and silently turn the arrows round.
    std::string from;
    std::string to;
    std::optional<std::string> label;
    friend bool operator==(const FlowEdge&, const FlowEdge&) = default;
};

struct SeqActor {
    std::string id;
    std::string label;
    friend bool operator==(const SeqActor&, const SeqActor&) = default;
};

// Messages and activation changes share one type so that Sequence::events can keep them in a
// single list, with their order relative to one another. Which members mean something depends on
// kind; the static functions below leave the others empty, so equality does not trip over stray
// values.
struct SeqEvent {
    enum class Kind { Message, Activate, Deactivate };
    Kind kind = Kind::Message;
    std::string from; // the actor of Activate and Deactivate
    std::string to;   // Message only
    std::optional<std::string> label;
    bool dashed = false; // written "-->"

    // Takes the strings by value and moves them into place, so a caller that hands over
    // temporaries pays for no copy. The braces fill the members in declaration order.
    static SeqEvent message(std::string from, std::string to, std::optional<std::string> label, bool dashed)
    {
        return {Kind::Message, std::move(from), std::move(to), std::move(label), dashed};
    }
    static SeqEvent activate(std::string actor) { return {Kind::Activate, std::move(actor), {}, {}, false}; }
    static SeqEvent deactivate(std::string actor) { return {Kind::Deactivate, std::move(actor), {}, {}, false}; }
    // Another name for from. On a Message it returns the sender, so check kind first when the
    // activated actor is wanted.
    const std::string& actor() const { return from; }
    friend bool operator==(const SeqEvent&, const SeqEvent&) = default;
};

struct GanttTask {
    std::optional<std::string> section;
    std::string label;
    // As a date, 1970-01-02 is 1 and 1970-02-01 is 31. Which reading applies is held once for the
    // whole chart in Gantt::dates, so a lone task cannot be interpreted without it.
    std::int64_t start = 0;    // as written, or days since 1970-01-01 for a date
    std::int64_t duration = 0; // 0 to 1,000,000,000
    friend bool operator==(const GanttTask&, const GanttTask&) = default;
};

struct StateNode {
    // The reserved ids let a transition name a pseudo-state like an ordinary state, and the two
    // flags below spare readers the string comparison.
    std::string id; // "__initial__" and "__final__" for the pseudo-states
    std::string label;
    bool is_initial = false;
    bool is_final = false;
    friend bool operator==(const StateNode&, const StateNode&) = default;
};

struct StateTransition {
    std::string from;
    std::string to;
    std::optional<std::string> label;
    friend bool operator==(const StateTransition&, const StateTransition&) = default;
};

// The tree is kept flat: a node holds no link to its parent, which can be found only from list
// order and depth. With depths 0, 1, 2, 1 the fourth node hangs under the first, so sorting or
// filtering the list changes the tree.
struct MindNode {
    std::string text;
    std::uint32_t depth = 0;
    friend bool operator==(const MindNode&, const MindNode&) = default;
};

// A public draw method is held as visibility '+', name "draw" and is_method true.
// class_member_text joins the three again, so a name that kept its parentheses would show them
// twice.
struct ClassMember {
    std::string name; // without visibility mark and without "()"
    std::optional<char> visibility;
    bool is_method = false;
    friend bool operator==(const ClassMember&, const ClassMember&) = default;
};

// Fields and methods are separate lists, so how the two were interleaved in the source is not
// kept.
struct ClassBox {
    std::string name;
    std::optional<std::string> annotation; // "trait" or "enum"
    std::vector<ClassMember> fields;
    std::vector<ClassMember> methods;
    friend bool operator==(const ClassBox&, const ClassBox&) = default;
};

enum class ClassRelKind { Association, Composition, Aggregation, Inheritance };

struct ClassRelation {
    std::string from;
    std::string to;
    std::optional<std::string> label;
    ClassRelKind kind = ClassRelKind::Association;
    friend bool operator==(const ClassRelation&, const ClassRelation&) = default;
};

struct TimelineEvent {
    std::optional<std::string> marker;
    std::string label;
    friend bool operator==(const TimelineEvent&, const TimelineEvent&) = default;
};

struct JourneyTask {
    std::optional<std::string> section;
    std::string label;
    std::int64_t score = 1;
    friend bool operator==(const JourneyTask&, const JourneyTask&) = default;
};

struct QuadPoint {
    std::string name;
    // A coordinate of 0.25 is held as 250, which keeps positions exact when they are compared.
    std::int64_t x = 0; // thousandths, 0 to 1000
    std::int64_t y = 0;
    friend bool operator==(const QuadPoint&, const QuadPoint&) = default;
};

// parse_axis_labels rejects a pair with an empty side, so an axis without labels is an absent
// optional in Quadrant and not two empty strings.
struct AxisLabels {
    std::string low;
    std::string high;
    friend bool operator==(const AxisLabels&, const AxisLabels&) = default;
};

struct KanbanColumn {
    std::string name;
    std::vector<std::string> cards;
    friend bool operator==(const KanbanColumn&, const KanbanColumn&) = default;
};

struct UcActor {
    std::string id;
    std::string label;
    friend bool operator==(const UcActor&, const UcActor&) = default;
};

struct UcCase {
    std::string id;
    std::string label;
    friend bool operator==(const UcCase&, const UcCase&) = default;
};

enum class UcEdgeKind { Association, Include, Extend };

struct UcEdge {
    std::string from;
    std::string to;
    UcEdgeKind kind = UcEdgeKind::Association;
    friend bool operator==(const UcEdge&, const UcEdge&) = default;
};

// parse_gitgraph fills this by position. The preceding commit on the same branch is not stored: it
// is the nearest earlier one in the list with the same branch number.
struct GitCommit {
    // Also empty for a merge of a branch that has no commit yet, so an empty value does not prove
    // that the line was a plain commit.
    std::optional<std::uint32_t> merge_from; // index in commits
    std::optional<std::string> label;
    std::uint32_t branch = 0; // index in branches
    friend bool operator==(const GitCommit&, const GitCommit&) = default;
};

enum class C4Kind { Person, System, Container };

// parse_c4 fills this by position, so a member inserted in the middle shifts the values after it.
struct C4Node {
    // Empty for a node outside any boundary, which includes nodes created because an edge named
    // them.
    std::optional<std::uint32_t> boundary; // index in boundaries
    std::string id;
    std::string label;
    std::optional<std::string> technology;
    bool external = false;
    C4Kind kind = C4Kind::System;
    friend bool operator==(const C4Node&, const C4Node&) = default;
};

struct ReqNode {
    std::string id;
    std::string label;
    std::optional<std::string> text;
    bool is_requirement = false;
    friend bool operator==(const ReqNode&, const ReqNode&) = default;
};

enum class ReqRelation { Satisfies, Verifies, Refines, Traces, Contains, Derives };

struct ReqEdge {
    std::string from;
    std::string to;
    ReqRelation kind = ReqRelation::Satisfies;
    friend bool operator==(const ReqEdge&, const ReqEdge&) = default;
};

struct SankeyFlow {
    std::string source;
    std::string target;
    // An amount of 2.5 is held as 250, so sums stay exact.
    std::int64_t value = 1; // hundredths, at least 1
    friend bool operator==(const SankeyFlow&, const SankeyFlow&) = default;
};

// One struct per diagram type; the variant's index is the model's case number.
struct Architecture {
    std::vector<ArchNode> nodes;
    std::vector<ArchEdge> edges;
    friend bool operator==(const Architecture&, const Architecture&) = default;
};
struct Erd {
    std::vector<ErdEntity> entities;
    std::vector<ErdRelation> relations;
    friend bool operator==(const Erd&, const Erd&) = default;
};
struct Flowchart {
    std::vector<FlowNode> nodes;
    std::vector<FlowEdge> edges;
    friend bool operator==(const Flowchart&, const Flowchart&) = default;
};
struct Sequence {
    std::vector<SeqActor> actors;
    std::vector<SeqEvent> events;
    friend bool operator==(const Sequence&, const Sequence&) = default;
};
struct Gantt {
    std::vector<GanttTask> tasks;
    bool dates = false; // starts are calendar dates
    friend bool operator==(const Gantt&, const Gantt&) = default;
};
struct State {
    std::vector<StateNode> states;
    std::vector<StateTransition> transitions;
    friend bool operator==(const State&, const State&) = default;
};
struct Mindmap {
    std::vector<MindNode> nodes;
    friend bool operator==(const Mindmap&, const Mindmap&) = default;
};
struct Class {
    std::vector<ClassBox> classes;
    std::vector<ClassRelation> relations;
    friend bool operator==(const Class&, const Class&) = default;
};
struct Timeline {
    std::vector<TimelineEvent> events;
    friend bool operator==(const Timeline&, const Timeline&) = default;
};
struct Journey {
    std::vector<JourneyTask> tasks;
    friend bool operator==(const Journey&, const Journey&) = default;
};
struct Quadrant {
    // Four fixed slots, so a quadrant without a label leaves the positions of the others
    // unchanged. The defaulted equality compares the array element by element.
    std::optional<std::string> quadrant_labels[4];
    std::vector<QuadPoint> points;
    std::optional<AxisLabels> x_axis;
    std::optional<AxisLabels> y_axis;
    friend bool operator==(const Quadrant&, const Quadrant&) = default;
};
struct Kanban {
    std::vector<KanbanColumn> columns;
    friend bool operator==(const Kanban&, const Kanban&) = default;
};
struct Usecase {
    std::vector<UcActor> actors;
    std::vector<UcCase> cases;
    std::vector<UcEdge> edges;
    friend bool operator==(const Usecase&, const Usecase&) = default;
};
struct Gitgraph {
    // Branch number 0 exists before a line is read. parse_gitgraph sets up its heads list and name
    // index to match this one entry, so a change here must be made there as well.
    std::vector<std::string> branches{"main"};
    std::vector<GitCommit> commits;
    friend bool operator==(const Gitgraph&, const Gitgraph&) = default;
};
struct C4 {
    std::vector<C4Node> nodes;
    // In the order the boundaries were opened; a repeated name makes a second entry.
    std::vector<std::string> boundaries;
    std::vector<FlowEdge> edges;
    friend bool operator==(const C4&, const C4&) = default;
};
struct Requirement {
    std::vector<ReqNode> nodes;
    std::vector<ReqEdge> edges;
    friend bool operator==(const Requirement&, const Requirement&) = default;
};
struct Sankey {
    std::vector<std::string> nodes; // in order of first mention
    // Source and target are looked up in nodes by name, and scene_sankey leaves out a flow unless
    // both are found.
    std::vector<SankeyFlow> flows;
    friend bool operator==(const Sankey&, const Sankey&) = default;
};

using DiagramModel = std::variant<Architecture, Erd, Flowchart, Sequence, Gantt, State, Mindmap, Class, Timeline,
                                  Journey, Quadrant, Kanban, Usecase, Gitgraph, C4, Requirement, Sankey>;

// The type word of each case, in case order.
extern const char* const diagram_type_words[17];

// Serves as an exception and as a result: parse_diagram_source catches it from a grammar and
// returns it inside DiagramParse.
struct DiagramError {
    std::string message;
    std::uint32_t line = 0; // 1-based line of the body; 0 when not tied to a line
    friend bool operator==(const DiagramError&, const DiagramError&) = default;
};

} // namespace vorn_parse::diagram
