/*
 * Reads the bodies of model and schema blocks into typed field lists. models_grammars pairs the
 * two block kinds with lambdas that call parse_model and parse_schema. A model line is taken apart
 * from the outside inwards: bracketed constraints, then the computed expression, then trailing
 * constraint words, and what remains is the type. Schema lines use a smaller notation with the
 * type in parentheses and have their own type and constraint readers. Unknown constraints are
 * dropped and an unknown type ends up as a string, so a bad piece does not cost the rest of the
 * line.
 */
#include "vorn-parse/src/blocks/models/ModelGrammars.h"

#include <algorithm>
#include <utility>

#include "vorn-parse/src/blocks/BodyText.h"

#include "vorn-parse/src/types/Block.h"

namespace vorn_parse::blocks {

namespace {

// Walks a text the way field lines quote: a double quote opens a quoted stretch in which a
// backslash escapes the next character; parentheses outside quotes count a depth. Calls
// `at(i, depth)` for every byte outside quotes (quote characters excluded) until it returns true;
// returns that index or npos.
template <typename F>
std::size_t scan_outside_quotes(std::string_view s, F at) {
    bool quoted = false;
    int depth = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quoted) {
            // Steps over the escaped character, so an escaped quote does not end the stretch. If
            // the backslash is the last byte, the index passes the end and the loop stops.
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"') {
            quoted = true;
            continue;
        }
        // The callback runs before the depth changes, so it sees an opening parenthesis at the
        // outer depth and a closing one still at the inner depth.
        if (at(i, depth)) return i;
        if (c == '(') ++depth;
        if (c == ')') --depth;
    }
    return std::string_view::npos;
}

// Splits at every "," outside double quotes (parentheses do not matter here).
std::vector<std::string_view> split_list(std::string_view s) {
    // An empty input gives one empty piece, as does a trailing comma; the caller skips these.
    // Quotes stay in the pieces, so a value such as "a, b" in quotes arrives whole for
    // unquote_constraint.
    std::vector<std::string_view> out;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last piece has no comma after it and is added here, also when a quote was never closed.
    out.push_back(s.substr(std::min(start, s.size())));
    return out;
}

// Reads "key=value", with eq the position of the first "=" in the piece; further ones belong to
// the value. An unknown key or a number that cannot be read gives nothing, and the caller then
// leaves the constraint out.
std::optional<FieldConstraint> keyed_constraint(std::string_view piece, std::size_t eq) {
    std::string key = text::ascii_lower(text::trim(piece.substr(0, eq)));
    std::string_view v = text::trim(piece.substr(eq + 1));
    // Keeps the fact that the value was quoted, which the default branch needs later; the other
    // keys work on w, which holds the text either way.
    std::optional<std::string> u = unquote_constraint(v);
    std::string w = u ? *u : std::string(v);
    if (key == "max" || key == "min") {
        auto n = read_u32_digits(text::trim(w));
        if (!n) return std::nullopt;
        if (key == "max") return constraint::Max{*n};
        return constraint::Min{*n};
    }
    if (key == "prompt") return constraint::Prompt{w};
    if (key == "pattern") return constraint::Pattern{w};
    if (key == "labels") return constraint::Labels{split_pipes(w)};
    if (key == "levels") return constraint::Levels{split_pipes(w)};
    // Quoting preserves case: default=Draft becomes "draft", while default="Draft" stays "Draft".
    if (key == "default") return constraint::Default{u ? *u : body_text::to_lower_full(v)};
    if (key == "sentences") {
        std::string_view range = text::trim(w);
        std::size_t dots = range.find("..");
        // Without ".." both ends take the whole text, so "3" means 3 to 3 and "2..4" means 2 to 4.
        // An open range such as "2.." leaves one side empty.
        std::string_view least = dots == std::string_view::npos ? range : text::trim(range.substr(0, dots));
        std::string_view most = dots == std::string_view::npos ? range : text::trim(range.substr(dots + 2));
        auto a = read_u32_digits(least);
        auto b = read_u32_digits(most);
        if (!a || !b) return std::nullopt;
        return constraint::Sentences{*a, *b};
    }
    return std::nullopt;
}

}  // namespace

// Empty pieces are removed after trimming: "low | | high" gives "low" and "high".
std::vector<std::string> split_pipes(std::string_view s) {
    std::vector<std::string> out;
    for (std::string_view piece : body_text::split(s, "|")) {
        std::string_view t = text::trim(piece);
        if (!t.empty()) out.emplace_back(t);
    }
    return out;
}

