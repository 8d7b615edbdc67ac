// Page structure and containers: pages, sections, the layout blocks of an app shell and columns.
// Their bodies hold other blocks, read by parse_page_children_at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorn-parse/src/types/AttrValue.h"
#include "vorn-parse/src/types/Span.h"
#include "vorn-parse/src/blocks/AttrReaders.h"
#include "vorn-parse/src/blocks/ClassGate.h"
#include "vorn-parse/src/vocab/AdaptiveMode.h"
#include "vorn-parse/src/vocab/AppShellLayout.h"
#include "vorn-parse/src/vocab/PanelSlotRole.h"
#include "vorn-parse/src/vocab/PresetSpan.h"
#include "vorn-parse/src/vocab/SizeClass.h"

namespace vorn_parse {

// Only declared here, because a Block is itself built from the structs below. Code that creates,
// copies or destroys a struct with children needs the full type from Block.h.
struct Block;

// These defaults equal the per-key fallbacks in parse_app_shell; change both together.
struct AdaptiveLayout {
    AdaptiveMode mobile = AdaptiveMode::tabs;
    AdaptiveMode tablet = AdaptiveMode::rail;
    AdaptiveMode desktop = AdaptiveMode::sidebar;
    friend bool operator==(const AdaptiveLayout&, const AdaptiveLayout&) = default;
};

struct ColumnContent {
    std::string content;  // the column's Markdown, trimmed
    friend bool operator==(const ColumnContent&, const ColumnContent&) = default;
};

struct Page {
    std::string route;
    std::optional<std::string> title;
    std::optional<std::string> layout;  // "default", "hero", "cards" or "split"
    bool sidebar = false;
    // The raw body from which children is parsed. Changing one does not update the other.
    std::string content;
    std::vector<Block> children;
    Span span;
};

struct Section {
    std::optional<std::string> bg;
    std::optional<std::string> headline;
    // Set only when a headline was found, from the line directly below it.
    std::optional<std::string> subtitle;
    std::string content;  // the whole body, header included
    // Parsed from what follows the header, so the headline and subtitle appear in content but not
    // here.
    std::vector<Block> children;
    Span span;
};

struct Panel {
    std::string position = "bottom";
    bool resizable = false;
    std::optional<std::uint32_t> height;
    // Also makes parse_panel hand the gate a desktop-only fallback.
    bool desktop_only = false;
    blocks::ClassGate gate;
    std::vector<Block> children;
    Span span;
};

struct PanelSlot {
    PanelSlotRole role = PanelSlotRole::work;
    // The parser leaves this empty for a navigator slot that names no kind; "desk" is the default
    // of the work role.
    std::string kind = "desk";
    bool pinned = false;
    bool parks = false;
    blocks::ClassGate gate;
    std::vector<Block> children;
    Span span;
};

struct Preset {
    std::string name;
    std::optional<std::string> title;
    std::optional<std::string> icon;
    // The parser keeps at least one column and one row, restoring 1.0 when the attribute yields no
    // fractions.
    std::vector<double> columns{1.0};
    std::vector<double> rows{1.0};
    // Without any readable span in the source, this holds one 1 by 1 cell for each row and column
    // pair.
    std::vector<PresetSpan> spans;
    std::vector<std::string> slots;
    bool is_default = false;
    Span span;
    friend bool operator==(const Preset&, const Preset&) = default;
};

struct Sidebar {
    std::string position = "left";
    bool collapsible = false;
    std::optional<blocks::PerClassU32> width;
    blocks::ClassGate gate;
    std::vector<Block> children;
    Span span;
};

struct SplitPane {
    // Kept as written; the parser does not check its form.
    std::string ratio = "50:50";
    std::optional<std::string> back_label;
    std::optional<std::string> back_action;
    // Takes the place of a children list: blocks outside any pane are put here as well.
    std::vector<Block> left;
    std::vector<Block> right;
    Span span;
};

struct Modal {
    std::string name;
    std::optional<std::string> title;
    std::optional<std::uint32_t> width;
    std::string placement = "centered";
    // Stays true when the attribute is absent.
    bool dismissible = true;
    std::vector<Block> children;
    Span span;
};

struct TabContent {
    std::string tab;
    std::optional<blocks::PerClassU32> width;
    std::optional<std::string> align;
    blocks::ClassGate gate;
    std::vector<Block> children;
    Span span;
};

struct AppShell {
    AppShellLayout layout = AppShellLayout::sidebar_main_panel;
    // Empty for the other layouts even if the source gives per-device modes.
    std::optional<AdaptiveLayout> adaptive;  // only for the adaptive layout
    std::optional<std::uint32_t> height;
    std::vector<Block> children;
    Span span;
};

struct Drawer {
    std::string name;
    std::string position = "right";
    std::optional<blocks::PerClassU32> width;
    std::optional<std::string> trigger;
    blocks::ClassGate gate;
    std::vector<Block> children;
    Span span;
};

struct Columns {
    // Holds at least one entry after parse_columns, which may be an empty column.
    std::vector<ColumnContent> columns;
    Span span;
    friend bool operator==(const Columns&, const Columns&) = default;
};

}  // namespace vorn_parse
