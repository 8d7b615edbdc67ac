/*
 * Turns the attributes and body of each container directive into its typed struct. The table at
 * the end binds block kinds to the parse functions, and a caller reaches them through it with one
 * common signature. Most functions read attributes with defaults and then hand the body to
 * parse_page_children_at, which resolves nested blocks with a deeper context and a base position
 * in the source. Sections and split panes first take their body apart, columns keep plain text,
 * and presets have no body to read. No state is shared between calls apart from the constant
 * table.
 */
#include "vorn-parse/src/blocks/containers/ContainerGrammars.h"

#include "vorn-parse/src/blocks/BodyText.h"
#include "vorn-parse/src/blocks/containers/PageChildren.h"
#include "vorn-parse/src/types/Block.h"

namespace vorn_parse::blocks {

using body_text::starts_with;

namespace {

// Children are resolved one nesting level deeper than their container.
std::vector<Block> children_of(std::string_view body, const Span& span, const ResolveContext& context) {
    // The base tells the child parser where the body begins in the source, so child positions and
    // the lookup of closers refer to the whole text. It must therefore belong to exactly the body
    // passed with it.
    return parse_page_children_at(body, block_meta::content_start(span), context.deeper());
}

}  // namespace

Page parse_page(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) {
    Page out;
    out.span = span;
    out.route = attr_string(attrs, "route").value_or("");
    out.title = attr_string(attrs, "title");
    // A missing layout stays empty, while an unrecognised one becomes "default". Case and outer
    // blanks are ignored, so " Hero " gives "hero" and "grid" gives "default".
    if (auto layout = attr_string(attrs, "layout")) {
        std::string word = text::ascii_lower(text::trim(*layout));
        bool known = word == "default" || word == "hero" || word == "cards" || word == "split";
        out.layout = known ? word : "default";
    }
    out.sidebar = attr_is_true(attrs, "sidebar");
    out.content = std::string(body);
    out.children = children_of(body, span, context);
    return out;
}

// Peels an optional "## " headline and a subtitle off the top, then parses the rest as children
// with a base moved down past the lines it consumed.
Section parse_section(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) {
    Section out;
    out.span = span;
    out.bg = attr_string(attrs, "bg");
    out.content = std::string(body);

    // The header lines are read one by one: a section's body is not cut into a table of lines.
    text::BodyLineCursor line(body);
    while (!line.done() && text::is_blank(line.line())) line.next();
    if (!line.done()) {
        std::string_view first = text::trim(line.line());
        // The line is already trimmed, so a bare "## " has become "##" and does not match. "###
        // Plans" fails too, since its third character is not a blank.
        if (first.size() > 2 && starts_with(first, "## ")) {
            out.headline = std::string(text::trim(first.substr(3)));
            line.next();
            if (!line.done()) {
                std::string_view next = text::trim(line.line());
                // Only the line right after the headline can be a subtitle. A blank line, a
                // directive, another heading or a "- " list item is left in place for the
                // children.
                if (!next.empty() && !starts_with(next, "::") && !starts_with(next, "#") &&
                    !starts_with(next, "- ")) {
                    out.subtitle = std::string(next);
                    line.next();
                }
            }
        }
    }
    // Reached for a blank body or one that ends with its header; children stays empty.
    if (line.done()) return out;

    // The remaining lines joined by line feeds: the body's own tail unless a carriage return was
    // dropped before one of its line feeds. Kept a stretch of the source, the children's closers
    // come from the source's index.
    std::string joined;
    std::string_view rest = body.substr(line.start());
    if (rest.find('\r') != std::string_view::npos) {
        // Walks a copy of the cursor, because line must keep its position for the base computed
        // below.
        for (text::BodyLineCursor tail = line; !tail.done(); tail.next()) {
            if (tail.index() > line.index()) joined.push_back('\n');
            joined.append(tail.line());
        }
        // The view now points into joined, which is declared outside the branch so that it lives
        // until the children are parsed.
        rest = joined;
    }
    std::string_view trimmed = text::trim(rest);
    BodyBase base = block_meta::content_start(span);
    // Without a known source position the base stays empty and the children are parsed without
    // one.
    if (base) {
        // The children start below the header and the blank lines that trimming removed.
        std::size_t lead = static_cast<std::size_t>(trimmed.data() - rest.data());
        std::size_t feeds = 0;
        for (std::size_t k = 0; k < lead; ++k) feeds += rest[k] == '\n';
        base = std::make_pair(base->first + line.start() + lead, base->second + line.index() + feeds);
    }
    // Calls the child parser directly, since children_of would use the start of the whole body as
    // the base.
    out.children = parse_page_children_at(trimmed, base, context.deeper());
    return out;
}

Panel parse_panel(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) {
    Panel out;
    out.span = span;
    out.position = attr_string(attrs, "position").value_or("bottom");
    out.resizable = attr_is_true(attrs, "resizable");
    out.height = attr_u32(attrs, "height");
    out.desktop_only = attr_is_true(attrs, "desktop-only");
    std::optional<std::vector<SizeClass>> fallback;
    // The fallback is passed only for desktop-only panels; others give the gate none.
    if (out.desktop_only) fallback = std::vector<SizeClass>{SizeClass::desktop};
    out.gate = parse_class_conditional(&attrs, fallback);
    out.children = children_of(body, span, context);
    return out;
}

PanelSlot parse_panel_slot(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) {
    PanelSlot out;
    out.span = span;
    auto role = PanelSlotRole::parse(attr_string(attrs, "role").value_or(""));
    // Any role other than navigator, whether missing, unknown or recognised, is stored as work.
    out.role = role && *role == PanelSlotRole::navigator ? PanelSlotRole::navigator : PanelSlotRole::work;
    auto kind = attr_string(attrs, "kind");
    if (kind && !text::is_blank(*kind))
        out.kind = std::string(text::trim(*kind));
    else
        out.kind = out.role == PanelSlotRole::work ? "desk" : "";
    out.pinned = attr_is_true(attrs, "pinned");
    out.parks = attr_is_true(attrs, "parks");
    out.gate = parse_class_conditional(&attrs, std::nullopt);
    out.children = children_of(body, span, context);
    return out;
}

Preset parse_preset(const AttrMap& attrs, const Span& span) {
    Preset out;
    out.span = span;
    out.name = std::string(text::trim(attr_string(attrs, "name").value_or("")));
    out.title = attr_string(attrs, "title");
    out.icon = attr_string(attrs, "icon");
    out.columns = attr_fractions(attrs, "columns");
    // The assignment above replaces the struct's default, so an empty result has to be refilled.
    // The default spans below also rely on both lists having entries.
    if (out.columns.empty()) out.columns = {1.0};
    out.rows = attr_fractions(attrs, "rows");
    if (out.rows.empty()) out.rows = {1.0};
    if (auto spans = attr_string(attrs, "spans")) {
        // Pieces that do not parse are skipped without notice; if none parses, the full grid below
        // is used.
        for (std::string_view piece : body_text::split_white(*spans))
            if (auto cell = PresetSpan::parse(piece)) out.spans.push_back(*cell);
    }
    if (out.spans.empty()) {
        // Fills the grid row by row. Two columns and three rows give six cells, starting with
        // column 0, row 0, then column 1, row 0, then column 0, row 1.
        for (std::uint32_t r = 0; r < out.rows.size(); ++r)
            for (std::uint32_t c = 0; c < out.columns.size(); ++c) out.spans.push_back(PresetSpan{c, r, 1, 1});
    }
    // Slot names keep their order and any duplicates.
    if (auto slots = attr_string(attrs, "slots"))
        for (std::string_view slot : body_text::split_white(*slots)) out.slots.emplace_back(slot);
    out.is_default = attr_is_true(attrs, "default");
    return out;
}

Sidebar parse_sidebar(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) {
    Sidebar out;
    out.span = span;
    out.position = attr_string(attrs, "position").value_or("left");
    out.collapsible = attr_is_true(attrs, "collapsible");
    out.width = attr_per_class_u32(attrs, "width");
    out.gate = parse_class_conditional(&attrs, std::nullopt);
    out.children = children_of(body, span, context);
    return out;
}

// Parses the body as ordinary children first, then opens each block named "pane" and sorts its
// contents into the left or right list.
SplitPane parse_split_pane(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) {
    SplitPane out;
    out.span = span;
    out.ratio = attr_string(attrs, "ratio").value_or("50:50");
    out.back_label = attr_string(attrs, "back-label");
    out.back_action = attr_string(attrs, "back-action");
    if (text::is_blank(body)) return out;

    std::size_t panes = 0;
    for (Block& child : children_of(body, span, context)) {
        // A pane arrives here as an Unknown block that still carries its attributes, raw content
        // and span, which is what allows the second parse below.
        const Unknown* pane = child.get_if<Unknown>();
        if (!pane || pane->name != "pane") {
            out.left.push_back(std::move(child));
            continue;
        }
        auto side = attr_string(&pane->attrs, "side");
        // An explicit side wins; otherwise the first pane goes left and later ones right. Sided
        // panes count too, so after a first pane with side "right", an unsided second pane also
        // goes right.
        bool left = side == "left" || (side != "right" && panes == 0);
        ++panes;
        auto& target = left ? out.left : out.right;
        // The context is still that of the split pane, so blocks inside a pane are resolved at the
        // same depth as the pane itself. The base comes from the pane's own span, matching its
        // content.
        for (Block& inner : children_of(pane->content, pane->span, context)) target.push_back(std::move(inner));
    }
    return out;
}

Modal parse_modal(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) {
    Modal out;
    out.span = span;
    out.name = attr_string(attrs, "name").value_or("");
    out.title = attr_string(attrs, "title");
    out.width = attr_u32(attrs, "width");
    out.placement = attr_string(attrs, "placement").value_or("centered");
    // Presence is tested first so that a missing attribute means true; attr_is_true decides only
    // when the attribute is written.
    out.dismissible = !attrs.contains("dismissible") || attr_is_true(attrs, "dismissible");
    out.children = children_of(body, span, context);
    return out;
}

TabContent parse_tab_content(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) {
    TabContent out;
    out.span = span;
    out.tab = attr_string(attrs, "tab").value_or("");
    out.width = attr_per_class_u32(attrs, "width");
    out.align = attr_string(attrs, "align");
    out.gate = parse_class_conditional(&attrs, std::nullopt);
    out.children = children_of(body, span, context);
    return out;
}

AppShell parse_app_shell(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) {
    AppShell out;
    out.span = span;
    // A missing or unknown layout falls back to sidebar_main_panel, so no adaptive modes are read
    // in that case.
    out.layout = AppShellLayout::parse(attr_string(attrs, "layout").value_or(""))
                     .value_or(AppShellLayout::sidebar_main_panel);
    if (out.layout == AppShellLayout::adaptive) {
        AdaptiveLayout modes;
        // Each mode falls back by itself, so one bad or missing value leaves the other two as
        // written.
        auto mode = [&](std::string_view key, AdaptiveMode fallback) {
            return AdaptiveMode::parse(attr_string(attrs, key).value_or("")).value_or(fallback);
        };
        modes.mobile = mode("mobile", AdaptiveMode::tabs);
        modes.tablet = mode("tablet", AdaptiveMode::rail);
        modes.desktop = mode("desktop", AdaptiveMode::sidebar);
        out.adaptive = modes;
    }
    out.height = attr_u32(attrs, "height");
    out.children = children_of(body, span, context);
    return out;
}

Drawer parse_drawer(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) {
    Drawer out;
    out.span = span;
    out.name = attr_string(attrs, "name").value_or("");
    out.position = attr_string(attrs, "position").value_or("right");
    out.width = attr_per_class_u32(attrs, "width");
    out.trigger = attr_string(attrs, "trigger");
    out.gate = parse_class_conditional(&attrs, std::nullopt);
    out.children = children_of(body, span, context);
    return out;
}

// Collects lines in pending and closes a column at each marker. Markers are ":::column" and ":::"
// pairs, or a first "---" that splits the body when no explicit column came before it.
Columns parse_columns(std::string_view body, const Span& span) {
    Columns out;
    out.span = span;
    std::vector<std::string_view> pending;
    bool explicit_mode = false;
    // Trims the joined text and empties pending for the next column. It also adds a column when
    // the text is empty, so callers decide whether to ask for one.
    auto take = [&] {
        out.columns.push_back(ColumnContent{std::string(text::trim(body_text::join(pending, "\n")))});
        pending.clear();
    };
    for (std::string_view raw : text::body_lines(body)) {
        std::string_view t = text::trim(raw);
        // Nine is the length of ":::column"; whatever follows the word on that line is ignored.
        if (t.size() >= 9 && starts_with(t, ":::column")) {
            // Lines collected before this marker become a column of their own instead of joining
            // the new one.
            if (!pending.empty()) take();
            explicit_mode = true;
        } else if (t == ":::") {
            // An empty explicit column is kept. Before any column has started, a stray ":::" is
            // dropped.
            if (explicit_mode) take();
        } else if (t == "---" && !explicit_mode) {
            take();
            // Turns later "---" lines into content: "a", "---", "b", "---", "c" gives two columns,
            // "a" and "b\n---\nc".
            explicit_mode = true;
        } else {
            // The untrimmed line is stored, so indentation inside a column survives; only the ends
            // of the whole column are trimmed.
            pending.push_back(raw);
        }
    }
    // Keeps a last column that has no closing marker, but drops blank lines left after the final
    // one.
    if (!pending.empty()) {
        std::string last(text::trim(body_text::join(pending, "\n")));
        if (!last.empty()) out.columns.push_back(ColumnContent{std::move(last)});
    }
    // Reached when the body is blank or holds nothing but stray markers, so the result still has
    // one column.
    if (out.columns.empty()) out.columns.push_back(ColumnContent{std::string(text::trim(body))});
    return out;
}

}  // namespace vorn_parse::blocks

