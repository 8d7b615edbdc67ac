// Data models and schemas: typed field lines with constraints. Model lines are also what forms and
// flows bound to a model read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vorn-parse/src/types/AttrValue.h"
#include "vorn-parse/src/types/Span.h"

namespace vorn_parse {

// The type of a field; the alternative's index is its number (0 to 17).
namespace field_type {
// The types without members are plain tags: which alternative the variant holds is the whole
// information, and two equal tags compare equal. Reordering the variant would renumber them.
struct Uuid { bool operator==(const Uuid&) const = default; };
struct String { bool operator==(const String&) const = default; };
struct Integer { bool operator==(const Integer&) const = default; };
struct Float { bool operator==(const Float&) const = default; };
struct Bool { bool operator==(const Bool&) const = default; };
struct DateTime { bool operator==(const DateTime&) const = default; };
struct Text { bool operator==(const Text&) const = default; };
struct Json { bool operator==(const Json&) const = default; };
struct Money { bool operator==(const Money&) const = default; };
struct Image { bool operator==(const Image&) const = default; };
struct Video { bool operator==(const Video&) const = default; };
struct Email { bool operator==(const Email&) const = default; };
struct Url { bool operator==(const Url&) const = default; };
struct Enum {
    // Order matters in the comparison, so the values a, b differ from b, a. Model lines keep the
    // letter case as written; schema lines lower it.
    std::vector<std::string> values;
    bool operator==(const Enum&) const = default;
};
struct Ref {
    // The name of the model referred to, trimmed but not checked to exist by the parsers.
    std::string model;
    bool operator==(const Ref&) const = default;
};
struct Date { bool operator==(const Date&) const = default; };
struct Range { bool operator==(const Range&) const = default; };
struct List {
    // The element type as written, kept as text and not parsed into a field type of its own.
    std::string element;
    bool operator==(const List&) const = default;
};
}  // namespace field_type

using ModelFieldType =
    std::variant<field_type::Uuid, field_type::String, field_type::Integer, field_type::Float,
                 field_type::Bool, field_type::DateTime, field_type::Text, field_type::Json,
                 field_type::Money, field_type::Image, field_type::Video, field_type::Email,
                 field_type::Url, field_type::Enum, field_type::Ref, field_type::Date,
                 field_type::Range, field_type::List>;

// One constraint of a field; the alternative's index is its number (0 to 13).
namespace constraint {
struct Primary { bool operator==(const Primary&) const = default; };
struct Auto { bool operator==(const Auto&) const = default; };
struct Required { bool operator==(const Required&) const = default; };
struct Optional { bool operator==(const Optional&) const = default; };
struct Unique { bool operator==(const Unique&) const = default; };
// Max and Min have the same shape but are separate types, so the variant tells them apart. The
// parsers do not check that a field's Min lies below its Max.
struct Max {
    std::uint32_t value = 0;
    bool operator==(const Max&) const = default;
};
struct Min {
    std::uint32_t value = 0;
    bool operator==(const Min&) const = default;
};
struct Default {
    // Kept as text whatever the field's type. An unquoted value in a model line is lowered, a
    // quoted one keeps its case.
    std::string value;
    bool operator==(const Default&) const = default;
};
struct Index { bool operator==(const Index&) const = default; };
// Both ends come from "2..4"; a single number such as "3" fills both with 3. The parser does not
// check that least is no larger than most.
struct Sentences {
    std::uint32_t least = 0;
    std::uint32_t most = 0;
    bool operator==(const Sentences&) const = default;
};
struct Prompt {
    std::string text;
    bool operator==(const Prompt&) const = default;
};
struct Labels {
    // Pieces of a list separated by "|", trimmed and without empty entries; Levels is filled in
    // the same way.
    std::vector<std::string> values;
    bool operator==(const Labels&) const = default;
};
struct Levels {
    std::vector<std::string> values;
    bool operator==(const Levels&) const = default;
};
struct Pattern {
    // The text as given, not compiled or checked when it is read.
    std::string text;
    bool operator==(const Pattern&) const = default;
};
}  // namespace constraint

using FieldConstraint =
    std::variant<constraint::Primary, constraint::Auto, constraint::Required, constraint::Optional,
                 constraint::Unique, constraint::Max, constraint::Min, constraint::Default,
                 constraint::Index, constraint::Sentences, constraint::Prompt, constraint::Labels,
                 constraint::Levels, constraint::Pattern>;

struct ModelField {
    std::string name;
    // String is the default that remains when a line has a name and colon but nothing after them.
    ModelFieldType field_type = field_type::String{};
    // In model lines the trailing words come first, then those in brackets, each group in written
    // order. Repeated constraints are kept.
    std::vector<FieldConstraint> constraints;
    // The expression after "=", stored unevaluated; absent when there is no "=" or nothing follows
    // it.
    std::optional<std::string> computed;
    bool operator==(const ModelField&) const = default;
};

// Like ModelField but without a computed expression, for which schema lines have no notation.
struct SchemaField {
    std::string name;
    ModelFieldType field_type = field_type::String{};
    std::vector<FieldConstraint> constraints;
    bool operator==(const SchemaField&) const = default;
};

struct Model {
    std::string name;
    // Stays "viewer" unless the owner attribute holds something other than white space.
    std::string owner = "viewer";
    std::vector<ModelField> fields;
    Span span;
    // The span takes part in the comparison, so it is not purely a comparison of names and fields.
    bool operator==(const Model&) const = default;
};

struct Schema {
    std::string name;
    std::vector<SchemaField> fields;
    Span span;
    bool operator==(const Schema&) const = default;
};

}  // namespace vorn_parse
