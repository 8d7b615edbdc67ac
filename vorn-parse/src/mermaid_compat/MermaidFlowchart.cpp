// Mermaid flowcharts: node shapes folded onto box, rounded and diamond, every link a directed edge.
#include <array>

#include "vorn-parse/src/mermaid_compat/MermaidWalk.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::mermaid_compat {

namespace {

// One node style: the marks around the label and the native shape name that `finish` writes for
// it.
struct Brackets {
    std::string_view open, close, shape;
};

// Doubled openers stand before the single ones they begin with, because `take_flow_term` takes the
// first row that fits. With "(" ahead of "([", `A([x])` would give the label text `[x]` instead of
// `x`.
constexpr std::array<Brackets, 9> kBrackets{{
    {"([", "])", "rounded"},
    {"[[", "]]", "box"},
    {"[(", ")]", "rounded"},
    {"((", "))", "rounded"},
    {"{{", "}}", "diamond"},
    {"[", "]", "box"},
    {"(", ")", "rounded"},
    {"{", "}", "diamond"},
    {">", "]", "box"},
}};

constexpr std::string_view kBadLink = "unrecognized link syntax";

// Text made up wholly of `chars` gives an empty view, so callers can test the next character or
// compare sizes without a special case.
std::string_view strip_leading(std::string_view s, std::string_view chars)
{
    const std::size_t n = s.find_first_not_of(chars);
    return n == std::string_view::npos ? std::string_view() : s.substr(n);
}

// Where reading goes on after a link, and the link's inline label; nothing for a link it cannot read.
struct LinkRead {
    // A view into the statement being read, so it must not outlive that text.
    std::string_view rest;
    std::string label;
};

// A labelled link "OPEN label CLOSE": the label between the two and what follows the closer.
std::optional<LinkRead> labelled(std::string_view r, std::string_view closer)
{
    // The search starts past the two opening marks. For `-- yes --> B` the closer is found at 7,
    // the label text is ` yes ` and reading goes on at ` B`.
    const std::size_t hit = r.find(closer, 2);
    if (hit == std::string_view::npos) return std::nullopt;
    return LinkRead{r.substr(hit + closer.size()), clean_label(r.substr(2, hit - 2))};
}

std::optional<LinkRead> read_link(std::string_view r)
{
    if (r.size() < 2) return std::nullopt;
    if (r.starts_with("-.")) {
        const std::string_view after = r.substr(2);
        // Dots and dashes are stripped together, so `-.->` and the longer `-..->` both arrive at
        // ">".
        const std::string_view s = strip_leading(after, ".-");
        if (s.starts_with('>')) return LinkRead{s.substr(1), {}};
        if (auto l = labelled(r, ".->")) return l;
        if (auto l = labelled(r, "-.-")) return l;
        // Something was stripped, so this is a link without a head: `-.- B` goes on at ` B`. In
        // `-. B` nothing was, and it is no link.
        if (s.size() < after.size()) return LinkRead{s, {}};
        return std::nullopt;
    }
    if (r.starts_with("==")) {
        const std::string_view s = strip_leading(r, "=");
        if (s.starts_with('>')) return LinkRead{s.substr(1), {}};
        if (auto l = labelled(r, "==>")) return l;
        // Two equals signs are enough for a link without a head, where dashes need three.
        return LinkRead{s, {}};
    }
    if (r.starts_with("--")) {
        const std::string_view s = strip_leading(r, "-");
        if (s.starts_with('>')) return LinkRead{s.substr(1), {}};
        // Must come before the labelled forms, or `--- B --> C` would read `- B ` as a label and
        // lose the node.
        if (r.size() - s.size() >= 3) return LinkRead{s, {}};
        if (auto l = labelled(r, "-->")) return l;
        return labelled(r, "---");
    }
    return std::nullopt;
}

} // namespace

