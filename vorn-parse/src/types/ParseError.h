#pragma once
// The parser's error value. Only `parse_attrs` returns one (InvalidAttributes); the scanner turns
// the other two situations into diagnostics whose messages reuse these display texts.
#include "vorn-parse/src/types/Span.h"

#include <string>
#include <variant>

namespace vorn_parse {

struct InvalidFrontMatter {
    Span span;
    std::string message;
};

struct UnclosedBlock {
    std::string name;
    std::size_t line = 0;
};

struct InvalidAttributes {
    Span span;
    std::string message;
};

struct ParseError {
    std::variant<InvalidFrontMatter, UnclosedBlock, InvalidAttributes> value;

    // "Invalid front matter: …", "Unclosed block directive '…' opened at line …",
    // "Invalid attribute syntax: …".
    std::string display() const;
};

} // namespace vorn_parse