std::optional<std::string> unquote_constraint(std::string_view value) {
    // No value here means "not quoted", which differs from a quoted empty text. The length check
    // rejects a lone quote, which would otherwise be both the first and the last character.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
    std::string_view inner = value.substr(1, value.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        // Only a backslash before a quote is resolved; others stay, so a pattern like "\d+" keeps
        // its backslash.
        if (inner[i] == '\\' && i + 1 < inner.size() && inner[i + 1] == '"') {
            out += '"';
            ++i;
        } else {
            out += inner[i];
        }
    }
    return out;
}

// Serves the words in brackets and also decides how far the words after a type are peeled off. A
// word added here is therefore no longer part of the type text when it stands at the end.
std::optional<FieldConstraint> bare_constraint(std::string_view word) {
    std::string w = text::ascii_lower(word);
    if (w == "pk" || w == "primary") return constraint::Primary{};
    if (w == "auto") return constraint::Auto{};
    if (w == "required") return constraint::Required{};
    if (w == "optional") return constraint::Optional{};
    if (w == "unique") return constraint::Unique{};
    if (w == "index" || w == "indexed") return constraint::Index{};
    return std::nullopt;
}

ModelFieldType parse_model_field_type(std::string_view raw) {
    // Keywords are matched on the lowered copy, contents are cut from the original so names keep
    // their case. Both have the same length because lowering touches ASCII letters alone, so the
    // offsets agree.
    std::string_view t = text::trim(raw);
    std::string lower = text::ascii_lower(t);
    // "enum(Draft, Live)" is 17 long: 5 characters of prefix and the closing parenthesis go, and
    // the 11 left split into "Draft" and "Live".
    if (body_text::starts_with(lower, "enum(") && body_text::ends_with(t, ")"))
        return field_type::Enum{body_text::split_trimmed(t.substr(5, t.size() - 6), ",")};
    if (body_text::starts_with(lower, "ref(") && body_text::ends_with(t, ")"))
        return field_type::Ref{std::string(text::trim(t.substr(4, t.size() - 5)))};
    if (t.size() > 4 && body_text::starts_with(lower, "list(") && body_text::ends_with(t, ")"))
        return field_type::List{std::string(text::trim(t.substr(5, t.size() - 6)))};
    using namespace field_type;
    // Built once, on the first call. field_type::Video is written out because the marketing family
    // has a Video of its own.
    static const std::pair<std::string_view, ModelFieldType> words[] = {
        {"uuid", Uuid{}},         {"str", String{}},        {"string", String{}},
        {"varchar", String{}},    {"int", Integer{}},       {"i32", Integer{}},
        {"i64", Integer{}},       {"integer", Integer{}},   {"f32", Float{}},
        {"f64", Float{}},         {"float", Float{}},       {"number", Float{}},
        {"decimal", Float{}},     {"numeric", Float{}},     {"bool", Bool{}},
        {"boolean", Bool{}},      {"datetime", DateTime{}}, {"timestamp", DateTime{}},
        {"timestamptz", DateTime{}}, {"text", Text{}},      {"textarea", Text{}},
        {"json", Json{}},         {"jsonb", Json{}},        {"money", Money{}},
        {"price", Money{}},       {"currency", Money{}},    {"img", Image{}},
        {"image", Image{}},       {"photo", Image{}},       {"picture", Image{}},
        {"video", field_type::Video{}}, {"movie", field_type::Video{}}, {"clip", field_type::Video{}},
        {"email", Email{}},       {"email_address", Email{}}, {"url", Url{}},
        {"uri", Url{}},           {"link", Url{}},          {"href", Url{}},
        {"date", Date{}},         {"range", Range{}},
    };
    for (const auto& [word, type] : words)
        if (lower == word) return type;
    // Unknown words, and empty text, count as a string; the caller gets no sign that the word was
    // not recognised.
    return String{};
}

