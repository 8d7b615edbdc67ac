/*
 * Turns the attributes and body text of navigation blocks into typed values. The table at the end
 * pairs a block kind with a small adapter that calls the matching parser. Parsers that take a body
 * walk its lines once from top to bottom and hand a recognised line to a helper, which returns one
 * item. Bars, tab strips and toolbars skip lines they do not recognise without reporting them,
 * while tabbed sections keep every line that is not a heading as panel text. Nothing is carried
 * over from one call to the next.
 */
#include "vorn-parse/src/blocks/navigation/NavigationGrammars.h"

#include "vorn-parse/src/blocks/BodyText.h"
#include "vorn-parse/src/text/Unicode.h"
#include "vorn-parse/src/types/Block.h"
#include "vorn-parse/src/vocab/PresetSpan.h"

namespace vorn_parse::blocks {

using body_text::heading_text;
using body_text::is_heading;
using body_text::starts_with;

namespace {

// "Home](/) {icon=house external}" (the text after "- ["): the link with its brace tokens. The
// target and the picture pass the URL policy, keeping their text as written when accepted.
std::optional<NavItem> nav_link(std::string_view rest)
{
    // For "Home](/) {icon=house external}", mid is 4 and close is 7, so the label is "Home" and
    // the target is the one character at 6, "/". The first ")" after the target starts ends it, so
    // a target cannot contain one. If either mark is absent the whole link is given up.
    const std::size_t mid = rest.find("](");
    if (mid == std::string_view::npos) return std::nullopt;
    const std::size_t close = rest.find(')', mid + 2);
    if (close == std::string_view::npos) return std::nullopt;
    NavItem item;
    item.label = std::string(rest.substr(0, mid));
    item.href = policy_link(rest.substr(mid + 2, close - mid - 2));
    const std::string_view tail = text::trim_start(rest.substr(close + 1));
    // Braces count only when they directly follow the link, apart from white space. Without a
    // closing "}" the link is still returned, just without its options. Tokens split at white
    // space, so an icon name or image target cannot hold a space, and unknown tokens are ignored.
    if (starts_with(tail, "{")) {
        const std::size_t end = tail.find('}', 1);
        if (end != std::string_view::npos) {
            for (std::string_view token : body_text::split_white(tail.substr(1, end - 1))) {
                if (token.size() >= 5 && starts_with(token, "icon="))
                    item.icon = std::string(token.substr(5));
                else if (token.size() >= 6 && starts_with(token, "image="))
                    item.image = policy_image(token.substr(6));
                else if (token == "external")
                    item.external = true;
            }
        }
    }
    return item;
}

// "inbox Inbox {icon=tray unread}" → one tab of the strip.
TabBarItem tab_bar_item(std::string_view t)
{
    TabBarItem item;
    // Searching from the end lets the label hold an earlier brace. For "inbox Inbox {icon=tray
    // unread}", open is 12 and the size is 30, so the 16 characters between the braces are split
    // into tokens.
    const std::size_t open = t.rfind('{');
    if (open != std::string_view::npos && t.ends_with("}") && open + 1 < t.size()) {
        // Tracks whether the braces held at least one known token. If not, they are taken as part
        // of the label: "a Set {x}" keeps the label "Set {x}".
        bool any = false;
        for (std::string_view token : body_text::split_white(t.substr(open + 1, t.size() - open - 2))) {
            if (token.size() >= 5 && starts_with(token, "icon=")) {
                item.icon = std::string(text::strip_quotes(token.substr(5)));
                any = true;
            } else if (token.size() >= 5 && starts_with(token, "role=")) {
                // A blank role is left unset and does not count as a known token, whereas an empty
                // icon value does.
                const std::string_view role = text::trim(text::strip_quotes(token.substr(5)));
                if (!role.empty()) {
                    item.role = std::string(role);
                    any = true;
                }
            } else if (token == "unread" || token == "unread=true") {
                item.unread = true;
                any = true;
            }
        }
        // The trim matters for the split below: "inbox {unread}" would otherwise leave a trailing
        // space, giving an empty label instead of falling back to the id.
        if (any) t = text::trim_end(t.substr(0, open));
    }
    // The first space divides id from label, so an id is one word and a label may be several. A
    // lone word serves as both.
    const std::size_t space = t.find(' ');
    if (space == std::string_view::npos) {
        item.id = item.label = std::string(t);
    } else {
        item.id = std::string(t.substr(0, space));
        item.label = std::string(text::strip_quotes(text::trim(t.substr(space + 1))));
    }
    return item;
}

// Tries the exact words first, then the bracketed forms by prefix, and otherwise falls back to a
// plain button, so every text yields an item. Matching is case-sensitive: "Spacer" becomes a
// button with that label.
ToolbarItem toolbar_item(std::string_view t)
{
    // Cuts the attribute text out of the brackets: "badge[value=3]" passes on "value=3". All
    // closing brackets at the end are dropped, and a missing one is tolerated.
    auto attrs_after = [&](std::string_view prefix) {
        std::string_view inner = t.substr(prefix.size());
        while (!inner.empty() && inner.back() == ']') inner.remove_suffix(1);
        return attrs_or_empty(inner);
    };
    if (t == "spacer") return toolbar::Spacer{};
    if (t == "separator") return toolbar::Separator{};
    if (starts_with(t, "button[")) {
        const AttrMap a = attrs_after("button[");
        toolbar::Button b;
        b.label = attr_string(a, "label");
        b.action = attr_string(a, "action");
        b.icon = attr_string(a, "icon");
        b.style = attr_string(a, "style");
        b.disabled = attr_is_true(a, "disabled");
        b.toggled = attr_is_true(a, "toggled");
        b.avatar = attr_string(a, "avatar");
        b.aria_label = attr_string(a, "aria-label");
        return b;
    }
    // A missing value becomes empty text, because that field is not optional, while a missing
    // color stays absent. The dropdown's label and the text item's value follow the same rule.
    if (starts_with(t, "badge[")) {
        const AttrMap a = attrs_after("badge[");
        return toolbar::Badge{attr_string(a, "value").value_or(""), attr_string(a, "color")};
    }
    if (starts_with(t, "dropdown[")) {
        const AttrMap a = attrs_after("dropdown[");
        return toolbar::Dropdown{attr_string(a, "label").value_or(""), attr_string(a, "options"),
                                 attr_string(a, "action")};
    }
    if (starts_with(t, "text[")) {
        const AttrMap a = attrs_after("text[");
        return toolbar::Text{attr_string(a, "value").value_or(""), attr_is_true(a, "editable"),
                             attr_string(a, "action"), attr_u32(a, "size")};
    }
    toolbar::Button plain;
    plain.label = std::string(t);
    return plain;
}

// The trimmed rest of a "- " line, or nothing for any other line.
std::optional<std::string_view> dash_item(std::string_view raw)
{
    // Trimming comes first, so an indented item is accepted and a dash with nothing after it gives
    // no item. The result is a view into the body, so callers must copy what they keep.
    const std::string_view line = text::trim(raw);
    if (!starts_with(line, "- ")) return std::nullopt;
    return text::trim(line.substr(2));
}

}  // namespace

Nav parse_nav(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Nav out;
    out.span = span;
    out.logo = attr_string(attrs, "logo");
    out.brand = attr_string(attrs, "brand");
    out.reg = attr_is_true(attrs, "reg");
    out.drawer = attr_is_true(attrs, "drawer");
    out.minimal = attr_is_true(attrs, "minimal");
    // The call to action needs both a label and a target; with only one of them it is left out.
    // Its target goes through the same policy as the links in the body.
    auto cta_label = attr_string(attrs, "cta-label");
    auto cta_href = attr_string(attrs, "cta-href");
    if (cta_label && cta_href)
        out.cta = Box<NavItem>(NavItem{*cta_label, policy_link(*cta_href), attr_string(attrs, "cta-icon"), {}, false});

    // Empty until the first heading. That decides where a link goes: to the bar's own items before
    // it, to the open group after it.
    std::optional<NavGroup> group;
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view line = text::trim(raw);
        // Runs before the heading test, so a line of one or two characters cannot open a group
        // either.
        if (line.size() < 3) continue;
        if (is_heading(line)) {
            // A new heading closes the group before it, even one that collected no links.
            if (group) out.groups.push_back(std::move(*group));
            group = NavGroup{std::string(heading_text(line)), {}};
            continue;
        }
        if (!starts_with(line, "- [")) continue;
        auto item = nav_link(line.substr(3));
        if (!item) continue;
        (group ? group->items : out.items).push_back(std::move(*item));
    }
    // No heading follows the last group, so it has to be stored here or its links would be lost.
    if (group) out.groups.push_back(std::move(*group));
    return out;
}

