// Forms, actions and flows: blocks that collect input from the reader. They share one vocabulary
// of field lines ("- Email (email, \"Your e-mail\") *") and the binding to model field lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorn-parse/src/types/AttrValue.h"
#include "vorn-parse/src/types/Box.h"
#include "vorn-parse/src/types/Span.h"
#include "vorn-parse/src/blocks/models/ModelBlocks.h"

namespace vorn_parse {

struct Block;

enum class FormFieldType : std::uint8_t {
    Text, Email, Tel, Date, Number, Password, Select, Textarea, Checkbox, Radio, Toggle, File,
    Hidden, Range
};
enum class HttpMethod : std::uint8_t { Get, Post, Put, Patch, Delete };

std::string_view word(FormFieldType);
std::string_view word(HttpMethod);

struct FormField {
    std::string label;
    std::string name;
    FormFieldType field_type = FormFieldType::Text;
    bool required = false;
    std::optional<std::string> placeholder;
    std::vector<std::string> options;
    std::optional<std::string> group;            // fieldset or step (forms only)
    std::vector<FieldConstraint> constraints;    // only for fields taken from a model line
    friend bool operator==(const FormField&, const FormField&) = default;
};

struct FlowStep {
    std::optional<std::string> title;
    bool repeat = false;
    std::vector<Block> children;
    std::vector<FormField> fields;
};

struct Form {
    Box<std::vector<FormField>> fields;  // boxed so that every Block stays small
    std::optional<std::string> submit_label;  // attribute "submit"
    std::optional<std::string> action;
    std::optional<std::string> method;
    std::optional<std::string> id;
    std::optional<std::string> model;
    bool honeypot = false;
    bool steps = false;
    Span span;
};

struct Action {
    HttpMethod method = HttpMethod::Post;
    std::string target;  // a site path, empty when missing or refused
    std::string label = "Submit";
    std::optional<std::string> confirm;
    std::vector<FormField> fields;
    Span span;
};

struct Flow {
    std::vector<FlowStep> steps;
    std::optional<std::string> model;
    std::optional<std::string> id;
    std::optional<std::string> submit_label;  // attribute "submit"
    Span span;
};

struct FormFieldSpec {
    std::optional<std::string> placeholder;
    FormFieldType field_type = FormFieldType::Text;
    std::vector<std::string> options;
};

}  // namespace vorn_parse
