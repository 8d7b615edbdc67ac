// Git graphs and C4 diagrams: the grammars that carry context from line to line.
#include "vorn-parse/src/diagram/DiagramSource.h"
#include "vorn-parse/src/diagram/GrammarSupport.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::diagram::grammar {

// The state carried between lines is the current branch and the latest commit of each branch. For
// "commit", "branch dev", "commit", "checkout main", "merge dev" the result is commit 0 on main,
// commit 1 on dev and commit 2 on main with merge_from 1.
Gitgraph parse_gitgraph(std::string_view body)
{
    Gitgraph model;
    // Runs parallel to model.branches; an entry is empty until its branch has a commit.
    std::vector<std::optional<std::uint32_t>> heads{std::nullopt};
    NameIndex index;
    index.add("main", 0);
    std::uint32_t current = 0;
    auto ensure_branch = [&](std::string_view name) -> std::uint32_t {
        if (const auto at = index.find(name)) return std::uint32_t(*at);
        // Index, branches and heads must grow together. The size is read before the name is
        // appended, so it is the new branch's number.
        index.add(name, model.branches.size());
        model.branches.emplace_back(name);
        heads.emplace_back();
        return std::uint32_t(model.branches.size() - 1);
    };
    auto branch_name = [](std::string_view rest, const char* message) {
        const std::string_view name = text::trim(rest);
        if (name.empty()) fail(message);
        return name;
    };
    for_each_statement(body, [&](std::string_view line, std::string_view) {
        if (line == "commit" || begins_with(line, "commit:") || strip_keyword(line, "commit")) {
            // The three accepted forms all begin with "commit", so cutting 6 characters is within
            // the line.
            auto label = label_suffix(text::trim_start(line.substr(6)));
            heads[current] = std::uint32_t(model.commits.size());
            model.commits.push_back({std::nullopt, std::move(label), current});
            return;
        }
        if (const auto rest = strip_keyword(line, "branch")) {
            // Naming an existing branch merely switches to it, and checkout creates an unknown
            // one, so the two statements differ only in their error text.
            current = ensure_branch(branch_name(*rest, "expected branch name after `branch`"));
            return;
        }
        std::optional<std::string_view> checkout = strip_keyword(line, "checkout");
        if (!checkout) checkout = strip_keyword(line, "switch");
        if (checkout) {
            current = ensure_branch(branch_name(*checkout, "expected branch name after `checkout`"));
            return;
        }
        if (const auto rest = strip_keyword(line, "merge")) {
            const std::string_view text = text::trim_start(*rest);
            const std::size_t colon = text.find(':');
            // Without a colon the count is npos and substr takes the whole text.
            const std::string_view name = branch_name(text.substr(0, colon), "expected branch name after `merge`");
            std::optional<std::string> label;
            if (colon != std::string_view::npos) label = std::string(text::trim(text.substr(colon + 1)));
            // Copied before heads[current] changes: when a branch is merged into itself, the link
            // must go to its previous commit and not to the new one. An unknown branch is created
            // here and has no head, so merge_from stays empty.
            const std::optional<std::uint32_t> merged_head = heads[ensure_branch(name)];
            heads[current] = std::uint32_t(model.commits.size());
            model.commits.push_back({merged_head, std::move(label), current});
            return;
        }
        fail_quoting("expected `commit`, `branch`, `checkout` or `merge`, found ", line);
    });
    return model;
}

// The open boundary is the only context between lines: nodes read while it is set belong to it,
// whereas edges take no notice of it.
C4 parse_c4(std::string_view body)
{
    C4 model;
    NameIndex index;
    std::optional<std::uint32_t> open;
    for_each_statement(body, [&](std::string_view line, std::string_view) {
        if (const auto rest = strip_keyword(line, "boundary")) {
            if (open) fail("boundaries cannot nest");
            const std::string_view text = text::trim(*rest);
            // Refusing empty text here also keeps the size() - 1 below from wrapping around.
            if (text.empty() || text.back() != '{') fail("expected `{` at end of boundary line");
            const std::string_view name = text::trim(text.substr(0, text.size() - 1));
            if (name.empty()) fail("boundary name must not be empty");
            // The index is taken before the name is appended, so it is that of the new entry.
            open = std::uint32_t(model.boundaries.size());
            model.boundaries.emplace_back(name);
            return;
        }
        if (line == "}") {
            if (!open) fail("`}` without an open boundary");
            open.reset();
            return;
        }
        static constexpr std::pair<std::string_view, C4Kind> kinds[] = {
            {"person", C4Kind::Person}, {"system", C4Kind::System}, {"container", C4Kind::Container}};
        // These words are tried before the arrow form. Once one matches, the line has to be a node
        // and a mistake in it is reported as such, without a second attempt as an edge.
        for (const auto& [keyword, kind] : kinds) {
            const auto rest = strip_keyword(line, keyword);
            if (!rest) continue;
            const auto [id, after_id] = split_leading_id(text::trim_start(*rest));
            if (id.empty()) fail("expected node id");
            const std::string_view tail = text::trim_start(after_id);
            if (tail.empty() || tail.front() != ':') fail_quoting("expected `: Label` after ", id);
            std::string_view text = text::trim(tail.substr(1));
            bool external = false;
            // The mark counts only at the very end and comes off before the colon split, or it
            // would become part of the technology: "container api: API: Go [ext]" gives label
            // "API", technology "Go" and external true.
            if (text.size() >= 5 && text.substr(text.size() - 5) == "[ext]") {
                external = true;
                text = text::trim_end(text.substr(0, text.size() - 5));
            }
            std::string_view label = text;
            std::optional<std::string> technology;
            // For a person or system a second colon stays in the label.
            if (kind == C4Kind::Container) {
                const std::size_t colon = text.find(':');
                if (colon != std::string_view::npos) {
                    label = text::trim(text.substr(0, colon));
                    const std::string_view tech = text::trim(text.substr(colon + 1));
                    if (!tech.empty()) technology = std::string(tech);
                }
            }
            // Reached for "system pay:" or "system pay: [ext]", which both end up labelled "pay".
            if (label.empty()) label = id;
            // Must come before push_back, while the size is still the new node's index.
            index.add(id, model.nodes.size());
            model.nodes.push_back({open, std::string(id), std::string(label), std::move(technology), external, kind});
            return;
        }
        ArrowEdge edge = read_arrow_edge(line);
        model.edges.push_back({std::string(edge.from), std::string(edge.to), std::move(edge.label)});
    });
    // Runs after the last line because an edge may name a node that is declared further down.
    // Names still without a node become internal systems outside any boundary, labelled with their
    // id.
    append_missing_endpoints(model.edges, index, model.nodes, [](const std::string& id) {
        return C4Node{std::nullopt, id, id, std::nullopt, false, C4Kind::System};
    });
    return model;
}

} // namespace vorn_parse::diagram::grammar