NavTree parse_nav_tree(const AttrMap& attrs, const Span& span)
{
    return NavTree{attr_string(attrs, "source"), attr_string(attrs, "on-select"), attr_string(attrs, "on-rename"),
                   attr_string(attrs, "on-delete"), span};
}

Search parse_search(const AttrMap& attrs, const Span& span)
{
    Search out;
    out.span = span;
    // A refused source does not fail the block: the placeholder is still read and the result
    // returned.
    if (auto source = attr_string(attrs, "source"))
        out.source = validate_registry_source(*source).value_or("");
    out.placeholder = attr_string(attrs, "placeholder");
    return out;
}

TabBar parse_tab_bar(const AttrMap& attrs, std::string_view body, const Span& span)
{
    TabBar out;
    out.span = span;
    out.active = attr_string(attrs, "active");
    for (std::string_view raw : text::body_lines(body))
        if (auto t = dash_item(raw)) out.items.push_back(tab_bar_item(*t));
    return out;
}

Tabs parse_tabs(std::string_view body, const Span& span)
{
    Tabs out;
    out.span = span;
    // Holds the heading of the panel being collected; unset means no heading has been seen yet.
    std::optional<std::string> label;
    std::vector<std::string_view> lines;
    // Lines before the first heading stay collected: they begin the first panel.
    auto close = [&] {
        // Reads the label unchecked, so call this only once a heading has been seen. For the lines
        // "intro", heading A, "x", heading B, it stores A with "intro" and "x", then B with empty
        // content.
        out.tabs.push_back({*label, std::string(text::trim(body_text::join(lines, "\n")))});
        lines.clear();
    };
    for (std::string_view raw : text::body_lines(body)) {
        const std::string_view t = text::trim(raw);
        if (is_heading(t)) {
            if (label) close();
            label = std::string(heading_text(t));
            continue;
        }
        // The raw line is kept, not the trimmed one, so indentation inside a panel survives; only
        // the ends of the joined text are trimmed.
        lines.push_back(raw);
    }
    if (label) {
        close();
    } else {
        // Without headings the whole body becomes a single panel, and a blank body gives no panels
        // at all.
        const std::string all(text::trim(body_text::join(lines, "\n")));
        if (!all.empty()) out.tabs.push_back({"Tab 1", all});
    }
    return out;
}

