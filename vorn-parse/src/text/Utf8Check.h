#pragma once
// Strict UTF-8 validation with the position and length of the first fault, for texts that come
// from outside the library.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vorn_parse::text {

struct Utf8Fault {
    std::size_t valid_up_to = 0; // bytes before the fault
    std::size_t length = 0;      // bytes of the invalid sequence; 0 when the text ends inside one
};

std::optional<Utf8Fault> check_utf8(std::string_view bytes);

// "invalid utf-8 sequence of 1 bytes from index 3" or "incomplete utf-8 byte sequence from index 3".
std::string describe(const Utf8Fault& fault);

} // namespace vorn_parse::text
