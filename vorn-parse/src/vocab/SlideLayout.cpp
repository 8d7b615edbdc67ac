/*
 * Finds a slide layout by its canonical word or by an alias, and gives back the canonical word as
 * the CSS class. " Two-Col " therefore reads as two and is written as "two".
 */
#include "vorn-parse/src/vocab/SlideLayout.h"

#include "vorn-parse/src/vocab/VocabWord.h"

#include <array>
#include <utility>

namespace vorn_parse {
namespace {

// Must keep the order and length of Value, because from_name casts the index to it and css_class
// indexes with it.
constexpr std::array<std::string_view, 13> kCanonical{"cover", "title", "section", "bullets", "cards", "compare", "stat",
                                                      "quote", "demo", "image", "two", "code", "blank"};
constexpr std::array<std::pair<std::string_view, SlideLayout::Value>, 8> kAliases{{
    {"default", SlideLayout::bullets},
    {"comparison", SlideLayout::compare},
    {"stats", SlideLayout::stat},
    {"split", SlideLayout::two},
    {"two-col", SlideLayout::two},
    {"twocolumn", SlideLayout::two},
    {"two-column", SlideLayout::two},
    {"bullets", SlideLayout::bullets},
}};

} // namespace

std::optional<SlideLayout> SlideLayout::from_name(std::string_view word)
{
    // Both tables hold lowercase words, so the input has to be normalised before either search.
    const std::string w = vocab::normalised_word(word);
    for (std::size_t i = 0; i < kCanonical.size(); ++i)
        if (kCanonical[i] == w) return SlideLayout(static_cast<Value>(i));
    for (const auto& [alias, value] : kAliases)
        if (alias == w) return SlideLayout(value);
    return std::nullopt;
}

std::string_view SlideLayout::css_class() const { return kCanonical[value_]; }

} // namespace vorn_parse
