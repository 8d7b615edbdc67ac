// Mermaid class and entity-relationship diagrams: boxes and relations gathered during the walk, then
// written boxes first, relations after.
#include <algorithm>
#include <array>
#include <unordered_set>

#include "vorn-parse/src/mermaid_compat/MermaidWalk.h"
#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::mermaid_compat {

namespace {

// The field swapped marks the spellings whose operands change places in the native text: "A <|--
// B" becomes "B ^-> A", and "A --* B" becomes "B *-> A".
struct RelationToken {
    std::string_view mermaid, native;
    bool swapped;
};

// Tried in this order; the first that occurs anywhere in the statement is the relation.
constexpr std::array<RelationToken, 14> kRelationTokens{{
    {"<|..", "^->", true},
    {"..|>", "^->", false},
    {"<|--", "^->", true},
    {"--|>", "^->", false},
    {"*--", "*->", false},
    {"--*", "*->", true},
    {"o--", "o->", false},
    {"--o", "o->", true},
    {"<--", "->", true},
    {"-->", "->", false},
    {"<..", "->", true},
    {"..>", "->", false},
    {"--", "->", false},
    {"..", "->", false},
}};

std::string_view trim_quotes(std::string_view s)
{
    const std::size_t first = s.find_first_not_of('"');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of('"') - first + 1);
}

bool is_er_marker_char(char c) { return c == '|' || c == 'o' || c == '}' || c == '{'; }

bool is_er_marker(std::string_view m) { return m.size() == 2 && is_er_marker_char(m[0]) && is_er_marker_char(m[1]); }

// A brace in the marker means many: "o{" and "}|" give "*", while "||" and "|o" give "1". Whether
// zero is allowed is lost.
std::string_view er_cardinality(std::string_view marker)
{
    return marker.find_first_of("{}") == std::string_view::npos ? "1" : "*";
}

// The identifier that `text` is made of entirely; empty when anything else is in it.
std::string_view whole_id(std::string_view text)
{
    const auto [id, rest] = take_id(text);
    return rest.empty() ? id : std::string_view();
}

std::string join(const std::vector<std::string>& parts)
{
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out += ", ";
        out += p;
    }
    return out;
}

} // namespace

// "+getName(int id) String" comes out as "+getName()", and "- items: Map<K,V>" as "-items:
// Map<K;V>". Parameters and return type go with everything from the first parenthesis on.
std::optional<std::string> class_member(std::string_view text_in)
{
    std::string_view t = text::trim(text_in);
    if (t.empty()) return std::nullopt;
    std::string_view visibility;
    if (t[0] == '+' || t[0] == '-' || t[0] == '#') {
        visibility = t.substr(0, 1);
        t = text::trim_start(t.substr(1));
    } else if (t[0] == '~') {
        t = text::trim_start(t.substr(1));
    }
    std::string out;
    out.reserve(visibility.size() + t.size() + 2);
    out.append(visibility);
    // Marks where the member itself begins, after any visibility sign, for the replacement and the
    // emptiness test below.
    const std::size_t start = out.size();
    if (const std::size_t paren = t.find('('); paren != std::string_view::npos) {
        out.append(text::trim_end(t.substr(0, paren))).append("()");
    } else {
        out.append(t);
        // join separates members with commas, so a comma inside one would make it look like two.
        std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), ',', ';');
    }
    const std::string_view member = std::string_view(out).substr(start);
    // A lone "+" or a bare "(x)" has no name and is refused.
    if (member.empty() || member == "()") return std::nullopt;
    return out;
}