std::optional<std::pair<FlowTerm, std::string_view>> take_flow_term(std::string_view text_in)
{
    const auto [id, r] = take_id(text::trim_start(text_in));
    if (id.empty()) return std::nullopt;
    for (const auto& b : kBrackets) {
        if (!r.starts_with(b.open)) continue;
        const std::size_t close = r.find(b.close, b.open.size());
        // An opener without its closer does not reject the term; a later row may still fit, as "("
        // does for `A((x)`.
        if (close == std::string_view::npos) continue;
        FlowTerm term{safe_id(id), clean_label(r.substr(b.open.size(), close - b.open.size())), std::string(b.shape)};
        return std::pair{std::move(term), r.substr(close + b.close.size())};
    }
    return std::pair{FlowTerm{std::string(id), std::nullopt, {}}, r};
}

namespace detail {

void FlowchartFamily::record(const FlowTerm& term)
{
    // The size taken here is the index the new node gets from the push below, which keeps map and
    // vector in step. A known identifier leaves its entry unchanged.
    const auto [at, added] = node_index_.try_emplace(term.id, nodes_.size());
    if (added) {
        nodes_.push_back(term);
    } else if (term.label) {
        // The latest brackets win, so `A[x]` followed by `A(y)` ends up rounded with `y`; a bare
        // `A` changes nothing.
        nodes_[at->second].label = term.label;
        nodes_[at->second].shape = term.shape;
    }
}

void FlowchartFamily::statement(Walk& walk, std::size_t line, std::string_view s)
{
    if (keyword(s, "subgraph") || s == "end") return walk.note(line, "subgraph");
    for (std::string_view word : {"direction", "classDef", "class", "style", "linkStyle", "click"})
        if (keyword(s, word)) return walk.note(line, word);
    // Tested before anything is recorded, so such a statement adds no nodes or edges.
    if (s.find(" & ") != std::string_view::npos) return walk.note(line, "`&` node list");
    auto source = take_flow_term(s);
    if (!source) return walk.note(line, first_word(s));
    // Recorded before the link is read, so the node stays even when the rest of the statement is
    // noted as unreadable.
    record(source->first);
    const std::string_view rest = text::trim_start(source->second);
    if (!rest.empty()) link_chain(walk, line, source->first.id, rest);
}

// Each target becomes the next source, so `A --> B --> C` adds A to B, then B to C. A bad link
// ends the chain with a note but keeps the edges already added.
void FlowchartFamily::link_chain(Walk& walk, std::size_t line, std::string source, std::string_view rest)
{
    while (true) {
        auto link = read_link(rest);
        if (!link) return walk.note(line, kBadLink);
        std::string_view after = text::trim_start(link->rest);
        if (after.starts_with('|')) {
            const std::size_t close = after.find('|', 1);
            if (close != std::string_view::npos) {
                // A label between pipes replaces one read inside the link: `-->|yes| B` gives
                // `yes` and goes on at ` B`.
                link->label = clean_label(after.substr(1, close - 1));
                after = after.substr(close + 1);
            }
        }
        auto target = take_flow_term(after);
        if (!target) return walk.note(line, kBadLink);
        record(target->first);
        edges_.push_back({source, target->first.id, std::move(link->label)});
        rest = text::trim_start(target->second);
        if (rest.empty()) return;
        source = target->first.id;
    }
}

void FlowchartFamily::finish(Walk& walk) const
{
    for (const auto& node : nodes_) {
        if (!node.label) continue;
        // Brackets with an empty label still earn a line, with the identifier standing in for the
        // text.
        const std::string& label = node.label->empty() ? node.id : *node.label;
        // Box is the unmarked shape: `A: x`, but `B [rounded]: y`.
        walk.write(node.shape == "box" ? node.id + ": " + label : node.id + " [" + node.shape + "]: " + label);
    }
    for (const auto& edge : edges_)
        walk.write(edge.label.empty() ? edge.from + " -> " + edge.to : edge.from + " -> " + edge.to + ": " + edge.label);
}

} // namespace detail
} // namespace vorn_parse::mermaid_compat
