#pragma once

#include <cstddef>
#include <string>

// Unicode helpers the name readers share. Texts are UTF-8.
namespace RuruvavOzed::NameText {

// Length in user-perceived characters (grapheme clusters).
size_t characterCount(const std::string& text);

// The text without its trailing run of number characters (digits of any script, numerals such as
// fractions or circled digits).
std::string withoutTrailingNumbers(const std::string& token);

// True when every character is a number character (and there is at least one).
bool isAllNumbers(const std::string& text);

} // namespace RuruvavOzed::NameText
