/*
 * Splits author list text at semicolons and reads each piece into a family name and an optional
 * given name, letting a comma decide the order and falling back to the last space.
 */
#include "vorn-parse/src/citation/Author.h"

#include "vorn-parse/src/text/Unicode.h"

namespace vorn_parse::citation {
namespace {

std::optional<std::string> non_empty(std::string_view s)
{
    if (s.empty()) return std::nullopt;
    return std::string(s);
}

} // namespace

Author parse_author(std::string_view raw)
{
    const std::string_view piece = text::trim(raw);
    // Only the first comma splits, so "Lee, Ann, Jr." gives family "Lee" and given "Ann, Jr.".
    if (const auto comma = piece.find(','); comma != std::string_view::npos)
        return {std::string(text::trim(piece.substr(0, comma))), non_empty(text::trim(piece.substr(comma + 1)))};
    // The last word is the family name: "Ann Marie Lee" gives "Lee" and "Ann Marie".
    if (const auto space = piece.rfind(' '); space != std::string_view::npos)
        return {std::string(text::trim(piece.substr(space + 1))), non_empty(text::trim(piece.substr(0, space)))};
    return {std::string(piece), std::nullopt};
}

std::vector<Author> parse_authors(std::string_view text)
{
    std::vector<Author> authors;
    std::size_t start = 0;
    while (true) {
        const std::size_t semi = text.find(';', start);
        const std::string_view piece = text.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
        Author author = parse_author(piece);
        // Drops blank pieces, as in "Lee;;Roy", and pieces like ", Ann".
        if (!author.family.empty()) authors.push_back(std::move(author));
        if (semi == std::string_view::npos) break;
        start = semi + 1;
    }
    return authors;
}

} // namespace vorn_parse::citation
