// Lists, rows and related items: a data-bound list declaration, one compact row, and
// cross-references to other documents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorn-parse/src/types/AttrValue.h"
#include "vorn-parse/src/types/Box.h"
#include "vorn-parse/src/types/Span.h"

namespace vorn_parse {

enum class ListDisplay : std::uint8_t { Card, Table, Compact };
// Same four words, same order, as InfoCardState.
enum class RowState : std::uint8_t { Default, Loading, Empty, Active };

std::string_view word(ListDisplay);
std::string_view word(RowState);

struct ListFilter {
    std::string field;
    bool operator==(const ListFilter&) const = default;
};

struct RowAction {
    std::string label;
    std::string action;  // as written; the view model splits verb, target and payload
    bool operator==(const RowAction&) const = default;
};

struct RelatedItem {
    std::optional<std::string> title;
    std::string href;  // always through the URL gate; "#" when refused
    std::optional<std::string> relation;
    bool operator==(const RelatedItem&) const = default;
};

struct List {
    std::string source;  // empty when missing or refused
    std::string item_template;
    std::vector<ListFilter> filters;
    std::optional<std::string> sort_field;
    // The three small fields sit together so that every Block stays small.
    ListDisplay display = ListDisplay::Card;
    bool sort_descending = false;
    bool preload = false;
    std::optional<std::string> stream;
    std::optional<std::string> on_select;
    Span span;
    bool operator==(const List&) const = default;
};

// The parts of a row beyond its icon, texts, link and state.
struct RowDetail {
    std::optional<std::string> avatar;
    std::optional<std::string> rtime;
    std::vector<RowAction> actions;
    std::optional<std::string> trailing_label;
    std::optional<std::string> trailing_action;
    std::optional<std::string> action;
    bool operator==(const RowDetail&) const = default;
};

struct Row {
    std::string icon = "doc";
    std::string title;
    std::string description;
    std::optional<std::string> href;  // through the URL gate; "#" when refused
    RowState state = RowState::Default;
    bool unread = false;
    std::optional<std::uint32_t> unread_count;
    std::optional<float> progress;  // 0 to 1
    Box<RowDetail> detail;          // boxed so that every Block stays small
    Span span;
    bool operator==(const Row&) const = default;
};

// The "related" block; the name Related is the front matter's relation record.
struct RelatedBlock {
    std::vector<RelatedItem> items;
    Span span;
    bool operator==(const RelatedBlock&) const = default;
};

}  // namespace vorn_parse
