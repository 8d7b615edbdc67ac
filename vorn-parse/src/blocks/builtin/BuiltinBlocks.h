/*
 * Plain records that hold the parsed form of the simple block kinds. Their grammars fill them from
 * attributes or body text, and each block record carries the span of its source. An empty optional
 * means that no value was taken, while members with a default always hold something usable.
 * Several grammars initialise these records by position, so reordering members can break them or
 * silently swap two values of the same type.
 */
#pragma once
// Records of the eleven simple kinds that the dispatch builds itself.
#include "vorn-parse/src/citation/Reference.h"
#include "vorn-parse/src/types/Box.h"
#include "vorn-parse/src/types/FrontMatter.h"
#include "vorn-parse/src/types/Span.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn_parse {

struct Qr {
    std::string mode = "show"; // "show" or "scan"
    std::optional<std::string> on_resolve;
    Span span;
};

struct Divider {
    std::optional<std::string> label;
    Span span;
};

// A part of Tasks rather than a block of its own: it has no span, and equality compares its
// content.
struct TaskItem {
    bool done = false;
    std::string text;
    std::optional<std::string> assignee;

    friend bool operator==(const TaskItem&, const TaskItem&) = default;
};

struct Tasks {
    std::vector<TaskItem> items;
    Span span;
};

struct SegmentItem {
    std::string id;
    std::string label;
    std::optional<std::string> icon;
    std::optional<std::string> tint;

    friend bool operator==(const SegmentItem&, const SegmentItem&) = default;
};

struct SegmentedControl {
    std::optional<std::string> active;
    std::string size = "compact";
    std::optional<std::string> action;
    std::string fold = "never"; // "auto", "always" or "never"
    std::optional<std::uint32_t> fold_at;
    std::vector<SegmentItem> segments;
    Span span;
};

struct BlockEditor {
    std::optional<std::string> source;
    Span span;
};

struct ProblemList {
    std::optional<std::string> source;
    Span span;
};

struct SuggestionChips {
    std::optional<std::string> source;
    std::optional<std::uint32_t> max;
    bool dismissible = false;
    Span span;
};

struct Cite {
    // The grammar writes through this box right after creating a Cite, so a default-made one must
    // already hold a Reference.
    Box<citation::Reference> reference; // large: kept out of line so every Block stays small
    Span span;
};

struct Bibliography {
    // Left empty when the attribute is missing or names a style the grammar does not list.
    std::optional<Format> style;
    Span span;
};

struct Notes {
    std::string content;
    Span span;
};

struct Alternatives {
    std::vector<std::string> headers;
    // Rows can be shorter or longer than `headers`.
    std::vector<std::vector<std::string>> rows;
    Span span;
};

} // namespace vorn_parse
