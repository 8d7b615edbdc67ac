/*
 * Builds the display text of a parse error by testing the variant's alternatives in turn.
 */
#include "vorn-parse/src/types/ParseError.h"

namespace vorn_parse {

std::string ParseError::display() const
{
    if (const auto* e = std::get_if<InvalidFrontMatter>(&value))
        return "Invalid front matter: " + e->message;
    if (const auto* e = std::get_if<UnclosedBlock>(&value))
        return "Unclosed block directive '" + e->name + "' opened at line " + std::to_string(e->line);
    // Only the third alternative is left here; with a fourth one added, std::get would throw for
    // it.
    const auto& e = std::get<InvalidAttributes>(value);
    return "Invalid attribute syntax: " + e.message;
}

} // namespace vorn_parse
