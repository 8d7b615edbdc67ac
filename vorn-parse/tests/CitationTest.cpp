#include "vorn-parse/src/citation/Author.h"
#include "vorn-parse/src/citation/RefType.h"

#include <gtest/gtest.h>

using namespace vorn_parse::citation;

namespace {

TEST(Citation, ParseAuthors)
{
    EXPECT_EQ(parse_authors("Family, A.; Other, B."), (std::vector<Author>{{"Family", "A."}, {"Other", "B."}}));
    EXPECT_EQ(parse_authors(" Ada  Lovelace ;Plato; ;, x"), (std::vector<Author>{{"Lovelace", "Ada"}, {"Plato", std::nullopt}}));
    EXPECT_EQ(parse_authors("Smith,"), (std::vector<Author>{{"Smith", std::nullopt}}));
    EXPECT_EQ(parse_authors("Jean de la Fontaine"), (std::vector<Author>{{"Fontaine", "Jean de la"}}));
    EXPECT_TRUE(parse_authors("").empty());
}

TEST(Citation, RefTypeFromStrLossy)
{
    const std::pair<const char*, RefType> cases[] = {
        {"book", RefType::Book}, {" BookChapter ", RefType::Chapter}, {"incollection", RefType::Chapter},
        {"WEB", RefType::Web}, {"webpage", RefType::Web}, {"whitepaper", RefType::Report},
        {"inproceedings", RefType::Conference}, {"paper", RefType::Conference}, {"", RefType::Article},
        {"journal", RefType::Article},
    };
    for (const auto& [word, type] : cases) EXPECT_EQ(RefType::from_str_lossy(word), type) << word;
}

} // namespace
