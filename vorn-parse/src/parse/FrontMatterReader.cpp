/*
 * Turns the YAML text of a front-matter region into either a FrontMatter record or one diagnostic,
 * never both. Work is bounded first: read_front_matter checks the byte size before loading and the
 * expanded node count before any typed read follows aliases. The typed readers throw ReadError at
 * the first mismatch, and read_front_matter_value turns that into a plain string for its callers.
 * After a failure the top-level entries are read again one by one: an entry that fails alone is
 * named in a P005 warning, and anything else becomes a P002 error.
 */
#include "vorn-parse/src/parse/FrontMatterReader.h"

#include "vorn-parse/src/text/Unicode.h"
#include "vorn-parse/src/vocab/PresetSpan.h"

#include <set>
#include <vector>

namespace vorn_parse {
namespace {

// Thrown inside the typed read; its text follows "Failed to parse front matter YAML: ".
struct ReadError {
    std::string description;
};

std::string kind_name(const YAML::Node& n)
{
    switch (n.Type()) {
    case YAML::NodeType::Sequence: return "a sequence";
    case YAML::NodeType::Map: return "a mapping";
    case YAML::NodeType::Scalar: return "the scalar `" + n.Scalar() + "`";
    default: return "null";
    }
}

// Accepts scalars written without quotes too, so `title: 12` reads as the text "12". A null is not
// a scalar and fails here; read_mapping filters out nulls before it calls this for a top-level
// field.
std::string read_text(const YAML::Node& n, const std::string& field)
{
    if (!n.IsScalar()) throw ReadError{field + ": invalid type: " + kind_name(n) + ", expected a string"};
    return n.Scalar();
}

// One bad item rejects the whole list: `tags: [a, ~]` fails with "tags: invalid type: null,
// expected a string".
std::vector<std::string> read_text_list(const YAML::Node& n, const std::string& field)
{
    if (!n.IsSequence()) throw ReadError{field + ": invalid type: " + kind_name(n) + ", expected a sequence"};
    std::vector<std::string> out;
    for (const auto& item : n) out.push_back(read_text(item, field));
    return out;
}

// The reader returns nullopt for a word outside its vocabulary, which becomes the "unknown
// variant" error here.
template <typename Enum>
Enum read_word(const YAML::Node& n, const std::string& field, std::optional<Enum> (*reader)(std::string_view))
{
    const std::string word = read_text(n, field);
    if (auto value = reader(word)) return *value;
    throw ReadError{field + ": unknown variant `" + word + "`"};
}

// yaml-cpp gives a plain scalar the tag "?" and a quoted one "!", so the tag is what tells `3`
// from `"3"`. An explicit tag such as `!!int 3` is refused by the same test.
std::uint32_t read_version(const YAML::Node& n)
{
    // A plain YAML integer only: a quoted number is text, a fraction or a sign "-" is not a u32.
    if (!n.IsScalar() || n.Tag() != "?") throw ReadError{"version: invalid type: " + kind_name(n) + ", expected u32"};
    const auto value = read_u32_digits(n.Scalar());
    if (!value) throw ReadError{"version: invalid value: `" + n.Scalar() + "`, expected u32"};
    return *value;
}

std::vector<Related> read_related(const YAML::Node& n)
{
    if (!n.IsSequence()) throw ReadError{"related: invalid type: " + kind_name(n) + ", expected a sequence"};
    std::vector<Related> out;
    for (const auto& entry : n) {
        if (!entry.IsMap()) throw ReadError{"related: invalid type: " + kind_name(entry) + ", expected a mapping"};
        Related related;
        // A separate flag, because an empty path is still a present one: `path: ""` passes and
        // only a missing key fails. Other keys of an entry are ignored, and a null relationship
        // counts as absent.
        bool has_path = false;
        for (const auto& kv : entry) {
            if (!kv.first.IsScalar()) continue;
            const std::string& key = kv.first.Scalar();
            if (key == "path") {
                related.path = read_text(kv.second, "related.path");
                has_path = true;
            } else if (key == "relationship" && !kv.second.IsNull()) {
                related.relationship = read_word<Relationship>(kv.second, "related.relationship", &relationship_from_word);
            }
        }
        if (!has_path) throw ReadError{"related: missing field `path`"};
        out.push_back(std::move(related));
    }
    return out;
}

FrontMatter read_mapping(const YAML::Node& root)
{
    FrontMatter fm;
    if (root.IsNull()) return fm; // an empty region, or one of comments only
    if (!root.IsMap()) throw ReadError{"invalid type: " + kind_name(root) + ", expected a mapping of front-matter fields"};
    std::set<std::string> seen;
    for (const auto& kv : root) {
        if (!kv.first.IsScalar()) throw ReadError{"invalid type: " + kind_name(kv.first) + " as a key, expected a string"};
        const std::string& key = kv.first.Scalar();
        const YAML::Node& v = kv.second;
        // Must list the same keys as the chain of branches below. A key with a branch but no place
        // here would end up in `extra`; a key listed here without a branch would be dropped
        // silently.
        static const std::set<std::string, std::less<>> known{
            "title", "type", "format", "status", "scope", "tags", "created", "updated", "author", "confidence",
            "related", "version", "contributors", "description", "workspace", "decision"};
        if (!known.contains(key)) {
            fm.extra[key] = v; // a later duplicate of an unknown key wins
            continue;
        }
        // Runs before the null test, so a null entry also claims its key: `title: ~` followed by
        // `title: A` is a duplicate.
        if (!seen.insert(key).second) throw ReadError{"duplicate field `" + key + "`"};
        if (v.IsNull()) continue;
        if (key == "title") fm.title = read_text(v, key);
        else if (key == "type") fm.doc_type = read_word<DocType>(v, key, &doc_type_from_word);
        else if (key == "format") fm.format = read_word<Format>(v, key, &format_from_word);
        else if (key == "status") fm.status = read_word<DocStatus>(v, key, &doc_status_from_word);
        else if (key == "scope") fm.scope = read_word<Scope>(v, key, &scope_from_word);
        else if (key == "tags") fm.tags = read_text_list(v, key);
        else if (key == "created") fm.created = read_text(v, key);
        else if (key == "updated") fm.updated = read_text(v, key);
        else if (key == "author") fm.author = read_text(v, key);
        else if (key == "confidence") fm.confidence = read_word<Confidence>(v, key, &confidence_from_word);
        else if (key == "related") fm.related = read_related(v);
        else if (key == "version") fm.version = read_version(v);
        else if (key == "contributors") fm.contributors = read_text_list(v, key);
        else if (key == "description") fm.description = read_text(v, key);
        else if (key == "workspace") fm.workspace = read_text(v, key);
        else if (key == "decision") fm.decision = read_text(v, key);
    }
    return fm;
}

// Counts the nodes of the value as a reader that follows every alias would see them, stopping at
// the budget; iterative, so depth costs no stack.
bool within_node_budget(const YAML::Node& root, std::size_t budget)
{
    // Nodes already visited are not remembered, so an aliased node counts each time it is reached.
    // A list of 10 aliases to one list of 10 scalars counts 1 + 10 + 100 = 111. A value that
    // contains itself ends at the budget as well.
    std::vector<YAML::Node> pending{root};
    std::size_t visited = 0;
    while (!pending.empty()) {
        YAML::Node n = pending.back();
        pending.pop_back();
        if (++visited > budget) return false;
        if (n.IsSequence()) {
            for (const auto& item : n) pending.push_back(item);
        } else if (n.IsMap()) {
            for (const auto& kv : n) {
                pending.push_back(kv.first);
                pending.push_back(kv.second);
            }
        }
    }
    return true;
}

// A YAML::Node is a handle to shared data, so setting the style on these copies changes the
// caller's tree. The walk has no limit of its own and relies on the node budget having been
// checked before.
void use_block_style(YAML::Node n)
{
    std::vector<YAML::Node> pending{n};
    while (!pending.empty()) {
        YAML::Node cur = pending.back();
        pending.pop_back();
        if (cur.IsSequence() || cur.IsMap()) cur.SetStyle(YAML::EmitterStyle::Block);
        if (cur.IsSequence())
            for (auto item : cur) pending.push_back(item);
        else if (cur.IsMap())
            for (auto kv : cur) pending.push_back(kv.second);
    }
}

// Gives text for a one-line message: a collection is emitted in block style and its line breaks
// become spaces, so `{a: 1, b: 2}` reads "a: 1 b: 2".
std::string printable_value(const YAML::Node& value)
{
    if (value.IsScalar()) return value.Scalar();
    try {
        // Cloned so that the style change does not reach the document the caller still holds.
        YAML::Node copy = YAML::Clone(value);
        use_block_style(copy);
        YAML::Emitter out;
        out << copy;
        if (!out.good()) return {};
        std::string text(text::trim_end(out.c_str()));
        for (char& c : text)
            if (c == '\n') c = ' ';
        return text;
    } catch (const std::exception&) {
        // The text only illustrates a message, so a failure here costs the value shown and not the
        // diagnostic.
        return {};
    }
}

Diagnostic make_diagnostic(std::string code, Severity severity, std::string message, const Span& span)
{
    Diagnostic d;
    d.code = std::move(code);
    d.severity = severity;
    d.message = std::move(message);
    d.span = span;
    return d;
}

} // namespace

std::string p005_message(std::string_view field, std::string_view value)
{
    return "Front matter field '" + std::string(field) + "' has unrecognized value '" + std::string(value) + "'";
}

// ReadError does not derive from YAML::Exception, so each needs its own handler. A string in the
// result means failure.
std::variant<FrontMatter, std::string> read_front_matter_value(const YAML::Node& value)
{
    try {
        return read_mapping(value);
    } catch (const ReadError& e) {
        return e.description;
    } catch (const YAML::Exception& e) {
        return std::string(e.what());
    }
}

// Reads each entry as a mapping of its own through the same typed read, so both passes judge a
// value alike. Faults that need the whole document are not found this way: with `title: A` given
// twice, each entry passes alone, the result is nullopt and the caller reports the duplicate as
// P002.
std::optional<std::pair<std::string, std::string>> offending_front_matter_field(const YAML::Node& value)
{
    if (!value.IsMap()) return std::nullopt;
    for (const auto& kv : value) {
        if (!kv.first.IsScalar()) continue;
        YAML::Node single(YAML::NodeType::Map);
        single[kv.first.Scalar()] = kv.second;
        if (std::holds_alternative<std::string>(read_front_matter_value(single)))
            return std::make_pair(kv.first.Scalar(), printable_value(kv.second));
    }
    return std::nullopt;
}

FrontMatterOutcome read_front_matter(std::string_view yaml_text, const Span& region)
{
    static const std::string kFailed = "Failed to parse front matter YAML: ";
    FrontMatterOutcome outcome;
    if (yaml_text.size() > kMaxFrontMatterBytes) {
        outcome.diagnostic = make_diagnostic("P002", Severity::error,
            kFailed + "front matter is larger than " + std::to_string(kMaxFrontMatterBytes) + " bytes", region);
        return outcome;
    }
    YAML::Node root;
    try {
        // Empty text loads as a null node, which read_mapping turns into a FrontMatter with its
        // defaults, not an error.
        root = YAML::Load(std::string(yaml_text));
    } catch (const YAML::Exception& e) {
        outcome.diagnostic = make_diagnostic("P002", Severity::error, kFailed + e.what(), region);
        return outcome;
    }
    // Has to come before the typed read and the search for an offender, since both walk through
    // aliases without counting.
    if (!within_node_budget(root, kMaxFrontMatterNodes)) {
        outcome.diagnostic = make_diagnostic("P002", Severity::error,
            kFailed + "front matter expands to more than " + std::to_string(kMaxFrontMatterNodes) + " values", region);
        return outcome;
    }
    auto typed = read_front_matter_value(root);
    if (auto* fm = std::get_if<FrontMatter>(&typed)) {
        outcome.front_matter = std::move(*fm);
        return outcome;
    }
    // The P005 message shows only key and value and leaves out the reader's description. For
    // `version: "3"` the quoted scalar is refused, also when read alone, and the message names
    // field 'version' with value '3'.
    if (auto offender = offending_front_matter_field(root))
        outcome.diagnostic = make_diagnostic("P005", Severity::warning, p005_message(offender->first, offender->second), region);
    else
        outcome.diagnostic = make_diagnostic("P002", Severity::error, kFailed + std::get<std::string>(typed), region);
    return outcome;
}

} // namespace vorn_parse