// Reads "name: type words = expression [constraints]". For "total: float required = a * b [min=0]"
// the bracket part gives Min 0, the "=" gives the expression "a * b", "required" is peeled off,
// and "float" is left as the type.
std::optional<ModelField> parse_model_field_line(std::string_view line) {
    std::size_t colon = line.find(':');
    // The colon is what makes a line a field; without one the line is left out of the model.
    if (colon == std::string_view::npos) return std::nullopt;
    ModelField field;
    field.name = std::string(text::trim(line.substr(0, colon)));
    std::string_view rest = text::trim(line.substr(colon + 1));
    if (rest.empty()) return field;

    std::string_view type_text = rest;
    std::vector<FieldConstraint> bracketed;
    // Brackets come off first, because the "=" inside them, as in "min=0", would otherwise be
    // taken for a computed expression. A bracket inside quotes or parentheses does not count.
    std::size_t open = scan_outside_quotes(
        rest, [&](std::size_t i, int depth) { return rest[i] == '[' && depth <= 0; });
    if (open != std::string_view::npos) {
        // Takes the last "]" so that one inside a quoted pattern does not end the list early. With
        // no closing bracket the list runs to the end of the line.
        std::size_t close = rest.rfind(']');
        std::string_view list = close != std::string_view::npos && close > open
                                    ? rest.substr(open + 1, close - open - 1)
                                    : rest.substr(open + 1);
        type_text = text::trim(rest.substr(0, open));
        for (std::string_view raw_piece : split_list(list)) {
            std::string_view piece = text::trim(raw_piece);
            if (piece.empty()) continue;
            std::size_t eq = piece.find('=');
            // An "=" separates keyed constraints from bare words; an unrecognised piece is skipped
            // and the others still count.
            auto c = eq == std::string_view::npos ? bare_constraint(piece) : keyed_constraint(piece, eq);
            if (c) bracketed.push_back(std::move(*c));
        }
    }

    // The first "=" outside quotes and parentheses starts the expression, so an "=" in the type's
    // own parentheses is left alone.
    std::size_t eq = scan_outside_quotes(
        type_text, [&](std::size_t i, int depth) { return type_text[i] == '=' && depth <= 0; });
    if (eq != std::string_view::npos) {
        std::string_view computed = text::trim(type_text.substr(eq + 1));
        if (!computed.empty()) field.computed = std::string(computed);
        type_text = text::trim(type_text.substr(0, eq));
    }

    // Trailing constraint words come off from the right. The search for the last blank only walks
    // back over the last word and the bracket balance is kept as a running count, so a hostile line
    // of thousands of words still costs linear time.
    std::vector<FieldConstraint> peeled;
    type_text = text::trim_end(type_text);
    // Opening minus closing parentheses: zero means balanced. It also counts those in quotes.
    auto balance_of = [](std::string_view s) {
        return std::count(s.begin(), s.end(), '(') - std::count(s.begin(), s.end(), ')');
    };
    auto balance = balance_of(type_text);
    while (true) {
        std::size_t at = std::string_view::npos, len = 0;
        // Decodes backwards character by character, since the white space before the last word may
        // be more than one byte long.
        for (std::size_t pos = type_text.size(); pos > 0;) {
            auto ch = text::decode_before(type_text, pos);
            pos -= ch.length;
            if (text::is_white_space(ch.code)) {
                at = pos;
                len = ch.length;
                break;
            }
        }
        if (at == std::string_view::npos) break;
        const auto prefix_balance = balance - balance_of(type_text.substr(at));
        // Stops when the blank lies inside parentheses. In "enum(a, b) required" the last word
        // leaves a balanced rest and is peeled; the next blank, before "b)", leaves "enum(a," with
        // balance 1, so the type stays whole.
        if (prefix_balance != 0) break;
        auto c = bare_constraint(type_text.substr(at + len));
        // The first word that is no constraint ends the peeling, so constraint words further left
        // remain in the type text.
        if (!c) break;
        peeled.push_back(std::move(*c));
        balance = prefix_balance;
        type_text = text::trim_end(type_text.substr(0, at));
    }
    // Words were collected from right to left; reversing restores the order in which they were
    // written.
    std::reverse(peeled.begin(), peeled.end());

    field.constraints = std::move(peeled);
    for (auto& c : bracketed) field.constraints.push_back(std::move(c));
    field.field_type = parse_model_field_type(type_text);
    return field;
}

Model parse_model(const AttrMap& attrs, std::string_view body, const Span& span) {
    Model out;
    out.span = span;
    out.name = attr_string(attrs, "name").value_or("");
    if (auto owner = attr_string(attrs, "owner"); owner && !text::trim(*owner).empty())
        out.owner = std::string(text::trim(*owner));
    for (std::string_view raw : text::body_lines(body)) {
        std::string_view line = text::trim(raw);
        // Lines that do not start with a dash are ignored, so a model may contain remarks between
        // its fields.
        if (!body_text::starts_with(line, "-")) continue;
        // Removes the whole run of dashes. A line of dashes alone becomes empty, has no colon and
        // so produces no field.
        line.remove_prefix(line.find_first_not_of('-') == std::string_view::npos
                               ? line.size()
                               : line.find_first_not_of('-'));
        if (auto field = parse_model_field_line(text::trim(line))) out.fields.push_back(std::move(*field));
    }
    return out;
}

