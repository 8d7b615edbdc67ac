/*
 * Turns the attributes and body text of list, row and related blocks into List, Row and
 * RelatedBlock values. The bindings at the end hand each call to one parser, which fills a fresh
 * struct and returns it as a Block. Parsers don't report errors: input they can't use falls back
 * to a default, an empty string or an absent optional. Links in rows and related items go through
 * sanitize_href, and a list's source through validate_registry_source, before they are stored.
 * Nothing is shared between calls except constant tables.
 */
#include "vorn-parse/src/blocks/lists/ListGrammars.h"

#include <array>
#include <cmath>
#include <limits>

#include "vorn-parse/src/blocks/BodyText.h"

#include "vorn-parse/src/types/Block.h"

namespace vorn_parse {

namespace {
// Indexed by the numeric value of ListDisplay, so the order here must follow the enum. A new
// enumerator needs its word here too, or word() would read past the end.
constexpr std::array<std::string_view, 3> kDisplayWords = {"card", "table", "compact"};
// Used in both directions: word() turns a RowState into its text, and parse_row turns a matching
// index back into a RowState. Reordering only one side would silently swap states.
constexpr std::array<std::string_view, 4> kRowStateWords = {"default", "loading", "empty",
                                                            "active"};

}  // namespace

std::string_view word(ListDisplay v) { return kDisplayWords[static_cast<std::size_t>(v)]; }
std::string_view word(RowState v) { return kRowStateWords[static_cast<std::size_t>(v)]; }

namespace blocks {

// Lines starting with "filter:" or "sort:" are settings; the other non-blank lines form the item
// template, wherever they stand in the body.
List parse_list(const AttrMap& attrs, std::string_view body, const Span& span) {
    List out;
    out.span = span;
    if (auto source = attr_string(attrs, "source"))
        out.source = validate_registry_source(*source).value_or("");
    auto display = attr_string(attrs, "display");
    // An absent optional compares unequal to a word, so a missing or unknown display keeps the
    // default Card.
    if (display == "table") out.display = ListDisplay::Table;
    if (display == "compact") out.display = ListDisplay::Compact;
    out.preload = attr_is_true(attrs, "preload");
    out.stream = attr_string(attrs, "stream");
    out.on_select = attr_string(attrs, "on-select");

    std::vector<std::string_view> template_lines;
    for (std::string_view raw : text::body_lines(body)) {
        std::string_view line = text::trim(raw);
        if (line.empty()) continue;
        if (body_text::starts_with(line, "filter:")) {
            out.filters.push_back(ListFilter{std::string(text::trim(line.substr(7)))});
        } else if (body_text::starts_with(line, "sort:")) {
            // "sort: date DESC" gives the field "date" and descending order. A later sort line
            // replaces both values, so "sort: name" after it sorts ascending again; a bare "sort:"
            // changes nothing.
            auto words = body_text::split_white(line.substr(5));
            if (words.empty()) continue;
            out.sort_field = std::string(words[0]);
            out.sort_descending = words.size() > 1 && text::ascii_lower(words[1]) == "desc";
        } else {
            template_lines.push_back(line);
        }
    }
    // The template is rebuilt from trimmed lines, so blank lines and indentation in the body don't
    // reach it.
    out.item_template = body_text::join(template_lines, "\n");
    return out;
}

// Takes the first character of at most two words, so "red apple pie" gives "RA". A title without
// words gives an empty string.
std::string derive_initials(std::string_view title) {
    std::string out;
    auto words = body_text::split_white(title);
    for (std::size_t i = 0; i < words.size() && i < 2; ++i) {
        // The decoded length covers the whole first character, so a letter of several bytes isn't
        // cut in the middle.
        std::size_t len = text::decode_at(words[i], 0).length;
        out += body_text::to_upper_full(words[i].substr(0, len));
    }
    return out;
}

namespace {

// The whole text as a decimal number, clamped to 0..1; anything unreadable or not finite is absent.
std::optional<float> read_progress(const std::optional<std::string>& written) {
    if (!written) return std::nullopt;
    auto value = text::read_decimal(*written);
    // This test must come before the clamp: NaN fails both comparisons there and would pass
    // through unchanged.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    // A 32-bit reading overflows to infinity above the float range, which leaves progress absent.
    if (std::fabs(*value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    // "-0.5" becomes 0, "1.7" becomes 1, and "0.25" stays as it is.
    double clamped = *value < 0 ? 0.0 : (*value > 1 ? 1.0 : *value);
    return static_cast<float>(clamped);
}

}  // namespace

// Attributes win over the body. Body lines that aren't actions fill in a missing title first and
// then a missing description; further lines are ignored.
Row parse_row(const AttrMap& attrs, std::string_view body, const Span& span) {
    Row out;
    out.span = span;
    out.icon = attr_string(attrs, "icon").value_or("doc");
    // A row's link is opened by the renderer like any other, so it passes the URL gate.
    if (auto href = attr_string(attrs, "href")) out.href = sanitize_href(*href);
    auto state = attr_string(attrs, "state");
    // Starts at 1 because index 0 is Default, which the field already holds. An unknown word
    // therefore also leaves Default.
    for (std::size_t i = 1; state && i < kRowStateWords.size(); ++i)
        if (*state == kRowStateWords[i]) out.state = static_cast<RowState>(i);

    std::vector<std::string_view> text_lines;
    for (std::string_view raw : text::body_lines(body)) {
        std::string_view line = text::trim(raw);
        if (body_text::starts_with(line, "action:")) {
            std::string_view rest = text::trim(line.substr(7));
            if (rest.empty()) continue;
            std::size_t bar = rest.find('|');
            // "action: Open | show:doc" gives the label "Open" and the action "show:doc". Only the
            // first bar splits, so later bars stay in the action. Without a bar, or with one side
            // empty, the whole text serves as both label and action.
            if (bar != std::string_view::npos) {
                std::string_view label = text::trim(rest.substr(0, bar));
                std::string_view action = text::trim(rest.substr(bar + 1));
                if (!label.empty() && !action.empty()) {
                    out.detail->actions.push_back(RowAction{std::string(label), std::string(action)});
                    continue;
                }
            }
            out.detail->actions.push_back(RowAction{std::string(rest), std::string(rest)});
            continue;
        }
        text_lines.push_back(raw);
    }

    // The index moves on only when the title came from the body. With a title attribute, the first
    // text line becomes the description; without one, the second does.
    std::size_t next = 0;
    if (auto title = attr_string(attrs, "title")) {
        out.title = *title;
    } else if (next < text_lines.size()) {
        out.title = std::string(text::trim(text_lines[next++]));
    }
    if (auto description = attr_string(attrs, "description")) {
        out.description = *description;
    } else if (next < text_lines.size()) {
        out.description = std::string(text::trim(text_lines[next]));
    }

    // Must run after the title is settled, because "auto" builds the initials from it, whether it
    // came from the attribute or the body.
    if (auto avatar = attr_string(attrs, "avatar"))
        out.detail->avatar = *avatar == "auto" ? derive_initials(out.title) : *avatar;
    out.unread = attr_is_true(attrs, "unread");
    out.detail->rtime = attr_string(attrs, "rtime");
    out.unread_count = attr_u32(attrs, "unread-count");
    out.detail->trailing_label = attr_string(attrs, "trailing-label");
    out.detail->trailing_action = attr_string(attrs, "trailing-action");
    out.detail->action = attr_string(attrs, "action");
    out.progress = read_progress(attr_string(attrs, "progress"));
    return out;
}

// Removes one marker only, and only when a space follows it: "- a" gives "a", "- - a" gives "- a",
// and "-a" is unchanged.
std::string strip_bullet(std::string_view line) {
    std::string_view t = text::trim(line);
    if (t.size() >= 2 && (body_text::starts_with(t, "- ") || body_text::starts_with(t, "* "))) t = text::trim(t.substr(2));
    return std::string(t);
}

namespace {

using body_text::non_empty;

// Reads "[Guide](/guide) - parent" as title "Guide", href "/guide" and relation "parent". Returns
// nothing when a bracket is missing, so that the caller can try the next form.
std::optional<RelatedItem> link_form(std::string_view line) {
    if (!body_text::starts_with(line, "[")) return std::nullopt;
    std::size_t mid = line.find("](", 1);
    if (mid == std::string_view::npos) return std::nullopt;
    // The first closing parenthesis ends the href, so an href can't contain one in this form.
    std::size_t close = line.find(')', mid + 2);
    if (close == std::string_view::npos) return std::nullopt;
    RelatedItem item;
    item.title = non_empty(text::trim(line.substr(1, mid - 1)));
    item.href = sanitize_href(line.substr(mid + 2, close - mid - 2));
    std::string_view tail = text::trim(line.substr(close + 1));
    // The long dashes take three bytes each in UTF-8 and the hyphen one, hence the different
    // prefix lengths.
    if (body_text::starts_with(tail, "\u2014") || body_text::starts_with(tail, "\u2013"))
        tail.remove_prefix(3);
    else if (body_text::starts_with(tail, "-"))
        tail.remove_prefix(1);
    item.relation = non_empty(text::trim(tail));
    return item;
}

// Reads "parent: /guide" as relation "parent" and href "/guide".
std::optional<RelatedItem> relation_form(std::string_view line) {
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string_view label = text::trim(line.substr(0, colon));
    std::string_view rest = text::trim(line.substr(colon + 1));
    // A label with a space or slash means the colon is part of a path or of plain text, not a
    // separator.
    if (label.empty() || body_text::contains_white(label) || label.find('/') != std::string_view::npos)
        return std::nullopt;
    // A rest starting with "//" means the colon ended a URL scheme, so the line must stay whole.
    if (rest.empty() || body_text::starts_with(rest, "//")) return std::nullopt;
    RelatedItem item;
    item.relation = std::string(label);
    item.href = sanitize_href(rest);
    return item;
}

}  // namespace

// The order matters. In "[Setup: part one](/setup)", relation_form would split at the colon, so
// link_form goes first. A line that fits no form is taken whole as the href, so there is always a
// result.
RelatedItem parse_related_item(std::string_view line) {
    if (auto item = link_form(line)) return *item;
    if (auto parts = split_dash(line)) {
        RelatedItem item;
        item.href = sanitize_href(parts->first);
        item.relation = non_empty(text::trim(parts->second));
        return item;
    }
    if (auto item = relation_form(line)) return *item;
    RelatedItem item;
    item.href = sanitize_href(line);
    return item;
}

RelatedBlock parse_related(std::string_view body, const Span& span) {
    RelatedBlock out;
    out.span = span;
    for (std::string_view raw : text::body_lines(body)) {
        std::string line = strip_bullet(raw);
        if (line.empty()) continue;
        out.items.push_back(parse_related_item(line));
    }
    return out;
}

}  // namespace blocks
}  // namespace vorn_parse

namespace vorn_parse::blocks {

// The array is static because the returned span only points at it; a plain local would be gone
// after the return.
std::span<const GrammarBinding> lists_grammars() {
    static const GrammarBinding bindings[] = {
    {BlockKind::list, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_list(attrs, body, span);
     }},
    {BlockKind::related, [](const AttrMap&, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_related(body, span);
     }},
    {BlockKind::row, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_row(attrs, body, span);
     }},
    };
    return bindings;
}

}  // namespace vorn_parse::blocks
