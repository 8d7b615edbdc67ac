// Mermaid sequence and state diagrams, one native line per statement.
#include "vorn-parse/src/mermaid_compat/MermaidWalk.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::mermaid_compat::detail {

namespace {

struct Arrow {
    std::string_view mermaid, native;
};

// The first prefix that fits wins, so longer arrows precede the ones they contain: with "->" ahead
// of "->>", `A->>B` would leave `>B` as the target. Head styles are dropped; only dashed or solid
// survives.
constexpr Arrow kArrows[] = {
    {"-->>", "-->"}, {"->>", "->"}, {"--)", "-->"}, {"-)", "->"},
    {"--x", "-->"},  {"-x", "->"},  {"-->", "-->"}, {"->", "->"},
};

void participant(Walk& walk, std::string_view rest) {
    const std::size_t as = rest.find(" as ");
    // Without " as " the position is `npos` and the whole rest is the identifier.
    std::string_view id_text = text::trim(rest.substr(0, as));
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (id_text.size() >= 2 && id_text.front() == '"' && id_text.back() == '"')
        id_text = id_text.substr(1, id_text.size() - 2);
    std::string out = "actor " + safe_id(id_text);
    if (as != std::string_view::npos)
        out += ": " + clean_label(rest.substr(as + 4));
    walk.write(out);
}

// Reads sender, arrow, optional activation mark, receiver and label in that order, and writes
// nothing until both ends are known. `A->>+B: hi` becomes `A -> B: hi` followed by `activate B`.
void message(Walk& walk, std::size_t line, std::string_view s) {
    const auto [from, after_from] = take_id(s);
    if (from.empty())
        return walk.note(line, kUnrecognized);
    std::string_view rest = text::trim_start(after_from);
    const Arrow* arrow = nullptr;
    for (const auto& a : kArrows)
        if (rest.starts_with(a.mermaid)) {
            // Points into the constant table, so it stays valid after the loop.
            arrow = &a;
            break;
        }
    if (!arrow)
        return walk.note(line, kUnrecognized);
    rest = text::trim_start(rest.substr(arrow->mermaid.size()));
    char mark = 0;
    // The sign sits between arrow and receiver and has to be removed before the identifier is
    // read.
    if (rest.starts_with('+') || rest.starts_with('-')) {
        mark = rest.front();
        rest = text::trim_start(rest.substr(1));
    }
    const auto [to, after_to] = take_id(rest);
    if (to.empty())
        return walk.note(line, kUnrecognized);
    rest = text::trim_start(after_to);
    const std::string label = rest.starts_with(':') ? clean_label(rest.substr(1)) : std::string();
    std::string out = safe_id(from) + " " + std::string(arrow->native) + " " + safe_id(to);
    if (!label.empty())
        out += ": " + label;
    walk.write(out);
    // Plus activates the receiver, while minus deactivates the sender; either line follows the
    // message itself.
    if (mark == '+')
        walk.write("activate " + safe_id(to));
    if (mark == '-')
        walk.write("deactivate " + safe_id(from));
}

} // namespace

void sequence_statement(Walk& walk, std::size_t line, std::string_view s) {
    for (std::string_view word : {"participant", "actor"})
        if (const auto rest = keyword(s, word))
            return participant(walk, *rest);
    if (const auto rest = keyword(s, "activate"))
        return walk.write("activate " + safe_id(*rest));
    if (const auto rest = keyword(s, "deactivate"))
        return walk.write("deactivate " + safe_id(*rest));
    // `autonumber` must be the whole statement, while `title` may carry text.
    if (s == "autonumber" || keyword(s, "title"))
        return walk.note(line, first_word(s));
    // Block words match in any case, so `Note over A` is noted as `note`. The copy serves only
    // this test; `message` gets the original, which keeps the case of names and labels.
    const std::string lowered = text::ascii_lower(s);
    for (std::string_view word :
         {"note", "loop", "alt", "opt", "par", "and", "else", "end", "rect", "box", "critical", "break"})
        if (keyword(lowered, word))
            return walk.note(line, first_word(lowered));
    message(walk, line, s);
}

void state_statement(Walk& walk, std::size_t line, std::string_view s) {
    // Closing braces and region separators are dropped without a note.
    if (s == "}" || s == "--")
        return;
    if (const auto rest = keyword(s, "state")) {
        const std::size_t as = rest->find(" as ");
        if (as == std::string_view::npos)
            return walk.note(line, "composite state");
        // The order is turned around: the text before " as " becomes the label and the identifier
        // after it comes first.
        return walk.write(safe_id(rest->substr(as + 4)) + ": " + clean_label(rest->substr(0, as)));
    }
    for (std::string_view word : {"note", "direction"})
        if (keyword(s, word))
            return walk.note(line, word);
    // Tested before the arrow, so a statement with such a mark never becomes a transition.
    if (s.find("<<") != std::string_view::npos)
        return walk.note(line, "state annotation");
    auto side = [](std::string_view t) {
        // The start and end marker is written as it stands; other names go through `safe_id`.
        return t == "[*]" ? std::string(t) : safe_id(t);
    };
    if (const std::size_t arrow = s.find("-->"); arrow != std::string_view::npos) {
        const std::string_view left = text::trim(s.substr(0, arrow));
        std::string_view right = text::trim(s.substr(arrow + 3));
        std::string label;
        // Only the part right of the arrow is searched, so `[*] --> Idle: begin` splits into
        // target `Idle` and label `begin`.
        if (const std::size_t colon = right.find(':'); colon != std::string_view::npos) {
            label = clean_label(right.substr(colon + 1));
            right = text::trim(right.substr(0, colon));
        }
        std::string out = side(left) + " -> " + side(right);
        if (!label.empty())
            out += ": " + label;
        return walk.write(out);
    }
    if (const std::size_t colon = s.find(':'); colon != std::string_view::npos) {
        const std::string_view name = text::trim(s.substr(0, colon));
        const auto [id, rest] = take_id(name);
        // The name must be one identifier with nothing left over; `a b: c` falls through to the
        // note.
        if (!id.empty() && rest.empty())
            return walk.write(safe_id(id) + ": " + clean_label(s.substr(colon + 1)));
    }
    walk.note(line, kUnrecognized);
}

} // namespace vorn_parse::mermaid_compat::detail
