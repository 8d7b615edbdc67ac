/*
 * Turns the attributes and body text of the four chrome blocks into their structs. The list-like
 * blocks go through the body line by line: palettes and dropdowns share one reader for quoted
 * items, while filter bars have their own for "(select:…)" fields. A line that does not fit the
 * expected form is skipped without an error, so a block is still returned when its body is empty
 * or malformed. The binding table at the end wraps the parsers in one common signature, through
 * which a dispatcher can reach them by block kind.
 */
#include "vorn-parse/src/blocks/chrome/ChromeGrammars.h"

#include "vorn-parse/src/blocks/BodyText.h"
#include "vorn-parse/src/types/Block.h"

namespace vorn_parse::blocks {

using body_text::starts_with;

namespace {

// A "- " line with a quoted label: the label and the attributes after the closing quote.
std::optional<std::pair<std::string, AttrMap>> quoted_item(std::string_view raw)
{
    std::string_view line = text::trim(raw);
    if (!starts_with(line, "- ")) return std::nullopt;
    const std::string_view t = text::trim(line.substr(2));
    // The label is looked for anywhere after the dash, and text before its opening quote is
    // ignored. There is no escape for a quote: the next one ends the label.
    const std::size_t open = t.find('"');
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = t.find('"', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return std::make_pair(std::string(t.substr(open + 1, close - open - 1)),
                          attrs_or_empty(text::trim(t.substr(close + 1))));
}

// Reads "- Status (select: open | done)" into label "Status", name "status" and options "open" and
// "done". Without a "(" the line is no field.
std::optional<FilterField> filter_field(std::string_view raw)
{
    std::string_view line = text::trim(raw);
    if (!starts_with(line, "- ")) return std::nullopt;
    const std::string_view t = text::trim(line.substr(2));
    const std::size_t open = t.find('(');
    if (open == std::string_view::npos) return std::nullopt;
    std::string_view inner = t.substr(open + 1);
    // When ")" is missing, find gives npos and substr keeps the rest of the line, so an unclosed
    // list is still read.
    inner = inner.substr(0, inner.find(')'));
    // "select:" is 7 bytes long, hence the lower bound and the substr(7) below.
    if (inner.size() <= 6 || !starts_with(inner, "select:")) return std::nullopt;
    FilterField field;
    field.label = std::string(text::trim(t.substr(0, open)));
    field.name = filter_field_name(field.label);
    for (std::string_view piece : body_text::split(inner.substr(7), "|")) {
        const std::string_view option = text::trim(piece);
        // Empty choices are dropped, so "a || b" gives two options and a bare "(select:)" gives a
        // field with none.
        if (!option.empty()) field.options.emplace_back(option);
    }
    return field;
}

}  // namespace

std::string filter_field_name(std::string_view label)
{
    const std::string lower = body_text::to_lower_full(label);
    std::string name;
    // Works per character, not per byte, so a symbol of several bytes becomes a single "_".
    for (std::size_t pos = 0; pos < lower.size();) {
        const auto c = text::decode_at(lower, pos);
        if (body_text::is_alphanumeric(c.code))
            name.append(lower, pos, c.length);
        else
            name.push_back('_');
        pos += c.length;
    }
    const std::size_t first = name.find_first_not_of('_');
    // A label without any letter or digit has only "_" here and gives an empty name. Past this
    // point both searches are sure to find something.
    if (first == std::string::npos) return {};
    // Inner runs of "_" are kept: "(A & B)" becomes "_a___b_" and then "a___b".
    return name.substr(first, name.find_last_not_of('_') - first + 1);
}

Badge parse_badge(const AttrMap& attrs, const Span& span)
{
    // A missing value becomes an empty string, so a badge is returned even without attributes.
    return Badge{attr_string(attrs, "value").value_or(""), attr_string(attrs, "color"), span};
}

CommandPalette parse_command_palette(const AttrMap& attrs, std::string_view body, const Span& span)
{
    CommandPalette out;
    out.span = span;
    out.trigger = attr_string(attrs, "trigger");
    for (std::string_view raw : text::body_lines(body)) {
        auto item = quoted_item(raw);
        if (!item) continue;
        // Refers into item, which must outlive it. Moving the label out below leaves the
        // attributes in second untouched.
        const AttrMap& a = item->second;
        out.items.push_back({std::move(item->first), attr_string(a, "description"), attr_string(a, "action"),
                             attr_string(a, "icon"), attr_string(a, "group")});
    }
    return out;
}

DropdownSelect parse_dropdown_select(const AttrMap& attrs, std::string_view body, const Span& span)
{
    DropdownSelect out;
    out.span = span;
    out.label = attr_string(attrs, "label");
    out.icon = attr_string(attrs, "icon");
    out.selected = attr_string(attrs, "selected");
    out.align = attr_string(attrs, "align").value_or("left");
    for (std::string_view raw : text::body_lines(body)) {
        auto item = quoted_item(raw);
        if (!item) continue;
        const AttrMap& a = item->second;
        out.options.push_back(
            {std::move(item->first), attr_string(a, "description"), attr_string(a, "icon"), attr_string(a, "action")});
    }
    return out;
}

FilterBar parse_filter_bar(const AttrMap& attrs, std::string_view body, const Span& span)
{
    FilterBar out;
    out.span = span;
    out.target_selector = attr_string(attrs, "target").value_or("");
    // Any size other than "compact", including none, becomes "default".
    out.size = attr_string(attrs, "size") == "compact" ? "compact" : "default";
    out.inline_ = attr_is_true(attrs, "inline");
    for (std::string_view raw : text::body_lines(body))
        if (auto field = filter_field(raw)) out.fields.push_back(std::move(*field));
    return out;
}

std::span<const GrammarBinding> chrome_grammars()
{
    // Static because the returned span points into this array and does not own it. The lambdas
    // drop the arguments a parser has no use for and convert its struct to a Block.
    static const GrammarBinding bindings[] = {
        {BlockKind::badge, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
             return parse_badge(attrs, span);
         }},
        {BlockKind::command_palette, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_command_palette(attrs, body, span);
         }},
        {BlockKind::dropdown_select, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_dropdown_select(attrs, body, span);
         }},
        {BlockKind::filter_bar, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_filter_bar(attrs, body, span);
         }},
    };
    return bindings;
}

}  // namespace vorn_parse::blocks
