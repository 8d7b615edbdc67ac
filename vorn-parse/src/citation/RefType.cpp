/*
 * Turns a free-form type word into a RefType by comparing whole normalised words, with no prefixes
 * or plurals: " TechReport " gives Report, "books" falls through to Article, and no input is
 * reported as an error.
 */
#include "vorn-parse/src/citation/RefType.h"

#include "vorn-parse/src/text/Unicode.h"

#include <string>

namespace vorn_parse::citation {

RefType RefType::from_str_lossy(std::string_view raw)
{
    const std::string w = text::ascii_lower(text::trim(raw));
    if (w == "book") return RefType::Book;
    if (w == "chapter" || w == "bookchapter" || w == "incollection") return RefType::Chapter;
    if (w == "online" || w == "website" || w == "webpage" || w == "web") return RefType::Web;
    if (w == "report" || w == "techreport" || w == "whitepaper") return RefType::Report;
    if (w == "paper" || w == "conference" || w == "proceedings" || w == "inproceedings") return RefType::Conference;
    return RefType::Article;
}

} // namespace vorn_parse::citation
