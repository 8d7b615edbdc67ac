#pragma once
// Authors and editors of a cited work, and the reader of author list texts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn_parse::citation {

struct Author {
    std::string family; // never empty
    std::optional<std::string> given;

    friend bool operator==(const Author&, const Author&) = default;
};

// "Family, Given" or "Given Family" or "Family"; `family` may come out empty.
Author parse_author(std::string_view piece);
// Pieces split at ";", each read by parse_author; authors without a family name are dropped.
std::vector<Author> parse_authors(std::string_view text);

} // namespace vorn_parse::citation