namespace detail {

// The map holds positions in classes_, which grows at the end, so a position stays valid and the
// boxes keep their order of first mention.
std::size_t ClassFamily::find_or_add(const std::string& name)
{
    const auto [at, added] = index_.try_emplace(name, classes_.size());
    if (added) classes_.push_back({name, std::nullopt, {}});
    return at->second;
}

void ClassFamily::add_member(Walk& walk, std::size_t line, std::size_t cls, std::string_view text)
{
    if (auto member = class_member(text)) return classes_[cls].members.push_back(std::move(*member));
    walk.note(line, "member");
}

// Tries the readings in a fixed order: an open body claims the line first, then come the class
// keyword, the unsupported keywords, a relation, and a "Name : member" line. What none of them
// accepts is noted.
void ClassFamily::statement(Walk& walk, std::size_t line, std::string_view s)
{
    if (body_) return body_statement(walk, line, s);
    if (const auto rest = keyword(s, "class")) {
        const auto [id, remainder] = take_id(*rest);
        if (id.empty()) return walk.note(line, "class");
        const std::size_t cls = find_or_add(safe_id(id));
        const std::string_view after = text::trim(remainder);
        // "class Shape {" leaves the body open for the following lines. Other text after the name
        // is noted, but the class stays registered.
        if (after == "{") body_ = cls;
        else if (!after.empty()) walk.note(line, "class annotation");
        return;
    }
    // keyword asks for a whole word, so a class called "notes" or "styleGuide" is not caught.
    for (std::string_view word : {"direction", "namespace", "note", "style", "classDef"})
        if (keyword(s, word)) return walk.note(line, first_word(s));
    if (relation(s)) return;
    if (const std::size_t colon = s.find(':'); colon != std::string_view::npos) {
        const std::string_view id = whole_id(text::trim(s.substr(0, colon)));
        if (!id.empty()) return add_member(walk, line, find_or_add(safe_id(id)), s.substr(colon + 1));
    }
    walk.note(line, kUnrecognized);
}

// Runs while body_ is set, which statement checks first; the dereferences below depend on it.
void ClassFamily::body_statement(Walk& walk, std::size_t line, std::string_view s)
{
    if (s == "}") {
        body_.reset();
        return;
    }
    if (s.size() >= 4 && s.starts_with("<<") && s.ends_with(">>")) {
        // Four is the length of both bracket pairs: "<<Interface>>" becomes "interface".
        const std::string stereotype = text::ascii_lower(text::trim(s.substr(2, s.size() - 4)));
        if (stereotype == "interface" || stereotype == "trait") classes_[*body_].kind = "trait";
        else if (stereotype == "enumeration" || stereotype == "enum") classes_[*body_].kind = "enum";
        else walk.note(line, "stereotype <<" + stereotype + ">>");
        return;
    }
    add_member(walk, line, *body_, s);
}

// Traced on Animal "1" <|-- "many" Dog : is a. The left side is cut at its quote to "Animal", the
// label "is a" comes off the right side, and what follows the last quote there is "Dog". This
// token swaps its operands, so the line becomes "Dog ^-> Animal: is a".
bool ClassFamily::relation(std::string_view s)
{
    const RelationToken* token = nullptr;
    std::size_t at = 0;
    for (const auto& t : kRelationTokens) {
        at = s.find(t.mermaid);
        // Stops at the first hit, because the offset has to stay that of the chosen token, and the
        // plain "--" further down also occurs inside "<|--".
        if (at != std::string_view::npos) {
            token = &t;
            break;
        }
    }
    if (!token) return false;

    std::string_view left = text::trim(trim_quotes(text::trim(s.substr(0, at))));
    left = text::trim(left.substr(0, left.find('"')));
    std::string_view right = text::trim(s.substr(at + token->mermaid.size()));
    std::string label;
    if (const std::size_t colon = right.find(':'); colon != std::string_view::npos) {
        label = clean_label(right.substr(colon + 1));
        right = text::trim(right.substr(0, colon));
    }
    if (const std::size_t quote = right.rfind('"'); quote != std::string_view::npos)
        right = text::trim(right.substr(quote + 1));

    const std::string_view left_id = take_id(left).first;
    const std::string_view right_id = take_id(right).first;
    // Fails before anything is registered, so the caller can go on to read the line as a member.
    if (left_id.empty() || right_id.empty()) return false;
    std::string from = safe_id(left_id);
    std::string to = safe_id(right_id);
    if (token->swapped) std::swap(from, to);
    find_or_add(from);
    find_or_add(to);
    std::string out = from + " " + std::string(token->native) + " " + to;
    if (!label.empty()) out += ": " + label;
    relations_.push_back({std::move(out), std::move(from), std::move(to)});
    return true;
}

void ClassFamily::finish(Walk& walk) const
{
    std::unordered_set<std::string_view> related;
    for (const auto& r : relations_) {
        related.insert(r.from);
        related.insert(r.to);
    }
    for (const auto& c : classes_) {
        std::vector<std::string> parts;
        if (c.kind) parts.push_back(*c.kind);
        parts.insert(parts.end(), c.members.begin(), c.members.end());
        // A class with a kind or members gets a line such as "Shape: trait, +area()". A bare one
        // is written as "Shape:" when no relation names it, because otherwise it would vanish from
        // the output.
        if (!parts.empty()) walk.write(c.name + ": " + join(parts));
        else if (!related.contains(c.name)) walk.write(c.name + ":");
    }
    for (const auto& r : relations_) walk.write(r.line);
}

std::size_t ErdFamily::find_or_add(const std::string& name)
{
    const auto [at, added] = index_.try_emplace(name, entities_.size());
    if (added) entities_.push_back({name, {}});
    return at->second;
}

// Inside a block each line but "}" is an attribute. Outside, both separators are tried and then
// "NAME {", which opens the block for the lines that follow.
void ErdFamily::statement(Walk& walk, std::size_t line, std::string_view s)
{
    if (block_) {
        if (s == "}") block_.reset();
        else attribute(s);
        return;
    }
    if (relationship(s, "--") || relationship(s, "..")) return;
    if (s.ends_with('{')) {
        const std::string_view id = whole_id(text::trim(s.substr(0, s.size() - 1)));
        if (!id.empty()) {
            block_ = find_or_add(safe_id(id));
            return;
        }
    }
    walk.note(line, kUnrecognized);
}

void ErdFamily::attribute(std::string_view s)
{
    std::vector<std::string_view> words;
    // Trimming before each round keeps first_word from returning an empty word, which would stall
    // the loop.
    for (std::string_view rest = text::trim_start(s); !rest.empty(); rest = text::trim_start(rest)) {
        const std::string_view word = first_word(rest);
        words.push_back(word);
        rest.remove_prefix(word.size());
    }
    // "string id PK, FK" gives "id pk fk": the type is dropped, and a lone word serves as the
    // name. translate skips blank lines, so there is at least one word here.
    std::string out = safe_id(words.size() >= 2 ? words[1] : words[0]);
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::string_view w = words[i];
        while (w.ends_with(',')) w.remove_suffix(1);
        if (w == "PK") out += " pk";
        else if (w == "FK") out += " fk";
        else if (w == "UK") out += " unique";
    }
    entities_[*block_].attributes.push_back(std::move(out));
}

