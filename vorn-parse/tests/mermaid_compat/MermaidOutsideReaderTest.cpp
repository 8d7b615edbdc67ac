// Mermaid's own parser (Node with the pinned mermaid and jsdom packages) reads every body of the
// corpus; the structure it keeps must equal the model that our translation parses into. Every body
// also carries, on its first line, the notes our translation must give, with their lines.
#include "vorn-parse/src/blocks/data/DataGrammars.h"
#include "vorn-parse/src/diagram/DiagramSource.h"
#include "vorn-parse/src/mermaid_compat/MermaidCompat.h"

#include "tools/testing/OutsidePeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace vorn_parse::mermaid_compat {

// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of
// MermaidNote. A failed comparison then prints a note as "3 title".
void PrintTo(const MermaidNote& note, std::ostream* os) { *os << note.line << " " << note.construct; }

namespace {

namespace fs = std::filesystem;
using Facts = std::vector<std::string>;

// The corpus and the reader script are read from the source tree, whose root comes in as a macro
// at compile time.
const fs::path kOutside = fs::path(OXB_SOURCE_DIR) / "vorn-parse/tests/mermaid_compat/outside";

// Binary mode keeps the line endings as they are in the file. A file that cannot be opened gives
// an empty string.
std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An absent label leaves a space at the end of a line, as in "edge A B ". Stripping it here keeps
// such a fact equal to one written without the space.
std::string fact(std::string line)
{
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// Writes the shortest decimal form that reads back as the same double, so 8.5e1 becomes 85. The
// buffer of 64 characters is more than that form needs.
std::string number(double v)
{
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

// The facts of our model, in the words the Node reader prints.
struct ModelFacts {
    // Facts collect in model order. Any sorting is left to the comparison, which knows whether
    // order matters.
    Facts out;

    void add(std::string line) { out.push_back(fact(std::move(line))); }

    void operator()(const diagram::Flowchart& m)
    {
        // Indexed by the enum value, so the names must stand in the order of the shape
        // enumerators.
        static constexpr const char* shapes[] = {"box", "diamond", "rounded"};
        for (const auto& n : m.nodes) add("node " + n.id + " " + n.label + " " + shapes[int(n.shape)]);
        for (const auto& e : m.edges) add("edge " + e.from + " " + e.to + " " + e.label.value_or(""));
    }
    void operator()(const diagram::Sequence& m)
    {
        // Only messages are compared; events of other kinds add no fact.
        for (const auto& a : m.actors) add("actor " + a.id + " " + a.label);
        for (const auto& e : m.events)
            if (e.kind == diagram::SeqEvent::Kind::Message)
                add("message " + e.from + " " + e.to + (e.dashed ? " dashed " : " solid ") + e.label.value_or(""));
    }
    void operator()(const diagram::State& m)
    {
        // Start and end states are named by their role, so their ids need not match Mermaid's. A
        // state that is both counts as a start. Transitions use the same mapping and so agree with
        // the state facts.
        auto name = [&](const std::string& id) {
            for (const auto& s : m.states)
                if (s.id == id && (s.is_initial || s.is_final)) return std::string(s.is_initial ? "[start]" : "[end]");
            return id;
        };
        for (const auto& s : m.states) add("state " + name(s.id));
        for (const auto& t : m.transitions) add("transition " + name(t.from) + " " + name(t.to) + " " + t.label.value_or(""));
    }
    void operator()(const diagram::Class& m)
    {
        // The order must match the enumerators of the relation kind, because the value is the
        // index below.
        static constexpr const char* kinds[] = {"association", "composition", "aggregation", "inheritance"};
        for (const auto& c : m.classes) {
            add("class " + c.name + " " + c.annotation.value_or(""));
            auto members = [&](const std::vector<diagram::ClassMember>& list, const char* kind) {
                // The string constructor repeats a character: once when there is a visibility
                // sign, zero times otherwise. Without a sign two spaces therefore stand before the
                // name, and the fallback character is never printed.
                for (const auto& member : list)
                    add("member " + c.name + " " + kind + " " + std::string(member.visibility ? 1 : 0, member.visibility.value_or(' ')) +
                        " " + member.name);
            };
            members(c.fields, "field");
            members(c.methods, "method");
        }
        for (const auto& r : m.relations)
            add("relation " + r.from + " " + r.to + " " + kinds[int(r.kind)] + " " + r.label.value_or(""));
    }
    void operator()(const diagram::Erd& m)
    {
        for (const auto& e : m.entities) {
            add("entity " + e.name);
            // Key flags have the fixed order pk, fk, unique, whatever order the diagram gave them
            // in.
            for (const auto& f : e.fields)
                add("attribute " + e.name + " " + f.name + (f.pk ? " pk" : "") + (f.fk ? " fk" : "") + (f.unique ? " unique" : ""));
        }
        // A relation from one to many prints as "1--*", followed by the label if there is one.
        for (const auto& r : m.relations)
            add("relation " + r.from + " " + r.to + " " + (r.from_many ? "*" : "1") + "--" + (r.to_many ? "*" : "1") + " " +
                r.label.value_or(""));
    }
    void operator()(const diagram::Gantt& m)
    {
        // A task without a section keeps the separators, so the label cannot be mistaken for a
        // section.
        for (const auto& t : m.tasks)
            add("task " + t.section.value_or("") + " | " + t.label + " | " + std::to_string(t.start) + " " +
                std::to_string(t.duration));
    }
    void operator()(const diagram::Journey& m)
    {
        for (const auto& t : m.tasks)
            add("task " + t.section.value_or("") + " | " + t.label + " | " + std::to_string(t.score));
    }
    void operator()(const diagram::Timeline& m)
    {
        static const std::string dash = " \u2014 ";
        for (const auto& e : m.events) {
            // An event without a marker may hold its time and text in one label, split at the
            // first spaced dash. "1999 — Launch" gives 1999 and Launch. With no dash, at is npos,
            // so substr takes the whole label and the text part stays empty.
            if (e.marker) {
                add("event " + *e.marker + " | " + e.label);
            } else {
                const std::size_t at = e.label.find(dash);
                add("event " + e.label.substr(0, at) + " | " + (at == std::string::npos ? "" : e.label.substr(at + dash.size())));
            }
        }
    }
    void operator()(const diagram::Mindmap& m)
    {
        // The depth alone does not name the parent; only together with the order of the lines does
        // it describe the tree.
        for (const auto& n : m.nodes) add("node " + std::to_string(n.depth) + " " + n.text);
    }
    void operator()(const diagram::Kanban& m)
    {
        for (const auto& c : m.columns) {
            add("column " + c.name);
            // Each card repeats its column name, so sorting the facts does not lose which column
            // it belongs to.
            for (const auto& card : c.cards) add("card " + c.name + " | " + card);
        }
    }
    void operator()(const diagram::Quadrant& m)
    {
        // For floating values std::to_string writes six decimals, so 0.3 reads 0.300000 and the
        // other side has to use the same form.
        for (const auto& p : m.points) add("point " + p.name + " " + std::to_string(p.x) + " " + std::to_string(p.y));
        // The labels are stored from index 0 but named from 1, as in the chart's own statements.
        for (int i = 0; i < 4; ++i)
            if (m.quadrant_labels[i]) add("quadrant " + std::to_string(i + 1) + " " + *m.quadrant_labels[i]);
        // The facts hold both ends of an axis but not which axis they belong to.
        for (const auto& axis : {m.x_axis, m.y_axis})
            if (axis) {
                add("axis label " + axis->low);
                add("axis label " + axis->high);
            }
    }
    void operator()(const diagram::Gitgraph& m)
    {
        for (const auto& b : m.branches) add("branch " + b);
        // A commit holds the index of its branch, and merge_from is the index of another commit.
        // The source branch of a merge therefore takes two lookups: first that commit, then its
        // branch.
        for (const auto& c : m.commits)
            add("commit " + m.branches[c.branch] +
                (c.merge_from ? " from " + m.branches[m.commits[*c.merge_from].branch] : std::string()) + " " +
                c.label.value_or(""));
    }
    // std::visit needs a call for every alternative of the model. A type without its own overload
    // ends up here and gives a fact that makes the comparison fail.
    template <class Other>
    void operator()(const Other&)
    {
        add("unexpected model");
    }
};

// Parses the translated text with the native parsers and lists what they understood. Failures are
// returned as a fact, so they show up in the comparison with their message.
Facts our_facts(const MermaidTranslation& t)
{
    // A pie goes through the chart data parser, not the diagram parser. Labels and the values of
    // the first series share one index.
    if (t.diagram_type == "pie") {
        const auto data = blocks::parse_chart_data(t.source);
        if (!data || data->series.empty()) return {"no chart data"};
        Facts out;
        for (std::size_t i = 0; i < data->labels.size(); ++i)
            out.push_back(fact("slice " + data->labels[i] + " " + number(data->series[0].values[i])));
        return out;
    }
    const auto parsed = diagram::parse_diagram_source(t.diagram_type, t.source);
    if (const auto* error = std::get_if<diagram::DiagramError>(&parsed)) return {"native parse failed: " + error->message};
    ModelFacts facts;
    // The visitor is passed as a named object because it gathers the facts in its own member,
    // which is read afterwards.
    std::visit(facts, std::get<diagram::DiagramModel>(parsed));
    return facts.out;
}

// "%% notes: 3 title; 5 subgraph" on a body's first line: the notes it must give.
std::vector<MermaidNote> expected_notes(const std::string& body)
{
    const std::string_view first = std::string_view(body).substr(0, body.find('\n'));
    constexpr std::string_view marker = "%% notes:";
    std::vector<MermaidNote> notes;
    if (!first.starts_with(marker)) return notes;
    std::istringstream list{std::string(first.substr(marker.size()))};
    for (std::string item; std::getline(list, item, ';');) {
        std::istringstream one(item);
        MermaidNote note;
        // In "3 title; 5 subgraph" the second item starts with a space, which the number read
        // skips. An item without a leading number is ignored. The rest of the item, inner spaces
        // included, is the construct.
        if (!(one >> note.line)) continue;
        std::getline(one >> std::ws, note.construct);
        notes.push_back(std::move(note));
    }
    return notes;
}

// Mermaid's facts per corpus file name, or nothing when Node or the packages are missing.
std::optional<std::map<std::string, Facts>> mermaid_facts(const std::vector<fs::path>& files)
{
    const std::string node = VORN_NODE;
    const fs::path reader = VORN_MERMAID_READER_DIR;
    // A missing tool gives nullopt, which the caller turns into a skip. A reader that starts and
    // then fails is a test failure instead.
    if (node.empty() || !fs::exists(reader / "node_modules/mermaid/package.json")) return std::nullopt;
    std::vector<std::string> words{node, (kOutside / "read-mermaid.mjs").string(), reader.string()};
    for (const auto& f : files) words.push_back(f.string());
    // Node reads the corpus in seconds; the limit only keeps a peer that hangs from holding the run.
    OxbTesting::OutsidePeer peer(std::move(words), {"TZ=UTC"});
    const auto outcome = peer.finishWithin(std::chrono::seconds(90));
    // This check does not stop the function, so whatever output arrived is still read, and files
    // absent from it fail in the caller.
    EXPECT_TRUE(outcome.succeeded()) << outcome.account();
    const std::string& output = outcome.output;
    std::map<std::string, Facts> facts;
    // Points into the map at the section being filled. Later insertions do not move the elements
    // of a std::map, so the pointer stays valid.
    Facts* current = nullptr;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // A line such as "== name" opens the section of that file and the lines after it are its
        // facts. Anything before the first section is discarded.
        if (line.starts_with("== ")) current = &facts[line.substr(3)];
        else if (current) current->push_back(line);
    }
    return facts;
}

TEST(MermaidOutsideReader, MermaidReadsWhatOurTranslationKeeps)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kOutside / "corpus")) files.push_back(entry.path());
    // A directory is listed in no defined order, so sorting makes the runs and their failure
    // output repeatable.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    const auto theirs = mermaid_facts(files);
    if (!theirs)
        GTEST_SKIP() << "Node or Mermaid's reader packages are missing (" << VORN_MERMAID_READER_DIR
                     << "); tools/install-deps.sh --tests installs them with npm ci";

    std::map<std::string, int> families;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        const std::string body = read_file(file);
        SCOPED_TRACE(name);
        const auto t = translate("", body);
        // Without a translation the lines below have nothing to read, so the whole test stops
        // here, whereas a failed EXPECT goes on to the next file.
        ASSERT_TRUE(t);
        // Counted before the skip further down, so a family whose only body holds dropped
        // constructs still counts as covered.
        ++families[t->diagram_type];
        EXPECT_EQ(t->notes, expected_notes(body));

        const auto found = theirs->find(name);
        ASSERT_NE(found, theirs->end());
        Facts mermaid = found->second;
        // A first fact starting with "!!" is how the reader reports a body that Mermaid refused.
        // Such a body cannot serve as a reference, so the test ends with that message.
        ASSERT_TRUE(mermaid.empty() || !mermaid.front().starts_with("!!")) << "Mermaid rejects the body: " << mermaid.front();
        if (name.find("-outside") != std::string::npos) continue; // constructs we drop: only the notes count
        Facts ours = our_facts(*t);
        if (t->diagram_type != "mindmap") { // a mind map's order is its tree
            // The two sides may list nodes and edges in different orders. Sorting keeps
            // duplicates, so a fact that occurs twice on one side only still fails.
            std::sort(mermaid.begin(), mermaid.end());
            std::sort(ours.begin(), ours.end());
        }
        EXPECT_EQ(ours, mermaid) << "translated text:\n" << t->source;
    }
    // Thirteen is the twelve models that have their own overload in ModelFacts plus the pie. A new
    // family needs both a corpus body and a higher number here.
    EXPECT_EQ(families.size(), 13u) << "the corpus covers every family";
}

} // namespace
} // namespace vorn_parse::mermaid_compat
