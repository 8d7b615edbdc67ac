#pragma once
// Vocabulary words are compared after trimming and turning ASCII capitals into small letters.
#include "vorn-parse/src/text/Unicode.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vorn_parse::vocab {

inline std::string normalised_word(std::string_view word) { return text::ascii_lower(text::trim(word)); }

// The value whose word (by declaration order) matches; T wraps an enumeration `T::Value`.
template <typename T, std::size_t N>
std::optional<T> lookup_word(const std::array<std::string_view, N>& words, std::string_view word)
{
    const std::string w = normalised_word(word);
    for (std::size_t i = 0; i < N; ++i)
        if (words[i] == w) return T(static_cast<typename T::Value>(i));
    return std::nullopt;
}

} // namespace vorn_parse::vocab
