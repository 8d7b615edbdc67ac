/*
 * Parses forms, actions and flows, the blocks that collect input, and holds the rules for their
 * field lines. forms_grammars binds each block kind to its parser, which walks the body line by
 * line and turns "- " items into FormField values. A plain item goes through label_and_spec,
 * parse_form_field_spec and field_from, while an item in model syntax goes through
 * model_form_field, which gives nothing when the item does not fit so that the caller can try the
 * plain forms. parse_flow first gathers the lines of each step, and flow_step then separates
 * fields from content that is parsed as page children. Parsing state such as the current group or
 * the open step is local to one call.
 */
#include "vorn-parse/src/blocks/forms/FormGrammars.h"

#include <algorithm>
#include <array>

#include "vorn-parse/src/blocks/BodyText.h"
#include "vorn-parse/src/blocks/models/ModelGrammars.h"
#include "vorn-parse/src/blocks/containers/CloserIndex.h"
#include "vorn-parse/src/blocks/containers/PageChildren.h"
#include "vorn-parse/src/types/Block.h"

namespace vorn_parse {

namespace {
// The order must match the FormFieldType enumerators, because the index is cast to the enum and
// back. Swapping two words here would silently swap two field types.
constexpr std::array<std::string_view, 14> kFieldTypeWords = {
    "text", "email", "tel",      "date",  "number", "password", "select",
    "textarea", "checkbox", "radio", "toggle", "file", "hidden", "range"};
// Shares its order with HttpMethod for the same reason: parse_action casts the index of a matching
// word to the enum.
constexpr std::array<std::string_view, 5> kMethodWords = {"get", "post", "put", "patch", "delete"};
}  // namespace

// The array access is unchecked, so the value must be one of the declared enumerators.
std::string_view word(FormFieldType v) { return kFieldTypeWords[static_cast<std::size_t>(v)]; }
std::string_view word(HttpMethod v) { return kMethodWords[static_cast<std::size_t>(v)]; }

namespace blocks {

using body_text::starts_with;

namespace {

// The three aliases are tested apart from the table because they have no enumerator of their own.
// An unknown word falls back to Text, so a mistyped type still yields a usable field.
FormFieldType field_type_of(std::string_view word) {
    if (word == "phone") return FormFieldType::Tel;
    if (word == "multiline") return FormFieldType::Textarea;
    if (word == "switch") return FormFieldType::Toggle;
    for (std::size_t i = 0; i < kFieldTypeWords.size(); ++i)
        if (word == kFieldTypeWords[i]) return static_cast<FormFieldType>(i);
    return FormFieldType::Text;
}

// Empty pieces are dropped, so "S | M || L" gives three options.
std::vector<std::string> pipe_options(std::string_view rest) {
    std::vector<std::string> out;
    for (std::string_view piece : body_text::split(rest, "|")) {
        std::string_view t = text::trim(piece);
        if (!t.empty()) out.emplace_back(t);
    }
    return out;
}

// Expects trimmed text: ":::" and longer runs qualify, while "::" and an empty line do not.
bool is_rule_line(std::string_view trimmed) {
    return trimmed.size() > 2 && trimmed.find_first_not_of(':') == std::string_view::npos;
}

// Label without its required markers: trailing " *" pairs, then trailing "*" ("Name **" -> "Name ").
std::string strip_required_marks(std::string_view item) {
    while (body_text::ends_with(item, " *")) item.remove_suffix(2);
    while (!item.empty() && item.back() == '*') item.remove_suffix(1);
    return std::string(item);
}

// "Label (type) tail": the label before the first "(", the type text up to the first ")" after it.
std::pair<std::string_view, std::string_view> label_and_spec(std::string_view item, std::size_t open) {
    std::string_view label = text::trim(item.substr(0, open));
    std::size_t close = item.find(')', open + 1);
    // If the parenthesis is never closed, everything after it is taken as the type text.
    std::string_view spec = close == std::string_view::npos ? item.substr(open + 1)
                                                            : item.substr(open + 1, close - open - 1);
    return {label, spec};
}

// The field name is derived from the label as passed in, and without a spec the type stays Text
// with no placeholder or options.
FormField field_from(std::string_view label, std::optional<std::string_view> spec, bool required,
                     std::optional<std::string> group) {
    FormField field;
    field.label = std::string(label);
    field.name = field_name_from_label(label);
    field.required = required;
    field.group = std::move(group);
    if (spec) {
        FormFieldSpec parsed = parse_form_field_spec(*spec);
        field.field_type = parsed.field_type;
        field.placeholder = std::move(parsed.placeholder);
        field.options = std::move(parsed.options);
    }
    return field;
}

}  // namespace

// Builds a machine name by lower-casing the label and replacing each character that is not a
// letter or digit with one underscore. Underscores are trimmed at the ends but not merged inside:
// "First & last!" becomes "first___last". Two labels may therefore give the same name, and
// uniqueness is not checked here.
std::string field_name_from_label(std::string_view label) {
    std::string lower = body_text::to_lower_full(label);
    std::string out;
    for (std::size_t pos = 0; pos < lower.size();) {
        // Works on decoded characters, not bytes, so a multi-byte letter is copied whole and a
        // multi-byte symbol turns into a single underscore.
        auto ch = text::decode_at(lower, pos);
        if (body_text::is_alphanumeric(ch.code))
            out.append(lower, pos, ch.length);
        else
            out += '_';
        pos += ch.length;
    }
    std::size_t first = out.find_first_not_of('_');
    // An empty label, or one made only of symbols, has nothing left after trimming and gives an
    // empty name.
    if (first == std::string::npos) return {};
    std::size_t last = out.find_last_not_of('_');
    return out.substr(first, last - first + 1);
}

// The list is the field type table plus the three aliases of field_type_of. Keep them in step: a
// word added only here would be accepted as a type and then become Text. Matching is exact, so
// callers lower-case the word first.
bool is_form_type_keyword(std::string_view w) {
    static constexpr std::array<std::string_view, 17> words = {
        "text",     "email",    "tel",   "phone",  "date",   "number", "password", "select", "textarea",
        "multiline", "checkbox", "radio", "toggle", "switch", "file",   "hidden",   "range"};
    for (auto candidate : words)
        if (w == candidate) return true;
    return false;
}

// Understands "select: S | M", "radio: A | B" and a type word with an optional placeholder after a
// comma. For example, `email, "Your e-mail"` gives Email with the placeholder text without its
// quotes.
FormFieldSpec parse_form_field_spec(std::string_view raw) {
    FormFieldSpec out;
    std::string_view spec = text::trim(raw);
    // The two option forms are handled before the search for a comma, so an option may contain
    // one: "select: a, b | c" gives the options "a, b" and "c".
    if (spec.size() >= 7 && starts_with(spec, "select:")) {
        out.field_type = FormFieldType::Select;
        out.options = pipe_options(spec.substr(7));
        return out;
    }
    if (spec.size() >= 6 && starts_with(spec, "radio:")) {
        out.field_type = FormFieldType::Radio;
        out.options = pipe_options(spec.substr(6));
        return out;
    }
    std::string_view type_word = spec;
    std::size_t comma = spec.find(',');
    if (comma != std::string_view::npos) {
        type_word = text::trim(spec.substr(0, comma));
        // Only the first comma separates, so the placeholder may contain commas of its own.
        std::string_view placeholder = text::trim(spec.substr(comma + 1));
        // Quotes are stripped from both ends only, and inner ones stay. When nothing but quotes is
        // left, the placeholder is set to an empty string rather than left unset.
        std::size_t first = placeholder.find_first_not_of('"');
        if (first == std::string_view::npos) {
            placeholder = {};
        } else {
            placeholder = placeholder.substr(first, placeholder.find_last_not_of('"') - first + 1);
        }
        out.placeholder = std::string(placeholder);
    }
    out.field_type = field_type_of(type_word);
    return out;
}

// Makes a label from a model field name: "first_name" becomes "First name". Only the first
// character is raised, and outer underscores vanish because they are trimmed as spaces.
std::string humanize_field_name(std::string_view name) {
    std::string spaced(name);
    for (char& c : spaced)
        if (c == '_') c = ' ';
    std::string_view t = text::trim(spaced);
    if (t.empty()) return {};
    // Takes the byte length of the first character, so a multi-byte letter is not cut in half
    // before it is upper-cased.
    std::size_t len = text::decode_at(t, 0).length;
    return body_text::to_upper_full(t.substr(0, len)) + std::string(t.substr(len));
}

namespace {

// Decides whether a word after the colon looks like a model type. The parameterised types are
// matched by their opening only, since the caller cuts the token at white space and "enum(a, b)"
// arrives as "enum(a,".
bool is_model_type_token(std::string_view token) {
    static constexpr std::array<std::string_view, 42> words = {
        "str",     "string",   "varchar", "text",      "textarea",    "int",         "i32",
        "i64",     "integer",  "f32",     "f64",       "float",       "number",      "decimal",
        "numeric", "bool",     "boolean", "date",      "datetime",    "timestamp",   "timestamptz",
        "uuid",    "json",     "jsonb",   "money",     "price",       "currency",    "img",
        "image",   "photo",    "picture", "video",     "movie",       "clip",        "email",
        "email_address", "url", "uri",    "link",      "href",        "range",       "ref("};
    std::string lower = text::ascii_lower(token);
    for (auto w : words)
        if (lower == w) return true;
    // The length test leaves out a bare "ref(", which is why that one is also in the word list.
    return lower.size() > 4 &&
           (starts_with(lower, "enum(") || starts_with(lower, "ref(") || starts_with(lower, "list("));
}

// The cases are positions in the ModelFieldType variant, not names. Inserting or reordering its
// alternatives shifts these numbers without a compile error, so this switch must change with it.
// Positions not listed become Text.
FormFieldType form_type_of_model(const ModelFieldType& type) {
    switch (type.index()) {
    case 2:   // Integer
    case 3:   // Float
    case 8:   // Money
        return FormFieldType::Number;
    case 4: return FormFieldType::Toggle;      // Bool
    case 5:                                    // DateTime
    case 15: return FormFieldType::Date;       // Date
    case 6: return FormFieldType::Textarea;    // Text
    case 9:                                    // Image
    case 10: return FormFieldType::File;       // Video
    case 11: return FormFieldType::Email;
    case 13: return FormFieldType::Select;     // Enum
    case 16: return FormFieldType::Range;
    default: return FormFieldType::Text;
    }
}

}  // namespace

// Tries to read an item as a model field line, such as "role: enum(a, b)". Returning nothing means
// only that the item is not in this syntax, and callers go on with the plain forms.
std::optional<FormField> model_form_field(std::string_view item, std::optional<std::string> group) {
    std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view name = text::trim(item.substr(0, colon));
    if (name.empty()) return std::nullopt;
    // A model name is limited to ASCII letters, digits and underscores, so a label like "E-mail:
    // text" is left to the other syntaxes.
    for (char c : name)
        if (!body_text::is_ascii_alnum(c) && c != '_') return std::nullopt;
    std::string_view rest = text::trim(item.substr(colon + 1));
    if (rest.empty()) return std::nullopt;
    // Cuts the type word at the first white space, "=" or "[", so "int=5" is tested as "int".
    std::size_t end = 0;
    while (end < rest.size()) {
        auto ch = text::decode_at(rest, end);
        if (text::is_white_space(ch.code) || ch.code == '=' || ch.code == '[') break;
        end += ch.length;
    }
    std::string_view token = rest.substr(0, end);
    // The type word is checked before the full parse, so an ordinary label such as "Note: hello"
    // is turned away here.
    if (token.empty() || !is_model_type_token(token)) return std::nullopt;
    auto model_field = parse_model_field_line(item);
    if (!model_field) return std::nullopt;

    FormField field;
    field.label = humanize_field_name(model_field->name);
    field.name = model_field->name;
    field.field_type = form_type_of_model(model_field->field_type);
    if (auto* values = std::get_if<field_type::Enum>(&model_field->field_type))
        field.options = values->values;
    // Required becomes the flag and is taken out of the constraint list. The first prompt also
    // fills the placeholder, but it stays in the list with the remaining constraints.
    for (auto& c : model_field->constraints) {
        if (std::holds_alternative<constraint::Required>(c)) {
            field.required = true;
            continue;
        }
        if (auto* prompt = std::get_if<constraint::Prompt>(&c); prompt && !field.placeholder)
            field.placeholder = prompt->text;
        field.constraints.push_back(c);
    }
    field.group = std::move(group);
    return field;
}

// Reads the attributes, then sorts each body line by a fixed sequence of tests: step directive,
// colon rule, group line, and finally field item. The order matters, because a group line written
// as "- group: Address" would otherwise become a field.
Form parse_form(const AttrMap& attrs, std::string_view body, const Span& span) {
    Form out;
    out.span = span;
    out.submit_label = attr_string(attrs, "submit");
    // The form posts to this address; it passes the one URL gate like every link target.
    if (auto action = attr_string(attrs, "action")) out.action = sanitize_href(*action);
    out.method = attr_string(attrs, "method");
    out.honeypot = attr_is_true(attrs, "honeypot");
    out.steps = text::ascii_lower(attr_string(attrs, "steps").value_or("")) == "true";
    // A blank id or model counts as missing; the model name is also trimmed, while the id is
    // stored as written.
    if (auto id = attr_string(attrs, "id"); id && !text::is_blank(*id)) out.id = id;
    if (auto model = attr_string(attrs, "model"); model && !text::is_blank(*model))
        out.model = std::string(text::trim(*model));

    // Holds the group for the fields that follow. A step, a group line or a colon rule changes it;
    // until then it is copied into each new field.
    std::optional<std::string> group;
    unsigned step_counter = 0;
    for (std::string_view raw : text::body_lines(body)) {
        std::string_view line = text::trim(raw);
        if (line.empty()) continue;
        if (auto nested = nested_directive(line)) {
            if (nested->first != "step") continue;
            // Titled steps are counted too, so an untitled step that follows a titled one is named
            // "Step 2".
            ++step_counter;
            group = "Step " + std::to_string(step_counter);
            auto parsed = parse_attrs(nested->second);
            if (auto* map = std::get_if<AttrMap>(&parsed))
                if (auto title = attr_text(*map, "title")) group = *title;
            continue;
        }
        if (is_rule_line(line)) {
            group.reset();
            continue;
        }
        if (body_text::is_single_char(line)) continue;
        std::string_view grouped = starts_with(line, "- ") ? line.substr(2) : line;
        if (starts_with(grouped, "group:")) {
            std::string_view rest = text::trim(grouped.substr(6));
            // An empty "group:" line ends the current group.
            group = rest.empty() ? std::nullopt : std::optional<std::string>(rest);
            continue;
        }
        if (!starts_with(line, "- ")) continue;
        std::string_view item = text::trim(line.substr(2));
        // Model syntax is tried only when the form names a model, and ahead of the parenthesis
        // test; otherwise "role: enum(a, b)" would be read as the label "role: enum" with the type
        // text "a, b".
        if (out.model) {
            if (auto field = model_form_field(item, group)) {
                out.fields->push_back(std::move(*field));
                continue;
            }
        }
        bool required = body_text::ends_with(item, "*");
        std::size_t open = item.find('(');
        if (open != std::string_view::npos) {
            auto [label, spec] = label_and_spec(item, open);
            out.fields->push_back(field_from(label, spec, required, group));
            continue;
        }
        std::size_t colon = item.find(':');
        if (colon != std::string_view::npos) {
            std::string key = text::ascii_lower(text::trim(item.substr(0, colon)));
            std::string_view rest = text::trim(item.substr(colon + 1));
            // Supports the type-first form: "email: Work address" is an Email field labelled "Work
            // address". When the word before the colon is not a type, as in "Note: call me", the
            // whole item becomes the label of a text field.
            if (is_form_type_keyword(key) && !rest.empty()) {
                out.fields->push_back(field_from(rest, std::string_view(key), required, group));
                continue;
            }
        }
        out.fields->push_back(field_from(strip_required_marks(item), std::nullopt, required, group));
    }
    return out;
}

// List items become fields, except that a last item without parentheses serves as the button text.
// With "- Email (email)" and "- Send", the action has one field and the label "Send".
Action parse_action(const AttrMap& attrs, std::string_view body, const Span& span) {
    Action out;
    out.span = span;
    std::string method = text::ascii_lower(attr_string(attrs, "method").value_or(""));
    // An unknown or missing method leaves the Post default of Action in place.
    for (std::size_t i = 0; i < kMethodWords.size(); ++i)
        if (method == kMethodWords[i]) out.method = static_cast<HttpMethod>(i);
    if (auto target = attr_string(attrs, "target"))
        out.target = validate_source_path(*target).value_or("");
    out.confirm = attr_string(attrs, "confirm");

    // Remembers the form of the latest item only, since the field itself does not record whether
    // it had a type in parentheses.
    bool last_had_spec = false;
    for (std::string_view raw : text::body_lines(body)) {
        std::string_view line = text::trim(raw);
        if (line.size() < 2 || !starts_with(line, "- ")) continue;
        std::string_view item = text::trim(line.substr(2));
        bool required = body_text::ends_with(item, "*");
        std::size_t open = item.find('(');
        if (open != std::string_view::npos) {
            auto [label, spec] = label_and_spec(item, open);
            out.fields.push_back(field_from(label, spec, required, std::nullopt));
            last_had_spec = true;
        } else {
            out.fields.push_back(
                field_from(strip_required_marks(item), std::nullopt, required, std::nullopt));
            last_had_spec = false;
        }
    }
    std::optional<std::string> button;
    // The plain last item is removed from the fields even when a "label" attribute then wins over
    // it as the button text.
    if (!out.fields.empty() && !last_had_spec) {
        button = out.fields.back().label;
        out.fields.pop_back();
    }
    if (auto label = attr_string(attrs, "label"))
        out.label = *label;
    else if (button)
        out.label = *button;
    return out;
}

// Splits the lines of one step into input fields and page content. Lines that do not match a field
// form stay content, so ordinary lists can stand next to fields.
FlowStep flow_step(std::optional<std::string> title, bool repeat,
                   const std::vector<std::string_view>& lines, const ResolveContext& context) {
    FlowStep step;
    step.title = std::move(title);
    step.repeat = repeat;
    std::vector<std::string_view> content;
    CloserIndex closers(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view t = text::trim(lines[i]);
        if (auto opener = opening_directive(t)) {
            // A nested block with a matching closer is copied whole, opener and closer included,
            // so that list items inside it are not taken as fields. Moving the index to the closer
            // makes the loop continue on the line after it.
            if (auto closed = closers.close(i, opener->colons)) {
                for (std::size_t k = i; k <= closed->second; ++k) content.push_back(lines[k]);
                i = closed->second;
                continue;
            }
        }
        if (t.size() > 1 && starts_with(t, "- ")) {
            std::string_view item = text::trim(t.substr(2));
            // Unlike parse_form, this tries model syntax on every list item, whether or not the
            // flow names a model.
            if (auto field = model_form_field(item, std::nullopt)) {
                step.fields.push_back(std::move(*field));
                continue;
            }
            std::size_t open = item.find('(');
            if (open != std::string_view::npos) {
                std::string_view label = text::trim(item.substr(0, open));
                std::size_t close = item.find(')', open + 1);
                // A parenthesis alone does not make a field here: the word before the first ":" or
                // "," must be a known type. "- Size (select: S | M)" is a field, while "- Lunch
                // (at noon)" remains content.
                if (!label.empty() && close != std::string_view::npos) {
                    std::string_view spec = item.substr(open + 1, close - open - 1);
                    std::string_view type_word = spec.substr(0, spec.find_first_of(":,"));
                    if (is_form_type_keyword(text::ascii_lower(text::trim(type_word)))) {
                        step.fields.push_back(field_from(label, spec, body_text::ends_with(item, "*"),
                                                         std::nullopt));
                        continue;
                    }
                }
            }
        }
        // The untrimmed line is kept, so the indentation of nested lists and code reaches the page
        // parser.
        content.push_back(lines[i]);
    }
    std::string joined = body_text::join(content, "\n");
    std::string_view trimmed = text::trim(joined);
    // The trimmed view points into the joined string, which therefore has to stay alive during
    // this call. A step with only fields or blank lines keeps an empty child list.
    if (!trimmed.empty()) step.children = parse_page_children_at(trimmed, std::nullopt, context);
    return step;
}

// Collects lines into the open step, if there is one, and otherwise into a list of loose lines.
// Each finished step is handed to flow_step with a context one level deeper.
Flow parse_flow(const AttrMap& attrs, std::string_view body, const Span& span,
                const ResolveContext& context) {
    Flow out;
    out.span = span;
    out.model = attr_text(attrs, "model");
    out.id = attr_text(attrs, "id");
    out.submit_label = attr_text(attrs, "submit");

    struct OpenStep {
        std::optional<std::string> title;
        bool repeat = false;
        std::size_t colons = 0;
        std::vector<std::string_view> lines;
    };
    std::optional<OpenStep> open;
    std::vector<std::string_view> loose;
    for (std::string_view raw : text::body_lines(body)) {
        std::string_view t = text::trim(raw);
        // For a line made only of colons the search returns npos, which the minimum turns into the
        // line length: ":::" gives 3, and an empty line gives 0.
        std::size_t colons = std::min(t.find_first_not_of(':'), t.size());
        if (open) {
            // A step ends only at a rule with as many colons as its opener. In a step opened with
            // four colons, a ":::" line is therefore kept as part of its content.
            if (is_rule_line(t) && colons == open->colons) {
                out.steps.push_back(flow_step(std::move(open->title), open->repeat, open->lines, context.deeper()));
                open.reset();
            } else {
                open->lines.push_back(raw);
            }
            continue;
        }
        if (auto nested = nested_directive(t); nested && nested->first == "step") {
            OpenStep step;
            step.colons = colons;
            auto parsed = parse_attrs(nested->second);
            // If the attributes cannot be parsed, the step still opens, without a title and
            // without repeat.
            if (auto* map = std::get_if<AttrMap>(&parsed)) {
                step.repeat = attr_is_true(*map, "repeat") ||
                              text::ascii_lower(attr_string(*map, "repeat").value_or("")) == "true";
                step.title = attr_text(*map, "title");
            }
            open = std::move(step);
            continue;
        }
        // Colon rules outside a step carry no content and are dropped, so they do not end up among
        // the loose lines.
        if (is_rule_line(t)) continue;
        loose.push_back(raw);
    }
    // A step that was never closed runs to the end of the body and is still added.
    if (open) out.steps.push_back(flow_step(std::move(open->title), open->repeat, open->lines, context.deeper()));
    // All lines outside steps form one untitled step at the end, wherever they stood in the body.
    // One non-blank line is enough to add it, and the break keeps it from being added again. The
    // whole list is passed, blank lines included, so that paragraphs stay apart.
    for (std::string_view line : loose) {
        if (!text::is_blank(line)) {
            out.steps.push_back(flow_step(std::nullopt, false, loose, context.deeper()));
            break;
        }
    }
    return out;
}

}  // namespace blocks
}  // namespace vorn_parse

namespace vorn_parse::blocks {

// Flow is the only one of these that passes the resolve context on, because its steps contain
// nested page content; the other two ignore it. The table is static so that the returned span
// stays valid.
std::span<const GrammarBinding> forms_grammars() {
    static const GrammarBinding bindings[] = {
    {BlockKind::action, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_action(attrs, body, span);
     }},
    {BlockKind::flow, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) -> Block {
         return parse_flow(attrs, body, span, context);
     }},
    {BlockKind::form, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_form(attrs, body, span);
     }},
    };
    return bindings;
}

}  // namespace vorn_parse::blocks
