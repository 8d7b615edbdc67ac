// App shell chrome controls: the command palette, anchored dropdowns, filter bars and badges.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vorn-parse/src/types/Span.h"

namespace vorn_parse {

// One palette entry, from a "- " line with a quoted label. The optional fields stay unset when the
// line lacks the attribute.
struct CommandItem {
    std::string label;
    std::optional<std::string> description;
    std::optional<std::string> action;
    std::optional<std::string> icon;
    std::optional<std::string> group;
    // The defaulted comparison covers every field; in the block types below that includes span, so
    // equal content with different spans compares unequal.
    bool operator==(const CommandItem&) const = default;
};

struct DropdownOption {
    std::string label;
    std::optional<std::string> description;
    std::optional<std::string> icon;
    std::optional<std::string> action;
    bool operator==(const DropdownOption&) const = default;
};

// One filter with its choices. The options keep their order in the source and may be empty.
struct FilterField {
    std::string label;
    std::string name;  // the field's key, derived from the label
    std::vector<std::string> options;
    bool operator==(const FilterField&) const = default;
};

struct CommandPalette {
    std::optional<std::string> trigger;
    std::vector<CommandItem> items;
    Span span;
    bool operator==(const CommandPalette&) const = default;
};

struct DropdownSelect {
    std::optional<std::string> label;
    std::optional<std::string> icon;
    std::optional<std::string> selected;
    // The parser stores whatever word the attribute holds, so a reader must be ready for other
    // values.
    std::string align = "left";
    std::vector<DropdownOption> options;
    Span span;
    bool operator==(const DropdownSelect&) const = default;
};

struct FilterBar {
    // Empty when the block has no "target" attribute.
    std::string target_selector;
    std::vector<FilterField> fields;
    std::string size = "default";  // "compact" or "default"
    // The trailing underscore is needed because inline is a C++ keyword.
    bool inline_ = false;          // attribute "inline"
    Span span;
    bool operator==(const FilterBar&) const = default;
};

struct Badge {
    std::string value;
    std::optional<std::string> color;
    Span span;
    bool operator==(const Badge&) const = default;
};

}  // namespace vorn_parse