// "CUSTOMER ||--o{ ORDER : places" splits into the markers "||" and "o{" and becomes "CUSTOMER
// 1--* ORDER: places". A line with ".." is written with "--" as well.
bool ErdFamily::relationship(std::string_view s, std::string_view separator)
{
    const std::size_t at = s.find(separator);
    if (at == std::string_view::npos) return false;
    const std::string_view left = text::trim(s.substr(0, at));
    const std::string_view right = text::trim(s.substr(at + separator.size()));
    // Without this the subtraction below would wrap around on a one-character side.
    if (left.size() < 2 || right.size() < 2) return false;
    const std::string_view left_marker = left.substr(left.size() - 2);
    const std::string_view right_marker = right.substr(0, 2);
    if (!is_er_marker(left_marker) || !is_er_marker(right_marker)) return false;

    const std::string_view left_id = take_id(text::trim(left.substr(0, left.size() - 2))).first;
    std::string_view entity = right.substr(2);
    std::string label;
    if (const std::size_t colon = entity.find(':'); colon != std::string_view::npos) {
        label = clean_label(entity.substr(colon + 1));
        entity = entity.substr(0, colon);
    }
    const std::string_view right_id = take_id(text::trim(entity)).first;
    if (left_id.empty() || right_id.empty()) return false;

    const std::string from = safe_id(left_id);
    const std::string to = safe_id(right_id);
    // Registered after the last check, so a refused line adds no entity.
    find_or_add(from);
    find_or_add(to);
    std::string out = from + " " + std::string(er_cardinality(left_marker)) + "--" +
                      std::string(er_cardinality(right_marker)) + " " + to;
    if (!label.empty()) out += ": " + label;
    relations_.push_back(std::move(out));
    return true;
}

void ErdFamily::finish(Walk& walk) const
{
    // An entity without attributes gets no line here and appears through its relations alone.
    for (const auto& e : entities_)
        if (!e.attributes.empty()) walk.write(e.name + ": " + join(e.attributes));
    for (const auto& r : relations_) walk.write(r);
}

} // namespace detail
} // namespace vorn_parse::mermaid_compat
