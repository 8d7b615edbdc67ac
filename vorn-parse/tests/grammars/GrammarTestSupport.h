#pragma once
// Helpers of the grammar tests: attribute maps written the way markup writes them, and the typed
// block a one-block document parses to.
#include "vorn-parse/src/attrs/ParseAttrs.h"
#include "vorn-parse/src/parse/Parse.h"
#include "vorn-parse/src/types/Block.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace vorn_parse::grammar_tests {

// "[type=warning open]" as the scanner would read it; a malformed text is a test bug.
inline AttrMap attrs(std::string_view text)
{
    auto parsed = parse_attrs(text);
    auto* map = std::get_if<AttrMap>(&parsed);
    EXPECT_NE(map, nullptr) << "bad attribute text in test: " << text;
    return map ? *map : AttrMap{};
}

// The only block of `doc`, which must be of variant T.
template <typename T> T only(const std::string& doc)
{
    auto result = parse(doc);
    EXPECT_EQ(result.doc.blocks.size(), 1u) << doc;
    if (result.doc.blocks.empty()) return T{};
    const T* typed = result.doc.blocks.front().get_if<T>();
    EXPECT_NE(typed, nullptr) << "wrong variant for: " << doc;
    return typed ? *typed : T{};
}

inline Span span(std::size_t l0, std::size_t l1, std::size_t o0, std::size_t o1) { return Span{l0, l1, o0, o1}; }

} // namespace vorn_parse::grammar_tests
