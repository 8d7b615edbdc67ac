#pragma once
// Vocabulary words are compared after trimming and turning ASCII capitals into small letters.
#include "vorn-parse/src/text/Unicode.h"

#include <string>
#include <string_view>

namespace vorn_parse::vocab {

inline std::string normalised_word(std::string_view word) { return text::ascii_lower(text::trim(word)); }

} // namespace vorn_parse::vocab
