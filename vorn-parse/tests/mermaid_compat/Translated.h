#pragma once
// The translation of a Mermaid body that the tests expect to translate; a diagram translation must
// also parse as native source of its type.
#include "vorn-parse/src/diagram/DiagramSource.h"
#include "vorn-parse/src/mermaid_compat/MermaidCompat.h"

#include <gtest/gtest.h>

namespace vorn_parse::mermaid_compat {

inline MermaidTranslation translated(std::string_view body)
{
    auto t = translate("", body);
    if (!t) {
        ADD_FAILURE() << "no translation of\n" << body;
        return {};
    }
    if (t->diagram_type == "pie") return std::move(*t);
    const auto parsed = diagram::parse_diagram_source(t->diagram_type, t->source);
    if (const auto* error = std::get_if<diagram::DiagramError>(&parsed))
        ADD_FAILURE() << "native parse failed at line " << error->line << ": " << error->message << "\n" << t->source;
    return std::move(*t);
}

} // namespace vorn_parse::mermaid_compat