Toc parse_toc(const AttrMap& attrs, const Span& span)
{
    Toc out;
    out.span = span;
    // When the text cannot be read as a number, the default depth of 3 stays.
    if (auto depth = attr_string(attrs, "depth"))
        if (auto n = read_u32_digits(*depth)) out.depth = *n;
    return out;
}

Toolbar parse_toolbar(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Toolbar out;
    out.span = span;
    out.title = attr_string(attrs, "title");
    out.title_source = attr_string(attrs, "title-source");
    for (std::string_view raw : text::body_lines(body))
        if (auto t = dash_item(raw)) out.items.push_back(toolbar_item(*t));
    return out;
}

std::span<const GrammarBinding> navigation_grammars()
{
    // Static, because the returned span only points at the table and must stay valid after the
    // call. The adapters give parsers with different parameters one common signature and wrap each
    // result in a Block.
    static const GrammarBinding bindings[] = {
        {BlockKind::nav, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_nav(attrs, body, span);
         }},
        {BlockKind::nav_tree, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
             return parse_nav_tree(attrs, span);
         }},
        {BlockKind::search, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
             return parse_search(attrs, span);
         }},
        {BlockKind::tab_bar, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_tab_bar(attrs, body, span);
         }},
        {BlockKind::tabs, [](const AttrMap&, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_tabs(body, span);
         }},
        {BlockKind::toc, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
             return parse_toc(attrs, span);
         }},
        {BlockKind::toolbar, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_toolbar(attrs, body, span);
         }},
    };
    return bindings;
}

}  // namespace vorn_parse::blocks
