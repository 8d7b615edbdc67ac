/*
 * Plain value type that owns all its text, so a copy stays valid without the source it was read
 * from.
 */
#pragma once
// One bibliographic reference, as a ::cite block defines it.
#include "vorn-parse/src/citation/Author.h"
#include "vorn-parse/src/citation/RefType.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn_parse::citation {

struct Reference {
    std::string key;
    RefType ref_type = RefType::Article;
    std::vector<Author> authors;
    std::vector<Author> editors;
    // From here on an absent field is nullopt, which differs from an empty string, also in
    // comparisons.
    std::optional<std::string> title;
    std::optional<std::string> container;
    std::optional<std::string> publisher;
    // Kept as text, so it need not be a number.
    std::optional<std::string> year;
    std::optional<std::string> volume;
    std::optional<std::string> number;
    std::optional<std::string> pages;
    std::optional<std::string> url;
    std::optional<std::string> doi;
    std::optional<std::string> accessed;
    std::optional<std::string> edition;

    // Compares every member, key included.
    friend bool operator==(const Reference&, const Reference&) = default;
};

} // namespace vorn_parse::citation
