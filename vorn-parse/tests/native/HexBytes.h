/*
 * Converts between raw bytes and spaced two-digit hex, so that tests can write and compare binary
 * data as readable text.
 */
#pragma once
// Byte strings written the way the encoding examples are: "00 00 00 10".
#include <cstdio>
#include <string>
#include <string_view>

namespace vorn_parse::render_native::testing {

inline std::string hex(std::string_view bytes)
{
    std::string out;
    // Room for a space, two digits and the terminating zero.
    char cell[4];
    for (unsigned char c : bytes) {
        std::snprintf(cell, sizeof cell, out.empty() ? "%02X" : " %02X", c);
        out += cell;
    }
    return out;
}

inline std::string unhex(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < text.size() + 1;) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        // Throws std::invalid_argument if the text here doesn't start with a hex number.
        out.push_back(char(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return out;
}

} // namespace vorn_parse::testing
