// Native rules of the blocks that structure a page or an app screen: sections, pages, slides,
// split panes, modals, the gated layout containers of an app shell, and the navigation and
// command chrome. Sections, slides and split panes nested too deep degrade to Markdown.
#include "vorn-parse/src/blocks/builtin/BuiltinBlocks.h"
#include "vorn-parse/src/blocks/chrome/ChromeBlocks.h"
#include "vorn-parse/src/blocks/containers/ContainerBlocks.h"
#include "vorn-parse/src/blocks/navigation/NavigationBlocks.h"
#include "vorn-parse/src/blocks/slides/SlideBlocks.h"
#include "vorn-parse/src/render_md/MdRules.h"
#include "vorn-parse/src/render_native/ConvertBlock.h"
#include "vorn-parse/src/render_native/Flatten.h"
#include "vorn-parse/src/render_native/ItemRecords.h"
#include "vorn-parse/src/render_native/NativeRules.h"
#include "vorn-parse/src/render_native/NativeValues.h"
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"

namespace vorn_parse::render_native {

namespace {

// A block exactly at kDeepestNativeContainer still converts natively; only one deeper than that is
// beyond the limit.
bool beyond_depth_limit(Depth depth) { return depth > kDeepestNativeContainer; }

// Overload resolution on the parsed type picks the matching md_rule, so a block type can degrade
// only if it has such a rule. The children are not handed to convert_children here, so native
// nesting ends at this block.
template <typename Parsed>
NativeBlock degraded(const Parsed& b)
{
    return block::Markdown{render_md::md_rule(b)};
}

// The five gated containers (Panel, PanelSlot, Sidebar, TabContent and Drawer) build their gate
// through this one call, so a change to how gates convert reaches them all.
NativeClassGate gate_of(const blocks::ClassGate& gate) { return class_gate(gate.classes, gate.min_class); }

} // namespace

NativeBlock native_rule(const Section& b, Depth depth)
{
    // Tested before any child is converted, so a section that is too deep gives one Markdown block
    // and no native work is thrown away.
    if (beyond_depth_limit(depth)) return degraded(b);
    // An explicit "{#id}" in the headline becomes the separate anchor field. Without a headline
    // both parts stay empty.
    HeadlineAnchor headline = split_headline_anchor(b.headline);
    return block::SectionContainer{b.bg, std::move(headline.headline), std::move(headline.anchor), b.subtitle,
                                   convert_children(b.children, depth)};
}

// A page has no depth check of its own. It hands its depth to convert_children, and a section,
// slide or split pane inside still applies its own limit.
NativeBlock native_rule(const Page& b, Depth depth)
{
    return block::Page{b.route, b.title, b.layout, convert_children(b.children, depth)};
}

NativeBlock native_rule(const Slide& b, Depth depth)
{
    if (beyond_depth_limit(depth)) return degraded(b);
    // A slide that names no layout is treated as bullets, so the native record carries a layout
    // class in every case.
    const SlideLayout layout = b.layout.value_or(SlideLayout::bullets);
    return block::Slide{std::string(layout.css_class()), b.kicker, b.notes, convert_children(b.children, depth)};
}

// Both sides are converted from the pane's own depth.
NativeBlock native_rule(const SplitPane& b, Depth depth)
{
    // One check covers both sides, so a pane is either native as a whole or Markdown as a whole.
    if (beyond_depth_limit(depth)) return degraded(b);
    // Braced initialisation evaluates its arguments in order, so the left side is converted before
    // the right.
    return block::SplitPane{b.ratio, b.back_label, b.back_action, convert_children(b.left, depth),
                            convert_children(b.right, depth)};
}

// Like a page, a modal converts natively at every depth.
NativeBlock native_rule(const Modal& b, Depth depth)
{
    return block::Modal{b.name, b.title, convert_children(b.children, depth)};
}

NativeBlock native_rule(const Panel& b, Depth depth)
{
    NativeClassGate gate = gate_of(b.gate);
    return block::Panel{b.position, b.resizable, b.height, b.desktop_only, std::move(gate),
                        convert_children(b.children, depth)};
}

NativeBlock native_rule(const PanelSlot& b, Depth depth)
{
    NativeClassGate gate = gate_of(b.gate);
    // The role crosses as its word, copied into a string; the other slot settings pass through as
    // they are.
    return block::PanelSlot{std::string(b.role.word()), b.kind, b.pinned, b.parks, std::move(gate),
                            convert_children(b.children, depth)};
}

// The depth is unused because a preset converts no child blocks; its spans are plain records.
NativeBlock native_rule(const Preset& b, Depth)
{
    return block::Preset{b.name,
                         b.title,
                         b.icon,
                         b.columns,
                         b.rows,
                         convert_items(b.spans,
                                       [](const PresetSpan& s) {
                                           // The values are positional: column and row first, then
                                           // their extents in the same order. A span at column 1,
                                           // row 2 that is 3 wide and 1 high becomes {1, 2, 3, 1}.
                                           return NativePresetSpan{s.col, s.row, s.col_span, s.row_span};
                                       }),
                         b.slots,
                         b.is_default};
}

NativeBlock native_rule(const Sidebar& b, Depth depth)
{
    NativeClassGate gate = gate_of(b.gate);
    // The width goes through per_class, as it does for tab contents and drawers, whereas a panel's
    // height is passed unchanged.
    return block::Sidebar{b.position, b.collapsible, per_class(b.width), std::move(gate),
                          convert_children(b.children, depth)};
}

NativeBlock native_rule(const TabContent& b, Depth depth)
{
    NativeClassGate gate = gate_of(b.gate);
    return block::TabContent{b.tab, per_class(b.width), b.align, std::move(gate), convert_children(b.children, depth)};
}

NativeBlock native_rule(const AppShell& b, Depth depth)
{
    // Stays empty when the shell declares no adaptive layout, which keeps "not declared" apart
    // from a declared one. When declared, all three words are filled in together, in the order
    // mobile, tablet, desktop.
    std::optional<NativeAdaptiveLayout> adaptive;
    if (b.adaptive)
        adaptive = NativeAdaptiveLayout{std::string(b.adaptive->mobile.word()), std::string(b.adaptive->tablet.word()),
                                        std::string(b.adaptive->desktop.word())};
    return block::AppShell{std::string(b.layout.word()), std::move(adaptive), convert_children(b.children, depth)};
}

NativeBlock native_rule(const Drawer& b, Depth depth)
{
    NativeClassGate gate = gate_of(b.gate);
    return block::Drawer{b.name, b.position, per_class(b.width), b.trigger, std::move(gate),
                         convert_children(b.children, depth)};
}

NativeBlock native_rule(const DropdownSelect& b, Depth)
{
    // No converter is named, so convert_items falls back on its default conversion for the option
    // type. The palette, filter bar, nav, segmented control and tab bar do the same.
    return block::DropdownSelect{b.label, b.icon, b.selected, b.align, convert_items(b.options)};
}

NativeBlock native_rule(const CommandPalette& b, Depth)
{
    return block::CommandPalette{b.trigger, convert_items(b.items)};
}

NativeBlock native_rule(const FilterBar& b, Depth) { return block::FilterBar{b.target_selector, convert_items(b.fields)}; }
NativeBlock native_rule(const Badge& b, Depth) { return block::Badge{b.value, b.color}; }
NativeBlock native_rule(const Nav& b, Depth) { return block::Nav{b.logo, convert_items(b.items)}; }

NativeBlock native_rule(const NavTree& b, Depth)
{
    // All three actions go through the same parser; their positions (select, rename, delete) are
    // what tells them apart in the record.
    return block::NavTree{b.source, parse_native_action(b.on_select), parse_native_action(b.on_rename),
                          parse_native_action(b.on_delete)};
}

NativeBlock native_rule(const Search& b, Depth) { return block::Search{b.source, b.placeholder}; }

NativeBlock native_rule(const SegmentedControl& b, Depth)
{
    return block::SegmentedControl{b.active, b.size, parse_native_action(b.action), convert_items(b.segments)};
}

NativeBlock native_rule(const TabBar& b, Depth) { return block::TabBar{b.active, convert_items(b.items)}; }

NativeBlock native_rule(const Toolbar& b, Depth)
{
    // Toolbar items name their converter explicitly instead of relying on the default of
    // convert_items.
    return block::Toolbar{b.title, b.title_source, convert_items(b.items, toolbar_item_to_native)};
}

} // namespace vorn_parse::render_native
