/*
 * Translates size classes to and from their words with explicit comparisons, so neither direction
 * depends on the enumeration order.
 */
#include "vorn-parse/src/vocab/SizeClass.h"

#include "vorn-parse/src/vocab/VocabWord.h"

namespace vorn_parse {

std::optional<SizeClass> SizeClass::parse(std::string_view word)
{
    const std::string w = vocab::normalised_word(word);
    if (w == "mobile") return SizeClass::mobile;
    if (w == "tablet") return SizeClass::tablet;
    if (w == "desktop") return SizeClass::desktop;
    return std::nullopt;
}

std::string_view SizeClass::word() const
{
    switch (value_) {
    case mobile: return "mobile";
    case tablet: return "tablet";
    case desktop: return "desktop";
    }
    // Reached only when value_ holds none of the enumerators, for example after a cast from an
    // integer.
    return "mobile";
}

} // namespace vorn_parse
