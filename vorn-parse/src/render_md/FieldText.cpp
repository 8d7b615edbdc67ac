/*
 * Turns the type and the constraints of a field back into their short written form. Both public
 * functions visit a variant: types without arguments are looked up by their position in it, while
 * types with arguments and constraints each have a lambda. Free text goes through one quoting
 * helper; a default is quoted only when its characters call for it.
 */
#include "vorn-parse/src/render_md/FieldText.h"

#include "vorn-parse/src/render_md/MdText.h"
#include "vorn-parse/src/render_md/Overloaded.h"
#include "vorn-parse/src/text/Unicode.h"

#include <array>

namespace vorn_parse::render_md {
namespace {

// Every '"' escaped with a backslash, the whole in double quotation marks.
std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A value stays bare only if it is non-empty, unchanged by lower-casing, without outer white space
// and free of commas, square brackets and double quotes. So "active" and "in progress" stay bare,
// while "Active" and "a,b" are quoted.
bool default_needs_quotes(const std::string& value)
{
    if (value.empty() || text::to_lower(value) != value) return true;
    if (text::trim(value).size() != value.size()) return true;
    return value.find_first_of(",[]\"") != std::string::npos;
}

std::string joined_bars(const std::vector<std::string>& values) { return join(values, "|"); }

} // namespace

std::string model_field_type_md(const ModelFieldType& type)
{
    // Indexed by the position of the alternative in ModelFieldType, so a change to the variant's
    // order needs the same change here. "enum", "ref" and "list" are not read through the index,
    // since those types have their own lambdas, but they keep the positions aligned.
    static constexpr std::array<std::string_view, 18> words{
        "uuid", "string", "int", "float", "bool", "datetime", "text", "json", "money",
        "image", "video", "email", "url", "enum", "ref", "date", "range", "list"};
    return std::visit(Overloaded{
                          [](const field_type::Enum& e) { return "enum(" + join(e.values, ", ") + ")"; },
                          [](const field_type::Ref& r) { return "ref(" + r.model + ")"; },
                          [](const field_type::List& l) { return "list(" + l.element + ")"; },
                          [&](const auto&) { return std::string(words[type.index()]); },
                      },
                      type);
}

std::string constraint_md(const FieldConstraint& constraint)
{
    using namespace constraint;
    // There is no generic lambda here, so a new kind of constraint does not compile until it gets
    // a text of its own.
    return std::visit(
        Overloaded{
            [](const Primary&) { return std::string("primary"); },
            [](const Auto&) { return std::string("auto"); },
            [](const Required&) { return std::string("required"); },
            [](const Optional&) { return std::string("optional"); },
            [](const Unique&) { return std::string("unique"); },
            [](const Max& m) { return "max=" + std::to_string(m.value); },
            [](const Min& m) { return "min=" + std::to_string(m.value); },
            [](const Default& d) { return "default=" + (default_needs_quotes(d.value) ? quoted(d.value) : d.value); },
            [](const Index&) { return std::string("index"); },
            [](const Sentences& s) { return "sentences=" + std::to_string(s.least) + ".." + std::to_string(s.most); },
            [](const Prompt& p) { return "prompt=" + quoted(p.text); },
            [](const Labels& l) { return "labels=" + quoted(joined_bars(l.values)); },
            [](const Levels& l) { return "levels=" + quoted(joined_bars(l.values)); },
            [](const Pattern& p) { return "pattern=" + quoted(p.text); },
        },
        constraint);
}

} // namespace vorn_parse::render_md
