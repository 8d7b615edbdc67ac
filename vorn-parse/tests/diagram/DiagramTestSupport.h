#pragma once
// Short forms for the diagram tests: parse a body and get the model case or the error.
#include "vorn-parse/src/diagram/DiagramSource.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vorn_parse::diagram::testing {

// A body from lines joined with LF.
inline std::string lines(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (std::string_view part : parts) out.append(part).append("\n");
    return out;
}

// The model case `T` of a body that must parse.
template <class T>
T parsed(std::string_view type, std::string_view body)
{
    DiagramParse result = parse_diagram_source(type, body);
    if (const auto* error = std::get_if<DiagramError>(&result)) {
        ADD_FAILURE() << type << " body failed: " << error->message << " (line " << error->line << ")\n" << body;
        return T{};
    }
    auto& model = std::get<DiagramModel>(result);
    if (!std::holds_alternative<T>(model)) {
        ADD_FAILURE() << "wrong model case " << model.index();
        return T{};
    }
    return std::get<T>(std::move(model));
}

// The error of a body that must fail (an empty message with line 0 when it parsed).
inline DiagramError failure(std::string_view type, std::string_view body)
{
    DiagramParse result = parse_diagram_source(type, body);
    if (const auto* error = std::get_if<DiagramError>(&result)) return *error;
    return {};
}

struct ErrorCase {
    const char* type;
    std::string body;
    std::string message;
    std::uint32_t line;
};

inline void expect_errors(const std::vector<ErrorCase>& cases)
{
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + ": " + c.body);
        EXPECT_EQ(failure(c.type, c.body), (DiagramError{c.message, c.line}));
    }
}

} // namespace vorn_parse::diagram::testing
