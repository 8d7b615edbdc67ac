// Mermaid git graphs: commits, branches, checkouts and merges, one native line each.
#include "vorn-parse/src/mermaid_compat/MermaidWalk.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::mermaid_compat {

namespace {

// The quoted "id" of a commit or merge, or else its quoted "tag".
std::optional<std::string_view> commit_id(std::string_view rest)
{
    if (auto id = git_option(rest, "id")) return id;
    return git_option(rest, "tag");
}

} // namespace

// Finds `name: "value"` anywhere in the statement and returns the text between the quotes as a
// view into it. Empty quotes give an empty view, which is not the same as nothing.
std::optional<std::string_view> git_option(std::string_view statement, std::string_view name)
{
    std::size_t at = 0;
    while ((at = statement.find(name, at)) != std::string_view::npos) {
        // The name counts only with a colon right after it, so in `commit "idea" id: "a1"` the
        // "id" of "idea" is passed over.
        if (statement.substr(at + name.size()).starts_with(':')) break;
        ++at;
    }
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view value = text::trim_start(statement.substr(at + name.size() + 1));
    // The first name with a colon decides; when its value is unquoted or unclosed, later ones are
    // not tried.
    if (!value.starts_with('"')) return std::nullopt;
    const std::size_t close = value.find('"', 1);
    if (close == std::string_view::npos) return std::nullopt;
    return value.substr(1, close - 1);
}

namespace detail {

// Each statement ends in exactly one native line or one note.
void git_statement(Walk& walk, std::size_t line, std::string_view s)
{
    if (const auto rest = keyword(s, "commit")) {
        const auto id = commit_id(*rest);
        return walk.write(id ? "commit: " + std::string(*id) : std::string("commit"));
    }
    if (const auto rest = keyword(s, "branch")) {
        if (rest->empty()) return walk.note(line, "branch");
        // Only the first word is the name; options after it are dropped.
        return walk.write("branch " + safe_id(first_word(*rest)));
    }
    std::optional<std::string_view> checkout = keyword(s, "checkout");
    if (!checkout) checkout = keyword(s, "switch");
    if (checkout) return walk.write("checkout " + safe_id(*checkout));
    if (const auto rest = keyword(s, "merge")) {
        if (rest->empty()) return walk.note(line, "merge");
        std::string out = "merge " + safe_id(first_word(*rest));
        // `merge dev id: "m1"` becomes `merge dev: m1`, and without an id or tag just `merge dev`.
        if (const auto id = commit_id(*rest)) out.append(": ").append(*id);
        return walk.write(out);
    }
    if (keyword(s, "cherry-pick")) return walk.note(line, "cherry-pick");
    walk.note(line, kUnrecognized);
}

} // namespace detail
} // namespace vorn_parse::mermaid_compat