namespace vorn_parse::blocks {

std::span<const GrammarBinding> containers_grammars() {
    // Static storage keeps the returned span valid after the call. The lambdas capture nothing and
    // only adapt each parser to the shared signature.
    static const GrammarBinding bindings[] = {
    {BlockKind::app_shell, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) -> Block {
         return parse_app_shell(attrs, body, span, context);
     }},
    {BlockKind::columns, [](const AttrMap&, std::string_view body, const Span& span, const ResolveContext&) -> Block {
         return parse_columns(body, span);
     }},
    {BlockKind::drawer, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) -> Block {
         return parse_drawer(attrs, body, span, context);
     }},
    {BlockKind::modal, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) -> Block {
         return parse_modal(attrs, body, span, context);
     }},
    {BlockKind::page, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) -> Block {
         return parse_page(attrs, body, span, context);
     }},
    {BlockKind::panel, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) -> Block {
         return parse_panel(attrs, body, span, context);
     }},
    {BlockKind::panel_slot, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) -> Block {
         return parse_panel_slot(attrs, body, span, context);
     }},
    {BlockKind::preset, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
         // The body is ignored: a preset is described by its attributes alone.
         return parse_preset(attrs, span);
     }},
    {BlockKind::section, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) -> Block {
         return parse_section(attrs, body, span, context);
     }},
    {BlockKind::sidebar, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) -> Block {
         return parse_sidebar(attrs, body, span, context);
     }},
    {BlockKind::split_pane, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) -> Block {
         return parse_split_pane(attrs, body, span, context);
     }},
    {BlockKind::tab_content, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) -> Block {
         return parse_tab_content(attrs, body, span, context);
     }},
    };
    return bindings;
}

}  // namespace vorn_parse::blocks
