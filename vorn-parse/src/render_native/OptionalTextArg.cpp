/*
 * Decodes the argument from front to back, shortening a view as each part is consumed and checking
 * the remaining size before each read. The first fault ends the reading with a message, and text
 * is returned only once the whole buffer is accounted for.
 */
#include "vorn-parse/src/render_native/OptionalTextArg.h"

#include "vorn-parse/src/text/Utf8Check.h"

#include <cstdint>

namespace vorn_parse::render_native {

namespace {

ArgFailure short_of(std::size_t remaining, std::size_t needed)
{
    return {"not enough bytes remaining in buffer (" + std::to_string(remaining) + " < " +
            std::to_string(needed) + ")"};
}

std::variant<std::optional<std::string>, ArgFailure> read(std::string_view bytes)
{
    if (bytes.empty()) return short_of(0, 1);
    const auto tag = static_cast<unsigned char>(bytes[0]);
    std::string_view rest = bytes.substr(1);
    std::optional<std::string> value;
    if (tag == 1) {
        if (rest.size() < 4) return short_of(rest.size(), 4);
        const auto* p = reinterpret_cast<const unsigned char*>(rest.data());
        // The count is big-endian: bytes 0, 0, 1, 2 give 258. It is put together unsigned and then
        // made signed, so a set top bit yields a negative count, refused below before it could
        // become a huge size.
        const auto length = static_cast<std::int32_t>(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                                                      std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]));
        rest.remove_prefix(4);
        if (length < 0) return ArgFailure{"out of range integral type conversion attempted"};
        if (rest.size() < std::size_t(length)) return short_of(rest.size(), std::size_t(length));
        const std::string_view body = rest.substr(0, std::size_t(length));
        if (auto fault = text::check_utf8(body)) return ArgFailure{text::describe(*fault)};
        value.emplace(body);
        rest.remove_prefix(body.size());
    } else if (tag != 0) {
        return ArgFailure{"unexpected tag byte " + std::to_string(tag) + " for an optional value (0 or 1 expected)"};
    }
    // Applies to both tags: an absent value must be the tag byte alone.
    if (!rest.empty()) return ArgFailure{"junk data left in buffer after lifting (count: " + std::to_string(rest.size()) + ")"};
    return value;
}

} // namespace

std::variant<std::optional<std::string>, ArgFailure> read_optional_text(std::string_view bytes) noexcept
{
    // An exception leaving a noexcept function would end the program, so a failed allocation is
    // returned as an ArgFailure instead.
    try {
        return read(bytes);
    } catch (const std::exception& e) {
        return ArgFailure{e.what()};
    }
}

} // namespace vorn_parse::render_native
