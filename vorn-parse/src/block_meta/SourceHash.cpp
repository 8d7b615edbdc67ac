/*
 * Computes SipHash over a text and an optional short suffix, as if the two were joined. Both
 * public functions go through `siphash_with_suffix`, which mixes the whole 8-byte words of the
 * text, then one or two last words made of its tail, the suffix and the length. Words are read as
 * little-endian on every platform, so a hash does not depend on the machine's byte order.
 */
#include "vorn-parse/src/block_meta/SourceHash.h"

#include <bit>
#include <cstring>

namespace vorn_parse {
namespace {

// `b` must lie in 1 to 63: with 0 the right shift would be by 64, which is undefined.
constexpr std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    void round()
    {
        v0 += v1; v1 = rotl(v1, 13); v1 ^= v0; v0 = rotl(v0, 32);
        v2 += v3; v3 = rotl(v3, 16); v3 ^= v2;
        v0 += v3; v3 = rotl(v3, 21); v3 ^= v0;
        v2 += v1; v1 = rotl(v1, 17); v1 ^= v2; v2 = rotl(v2, 32);
    }
};

// Copies the bytes because `p` may be unaligned. The other branch starts from p[7], so that p[0]
// ends up in the lowest byte.
std::uint64_t load_le(const unsigned char* p)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    } else {
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
        return v;
    }
}

} // namespace

namespace {

// SipHash over `bytes` followed by the `extra` bytes (at most 7), without joining them.
std::uint64_t siphash_with_suffix(std::string_view bytes, std::string_view extra, std::uint64_t k0, std::uint64_t k1,
                                  int c_rounds, int d_rounds)
{
    SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
               k1 ^ 0x7465646279746573ULL};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t whole = bytes.size() - bytes.size() % 8;
    for (std::size_t i = 0; i < whole; i += 8) {
        const std::uint64_t m = load_le(data + i);
        // Each word enters v3 before the rounds and v0 after them; the order is part of SipHash.
        s.v3 ^= m;
        for (int r = 0; r < c_rounds; ++r) s.round();
        s.v0 ^= m;
    }
    // The tail of `bytes` and the suffix make the last words.
    unsigned char tail[16] = {};
    // At most 7 bytes, so with a suffix of at most 7 the buffer holds 14 of its 16.
    const std::size_t tail_length = bytes.size() - whole;
    // An empty view may have no data at all, and memcpy is not to be handed a null pointer even for nothing.
    if (tail_length > 0)
        std::memcpy(tail, data + whole, tail_length);
    if (!extra.empty())
        std::memcpy(tail + tail_length, extra.data(), extra.size());
    const std::size_t rest = tail_length + extra.size();
    std::size_t at = 0;
    // A 15-byte text with a 1-byte suffix leaves 7 + 1 = 8 bytes: they form a full word here, and
    // the last word then carries only the length.
    if (rest >= 8) {
        const std::uint64_t m = load_le(tail);
        s.v3 ^= m;
        for (int r = 0; r < c_rounds; ++r) s.round();
        s.v0 ^= m;
        at = 8;
    }
    const std::size_t len = bytes.size() + extra.size();
    // The length, suffix included, goes modulo 256 into the top byte. At most 7 bytes remain for
    // the places below, so they cannot overlap it.
    std::uint64_t last = static_cast<std::uint64_t>(len & 0xFF) << 56;
    for (std::size_t i = at; i < rest; ++i) last |= static_cast<std::uint64_t>(tail[i]) << (8 * (i - at));
    s.v3 ^= last;
    for (int r = 0; r < c_rounds; ++r) s.round();
    s.v0 ^= last;
    s.v2 ^= 0xFF;
    for (int r = 0; r < d_rounds; ++r) s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

} // namespace

std::uint64_t siphash(std::string_view bytes, std::uint64_t k0, std::uint64_t k1, int c_rounds, int d_rounds)
{
    return siphash_with_suffix(bytes, {}, k0, k1, c_rounds, d_rounds);
}

std::uint64_t source_hash(std::string_view text)
{
    static const char kEnd = static_cast<char>(0xFF);
    return siphash_with_suffix(text, std::string_view(&kEnd, 1), 0, 0, 1, 3);
}

} // namespace vorn_parse
