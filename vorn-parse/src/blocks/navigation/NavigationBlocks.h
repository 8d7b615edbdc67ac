// Navigation and command chrome: navigation bars and trees, search, tab strips, tabbed sections,
// the table of contents and toolbars.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "vorn-parse/src/types/Box.h"
#include "vorn-parse/src/types/Span.h"

namespace vorn_parse {

// One link of a navigation bar or a footer section.
struct NavItem {
    std::string label;
    std::string href;
    std::optional<std::string> icon;
    std::optional<std::string> image;
    bool external = false;
    bool operator==(const NavItem&) const = default;
};

struct NavGroup {
    std::string label;
    std::vector<NavItem> items;
    bool operator==(const NavGroup&) const = default;
};

struct TabBarItem {
    std::string id;
    std::string label;
    std::optional<std::string> icon;
    bool unread = false;
    std::optional<std::string> role;
    bool operator==(const TabBarItem&) const = default;
};

struct TabPanel {
    std::string label;
    std::string content;
    bool operator==(const TabPanel&) const = default;
};

struct TocEntry {
    std::string text;
    std::string id;
    std::uint32_t level = 0;
    bool operator==(const TocEntry&) const = default;
};

// The six kinds of toolbar item; action texts are kept as written.
namespace toolbar {
struct Button {
    std::optional<std::string> label;
    std::optional<std::string> action;
    std::optional<std::string> icon;
    std::optional<std::string> style;
    bool disabled = false;
    bool toggled = false;
    std::optional<std::string> avatar;
    std::optional<std::string> aria_label;
    bool operator==(const Button&) const = default;
};
struct Separator {
    bool operator==(const Separator&) const = default;
};
struct Spacer {
    bool operator==(const Spacer&) const = default;
};
struct Badge {
    std::string value;
    std::optional<std::string> color;
    bool operator==(const Badge&) const = default;
};
struct Dropdown {
    std::string label;
    std::optional<std::string> options;  // one text, not split
    std::optional<std::string> action;
    bool operator==(const Dropdown&) const = default;
};
struct Text {
    std::string value;
    bool editable = false;
    std::optional<std::string> action;
    std::optional<std::uint32_t> size;
    bool operator==(const Text&) const = default;
};
}  // namespace toolbar

using ToolbarItem =
    std::variant<toolbar::Button, toolbar::Separator, toolbar::Spacer, toolbar::Badge, toolbar::Dropdown, toolbar::Text>;

struct Nav {
    std::optional<std::string> logo;
    std::vector<NavItem> items;  // the links before the first heading
    std::vector<NavGroup> groups;
    std::optional<std::string> brand;
    bool reg = false;
    bool drawer = false;
    bool minimal = false;
    std::optional<Box<NavItem>> cta;  // boxed so that every Block stays small
    Span span;
    bool operator==(const Nav&) const = default;
};

struct NavTree {
    std::optional<std::string> source;
    std::optional<std::string> on_select;
    std::optional<std::string> on_rename;
    std::optional<std::string> on_delete;
    Span span;
    bool operator==(const NavTree&) const = default;
};

struct Search {
    std::string source;  // empty when missing or refused
    std::optional<std::string> placeholder;
    Span span;
    bool operator==(const Search&) const = default;
};

struct TabBar {
    std::optional<std::string> active;
    std::vector<TabBarItem> items;
    Span span;
    bool operator==(const TabBar&) const = default;
};

struct Tabs {
    std::vector<TabPanel> tabs;
    Span span;
    bool operator==(const Tabs&) const = default;
};

struct Toc {
    std::uint32_t depth = 3;
    std::vector<TocEntry> entries;  // filled where the document's headings are known, not here
    Span span;
    bool operator==(const Toc&) const = default;
};

struct Toolbar {
    std::optional<std::string> title;
    std::optional<std::string> title_source;
    std::vector<ToolbarItem> items;
    Span span;
    bool operator==(const Toolbar&) const = default;
};

}  // namespace vorn_parse