// Returns nothing for an unknown word, unlike parse_model_field_type, and leaves the fallback to
// the caller. Its word list and the colon notation are separate from the model ones, so a change
// in one table does not reach the other.
std::optional<ModelFieldType> parse_schema_field_type(std::string_view raw) {
    std::string_view t = text::trim(raw);
    std::string lower = text::ascii_lower(t);
    if (body_text::starts_with(lower, "enum:"))
        return field_type::Enum{body_text::split_trimmed(std::string_view(lower).substr(5), ",")};
    if (body_text::starts_with(lower, "ref:")) return field_type::Ref{std::string(text::trim(t.substr(4)))};
    using namespace field_type;
    static const std::pair<std::string_view, ModelFieldType> words[] = {
        {"uuid", Uuid{}},     {"str", String{}},     {"string", String{}},   {"varchar", String{}},
        {"int", Integer{}},   {"i64", Integer{}},    {"integer", Integer{}}, {"f64", Float{}},
        {"float", Float{}},   {"double", Float{}},   {"bool", Bool{}},       {"boolean", Bool{}},
        {"datetime", DateTime{}}, {"timestamp", DateTime{}}, {"text", Text{}}, {"json", Json{}},
        {"jsonb", Json{}},    {"money", Money{}},    {"cents", Money{}},     {"price", Money{}},
        {"img", Image{}},     {"image", Image{}},    {"photo", Image{}},     {"video", field_type::Video{}},
        {"movie", field_type::Video{}},   {"clip", field_type::Video{}},     {"email", Email{}},     {"url", Url{}},
        {"uri", Url{}},       {"link", Url{}},
    };
    for (const auto& [word, type] : words)
        if (lower == word) return type;
    return std::nullopt;
}

std::optional<FieldConstraint> parse_schema_constraint(std::string_view raw) {
    std::string_view w = text::trim(raw);
    std::string lower = text::ascii_lower(w);
    if (body_text::starts_with(lower, "max:") || body_text::starts_with(lower, "min:")) {
        // Both prefixes are 4 characters long, so one offset serves for the two.
        auto n = read_u32_digits(std::string_view(lower).substr(4));
        if (!n) return std::nullopt;
        if (body_text::starts_with(lower, "max:")) return constraint::Max{*n};
        return constraint::Min{*n};
    }
    // Takes the value from the original word to keep its case. parse_schema splits at white space
    // first, so a default cannot contain a blank.
    if (body_text::starts_with(lower, "default:")) return constraint::Default{std::string(w.substr(8))};
    if (lower == "auto") return constraint::Auto{};
    if (lower == "index") return constraint::Index{};
    if (lower == "unique") return constraint::Unique{};
    if (lower == "primary") return constraint::Primary{};
    if (lower == "required") return constraint::Required{};
    if (lower == "optional") return constraint::Optional{};
    return std::nullopt;
}

Schema parse_schema(const AttrMap& attrs, std::string_view body, const Span& span) {
    Schema out;
    out.span = span;
    out.name = attr_string(attrs, "name").value_or("");
    for (std::string_view raw : text::body_lines(body)) {
        std::string_view line = text::trim(raw);
        if (!body_text::starts_with(line, "-")) continue;
        std::size_t first = line.find_first_not_of('-');
        std::string_view t = first == std::string_view::npos ? std::string_view() : text::trim(line.substr(first));
        // Skips lines of dashes alone; this also guarantees that the word list below has a first
        // entry for front().
        if (t.empty()) continue;
        SchemaField field;
        std::vector<std::string_view> words;
        // A parenthesis selects the typed form: "id (uuid) primary" gives name "id", type Uuid and
        // the constraint Primary. Without one, the first word is the name and the type stays
        // String.
        std::size_t open = t.find('(');
        if (open != std::string_view::npos) {
            field.name = std::string(text::trim(t.substr(0, open)));
            // Ends the type at the first ")". If it is missing, the rest of the line is the type
            // text and there are no constraints.
            std::size_t close = t.find(')', open + 1);
            std::string_view type_text =
                close == std::string_view::npos ? t.substr(open + 1) : t.substr(open + 1, close - open - 1);
            field.field_type = parse_schema_field_type(type_text).value_or(field_type::String{});
            if (close != std::string_view::npos) words = body_text::split_white(t.substr(close + 1));
        } else {
            words = body_text::split_white(t);
            field.name = std::string(words.front());
            words.erase(words.begin());
        }
        // Words that are no known constraint are passed over; the field is added regardless.
        for (std::string_view word : words)
            if (auto c = parse_schema_constraint(word)) field.constraints.push_back(std::move(*c));
        out.fields.push_back(std::move(field));
    }
    return out;
}

}  // namespace vorn_parse::blocks

namespace vorn_parse::blocks {

std::span<const GrammarBinding> models_grammars() {
    // Static, so the span handed out keeps pointing at live data. A further block kind of this
    // family needs an entry here to be listed.
    static const GrammarBinding bindings[] = {
    {BlockKind::model, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_model(attrs, body, span);
     }},
    {BlockKind::schema, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_schema(attrs, body, span);
     }},
    };
    return bindings;
}

}  // namespace vorn_parse::blocks
